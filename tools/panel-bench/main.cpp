// panel-bench: opens and closes panels of the real library in a loop, as an Expert Advisor on a
// thread of its own does with the chart window on another, and prints per cycle how long the
// panel took to appear pinned in the chart, how long closeWindow took for a shown panel and
// right after initialize, and every ten cycles the process's resident memory and threads.
// Options: --cycles N (30), --dll PATH. With --phases [N], it builds and shows the panel N times
// (5) with the library's code linked in and prints how long each phase of showing took. With
// --table-repaints [ORDERS] it counts what the order table repaints over 100 passes (1,000 orders).
// A benchmark: it prints figures and asserts nothing.

#include "tools/panel-bench/ChartThread.h"
#include "tools/panel-bench/ShowPhases.h"
#include "tools/panel-bench/TableRepaints.h"
#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/ProcessThreads.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace ztm;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char16_t* kSymbol = u"EURUSD";
constexpr int kMagic = 1234;
constexpr wchar_t kTitle[] = L"EURUSD - 1234";
constexpr auto kShowLimit = std::chrono::seconds(20);
// Looking more often would itself load the Wine server that the panel's thread needs.
constexpr DWORD kPollMs = 10;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int openPanel(hostsim::LoadedLibrary& dll, const bench::ChartThread& chart) {
  return dll.initialize(kSymbol, kMagic, 5, 0.00001, 0.01, 100.0, 0, 1.0, chart.handle(), u"",
                        1.1, 1.1002, 10000.0);
}

// The panel's window once it stands visible inside the chart.
HWND shownAndPinned(const bench::ChartThread& chart) {
  HWND panel = FindWindowExW(chart.window(), nullptr, nullptr, kTitle);
  return panel && IsWindowVisible(panel) ? panel : nullptr;
}

// Its thread handles messages again: what the window builds after showing is done.
bool answers(HWND panel) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(panel, WM_NULL, 0, 0, SMTO_NORMAL, 50, &ignored) != 0;
}

std::size_t residentBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

struct Series {
  const char* name;
  std::vector<double> values;
  void print() const {
    if (values.empty()) return;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double value : sorted) sum += value;
    std::printf("%-34s median %8.1f ms  mean %8.1f ms  max %8.1f ms\n", name,
                sorted[sorted.size() / 2], sum / sorted.size(), sorted.back());
  }
};

std::wstring besideExecutable(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = 30;
  std::wstring dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--cycles" && i + 1 < argc) cycles = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--phases") {
      return bench::runShowPhases(i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 5);
    }
    else if (arg == "--table-repaints") {
      return bench::runTableRepaints(i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 1000,
                                     100);
    }
    else if (arg == "--dll" && i + 1 < argc) {
      std::string path = argv[++i];
      dllPath.assign(path.begin(), path.end());
    }
  }
  hostsim::LoadedLibrary dll(dllPath);
  if (!dll.loaded() || !dll.missing().empty()) {
    std::fprintf(stderr, "panel-bench: cannot load the panel library\n");
    return 2;
  }
  bench::ChartThread chart;
  Series initialize{"initialize", {}};
  Series show{"initialize to shown and pinned", {}};
  Series answering{"initialize to answering messages", {}};
  Series closeShown{"closeWindow of a shown panel", {}};
  Series closeEarly{"closeWindow right after initialize", {}};
  int failures = 0;

  std::printf("cycle   initialize   shown   answering   close shown   close early (ms)\n");
  // The advisor's calls come from a thread of their own, as the terminal makes them.
  std::thread advisor([&] {
    for (int cycle = 1; cycle <= cycles; ++cycle) {
      auto start = Clock::now();
      if (openPanel(dll, chart) != 1) ++failures;
      initialize.values.push_back(msSince(start));
      HWND panel = nullptr;
      while (!(panel = shownAndPinned(chart)) && Clock::now() - start < kShowLimit) Sleep(kPollMs);
      show.values.push_back(msSince(start));
      while (panel && !answers(panel) && Clock::now() - start < kShowLimit) Sleep(kPollMs);
      answering.values.push_back(msSince(start));
      start = Clock::now();
      dll.closeWindow(kSymbol, kMagic);
      closeShown.values.push_back(msSince(start));
      if (!dll.checkClose(kSymbol, kMagic)) ++failures;

      if (openPanel(dll, chart) != 1) ++failures;
      start = Clock::now();
      dll.closeWindow(kSymbol, kMagic);
      closeEarly.values.push_back(msSince(start));
      if (!dll.checkClose(kSymbol, kMagic)) ++failures;

      std::printf("%5d %12.1f %7.1f %11.1f %13.1f %13.1f\n", cycle, initialize.values.back(),
                  show.values.back(), answering.values.back(), closeShown.values.back(),
                  closeEarly.values.back());
      if (cycle % 10 == 0) {
        std::printf("after %d cycles: resident %.1f MiB, threads %d\n", cycle,
                    residentBytes() / 1048576.0, hostsim::threadsOfThisProcess());
      }
      std::fflush(stdout);
    }
  });
  advisor.join();
  // Panels still closing on their own threads have had time to end.
  Sleep(3000);
  std::printf("after the last cycle and 3 s: resident %.1f MiB, threads %d\n",
              residentBytes() / 1048576.0, hostsim::threadsOfThisProcess());
  for (const Series* series : {&initialize, &show, &answering, &closeShown, &closeEarly}) {
    series->print();
  }
  if (failures) std::printf("%d calls did not answer as a host expects\n", failures);
  return failures ? 1 : 0;
}
