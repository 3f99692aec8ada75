// ztm-host: a chart window with a simulated broker, running the shipped Expert Advisor
// (mql4/Experts/ZelvanTradeManager.mq4, compiled as C++) against the panel library as the terminal
// does. Options: --symbol S --magic N --settings NAME --tester (ticks without pause, and the
// library's cost per tick and the process's private bytes every 100,000 ticks) --ticks N (remove the advisor after N ticks) --dll PATH
// --show-orders (a trader places three orders on the panel and opens its order table)
// --tester-speed N (with --tester: a trader sets the panel's tester speed to N as it shows,
// before the first tick)
// --quiet-after N (live: no tick after the first N; the advisor's timer goes on)
// --quiet-until-asked (live: no tick until a test posts kTicksFromNow to the chart window, the
// timer going on meanwhile: what a test counts in ticks then starts where the test is ready)
// --non-visual (with --tester: the tester without its visual mode, where the advisor has no chart)
// --digits 3|5 (a 3-digit symbol near 150, or the 5-digit one near 1.1)
// --trading-off FROM:TO (trading not allowed from tick FROM to tick TO: requests fail with 4109)
// --reinit TICK:timeframe|symbol:NAME|magic:NUMBER (the advisor reinitialised as the terminal
// does when the trader changes the chart's period or symbol, or edits the magic number).
// --market-execution (market orders fill at the market and refuse stops, error 130)
// --fault ERROR:COUNT[@AFTER] (after AFTER requests, the next COUNT trade requests fail with
// ERROR, say 146:1) --fifo (a position closes only when no older one is open, else error 150)
// --lot-step STEP --min-lot LOT (the symbol's lots; 0.01 and 0.01 unless given)
// --stop-level POINTS (stops and targets at least this far from the price, else error 130)
// --freeze-level POINTS (an order whose stop, target or pending price is this close to the
// market is not changed, closed or deleted: error 145)
// --rest-keeps-comment (the rest of a partly closed position keeps its comment, no "from #")
// --quote-move POINTS (the first market request after each tick finds the price moved so far)
// --late-rest (the rest shows in the list of open orders only from the next tick on)
// --earlier-chart (another chart of the symbol and period was opened before the advisor's)
// --earlier-chart-magic N (and its own advisor opened a panel there, for the symbol and N)
// --server-offset SECONDS (the broker's clock runs this far ahead of the computer's)
// --gap TICK:SECONDS (at tick TICK the market clock jumps ahead, as after a weekend)
// --tick-size SIZE (prices move in ticks of SIZE) --tick-value MONEY (per tick and lot; 0: none)
// --manual-buy LOTS[:MAGIC] (a buy is open before the advisor starts: the trader's by hand, of
// magic number 0, or an earlier advisor's of MAGIC).

#include "tools/ztm-host/Advisor.h"
#include "tools/ztm-host/AdvisorRun.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/HostOptions.h"
#include "tools/ztm-host/Mql4Imports.h"
#include "tools/ztm-host/Mql4Terminal.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using namespace ztm;
using namespace ztm::hostsim;

namespace {

// What ztm-host takes beside what both terminals do.
struct Mt4Options : HostOptions {
  bool nonVisual = false;  // the tester without its visual mode: the advisor has no chart
  int digits = 5;
  bool earlierChart = false;
  int earlierMagic = 0;  // the magic number of the panel another advisor opened there; 0: none
  int gapAt = 0;
  long long gapSeconds = 0;
  mql4::BrokerRules broker;
};

// Another advisor's panel in the earlier chart, opened as that advisor opens its own; closed
// after this advisor has stopped, while the chart's thread still answers.
class EarlierPanel {
 public:
  EarlierPanel(const Mt4Options& options, LoadedLibrary& library, HWND chart)
      : options_(options), library_(library) {
    if (!options.earlierMagic) return;
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(chart));
    opened_ = library.initialize(options.symbol.c_str(), options.earlierMagic, mql4::Digits,
                                 mql4::Point, 0.01, 100.0, 0, 1.0, handle, u"", mql4::Bid,
                                 mql4::Ask, mql4::AccountEquity()) == 1;
  }
  ~EarlierPanel() {
    if (!opened_) return;
    const bool open = !library_.checkClose(options_.symbol.c_str(), options_.earlierMagic);
    std::printf("the earlier chart's panel is %s\n", open ? "open" : "closed");
    std::fflush(stdout);
    library_.closeWindow(options_.symbol.c_str(), options_.earlierMagic);
  }

 private:
  const Mt4Options& options_;
  LoadedLibrary& library_;
  bool opened_ = false;
};

const TerminalEvents kTerminal = {
    &mql4::nextTick,
    &mql4::timerMilliseconds,
    &mql4::removeRequested,
    [] { return mql4::Bid; },
    [] { return mql4::Ask; },
    &mql4::AccountEquity,
    &mql4::changeSymbol,
};

}  // namespace

int main(int argc, char** argv) {
  Mt4Options options;
  options.dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    if (readHostOption(options, argc, argv, i)) continue;
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--non-visual") options.nonVisual = true;
    else if (arg == "--digits") options.digits = std::atoi(next) == 3 ? 3 : 5, ++i;
    else if (arg == "--market-execution") options.broker.marketExecution = true;
    else if (arg == "--fifo") options.broker.fifo = true;
    else if (arg == "--lot-step") options.broker.lotStep = std::atof(next), ++i;
    else if (arg == "--min-lot") options.broker.minLot = std::atof(next), ++i;
    else if (arg == "--stop-level") options.broker.stopLevel = std::atoi(next), ++i;
    else if (arg == "--freeze-level") options.broker.freezeLevel = std::atoi(next), ++i;
    else if (arg == "--rest-keeps-comment") options.broker.restKeepsComment = true;
    else if (arg == "--late-rest") options.broker.restLate = true;
    else if (arg == "--earlier-chart") options.earlierChart = true;
    else if (arg == "--earlier-chart-magic") {
      options.earlierChart = true;
      options.earlierMagic = std::atoi(next);
      ++i;
    }
    else if (arg == "--quote-move") options.broker.quoteMove = std::atoi(next), ++i;
    else if (arg == "--gap") {
      options.gapAt = std::atoi(next);
      const char* seconds = std::strchr(next, ':');
      options.gapSeconds = seconds ? std::atoll(seconds + 1) : 0;
      ++i;
    }
    else if (arg == "--tick-size") options.broker.tickSize = std::atof(next), ++i;
    else if (arg == "--tick-value") options.broker.tickValue = std::atof(next), ++i;
    else if (arg == "--fault") {
      // ERROR:COUNT[@AFTER], say 146:1 for one busy trade context, 146:1@2 for the third request.
      options.broker.faultError = std::atoi(next);
      const char* count = std::strchr(next, ':');
      options.broker.faultCount = count ? std::atoi(count + 1) : 1;
      const char* after = std::strchr(next, '@');
      options.broker.faultAfter = after ? std::atoi(after + 1) : 0;
      ++i;
    }
  }
  options.broker.tradingOffFrom = options.tradingOffFrom;
  options.broker.tradingOffTo = options.tradingOffTo;

  LoadedLibrary library(options.dllPath);
  if (!panelLibraryUsable(library)) return 2;
  mql4::attachLibrary(library);
  // A 5-digit pair near 1.1, or a 3-digit one near 150 (a yen cross); the spread 12 points.
  const double point = options.digits == 3 ? 0.001 : 0.00001, pointValue = 1.0;
  // Seven digits, which the order table shows whole.
  const int firstTicket = 1000 + static_cast<int>(ticketsFromClock());
  SimulatedMarket market(options.digits == 3 ? 150.0 : 1.1, 12 * point, point, pointValue, 10000.0,
                         7, firstTicket);
  Chart chart;
  chart.market = &market;

  // Another chart of the symbol and period, opened first: it stands there and nothing more.
  const std::u16string title = options.symbol + u",M1";
  HWND earlier = options.earlierChart
                     ? CreateWindowExW(0, L"STATIC", reinterpret_cast<const wchar_t*>(title.c_str()),
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)
                     : nullptr;
  HWND window = openChartWindow(chart, options.symbol);

  mql4::TerminalSetup terminal;
  terminal.market = &market;
  terminal.symbol = options.symbol;
  terminal.digits = options.digits;
  // A window handle is 32 bits wide in the 32-bit terminal, and Windows keeps it so in 64 bits.
  terminal.chartHandle =
      options.nonVisual ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(window));
  terminal.earlierChartHandle = static_cast<int>(reinterpret_cast<intptr_t>(earlier));
  terminal.testing = options.tester;
  terminal.broker = options.broker;
  // The computer's clock, unless the broker's runs elsewhere.
  terminal.start = mql4::localNow() + options.serverOffset;
  terminal.gapAt = options.gapAt;
  terminal.gapSeconds = options.gapSeconds;
  terminal.manualBuy = options.manualBuy;
  terminal.manualMagic = static_cast<int>(options.manualMagic);
  mql4::attachTerminal(terminal);

  HWND panelChart = options.nonVisual ? nullptr : window;
  return runTerminal(
      options, window, panelChart,
      [&] {
        EarlierPanel other(options, library, earlier);
        return runAdvisor(options, mql4::advisorEntry(), kTerminal, chart, window, panelChart);
      },
      [&chart] {
        std::lock_guard guard(chart.marketMutex);
        return chart.market->orders().size();
      });
}
