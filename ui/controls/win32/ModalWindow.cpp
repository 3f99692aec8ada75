#include "ui/controls/win32/ModalWindow.h"

#include "ui/controls/win32/FormWindow.h"

namespace ztm::win32 {

POINT centredOn(HWND owner, SIZE size) {
  RECT outer = {};
  GetWindowRect(owner, &outer);
  return {outer.left + (outer.right - outer.left - size.cx) / 2,
          outer.top + (outer.bottom - outer.top - size.cy) / 2};
}

void showModalForm(ui::Form& form, HWND owner, Scale scale,
                   const std::function<void(HWND)>& opened) {
  bool closed = false;
  FormWindow window(
      form, scale,
      [&closed](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_DESTROY) closed = true;
        return false;
      },
      owner);
  HWND handle = window.handle();
  RECT outer = {};
  GetWindowRect(handle, &outer);
  const POINT corner = centredOn(owner, {outer.right - outer.left, outer.bottom - outer.top});
  SetWindowPos(handle, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (opened) opened(handle);
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(handle, SW_SHOWNORMAL);
  MSG message;
  while (!closed && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(handle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Enabled before the window goes, so Windows activates the owner rather than another program.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
}

}  // namespace ztm::win32
