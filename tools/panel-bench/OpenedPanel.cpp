/*
 * Opens a panel on a UI thread and lets the opening thread wait while still answering its own
 * messages. pumpUntil is the shared wait. waitShown, onUi in its default mode and close all poll
 * through it, so a caller that owns the chart never stalls the panel.
 */
#include "tools/panel-bench/OpenedPanel.h"

#include <cstdint>
#include <future>

namespace ztm::bench {

namespace {

template <class T>
bool ready(const std::future<T>& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

// Each round empties the queue, then sleeps up to 10 ms or until new input arrives, so done is
// rechecked at least that often.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

PanelArguments eurusdArguments(HWND chart, int magic, double bid, double ask, double equity) {
  PanelArguments arguments;
  arguments.instrument = "EURUSD";
  arguments.magic = magic;
  arguments.isTesting = false;
  arguments.bid = bid;
  arguments.ask = ask;
  arguments.equity = equity;
  arguments.handle = static_cast<int>(reinterpret_cast<std::intptr_t>(chart));
  return arguments;
}

win32::Win32Environment& OpenedPanel::environment() {
  // Created on the heap and never deleted, so no static destructor tears it down under a UI thread
  // still running.
  static auto* instance = new win32::Win32Environment;
  return *instance;
}

OpenedPanel::OpenedPanel(const PanelArguments& arguments)
    : panel_(std::make_shared<frmMainForm>(environment().platform(), views_, arguments)) {
  thread_ = environment().uiThreads.start([panel = panel_](UiLoop& loop) {
    panel->showMyForm(loop);
  });
  panel_->attachLoop(thread_->loop());
}

OpenedPanel::~OpenedPanel() {
  if (!closed_) close();
}

bool OpenedPanel::waitShown(std::chrono::milliseconds timeout) {
  return pumpUntil([this] { return panel_->windowHandle() != 0; }, timeout);
}

bool OpenedPanel::onUi(std::function<void()> work, Wait wait, std::chrono::milliseconds timeout) {
  // The promise is shared with the posted work, so work that runs after a timeout still has a live
  // promise to set.
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  panel_->post([work = std::move(work), done] {
    work();
    done->set_value();
  });
  if (wait == Wait::Blocked) return future.wait_for(timeout) == std::future_status::ready;
  return pumpUntil([&] { return ready(future); }, timeout);
}

bool OpenedPanel::close(std::chrono::milliseconds timeout) {
  // Set first, so the destructor never closes again, even when this wait times out.
  closed_ = true;
  // closeWindow runs on another thread so that this one can keep pumping, which closing may need
  // when it owns the chart.
  auto closed = std::async(std::launch::async, [panel = panel_] { panel->closeWindow(); });
  return pumpUntil([&] { return ready(closed) && thread_->finished(); }, timeout);
}

}  // namespace ztm::bench
