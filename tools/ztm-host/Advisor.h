#pragma once
// The MetaTrader 4 advisor, for the host that runs it.

#include "tools/ztm-host/AdvisorEntry.h"

namespace ztm::mql4 {

hostsim::AdvisorEntry advisorEntry();

}  // namespace ztm::mql4
