#pragma once
// A plain child window that holds controls (a tab page) and offers their messages to the binder.

#include "platform/win32/ObjectWindowProc.h"
#include "ui/controls/win32/ControlView.h"

#include <string>

#include <windows.h>

namespace ztm::win32 {

class ContainerWindow {
 public:
  // Throws WindowServiceError when the window cannot be made.
  ContainerWindow(ViewHost& host, HWND parent, const RECT& place, int id);
  ContainerWindow(const ContainerWindow&) = delete;
  ContainerWindow& operator=(const ContainerWindow&) = delete;
  ~ContainerWindow();
  // Null once the window has gone.
  HWND handle() const { return window_; }

 private:
  template <class Object>
  friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::string failureOrigin() const;
  LRESULT failed(UINT) { return 0; }
  void windowGone() { window_ = nullptr; }

  ViewHost& host_;
  // Set at WM_NCCREATE and cleared at WM_NCDESTROY, so it never names a window that has gone.
  HWND window_ = nullptr;
};

}  // namespace ztm::win32
