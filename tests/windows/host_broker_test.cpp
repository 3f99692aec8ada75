// The shipped advisor against brokers that are less kind than the plain simulated one: a click
// on Buy, Close All over two positions, a trailing stop, a partial-close level, and what the
// broker did, for each way a real broker refuses or executes.

#include "support/HostProcess.h"
#include "support/OptionsHands.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/options/OptionsLayout.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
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

struct Condition {
  const char* name;
  const wchar_t* broker;   // the host's broker options
  const wchar_t* lot;      // typed in the panel's lot
  int opened;              // orders the broker opened for the one click
  const char* journal;     // what the broker's journal must show as well (a pattern), or ""
  const char* report;      // the advisor's report, once (a pattern)
};

// A fixed lot with a stop loss 200 and a take profit 400 points away.
const Condition kConditions[] = {
    {"market execution: the stops follow the fill", L"--market-execution", L"0.1", 1,
     R"(broker: opened #(\d+) buy 0\.10 at \S+ sl 0\.00000 tp 0\.00000 [\s\S]*broker: modified #\1 sl 1\.\d+ tp 1\.\d+)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a busy trade context once", L"--fault 146:1", L"0.1", 1,
     R"(broker: refused buy [^\n]*error 146\n[^\n]*broker: opened #\d+ buy 0\.10 at \S+ sl 1\.\d+ tp 1\.\d+)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a requote once", L"--fault 138:1", L"0.1", 1,
     R"(broker: refused buy [^\n]*error 138\n[^\n]*broker: opened #\d+ buy 0\.10)",
     R"(Buy #\d+: 0\.10 lots)"},
    {"a busy trade context on every try", L"--fault 146:3", L"0.1", 0, "",
     R"(Buy 0\.10 lots at \S+, stop loss \S+, take profit \S+ failed, error 146)"},
    {"a lot step of 0.001: down to the step, never up", L"--lot-step 0.001 --min-lot 0.001",
     L"0.0157", 1, R"(broker: opened #\d+ buy 0\.015 at)", R"(Buy #\d+: 0\.015 lots)"},
};

class HostBroker : public ::testing::TestWithParam<int> {};

TEST_P(HostBroker, OneClickOnBuyLeavesWhatTheBrokerMustHold) {
  const Condition& condition = kConditions[GetParam()];
  SCOPED_TRACE(condition.name);
  const int magic = 300 + GetParam();
  Host host(L"--symbol BRK --magic " + std::to_wstring(magic) + L" --settings Default " +
            condition.broker);
  ASSERT_TRUE(host.running());
  const std::wstring title = L"BRK - " + std::to_wstring(magic);
  HWND panel = pinnedPanel(L"BRK,M1", title.c_str());
  ASSERT_NE(panel, nullptr) << host.output();
  PanelControls controls(panel);
  controls.select("cmbLotMode", 0);
  controls.type("nudLot", condition.lot);
  controls.tick("cbSL", true);
  controls.select("cmbSL", 0);
  controls.type("nudSL", L"200");
  controls.tick("cbTP", true);
  controls.select("cmbTP", 0);
  controls.type("nudTP", L"400");
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", false);
  controls.click("btnBuy");

  ASSERT_FALSE(host.waitForLine(condition.report).empty()) << host.output();
  const std::string output = host.output();
  EXPECT_EQ(count(output, "broker: opened #"), condition.opened) << output;
  if (*condition.journal) {
    EXPECT_FALSE(host.waitForLine(condition.journal, 1s).empty()) << output;
  }
  const std::regex report(condition.report);
  EXPECT_EQ(std::distance(std::sregex_iterator(output.begin(), output.end(), report),
                          std::sregex_iterator()),
            1)
      << "one report for the click\n" << output;
  dismissReports(host);
  PostMessageW(FindWindowW(nullptr, L"BRK,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostBroker,
                         ::testing::Range(0, static_cast<int>(std::size(kConditions))));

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
  const int magic = 400 + GetParam();
  Host host(L"--symbol BSK --magic " + std::to_wstring(magic) + L" --settings Default " +
            condition.broker);
  ASSERT_TRUE(host.running());
  const std::wstring title = L"BSK - " + std::to_wstring(magic);
  HWND panel = pinnedPanel(L"BSK,M1", title.c_str());
  ASSERT_NE(panel, nullptr) << host.output();
  PanelControls controls(panel);
  controls.select("cmbLotMode", 0);
  controls.type("nudLot", L"0.1");
  controls.tick("cbSL", false);
  controls.tick("cbTP", false);
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", false);
  controls.click("btnBuy");
  const std::vector<std::string> first = host.waitForLine(R"(broker: opened #(\d+) buy)");
  ASSERT_FALSE(first.empty()) << host.output();
  controls.click("btnBuy");
  const std::vector<std::string> second =
      host.waitForLine(R"(broker: opened #\d+ [\s\S]*broker: opened #(\d+) buy)");
  ASSERT_FALSE(second.empty()) << host.output();

  controls.click("btnCloseAll");
  const std::vector<std::string> closes = host.waitForLine(
      "broker: closed 0.10 of #" + first[1] + R"( [\s\S]*broker: closed 0\.10 of #)" +
      second[1] + " ");
  EXPECT_FALSE(closes.empty()) << "both closed, the older first\n" << host.output();
  const std::string output = host.output();
  EXPECT_EQ(count(output, "broker: refused close"), condition.refusals) << output;
  const int told = count(output, "Closing 0.10 lots of #" + first[1] + " failed, error 146");
  EXPECT_EQ(told, condition.refusals) << "each refusal in the journal\n" << output;
  std::vector<std::wstring> boxes;
  for (int look = 0; look < 20; ++look) {
    for (const auto& text : dismissReports(host)) boxes.push_back(text);
    Sleep(50);
  }
  EXPECT_EQ(boxes.size(), condition.refusals > 0 ? 1u : 0u) << "a repeated refusal told once";
  PostMessageW(FindWindowW(nullptr, L"BSK,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostBasket,
                         ::testing::Range(0, static_cast<int>(std::size(kBaskets))));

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
  const int magic = 500 + GetParam();
  Host host(L"--symbol TRL --magic " + std::to_wstring(magic) + L" --settings Default " +
            condition.broker);
  ASSERT_TRUE(host.running());
  const std::wstring title = L"TRL - " + std::to_wstring(magic);
  HWND panelWindow = pinnedPanel(L"TRL,M1", title.c_str());
  ASSERT_NE(panelWindow, nullptr) << host.output();
  PanelControls panel(panelWindow);
  HWND optionsWindow = ztm::testing::openOptions(panel);
  ASSERT_NE(optionsWindow, nullptr) << host.output();
  FormControls options(optionsWindow, ztm::ui::buildOptionsForm());
  options.tick("cbTrailingStop", true);
  options.type("nudTrailingStart", L"-1000");
  options.type("nudTrailingDistance", L"100");
  options.type("nudTrailingStep", L"1");
  PostMessageW(options.find("btnSave"), BM_CLICK, 0, 0);
  ASSERT_TRUE(eventually([&] { return !IsWindow(optionsWindow); })) << "Ok closes the options";

  panel.select("cmbLotMode", 0);
  panel.type("nudLot", L"0.1");
  panel.tick("cbSL", false);
  panel.tick("cbTP", false);
  panel.tick("cbPending", false);
  panel.tick("cbMaxSpread", false);
  panel.click("btnBuy");
  ASSERT_FALSE(host.waitForLine(R"(broker: opened #\d+ buy)").empty()) << host.output();
  std::vector<std::wstring> boxes;
  const auto refusals = [&host] { return count(host.output(), "broker: refused modify"); };
  if (condition.refusals > 0) {
    EXPECT_TRUE(eventually([&] {
      for (const auto& text : dismissReports(host)) boxes.push_back(text);
      return refusals() >= condition.refusals;
    }, 60s)) << host.output();
  }
  if (condition.modifiedAfter) {
    EXPECT_FALSE(host.waitForLine(R"(broker: modified #\d+ sl 1\.\d+)").empty()) << host.output();
  } else {
    // Fifty ticks more after it was told: time for the advisor to have sent it, had it.
    EXPECT_FALSE(host.waitForLine(condition.told).empty()) << host.output();
    const std::string shown = host.output();
    const std::regex tickLine(R"(tick (\d+) )");
    int lastTick = 0;
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), tickLine);
         it != std::sregex_iterator(); ++it) {
      lastTick = std::stoi((*it)[1].str());
    }
    EXPECT_FALSE(host.waitForLine("tick " + std::to_string(lastTick + 50) + " ").empty())
        << host.output();
    EXPECT_EQ(count(host.output(), "broker: modified"), 0) << host.output();
  }
  for (int look = 0; look < 20; ++look) {
    for (const auto& text : dismissReports(host)) boxes.push_back(text);
    Sleep(50);
  }
  const std::string output = host.output();
  EXPECT_EQ(refusals(), condition.refusals) << output;
  const std::regex told(condition.told);
  EXPECT_GE(std::distance(std::sregex_iterator(output.begin(), output.end(), told),
                          std::sregex_iterator()),
            1)
      << output;
  EXPECT_EQ(boxes.size(), 1u) << "told once\n" << output;
  PostMessageW(FindWindowW(nullptr, L"TRL,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostTrailing,
                         ::testing::Range(0, static_cast<int>(std::size(kTrailing))));

struct PartialCloseCondition {
  const char* name;
  const wchar_t* broker;
};

// A level at -1 point closing half, which a fresh buy reaches at once (its spread is a loss):
// whatever the broker writes in the rest's comment, the level closes once.
const PartialCloseCondition kPartialCloses[] = {
    {"the rest's comment says from #ticket", L""},
    {"the rest keeps the original comment", L"--rest-keeps-comment"},
};

class HostPartialClose : public ::testing::TestWithParam<int> {};

TEST_P(HostPartialClose, ALevelClosesOncePerPosition) {
  const PartialCloseCondition& condition = kPartialCloses[GetParam()];
  SCOPED_TRACE(condition.name);
  const int magic = 600 + GetParam();
  Host host(L"--symbol PCL --magic " + std::to_wstring(magic) + L" --settings Default " +
            condition.broker);
  ASSERT_TRUE(host.running());
  const std::wstring title = L"PCL - " + std::to_wstring(magic);
  HWND panelWindow = pinnedPanel(L"PCL,M1", title.c_str());
  ASSERT_NE(panelWindow, nullptr) << host.output();
  PanelControls panel(panelWindow);
  HWND optionsWindow = ztm::testing::openOptions(panel);
  ASSERT_NE(optionsWindow, nullptr) << host.output();
  ztm::testing::addLevel(optionsWindow, L"-1");
  ASSERT_FALSE(HasFatalFailure());
  FormControls options(optionsWindow, ztm::ui::buildOptionsForm());
  PostMessageW(options.find("btnSave"), BM_CLICK, 0, 0);
  ASSERT_TRUE(eventually([&] { return !IsWindow(optionsWindow); })) << "Ok closes the options";

  panel.select("cmbLotMode", 0);
  panel.type("nudLot", L"0.5");
  for (const char* box : {"cbSL", "cbTP", "cbPending", "cbMaxSpread"}) panel.tick(box, false);
  panel.click("btnBuy");
  const std::vector<std::string> closed =
      host.waitForLine(R"(broker: closed 0\.25 of #\d+ at \S+, rest #\d+\n[\s\S]*?tick (\d+) )");
  ASSERT_FALSE(closed.empty()) << host.output();
  // Fifty ticks on, the rest is still whole.
  EXPECT_FALSE(host.waitForLine("tick " + std::to_string(std::stoi(closed[1]) + 50) + " ").empty())
      << host.output();
  EXPECT_EQ(count(host.output(), "broker: closed"), 1) << host.output();
  dismissReports(host);
  PostMessageW(FindWindowW(nullptr, L"PCL,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

INSTANTIATE_TEST_SUITE_P(Conditions, HostPartialClose,
                         ::testing::Range(0, static_cast<int>(std::size(kPartialCloses))));

// No tick at all after the panel opens, as over a weekend: every click on Buy still reaches the
// broker, through the advisor's timer. A benchmark too, not a timed check: it prints the time
// from the click to the broker's order.
TEST(HostQuietMarket, EveryClickReachesTheBrokerWithoutATick) {
  Host host(L"--symbol QUI --magic 700 --settings Default --quiet-after 0");
  ASSERT_TRUE(host.running());
  HWND panelWindow = pinnedPanel(L"QUI,M1", L"QUI - 700");
  ASSERT_NE(panelWindow, nullptr) << host.output();
  PanelControls panel(panelWindow);
  panel.select("cmbLotMode", 0);
  panel.type("nudLot", L"0.1");
  for (const char* box : {"cbSL", "cbTP", "cbPending", "cbMaxSpread"}) panel.tick(box, false);
  constexpr int kClicks = 30;
  std::vector<double> waits;
  for (int click = 1; click <= kClicks; ++click) {
    const auto clicked = std::chrono::steady_clock::now();
    panel.click("btnBuy");
    ASSERT_TRUE(eventually([&] { return count(host.output(), "broker: opened #") >= click; }, 10s))
        << "click " << click << "\n" << host.output();
    waits.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count());
  }
  EXPECT_EQ(host.output().find("\ntick "), std::string::npos) << "no tick came";
  std::sort(waits.begin(), waits.end());
  std::cout << "click to order without ticks: median " << waits[kClicks / 2] << " ms, worst "
            << waits.back() << " ms over " << kClicks << " clicks\n";
  dismissReports(host);
  PostMessageW(FindWindowW(nullptr, L"QUI,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
}

}  // namespace
