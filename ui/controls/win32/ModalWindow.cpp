#include "ui/controls/win32/ModalWindow.h"

#include "platform/ModalLoops.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/FormWindow.h"

#include <string>

namespace ztm::win32 {

namespace {

bool takesFocus(const ui::Control& control) {
  switch (control.kind()) {
    case ui::ControlKind::Label:
    case ui::ControlKind::GroupBox:
    case ui::ControlKind::TabPage:
    case ui::ControlKind::Form:
      return false;
    default:
      return true;
  }
}

// Carries the form's focus rule into the window: the model hears where the focus went, and a
// click or Tab that would take it into another control is dropped when the model refuses.
class FocusGuard {
 public:
  FocusGuard(ui::Form& form, const FormWindow& window) : form_(form), window_(window) {}

  // False when `message` must not be dispatched.
  bool allows(const MSG& message) {
    if (!form_.focusMoving || !isInput(message.message)) return true;
    FormBinder* binder = window_.binder();
    if (!binder) return true;
    HWND focus = GetFocus();
    ui::Control* now = binder->controlAt(focus);
    if (now && now->name() != focused_) {
      if (!ask(*now, lastFocus_)) return false;
    }
    lastFocus_ = focus;
    ui::Control* target = targetOf(*binder, message, focus);
    if (!target || target == now) return true;
    return ask(*target, focus);
  }

 private:
  static bool isInput(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_KEYDOWN;
  }

  ui::Control* targetOf(FormBinder& binder, const MSG& message, HWND focus) const {
    HWND into = nullptr;
    if (message.message == WM_KEYDOWN) {
      if (message.wParam != VK_TAB) return nullptr;
      into = GetNextDlgTabItem(window_.handle(), focus, GetKeyState(VK_SHIFT) < 0);
    } else if (message.hwnd != focus && IsChild(window_.handle(), message.hwnd)) {
      into = message.hwnd;
    }
    ui::Control* target = into ? binder.controlAt(into) : nullptr;
    return target && takesFocus(*target) ? target : nullptr;
  }

  // The model is asked; on a refusal the focus goes back to `stay`.
  bool ask(ui::Control& target, HWND stay) {
    const std::string name = target.name();
    if (form_.focusMoving(name)) {
      focused_ = name;
      return true;
    }
    if (stay && IsWindow(stay)) SetFocus(stay);
    lastFocus_ = stay;
    return false;
  }

  ui::Form& form_;
  const FormWindow& window_;
  std::string focused_;
  HWND lastFocus_ = nullptr;
};

}  // namespace

POINT centredOn(HWND owner, SIZE size) {
  RECT outer = {};
  GetWindowRect(owner, &outer);
  return {outer.left + (outer.right - outer.left - size.cx) / 2,
          outer.top + (outer.bottom - outer.top - size.cy) / 2};
}

void showModalForm(ui::Form& form, HWND owner, Scale scale,
                   const std::function<void(HWND)>& opened) {
  bool closed = false;
  HWND handle = nullptr;
  FormWindow window(
      form, scale,
      [&closed, &form, &handle](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        switch (message) {
          case WM_DESTROY: closed = true; return false;
          case WM_CLOSE: form.userClose(); return false;
          case WM_COMMAND:
            // The dialog manager's Escape: the form's cancel button, else the close box.
            if (LOWORD(wParam) != IDCANCEL || lParam != 0) return false;
            if (form.cancelButton.empty()) {
              PostMessageW(handle, WM_CLOSE, 0, 0);
            } else {
              form.get<ui::Button>(form.cancelButton).userClick();
            }
            result = 0;
            return true;
          default: return false;
        }
      },
      owner);
  handle = window.handle();
  // Posted: the request may come from inside one of the window's own controls' messages.
  const int closing =
      form.closeRequested.connect([handle] { PostMessageW(handle, WM_CLOSE, 0, 0); });
  RECT outer = {};
  GetWindowRect(handle, &outer);
  const POINT corner = centredOn(owner, {outer.right - outer.left, outer.bottom - outer.top});
  SetWindowPos(handle, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (opened) opened(handle);
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(handle, SW_SHOWNORMAL);
  FocusGuard focus(form, window);
  ModalLoopScope nested;
  MSG message;
  while (!closed && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!focus.allows(message)) continue;
    if (IsDialogMessageW(handle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  form.closeRequested.disconnect(closing);
  // Enabled before the window goes, so Windows activates the owner rather than another program.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace ztm::win32
