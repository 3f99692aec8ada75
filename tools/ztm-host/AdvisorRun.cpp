#include "tools/ztm-host/AdvisorRun.h"

#include "base/Utf.h"
#include "tools/ztm-host/ProcessThreads.h"
#include "tools/ztm-host/TesterFigures.h"
#include "tools/ztm-host/TraderHands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace ztm::hostsim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr milliseconds kTick{100};

}  // namespace

AdvisorRun runAdvisor(const HostOptions& options, const AdvisorEntry& advisor,
                      const TerminalEvents& terminal, Chart& chart, HWND window, HWND panelChart) {
  AdvisorRun run;
  *advisor.magicNumber = options.magic;
  *advisor.settingsName = mql4::string(options.settingsName);
  run.opened = advisor.onInit() == mql4::INIT_SUCCEEDED;
  if (run.opened && options.tester && options.testerSpeed > 0) {
    // The speed the trader chose for this test, not the one the panel's settings had.
    if (HWND panel = waitForPanel(panelChart, options.symbol, options.magic)) {
      PanelControls(panel).slide("tbSpeed", options.testerSpeed);
    }
  }
  int reason = mql4::REASON_INITFAILED;
  const mql4::ImportStats before = mql4::importStats();
  std::vector<std::size_t> memory;
  const auto started = Clock::now();
  // The tester's clock is the market's, a tick every 100 ms of it with no pause between; its
  // timer events come by that clock too.
  const auto now = [&] { return options.tester ? started + run.ticks * kTick : Clock::now(); };
  auto tickDue = started + kTick;
  auto timerDue = started;
  int timerSet = 0;
  const auto removedItself = [&] {
    if (!terminal.removeRequested()) return false;
    std::printf("the panel was closed: the advisor removed itself after %d ticks\n", run.ticks);
    reason = mql4::REASON_REMOVE;
    return true;
  };
  bool wasTicking = false;
  while (run.opened) {
    const bool ticking =
        options.tester || ((options.quietAfter < 0 || run.ticks < options.quietAfter) &&
                           (!options.quietUntilAsked || chart.ticksAsked));
    // Ticks that start after a quiet time come at their pace from then, not in a burst.
    if (ticking && !wasTicking && !options.tester) tickDue = Clock::now() + kTick;
    wasTicking = ticking;
    const int timer = terminal.timerMilliseconds();
    if (timer != timerSet) timerDue = now() + milliseconds(timerSet = timer);
    if (!options.tester) {
      // The next tick or timer event, whichever comes first; a look at the chart at least as often.
      auto wake = Clock::now() + kTick;
      if (ticking) wake = std::min(wake, tickDue);
      if (timerSet > 0) wake = std::min(wake, timerDue);
      std::this_thread::sleep_until(wake);
    }
    if (chart.removeAdvisor) {
      reason = mql4::REASON_CHARTCLOSE;
      break;
    }
    if (options.tickLimit > 0 && run.ticks >= options.tickLimit) {
      reason = mql4::REASON_REMOVE;
      break;
    }
    if (timerSet > 0 && now() >= timerDue) {
      // One event however late it comes: the terminal queues no timer event while one waits.
      while (timerDue <= now()) timerDue += milliseconds(timerSet);
      advisor.onTimer();
      if (removedItself()) break;
    }
    if (!ticking || (!options.tester && Clock::now() < tickDue)) continue;
    tickDue += kTick;
    {
      std::lock_guard guard(chart.marketMutex);
      terminal.nextTick();
    }
    advisor.onTick();
    ++run.ticks;
    if (options.tester && run.ticks % kMemorySampleTicks == 0) memory.push_back(privateBytes());
    if (removedItself()) break;
    if (run.ticks % (options.tester ? 10000 : 50) == 0) {
      std::printf("tick %d bid %.5f ask %.5f equity %.2f\n", run.ticks, terminal.bid(),
                  terminal.ask(), terminal.equity());
      std::fflush(stdout);
    }
    if (!options.tester || run.ticks % 100 == 0) InvalidateRect(window, nullptr, FALSE);
    if (run.ticks == options.reinitAt && !options.reinitKind.empty()) {
      // OnDeinit with the old symbol and inputs, then OnInit with the new; the advisor's
      // globals and the chart window stay.
      const bool inputs = options.reinitKind == "magic";
      advisor.onDeinit(inputs ? mql4::REASON_PARAMETERS : mql4::REASON_CHARTCHANGE);
      if (options.reinitKind == "symbol") terminal.changeSymbol(toUtf16(options.reinitValue));
      if (inputs) *advisor.magicNumber = std::atoi(options.reinitValue.c_str());
      std::printf("reinitialised: %s\n", options.reinitKind.c_str());
      if (advisor.onInit() != mql4::INIT_SUCCEEDED) {
        reason = mql4::REASON_INITFAILED;
        break;
      }
    }
  }
  const std::chrono::duration<double> elapsed = Clock::now() - started;
  // The ticks' figures: closing the panel in OnDeinit is not a tick's cost.
  const mql4::ImportStats after = mql4::importStats();
  advisor.onDeinit(reason);
  if (options.tester) {
    printTesterFigures(run.ticks, elapsed.count(), before, after);
    printMemorySamples(memory);
  }
  return run;
}

int runTerminal(const HostOptions& options, HWND window, HWND panelChart,
                const std::function<AdvisorRun()>& advisor,
                const std::function<std::size_t()>& tradesHeld) {
  AdvisorRun run;
  const int threadsBefore = threadsOfThisProcess();
  std::thread advisorThread([&] {
    run = advisor();
    PostMessageW(window, kAdvisorEnded, 0, 0);
  });
  std::thread trader;
  if (options.showOrders) {
    trader = std::thread([&] {
      if (HWND panel = waitForPanel(panelChart, options.symbol, options.magic)) {
        placeDemoOrders(panel, tradesHeld);
      }
    });
  }
  runChartMessages();
  advisorThread.join();
  if (trader.joinable()) trader.join();
  // A terminal goes on after its chart closes; this process ends with it. The panel's threads
  // are let finish first: one still closing would be killed at the process's end.
  if (!waitForThreads(threadsBefore, std::chrono::seconds(10))) {
    std::printf("the panel library's threads still run 10 s after the advisor stopped\n");
  }
  const int code = run.opened ? 0 : 1;
  if (run.opened) std::printf("host stopped after %d ticks\n", run.ticks);
  std::fflush(stdout);
  std::fflush(stderr);
  // Then it ends at once, as a terminal's chart closes, without the process's last steps: under
  // Wine those now and then never finish once a panel has been replaced (one thread left,
  // waiting inside the process's end), which a terminal that goes on running never meets.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  return code;
}

}  // namespace ztm::hostsim
