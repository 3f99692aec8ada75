// Rows of the panel and the layout pass that stacks them, sizes tcMain and the window, and
// places the controls under the tab control.

#include "ui/panel/PanelRows.h"

#include "support/HostFixture.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/DisplayPanel.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/RowToggles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ztm::testing {
namespace {

using ui::DisplayPanel;
using ui::PanelRows;
using ui::PixelSize;

constexpr int kWindow = DisplayPanel::kWindowGroup;

// Test harness that builds a fresh panel form, wraps it in PanelRows and collects every text
// PanelRows reports through its callback into reports. Members are constructed in declaration
// order, so form and reports already exist when rows is built from *form and from the lambda that
// writes to reports.
struct Rows {
  // isTesting defaults to true, the tester case. With false, the TesterSpeed row is held hidden
  // whatever its stored flag says, as TesterSpeedItemInTheTesterAndOutside checks.
  explicit Rows(bool isTesting = true)
      : form(ui::buildPanelForm()),
        rows(*form, isTesting, [this](const std::string& text) { reports.push_back(text); }) {
    // The fixed rows are loaded here, before any test step. The controls keep their design places
    // until a test calls windowRedraw or toggleRow; MissingRowOrControlIsReportedWithTheRowNumber
    // relies on those design places.
    rows.loadPanelSettings();
  }
  ui::Control& at(const std::string& name) const { return form->get<ui::Control>(name); }
  // Only the top edge is read, because rows stack vertically and every layout assertion compares y
  // values.
  int y(const std::string& name) const { return at(name).bounds().y; }
  ui::MenuItem& item(const std::string& name) const { return form->get<ui::MenuItem>(name); }
  // Changes the selected tcMain page, as a click would. Tests that expect this to lay the new page
  // out call followPageChanges beforehand.
  void select(int page) const { form->get<ui::TabControl>("tcMain").setSelectedIndex(page); }
  // The rows as the factory settings set shows them.
  void factory() {
    // Pending, Slippage and Comment are hidden on both pages. Each test follows factory() with
    // windowRedraw or toggleRow before it reads any place.
    for (const char* hidden : {"Pending", "Slippage", "Comment"}) {
      rows.setRowShown(0, hidden, false);
      rows.setRowShown(1, hidden, false);
    }
    rows.setRowShown(kWindow, "ClosePending", false);
    rows.setRowShown(kWindow, "CloseOpened", false);
    rows.setRowShown(kWindow, "CloseAll", true);
    rows.setRowShown(kWindow, "AlwaysOnTop", true);
    rows.setRowShown(kWindow, "TesterSpeed", true);
  }

  std::unique_ptr<ui::Form> form;
  std::vector<std::string> reports;
  PanelRows rows;
};

// Each entry reads "group/number name shown|hidden: controls". Row numbers restart at 0 in every
// group, giving 9 rows on page 0, 6 window rows and 10 rows on page 1. Page 1 has its own Risk row
// with a lot mode for each side, while page 0 keeps cmbLotMode and nudRisk in the Lot row.
TEST(PanelRows, LoadBuildsTheTwentyFiveFixedRowsInOrder) {
  // "*" marks a control whose enabled flag starts false.
  const std::vector<std::string> expected = {
      "0/0 SumPL shown: lblSumPL, lblSumLots",
      "0/1 Preview shown: cbPreview",
      "0/2 Pending shown: cbPending, *nudPending, *cmbPending",
      "0/3 Lot shown: lblLot, nudLot, cmbLotMode, *nudRisk",
      "0/4 SL shown: cbSL, *nudSL, *cmbSL",
      "0/5 TP shown: cbTP, *nudTP, *cmbTP",
      "0/6 Slippage shown: cbSlippage, *nudSlippage",
      "0/7 MaxSpread shown: cbMaxSpread, *nudMaxSpread",
      "0/8 Comment shown: cbComment, *tbComment",
      "-1/0 TcMain shown: tcMain",
      "-1/1 CloseOpened hidden: btnCloseBuy, btnCloseSell",
      "-1/2 ClosePending hidden: btnClosePendingBuy, btnClosePendingSell",
      "-1/3 CloseAll shown: btnCloseAll",
      "-1/4 AlwaysOnTop hidden: cbAlwaysOnTop, cbPin, lblLastTick",
      "-1/5 TesterSpeed shown: lblSpeed, tbSpeed",
      "1/0 SumPL shown: lblSumPLTab2, lblSumLotsTab2",
      "1/1 Preview shown: cbPreviewBuyTab2, cbPreviewSellTab2",
      "1/2 Pending shown: cbPendingSell, *nudPendingSell, *cmbPendingTab2, cbPendingBuy, "
      "*nudPendingBuy",
      "1/3 Lot shown: lblLotSell, nudLotSell, lblLotBuy, nudLotBuy",
      "1/4 Risk shown: cmbLotModeSell, *nudRiskSell, cmbLotModeBuy, *nudRiskBuy",
      "1/5 SL shown: cbSLSell, *nudSLSell, *cmbSLTab2, cbSLBuy, *nudSLBuy",
      "1/6 TP shown: cbTPSell, *nudTPSell, *cmbTPTab2, cbTPBuy, *nudTPBuy",
      "1/7 Slippage shown: cbSlippageSell, *nudSlippageSell, cbSlippageBuy, *nudSlippageBuy",
      "1/8 MaxSpread shown: cbMaxSpreadSell, *nudMaxSpreadSell, cbMaxSpreadBuy, "
      "*nudMaxSpreadBuy",
      "1/9 Comment shown: cbCommentSell, *tbCommentSell, cbCommentBuy, *tbCommentBuy",
  };
  Rows r;
  std::vector<std::string> actual;
  // panelSettings yields page 0, then the window group, then page 1, and the comparison with
  // expected depends on that order.
  for (const DisplayPanel& row : r.rows.panelSettings()) actual.push_back(ui::toString(row));
  EXPECT_EQ(actual, expected);

  // A second load starts afresh.
  r.rows.setRowShown(0, "SL", false);
  // Reloading replaces the list instead of appending to it, so the size stays 25 and the SL flag
  // set just before is reset to shown.
  r.rows.loadPanelSettings();
  ASSERT_EQ(r.rows.panelSettings().size(), 25u);
  EXPECT_TRUE(r.rows.row(0, "SL")->show);
}

// Only the row number is compared. Pending on page 0 and ClosePending in the window group both
// have number 2 and compare equal, so the group and the name break no ties. A null row sorts
// before any row, and two nulls are equal.
TEST(PanelRows, ComparerOrdersByNumberWithMissingRowsFirst) {
  const DisplayPanel two(2, "Pending", true, {}, 0);
  const DisplayPanel three(3, "Lot", false, {}, 1);
  const DisplayPanel otherTwo(2, "ClosePending", false, {}, kWindow);
  struct Case { const DisplayPanel* x; const DisplayPanel* y; int sign; };
  const Case cases[] = {
      {nullptr, nullptr, 0}, {nullptr, &two, -1}, {&two, nullptr, 1}, {&two, &three, -1},
      {&three, &two, 1},     {&two, &otherTwo, 0}, {&two, &two, 0},
  };
  ui::DisplayPanelComparer comparer;
  for (const Case& c : cases) {
    const int result = comparer.Compare(c.x, c.y);
    // Compare may return any magnitude, so only its sign is checked against the case.
    EXPECT_EQ((result > 0) - (result < 0), c.sign)
        << (c.x ? c.x->name : "null") << " vs " << (c.y ? c.y->name : "null");
  }
  // The call operator works as a less-than predicate: 2 comes before 3, and 3 does not come before
  // 2.
  EXPECT_TRUE(comparer(two, three));
  EXPECT_FALSE(comparer(three, two));
}

TEST(PanelRows, CheckMarksFollowTheRowsOnceLoaded) {
  Rows inTester(true);
  Rows outside(false);
  // rowToggles pairs each menu item with a group and a row name. Once the rows are loaded, every
  // item's check mark equals that row's show flag.
  for (const auto& toggle : ui::rowToggles()) {
    EXPECT_EQ(inTester.item(std::string(toggle.item)).checked(),
              inTester.rows.row(toggle.tabNumber, toggle.row)->show)
        << toggle.item;
  }
  EXPECT_TRUE(inTester.item("showCloseAllcmsMain").checked()) << "row CloseAll starts shown";
  EXPECT_FALSE(inTester.item("showClosePendingcmsMain").checked());
  EXPECT_TRUE(inTester.item("showTesterSpeedcmsMain").visible());
  EXPECT_TRUE(inTester.rows.row(kWindow, "TesterSpeed")->show);

  // Outside the tester the TesterSpeed item is not offered at all, and its row reads hidden.
  EXPECT_FALSE(outside.item("showTesterSpeedcmsMain").visible());
  EXPECT_FALSE(outside.rows.row(kWindow, "TesterSpeed")->show);
}

// The worked example: page "Default", the factory rows, design heights.
TEST(PanelRows, FactoryLayoutOfPageDefault) {
  // Both modes give the same places. They differ only in whether the speed row shows and in the
  // outer height, 415 against 394, the 21 pixels taken by that row.
  for (bool isTesting : {true, false}) {
    SCOPED_TRACE(isTesting ? "in the tester" : "outside the tester");
    Rows r(isTesting);
    r.factory();
    r.rows.windowRedraw();

    struct Place { const char* control; int y; bool visible; };
    // Each row sits at the previous visible row's y plus that row's first control height plus 8.
    // For example, cbPreview at 111 is 90 + 13 + 8. A hidden row keeps the y where it would be and
    // goes invisible, so hidden Pending shares 136 with Lot and hidden Slippage shares 207 with
    // MaxSpread. The controls under the tab control start at tcMain's bottom, 25 + 262, plus 8,
    // which gives 295.
    const Place places[] = {
        {"lblSumPL", 90, true},         {"lblSumLots", 90, true},
        {"cbPreview", 111, true},       {"cbPending", 136, false},
        {"nudPending", 136, false},     {"cmbPending", 136, false},
        {"lblLot", 136, true},          {"nudLot", 136, true},
        {"nudRisk", 136, true},         {"cbSL", 157, true},
        {"cmbSL", 157, true},           {"cbTP", 182, true},
        {"cbSlippage", 207, false},     {"nudSlippage", 207, false},
        {"cbMaxSpread", 207, true},     {"cbComment", 232, false},
        {"tbComment", 232, false},      {"btnCloseBuy", 295, false},
        {"btnCloseSell", 295, false},   {"btnClosePendingBuy", 295, false},
        {"btnClosePendingSell", 295, false}, {"btnCloseAll", 295, true},
        {"cbAlwaysOnTop", 339, true},   {"cbPin", 339, true},
        {"lblLastTick", 339, true},     {"lblSpeed", 364, isTesting},
        {"tbSpeed", 364, isTesting},
    };
    for (const Place& place : places) {
      EXPECT_EQ(r.y(place.control), place.y) << place.control;
      EXPECT_EQ(r.at(place.control).visible(), place.visible) << place.control;
    }
    EXPECT_EQ(r.at("tcMain").bounds(), (ui::Rect{5, 25, 215, 262}));
    // A page is inset from tcMain, at (4,22) and 207×236 inside tcMain's 215×262.
    EXPECT_EQ(r.at("tp2").bounds(), (ui::Rect{4, 22, 207, 236})) << "pages fill tcMain";

    const PixelSize outer{230, isTesting ? 415 : 394};
    EXPECT_EQ(r.rows.windowSize(), outer);
    // The Form holds the client area: the outer size less the design frame.
    const ui::Rect client = r.form->bounds();
    EXPECT_EQ(client.width, outer.width - PanelRows::kDesignFrame.width);
    EXPECT_EQ(client.height, outer.height - PanelRows::kDesignFrame.height);
    // An empty reports list means every row and control named in the rows was found.
    EXPECT_TRUE(r.reports.empty());
  }
}

TEST(PanelRows, ControlsUnderTheTabControlFollowTheSelectedPage) {
  struct Place { const char* control; int x; int width; };
  struct Case {
    int page;
    int outerWidth;
    std::vector<Place> places;
  };
  // Selecting page 1 widens the window to 370 and tcMain to 355. Right-hand controls move from x
  // 110 to 246 and the left margin goes from 8 to 12. btnCloseAll stretches from 199 to 331, while
  // cbPin and tbSpeed keep the same x and width on both pages.
  const Case cases[] = {
      {0, 230,
       {{"btnCloseSell", 8, 97}, {"btnCloseBuy", 110, 97}, {"btnClosePendingSell", 8, 97},
        {"btnClosePendingBuy", 110, 97}, {"btnCloseAll", 8, 199}, {"cbAlwaysOnTop", 8, 58},
        {"lblLastTick", 144, 63}, {"lblSpeed", 8, 69}, {"cbPin", 74, 41}, {"tbSpeed", 81, 130},
        {"tcMain", 5, 215}}},
      {1, 370,
       {{"btnCloseSell", 12, 97}, {"btnCloseBuy", 246, 97}, {"btnClosePendingSell", 12, 97},
        {"btnClosePendingBuy", 246, 97}, {"btnCloseAll", 12, 331}, {"cbAlwaysOnTop", 12, 58},
        {"lblLastTick", 280, 63}, {"lblSpeed", 12, 69}, {"cbPin", 74, 41}, {"tbSpeed", 81, 130},
        {"tcMain", 5, 355}}},
  };
  Rows r;
  r.factory();
  r.rows.followPageChanges();
  r.rows.windowRedraw();
  // Back and forth: each page's width holds whichever page came before.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE("page " + std::to_string(c.page));
      r.select(c.page);
      EXPECT_EQ(r.rows.windowSize().width, c.outerWidth);
      for (const Place& place : c.places) {
        EXPECT_EQ(r.at(place.control).bounds().x, place.x) << place.control;
        EXPECT_EQ(r.at(place.control).bounds().width, place.width) << place.control;
      }
    }
  }
}

TEST(PanelRows, FirstPassSettlesTheWidthWhateverTheStartingFrame) {
  // Whatever frame is set before the first pass, including zero, the outer width comes out at 230.
  // The client is that width less the frame.
  for (PixelSize frame : {PixelSize{6, 29}, PixelSize{16, 39}, PixelSize{0, 0}}) {
    Rows r;
    r.rows.setFrameSize(frame);
    r.rows.windowRedraw();
    EXPECT_EQ(r.rows.windowSize().width, 230) << frame.width;
    EXPECT_EQ(r.form->bounds().width, 230 - frame.width) << frame.width;
  }
}

TEST(PanelRows, NewFrameKeepsTheOuterSizeAndGivesTheClientTheRest) {
  Rows r;
  r.factory();
  r.rows.windowRedraw();
  // A new frame after a pass keeps the outer 230×415 and shrinks the client to 230-16=214 by
  // 415-39=376. The following redraw leaves the outer size unchanged.
  r.rows.setFrameSize({16, 39});
  EXPECT_EQ(r.rows.windowSize(), (PixelSize{230, 415}));
  EXPECT_EQ(r.form->bounds().width, 214);
  EXPECT_EQ(r.form->bounds().height, 376);
  r.rows.windowRedraw();
  EXPECT_EQ(r.rows.windowSize(), (PixelSize{230, 415}));
}

TEST(PanelRows, HidingARowMovesEverythingBelowUpByItsHeight) {
  struct Case {
    const char* item;
    int page;
    int delta;  // the row's first control's height + 8
    std::vector<const char*> below;
    std::vector<const char*> above;
  };
  // For example, Preview's delta is 25 because cbPreview is 17 high, and Lot's is 21 because
  // lblLot is 13 high. On page 1, Risk gives 29 from its 21-high first control.
  const Case cases[] = {
      {"tsmiShowPreview", 0, 25, {"lblLot", "cbSL", "cbTP", "cbMaxSpread"}, {"lblSumPL"}},
      {"tsmiShowLot", 0, 21, {"cbSL", "cbTP", "cbMaxSpread", "cbComment"}, {"cbPreview"}},
      {"tsmiShowSL", 0, 25, {"cbTP", "cbMaxSpread"}, {"cbPreview", "lblLot", "nudRisk"}},
      {"showLotToolStripMenuItem", 1, 21, {"cmbLotModeSell", "cbSLBuy", "cbMaxSpreadSell"},
       {"cbPreviewBuyTab2"}},
      {"showRiskToolStripMenuItem", 1, 29, {"cbSLSell", "nudTPBuy"}, {"nudLotSell"}},
  };
  // These controls are placed after tcMain's bottom edge, so they move by the same delta as the
  // rows below the hidden one.
  const std::vector<const char*> underTabs = {"btnCloseAll", "cbAlwaysOnTop", "lblLastTick",
                                              "lblSpeed", "tbSpeed"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Rows r;
    r.factory();
    r.rows.followPageChanges();
    r.select(c.page);
    r.rows.windowRedraw();
    std::map<std::string, int> before;
    for (auto* name : c.below) before[name] = r.y(name);
    for (auto* name : c.above) before[name] = r.y(name);
    for (auto* name : underTabs) before[name] = r.y(name);
    const int tabHeight = r.at("tcMain").bounds().height;
    const int windowHeight = r.rows.windowSize().height;

    // toggleRow returns true only for an item it knows, and it lays the page out again at once.
    ASSERT_TRUE(r.rows.toggleRow(c.item));
    for (auto* name : c.below) EXPECT_EQ(r.y(name), before[name] - c.delta) << name;
    for (auto* name : c.above) EXPECT_EQ(r.y(name), before[name]) << name;
    for (auto* name : underTabs) EXPECT_EQ(r.y(name), before[name] - c.delta) << name;
    EXPECT_EQ(r.at("tcMain").bounds().height, tabHeight - c.delta);
    EXPECT_EQ(r.rows.windowSize().height, windowHeight - c.delta);

    // The second toggle shows the row again and puts every place and the window height back
    // exactly.
    ASSERT_TRUE(r.rows.toggleRow(c.item));
    for (auto* name : c.below) EXPECT_EQ(r.y(name), before[name]) << name << " back";
    EXPECT_EQ(r.rows.windowSize().height, windowHeight);
  }
}

TEST(PanelRows, HiddenRowStaysInPlaceInvisibleAndReturnsVisible) {
  Rows r;
  r.factory();
  r.rows.windowRedraw();
  ASSERT_TRUE(r.rows.toggleRow("tsmiShowSL"));
  for (const char* name : {"cbSL", "nudSL", "cmbSL"}) {
    EXPECT_FALSE(r.at(name).visible()) << name;
    // The hidden row's controls still get a y, at the place the row would have held.
    EXPECT_EQ(r.y(name), 157) << name << ": placed, invisible, where the row would be";
  }
  EXPECT_EQ(r.y("cbTP"), 157) << "the next row takes its place";
  ASSERT_TRUE(r.rows.toggleRow("tsmiShowSL"));
  for (const char* name : {"cbSL", "nudSL", "cmbSL"}) {
    EXPECT_TRUE(r.at(name).visible()) << name;
    EXPECT_EQ(r.y(name), 157) << name;
  }
  EXPECT_EQ(r.y("cbTP"), 182);
}

TEST(PanelRows, EveryOptionalRowHiddenLeavesTcMainUnderSumPL) {
  struct Case { int page; std::vector<const char*> items; int height; const char* sumPL; };
  // Every optional row is hidden and SumPL has no item, so only SumPL remains. tcMain's height is
  // SumPL's y plus lblSumPL's 13 plus 8 plus 30. Page 1's SumPL sits one pixel lower, at 91.
  const Case cases[] = {
      {0,
       {"tsmiShowPreview", "tsmiShowPending", "tsmiShowLot", "tsmiShowSL", "tsmiShowTP",
        "tsmiShowSlippage", "tsmiShowMaxSpread", "tsmiShowComment"},
       90 + 13 + 8 + 30, "lblSumPL"},
      {1,
       {"showPreviewToolStripMenuItem", "showPendingToolStripMenuItem",
        "showLotToolStripMenuItem", "showRiskToolStripMenuItem", "showSLToolStripMenuItem",
        "showTPToolStripMenuItem", "showSlippageToolStripMenuItem",
        "showMaxSpreadToolStripMenuItem", "showCommentToolStripMenuItem"},
       91 + 13 + 8 + 30, "lblSumPLTab2"},
  };
  for (const Case& c : cases) {
    Rows r;
    r.rows.followPageChanges();
    r.select(c.page);
    for (const char* item : c.items) ASSERT_TRUE(r.rows.toggleRow(item)) << item;
    EXPECT_EQ(r.at("tcMain").bounds().height, c.height) << c.page;
    EXPECT_EQ(r.y(c.sumPL), c.page == 0 ? 90 : 91) << "the top row keeps its place";
    // The controls under tcMain begin 8 below its bottom, 25 + height.
    EXPECT_EQ(r.y("btnCloseAll"), 25 + c.height + 8) << c.page;
  }
}

TEST(PanelRows, RowAfterHiddenRowsSitsDirectlyUnderSumPL) {
  struct Case { int page; std::vector<const char*> items; const char* control; int y; };
  // The first visible row after hidden ones lands at SumPL's y + 13 + 8: 111 on page 0 and 112 on
  // page 1.
  const Case cases[] = {
      {0, {"tsmiShowPreview", "tsmiShowPending", "tsmiShowLot"}, "cbSL", 111},
      {0, {"tsmiShowPreview"}, "cbPending", 111},
      {1, {"showPreviewToolStripMenuItem", "showPendingToolStripMenuItem",
           "showLotToolStripMenuItem", "showRiskToolStripMenuItem"}, "nudSLBuy", 112},
  };
  for (const Case& c : cases) {
    Rows r;
    r.rows.followPageChanges();
    r.select(c.page);
    for (const char* item : c.items) ASSERT_TRUE(r.rows.toggleRow(item)) << item;
    EXPECT_EQ(r.y(c.control), c.y) << c.control;
    EXPECT_TRUE(r.at(c.control).visible()) << c.control;
  }
}

TEST(PanelRows, EachMenuItemTogglesItsRowAndCheckMarkTogether) {
  struct Case { const char* item; int group; const char* row; };
  const Case cases[] = {
      {"tsmiShowPreview", 0, "Preview"},
      {"tsmiShowPending", 0, "Pending"},
      {"tsmiShowLot", 0, "Lot"},
      {"tsmiShowSL", 0, "SL"},
      {"tsmiShowTP", 0, "TP"},
      {"tsmiShowSlippage", 0, "Slippage"},
      {"tsmiShowMaxSpread", 0, "MaxSpread"},
      {"tsmiShowComment", 0, "Comment"},
      {"showPreviewToolStripMenuItem", 1, "Preview"},
      {"showPendingToolStripMenuItem", 1, "Pending"},
      {"showLotToolStripMenuItem", 1, "Lot"},
      {"showRiskToolStripMenuItem", 1, "Risk"},
      {"showSLToolStripMenuItem", 1, "SL"},
      {"showTPToolStripMenuItem", 1, "TP"},
      {"showSlippageToolStripMenuItem", 1, "Slippage"},
      {"showMaxSpreadToolStripMenuItem", 1, "MaxSpread"},
      {"showCommentToolStripMenuItem", 1, "Comment"},
      {"showCloseMarketcmsMain", kWindow, "CloseOpened"},
      {"showClosePendingcmsMain", kWindow, "ClosePending"},
      {"showCloseAllcmsMain", kWindow, "CloseAll"},
      {"showAlwaysOnTopcmsMain", kWindow, "AlwaysOnTop"},
      {"showTesterSpeedcmsMain", kWindow, "TesterSpeed"},
  };
  Rows r;
  r.factory();
  // Window items carry kWindow, which is negative, so no page is selected for them.
  r.rows.followPageChanges();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    if (c.group >= 0) r.select(c.group);
    // The pointer is read again after each toggle, so toggleRow must change the row in place
    // without rebuilding the list.
    const DisplayPanel* row = r.rows.row(c.group, c.row);
    ASSERT_NE(row, nullptr);
    const ui::Control& first = r.at(row->controls.front().name);
    // The first toggle flips the flag and the second restores it. The check mark, the flag and the
    // visibility of the row's first control change together each time.
    for (bool expected : {!row->show, row->show}) {
      ASSERT_TRUE(r.rows.toggleRow(c.item));
      EXPECT_EQ(r.item(c.item).checked(), expected);
      EXPECT_EQ(row->show, expected);
      EXPECT_EQ(first.visible(), expected) << "laid out again at once";
    }
  }
  // No other row moved its flag along the way.
  EXPECT_EQ(ui::toString(*r.rows.row(0, "Pending")), "0/2 Pending hidden: cbPending, "
                                                     "*nudPending, *cmbPending");
  // A menu item that toggles no row, and a control name, both return false without any change.
  EXPECT_FALSE(r.rows.toggleRow("orderTableToolStripMenuItem"));
  EXPECT_FALSE(r.rows.toggleRow("nudSL"));
}

TEST(PanelRows, TesterSpeedItemInTheTesterAndOutside) {
  Rows inTester(true);
  inTester.rows.windowRedraw();
  ASSERT_TRUE(inTester.item("showTesterSpeedcmsMain").checked());
  ASSERT_TRUE(inTester.at("tbSpeed").visible());
  // The item hides both controls of the speed row, not only tbSpeed.
  ASSERT_TRUE(inTester.rows.toggleRow("showTesterSpeedcmsMain"));
  EXPECT_FALSE(inTester.item("showTesterSpeedcmsMain").checked());
  EXPECT_FALSE(inTester.at("tbSpeed").visible());
  EXPECT_FALSE(inTester.at("lblSpeed").visible());
  ASSERT_TRUE(inTester.rows.toggleRow("showTesterSpeedcmsMain"));
  EXPECT_TRUE(inTester.item("showTesterSpeedcmsMain").checked());
  EXPECT_TRUE(inTester.at("tbSpeed").visible());

  Rows outside(false);
  outside.rows.setRowShown(kWindow, "TesterSpeed", true);
  outside.rows.windowRedraw();
  // The redraw forces the row hidden outside the tester even after setRowShown(true). The menu
  // check mark still shows the stored flag.
  EXPECT_FALSE(outside.rows.row(kWindow, "TesterSpeed")->show) << "whatever the settings say";
  EXPECT_TRUE(outside.item("showTesterSpeedcmsMain").checked()) << "the stored flag is kept";
  EXPECT_FALSE(outside.at("tbSpeed").visible());
  EXPECT_FALSE(outside.rows.toggleRow("showTesterSpeedcmsMain")) << "the item is not offered";
  EXPECT_FALSE(outside.at("tbSpeed").visible());
}

// A toggle on page 1 while page 0 shows changes page 1's row flag at once, but that page's places
// and visibility change only when it is selected.
TEST(PanelRows, OtherPageKeepsItsPlacesUntilSelected) {
  Rows r;
  r.rows.followPageChanges();
  r.rows.windowRedraw();
  const int slBuy = r.y("nudSLBuy");
  ASSERT_TRUE(r.rows.toggleRow("showLotToolStripMenuItem"));
  EXPECT_EQ(r.y("nudSLBuy"), slBuy) << "page 1 is not laid out while page 0 shows";
  EXPECT_TRUE(r.at("nudLotBuy").visible());
  r.select(1);
  EXPECT_FALSE(r.at("nudLotBuy").visible());
  // With Lot hidden, Risk sits under Pending: Pending's page-1 y of 137, plus cbPendingSell's 17,
  // plus 8.
  EXPECT_EQ(r.y("cmbLotModeSell"), 137 + 17 + 8) << "Risk right under Pending";
  EXPECT_EQ(r.rows.windowSize().width, 370);
}

// Each redraw copies every row control's stored enabled flag onto the control.
TEST(PanelRows, RedrawGivesEachControlItsRowsEnabledFlag) {
  Rows r;
  r.rows.windowRedraw();
  EXPECT_FALSE(r.at("nudSL").enabled());
  EXPECT_TRUE(r.at("cbSL").enabled());

  // setEnabled on the control alone is overwritten by the next pass. setControlEnabled updates
  // both the control and the row, so nudSL loses its "*" in the row's text.
  r.at("nudTP").setEnabled(true);  // not through the row model: the next pass undoes it
  r.rows.setControlEnabled("nudSL", true);
  EXPECT_TRUE(r.at("nudSL").enabled());
  r.rows.windowRedraw();
  EXPECT_TRUE(r.at("nudSL").enabled());
  EXPECT_FALSE(r.at("nudTP").enabled());
  EXPECT_EQ(ui::toString(*r.rows.row(0, "SL")), "0/4 SL shown: cbSL, nudSL, *cmbSL");
}

TEST(PanelRows, MissingRowOrControlIsReportedWithTheRowNumber) {
  Rows r;  // design places: cbSL at 188, lblSumPL at 90
  const DisplayPanel sumPL(0, "SumPL", true, {{"lblSumPL", true}}, 0);
  const DisplayPanel lost(1, "Lost", true, {{"nudNowhere", true}}, 0);
  const DisplayPanel third(2, "Third", true, {{"cbSL", true}}, 0);
  struct Case {
    std::vector<const DisplayPanel*> list;
    const DisplayPanel* dp;
    bool current;
    int y;
    std::string report;
  };
  // With current false, the function looks at the row numbered one less than dp. A gap in the
  // numbering or a control name that cannot be found gives -1 and one report of the form
  // "std::out_of_range: what, number". Row 0 has no previous row, so it gives -1 silently. With
  // current true, it returns the place under dp's own first control, for example 188 + 17 + 8 for
  // cbSL, and the previous row is never read.
  const Case cases[] = {
      {{&sumPL, &third}, &third, false, -1,
       "std::out_of_range: no row with this number in its group, 1"},
      {{&sumPL, &lost, &third}, &third, false, -1,
       "std::out_of_range: no control named nudNowhere, 1"},
      {{&sumPL, &lost, &third}, &third, true, 188 + 17 + 8, ""},
      {{&sumPL, &lost}, &sumPL, false, -1, ""},
      {{&sumPL, &lost}, &sumPL, true, 90 + 13 + 8, ""},
  };
  for (const Case& c : cases) {
    // Reports are cleared for each case so that each report is matched to its own call.
    r.reports.clear();
    EXPECT_EQ(r.rows.locationOfPreviousPanelInList(c.list, *c.dp, c.current), c.y) << c.report;
    if (c.report.empty()) {
      EXPECT_TRUE(r.reports.empty());
    } else {
      EXPECT_EQ(r.reports, std::vector<std::string>{c.report});
    }
  }
}

// The panel builds and lays out its rows while it is constructed, and its rules are attached.
using PanelRowsWiring = HostFixture;

TEST_F(PanelRowsWiring, ConstructedPanelIsLaidOutFromItsRows) {
  for (bool isTesting : {true, false}) {
    // A distinct magic is used for each mode; open, panel and close find the panel by it.
    const int magic = isTesting ? 1 : 2;
    ASSERT_EQ(open(magic, isTesting), 1);
    auto p = panel(magic);
    ASSERT_TRUE(p);
    // The panel lays out on its UI thread, so queued work is drained before places are read.
    drainUi(*p);
    ui::PanelRows& rows = p->rows();
    ASSERT_EQ(rows.panelSettings().size(), 25u);
    EXPECT_EQ(rows.isTesting(), isTesting);

    // The same rows laid out on a fresh window give the same places.
    Rows reference(isTesting);
    // The flags are copied as the panel holds them, including TesterSpeed forced hidden outside
    // the tester. The fresh layout must then match control by control.
    for (const DisplayPanel& row : rows.panelSettings()) {
      reference.rows.setRowShown(row.tabNumber, row.name, row.show);
    }
    reference.rows.windowRedraw();
    for (const auto& control : reference.form->controls()) {
      const auto& mine = p->form().get<ui::Control>(control->name());
      EXPECT_EQ(mine.bounds(), control->bounds()) << control->name();
      EXPECT_EQ(mine.visible(), control->visible()) << control->name();
    }
    for (const auto& toggle : ui::rowToggles()) {
      const bool offered = p->form().get<ui::MenuItem>(toggle.item).visible();
      // Items not offered are skipped. Outside the tester the TesterSpeed item keeps its stored
      // check mark while its row reads hidden.
      if (offered) {
        EXPECT_EQ(p->form().get<ui::MenuItem>(toggle.item).checked(),
                  rows.row(toggle.tabNumber, toggle.row)->show)
            << toggle.item;
      }
    }
    EXPECT_EQ(p->form().get<ui::MenuItem>("showTesterSpeedcmsMain").visible(), isTesting);

    // The view's click goes through the panel, on its UI thread.
    const bool shown = rows.row(0, "TP")->show;
    bool toggled = false;
    // toggleRow runs on the panel's UI thread, and drainUi makes its relayout visible before the
    // checks.
    p->post([&] { toggled = p->toggleRow("tsmiShowTP"); });
    drainUi(*p);
    EXPECT_TRUE(toggled);
    EXPECT_EQ(rows.row(0, "TP")->show, !shown);
    EXPECT_EQ(p->form().get<ui::Control>("cbTP").visible(), !shown);
    // A page change lays the new page out.
    p->post([&] { p->form().get<ui::TabControl>("tcMain").setSelectedIndex(1); });
    drainUi(*p);
    EXPECT_EQ(rows.windowSize().width, 370);
    close(magic);
  }
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace ztm::testing
