/*
 * Creates the top-level window that shows a Form and routes its messages. The constructor
 * registers the window class once per process, sizes the outer frame so the client area equals the
 * form's scaled bounds, and passes `this` as the creation data to the object window procedure.
 * handle() records the window at WM_NCCREATE and builds the FormBinder at WM_CREATE. It then
 * offers each message to the hook, then to the binder, and last to DefWindowProcW. The binder is
 * dropped at WM_DESTROY, or by the destructor.
 */
#include "ui/controls/win32/FormWindow.h"

#include "base/Utf.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/Win32Platform.h"

#include <cmath>
#include <mutex>

namespace ztm::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"ZelvanTradeManagerForm";

// std::call_once registers the class only once, even when forms open on several threads;
// registering the same class name twice would fail. Only the first caller's procedure is kept.
void registerClass(WNDPROC procedure) {
  static std::once_flag registered;
  std::call_once(registered, [procedure] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    // Adding 1 to a system colour index is the Win32 form for a system-colour brush, so the
    // background follows the theme's face colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    requireClass(RegisterClassExW(&windowClass), "The form window class");
  });
}

}  // namespace

DWORD formStyle(const ui::Form& form) {
  // WS_CLIPCHILDREN keeps the form's own painting off its child controls.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (form.resizable) style |= WS_THICKFRAME;
  if (form.minimizeBox) style |= WS_MINIMIZEBOX;
  if (form.maximizeBox) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD formExStyle(const ui::Form& form) {
  // WS_EX_CONTROLPARENT lets dialog navigation step into the controls of child containers such as
  // pages.
  return WS_EX_CONTROLPARENT | (form.topMost() ? WS_EX_TOPMOST : 0);
}

FormWindow::FormWindow(ui::Form& form, Scale scale, MessageHook hook, HWND owner,
                       std::function<bool()> stopBuilding)
    : form_(form), scale_(scale), hook_(std::move(hook)), stopBuilding_(std::move(stopBuilding)) {
  registerClass(&objectWindowProc<FormWindow>);
  const ui::Rect client = form.bounds();
  // For example, a 300x200 design client at factor 1.5 gives 450x300. AdjustWindowRectEx then
  // grows this by the border and caption, so CreateWindowExW receives the outer size.
  RECT frame = {0, 0, scale(client.width), scale(client.height)};
  const DWORD style = formStyle(form);
  const DWORD exStyle = formExStyle(form);
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  std::u16string title = toUtf16(form.text());
  requireWindow(
      CreateWindowExW(exStyle, kWindowClass, reinterpret_cast<const wchar_t*>(title.c_str()),
                      style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                      frame.bottom - frame.top, owner, nullptr,
                      static_cast<HINSTANCE>(thisModule()), this),
      "The window " + form.name());
}

FormWindow::~FormWindow() {
  // DestroyWindow sends WM_DESTROY through handle(), which already drops the binder there; the
  // reset below covers the case where that message was handled before it reached the reset.
  if (window_) DestroyWindow(window_);
  binder_.reset();
}

std::pair<int, int> FormWindow::designFrame() const {
  RECT outer = {}, client = {};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  // A factor of zero or less counts as 1.0, which avoids dividing by zero. For example, an outer
  // width of 466 and a client width of 450 at factor 1.5 give 16 / 1.5 = 10.67, which rounds to
  // 11.
  const double factor = scale_.factor > 0 ? scale_.factor : 1.0;
  return {static_cast<int>(std::lround((outer.right - outer.left - client.right) / factor)),
          static_cast<int>(std::lround((outer.bottom - outer.top - client.bottom) / factor))};
}

std::string FormWindow::failureOrigin() const { return form_.name() + ": "; }

LRESULT FormWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE arrives before CreateWindowExW returns, so window_ is set here for the hook and
  // the binder to use during creation.
  if (message == WM_NCCREATE) window_ = window;
  LRESULT result = 0;
  if (message == WM_CREATE) {
    // The binder builds the controls inside WM_CREATE, so they exist before the constructor's
    // CreateWindowExW returns.
    binder_ = std::make_unique<FormBinder>(form_, window_, scale_, stopBuilding_);
  }
  if (hook_ && hook_(message, wParam, lParam, result)) return result;
  if (binder_ && binder_->handleMessage(window_, message, wParam, lParam, result)) return result;
  if (message == WM_DESTROY) {
    // The controls go with the window; the binder must not outlive them.
    binder_.reset();
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace ztm::win32
