#pragma once

#include "host/PanelRegistry.h"

namespace ztm {

// The process's registry, on the platform of this build: Win32 in the DLL, headless natively.
PanelRegistry& hostRegistry();

// From the first initialize on, the library stays loaded until the process ends, whatever the
// host frees: panel threads, their windows and workers go on running its code after the last
// advisor has stopped. Nothing to do where the code is not a loadable library.
void keepLibraryLoaded();

}  // namespace ztm
