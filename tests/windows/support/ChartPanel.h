#pragma once
// A real panel opened for a stand-in chart as the registry opens one: on a UI thread of its own,
// while the test's thread, which owns the chart, keeps answering messages as it waits.

#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "ui/panel/win32/PanelWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>

namespace ztm::testing {

// Answers this thread's messages until `done` holds; false when `timeout` passed first.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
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

template <class T>
bool ready(const std::future<T>& future) {
  return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A test fixture's base: the panel of EURUSD, magic 7, and its UI thread.
class ChartPanel {
 protected:
  // Opens the panel for `chart` and waits until it is shown.
  void openPanel(HWND chart) {
    PanelArguments arguments;
    arguments.instrument = "EURUSD";
    arguments.magic = 7;
    arguments.isTesting = false;
    arguments.bid = 1.1;
    arguments.ask = 1.1002;
    arguments.equity = 1000;
    arguments.handle = static_cast<int>(reinterpret_cast<std::intptr_t>(chart));
    panel = std::make_shared<frmMainForm>(environment().platform(), views, arguments);
    thread = environment().uiThreads.start([p = panel](UiLoop& loop) { p->showMyForm(loop); });
    panel->attachLoop(thread->loop());
    ASSERT_TRUE(pumpUntil([&] { return panel->windowHandle() != 0; }));
    settle();
  }
  // Closes it as the host does and waits until its UI thread has ended.
  void closePanel() {
    auto closed = std::async(std::launch::async, [p = panel] { p->closeWindow(); });
    EXPECT_TRUE(pumpUntil([&] { return ready(closed) && thread->finished(); }));
    panel.reset();
  }
  HWND panelWindow() const { return reinterpret_cast<HWND>(panel->windowHandle()); }

  // Runs `work` on the panel's UI thread, as a click there would, and waits for it.
  void onUi(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    panel->post([work = std::move(work), done] {
      work();
      done->set_value();
    });
    ASSERT_TRUE(pumpUntil([&] { return ready(future); }));
  }
  void settle() { onUi([] {}); }

  // One per process, as in the library; panel threads may outlive a test's objects.
  static win32::Win32Environment& environment() {
    static auto* instance = new win32::Win32Environment;
    return *instance;
  }

  win32::PanelWindows views;
  std::shared_ptr<frmMainForm> panel;
  std::unique_ptr<UiThread> thread;
};

}  // namespace ztm::testing
