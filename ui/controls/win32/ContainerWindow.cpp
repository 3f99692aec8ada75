/*
 * Registers a window class once per process, then makes a hidden child window of it whose messages
 * go first to the ViewHost and otherwise to default processing. The object passes itself as the
 * creation parameter to the class's shared window procedure, so handle records the window at
 * WM_NCCREATE, and the destructor destroys only a window still recorded.
 */
#include "ui/controls/win32/ContainerWindow.h"

#include "platform/win32/SystemError.h"
#include "platform/win32/Win32Platform.h"

#include <mutex>

namespace ztm::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"ZelvanTradeManagerContainer";

}  // namespace

ContainerWindow::ContainerWindow(ViewHost& host, HWND parent, const RECT& place, int id)
    : host_(host) {
  // call_once keeps registration to one per process even when several threads make containers.
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &objectWindowProc<ContainerWindow>;
    windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kContainerClass;
    requireClass(RegisterClassExW(&windowClass), "The container window class");
  });
  requireWindow(CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"",
                                WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                static_cast<HINSTANCE>(thisModule()), this),
                "A container window");
}

ContainerWindow::~ContainerWindow() {
  if (window_) DestroyWindow(window_);
}

LRESULT ContainerWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCDESTROY never reaches the host; it goes straight to default processing.
  if (message == WM_NCCREATE) window_ = window;
  LRESULT result = 0;
  if (message != WM_NCDESTROY && host_.handleMessage(window, message, wParam, lParam, result)) {
    return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string ContainerWindow::failureOrigin() const { return host_.formName() + ": "; }

}  // namespace ztm::win32
