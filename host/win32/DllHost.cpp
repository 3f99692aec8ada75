// The DLL's registry lives on the Win32 platform with the real panel windows.

#include "host/HostEnvironment.h"
#include "platform/win32/Win32Platform.h"
#include "ui/panel/win32/PanelWindow.h"

namespace ztm {

PanelRegistry& hostRegistry() {
  static win32::Win32Environment environment;
  static win32::PanelWindows windows;
  static PanelRegistry registry(environment.platform(), windows);
  return registry;
}

}  // namespace ztm
