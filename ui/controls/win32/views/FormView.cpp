/*
 * Mirrors a form model onto a top-level window it is handed: apply maps each property to the
 * matching window call. The form's bounds set only the client size, and the frame is added around
 * it.
 */
#include "ui/controls/win32/views/FormView.h"

namespace ztm::win32 {

// The ids stay empty because this view makes no child window of its own.
FormView::FormView(ViewHost& host, ui::Form& form, HWND window)
    : ControlView(host, form, {}), form_(form), window_(window) {}

void FormView::apply(ui::Property property) {
  switch (property) {
    case ui::Property::Text: applyText(); break;
    case ui::Property::Bounds: applySize(); break;
    case ui::Property::TopMost:
      SetWindowPos(window_, form_.topMost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    case ui::Property::BackColor: InvalidateRect(window_, nullptr, TRUE); break;
    case ui::Property::Enabled: EnableWindow(window_, form_.enabled()); break;
    // SW_SHOWNA shows the window without taking activation from the current one.
    case ui::Property::Visible: ShowWindow(window_, form_.visible() ? SW_SHOWNA : SW_HIDE); break;
    default: break;
  }
}

// The form's bounds are its client area; the frame around it is the window's own.
void FormView::applySize() {
  const Scale scale = host_.scale();
  const ui::Rect client = form_.bounds();
  RECT frame = {0, 0, scale(client.width), scale(client.height)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  // The client rectangle grows by the border and caption that the window's current styles give;
  // FALSE counts no menu bar.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // Only the size changes: position, z-order and activation stay as they were.
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::unique_ptr<ControlView> makeFormView(ViewHost& host, ui::Form& form, HWND window) {
  return std::make_unique<FormView>(host, form, window);
}

}  // namespace ztm::win32
