// The shipped advisor against brokers that are less kind than the plain simulated one: a click
// on Buy, Close All over two positions, a global stop, a trailing stop, partial-close levels, and
// what the broker did, for each way a real broker refuses or executes.

#include "support/BrokerChart.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ztm::hostsim::FormControls;
using ztm::hostsim::PanelControls;
using ztm::testing::Chart;
using ztm::testing::count;
using ztm::testing::dismissReports;
using ztm::testing::eventually;
using ztm::testing::matches;

namespace {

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

// A fixed lot with a stop loss (200 points unless said), a take profit 400 points away and a
// slippage of 10 points.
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
    // A new quote between the tick and the order: the retry goes at the fresh price, not the
    // one the tick brought.
    {"a quote moved 50 points since the tick", L"--quote-move 50", L"0.1", 0, L"200", 1,
     R"(broker: refused buy [^\n]*error 138\n[^\n]*broker: opened #\d+ buy 0\.10)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a stop loss inside the stop level: not sent", L"--stop-level 250", L"0.1", 0, L"200", 0, "",
     R"(Buy not sent: 0\.10 lots at \S+, stop loss \S+, take profit \S+ puts a stop inside )"
     R"(the broker's stop level of 250 points)"},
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
  panel.tick("cbSlippage", true);
  panel.type("nudSlippage", L"10");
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
  int modifiedBefore;   // else: the stops it took before it refused, all it takes
};

// A buy with a trailing stop that follows at 100 points from the first tick on: what the broker
// refuses tick after tick is told once.
const TrailingCondition kTrailing[] = {
    {"a trailing change refused on 100 ticks", L"--fault 136:100@1", 100,
     R"(Trailing stop: Modifying #\d+: [^\n]* failed, error 136)", true, 0},
    {"a stop level wider than the trailing distance", L"--stop-level 150", 0,
     R"(Trailing stop for #\d+ not sent: \S+ is inside the broker's stop level of 150 points)",
     false, 0},
    // The first stop, 100 points away, is inside the freeze level: the stop is frozen there.
    {"a freeze level wider than the trailing distance", L"--freeze-level 300", 0,
     R"(Trailing stop for #\d+ not sent: its stop or target is inside the broker's freeze )"
     R"(level of 300 points)",
     false, 1},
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
    EXPECT_EQ(count(chart.output(), "broker: modified"), condition.modifiedBefore)
        << chart.output();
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
    // The rest shows in the list of orders a tick late: its record waits for it.
    L"--late-rest",
    L"--late-rest --rest-keeps-comment",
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

}  // namespace
