#pragma once
// The window procedure of a window run by an object of ours. The object is kept in the window's
// GWLP_USERDATA: from WM_NCCREATE when it is the creation parameter, or from whenever the object
// sets it, until WM_NCDESTROY. A failure in the object's handler is told rather than unwound
// through the system, which cannot carry a C++ exception. Each message comes on the window's own
// thread.
//
// Object provides:
//   LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
//   std::string failureOrigin() const;  // names the window in the failure told, "Grid: "
//   LRESULT failed(UINT message);       // the result once a failure has been told
//   void windowGone();                  // after WM_NCDESTROY, the window's last message

#include "platform/win32/ThreadFailure.h"

#include <windows.h>

namespace ztm::win32 {

template <class Object>
LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (void* created = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams) {
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
  }
  auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  try {
    result = object->handle(window, message, wParam, lParam);
  } catch (...) {
    showUncaughtFailure(object->failureOrigin());
    result = object->failed(message);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object->windowGone();
  }
  return result;
}

}  // namespace ztm::win32
