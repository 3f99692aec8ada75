// ztm-host.exe end to end: the shipped advisor drives the panel pinned in the host's chart; a
// trader's actions on the panel's controls reach the simulated broker, whose journal tells what
// it did. And the tester run whose figures say what the library costs per tick, and that a long
// test leaves nothing behind.

#include "support/HostProcess.h"
#include "tools/ztm-host/TraderHands.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ztm::hostsim::PanelControls;
using ztm::testing::Host;
using ztm::testing::dismissReports;
using ztm::testing::eventually;
using ztm::testing::pinnedPanel;

namespace {


double number(const std::string& text) { return std::stod(text); }

constexpr double kPoint = 0.00001;

TEST(HostEndToEnd, OrdersATraderAsksForOnThePanelReachTheBrokerAsAsked) {
  // The factory set by name: another test flags a set of its own current in the shared store.
  Host host(L"--symbol E2E --magic 77 --settings Default");
  ASSERT_TRUE(host.running());
  HWND panel = pinnedPanel(L"E2E,M1", L"E2E - 77");
  ASSERT_NE(panel, nullptr) << "the panel is pinned in the host's chart window\n" << host.output();
  PanelControls controls(panel);

  // A buy whose lot risks 1 % of the 10000 equity at a stop loss of 200 points (1 money per
  // point and lot): 0.50 lots, stops 200 and 400 points from the open price.
  controls.select("cmbLotMode", 1);
  controls.type("nudRisk", L"1");
  controls.tick("cbSL", true);
  controls.select("cmbSL", 0);
  controls.type("nudSL", L"200");
  controls.tick("cbTP", true);
  controls.select("cmbTP", 0);
  controls.type("nudTP", L"400");
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", false);
  controls.tick("cbComment", true);
  controls.type("tbComment", L"risk buy");
  controls.click("btnBuy");
  const std::vector<std::string> buy = host.waitForLine(
      R"(broker: opened #(\d+) buy (\S+) at (\S+) sl (\S+) tp (\S+) magic 77 comment "risk buy")");
  ASSERT_FALSE(buy.empty()) << host.output();
  EXPECT_EQ(buy[2], "0.50");
  EXPECT_NEAR(number(buy[4]), number(buy[3]) - 200 * kPoint, 1e-9);
  EXPECT_NEAR(number(buy[5]), number(buy[3]) + 400 * kPoint, 1e-9);

  // A pending sell at the price 1.09 with a fixed lot of 0.2 and a stop loss of 30 in money:
  // 150 points above its price.
  controls.select("cmbLotMode", 0);
  controls.type("nudLot", L"0.2");
  controls.tick("cbPending", true);
  controls.select("cmbPending", 1);
  controls.type("nudPending", L"1.09");
  controls.select("cmbSL", 2);
  controls.type("nudSL", L"30");
  controls.type("tbComment", L"pending sell");
  controls.click("btnSell");
  const std::vector<std::string> sell = host.waitForLine(
      R"(broker: opened #(\d+) sell-stop (\S+) at (\S+) sl (\S+) tp (\S+) magic 77 comment "pending sell")");
  ASSERT_FALSE(sell.empty()) << host.output();
  EXPECT_EQ(sell[2], "0.20");
  EXPECT_EQ(sell[3], "1.09000");
  EXPECT_EQ(sell[4], "1.09150");
  EXPECT_EQ(sell[5], "1.08600");

  // In preview mode the advisor only tells what it would send.
  controls.tick("cbPreview", true);
  controls.click("btnSell");
  EXPECT_FALSE(host.waitForLine("Preview, not sent: Sell 0.20 lots at 1.09000, stop loss 1.09150").empty())
      << host.output();
  controls.tick("cbPreview", false);

  // Close All: the position closed in full, the pending order deleted.
  controls.click("btnCloseAll");
  EXPECT_FALSE(host.waitForLine("broker: closed 0.50 of #" + buy[1] + " at \\S+\n").empty())
      << host.output();
  EXPECT_FALSE(host.waitForLine("broker: deleted #" + sell[1] + "\n").empty())
      << host.output();

  // A buy above the maximum spread (12 points against 5) is not sent; the advisor says why in an
  // error report on the panel. Execution reports are off in the factory settings: no box for
  // the orders above.
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", true);
  controls.type("nudMaxSpread", L"5");
  controls.click("btnBuy");
  EXPECT_FALSE(host.waitForLine("Buy not sent: the spread of 12 points is above the maximum of 5").empty())
      << host.output();
  std::vector<std::wstring> reports;
  eventually([&] {
    for (const auto& text : dismissReports(host)) reports.push_back(text);
    return !reports.empty();
  }, 10s);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"Buy not sent: the spread of 12 points"), std::wstring::npos)
      << reports[0];

  // Closing the chart removes the advisor, which closes its panel.
  PostMessageW(FindWindowW(nullptr, L"E2E,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << "the host ends with its chart";
  const std::string output = host.output();
  EXPECT_EQ(output.find("refused"), std::string::npos) << output;
  EXPECT_EQ(output.find("opened #", output.find("Preview, not sent")), std::string::npos) << output;
  EXPECT_NE(output.find("Zelvan Trade Manager " ZTM_VERSION " starts for E2E"), std::string::npos)
      << output;
  EXPECT_NE(output.find("stops, reason 4"), std::string::npos) << output;
  EXPECT_NE(output.find("host stopped after"), std::string::npos) << output;
}

// A benchmark, not a timed check: the run prints the figures and the test shows them. What it
// checks is that a long test leaves nothing behind: the string results the advisor copies and
// never frees, as the terminal does, grow nothing.
TEST(HostTester, ThreeHundredThousandTicksGiveTheLibrarysCostAndGrowNothing) {
  // Full speed, as a trader runs a long test: no pacing pause, the panel refreshed rarely.
  Host host(L"--symbol TESTER --magic 5 --tester --tester-speed 10 --ticks 300000");
  ASSERT_TRUE(host.running());
  EXPECT_TRUE(host.ended(240000)) << host.output();
  const std::string output = host.output();
  const std::vector<std::string> figures = host.waitForLine(
      R"(tester: 300000 ticks in .*\n.*library calls .*\n.*string results (\S+) bytes per tick)", 1s);
  ASSERT_FALSE(figures.empty()) << output;
  EXPECT_GT(number(figures[1]), 0) << "every tick asks for the next order command, a string";
  const std::vector<std::string> growth =
      host.waitForLine(R"(tester: private bytes grew (-?\d+) from tick)", 1s);
  ASSERT_FALSE(growth.empty()) << output;
  EXPECT_LT(number(growth[1]), 1 << 20) << "bytes over 200,000 ticks";
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tester: ", 0) == 0) std::cout << line << "\n";
  }
}

// The tester without its visual mode gives the advisor no chart: the panel opens standing free,
// with no box about pinning, and the run goes to its end.
TEST(HostTester, TheNonVisualTesterOpensThePanelWithoutAChartAndWithoutABox) {
  Host host(L"--symbol NVT --magic 9 --tester --non-visual --tester-speed 10 --ticks 20000");
  ASSERT_TRUE(host.running());
  HWND panel = nullptr;
  std::vector<std::wstring> boxes;
  EXPECT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(host)) boxes.push_back(text);
    panel = FindWindowW(nullptr, L"NVT - 9");
    return panel && IsWindowVisible(panel);
  })) << host.output();
  EXPECT_EQ(GetAncestor(panel, GA_PARENT), GetDesktopWindow()) << "standing free";
  EXPECT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(host)) boxes.push_back(text);
    return host.ended(0);
  }, 120s)) << host.output();
  EXPECT_EQ(boxes.size(), 0u) << "no box in a normal run";
  EXPECT_NE(host.output().find("host stopped after 20000 ticks"), std::string::npos)
      << host.output();
}

}  // namespace
