#pragma once
// A real panel opened for a chart as the registry opens one: on a UI thread of its own, while
// the opening thread, which may own the chart, keeps answering its messages whenever it waits.
// The benchmarks, render-panel and the Windows tests open their panels through it.

#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "core/win32/Win32PanelView.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>

namespace ztm::bench {

// Answers this thread's messages until `done` holds; false when `timeout` passed first.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The arguments of an EURUSD panel outside the tester, for `chart`.
PanelArguments eurusdArguments(HWND chart, int magic, double bid, double ask, double equity);

class OpenedPanel {
 public:
  // Opens the panel and returns at once; waitShown() waits for its window.
  explicit OpenedPanel(const PanelArguments& arguments);
  OpenedPanel(const OpenedPanel&) = delete;
  OpenedPanel& operator=(const OpenedPanel&) = delete;
  // Closes the panel unless close() already has.
  ~OpenedPanel();

  // False when the window was not shown within `timeout`.
  bool waitShown(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // How the calling thread waits for work on the UI thread: answering its own messages, as a
  // thread that owns the chart must, or blocked, so that its next post follows the work at once.
  enum class Wait { Answering, Blocked };
  // Runs `work` on the panel's UI thread, as a click there would, and waits for it. False when
  // `timeout` passed first; the work may still run later, so it must not outlive what it uses.
  bool onUi(std::function<void()> work, Wait wait = Wait::Answering,
            std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Closes it as the host does and waits until its UI thread has ended; false on a timeout.
  bool close(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  const std::shared_ptr<frmMainForm>& panel() const { return panel_; }
  HWND window() const { return reinterpret_cast<HWND>(panel_->windowHandle()); }

  // One per process, as in the library; panel threads may outlive whoever opened them.
  static win32::Win32Environment& environment();

 private:
  win32::Win32PanelViews views_;
  std::shared_ptr<frmMainForm> panel_;
  std::unique_ptr<UiThread> thread_;
  bool closed_ = false;
};

}  // namespace ztm::bench
