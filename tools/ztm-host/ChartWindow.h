#pragma once
// What both simulated terminals show and do around their advisor: the chart window with its
// price line, the panel found in it, the demo's trader, and the library's place beside the host.

#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/SimulatedMarket.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace ztm::hostsim {

// Posted by the advisor's thread when it has ended: the chart goes with it.
constexpr UINT kAdvisorEnded = WM_APP + 1;
// Posted to the chart window by a test once it is ready: with --quiet-until-asked, the ticks
// start.
constexpr UINT kTicksFromNow = WM_APP + 2;

// Shared by the chart's thread (painting, the close box) and the advisor's thread (ticks); the
// mutex guards the price history a tick moves and painting reads.
struct Chart {
  SimulatedMarket* market = nullptr;
  std::mutex marketMutex;
  std::atomic<bool> removeAdvisor{false};
  std::atomic<bool> ticksAsked{false};
};

// The chart window "SYMBOL,M1", shown; closing it asks the advisor to stop
// (chart.removeAdvisor), and it goes once kAdvisorEnded comes.
HWND openChartWindow(Chart& chart, const std::u16string& symbol);
// The chart thread's messages until the chart window is gone.
void runChartMessages();
std::wstring besideExecutable(const wchar_t* name);
// False, with the reason on stderr, when the panel library is missing or lacks an export.
bool panelLibraryUsable(const LoadedLibrary& library);
// Where this run's tickets start above a server's base: each run's after the last run's, as at
// one server, so a ticket the panel kept a record of in an earlier run is never a new order's.
// A hundred per tenth of a second, from the clock, starting over every two and a half hours.
unsigned long long ticketsFromClock();
// The panel "SYMBOL - MAGIC" once it shows, pinned in `chart` or, without one, standing free;
// null after half a minute without.
HWND waitForPanel(HWND chart, const std::u16string& symbol, int magic);
// The demo's trader: a buy, a sell and a pending buy placed through the panel's buttons, each
// waited for (`tradesHeld` counts what the broker holds) before the next, as each reads the
// panel's inputs when its tick comes; then the order table opened from the Tools menu.
void placeDemoOrders(HWND panel, const std::function<std::size_t()>& tradesHeld);

}  // namespace ztm::hostsim
