#pragma once

#include "host/PanelRegistry.h"

namespace ztm {

// The process's registry, on the platform of this build: Win32 in the DLL, headless natively.
PanelRegistry& hostRegistry();

}  // namespace ztm
