// The shipped advisor against brokers that are less kind than the plain simulated one: a click
// on Buy, Close All over two positions, a trailing stop, a partial-close level, a market without
// ticks, trading switched off, and what the broker did, for each way a real broker refuses or
// executes; and the advisor reinitialised as the terminal does it.

#include "support/HostProcess.h"
#include "support/OptionsHands.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/options/OptionsLayout.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ztm::hostsim::FormControls;
using ztm::hostsim::PanelControls;
using ztm::testing::dismissReports;
using ztm::testing::eventually;
using ztm::testing::Host;
using ztm::testing::pinnedPanel;

namespace {

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

long matches(const std::string& text, const char* pattern) {
  const std::regex wanted(pattern);
  return std::distance(std::sregex_iterator(text.begin(), text.end(), wanted),
                       std::sregex_iterator());
}

// ztm-host.exe with the factory settings and a broker that runs by `broker`, its panel shown.
class Chart {
 public:
  Chart(const std::wstring& symbol, int magic, const std::wstring& broker)
      : symbol_(symbol),
        host_(L"--symbol " + symbol + L" --magic " + std::to_wstring(magic) +
              L" --settings Default " + broker) {
    const std::wstring title = symbol + L" - " + std::to_wstring(magic);
    if (host_.running()) window_ = pinnedPanel((symbol + L",M1").c_str(), title.c_str());
  }
  // Closed as the trader closes a chart: the advisor stops and the host ends.
  ~Chart() {
    dismissReports(host_);
    PostMessageW(FindWindowW(nullptr, (symbol_ + L",M1").c_str()), WM_CLOSE, 0, 0);
    EXPECT_TRUE(host_.ended(60000)) << host_.output();
  }

  bool shown() const { return window_ != nullptr; }
  const Host& host() const { return host_; }
  std::string output() const { return host_.output(); }
  PanelControls panel() const { return PanelControls(window_); }

  // Market orders of `lot`, with no stop loss, take profit or spread limit unless set after.
  void marketOrders(const wchar_t* lot) const {
    const PanelControls controls = panel();
    controls.select("cmbLotMode", 0);
    controls.type("nudLot", lot);
    for (const char* box : {"cbSL", "cbTP", "cbPending", "cbMaxSpread"}) controls.tick(box, false);
  }

  // The options window opened from the Tools menu, changed by `change`, and closed with Ok.
  void setOptions(const std::function<void(HWND, const FormControls&)>& change) const {
    HWND window = ztm::testing::openOptions(panel());
    ASSERT_NE(window, nullptr) << output();
    FormControls options(window, ztm::ui::buildOptionsForm());
    change(window, options);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    PostMessageW(options.find("btnSave"), BM_CLICK, 0, 0);
    ASSERT_TRUE(eventually([&] { return !IsWindow(window); })) << "Ok closes the options";
  }

  // A trailing stop that follows at 100 points from the first tick on, then a buy of 0.1 lots.
  void buyUnderATrailingStop() const {
    setOptions([](HWND, const FormControls& options) {
      options.tick("cbTrailingStop", true);
      options.type("nudTrailingStart", L"-1000");
      options.type("nudTrailingDistance", L"100");
      options.type("nudTrailingStep", L"1");
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    marketOrders(L"0.1");
    panel().click("btnBuy");
    ASSERT_FALSE(host_.waitForLine(R"(broker: opened #\d+ buy)").empty()) << output();
  }

  // The boxes the advisor's reports opened from now for a second, answered.
  std::vector<std::wstring> reportsForASecond() const {
    std::vector<std::wstring> boxes;
    for (int look = 0; look < 20; ++look) {
      for (const auto& text : dismissReports(host_)) boxes.push_back(text);
      Sleep(50);
    }
    return boxes;
  }

  // Waits until the host has written its tick count `ticks` further than now; it writes it every
  // 50 ticks.
  bool waitTicks(int ticks) const {
    const std::string shown = output();
    const std::regex tickLine(R"(tick (\d+) )");
    int last = 0;
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), tickLine);
         it != std::sregex_iterator(); ++it) {
      last = std::stoi((*it)[1].str());
    }
    return !host_.waitForLine("tick " + std::to_string(last + ticks) + " ").empty();
  }

 private:
  std::wstring symbol_;
  Host host_;
  HWND window_ = nullptr;
};

struct BuyCondition {
  const char* name;
  const wchar_t* broker;   // the host's broker options
  const wchar_t* lot;      // typed in the panel's lot
  int slUnit;              // the stop loss's unit: 0 points, 2 money
  const wchar_t* sl;       // and its value
  int opened;              // orders the broker opened for the one click
  const char* journal;     // what the broker's journal must show as well (a pattern), or ""
  const char* report;      // the advisor's report, once (a pattern)
};

// A fixed lot with a stop loss (200 points unless said) and a take profit 400 points away.
const BuyCondition kBuys[] = {
    {"market execution: the stops follow the fill", L"--market-execution", L"0.1", 0, L"200", 1,
     R"(broker: opened #(\d+) buy 0\.10 at \S+ sl 0\.00000 tp 0\.00000 [\s\S]*broker: modified #\1 sl 1\.\d+ tp 1\.\d+)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a busy trade context once", L"--fault 146:1", L"0.1", 0, L"200", 1,
     R"(broker: refused buy [^\n]*error 146\n[^\n]*broker: opened #\d+ buy 0\.10 at \S+ sl 1\.\d+ tp 1\.\d+)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a requote once", L"--fault 138:1", L"0.1", 0, L"200", 1,
     R"(broker: refused buy [^\n]*error 138\n[^\n]*broker: opened #\d+ buy 0\.10)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a busy trade context on every try", L"--fault 146:3", L"0.1", 0, L"200", 0, "",
     R"(Buy 0\.10 lots at \S+, stop loss \S+, take profit \S+ failed, error 146)"},
    {"a lot step of 0.001: down to the step, never up", L"--lot-step 0.001 --min-lot 0.001",
     L"0.0157", 0, L"200", 1, R"(broker: opened #\d+ buy 0\.015 at)", R"(Buy #\d+: 0\.015 lots)"},
    {"a tick of 5 points: stops on the tick grid", L"--tick-size 0.00005", L"0.1", 0, L"203", 1,
     R"(broker: opened #\d+ buy 0\.10 at \S+ sl 1\.\d{4}[05] tp 1\.\d{4}[05] )",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a 3-digit symbol: points of 0.001", L"--digits 3", L"0.1", 0, L"200", 1,
     R"(broker: opened #\d+ buy 0\.10 at 1\d\d\.\d{3} sl 1\d\d\.\d{3} tp 1\d\d\.\d{3} )",
     R"(Buy #\d+: 0\.10 lots at 1\d\d\.\d{3}, stop loss 1\d\d\.\d{3})"},
    {"no point value: a stop in money is not sent", L"--tick-value 0", L"0.1", 2, L"30", 0, "",
     R"(Buy not sent: the broker gives no point value for BRK, so a stop loss or take profit in money cannot be placed)"},
};

class HostBuy : public ::testing::TestWithParam<int> {};

TEST_P(HostBuy, OneClickLeavesWhatTheBrokerMustHold) {
  const BuyCondition& condition = kBuys[GetParam()];
  SCOPED_TRACE(condition.name);
  Chart chart(L"BRK", 300 + GetParam(), condition.broker);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(condition.lot);
  const PanelControls panel = chart.panel();
  panel.tick("cbSL", true);
  panel.select("cmbSL", condition.slUnit);
  panel.type("nudSL", condition.sl);
  panel.tick("cbTP", true);
  panel.select("cmbTP", 0);
  panel.type("nudTP", L"400");
  panel.click("btnBuy");

  ASSERT_FALSE(chart.host().waitForLine(condition.report).empty()) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: opened #"), condition.opened) << output;
  if (*condition.journal) {
    EXPECT_FALSE(chart.host().waitForLine(condition.journal, 1s).empty()) << output;
  }
  EXPECT_EQ(matches(output, condition.report), 1) << "one report for the click\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostBuy,
                         ::testing::Range(0, static_cast<int>(std::size(kBuys))));

struct BasketCondition {
  const char* name;
  const wchar_t* broker;
  int refusals;  // closes the broker refused on the way
};

// Two buys, then Close All: both closed, the older first, however often a close was refused,
// and a refusal that repeats on every tick told once.
const BasketCondition kBaskets[] = {
    {"first in, first out", L"--fifo", 0},
    {"a close refused once", L"--fifo --fault 146:1@2", 1},
    {"a close refused on twenty ticks", L"--fault 146:20@2", 20},
};

class HostBasket : public ::testing::TestWithParam<int> {};

TEST_P(HostBasket, CloseAllFinishesOldestFirstAndTellsARefusalOnce) {
  const BasketCondition& condition = kBaskets[GetParam()];
  SCOPED_TRACE(condition.name);
  Chart chart(L"BSK", 400 + GetParam(), condition.broker);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  panel.click("btnBuy");
  const std::vector<std::string> first = chart.host().waitForLine(R"(broker: opened #(\d+) buy)");
  ASSERT_FALSE(first.empty()) << chart.output();
  panel.click("btnBuy");
  const std::vector<std::string> second =
      chart.host().waitForLine(R"(broker: opened #\d+ [\s\S]*broker: opened #(\d+) buy)");
  ASSERT_FALSE(second.empty()) << chart.output();

  panel.click("btnCloseAll");
  EXPECT_FALSE(chart.host()
                   .waitForLine("broker: closed 0.10 of #" + first[1] +
                                R"( [\s\S]*broker: closed 0\.10 of #)" + second[1] + " ")
                   .empty())
      << "both closed, the older first\n" << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: refused close"), condition.refusals) << output;
  EXPECT_EQ(count(output, "Closing 0.10 lots of #" + first[1] + " failed, error 146"),
            condition.refusals)
      << "each refusal in the journal\n" << output;
  EXPECT_EQ(chart.reportsForASecond().size(), condition.refusals > 0 ? 1u : 0u)
      << "a repeated refusal told once";
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostBasket,
                         ::testing::Range(0, static_cast<int>(std::size(kBaskets))));

// Two buys, then a global stop loss of 1 in money, which their spread has passed already: the
// first close is refused, and the basket still closes both, the stop told once.
TEST(HostGlobalStop, OneCloseRefusedStillClosesTheBasketAndTellsTheStopOnce) {
  Chart chart(L"GSL", 450, L"--fault 146:1@2");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  panel.click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy)").empty()) << chart.output();
  panel.click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ [\s\S]*broker: opened #\d+ buy)")
                   .empty())
      << chart.output();
  chart.setOptions([](HWND, const FormControls& options) {
    options.tick("cbGlobalSL", true);
    options.type("nudGlobalSL", L"1");
  });
  EXPECT_FALSE(chart.host()
                   .waitForLine(R"(broker: refused close [\s\S]*broker: closed [\s\S]*broker: closed )")
                   .empty())
      << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: closed"), 2) << output;
  EXPECT_EQ(count(output, "Global stop loss reached"), 1) << output;
}

struct TrailingCondition {
  const char* name;
  const wchar_t* broker;
  int refusals;         // trailing changes the broker refused
  const char* told;     // the one report (a pattern)
  bool modifiedAfter;   // the stop moved once the broker took it
};

// A buy with a trailing stop that follows at 100 points from the first tick on: what the broker
// refuses tick after tick is told once.
const TrailingCondition kTrailing[] = {
    {"a trailing change refused on 100 ticks", L"--fault 136:100@1", 100,
     R"(Trailing stop: Modifying #\d+: [^\n]* failed, error 136)", true},
    {"a stop level wider than the trailing distance", L"--stop-level 150", 0,
     R"(Trailing stop for #\d+ not sent: \S+ is inside the broker's stop level of 150 points)",
     false},
};

class HostTrailing : public ::testing::TestWithParam<int> {};

TEST_P(HostTrailing, ARefusalThatComesBackOnEveryTickIsToldOnce) {
  const TrailingCondition& condition = kTrailing[GetParam()];
  SCOPED_TRACE(condition.name);
  Chart chart(L"TRL", 500 + GetParam(), condition.broker);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.buyUnderATrailingStop();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  std::vector<std::wstring> boxes;
  const auto refusals = [&chart] { return count(chart.output(), "broker: refused modify"); };
  if (condition.refusals > 0) {
    EXPECT_TRUE(eventually([&] {
      for (const auto& text : dismissReports(chart.host())) boxes.push_back(text);
      return refusals() >= condition.refusals;
    }, 60s)) << chart.output();
  }
  if (condition.modifiedAfter) {
    EXPECT_FALSE(chart.host().waitForLine(R"(broker: modified #\d+ sl 1\.\d+)").empty())
        << chart.output();
  } else {
    // Fifty ticks more after it was told: time for the advisor to have sent it, had it.
    EXPECT_FALSE(chart.host().waitForLine(condition.told).empty()) << chart.output();
    EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
    EXPECT_EQ(count(chart.output(), "broker: modified"), 0) << chart.output();
  }
  for (const auto& text : chart.reportsForASecond()) boxes.push_back(text);
  const std::string output = chart.output();
  EXPECT_EQ(refusals(), condition.refusals) << output;
  EXPECT_GE(matches(output, condition.told), 1) << output;
  EXPECT_EQ(boxes.size(), 1u) << "told once\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostTrailing,
                         ::testing::Range(0, static_cast<int>(std::size(kTrailing))));

// A level at -1 point closing half, which a fresh buy reaches at once (its spread is a loss):
// whatever the broker writes in the rest's comment, the level closes once.
const wchar_t* const kRestComments[] = {
    L"",                       // the rest's comment says "from #ticket"
    L"--rest-keeps-comment",   // the rest keeps the original comment
};

class HostPartialClose : public ::testing::TestWithParam<int> {};

TEST_P(HostPartialClose, ALevelClosesOncePerPosition) {
  Chart chart(L"PCL", 600 + GetParam(), kRestComments[GetParam()]);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.setOptions([](HWND window, const FormControls&) { ztm::testing::addLevel(window, L"-1"); });
  chart.marketOrders(L"0.5");
  chart.panel().click("btnBuy");
  ASSERT_FALSE(
      chart.host().waitForLine(R"(broker: closed 0\.25 of #\d+ at \S+, rest #\d+\n)").empty())
      << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  EXPECT_EQ(count(chart.output(), "broker: closed"), 1) << "the rest is still whole\n"
                                                        << chart.output();
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostPartialClose,
                         ::testing::Range(0, static_cast<int>(std::size(kRestComments))));

// A level that would close half of the smallest lot: nothing the broker would take, so nothing is
// sent, and it is said once, not on every tick.
TEST(HostPartialCloseBelowTheSmallestLot, IsSkippedAndToldOnce) {
  Chart chart(L"PCM", 650, L"");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.setOptions([](HWND window, const FormControls&) { ztm::testing::addLevel(window, L"-1"); });
  chart.marketOrders(L"0.01");
  chart.panel().click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy 0\.01)").empty())
      << chart.output();
  ASSERT_FALSE(chart.host().waitForLine("below the smallest lot of 0.01: not sent").empty())
      << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "below the smallest lot of 0.01: not sent"), 1) << output;
  EXPECT_EQ(count(output, "broker: closed"), 0) << output;
  EXPECT_EQ(chart.reportsForASecond().size(), 1u) << "told once";
}

// No tick at all after the panel opens, as over a weekend: every click on Buy still reaches the
// broker, through the advisor's timer. A benchmark too, not a timed check: it prints the time
// from the click to the broker's order.
TEST(HostQuietMarket, EveryClickReachesTheBrokerWithoutATick) {
  Chart chart(L"QUI", 700, L"--quiet-after 0");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  constexpr int kClicks = 30;
  std::vector<double> waits;
  for (int click = 1; click <= kClicks; ++click) {
    const auto clicked = std::chrono::steady_clock::now();
    panel.click("btnBuy");
    ASSERT_TRUE(eventually([&] { return count(chart.output(), "broker: opened #") >= click; }, 10s))
        << "click " << click << "\n" << chart.output();
    waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               clicked).count());
  }
  EXPECT_EQ(chart.output().find("\ntick "), std::string::npos) << "no tick came";
  std::sort(waits.begin(), waits.end());
  std::cout << "click to order without ticks: median " << waits[kClicks / 2] << " ms, worst "
            << waits.back() << " ms over " << kClicks << " clicks\n";
}

// Trading switched off from tick 100 to 160 under a position with a trailing stop: the advisor
// says once that its own actions wait, sends nothing meanwhile, says once that they go on, and
// moves the stop again.
TEST(HostTradingOff, AutomatedActionsWaitWhileTradingIsOffAndGoOnAfter) {
  Chart chart(L"OFF", 800, L"--trading-off 100:160");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.buyUnderATrailingStop();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  std::vector<std::wstring> boxes;
  ASSERT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(chart.host())) boxes.push_back(text);
    return chart.output().find("Trading is allowed again") != std::string::npos;
  }, 60s)) << chart.output();
  EXPECT_FALSE(chart.host()
                   .waitForLine(R"(Trading is allowed again[\s\S]*broker: modified #\d+ sl 1\.)")
                   .empty())
      << "the stop moves again\n" << chart.output();
  for (const auto& text : chart.reportsForASecond()) boxes.push_back(text);
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "Trading is not allowed: trailing stops, closes and timed actions wait"), 1)
      << output;
  EXPECT_EQ(count(output, "Trading is allowed again"), 1) << output;
  EXPECT_EQ(count(output, "error 4109"), 0) << "nothing sent while trading was off\n" << output;
  EXPECT_EQ(boxes.size(), 1u) << "the pause told once";
}

// Started with trading off: the advisor says so plainly, and the panel opens all the same.
TEST(HostTradingOff, AStartWithoutTradingSaysSoInAnAlert) {
  Chart chart(L"OFS", 801, L"--trading-off 0:30");
  ASSERT_TRUE(chart.shown()) << chart.output();
  EXPECT_FALSE(chart.host()
                   .waitForLine(R"(Alert: Zelvan Trade Manager cannot trade: tick "Allow live trading")")
                   .empty())
      << chart.output();
}

struct ReinitCondition {
  const char* name;
  const wchar_t* reinit;      // the host's reinitialisation
  const wchar_t* panelAfter;  // the title of the panel in the chart afterwards
  bool samePanel;             // the one open before, with what the trader set on it
};

// The trader changes the chart's period or symbol, or edits the advisor's magic number: the
// terminal reinitialises the advisor in the same chart.
const ReinitCondition kReinits[] = {
    {"a timeframe change", L"--reinit 40:timeframe", L"RIN - 900", true},
    {"another magic number", L"--reinit 40:magic:901", L"RIN - 901", false},
    {"another symbol", L"--reinit 40:symbol:RIX", L"RIX - 900", false},
};

class HostReinit : public ::testing::TestWithParam<int> {};

TEST_P(HostReinit, TheSameKeyKeepsItsPanelAndAnotherKeyReplacesIt) {
  const ReinitCondition& condition = kReinits[GetParam()];
  SCOPED_TRACE(condition.name);
  Chart chart(L"RIN", 900, condition.reinit);
  ASSERT_TRUE(chart.shown()) << chart.output();
  const HWND before = FindWindowExW(FindWindowW(nullptr, L"RIN,M1"), nullptr, nullptr, L"RIN - 900");
  chart.marketOrders(L"0.37");
  ASSERT_FALSE(chart.host().waitForLine("reinitialised").empty()) << chart.output();
  HWND after = nullptr;
  ASSERT_TRUE(eventually([&] {
    after = FindWindowExW(FindWindowW(nullptr, L"RIN,M1"), nullptr, nullptr, condition.panelAfter);
    return after && IsWindowVisible(after) && (condition.samePanel || !IsWindow(before));
  })) << chart.output();
  if (condition.samePanel) {
    EXPECT_EQ(after, before) << "the panel stayed open";
    EXPECT_EQ(PanelControls(after).text("nudLot"), L"0.37") << "with what the trader set";
  }
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(output.find("is open already"), std::string::npos) << output;
  EXPECT_EQ(output.find("the advisor removed itself"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostReinit,
                         ::testing::Range(0, static_cast<int>(std::size(kReinits))));

}  // namespace
