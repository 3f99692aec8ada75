/*
 * Declares the Win32 window that implements PanelView for one panel, and the factory that makes
 * it. The window holds references to the panel form and the UI loop, so both must outlive it.
 */
#pragma once
// The panel's top-level window on Windows.

#include "core/PanelView.h"

#include <windows.h>

namespace ztm::win32 {

class PanelWindow : public PanelView {
 public:
  PanelWindow(frmMainForm& panel, UiLoop& loop);
  PanelWindow(const PanelWindow&) = delete;
  PanelWindow& operator=(const PanelWindow&) = delete;
  ~PanelWindow() override;

  void show(const std::string& title) override;
  void close() override;
  WindowHandle handle() const override { return reinterpret_cast<WindowHandle>(window_); }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  frmMainForm& panel_;
  UiLoop& loop_;
  // Set during WM_NCCREATE inside the constructor and reset on WM_NCDESTROY, so it is null
  // whenever no window exists.
  HWND window_ = nullptr;
};

class PanelWindows : public PanelViewFactory {
 public:
  std::unique_ptr<PanelView> create(frmMainForm& panel, UiLoop& loop) override;
};

}  // namespace ztm::win32
