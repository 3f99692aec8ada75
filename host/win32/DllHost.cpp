// The DLL's registry lives on the Win32 platform with the real panel windows.

#include "host/HostEnvironment.h"
#include "platform/win32/Win32Platform.h"
#include "ui/panel/win32/PanelWindow.h"

namespace ztm {

// Never destroyed: panel threads and message boxes may outlive the static destructors.
PanelRegistry& hostRegistry() {
  static auto* environment = new win32::Win32Environment;
  static auto* windows = new win32::PanelWindows;
  static auto* registry = new PanelRegistry(environment->platform(), *windows);
  return *registry;
}

}  // namespace ztm
