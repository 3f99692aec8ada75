#pragma once
// The panel's top-level window on Windows.

#include "core/PanelView.h"
#include "core/win32/GdiTextMeasurer.h"
#include "platform/win32/MessageFilter.h"
#include "ui/controls/win32/FormWindow.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace ztm::win32 {

// The panel's Form on the screen: every control of both pages, the context menus, key preview,
// Tab through the tab stops, and the focus cleared by a click on the bare background. Knows
// nothing of the panel class, so tests and tools can show a Form alone.
class PanelFormWindow {
 public:
  // `closing` runs at the close box before the window goes; `destroyed` once it has gone, by
  // whatever road; `stopBuilding` ends the building of the controls early.
  PanelFormWindow(ui::Form& form, Scale scale, std::function<void()> closing = {},
                  std::function<void()> destroyed = {}, std::function<bool()> stopBuilding = {});
  PanelFormWindow(const PanelFormWindow&) = delete;
  PanelFormWindow& operator=(const PanelFormWindow&) = delete;

  HWND handle() const { return window_.handle(); }
  FormBinder* binder() const { return window_.binder(); }
  std::pair<int, int> designFrame() const { return window_.designFrame(); }
  GdiTextMeasurer& measurer() { return measurer_; }

 private:
  bool hook(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  std::function<void()> closing_;
  std::function<void()> destroyed_;
  GdiTextMeasurer measurer_;
  FormWindow window_;
  // Tab moves through the tab stops, as in the modal windows.
  MessageFilter dialogKeys_{[this](MSG& message) {
    FormBinder* binder = window_.binder();
    return binder && binder->dialogKey(message);
  }};
};

// The factor of the primary screen against 96 dpi.
Scale screenScale();

class Win32PanelView : public PanelView {
 public:
  Win32PanelView(frmMainForm& panel, UiLoop& loop);
  Win32PanelView(const Win32PanelView&) = delete;
  Win32PanelView& operator=(const Win32PanelView&) = delete;
  ~Win32PanelView() override = default;

  void setTitle(const std::string& title) override;
  void show() override;
  void close() override;
  WindowHandle handle() const override { return reinterpret_cast<WindowHandle>(window_.handle()); }
  ui::TextMeasurer* textMeasurer() override { return &window_.measurer(); }
  void repaint() override;
  void showModal(ui::Form& form, const std::function<void(WindowHandle)>& opened) override;
  void openTable(ui::Form& form, std::function<void()> closeBox) override;
  void closeTable() override { table_.reset(); }
  WindowHandle tableHandle() const override {
    return table_ ? reinterpret_cast<WindowHandle>(table_->handle()) : 0;
  }

 private:
  Scale scale_;
  PanelFormWindow window_;
  // Owned by the panel's window, so it goes first.
  std::unique_ptr<FormWindow> table_;
};

class Win32PanelViews : public PanelViewFactory {
 public:
  std::unique_ptr<PanelView> create(frmMainForm& panel, UiLoop& loop) override;
};

}  // namespace ztm::win32
