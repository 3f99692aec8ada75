// ztm-soak: opens and closes a panel many times in one process, with ticks, synchronisation
// passes and a report box in between, and prints what the process holds: GDI and USER objects,
// handles, threads, private bytes.
//
//   ztm-soak CYCLES EVERY          print the figures every EVERY cycles
//   ztm-soak CYCLES EVERY WARMUP   also fail (exit 1) when an object count at the end is above
//                                  its value after WARMUP cycles

#include "tests/windows/support/DialogWatcher.h"
#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/ProcessThreads.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using ztm::hostsim::LoadedLibrary;
using ztm::hostsim::takeResult;
using ztm::hostsim::threadsOfThisProcess;

struct Figures {
  DWORD gdi = 0, user = 0, handles = 0, threads = 0;
  SIZE_T privateBytes = 0;
};

// Wine answers GetGuiResources, GetProcessHandleCount and PrivateUsage with 0; these count
// windows, handles and private memory another way where the system's own answer is 0. GDI
// objects have no other count: under Wine that column stays 0.

BOOL CALLBACK countWindow(HWND window, LPARAM counter) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    ++*reinterpret_cast<DWORD*>(counter);
    EnumChildWindows(window, countWindow, counter);
  }
  return TRUE;
}

DWORD windowsOfThisProcess() {
  DWORD count = 0;
  EnumWindows(countWindow, reinterpret_cast<LPARAM>(&count));
  for (HWND window = nullptr;
       (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;) {
    countWindow(window, reinterpret_cast<LPARAM>(&count));
  }
  return count;
}

DWORD handlesByProbing() {
  DWORD count = 0, flags = 0;
  for (std::uintptr_t value = 4; value < 0x20000; value += 4) {
    count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
  }
  return count;
}

SIZE_T committedPrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (auto* at = static_cast<std::uint8_t*>(nullptr);
       VirtualQuery(at, &region, sizeof region) == sizeof region; at += region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    if (region.RegionSize == 0) break;
  }
  return total;
}

Figures measure() {
  Figures f;
  HANDLE self = GetCurrentProcess();
  f.gdi = GetGuiResources(self, GR_GDIOBJECTS);
  f.user = GetGuiResources(self, GR_USEROBJECTS);
  if (f.user == 0) f.user = windowsOfThisProcess();
  GetProcessHandleCount(self, &f.handles);
  if (f.handles == 0) f.handles = handlesByProbing();
  f.threads = static_cast<DWORD>(std::max(0, threadsOfThisProcess()));
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(self, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  f.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : committedPrivateBytes();
  return f;
}

void print(int cycle, const Figures& f) {
  std::printf("cycle %5d  gdi %4lu  user %4lu  handles %5lu  threads %3lu  private %8lu KiB\n",
              cycle, f.gdi, f.user, f.handles, f.threads,
              static_cast<unsigned long>(f.privateBytes / 1024));
  std::fflush(stdout);
}

// One panel's life as an advisor drives it: opened on the chart, ticks with synchronisation
// passes, a report box, closed.
bool cycle(LoadedLibrary& dll, HWND chart, int n) {
  const char16_t* s = u"SOAKUSD";
  const int handle = static_cast<int>(reinterpret_cast<intptr_t>(chart));
  if (dll.initialize(s, 1, 5, 0.00001, 0.01, 100, 0, 1.0, handle, u"", 1.1, 1.1002, 1000) != 1) {
    return false;
  }
  for (int tick = 0; tick < 20; ++tick) {
    const double bid = 1.1 + 0.00001 * ((n + tick) % 50);
    dll.setData(s, 1, bid, bid + 0.0002, u"10:30:00", 12.5, 125, 0.3, 2, 1000, 1);
    dll.startSynchronize(s, 1);
    dll.actualizeOrder(s, 1, 100 + tick % 3, 0, 0.1, 1.1, 1.09, 1.11, 2.5, 25);
    dll.actualizeOrder(s, 1, 200, 1, 0.2, 1.1, 1.11, 1.09, -1.5, -15);
    dll.endSynchronize(s, 1);
    for (int slot = 0; slot < 8; ++slot) dll.getButtonActionValue(s, 1, slot);
    takeResult(dll.getAction(s, 1));
    Sleep(1);
  }
  dll.showInfo(s, 1, u"Order could not be opened", u"Report", 1);
  dll.closeWindow(s, 1);
  return dll.checkClose(s, 1) != 0;
}

// The chart window's thread pumps its messages while the advisor's thread works, as in the
// terminal: pinning the panel into the chart needs both.
template <class Work>
void whilePumping(Work work) {
  std::atomic<bool> done{false};
  std::thread advisor([&] {
    work();
    done = true;
  });
  MSG message;
  while (!done) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  advisor.join();
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int every = argc > 2 ? std::atoi(argv[2]) : 100;
  const int warmup = argc > 3 ? std::atoi(argv[3]) : 0;
  LoadedLibrary dll(L"ZelvanTradeManager.dll");
  if (!dll.loaded()) {
    std::fprintf(stderr, "ZelvanTradeManager.dll could not be loaded\n");
    return 2;
  }
  ztm::testing::DialogWatcher watcher;  // presses OK on each report box
  HWND chart = CreateWindowExW(0, L"STATIC", L"SOAKUSD,M1", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  const Figures start = measure();
  print(0, start);
  Figures afterWarmup, end;
  int failed = 0;
  whilePumping([&] {
    for (int n = 1; n <= cycles && !failed; ++n) {
      if (!cycle(dll, chart, n)) failed = n;
      if (n == warmup) afterWarmup = measure();
      if (n % every == 0) print(n, measure());
    }
    // The last report's box and the last panel's thread end on their own a moment later: the
    // end figures, and the exit, wait for them (one thread more here: this one).
    for (int i = 0; i < 1000 && threadsOfThisProcess() > static_cast<int>(start.threads) + 1; ++i) Sleep(10);
    end = measure();
  });
  if (failed) {
    std::fprintf(stderr, "cycle %d: the panel did not open or close\n", failed);
    return 1;
  }
  DestroyWindow(chart);
  if (warmup == 0) return 0;
  // Counts, not timings: flat after the warm-up, a couple of objects of slack for whatever the
  // system caches lazily.
  const bool flat = end.gdi <= afterWarmup.gdi + 2 && end.user <= afterWarmup.user + 2 &&
                    end.threads <= afterWarmup.threads + 1 &&
                    end.handles <= afterWarmup.handles + 8;
  std::printf("%s after %d cycles (warm-up %d)\n", flat ? "flat" : "GROWING", cycles, warmup);
  return flat ? 0 : 1;
}
