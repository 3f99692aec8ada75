#include "tools/panel-bench/TableRepaints.h"

#include "core/frmMainForm.h"
#include "tools/panel-bench/ChartThread.h"
#include "tools/panel-bench/OpenedPanel.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/controls/SimpleControls.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>

namespace ztm::bench {

namespace {

// The grid view posts itself this message for each cell the model reports changed.
constexpr UINT kCellChanged = WM_APP + 1;

std::atomic<HWND> grid{nullptr};
std::atomic<long> cellChanges{0};

LRESULT CALLBACK countCellChanges(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == kCellChanged &&
      message->hwnd == grid.load()) {
    ++cellChanges;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int runTableRepaints(int orders, int ticks) {
  ChartThread chart;
  OpenedPanel opened(eurusdArguments(chart.window(), 1234, 1.1, 1.1002, 10000));
  const std::shared_ptr<frmMainForm>& panel = opened.panel();
  opened.waitShown();
  // Unpinned first, so the table is a top-level window that FindWindowW finds.
  opened.onUi([&] {
    panel->form().get<ui::CheckBox>("cbPin").userClick();
    panel->form().get<ui::MenuItem>("orderTableToolStripMenuItem").userClick();
  });
  opened.onUi([] {});
  HWND table = FindWindowW(L"ZelvanTradeManagerForm", L"Order Table, EURUSD - 1234");
  grid.store(hostsim::GridHands(table).grid());
  if (!grid.load()) {
    std::fprintf(stderr, "panel-bench: no order table grid\n");
    return 1;
  }
  const DWORD uiThread = GetWindowThreadProcessId(grid.load(), nullptr);
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &countCellChanges, nullptr, uiThread);

  const auto pass = [&](int tick, bool everyProfit) {
    panel->startSynchronize();
    for (int i = 0; i < orders; ++i) {
      const bool moved = everyProfit || i == 0;
      const double stopLoss = 1.08 + (!everyProfit && moved ? tick * 0.00001 : 0);
      const double profit = 2.5 + (everyProfit ? tick * 0.1 : 0);
      panel->actualizeOrder(1000 + i, 0, 0.1, 1.09, stopLoss, 1.12, profit,
                            10 + (everyProfit ? tick : 0));
    }
    panel->endSynchronize();
  };
  // What is left invalid once the pass's notifications have run, then painted at once.
  const auto repaint = [&](long& paints, double& area) {
    // The pass reaches the rows through work posted to the UI thread, and they post the cells.
    // Blocked between the posts: a thread answering messages wakes late enough for the UI
    // thread to have painted already.
    opened.onUi([] {}, OpenedPanel::Wait::Blocked);
    opened.onUi([] {}, OpenedPanel::Wait::Blocked);
    opened.onUi(
        [&] {
          RECT dirty = {}, client = {};
          GetClientRect(grid.load(), &client);
          if (GetUpdateRect(grid.load(), &dirty, FALSE)) {
            ++paints;
            area += double(dirty.right - dirty.left) * (dirty.bottom - dirty.top) /
                    (double(client.right) * client.bottom);
          }
          UpdateWindow(grid.load());
        },
        OpenedPanel::Wait::Blocked);
  };

  pass(0, false);
  long unused = 0;
  double ignored = 0;
  repaint(unused, ignored);
  for (bool everyProfit : {false, true}) {
    cellChanges = 0;
    long paints = 0;
    double area = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
      pass(tick, everyProfit);
      repaint(paints, area);
    }
    std::printf("%d orders, %d ticks, %s: %ld cells reported changed, %ld passes repainted, "
                "%.1f%% of the grid's area per pass on average\n",
                orders, ticks, everyProfit ? "every order's profit moved" : "one stop loss moved",
                cellChanges.load(), paints, 100.0 * area / ticks);
  }
  if (hook) UnhookWindowsHookEx(hook);
  opened.close();
  return 0;
}

}  // namespace ztm::bench
