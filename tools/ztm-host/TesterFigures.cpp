/*
 * Measures what a strategy-tester run costs and prints it. privateBytes walks the whole address
 * space with VirtualQuery and adds up the committed private regions. printMemorySamples prints
 * samples taken every kMemorySampleTicks ticks and how much they grew. printTesterFigures takes
 * the library's import counters from after OnInit and subtracts them from the final ones, so its
 * per-tick figures cover the ticks alone, both overall and export by export.
 */
#include "tools/ztm-host/TesterFigures.h"

#include <windows.h>

#include <cstdio>

namespace ztm::hostsim {

// Counted region by region, as Wine leaves the process counters' private usage at 0.
std::size_t privateBytes() {
  std::size_t bytes = 0;
  MEMORY_BASIC_INFORMATION region = {};
  // The walk starts at address null and each next query begins where the last region ended. It
  // stops once VirtualQuery no longer fills the whole structure, which happens past the top of the
  // address space.
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
  }
  return bytes;
}

void printMemorySamples(const std::vector<std::size_t>& samples) {
  // A single sample has nothing to grow from, so fewer than two print nothing.
  if (samples.size() < 2) return;
  std::printf("tester: private bytes every %d ticks:", kMemorySampleTicks);
  for (std::size_t bytes : samples) std::printf(" %zu", bytes);
  // The growth is signed and may be negative. With three samples it covers tick 100000 to tick
  // 300000, the first sample being taken at kMemorySampleTicks.
  const long long growth =
      static_cast<long long>(samples.back()) - static_cast<long long>(samples.front());
  std::printf("\ntester: private bytes grew %lld from tick %d to tick %zu\n", growth,
              kMemorySampleTicks, samples.size() * kMemorySampleTicks);
  std::fflush(stdout);
}

void printTesterFigures(int ticks, double seconds, const mql4::ImportStats& before,
                        mql4::ImportStats stats) {
  // `stats` is taken by value, so these subtractions leave the caller's counters untouched.
  stats.calls -= before.calls;
  stats.seconds -= before.seconds;
  stats.testerSpeedSeconds -= before.testerSpeedSeconds;
  stats.stringBytes -= before.stringBytes;
  // With no ticks nothing is printed, which also keeps every per-tick division below from dividing
  // by zero.
  if (ticks == 0) return;
  std::printf("tester: %d ticks in %.2f s (%.1f us per tick in all)\n", ticks, seconds,
              seconds * 1e6 / ticks);
  std::printf("tester: library calls %.1f per tick, %.1f us per tick inside the library "
              "(testerSpeed's pacing %.1f us per tick apart)\n",
              static_cast<double>(stats.calls) / ticks, stats.seconds * 1e6 / ticks,
              stats.testerSpeedSeconds * 1e6 / ticks);
  std::printf("tester: string results %.2f bytes per tick, %lld bytes in all\n",
              static_cast<double>(stats.stringBytes) / ticks, stats.stringBytes);
  for (auto& [name, figures] : stats.byExport) {
    // An export first called after OnInit has no earlier entry and keeps its whole count.
    if (auto earlier = before.byExport.find(name); earlier != before.byExport.end()) {
      figures.calls -= earlier->second.calls;
      figures.seconds -= earlier->second.seconds;
    }
    // Exports not called during the ticks are skipped, which also keeps "us per call" from
    // dividing by zero.
    if (figures.calls == 0) continue;
    std::printf("tester: %-28s %7.3f calls per tick %8.3f us per call %7.3f us per tick\n",
                name.c_str(), static_cast<double>(figures.calls) / ticks,
                figures.seconds * 1e6 / figures.calls, figures.seconds * 1e6 / ticks);
  }
  std::fflush(stdout);
}

}  // namespace ztm::hostsim
