// What one host call costs on the per-tick path, against a plain hash-map lookup of the key.

#include "host/HostApi.h"
#include "host/HostEnvironment.h"
#include "host/headless/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

namespace {
// Counts every global allocation on every thread. Relaxed order is enough because only the totals
// are read.
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // Size 0 asks for 1 byte because malloc(0) may return null, which would throw here.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// Both delete forms free with std::free to match the malloc above.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr char16_t kSymbol[] = u"EURUSD";
constexpr int kMagic = 20240101;

ztm::frmMainForm& openPanel() {
  // The static initializer runs initialize once per process, however many benchmarks call
  // openPanel.
  static bool opened = [] {
    initialize(kSymbol, kMagic, 5, 0.00001, 0.01, 100, 1, 1.0, 0, u"", 1.1, 1.1002, 1000);
    return true;
  }();
  (void)opened;
  auto panel = ztm::hostRegistry().find(u"EURUSD20240101");
  return *panel;
}

void reportAllocations(benchmark::State& state, long long before) {
  // The allocations made inside the loop, divided by the iterations. For example, 2000 over 1000
  // iterations reports 2.
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void HashMapLookupOfKey(benchmark::State& state) {
  std::unordered_map<std::u16string, int> map;
  // Sixteen filler keys plus the real one, so the lookup searches a map that holds more than one
  // entry.
  for (int i = 0; i < 16; ++i) map.emplace(u"SYMBOL" + std::u16string(1, u'A' + i) + u"1", i);
  map.emplace(u"EURUSD20240101", 99);
  const std::u16string key = u"EURUSD20240101";
  // The key is built before this count is read, so its allocation is not charged to the loop.
  long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key));
  reportAllocations(state, before);
}
BENCHMARK(HashMapLookupOfKey);

void QueryExportOpenKey(benchmark::State& state) {
  openPanel();
  long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(getButtonActionValue(kSymbol, kMagic, 3));
  reportAllocations(state, before);
}
BENCHMARK(QueryExportOpenKey);

// The advisor's one text call per tick: the next order command, "" when none.
void TextExportOpenKey(benchmark::State& state) {
  openPanel();
  long long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(getAction(kSymbol, kMagic));
  reportAllocations(state, before);
}
BENCHMARK(TextExportOpenKey);

void SetDataTesterSpeed10Skipped(benchmark::State& state) {
  auto& panel = openPanel();
  panel.form().get<ztm::ui::Slider>("tbSpeed").setValue(10);
  // Long enough that the time text lives on the heap: the store must reuse its buffer.
  const char16_t* time = u"2024.01.02 10:30:00";
  // The first call outside the timed loop lets the store take its buffers, so the loop counts only
  // per-call allocations.
  setData(kSymbol, kMagic, 1.1, 1.1002, time, 0, 0, 0, 0, 1000, 1);
  long long before = allocations.load();
  double bid = 1.1;
  for (auto _ : state) {
    // The prices move on every call, so no call repeats the one before it.
    bid += 0.00001;
    setData(kSymbol, kMagic, bid, bid + 0.0002, time, 12.5, 125, 0.3, 2, 1000, 1);
  }
  reportAllocations(state, before);
}
BENCHMARK(SetDataTesterSpeed10Skipped);

}  // namespace

BENCHMARK_MAIN();
