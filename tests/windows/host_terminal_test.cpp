// The shipped advisor in a terminal as a real one behaves: a market without ticks, the broker's
// clock and its gaps, two charts of one symbol, trading switched off, and the advisor
// reinitialised as the terminal does it.

#include "support/BrokerChart.h"
#include "support/BrokerClock.h"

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
using ztm::testing::brokerClockBeforeNoon;
using ztm::testing::Chart;
using ztm::testing::count;
using ztm::testing::dismissReports;
using ztm::testing::eventually;
using ztm::testing::Host;
using ztm::testing::matches;

namespace {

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

struct TimedCondition {
  const char* name;
  int secondsBefore;     // how far the broker's clock starts before the moment
  const wchar_t* more;   // further host options
  bool carriedOut;       // closed at the moment, else told as missed
};

const TimedCondition kTimed[] = {
    {"the broker's clock reaches the moment", 5, L"", true},
    // A day without a tick over the moment, as a weekend: an order days late is not sent.
    {"the first tick comes a day after the moment", 20, L" --gap 50:86400", false},
};

class HostTimedClose : public ::testing::TestWithParam<int> {};

TEST_P(HostTimedClose, HappensOnTheBrokersClockOrIsToldAsMissed) {
  const TimedCondition& c = kTimed[GetParam()];
  // The broker's clock stands still until the first tick, which comes once the action is set.
  Chart chart(L"TIM", 680 + GetParam(),
              L"--quiet-until-asked " + brokerClockBeforeNoon(c.secondsBefore) + c.more);
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.marketOrders(L"0.1");
  chart.panel().click("btnBuy");
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy)").empty()) << chart.output();
  chart.setOptions([](HWND window, const FormControls& options) {
    // The tab's page is built when first shown.
    ztm::testing::selectTab(window, 3);
    ASSERT_TRUE(eventually([&] { return options.find("cbCloseOrders") != nullptr; }));
    options.tick("cbCloseOrders", true);
    ASSERT_TRUE(options.checked("cbCloseOrders"));
  });
  chart.ticksFromNow();
  const char* told = c.carriedOut ? R"(Timed action at \d{4}\.\d\d\.\d\d 12:00:00\n)"
                                  : R"(Timed action at \S+ 12:00:00 missed: no price came until )";
  ASSERT_FALSE(chart.host().waitForLine(told).empty()) << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  EXPECT_EQ(matches(output, told), 1) << output;
  EXPECT_EQ(count(output, "broker: closed 0.10 of #"), c.carriedOut ? 1 : 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostTimedClose,
                         ::testing::Range(0, static_cast<int>(std::size(kTimed))));

struct ChartsOfTitle {
  const wchar_t* title;
  std::vector<HWND> found;
};

BOOL CALLBACK collectChart(HWND window, LPARAM data) {
  auto* charts = reinterpret_cast<ChartsOfTitle*>(data);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (std::wstring(title) == charts->title) charts->found.push_back(window);
  return TRUE;
}

// Two charts of one symbol and period, each with an advisor of its own magic number: each panel
// is pinned in its own advisor's chart, not both in the first chart of that symbol.
TEST(HostTwoCharts, EachPanelIsPinnedInItsOwnChart) {
  const Host hosts[] = {Host(L"--symbol TWO --magic 910 --settings Default"),
                        Host(L"--symbol TWO --magic 911 --settings Default")};
  ChartsOfTitle charts{L"TWO,M1", {}};
  const auto panelsPinned = [&] {
    charts.found.clear();
    EnumWindows(&collectChart, reinterpret_cast<LPARAM>(&charts));
    if (charts.found.size() != 2) return false;
    for (HWND chart : charts.found) {
      if (!FindWindowExW(chart, nullptr, nullptr, nullptr)) return false;
    }
    return true;
  };
  ASSERT_TRUE(eventually(panelsPinned, 30s)) << hosts[0].output() << hosts[1].output();
  for (int i = 0; i < 2; ++i) {
    const std::wstring title = L"TWO - " + std::to_wstring(910 + i);
    int pinned = 0;
    for (HWND chart : charts.found) {
      HWND panel = FindWindowExW(chart, nullptr, nullptr, title.c_str());
      if (!panel) continue;
      ++pinned;
      DWORD chartProcess = 0;
      GetWindowThreadProcessId(chart, &chartProcess);
      EXPECT_EQ(chartProcess, hosts[i].id()) << "the panel of magic " << 910 + i
                                             << " is in another advisor's chart";
    }
    EXPECT_EQ(pinned, 1) << "the panel of magic " << 910 + i;
  }
  for (HWND chart : charts.found) PostMessageW(chart, WM_CLOSE, 0, 0);
  for (const Host& host : hosts) EXPECT_TRUE(host.ended(60000)) << host.output();
}

// Another chart of the symbol and period, opened before the advisor's in the same terminal, is
// the one WindowHandle gives: the panel still goes into the advisor's own chart.
TEST(HostTwoCharts, ThePanelGoesIntoTheAdvisorsOwnChartNotTheFirstOfItsSymbol) {
  const Host host(L"--symbol ERL --magic 920 --settings Default --earlier-chart");
  ChartsOfTitle charts{L"ERL,M1", {}};
  HWND own = nullptr, other = nullptr;
  ASSERT_TRUE(eventually([&] {
    charts.found.clear();
    EnumWindows(&collectChart, reinterpret_cast<LPARAM>(&charts));
    for (HWND chart : charts.found) {
      wchar_t kind[32] = {};
      GetClassNameW(chart, kind, 32);
      (std::wstring(kind) == L"ZtmHostChart" ? own : other) = chart;
    }
    return own && other && FindWindowExW(own, nullptr, nullptr, L"ERL - 920");
  })) << host.output();
  EXPECT_EQ(FindWindowExW(other, nullptr, nullptr, nullptr), nullptr) << "nothing in the other";
  PostMessageW(own, WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

// The trader edits the advisor's magic number to the one of a panel another chart's advisor has
// open: this advisor cannot start with it (the library says so in a box, answered here), and the
// other chart's panel stays open.
TEST(HostTwoCharts, AMagicNumberEditedOntoAnotherChartsKeyLeavesThatPanelOpen) {
  const Host host(
      L"--symbol RIO --magic 930 --settings Default --earlier-chart-magic 931 --reinit 40:magic:931");
  std::vector<std::wstring> boxes;
  ASSERT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(host)) boxes.push_back(text);
    return host.output().find("is open already") != std::string::npos;
  })) << host.output();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(L"already opened on symbol RIO and with magic number 931"),
            std::wstring::npos);
  ASSERT_FALSE(host.waitForLine("the earlier chart's panel is ").empty()) << host.output();
  EXPECT_FALSE(host.waitForLine("the earlier chart's panel is open", 1s).empty()) << host.output();
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

// Trading switched off from tick 30 to 90 of a market that starts under a position with a
// trailing stop: the advisor says once that its own actions wait, sends nothing meanwhile, says
// once that they go on, and moves the stop again.
TEST(HostTradingOff, AutomatedActionsWaitWhileTradingIsOffAndGoOnAfter) {
  Chart chart(L"OFF", 800, L"--quiet-until-asked --trading-off 30:90");
  ASSERT_TRUE(chart.shown()) << chart.output();
  chart.buyUnderATrailingStop();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  chart.ticksFromNow();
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
  const HWND before = chart.pinned(L"RIN - 900");
  chart.marketOrders(L"0.37");
  ASSERT_FALSE(chart.host().waitForLine("reinitialised").empty()) << chart.output();
  const HWND after = chart.panelAfterReinit(condition.panelAfter, before, condition.samePanel);
  ASSERT_NE(after, nullptr) << chart.output();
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

// Close All of a buy whose stop loss is inside the freeze level, refused on every tick; then the
// trader edits the magic number to 941, whose buy of 0.30 an earlier advisor left open. The old
// key's Close All is not the new key's work: the buy of 0.30 stays open and the frozen buy, no
// longer the panel's, is not tried again.
TEST(HostReinitMagic, TheOldKeysCloseAllDoesNotCloseTheNewKeysOrders) {
  Chart chart(L"RIM", 940,
              L"--quiet-until-asked --freeze-level 300 --manual-buy 0.3:941 --reinit 20:magic:941");
  ASSERT_TRUE(chart.shown()) << chart.output();
  ASSERT_FALSE(chart.host().waitForLine(R"(broker: opened #\d+ buy 0\.30 [^\n]* magic 941 )").empty())
      << chart.output();
  const HWND before = chart.pinned(L"RIM - 940");
  chart.marketOrders(L"0.1");
  chart.inPoints("SL", L"200");
  chart.panel().click("btnBuy");
  const auto frozen = chart.host().waitForLine(R"(broker: opened #(\d+) buy 0\.10 )");
  ASSERT_FALSE(frozen.empty()) << chart.output();
  chart.panel().click("btnCloseAll");
  ASSERT_FALSE(chart.host().waitForLine("refused close #" + frozen[1] + ", error 145").empty())
      << chart.output();
  // The trader answers the refusal's box, then edits the magic number.
  ASSERT_TRUE(eventually([&] { return !dismissReports(chart.host()).empty(); })) << chart.output();
  chart.ticksFromNow();
  ASSERT_FALSE(chart.host().waitForLine("reinitialised").empty()) << chart.output();
  ASSERT_NE(chart.panelAfterReinit(L"RIM - 941", before, false), nullptr) << chart.output();
  EXPECT_TRUE(chart.waitTicks(50)) << chart.output();
  const std::string output = chart.output();
  const std::string afterReinit = output.substr(output.find("reinitialised"));
  EXPECT_EQ(afterReinit.find("broker: closed"), std::string::npos) << output;
  EXPECT_EQ(afterReinit.find("refused close"), std::string::npos) << output;
}

}  // namespace
