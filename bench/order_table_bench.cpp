// The UI side of a synchronisation pass with the order table window open, when one order's
// stop loss moved and nothing else did: the time the UI thread takes to apply the pass, and how
// many grid cells it told the view about (the cells a view would repaint).

#include "core/PanelKey.h"
#include "bench/OnUiThread.h"
#include "core/frmMainForm.h"
#include "host/HostApi.h"
#include "host/HostEnvironment.h"
#include "ui/ordertable/frmOrderForm.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kSymbol[] = u"TABLEBENCH";

using ztm::bench::onUi;

// Order 0's stop loss alternates between two values; every other value stays.
void pass(ztm::frmMainForm& panel, int orders, int round) {
  panel.startSynchronize();
  for (int i = 0; i < orders; ++i) {
    const double stopLoss = i == 0 && round % 2 == 1 ? 1.0805 : 1.08;
    panel.actualizeOrder(100000 + i, i % 6, 0.1, 1.1 + i * 1e-5, stopLoss, 1.12, 2.5, 10);
  }
  panel.endSynchronize();
}

struct TablePanel {
  std::shared_ptr<ztm::frmMainForm> panel;
  std::shared_ptr<std::atomic<long>> cellChanges = std::make_shared<std::atomic<long>>(0);
};

TablePanel& tablePanel(int orders) {
  static std::map<int, TablePanel> panels;
  TablePanel& entry = panels[orders];
  if (!entry.panel) {
    initialize(kSymbol, orders, 5, 0.00001, 0.01, 100, 0, 1.0, 0, u"", 1.1, 1.1002, 1000);
    entry.panel = ztm::hostRegistry().find(ztm::PanelKey(kSymbol, orders).view());
    onUi(*entry.panel, [p = entry.panel.get(), counter = entry.cellChanges] {
      p->openOrderTable();
      p->orderForm()->grid().changed.connect([counter](const ztm::ui::GridChange& change) {
        if (change.kind == ztm::ui::GridChange::Kind::CellChanged) ++*counter;
      });
    });
    pass(*entry.panel, orders, 0);
    onUi(*entry.panel, [] {});
  }
  return entry;
}

void OrderTablePassOnePriceMoved(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  TablePanel& table = tablePanel(orders);
  ztm::frmMainForm& panel = *table.panel;
  int round = 1;
  table.cellChanges->store(0);
  for (auto _ : state) {
    // The UI thread waits while the host reports, so the time is the applying alone.
    auto go = std::make_shared<std::promise<void>>();
    auto started = std::make_shared<Clock::time_point>();
    auto finished = std::make_shared<std::promise<Clock::time_point>>();
    auto end = finished->get_future();
    panel.post([released = go->get_future().share(), started] {
      released.wait();
      *started = Clock::now();
    });
    pass(panel, orders, round++);
    panel.post([finished] { finished->set_value(Clock::now()); });
    go->set_value();
    const auto stop = end.get();
    state.SetIterationTime(std::chrono::duration<double>(stop - *started).count());
  }
  state.counters["changedCellsPerPass"] =
      static_cast<double>(table.cellChanges->load()) / static_cast<double>(state.iterations());
  state.SetComplexityN(orders);
  state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(OrderTablePassOnePriceMoved)
    ->Arg(100)->Arg(1000)->Arg(5000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
