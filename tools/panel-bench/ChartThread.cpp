#include "tools/panel-bench/ChartThread.h"

#include <future>

namespace ztm::bench {

namespace {

constexpr UINT kDestroyChart = WM_APP + 7;

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDestroyChart) {
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ChartThread::ChartThread() {
  std::promise<HWND> made;
  std::future<HWND> future = made.get_future();
  // made may be captured by reference because the constructor blocks in future.get() until the
  // thread has set it.
  thread_ = std::thread([this, &made] {
    WNDCLASSW chartClass = {};
    chartClass.lpfnWndProc = &chartProc;
    chartClass.hInstance = GetModuleHandleW(nullptr);
    chartClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    chartClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    chartClass.lpszClassName = L"ZtmBenchChart";
    RegisterClassW(&chartClass);
    HWND window = CreateWindowExW(0, chartClass.lpszClassName, L"EURUSD,M1",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900,
                                  700, nullptr, nullptr, chartClass.hInstance, nullptr);
    // Written before set_value, so the destructor's PostThreadMessageW has the right thread id.
    threadId_ = GetCurrentThreadId();
    made.set_value(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // DestroyWindow must run on the window's own thread, so a window still open is destroyed here
    // rather than by the destructor.
    if (IsWindow(window)) DestroyWindow(window);
  });
  window_ = future.get();
}

ChartThread::~ChartThread() {
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

// SendMessageW returns only after the chart thread has handled the message and destroyed the
// window.
void ChartThread::destroyWindow() { SendMessageW(window_, kDestroyChart, 0, 0); }

}  // namespace ztm::bench
