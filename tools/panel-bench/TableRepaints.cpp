#include "tools/panel-bench/TableRepaints.h"

#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "tools/panel-bench/ChartThread.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/win32/PanelWindow.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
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

BOOL CALLBACK findGrid(HWND window, LPARAM) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) != L"ZelvanTradeManagerGrid") return TRUE;
  grid.store(window);
  return FALSE;
}

void onUi(frmMainForm& panel, std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  panel.post([work = std::move(work), done] {
    work();
    done->set_value();
  });
  future.wait();
}

}  // namespace

int runTableRepaints(int orders, int ticks) {
  static auto* environment = new win32::Win32Environment;
  win32::PanelWindows views;
  ChartThread chart;
  PanelArguments arguments;
  arguments.instrument = "EURUSD";
  arguments.magic = 1234;
  arguments.isTesting = false;
  arguments.handle = chart.handle();
  arguments.bid = 1.1;
  arguments.ask = 1.1002;
  arguments.equity = 10000;
  auto panel = std::make_shared<frmMainForm>(environment->platform(), views, arguments);
  auto thread = environment->uiThreads.start([panel](UiLoop& loop) { panel->showMyForm(loop); });
  panel->attachLoop(thread->loop());
  while (panel->windowHandle() == 0) Sleep(10);
  onUi(*panel, [&] { panel->form().get<ui::MenuItem>("orderTableToolStripMenuItem").userClick(); });
  onUi(*panel, [] {});
  HWND table = FindWindowW(L"ZelvanTradeManagerForm", L"Order Table, EURUSD - 1234");
  if (table) EnumChildWindows(table, &findGrid, 0);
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
    onUi(*panel, [] {});
    onUi(*panel, [] {});
    onUi(*panel, [&] {
      RECT dirty = {}, client = {};
      GetClientRect(grid.load(), &client);
      if (GetUpdateRect(grid.load(), &dirty, FALSE)) {
        ++paints;
        area += double(dirty.right - dirty.left) * (dirty.bottom - dirty.top) /
                (double(client.right) * client.bottom);
      }
      UpdateWindow(grid.load());
    });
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
  auto closed = std::async(std::launch::async, [panel] { panel->closeWindow(); });
  closed.wait();
  while (!thread->finished()) Sleep(10);
  return 0;
}

}  // namespace ztm::bench
