#pragma once
// A chart window on a thread of its own that keeps answering messages, as the terminal's does.

#include <windows.h>

#include <cstdint>
#include <thread>

namespace ztm::bench {

class ChartThread {
 public:
  ChartThread();
  ChartThread(const ChartThread&) = delete;
  ChartThread& operator=(const ChartThread&) = delete;
  ~ChartThread();

  HWND window() const { return window_; }
  // The handle as the host passes it to initialize.
  int handle() const { return static_cast<int>(reinterpret_cast<std::intptr_t>(window_)); }
  // Destroys the chart window on its own thread, as the terminal does when a chart is closed.
  void destroyWindow();

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

}  // namespace ztm::bench
