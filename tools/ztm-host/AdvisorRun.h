#pragma once
// The terminal's side of an Expert Advisor, for either simulated terminal: the advisor on a
// thread of its own, its ticks paced as a live market's, held back in a quiet one or run without
// pause in the tester, its timer, the reinitialisation the trader causes, and its end; the
// trader's hands and the chart's messages beside it.

#include "tools/ztm-host/AdvisorEntry.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/HostOptions.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace ztm::hostsim {

// What the run asks of the terminal the advisor is in.
struct TerminalEvents {
  void (*nextTick)();          // the market moves one tick and the terminal follows
  int (*timerMilliseconds)();  // the advisor's timer; 0: none
  bool (*removeRequested)();   // the advisor called ExpertRemove
  double (*bid)();
  double (*ask)();
  double (*equity)();
  // The chart's symbol changed by the trader; null where the terminal has no such change.
  void (*changeSymbol)(std::u16string symbol);
};

struct AdvisorRun {
  bool opened = false;  // OnInit succeeded
  int ticks = 0;
};

// OnInit, then ticks and timer events until the chart closes, the tick limit, ExpertRemove or a
// failed reinitialisation; then OnDeinit with the terminal's reason. `window` is the chart's,
// `panelChart` the one the panel is pinned in (null: it stands free). In the tester the trader
// sets the tester speed the options give before the first tick, and the library's figures for
// the ticks are printed at the end.
AdvisorRun runAdvisor(const HostOptions& options, const AdvisorEntry& advisor,
                      const TerminalEvents& terminal, Chart& chart, HWND window, HWND panelChart);

// Runs `advisor` (runAdvisor and what the host does around it) on a thread of its own, as the
// terminal runs an Expert Advisor, never on the chart's: closing the panel waits for the panel's
// thread, which talks to the chart window. Beside it the demo's trader when the options ask for
// it, on the panel pinned in `panelChart` (null: standing free) with `tradesHeld` counting what
// the broker holds, and the chart's messages on this thread until the chart goes. Then, once the
// panel's threads have finished, ends the process with its exit code: 0, or 1 when OnInit failed.
int runTerminal(const HostOptions& options, HWND window, HWND panelChart,
                const std::function<AdvisorRun()>& advisor,
                const std::function<std::size_t()>& tradesHeld);

}  // namespace ztm::hostsim
