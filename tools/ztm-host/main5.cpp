// ztm-host5: the MetaTrader 5 counterpart of ztm-host, a chart window with a simulated trade
// server running mql5/Experts/ZelvanTradeManager.mq5 (compiled as C++) against the 64-bit panel
// library. Options:
// --symbol S --magic N --settings NAME --dll PATH --ticks N (remove the advisor after N ticks)
// --show-orders (the demo's trader places three orders and opens the order table)
// --tester (the strategy tester: ticks without pause on the market's clock, MQL_TESTER 1, and
// the library's cost per tick at the end)
// --tester-speed N (with --tester: a trader sets the panel's tester speed to N as it shows,
// before the first tick)
// --quiet-after N (live: no tick after the first N; the advisor's timer goes on)
// --quiet-until-asked (live: no tick until a test posts kTicksFromNow to the chart window, the
// timer going on meanwhile: what a test counts in ticks then starts where the test is ready)
// --trading-off FROM:TO (Algo Trading off from tick FROM to tick TO: MQL_TRADE_ALLOWED and
// TERMINAL_TRADE_ALLOWED 0, and the terminal refuses requests with 10027)
// --reinit TICK:timeframe|magic:NUMBER (the advisor reinitialised as the terminal does when the
// trader changes the chart's period or edits the magic number)
// --server-offset SECONDS (the server's clock runs this far ahead of the computer's)
// --netting (a netting account; hedging unless given)
// --filling fok|ioc|return (the symbol's filling mode: FOK, IOC, or neither, which leaves RETURN)
// --stop-level POINTS --freeze-level POINTS
// --fault RETCODE:COUNT[@AFTER] (after AFTER requests, the next COUNT get RETCODE)
// --big-tickets (tickets start above 2^31)
// --manual-buy LOTS[:MAGIC] (a buy is open before the advisor starts: the trader's by hand, of
// magic number 0, or an earlier advisor's of MAGIC).

#include "tools/ztm-host/Advisor5.h"
#include "tools/ztm-host/AdvisorRun.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/HostOptions.h"
#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/Mql4Imports.h"
#include "tools/ztm-host/Mql5Terminal.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using namespace ztm;
using namespace ztm::hostsim;

namespace {

// What ztm-host5 takes beside what both terminals do.
struct Mt5Options : HostOptions {
  bool bigTickets = false;
  mql5::ServerRules server;
};

double bid() { return mql5::SymbolInfoDouble(mql5::Symbol(), mql5::SYMBOL_BID); }
double ask() { return mql5::SymbolInfoDouble(mql5::Symbol(), mql5::SYMBOL_ASK); }
double equity() { return mql5::AccountInfoDouble(mql5::ACCOUNT_EQUITY); }

// The server's positions stay on their symbol: a chart that changed its symbol is not modelled.
const TerminalEvents kTerminal = {&mql5::nextTick, &mql5::timerMilliseconds,
                                  &mql5::removeRequested, &bid, &ask, &equity, nullptr};

}  // namespace

int main(int argc, char** argv) {
  Mt5Options options;
  options.dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    if (readHostOption(options, argc, argv, i)) continue;
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--netting") options.server.netting = true;
    else if (arg == "--big-tickets") options.bigTickets = true;
    else if (arg == "--stop-level") options.server.stopLevel = std::atoi(next), ++i;
    else if (arg == "--freeze-level") options.server.freezeLevel = std::atoi(next), ++i;
    else if (arg == "--filling") {
      const std::string mode = next;
      options.server.fillingFlags = mode == "ioc"      ? mql5::SYMBOL_FILLING_IOC
                                    : mode == "return" ? 0
                                                       : mql5::SYMBOL_FILLING_FOK;
      ++i;
    }
    else if (arg == "--fault") {
      options.server.faultRetcode = static_cast<mql5::uint>(std::atoi(next));
      const char* count = std::strchr(next, ':');
      options.server.faultCount = count ? std::atoi(count + 1) : 1;
      const char* after = std::strchr(next, '@');
      options.server.faultAfter = after ? std::atoi(after + 1) : 0;
      ++i;
    }
  }
  if (options.reinitKind == "symbol") {
    std::fprintf(stderr, "ztm-host5: --reinit takes timeframe or magic:NUMBER\n");
    return 2;
  }

  LoadedLibrary library(options.dllPath);
  if (!panelLibraryUsable(library)) return 2;
  mql4::attachLibrary(library);
  // Above 2^31 with --big-tickets, where the advisor's stand-ins take over.
  options.server.firstTicket = (options.bigTickets ? 5000000000ULL : 1000ULL) + ticketsFromClock();
  options.server.manualBuy = options.manualBuy;
  options.server.manualMagic = options.manualMagic;
  const double point = 0.00001;
  SimulatedMarket market(1.1, 12 * point, point, 1.0, 10000.0, 7);
  Chart chart;
  chart.market = &market;
  HWND window = openChartWindow(chart, options.symbol);

  mql5::TerminalSetup terminal;
  terminal.market = &market;
  terminal.symbol = options.symbol;
  terminal.chartHandle = reinterpret_cast<intptr_t>(window);
  terminal.testing = options.tester;
  terminal.tradingOffFrom = options.tradingOffFrom;
  terminal.tradingOffTo = options.tradingOffTo;
  // The computer's clock, unless the server's runs elsewhere.
  terminal.start = mql4::localNow() + options.serverOffset;
  terminal.server = options.server;
  mql5::attachTerminal(terminal);

  return runTerminal(
      options, window, window,
      [&] { return runAdvisor(options, mql5::advisorEntry(), kTerminal, chart, window, window); },
      [&chart] {
        std::lock_guard guard(chart.marketMutex);
        return mql5::positions().size() + mql5::pendingOrders().size();
      });
}
