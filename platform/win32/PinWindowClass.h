#pragma once
// Pinning windows into a chart window of the terminal with user32, and back out.

#include "platform/Dialogs.h"
#include "platform/WindowPinning.h"

#include <windows.h>

#include <cstdint>

namespace ztm::win32 {

// A rectangle in screen pixels.
struct WinPosition {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The panel (`form`) always exists, so a null handle for it is told as "child zero :("; a null
// `form2` is an order table without a window yet. Problems are told through `dialogs`.
class PinWindowClass {
 public:
  static void PinWindows(HWND form, HWND form2, HWND windowHandle, Dialogs& dialogs);
  // At (X, Y) of the parent's client area; width and height are outer sizes.
  static void PinWindow(HWND form, HWND windowHandle, int X, int Y, int width, int height,
                        Dialogs& dialogs);
  static void UnPinWindows(HWND form, HWND form2);
  static void UnPinWindow(HWND form, int width, int height);
  // The title bar's rectangle on the screen; empty when it cannot be read.
  static WinPosition GetWindowPosition(HWND wnd);
};

class Win32Pinning : public WindowPinning {
 public:
  explicit Win32Pinning(Dialogs& dialogs) : dialogs_(dialogs) {}
  void pinWindows(WindowHandle panel, WindowHandle table, WindowHandle chart) override;
  void pinBelow(WindowHandle window, WindowHandle above, WindowHandle chart) override;
  void unpinWindows(WindowHandle panel, WindowHandle table) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace ztm::win32
