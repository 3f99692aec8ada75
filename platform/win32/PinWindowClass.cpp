#include "platform/win32/PinWindowClass.h"

#include <string>

namespace ztm::win32 {

namespace {

SIZE outerSize(HWND window) {
  RECT outer = {};
  GetWindowRect(window, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void tell(Dialogs& dialogs, const std::string& text) {
  dialogs.show({text, "", MessageButtons::Ok, MessageIcon::None, 0});
}

HWND toWindow(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

}  // namespace

void PinWindowClass::PinWindows(HWND form, HWND form2, HWND windowHandle, Dialogs& dialogs) {
  const SIZE first = form ? outerSize(form) : SIZE{0, 0};
  PinWindow(form, windowHandle, 0, 0, first.cx, first.cy, dialogs);
  if (form2) {
    const SIZE second = outerSize(form2);
    PinWindow(form2, windowHandle, 0, first.cy, second.cx, second.cy, dialogs);
  }
}

void PinWindowClass::PinWindow(HWND form, HWND windowHandle, int X, int Y, int width, int height,
                               Dialogs& dialogs) {
  HWND child = form;
  if (!child) {
    tell(dialogs, "child zero :(");
    return;
  }
  HWND parent = windowHandle;
  if (!parent) {
    tell(dialogs, "parent zero :(");
    return;
  }
  // The window keeps its frame and title bar: the trader can still drag it over the chart.
  SetParent(child, parent);
  MoveWindow(child, X, Y, width, height, TRUE);
  // Otherwise the chart paints its candles over the panel.
  const LONG style = GetWindowLongW(parent, GWL_STYLE);
  SetWindowLongW(parent, GWL_STYLE, style | WS_CLIPCHILDREN);
  // A chart closed meanwhile takes the window with it: nothing is left to pin, and a handle
  // that has gone is no failure to show the trader.
  const auto gone = [&] { return !IsWindow(child) || !IsWindow(parent); };
  if (!SetWindowPos(child, HWND_TOPMOST, X, Y, width, height, 0)) {
    const DWORD error = GetLastError();
    if (!gone()) tell(dialogs, std::to_string(error));
  }
  if (!BringWindowToTop(child)) {
    const DWORD error = GetLastError();
    if (!gone()) tell(dialogs, "2:,  " + std::to_string(error));
  }
}

void PinWindowClass::UnPinWindows(HWND form, HWND form2) {
  for (HWND window : {form, form2}) {
    if (!window) continue;
    const SIZE size = outerSize(window);
    UnPinWindow(window, size.cx, size.cy);
  }
}

void PinWindowClass::UnPinWindow(HWND form, int width, int height) {
  HWND desktop = GetDesktopWindow();
  HWND child = form;
  // Read while still pinned: afterwards the window no longer stands where the user saw it.
  const WinPosition position = GetWindowPosition(child);
  SetParent(child, desktop);
  MoveWindow(child, position.Left, position.Top, width, height, TRUE);
}

WinPosition PinWindowClass::GetWindowPosition(HWND wnd) {
  TITLEBARINFO info = {};
  info.cbSize = sizeof info;
  if (!GetTitleBarInfo(wnd, &info)) return {};
  return {info.rcTitleBar.left, info.rcTitleBar.top, info.rcTitleBar.right,
          info.rcTitleBar.bottom};
}

void Win32Pinning::pinWindows(WindowHandle panel, WindowHandle table, WindowHandle chart) {
  PinWindowClass::PinWindows(toWindow(panel), toWindow(table), toWindow(chart), dialogs_);
}

void Win32Pinning::pinBelow(WindowHandle window, WindowHandle above, WindowHandle chart) {
  const SIZE panel = outerSize(toWindow(above));
  const SIZE table = outerSize(toWindow(window));
  PinWindowClass::PinWindow(toWindow(window), toWindow(chart), 0, panel.cy, table.cx, table.cy,
                            dialogs_);
}

void Win32Pinning::unpinWindows(WindowHandle panel, WindowHandle table) {
  PinWindowClass::UnPinWindows(toWindow(panel), toWindow(table));
}

}  // namespace ztm::win32
