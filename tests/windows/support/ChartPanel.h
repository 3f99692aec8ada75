#pragma once
// A test fixture's base: a real panel opened for a stand-in chart, on a UI thread of its own,
// while the test's thread, which owns the chart, keeps answering messages as it waits.

#include "tools/panel-bench/OpenedPanel.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

namespace ztm::testing {

using bench::pumpUntil;

// The panel of EURUSD, magic 7.
class ChartPanel {
 protected:
  // Opens the panel for `chart` and waits until it is shown.
  void openPanel(HWND chart) {
    opened =
        std::make_unique<bench::OpenedPanel>(bench::eurusdArguments(chart, 7, 1.1, 1.1002, 1000));
    panel = opened->panel();
    ASSERT_TRUE(opened->waitShown());
    settle();
  }
  // Closes it as the host does and waits until its UI thread has ended.
  void closePanel() {
    EXPECT_TRUE(opened->close());
    panel.reset();
    opened.reset();
  }
  HWND panelWindow() const { return opened->window(); }

  // Runs `work` on the panel's UI thread, as a click there would, and waits for it.
  void onUi(std::function<void()> work) { ASSERT_TRUE(opened->onUi(std::move(work))); }
  void settle() { onUi([] {}); }

  std::unique_ptr<bench::OpenedPanel> opened;
  std::shared_ptr<frmMainForm> panel;
};

}  // namespace ztm::testing
