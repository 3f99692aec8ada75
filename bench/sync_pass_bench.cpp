// One synchronisation pass of N orders with the order table open, as two figures: the host's
// calls for the pass, and the UI thread's work to apply it. Every pass changes every order's
// profit, so each row has cells to update; apart from the pass equal to the last, which the host's
// thread drops.

#include "core/PanelKey.h"
#include "bench/OnUiThread.h"
#include "core/frmMainForm.h"
#include "host/HostApi.h"
#include "host/HostEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kSymbol[] = u"SYNCBENCH";

using ztm::bench::onUi;

void hostPass(int orders, int round) {
  // One panel per size, keyed by the size as its magic number.
  const int magic = orders;
  startSynchronize(kSymbol, magic);
  for (int i = 0; i < orders; ++i) {
    actualizeOrder(kSymbol, magic, 100000 + i, i % 6, 0.1, 1.1 + i * 1e-5, 1.09, 1.12,
                   (round % 200) * 0.25 - 25 + i * 0.01, round % 50 - 25);
  }
  endSynchronize(kSymbol, magic);
}

// The panel for `orders`, its table open and holding one row per order.
ztm::frmMainForm& syncPanel(int orders) {
  ztm::PanelKey key(kSymbol, orders);
  auto panel = ztm::hostRegistry().find(key.view());
  if (!panel) {
    initialize(kSymbol, orders, 5, 0.00001, 0.01, 100, 0, 1.0, 0, u"", 1.1, 1.1002, 1000);
    panel = ztm::hostRegistry().find(key.view());
    onUi(*panel, [p = panel.get()] { p->openOrderTable(); });
    hostPass(orders, 0);
    onUi(*panel, [] {});
  }
  return *panel;
}

void SyncPassHostCalls(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  ztm::frmMainForm& panel = syncPanel(orders);
  int round = 1;
  for (auto _ : state) {
    const auto start = Clock::now();
    hostPass(orders, round++);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // Let the UI thread catch up outside the measured time, so passes never pile up.
    onUi(panel, [] {});
  }
  state.SetComplexityN(orders);
  state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(SyncPassHostCalls)
    ->Arg(50)->Arg(500)->Arg(5000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The tester's usual tick: the same orders as the last pass, recognised on the host's thread.
void SyncPassUnchangedHostCalls(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  ztm::frmMainForm& panel = syncPanel(orders);
  hostPass(orders, 7);
  onUi(panel, [] {});
  for (auto _ : state) hostPass(orders, 7);
  state.SetComplexityN(orders);
  state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(SyncPassUnchangedHostCalls)
    ->Arg(1)->Arg(5)->Arg(50)->Arg(500)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void SyncPassUiWork(benchmark::State& state) {
  const int orders = static_cast<int>(state.range(0));
  ztm::frmMainForm& panel = syncPanel(orders);
  int round = 1;
  for (auto _ : state) {
    // Hold the UI thread while the host makes the pass, then time from its release until the
    // work posted after the pass has run: that span is the pass's batch.
    auto go = std::make_shared<std::promise<void>>();
    auto started = std::make_shared<Clock::time_point>();
    auto finished = std::make_shared<std::promise<Clock::time_point>>();
    auto end = finished->get_future();
    panel.post([released = go->get_future().share(), started] {
      released.wait();
      *started = Clock::now();
    });
    hostPass(orders, round++);
    panel.post([finished] { finished->set_value(Clock::now()); });
    go->set_value();
    const auto stop = end.get();
    state.SetIterationTime(std::chrono::duration<double>(stop - *started).count());
  }
  state.SetComplexityN(orders);
  state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(SyncPassUiWork)
    ->Arg(50)->Arg(500)->Arg(5000)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
