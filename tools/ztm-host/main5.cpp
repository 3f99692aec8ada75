// ztm-host5: the MetaTrader 5 counterpart of ztm-host, a chart window with a simulated trade
// server running mql5/Experts/ZelvanTradeManager.mq5 (compiled as C++) against the 64-bit panel
// library. Options: --symbol S --magic N --settings NAME --ticks N (remove the advisor after N
// ticks) --dll PATH --show-orders (the demo's trader places three orders and opens the order
// table) --netting (a netting account; hedging unless given) --filling fok|ioc|return (the
// symbol's filling mode: FOK, IOC, or neither, which leaves RETURN) --stop-level POINTS
// --freeze-level POINTS --fault RETCODE:COUNT[@AFTER] (after AFTER requests, the next COUNT get
// RETCODE) --big-tickets (tickets start above 2^31) --manual-buy LOTS (a buy with magic number 0
// is open before the advisor starts).

#include "base/Utf.h"
#include "tools/ztm-host/Advisor5.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/Mql4Imports.h"
#include "tools/ztm-host/Mql5Terminal.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using namespace ztm;
using namespace ztm::hostsim;

namespace {

constexpr int kTickMs = 100;

struct HostOptions {
  std::u16string symbol = u"EURUSD";
  int magic = 1234;
  std::u16string settingsName;
  int tickLimit = 0;
  bool showOrders = false;
  bool bigTickets = false;
  mql5::ServerRules server;
};

void runAdvisor(const HostOptions& options, Chart& chart, HWND window, int& ticks, bool& opened) {
  const mql5::AdvisorEntry advisor = mql5::advisorEntry();
  *advisor.magicNumber = options.magic;
  *advisor.settingsName = mql5::string(options.settingsName);
  opened = advisor.onInit() == mql5::INIT_SUCCEEDED;
  int reason = mql5::REASON_INITFAILED;
  using Clock = std::chrono::steady_clock;
  auto tickDue = Clock::now() + std::chrono::milliseconds(kTickMs);
  auto timerDue = Clock::now();
  int timerSet = 0;
  while (opened) {
    const int timer = mql5::timerMilliseconds();
    if (timer != timerSet) timerDue = Clock::now() + std::chrono::milliseconds(timerSet = timer);
    auto wake = tickDue;
    if (timer > 0) wake = std::min(wake, timerDue);
    std::this_thread::sleep_until(wake);
    if (chart.removeAdvisor) {
      reason = mql5::REASON_CHARTCLOSE;
      break;
    }
    if (options.tickLimit > 0 && ticks >= options.tickLimit) {
      reason = mql5::REASON_REMOVE;
      break;
    }
    if (timerSet > 0 && Clock::now() >= timerDue) {
      timerDue += std::chrono::milliseconds(timerSet);
      advisor.onTimer();
    } else if (Clock::now() >= tickDue) {
      tickDue += std::chrono::milliseconds(kTickMs);
      {
        std::lock_guard guard(chart.marketMutex);
        mql5::nextTick();
      }
      advisor.onTick();
      if (++ticks % 50 == 0) {
        std::printf("tick %d bid %.5f ask %.5f equity %.2f\n", ticks,
                    mql5::SymbolInfoDouble(mql5::Symbol(), mql5::SYMBOL_BID),
                    mql5::SymbolInfoDouble(mql5::Symbol(), mql5::SYMBOL_ASK),
                    mql5::AccountInfoDouble(mql5::ACCOUNT_EQUITY));
        std::fflush(stdout);
      }
      InvalidateRect(window, nullptr, FALSE);
    }
    if (mql5::removeRequested()) {
      std::printf("the panel was closed: the advisor removed itself after %d ticks\n", ticks);
      reason = mql5::REASON_REMOVE;
      break;
    }
  }
  advisor.onDeinit(reason);
  PostMessageW(window, kAdvisorEnded, 0, 0);
}

void showOrders(const HostOptions& options, Chart& chart, HWND window) {
  HWND panel = waitForPanel(window, options.symbol, options.magic);
  if (!panel) return;
  placeDemoOrders(panel, [&chart] {
    std::lock_guard guard(chart.marketMutex);
    return mql5::positions().size() + mql5::pendingOrders().size();
  });
}


}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::wstring dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--symbol") options.symbol = toUtf16(next), ++i;
    else if (arg == "--magic") options.magic = std::atoi(next), ++i;
    else if (arg == "--settings") options.settingsName = toUtf16(next), ++i;
    else if (arg == "--ticks") options.tickLimit = std::atoi(next), ++i;
    else if (arg == "--show-orders") options.showOrders = true;
    else if (arg == "--netting") options.server.netting = true;
    else if (arg == "--big-tickets") options.bigTickets = true;
    else if (arg == "--manual-buy") options.server.manualBuy = std::atof(next), ++i;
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
    else if (arg == "--dll") {
      const std::u16string path = toUtf16(next);
      dllPath.assign(path.begin(), path.end());
      ++i;
    }
  }

  LoadedLibrary library(dllPath);
  if (!panelLibraryUsable(library)) return 2;
  mql4::attachLibrary(library);
  // Above 2^31 with --big-tickets, where the advisor's stand-ins take over.
  options.server.firstTicket = (options.bigTickets ? 5000000000ULL : 1000ULL) + ticketsFromClock();
  const double point = 0.00001;
  SimulatedMarket market(1.1, 12 * point, point, 1.0, 10000.0, 7);
  Chart chart;
  chart.market = &market;
  HWND window = openChartWindow(chart, options.symbol);

  mql5::TerminalSetup terminal;
  terminal.market = &market;
  terminal.symbol = options.symbol;
  terminal.chartHandle = reinterpret_cast<intptr_t>(window);
  terminal.start = mql4::localNow();
  terminal.server = options.server;
  mql5::attachTerminal(terminal);

  int ticks = 0;
  bool opened = false;
  std::thread advisorThread(runAdvisor, std::cref(options), std::ref(chart), window,
                            std::ref(ticks), std::ref(opened));
  std::thread trader;
  if (options.showOrders) trader = std::thread(showOrders, std::cref(options), std::ref(chart), window);
  runChartMessages();
  advisorThread.join();
  if (trader.joinable()) trader.join();
  if (!opened) return 1;
  std::printf("host stopped after %d ticks\n", ticks);
  return 0;
}
