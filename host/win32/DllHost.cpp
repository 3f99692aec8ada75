// The DLL's registry lives on the Win32 platform with the real panel windows.

#include "host/HostEnvironment.h"
#include "platform/win32/Win32Platform.h"
#include "core/win32/Win32PanelView.h"

#include <windows.h>

#include <mutex>

namespace ztm {

// Never destroyed: panel threads and message boxes may outlive the static destructors.
PanelRegistry& hostRegistry() {
  static auto* environment = new win32::Win32Environment;
  static auto* windows = new win32::Win32PanelViews;
  static auto* registry = new PanelRegistry(environment->platform(), *windows);
  return *registry;
}

void keepLibraryLoaded() {
  static std::once_flag pinned;
  std::call_once(pinned, [] {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(win32::thisModule()), &self);
  });
}

}  // namespace ztm
