#pragma once
// A top-level window that shows a Form: its title, client size, border and on-top state come
// from the model, its controls from a FormBinder.

#include "platform/win32/ObjectWindowProc.h"
#include "ui/controls/win32/FormBinder.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ztm::win32 {

class FormWindow {
 public:
  // Offered every message before the binder and the default handling; true when handled.
  using MessageHook = std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)>;

  // Creates the window hidden, on the calling thread, which must run a message loop; throws
  // WindowServiceError when it cannot be made.
  // `stopBuilding` lets the binder end its building early (see FormBinder).
  FormWindow(ui::Form& form, Scale scale, MessageHook hook = {}, HWND owner = nullptr,
             std::function<bool()> stopBuilding = {});
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow();

  HWND handle() const { return window_; }
  // Width and height the frame and title bar add to the client area, in design pixels.
  std::pair<int, int> designFrame() const;
  // Null before the window exists and after it has gone.
  FormBinder* binder() const { return binder_.get(); }

 private:
  template <class Object>
  friend LRESULT CALLBACK objectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::string failureOrigin() const;
  // A window whose making failed half way still exists, without its controls.
  LRESULT failed(UINT message) { return message == WM_NCCREATE ? TRUE : 0; }
  void windowGone() { window_ = nullptr; }

  ui::Form& form_;
  Scale scale_;
  MessageHook hook_;
  std::function<bool()> stopBuilding_;
  HWND window_ = nullptr;
  std::unique_ptr<FormBinder> binder_;
};

// The style of the window a form asks for.
DWORD formStyle(const ui::Form& form);
DWORD formExStyle(const ui::Form& form);

}  // namespace ztm::win32
