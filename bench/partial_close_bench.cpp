// The partial-close bookkeeping the host calls after each partial close: one write of the whole
// store under its file lock, with a store as large as a busy account's.

#include "host/headless/HeadlessHost.h"
#include "management/PartialCloseTickets.h"
#include "settings/SettingsDefaults.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int kTickets = 1000;
constexpr int kSets = 50;

struct LargeStore {
  std::filesystem::path folder;
  std::shared_ptr<ztm::SettingsManager> store;

  LargeStore() {
    folder = std::filesystem::temp_directory_path() /
             ("ztm-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    store = std::make_shared<ztm::SettingsManager>(folder / "settings.json",
                                                   ztm::headless::environment().platform());
    ztm::SettingsList sets;
    for (int i = 0; i < kSets; ++i) {
      ztm::SettingsValue set = ztm::buildDefaultSettingsSet({2024, 1, 2, 10, 30, 0}, "C:\\shots");
      set.at(0) = "Set " + std::to_string(i);
      sets.push_back(std::move(set));
    }
    ztm::SettingsList tickets;
    for (int i = 0; i < kTickets; ++i) tickets.push_back(ztm::SettingsList{1000 + i, 1, 2});
    store->setAllSettingsList(std::move(sets));
    store->setTicketPartialCloseList(std::move(tickets));
    store->Save();
  }
  ~LargeStore() { std::filesystem::remove_all(folder); }
};

LargeStore& largeStore() {
  static LargeStore store;
  return store;
}

void AddCompletedPartialClose(benchmark::State& state) {
  auto& store = *largeStore().store;
  int ticket = 1000;
  for (auto _ : state) {
    // Moves an entry to a new ticket and back, so the store keeps its size.
    ztm::addCompletedPartialClose(store, ticket, ticket + kTickets, 3, false);
    ztm::addCompletedPartialClose(store, ticket + kTickets, ticket, 3, false);
    ticket = ticket + 1 < 1000 + kTickets ? ticket + 1 : 1000;
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(AddCompletedPartialClose)->Unit(benchmark::kMillisecond);

void GetCompletedPartialCloseList(benchmark::State& state) {
  auto& store = *largeStore().store;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ztm::getCompletedPartialCloseList(store, 1000 + kTickets - 1));
  }
}
BENCHMARK(GetCompletedPartialCloseList)->Unit(benchmark::kMicrosecond);

}  // namespace
