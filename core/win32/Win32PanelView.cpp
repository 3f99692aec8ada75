#include "core/win32/Win32PanelView.h"

#include "base/Utf.h"
#include "core/frmMainForm.h"
#include "platform/ModalLoops.h"
#include "platform/win32/OwnedHandles.h"
#include "ui/controls/win32/ModalWindow.h"

namespace ztm::win32 {

Scale screenScale() {
  WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
  return {dpi > 0 ? dpi / 96.0 : 1.0};
}

PanelFormWindow::PanelFormWindow(ui::Form& form, Scale scale, std::function<void()> closing,
                                 std::function<void()> destroyed,
                                 std::function<bool()> stopBuilding)
    : closing_(std::move(closing)),
      destroyed_(std::move(destroyed)),
      window_(
          form, scale,
          [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return hook(message, wParam, lParam, result);
          },
          nullptr, std::move(stopBuilding)) {
  if (FormBinder* binder = window_.binder()) {
    // A click beside every control ends an edit in progress, so a typed value is taken at once.
    binder->backgroundClicked = [this] { SetFocus(window_.handle()); };
  }
}

bool PanelFormWindow::hook(UINT message, WPARAM, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      if (insideModalLoop()) {
        // A box of the panel or its table is up, and the code that opened it still uses the
        // windows and models the closing takes away: the panel closes once that code is done.
        deferPastModalLoops([window = window_.handle()] {
          if (IsWindow(window)) SendMessageW(window, WM_CLOSE, 0, 0);
        });
        result = 0;
        return true;
      }
      if (closing_) closing_();
      DestroyWindow(window_.handle());
      result = 0;
      return true;
    case WM_DESTROY:
      if (destroyed_) destroyed_();
      return false;
    default:
      return false;
  }
}

Win32PanelView::Win32PanelView(frmMainForm& panel, UiLoop& loop)
    : scale_(screenScale()),
      window_(
          panel.form(), scale_, [&panel] { panel.closingStep(); },
          [&panel, &loop] {
            // The chart window may take the panel with it, without a close request first.
            panel.markClosed();
            loop.quit();
          },
          [&panel] { return panel.closeRequested(); }) {
  // The layout pass sizes the window by its outer size; this frame is what Windows really adds.
  auto [width, height] = window_.designFrame();
  panel.setFrameSize(width, height);
}

void Win32PanelView::setTitle(const std::string& title) {
  std::u16string text = toUtf16(title);
  SetWindowTextW(window_.handle(), reinterpret_cast<const wchar_t*>(text.c_str()));
}

void Win32PanelView::show() {
  ShowWindow(window_.handle(), SW_SHOWNORMAL);
  UpdateWindow(window_.handle());
}

void Win32PanelView::repaint() {
  RedrawWindow(window_.handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32PanelView::showModal(ui::Form& form, const std::function<void(WindowHandle)>& opened) {
  showModalForm(form, window_.handle(), scale_, [&opened](HWND window) {
    if (opened) opened(reinterpret_cast<WindowHandle>(window));
  });
}

void Win32PanelView::openTable(ui::Form& form, std::function<void()> closeBox) {
  table_ = std::make_unique<FormWindow>(
      form, scale_,
      [closeBox = std::move(closeBox)](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CLOSE) return false;
        closeBox();
        result = 0;
        return true;
      },
      window_.handle());
  // The panel's icon, whichever it has, so the trader sees the two belong together.
  for (WPARAM size : {ICON_BIG, ICON_SMALL}) {
    auto icon = SendMessageW(window_.handle(), WM_GETICON, size, 0);
    if (!icon) icon = static_cast<LRESULT>(GetClassLongPtrW(window_.handle(), GCLP_HICON));
    SendMessageW(table_->handle(), WM_SETICON, size, icon);
  }
  RECT panel = {};
  GetWindowRect(window_.handle(), &panel);
  SetWindowPos(table_->handle(), nullptr, panel.left, panel.bottom, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (form.visible()) ShowWindow(table_->handle(), SW_SHOWNORMAL);
}

void Win32PanelView::close() {
  if (window_.handle()) SendMessageW(window_.handle(), WM_CLOSE, 0, 0);
}

std::unique_ptr<PanelView> Win32PanelViews::create(frmMainForm& panel, UiLoop& loop) {
  return std::make_unique<Win32PanelView>(panel, loop);
}

}  // namespace ztm::win32
