// ztm-host: a chart window with a simulated broker, running the shipped Expert Advisor
// (mql4/Experts/ZelvanTradeManager.mq4, compiled as C++) against the panel library as the terminal
// does. Options: --symbol S --magic N --settings NAME --tester (ticks without pause, and the
// library's cost per tick and the process's private bytes every 100,000 ticks) --ticks N (remove the advisor after N ticks) --dll PATH
// --show-orders (a trader places three orders on the panel and opens its order table)
// --tester-speed N (a trader sets the panel's tester speed to N as soon as it shows)
// --quiet-after N (live: no tick after the first N; the advisor's timer goes on)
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
// --tick-size SIZE (prices move in ticks of SIZE) --tick-value MONEY (per tick and lot; 0: none).

#include "base/Utf.h"
#include "tools/ztm-host/Advisor.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/Mql4Imports.h"
#include "tools/ztm-host/Mql4Terminal.h"
#include "tools/ztm-host/TraderHands.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace ztm;
using namespace ztm::hostsim;

namespace {

constexpr UINT kTickMs = 100;
using mql4::REASON_CHARTCHANGE, mql4::REASON_CHARTCLOSE, mql4::REASON_INITFAILED,
    mql4::REASON_PARAMETERS, mql4::REASON_REMOVE;

struct HostOptions {
  std::u16string symbol = u"EURUSD";
  int magic = 1234;
  std::u16string settingsName;
  bool tester = false;
  int tickLimit = 0;
  bool showOrders = false;
  int testerSpeed = 0;  // 0: as the panel's settings have it
  int quietAfter = -1;  // live: no tick after this many (a weekend); -1: ticks all along
  bool nonVisual = false;  // the tester without its visual mode: the advisor has no chart
  int digits = 5;
  bool earlierChart = false;
  int earlierMagic = 0;  // the magic number of the panel another advisor opened there; 0: none
  long long serverOffset = 0;
  int gapAt = 0;
  long long gapSeconds = 0;
  // A reinitialisation at tick `reinitAt`, as the terminal makes one: "timeframe" (the chart's
  // period changed), "symbol" (to `reinitValue`) or "magic" (the input edited to `reinitValue`).
  int reinitAt = 0;
  std::string reinitKind, reinitValue;
  mql4::BrokerRules broker;
};

// What the process holds of its own, committed: a test that leaves something behind per tick
// grows it. Counted region by region, as Wine leaves the process counters' private usage at 0.
std::size_t privateBytes() {
  std::size_t bytes = 0;
  MEMORY_BASIC_INFORMATION region = {};
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
  }
  return bytes;
}

constexpr int kMemorySampleTicks = 100000;

void printMemorySamples(const std::vector<std::size_t>& samples) {
  if (samples.size() < 2) return;
  std::printf("tester: private bytes every %d ticks:", kMemorySampleTicks);
  for (std::size_t bytes : samples) std::printf(" %zu", bytes);
  const long long growth =
      static_cast<long long>(samples.back()) - static_cast<long long>(samples.front());
  std::printf("\ntester: private bytes grew %lld from tick %d to tick %zu\n", growth,
              kMemorySampleTicks, samples.size() * kMemorySampleTicks);
  std::fflush(stdout);
}

// Figures of the ticks alone: `before` is what OnInit's calls counted, `stats` what all had
// counted when the last tick ended.
void printTesterFigures(int ticks, double seconds, const mql4::ImportStats& before,
                        mql4::ImportStats stats) {
  stats.calls -= before.calls;
  stats.seconds -= before.seconds;
  stats.testerSpeedSeconds -= before.testerSpeedSeconds;
  stats.stringBytes -= before.stringBytes;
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
    if (auto earlier = before.byExport.find(name); earlier != before.byExport.end()) {
      figures.calls -= earlier->second.calls;
      figures.seconds -= earlier->second.seconds;
    }
    if (figures.calls == 0) continue;
    std::printf("tester: %-28s %7.3f calls per tick %8.3f us per call %7.3f us per tick\n",
                name.c_str(), static_cast<double>(figures.calls) / ticks,
                figures.seconds * 1e6 / figures.calls, figures.seconds * 1e6 / ticks);
  }
  std::fflush(stdout);
}

// The terminal runs an Expert Advisor on a thread of its own, never on the chart's: closing the
// panel waits for the panel's thread, which talks to the chart window it is pinned in.
// Another advisor's panel in the earlier chart, opened as that advisor opens its own; closed
// after this advisor has stopped, while the chart's thread still answers.
class EarlierPanel {
 public:
  EarlierPanel(const HostOptions& options, LoadedLibrary& library, HWND chart)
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
  const HostOptions& options_;
  LoadedLibrary& library_;
  bool opened_ = false;
};

void runAdvisor(const HostOptions& options, LoadedLibrary& library, Chart& chart, HWND window,
                HWND earlierChart, int& ticks, bool& opened) {
  std::optional<EarlierPanel> other;
  other.emplace(options, library, earlierChart);
  const mql4::AdvisorEntry advisor = mql4::advisorEntry();
  *advisor.magicNumber = options.magic;
  *advisor.settingsName = mql4::string(options.settingsName);
  opened = advisor.onInit() == mql4::INIT_SUCCEEDED;
  int reason = REASON_INITFAILED;
  const mql4::ImportStats before = mql4::importStats();
  std::vector<std::size_t> memory;
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto tickDue = started + std::chrono::milliseconds(kTickMs);
  auto timerDue = started;
  int timerSet = 0;
  const auto removedItself = [&] {
    if (!mql4::removeRequested()) return false;
    std::printf("the panel was closed: the advisor removed itself after %d ticks\n", ticks);
    reason = REASON_REMOVE;
    return true;
  };
  while (opened) {
    const bool ticking = options.tester || options.quietAfter < 0 || ticks < options.quietAfter;
    if (!options.tester) {
      // The next tick or timer event, whichever comes first; a look at the chart at least as often.
      const int timer = mql4::timerMilliseconds();
      if (timer != timerSet) timerDue = Clock::now() + std::chrono::milliseconds(timerSet = timer);
      auto wake = Clock::now() + std::chrono::milliseconds(kTickMs);
      if (ticking) wake = std::min(wake, tickDue);
      if (timer > 0) wake = std::min(wake, timerDue);
      std::this_thread::sleep_until(wake);
    }
    if (chart.removeAdvisor) {
      reason = REASON_CHARTCLOSE;
      break;
    }
    if (options.tickLimit > 0 && ticks >= options.tickLimit) {
      reason = REASON_REMOVE;
      break;
    }
    if (!options.tester && timerSet > 0 && Clock::now() >= timerDue) {
      timerDue += std::chrono::milliseconds(timerSet);
      advisor.onTimer();
      if (removedItself()) break;
    }
    if (!ticking || (!options.tester && Clock::now() < tickDue)) continue;
    tickDue += std::chrono::milliseconds(kTickMs);
    {
      std::lock_guard guard(chart.marketMutex);
      mql4::nextTick();
    }
    advisor.onTick();
    ++ticks;
    if (options.tester && ticks % kMemorySampleTicks == 0) memory.push_back(privateBytes());
    if (removedItself()) break;
    if (ticks % (options.tester ? 10000 : 50) == 0) {
      std::printf("tick %d bid %.5f ask %.5f equity %.2f\n", ticks, mql4::Bid, mql4::Ask,
                  mql4::AccountEquity());
      std::fflush(stdout);
    }
    if (!options.tester || ticks % 100 == 0) InvalidateRect(window, nullptr, FALSE);
    if (ticks == options.reinitAt && !options.reinitKind.empty()) {
      // OnDeinit with the old symbol and inputs, then OnInit with the new; the advisor's
      // globals and the chart window stay.
      const bool inputs = options.reinitKind == "magic";
      advisor.onDeinit(inputs ? REASON_PARAMETERS : REASON_CHARTCHANGE);
      if (options.reinitKind == "symbol") mql4::changeSymbol(toUtf16(options.reinitValue));
      if (inputs) *advisor.magicNumber = std::atoi(options.reinitValue.c_str());
      std::printf("reinitialised: %s\n", options.reinitKind.c_str());
      if (advisor.onInit() != mql4::INIT_SUCCEEDED) {
        reason = REASON_INITFAILED;
        break;
      }
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  // The ticks' figures: closing the panel in OnDeinit is not a tick's cost.
  const mql4::ImportStats after = mql4::importStats();
  advisor.onDeinit(reason);
  if (options.tester) {
    printTesterFigures(ticks, elapsed.count(), before, after);
    printMemorySamples(memory);
  }
  other.reset();
  PostMessageW(window, kAdvisorEnded, 0, 0);
}

// A trader who sets the panel's tester speed as soon as it shows, as before a long test.
void setTesterSpeed(const HostOptions& options, HWND window) {
  if (HWND panel = waitForPanel(options.nonVisual ? nullptr : window, options.symbol, options.magic)) {
    hostsim::PanelControls(panel).slide("tbSpeed", options.testerSpeed);
  }
}

void showOrders(const HostOptions& options, Chart& chart, HWND window) {
  HWND panel = waitForPanel(options.nonVisual ? nullptr : window, options.symbol, options.magic);
  if (!panel) return;
  placeDemoOrders(panel, [&chart] {
    std::lock_guard guard(chart.marketMutex);
    return chart.market->orders().size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  std::wstring dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--symbol") options.symbol = toUtf16(next), ++i;
    else if (arg == "--magic") options.magic = std::atoi(next), ++i;
    else if (arg == "--settings") options.settingsName = toUtf16(next), ++i;
    else if (arg == "--ticks") options.tickLimit = std::atoi(next), ++i;
    else if (arg == "--tester") options.tester = true;
    else if (arg == "--show-orders") options.showOrders = true;
    else if (arg == "--tester-speed") options.testerSpeed = std::atoi(next), ++i;
    else if (arg == "--quiet-after") options.quietAfter = std::atoi(next), ++i;
    else if (arg == "--non-visual") options.nonVisual = true;
    else if (arg == "--digits") options.digits = std::atoi(next) == 3 ? 3 : 5, ++i;
    else if (arg == "--reinit") {
      // TICK:timeframe, TICK:symbol:NAME or TICK:magic:NUMBER.
      const std::string text = next;
      const auto first = text.find(':'), second = text.find(':', first + 1);
      options.reinitAt = std::atoi(text.c_str());
      options.reinitKind = text.substr(first + 1, second - first - 1);
      if (second != std::string::npos) options.reinitValue = text.substr(second + 1);
      ++i;
    }
    else if (arg == "--trading-off") {
      // FROM:TO in ticks, say 0:30 for the first three seconds.
      options.broker.tradingOffFrom = std::atoi(next);
      const char* to = std::strchr(next, ':');
      options.broker.tradingOffTo = to ? std::atoi(to + 1) : 0;
      ++i;
    }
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
    else if (arg == "--server-offset") options.serverOffset = std::atoll(next), ++i;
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
    else if (arg == "--dll") {
      std::u16string path = toUtf16(next);
      dllPath.assign(path.begin(), path.end());
      ++i;
    }
  }

  LoadedLibrary library(dllPath);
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
  mql4::attachTerminal(terminal);

  int ticks = 0;
  bool opened = false;
  std::thread advisorThread(runAdvisor, std::cref(options), std::ref(library), std::ref(chart),
                            window, earlier,
                            std::ref(ticks), std::ref(opened));
  std::thread trader;
  if (options.showOrders) {
    trader = std::thread(showOrders, std::cref(options), std::ref(chart), window);
  } else if (options.testerSpeed > 0) {
    trader = std::thread(setTesterSpeed, std::cref(options), window);
  }

  runChartMessages();
  advisorThread.join();
  if (trader.joinable()) trader.join();
  if (!opened) return 1;
  std::fprintf(stdout, "host stopped after %d ticks\n", ticks);
  return 0;
}
