#pragma once
// ztm-host.exe with the factory settings and a broker as a test scripts it, its panel shown, and
// what the end-to-end tests read in its journal. Shared by the broker and terminal tests.

#include "support/HostProcess.h"
#include "support/OptionsHands.h"
#include "tools/ztm-host/ChartWindow.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/options/OptionsLayout.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace ztm::testing {

using hostsim::FormControls;
using hostsim::PanelControls;

inline int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

inline long matches(const std::string& text, const char* pattern) {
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
  ~Chart() { EXPECT_TRUE(close()) << host_.output(); }

  // Closed as the trader closes a chart: the advisor stops and the host ends. True once it has.
  bool close() const {
    dismissReports(host_);
    if (HWND chart = FindWindowW(nullptr, (symbol_ + L",M1").c_str())) {
      PostMessageW(chart, WM_CLOSE, 0, 0);
    }
    return host_.ended(60000);
  }

  bool shown() const { return window_ != nullptr; }

  // With --quiet-until-asked: the ticks start now, so that what the host counts in ticks starts
  // once the test has set up what it needs.
  void ticksFromNow() const {
    PostMessageW(FindWindowW(nullptr, (symbol_ + L",M1").c_str()), hostsim::kTicksFromNow, 0, 0);
  }
  const Host& host() const { return host_; }
  std::string output() const { return host_.output(); }
  PanelControls panel() const { return PanelControls(window_); }

  // The panel of this title pinned in this chart; null when there is none.
  HWND pinned(const std::wstring& title) const {
    return FindWindowExW(FindWindowW(nullptr, (symbol_ + L",M1").c_str()), nullptr, nullptr,
                         title.c_str());
  }

  // After the advisor was reinitialised: the panel of this title once it shows in this chart,
  // with `before` (the panel shown until then) gone unless it is `same`; null, with a failure
  // that says which of these did not come and what boxes are up, when that does not come.
  HWND panelAfterReinit(const std::wstring& title, HWND before, bool same) const {
    HWND after = nullptr;
    const bool shown = eventually([&] {
      after = pinned(title);
      return after && IsWindowVisible(after) && (same || !IsWindow(before));
    });
    if (shown) return after;
    const std::string name(title.begin(), title.end());
    ADD_FAILURE() << "after the reinitialisation, the panel " << name
                  << (!after ? " is not in the chart"
                             : IsWindowVisible(after) ? " shows" : " is in the chart, hidden")
                  << (same ? "" : IsWindow(before) ? "; the one before is still there"
                                                   : "; the one before has gone")
                  << boxesShown();
    return nullptr;
  }

  // What the host's boxes on the screen say, a line each, answered: a box nobody answers holds
  // the thread that shows it.
  ::testing::Message boxesShown() const {
    ::testing::Message boxes;
    for (const std::wstring& text : dismissReports(host_)) {
      boxes << "\na box on the screen: " << text;
    }
    return boxes;
  }

  // Market orders of `lot`, with no stop loss, take profit or spread limit unless set after; on
  // the panel the chart showed first, or on `other`.
  void marketOrders(const wchar_t* lot, HWND other = nullptr) const {
    const PanelControls controls(other ? other : window_);
    controls.select("cmbLotMode", 0);
    controls.type("nudLot", lot);
    for (const char* box : {"cbSL", "cbTP", "cbPending", "cbMaxSpread"}) controls.tick(box, false);
  }

  // The stop loss, take profit or pending price (`field`: "SL", "TP" or "Pending") ticked and
  // given in points.
  void inPoints(const std::string& field, const wchar_t* points) const {
    const PanelControls controls = panel();
    controls.tick("cb" + field, true);
    controls.select("cmb" + field, 0);
    controls.type("nud" + field, points);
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
  void buyUnderATrailingStop() const { openUnderATrailingStop("btnBuy", "buy"); }
  // The same, with a sell.
  void sellUnderATrailingStop() const { openUnderATrailingStop("btnSell", "sell"); }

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
  void openUnderATrailingStop(const char* button, const std::string& side) const {
    setOptions([](HWND, const FormControls& options) {
      options.tick("cbTrailingStop", true);
      options.type("nudTrailingStart", L"-1000");
      options.type("nudTrailingDistance", L"100");
      options.type("nudTrailingStep", L"1");
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    marketOrders(L"0.1");
    panel().click(button);
    ASSERT_FALSE(host_.waitForLine(R"(broker: opened #\d+ )" + side).empty()) << output();
  }

  std::wstring symbol_;
  Host host_;
  HWND window_ = nullptr;
};

}  // namespace ztm::testing
