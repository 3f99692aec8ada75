/*
 * Creates the panel's top-level window and routes its messages back to the owning object. The
 * constructor passes `this` through CreateWindowExW, and the static procedure stores it in the
 * window's user data on WM_NCCREATE and clears it on WM_NCDESTROY. Closing runs the panel's
 * closing step before the window is destroyed, and destruction ends the UI loop.
 */
#include "ui/panel/win32/PanelWindow.h"

#include "core/Utf.h"
#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "ui/panel/PanelForm.h"

#include <mutex>

namespace ztm::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"ZelvanTradeManagerPanel";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST;

void registerClass(WNDPROC procedure) {
  // call_once registers the class only once however many panels are made, so the first caller's
  // procedure is the one registered.
  static std::once_flag registered;
  std::call_once(registered, [procedure] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a class brush in the form of its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
  });
}

}  // namespace

PanelWindow::PanelWindow(frmMainForm& panel, UiLoop& loop) : panel_(panel), loop_(loop) {
  registerClass(&PanelWindow::windowProc);
  // The rectangle starts as the design client size. AdjustWindowRectEx grows it by the caption and
  // borders, so the outer size passed to CreateWindowExW leaves exactly that client area.
  RECT frame = {0, 0, ui::kPanelDesignWidth, ui::kPanelDesignHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  CreateWindowExW(kExStyle, kWindowClass, L"MainForm", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                  static_cast<HINSTANCE>(thisModule()), this);
}

PanelWindow::~PanelWindow() {
  if (window_) DestroyWindow(window_);
}

void PanelWindow::show(const std::string& title) {
  std::u16string text = toUtf16(title);
  SetWindowTextW(window_, reinterpret_cast<const wchar_t*>(text.c_str()));
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void PanelWindow::close() {
  if (window_) SendMessageW(window_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK PanelWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<PanelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE, or after WM_NCDESTROY has cleared the user data, have
  // no object and get the default handling.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = self->handle(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return result;
}

LRESULT PanelWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      panel_.closingStep();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      loop_.quit();
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

std::unique_ptr<PanelView> PanelWindows::create(frmMainForm& panel, UiLoop& loop) {
  return std::make_unique<PanelWindow>(panel, loop);
}

}  // namespace ztm::win32
