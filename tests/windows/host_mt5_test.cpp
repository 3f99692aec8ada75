// The MetaTrader 5 advisor in ztm-host5 on a hedging and on a netting account: what one click on
// the panel leaves at the trade server (a risk-sized buy with stops, a pending order, Close All,
// the order table's Close and Edit), and what each refusal the server answers with leaves. Then
// the terminal around it: a market without ticks, the advisor reinitialised, Algo Trading
// switched off, and the strategy tester.

#include "support/BrokerChart.h"
#include "support/BrokerClock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ztm::hostsim::GridHands;
using ztm::hostsim::PanelControls;
using ztm::hostsim::FormControls;
using ztm::testing::brokerClockBeforeNoon;
using ztm::testing::Chart;
using ztm::testing::count;
using ztm::testing::dismissReports;
using ztm::testing::eventually;
using ztm::testing::matches;

namespace {

// What the server holds after its last change: "positions [ ... ] orders [ ... ]".
std::string lastHoldings(const std::string& output) {
  const auto at = output.rfind("broker: holds ");
  if (at == std::string::npos) return "";
  return output.substr(at + 14, output.find('\n', at) - at - 14);
}

bool waitForHoldings(const Chart& chart, const std::string& pattern) {
  const std::regex wanted(pattern);
  return eventually([&] { return std::regex_search(lastHoldings(chart.output()), wanted); });
}

// The first match of `pattern` in the journal after `mark`, waited for: the match and its
// groups, or nothing.
std::vector<std::string> waitForLineAfter(const Chart& chart, const std::string& mark,
                                          const std::string& pattern) {
  const std::regex wanted(pattern);
  std::vector<std::string> groups;
  eventually([&] {
    const std::string text = chart.output();
    const auto at = text.find(mark);
    std::smatch match;
    if (at == std::string::npos || !std::regex_search(text.cbegin() + at, text.cend(), match, wanted)) {
      return false;
    }
    for (const auto& group : match) groups.push_back(group.str());
    return true;
  });
  return groups;
}

// A buy of 0.10 whose stop loss, 200 points away, is inside a freeze level of 300, then Close
// All: the buy's ticket once the server has opened it, "" when it has not.
std::string closeAllOfAFrozenBuy(const Chart& chart) {
  chart.marketOrders(L"0.1");
  chart.inPoints("SL", L"200");
  chart.panel().click("btnBuy");
  const auto opened = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.10 )");
  if (opened.empty()) return "";
  chart.panel().click("btnCloseAll");
  return opened[1];
}

// The order table opened from the panel's Tools menu, once it shows a row for each of `tickets`.
HWND openOrderTable(const Chart& chart, const std::wstring& panelTitle,
                    const std::vector<std::wstring>& tickets) {
  if (!chart.panel().chooseMenuItem("btnTools", "cmsTools", "orderTableToolStripMenuItem")) {
    return nullptr;
  }
  HWND table = nullptr;
  eventually([&] {
    table = ztm::hostsim::findShownWindow(L"ZelvanTradeManagerForm", L"Order Table, " + panelTitle);
    return table != nullptr;
  });
  if (!table) return nullptr;
  GridHands grid(table);
  const bool shown = eventually([&] {
    for (const auto& ticket : tickets) {
      if (grid.rowOf(ticket) < 0) return false;
    }
    return true;
  });
  return shown ? table : nullptr;
}

struct Account {
  const char* name;
  const wchar_t* server;
};
const Account kAccounts[] = {{"hedging", L""}, {"netting", L"--netting"}};

class Mt5Account : public ::testing::TestWithParam<int> {
 protected:
  const Account& account() const { return kAccounts[GetParam()]; }
  bool netting() const { return GetParam() == 1; }
};

TEST_P(Mt5Account, RiskSizedBuyCarriesItsStopsInPoints) {
  Chart chart(L"MTA", 500 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  // 1% of 10,000 at a stop 200 points away, a point worth 1 a lot: 0.50 lots.
  panel.select("cmbLotMode", 1);
  panel.type("nudRisk", L"1");
  chart.inPoints("SL", L"200");
  chart.inPoints("TP", L"400");
  panel.click("btnBuy");
  const auto opened = chart.host().waitForLine(
      R"(broker: opened #(\d+) buy 0\.50 at (\S+) sl (\S+) tp (\S+) magic 50\d)");
  ASSERT_FALSE(opened.empty()) << chart.output();
  const double price = std::stod(opened[2]);
  EXPECT_NEAR(std::stod(opened[3]), price - 0.002, 1e-7) << chart.output();
  EXPECT_NEAR(std::stod(opened[4]), price + 0.004, 1e-7) << chart.output();
  EXPECT_FALSE(chart.host().waitForLine(R"(Buy #)" + opened[1] + R"(: 0\.50 lots)").empty());
}

TEST_P(Mt5Account, PendingBuyAboveTheMarketIsAStopOrder) {
  Chart chart(L"MTP", 510 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.2");
  chart.inPoints("Pending", L"300");
  chart.panel().click("btnBuy");
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ #\d+ buy-stop 0\.20 at 1\.\d+ )"))
      << chart.output();
}

// Two buys and a pending sell, then Close All: nothing of this magic number is left. On a
// netting account the buys are one position of 0.20.
TEST_P(Mt5Account, CloseAllLeavesNothing) {
  Chart chart(L"MTC", 520 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  panel.click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy 0\.10)").empty());
  panel.click("btnBuy");
  ASSERT_TRUE(waitForHoldings(chart, netting() ? R"(^positions \[ #\d+ buy 0\.20 at [^;]*; \])"
                                               : R"(^positions \[ #\d+ buy 0\.10 [^;]*; #\d+ buy 0\.10 [^;]*; \])"))
      << chart.output();
  chart.inPoints("Pending", L"300");
  panel.click("btnSell");
  ASSERT_TRUE(waitForHoldings(chart, R"(orders \[ #\d+ sell-stop 0\.10 )")) << chart.output();
  panel.click("btnCloseAll");
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ \]$)")) << chart.output();
  EXPECT_EQ(matches(chart.output(), "refused"), 0) << chart.output();
}

// With tickets above 2^31 the table shows the stand-ins, counting down from 2147483647 in the
// order the advisor first saw them; Close on the position's row and Edit/Confirm of the pending
// order's stop loss reach the server's own tickets.
TEST_P(Mt5Account, OrderTableCloseAndEditReachTheServersTickets) {
  Chart chart(L"MTT", 530 + GetParam(), std::wstring(account().server) + L" --big-tickets");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  panel.click("btnBuy");
  const auto buy = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.10)");
  ASSERT_FALSE(buy.empty()) << chart.output();
  chart.inPoints("Pending", L"300");
  panel.click("btnBuy");
  const auto pending = chart.host().waitForLine(R"(broker: opened #(\d+) buy-stop 0\.10 at (\S+))");
  ASSERT_FALSE(pending.empty()) << chart.output();
  ASSERT_GT(std::stoull(buy[1]), 2147483647ULL);

  HWND table = openOrderTable(chart, L"MTT - " + std::to_wstring(530 + GetParam()),
                              {L"2147483647", L"2147483646"});
  ASSERT_NE(table, nullptr) << chart.output();
  GridHands grid(table);
  grid.focus();
  const auto clickCell = [&grid](const wchar_t* ticket, const wchar_t* header) {
    grid.moveTo(grid.rowOf(ticket), grid.columnOf(header));
    return grid.clickCurrent();
  };

  ASSERT_TRUE(clickCell(L"2147483646", L"Edit"));
  ASSERT_TRUE(eventually([&] {
    const auto lines = grid.content();
    const int row = grid.rowOf(L"2147483646") + 1;
    return row > 0 && lines[static_cast<std::size_t>(row)]
                           [static_cast<std::size_t>(grid.columnOf(L"Edit"))] == L"Confirm";
  })) << "the row is being edited";
  ASSERT_TRUE(clickCell(L"2147483646", L"Stop Loss"));
  HWND editor = nullptr;
  ASSERT_TRUE(eventually([&] { return (editor = grid.editor()) != nullptr; }));
  wchar_t stopLoss[32];
  std::swprintf(stopLoss, 32, L"%.5f", std::stod(pending[2]) - 0.002);
  grid.typeInEditor(editor, stopLoss);
  ASSERT_TRUE(eventually([&] { return grid.editor() == nullptr; }));
  ASSERT_TRUE(clickCell(L"2147483646", L"Edit"));  // now Confirm
  const std::string expected(stopLoss, stopLoss + std::wcslen(stopLoss));
  EXPECT_FALSE(chart.host()
                   .waitForLine("broker: modified #" + pending[1] + " buy-stop 0.10 at \\S+ sl " + expected)
                   .empty())
      << chart.output();

  ASSERT_TRUE(clickCell(L"2147483647", L"Close"));
  eventually([&] { return !ztm::testing::dismissReports(chart.host(), IDYES).empty(); }, 3s);
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ #)" + pending[1] + " ")) << chart.output();
}

// A level at -1 point closing half, which a fresh buy reaches at once (its spread is a loss):
// closed once, and the rest goes on under the same ticket.
TEST_P(Mt5Account, APartialCloseLevelClosesHalfOnce) {
  Chart chart(L"MTL", 540 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.setOptions([](HWND window, const ztm::hostsim::FormControls&) {
    ztm::testing::addLevel(window, L"-1");
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  chart.marketOrders(L"0.5");
  chart.panel().click("btnBuy");
  const auto opened = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.50)");
  ASSERT_FALSE(opened.empty()) << chart.output();
  ASSERT_FALSE(chart.host().waitForLine("broker: closed 0.25 of #" + opened[1] + " ").empty())
      << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  EXPECT_EQ(count(chart.output(), "broker: closed"), 1) << chart.output();
  EXPECT_TRUE(std::regex_search(lastHoldings(chart.output()),
                                std::regex("^positions \\[ #" + opened[1] + " buy 0\\.25 ")))
      << chart.output();
}

// A trailing stop 100 points behind from the first tick on: the server's stop goes 100 points
// under the bid, which is 12 points (the spread) under the buy's price, give or take what the
// price walked before the advisor read the trailing stop.
TEST_P(Mt5Account, ATrailingStopMovesTheServersStop) {
  Chart chart(L"MTS", 550 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.buyUnderATrailingStop();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const auto modified =
      chart.host().waitForLine(R"(broker: modified #\d+ buy 0\.10 at (\S+) sl (\S+) )");
  ASSERT_FALSE(modified.empty()) << chart.output();
  EXPECT_NEAR(std::stod(modified[2]), std::stod(modified[1]) - 0.00112, 0.0006) << chart.output();
}

// Rev on the buy's row: on a hedging account the buy is closed and a sell of its volume opened;
// on a netting account one deal turns the position over, which keeps its ticket.
TEST_P(Mt5Account, ReverseTurnsTheBuyIntoASell) {
  Chart chart(L"MTV", 560 + GetParam(), account().server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.panel().click("btnBuy");
  const auto buy = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.10)");
  ASSERT_FALSE(buy.empty()) << chart.output();
  const std::wstring ticket(buy[1].begin(), buy[1].end());
  HWND table = openOrderTable(chart, L"MTV - " + std::to_wstring(560 + GetParam()), {ticket});
  ASSERT_NE(table, nullptr) << chart.output();
  GridHands grid(table);
  grid.focus();
  grid.moveTo(grid.rowOf(ticket), grid.columnOf(L"Reverse"));
  ASSERT_TRUE(grid.clickCurrent());
  const std::regex reversed(netting() ? "^positions \\[ #" + buy[1] + " sell 0\\.10 [^;]*; \\]"
                                      : "^positions \\[ #(?!" + buy[1] + " )\\d+ sell 0\\.10 [^;]*; \\]");
  EXPECT_TRUE(eventually([&] {
    ztm::testing::dismissReports(chart.host(), IDYES);
    return std::regex_search(lastHoldings(chart.output()), reversed);
  })) << chart.output();
  EXPECT_EQ(count(chart.output(), "broker: turned over #" + buy[1] + " sell 0.10"), netting() ? 1 : 0)
      << chart.output();
}

// A buy of 0.30 opened by hand (magic number 0) is not the panel's: on a hedging account the
// panel's buy is a position of its own, which Close All closes; on a netting account the panel's
// buy adds to the hand-opened position, still not the panel's, which Close All leaves alone.
TEST_P(Mt5Account, CloseAllLeavesAPositionOpenedByHand) {
  Chart chart(L"MTH", 570 + GetParam(), std::wstring(account().server) + L" --manual-buy 0.3");
  ASSERT_TRUE(chart.shown()) << chart.output();
  const auto manual = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.30 [^\n]* magic 0 )");
  ASSERT_FALSE(manual.empty()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.panel().click("btnBuy");
  ASSERT_TRUE(waitForHoldings(chart, netting() ? "^positions \\[ #" + manual[1] + " buy 0\\.40 [^;]* magic 0; \\]"
                                               : R"(^positions \[ [^;]*; #\d+ buy 0\.10 [^;]* magic 57\d; \])"))
      << chart.output();
  chart.panel().click("btnCloseAll");
  if (!netting()) {
    EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ #\d+ buy 0\.30 [^;]* magic 0; \])"))
        << chart.output();
  }
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: closed"), netting() ? 0 : 1) << output;
  EXPECT_TRUE(std::regex_search(lastHoldings(output),
                                std::regex("^positions \\[ #" + manual[1] + (netting() ? " buy 0\\.40 " : " buy 0\\.30 ") +
                                           "[^;]* magic 0; \\]")))
      << output;
}

INSTANTIATE_TEST_SUITE_P(Accounts, Mt5Account, ::testing::Range(0, 2),
                         [](const auto& info) { return std::string(kAccounts[info.param].name); });

struct Refusal {
  const char* name;
  const wchar_t* server;
  int refused;            // requests the server refused
  const char* holdings;   // what it holds after the click (a pattern); "": it never changed
  const char* report;     // the advisor's one report (a pattern)
};

// A buy of 0.10 with a stop loss 200 points and a take profit 400 points away.
const Refusal kRefusals[] = {
    {"a requote, then the fresh price", L"--fault 10004:1", 1,
     R"(^positions \[ #\d+ buy 0\.10 )", R"(Buy #\d+: 0\.10 lots)"},
    {"the price changed twice", L"--fault 10020:2", 2, R"(^positions \[ #\d+ buy 0\.10 )",
     R"(Buy #\d+: 0\.10 lots)"},
    {"no quotes once", L"--fault 10021:1", 1, R"(^positions \[ #\d+ buy 0\.10 )",
     R"(Buy #\d+: 0\.10 lots)"},
    {"too many requests on every try: three tries", L"--fault 10024:5", 3, "",
     R"(Buy 0\.10 lots at \S+, stop loss \S+, take profit \S+ failed, retcode 10024)"},
    {"the market closed: not tried again", L"--fault 10018:5", 1, "",
     R"(Buy [^\n]* failed, retcode 10018)"},
    {"no money: not tried again", L"--fault 10019:5", 1, "",
     R"(Buy [^\n]* failed, retcode 10019)"},
    {"invalid stops: not tried again", L"--fault 10016:5", 1, "",
     R"(Buy [^\n]* failed, retcode 10016)"},
    {"a stop inside the stop level: not sent", L"--stop-level 250", 0, "",
     R"(Buy not sent: [^\n]* inside the server's stop level of 250 points)"},
    {"a symbol that fills IOC only", L"--filling ioc", 0, R"(^positions \[ #\d+ buy 0\.10 )",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a symbol that allows neither FOK nor IOC", L"--filling return", 0,
     R"(^positions \[ #\d+ buy 0\.10 )", R"(Buy #\d+: 0\.10 lots)"},
    {"netting: a requote, then the fresh price", L"--netting --fault 10004:1", 1,
     R"(^positions \[ #\d+ buy 0\.10 )", R"(Buy #\d+: 0\.10 lots)"},
};

class Mt5Refusal : public ::testing::TestWithParam<int> {};

TEST_P(Mt5Refusal, OneClickLeavesWhatTheServerMustHold) {
  const Refusal& refusal = kRefusals[GetParam()];
  SCOPED_TRACE(refusal.name);
  Chart chart(L"MTR", 600 + GetParam(), refusal.server);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.inPoints("SL", L"200");
  chart.inPoints("TP", L"400");
  chart.panel().click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(refusal.report).empty()) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: refused "), refusal.refused) << output;
  EXPECT_EQ(matches(output, refusal.report), 1) << "one report for the click\n" << output;
  if (*refusal.holdings) {
    EXPECT_TRUE(std::regex_search(lastHoldings(output), std::regex(refusal.holdings))) << output;
  } else {
    EXPECT_EQ(count(output, "broker: holds "), 0) << "the server holds nothing\n" << output;
  }
}

INSTANTIATE_TEST_SUITE_P(Retcodes, Mt5Refusal,
                         ::testing::Range(0, static_cast<int>(std::size(kRefusals))));

// Close All over two positions whose first close is requoted on all three tries: told once, and
// the basket finishes on the next tick.
TEST(Mt5Basket, CloseAllFinishesAfterARefusedClose) {
  Chart chart(L"MTB", 700, L"--fault 10004:3@2");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  const PanelControls panel = chart.panel();
  panel.click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy 0\.10)").empty());
  panel.click("btnBuy");
  ASSERT_TRUE(waitForHoldings(chart, R"(^positions \[ #\d+ buy [^;]*; #\d+ buy [^;]*; \])"))
      << chart.output();
  panel.click("btnCloseAll");
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ \]$)")) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "broker: refused "), 3) << output;
  EXPECT_EQ(matches(output, R"(Closing 0\.10 lots of #\d+ failed, retcode 10004)"), 1) << output;
}

// A stop loss inside the freeze level freezes the position: Close All is refused with 10029 on
// every tick, told once, and the position stays.
TEST(Mt5Basket, CloseAllOfAFrozenPositionIsToldOnce) {
  Chart chart(L"MTF", 710, L"--freeze-level 300");
  ASSERT_TRUE(chart.shown()) << chart.output();
  const std::string ticket = closeAllOfAFrozenBuy(chart);
  ASSERT_FALSE(ticket.empty()) << chart.output();
  ASSERT_FALSE(chart.host().waitForLine(R"(retcode 10029[\s\S]*retcode 10029)").empty())
      << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  // Tried again on the following ticks, each refusal in the journal.
  EXPECT_GE(matches(output, R"(Closing 0\.10 lots of #\d+ failed, retcode 10029)"), 2) << output;
  EXPECT_EQ(count(output, "broker: closed"), 0) << output;
  EXPECT_EQ(chart.reportsForASecond().size(), 1u) << "told once\n" << output;
  EXPECT_TRUE(std::regex_search(lastHoldings(output),
                                std::regex("^positions \\[ #" + ticket + " buy 0\\.10 ")))
      << output;
}

// No tick at all after the panel opens, as over a weekend: a Buy and a Close All still reach the
// server, through the advisor's timer.
TEST(Mt5Terminal, ClicksReachTheServerWithoutATick) {
  Chart chart(L"MQU", 800, L"--quiet-after 0");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.panel().click("btnBuy");
  ASSERT_TRUE(waitForHoldings(chart, R"(^positions \[ #\d+ buy 0\.10 [^;]*; \])")) << chart.output();
  chart.panel().click("btnCloseAll");
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ \]$)")) << chart.output();
  ASSERT_TRUE(chart.close());
  EXPECT_NE(chart.output().find("host stopped after 0 ticks"), std::string::npos) << chart.output();
}

// The trader changes the chart's period after a buy of 0.37 lots: the advisor goes on with the
// same panel, the lot the trader typed on it, and the positions it serves.
TEST(Mt5Reinit, ATimeframeChangeKeepsThePanelAndItsPositions) {
  Chart chart(L"MRI", 900, L"--quiet-until-asked --reinit 20:timeframe");
  ASSERT_TRUE(chart.shown()) << chart.output();
  const HWND before = chart.pinned(L"MRI - 900");
  chart.marketOrders(L"0.37");
  chart.panel().click("btnBuy");
  const auto first = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.37 )");
  ASSERT_FALSE(first.empty()) << chart.output();
  chart.ticksFromNow();
  ASSERT_FALSE(waitForLineAfter(chart, first[0], "reinitialised").empty())
      << "the buy, then the reinitialisation\n" << chart.output();
  ASSERT_EQ(chart.panelAfterReinit(L"MRI - 900", before, true), before) << chart.output();
  chart.panel().click("btnBuy");
  ASSERT_TRUE(waitForHoldings(chart, "^positions \\[ #" + first[1] + " buy 0\\.37 [^;]*; #\\d+ buy 0\\.37 [^;]*; \\]"))
      << chart.output();
  chart.panel().click("btnCloseAll");
  EXPECT_TRUE(waitForHoldings(chart, R"(^positions \[ \] orders \[ \]$)")) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(count(output, "stops, reason 3\n"), 1) << output;
  EXPECT_EQ(output.find("is open already"), std::string::npos) << output;
}

// Close All of a buy whose stop loss is inside the freeze level, refused with 10029 on every
// tick; then the trader edits the magic number to 911, whose buy of 0.30 an earlier advisor left
// open. The new key gets a panel of its own, which replaces the old one; the old key's Close All
// is not its work: the buy of 0.30 stays open, with one the new panel opens, until the new
// panel's own Close All, and the frozen buy, no longer the panel's, is not tried again.
TEST(Mt5Reinit, AMagicNumberChangeReplacesThePanelAndLeavesTheOldKeysWork) {
  Chart chart(L"MRM", 910,
              L"--quiet-until-asked --freeze-level 300 --manual-buy 0.3:911 --reinit 20:magic:911");
  ASSERT_TRUE(chart.shown()) << chart.output();
  const auto earlier = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.30 [^\n]* magic 911 )");
  ASSERT_FALSE(earlier.empty()) << chart.output();
  const HWND before = chart.pinned(L"MRM - 910");
  const std::string frozen = closeAllOfAFrozenBuy(chart);
  ASSERT_FALSE(frozen.empty()) << chart.output();
  ASSERT_FALSE(chart.host().waitForLine(R"(Closing 0\.10 lots of #\d+ failed, retcode 10029)").empty())
      << chart.output();
  // The trader answers the refusal's box, then edits the magic number.
  std::vector<std::wstring> boxes;
  ASSERT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(chart.host())) boxes.push_back(text);
    return !boxes.empty();
  })) << chart.output();
  chart.ticksFromNow();
  ASSERT_FALSE(chart.host().waitForLine("reinitialised").empty()) << chart.output();
  const HWND after = chart.panelAfterReinit(L"MRM - 911", before, false);
  ASSERT_NE(after, nullptr) << chart.output();
  chart.marketOrders(L"0.2", after);
  PanelControls(after).click("btnBuy");
  const std::string old = "#" + frozen + " buy 0\\.10 [^;]* magic 910; ";
  ASSERT_TRUE(waitForHoldings(chart, "^positions \\[ #" + earlier[1] + " buy 0\\.30 [^;]*; " + old +
                                         "#\\d+ buy 0\\.20 [^;]* magic 911; \\]"))
      << chart.output();
  PanelControls(after).click("btnCloseAll");
  EXPECT_TRUE(waitForHoldings(chart, "^positions \\[ " + old + "\\] orders \\[ \\]$")) << chart.output();
  for (const auto& text : dismissReports(chart.host())) boxes.push_back(text);
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::wstring& text) {
                            return text.find(L"retcode 10029") != std::wstring::npos;
                          }),
            1)
      << "the refusal told once";
  const std::string output = chart.output();
  const std::string afterReinit = output.substr(output.find("reinitialised"));
  EXPECT_EQ(count(afterReinit, "retcode 10029"), 0) << output;
  EXPECT_EQ(count(afterReinit, "broker: closed"), 2) << output;
  EXPECT_EQ(count(output, "stops, reason 5\n"), 1) << output;
  EXPECT_EQ(output.find("is open already"), std::string::npos) << output;
}

// Algo Trading off from tick 60 to tick 100 of a market that starts under a sell with a trailing
// stop, while the price falls to lows the stop would follow: the advisor says once that its own
// actions wait and sends nothing meanwhile, the terminal refuses a click on Buy with 10027, and
// once trading is back the server's stop moves down again.
TEST(Mt5Terminal, AutomatedActionsWaitWhileTradingIsOffAndGoOnAfter) {
  Chart chart(L"MOF", 810, L"--quiet-until-asked --trading-off 60:100");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.sellUnderATrailingStop();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  chart.ticksFromNow();
  const auto sell = chart.host().waitForLine(R"(broker: opened #(\d+) sell 0\.10)");
  ASSERT_FALSE(sell.empty()) << chart.output();
  const std::regex stop("broker: modified #" + sell[1] + " sell 0\\.10 at \\S+ sl (\\S+) ");
  std::vector<std::wstring> boxes;
  const auto told = [&](const char* what) {
    return eventually([&] {
      for (const auto& text : dismissReports(chart.host())) boxes.push_back(text);
      return chart.output().find(what) != std::string::npos;
    });
  };
  ASSERT_TRUE(told("Trading is not allowed: ")) << chart.output();
  chart.panel().click("btnBuy");
  ASSERT_TRUE(told("failed, retcode 10027")) << chart.output();
  ASSERT_TRUE(told("Trading is allowed again")) << chart.output();
  const auto moved = waitForLineAfter(chart, "Trading is allowed again", "broker: modified #" + sell[1] + " ");
  ASSERT_FALSE(moved.empty()) << "the stop moves again\n" << chart.output();
  for (const auto& text : chart.reportsForASecond()) boxes.push_back(text);
  const std::string output = chart.output();
  const auto off = output.find("Trading is not allowed: "), on = output.find("Trading is allowed again");
  const std::string whileOff = output.substr(off, on - off);
  EXPECT_EQ(count(whileOff, "broker: "), 1) << "only the click reached the terminal\n" << output;
  EXPECT_EQ(matches(whileOff, R"(broker: refused buy 0\.10 [^\n]*, retcode 10027\n)"), 1) << output;
  EXPECT_EQ(matches(output, R"(Buy 0\.10 lots at [^\n]* failed, retcode 10027\n)"), 1) << output;
  EXPECT_EQ(count(output, "Trading is not allowed: trailing stops, closes and timed actions wait"), 1)
      << output;
  EXPECT_EQ(count(output, "Trading is allowed again"), 1) << output;
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::wstring& text) {
                            return text.find(L"Trading is not allowed") != std::wstring::npos;
                          }),
            1)
      << "the pause told once";
  // The stop before the pause, and the first after it: lower, at the server.
  std::smatch before, after;
  const std::string untilOff = output.substr(0, off), fromOn = output.substr(on);
  for (auto it = std::sregex_iterator(untilOff.begin(), untilOff.end(), stop);
       it != std::sregex_iterator(); ++it) {
    before = *it;
  }
  ASSERT_FALSE(before.empty()) << "the stop followed before trading went off\n" << output;
  ASSERT_TRUE(std::regex_search(fromOn, after, stop)) << output;
  EXPECT_LT(std::stod(after[1]), std::stod(before[1])) << output;
  EXPECT_TRUE(std::regex_search(lastHoldings(output),
                                std::regex("^positions \\[ #" + sell[1] + " sell 0\\.10 at \\S+ sl 1\\.\\d+ [^;]*; \\]")))
      << output;
}

// The strategy tester, its clock two and a half minutes before noon: a buy, and a timed close of
// all orders at noon set on the options window at the slowest speed; then at full speed the
// buy is closed at noon of the tester's clock, and after 3000 ticks the advisor is removed with
// its panel and the server holds nothing.
TEST(Mt5Tester, ATimedCloseHappensOnTheTestersClockAndTheRunEndsCleanly) {
  Chart chart(L"MTE", 820, L"--tester --tester-speed 1 --ticks 3000 " + brokerClockBeforeNoon(150));
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.panel().click("btnBuy");
  const auto buy = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.10)");
  ASSERT_FALSE(buy.empty()) << chart.output();
  chart.setOptions([](HWND window, const FormControls& options) {
    // The tab's page is built when first shown.
    ztm::testing::selectTab(window, 3);
    ASSERT_TRUE(eventually([&] { return options.find("cbCloseOrders") != nullptr; }));
    options.tick("cbCloseOrders", true);
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_EQ(chart.output().find("Timed action"), std::string::npos) << "set before noon\n" << chart.output();
  chart.panel().slide("tbSpeed", 10);
  ASSERT_TRUE(chart.host().ended(120000)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(matches(output, R"(Timed action at \d{4}\.\d\d\.\d\d 12:00:00\n)"), 1) << output;
  EXPECT_EQ(count(output, "broker: closed 0.10 of #" + buy[1] + " "), 1) << output;
  EXPECT_EQ(lastHoldings(output), "positions [ ] orders [ ]") << output;
  EXPECT_EQ(count(output, "broker: refused"), 0) << output;
  EXPECT_NE(output.find("stops, reason 1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("tester: 3000 ticks in "), std::string::npos) << output;
  EXPECT_NE(output.find("host stopped after 3000 ticks"), std::string::npos) << output;
}

}  // namespace
