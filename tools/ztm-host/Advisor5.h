#pragma once
// The MetaTrader 5 advisor, for the host that runs it.

#include "tools/ztm-host/AdvisorEntry.h"

namespace ztm::mql5 {

hostsim::AdvisorEntry advisorEntry();

}  // namespace ztm::mql5
