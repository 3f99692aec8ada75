// Choosing the set a panel opens with, and applying a set to the panel's inputs, rows, menus
// and live records.

#include "settings/SettingsDefaults.h"
#include "settings/StoreFiles.h"
#include "support/HostFixture.h"
#include "support/PanelInputs.h"
#include "support/PanelStoreFixture.h"

namespace ztm::testing {
namespace {

using LoadSettings = PanelStoreFixture;

// Returns the current text of the text box on the panel's form that has this control name.
std::string text(frmMainForm& p, std::string_view name) {
  return p.form().get<ui::TextBox>(name).text();
}

// The tests compare this text with set names such as A, B and C, so after a set is applied the
// comment box holds its name; a test that cuts off the comment entry expects an empty text
// instead.
std::string appliedSet(frmMainForm& p) { return text(p, "tbComment"); }

// Reads the show flag of the named display row on one tab; in these tests 0 and 1 are the two
// trade pages and kWindowGroup is the window group.
bool rowShown(frmMainForm& p, int tab, std::string_view name) { return p.rows().row(tab, name)->show; }

// Opening on an empty store creates one factory set named Default, flags it current and applies
// it: cbSL checked with nudSL at 100, nine shortcuts, and screenshots going to a subfolder of the
// documents folder, which is created along the way, all without a message.
TEST_F(LoadSettings, AnEmptyStoreGetsOneFactorySetFlaggedAndApplied) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  EXPECT_EQ(storedNames(), std::vector<std::string>{"Default"});
  EXPECT_EQ(currentFlags(), std::vector<bool>{true});
  PanelInputs in(p->form());
  EXPECT_TRUE(in.box("cbSL").checked());
  EXPECT_EQ(in.value("nudSL"), 100);
  EXPECT_EQ(p->lShortcuts.size(), 9u);
  EXPECT_EQ(p->lShortcuts[1], ui::Shortcut(true, "ActionName", 1, "1"));
  const auto folder = env().folders.documentsFolder() / "ZelvanTradeManager";
  EXPECT_EQ(p->Screenshot, ScreenshotManagement(true, storefiles::displayPath(folder), "ZTM"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Applying a set at opening leaves the panel's current settings name empty.
  EXPECT_EQ(p->getCurrentSettingsName(), "");
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(LoadSettings, TheOpeningChoosesByNameThenByFlag) {
  struct Case {
    const char* what;
    std::vector<bool> flagged;  // sets A, B, C
    std::string name;           // passed by the host
    std::string applied;
    // The current flags of A, B and C as read back from the store once the panel is open.
    std::vector<bool> flaggedAfter;
  };
  // Names are matched exactly, so "b" finds no set: the first set is applied and the flag moves to
  // it, though C was flagged. With two sets flagged, B is applied and C loses its flag, so one
  // flagged set is left.
  const Case cases[] = {
      {"the named set", {true, false, false}, "B", "B", {false, true, false}},
      {"an unknown name loads the first set", {false, false, true}, "b", "A", {true, false, false}},
      {"no name: the flagged set", {false, false, true}, "", "C", {false, false, true}},
      {"no name, none flagged: the first", {false, false, false}, "", "A", {true, false, false}},
      {"two flagged: the first of them", {false, true, true}, "", "B", {false, true, false}},
  };
  // Each case opens a new panel under a new number, so no earlier panel is reused; close(magic)
  // ends it.
  int magic = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sets are written before the panel opens, so the panel reads them at opening.
    storeSets({markedSet("A", c.flagged[0]), markedSet("B", c.flagged[1]),
               markedSet("C", c.flagged[2])});
    ASSERT_EQ(open({c.name}, ++magic), 1);
    EXPECT_EQ(appliedSet(*panel(magic)), c.applied);
    EXPECT_EQ(currentFlags(), c.flaggedAfter);
    EXPECT_EQ(panel(magic)->getCurrentSettingsName(), "");
    EXPECT_TRUE(messages().empty());
    close(magic);
  }
}

// LoadSettings takes a position in the stored list. Index 1 applies B and moves the flag from A to
// B; index 2, one past the two sets, applies the first set instead but flags no set, so both read
// false afterwards.
TEST_F(LoadSettings, AnIndexPastTheEndAppliesTheFirstSetAndFlagsNone) {
  storeSets({markedSet("A", true), markedSet("B")});
  ASSERT_EQ(open(), 1);
  onUiThread([](frmMainForm& p) { p.LoadSettings(1); });
  EXPECT_EQ(appliedSet(*panel()), "B");
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
  onUiThread([](frmMainForm& p) { p.LoadSettings(2); });
  EXPECT_EQ(appliedSet(*panel()), "A");
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, false}));
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(LoadSettings, TheAppliedSetIsFlaggedWhereverAnotherPanelMovedIt) {
  storeSets({markedSet("A", true), markedSet("B"), markedSet("C")});
  ASSERT_EQ(open(), 1);
  // Another panel of the process deletes "A" while C is being applied, before the flags.
  auto store = SettingsManager::forFile(file_, platform());
  bool deleted = false;
  // The handler runs on every change of the comment box; the deleted flag limits it to the first
  // change, so only one set, A, is removed during the run.
  panel()->form().get<ui::TextBox>("tbComment").subscribe([&](ui::Control&, ui::Property) {
    if (deleted) return;
    deleted = true;
    auto access = store->access();
    access.AllSettingsList().erase(access.AllSettingsList().begin());
    ASSERT_TRUE(access.Save());
  });
  // C is at index 2 when the load starts and at index 1 once A is gone; the flags must end on C,
  // not on the index that was passed in.
  onUiThread([](frmMainForm& p) { p.LoadSettings(2); });
  ASSERT_TRUE(deleted);
  EXPECT_EQ(appliedSet(*panel()), "C");
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(messages().empty());
  close();
}

// Set positions 2, 9 and 10 are cut short. Each entry that is cut off is first set to false, so
// Preview rows that are still shown prove the missing entries take a default and not a leftover
// value.
TEST_F(LoadSettings, ShortListsChangeThePanelButNotTheStoredSet) {
  SettingsValue set = markedSet("Old", true);
  set.at(2).at(22) = false;  // the Preview row, dropped below
  set.at(2).list().resize(22);
  set.at(9).at(36) = false;
  set.at(9).list().resize(36);
  set.at(10).at(6) = false;
  set.at(10).list().resize(3);
  storeSets({set});
  ASSERT_EQ(open(), 1);
  auto p = panel();
  PanelInputs in(p->form());
  // A missing Preview entry leaves its row shown but cbPreview unchecked; missing Comment entries
  // leave the Comment rows hidden, cbComment unchecked and the texts empty.
  EXPECT_TRUE(rowShown(*p, 0, "Preview"));
  EXPECT_FALSE(in.box("cbPreview").checked());
  EXPECT_FALSE(rowShown(*p, 0, "Comment"));
  EXPECT_FALSE(in.box("cbComment").checked());
  EXPECT_EQ(text(*p, "tbComment"), "");
  EXPECT_TRUE(rowShown(*p, 1, "Preview"));
  EXPECT_FALSE(rowShown(*p, 1, "Comment"));
  EXPECT_EQ(text(*p, "tbCommentBuy"), "");
  // With the info list cut to three entries, the screenshot settings fall back to the factory
  // folder and the ZTM prefix, and convertCFD is on.
  const auto folder = env().folders.documentsFolder() / "ZelvanTradeManager";
  EXPECT_EQ(p->Screenshot, ScreenshotManagement(true, storefiles::displayPath(folder), "ZTM"));
  EXPECT_TRUE(p->convertCFD());
  // The stored set keeps its short lists: applying it neither lengthens it nor writes it back.
  const SettingsList stored = storedSets();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at(2).size(), 22u);
  EXPECT_EQ(stored[0].at(9).size(), 36u);
  EXPECT_EQ(stored[0].at(10).size(), 3u);
  EXPECT_TRUE(messages().empty());
  close();
}

// Tab1 entry 8 selects the unit in cmbSL and entry 7 is nudSL's value; entry 4 selects cmbLotMode
// and entry 5 is nudRisk. The value 1.09 is checked after the unit switched to Price, so it must
// have been set after the unit.
TEST_F(LoadSettings, ModesArriveBeforeTheirValuesWhateverThePanelForbids) {
  constexpr int kPrice = 1, kCash = 2, kPercent = 1;
  SettingsValue priceStops = markedSet("PriceStops");
  priceStops.at(2).at(8) = kPrice;
  priceStops.at(2).at(7) = dec("1.09");
  SettingsValue percentLots = markedSet("PercentLots");
  percentLots.at(2).at(4) = kPercent;
  percentLots.at(2).at(5) = Decimal(2);
  percentLots.at(9).at(7) = kPercent;  // the sell side risks
  SettingsValue cashStops = markedSet("CashStops");
  cashStops.at(2).at(8) = kCash;
  cashStops.at(2).at(7) = Decimal(25);
  storeSets({markedSet("Default", true), priceStops, percentLots, cashStops});
  ASSERT_EQ(open(), 1);
  auto p = panel();
  PanelInputs in(p->form());

  onUiThread([](frmMainForm& p) { p.LoadSettings(1); });
  EXPECT_EQ(in.list("cmbSL").selectedIndex(), kPrice);
  EXPECT_EQ(in.value("nudSL"), dec("1.09")) << "set after its unit";

  // The panel's cash stop forbids risk-based lots; the set asks for one on both pages.
  in.select("cmbSL", kCash).page(1).select("cmbSLTab2", kCash).page(0);
  // A cash stop on both pages leaves only Constant in the lot mode list, so the Percent that set 2
  // asks for is not on offer before the run.
  ASSERT_EQ(in.list("cmbLotMode").items(), std::vector<std::string>{"Constant"});
  // Set 2's Percent lot mode is applied on both pages without a message, and its risk value of 2
  // follows it; in turn both stop lists lose Cash and keep Points and Price.
  onUiThread([](frmMainForm& p) { p.LoadSettings(2); });
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(in.list("cmbLotMode").selectedIndex(), kPercent);
  EXPECT_EQ(in.value("nudRisk"), 2);
  EXPECT_EQ(in.list("cmbLotModeSell").selectedIndex(), kPercent);
  EXPECT_EQ(in.list("cmbSL").items(), (std::vector<std::string>{"Points", "Price"}))
      << "risk-based lots take cash stops away again";
  EXPECT_EQ(in.list("cmbSLTab2").items(), (std::vector<std::string>{"Points", "Price"}));

  // The cash-stop set selects Cash (index 2) with a value of 25 and leaves Constant as the only
  // lot mode.
  onUiThread([](frmMainForm& p) { p.LoadSettings(3); });
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(in.list("cmbSL").selectedIndex(), kCash);
  EXPECT_EQ(in.value("nudSL"), 25);
  EXPECT_EQ(in.list("cmbLotMode").items(), std::vector<std::string>{"Constant"})
      << "a cash stop leaves constant lots only, also when the lot mode did not change";
  close();
}

// The host's smallest lot gives the lot box its step and its decimals, and the stored lot is
// clamped into the host's range. For example, 0.001 rises to the minimum of 0.01 and 7 falls to
// the maximum of 5; a minimum of 0.05 gives step 0.05 and two decimals, 0.1 gives step 0.1 and one
// decimal, and 1 gives step 1 and no decimals.
TEST_F(LoadSettings, TheLotFollowsTheHostsLimits) {
  struct Case {
    double minLot, maxLot;
    const char* stored;
    const char* lot;
    int decimals;
    const char* increment;
  };
  const Case cases[] = {
      {0.01, 100, "0.001", "0.01", 2, "0.01"},  // raised; other minima keep decimals and step
      {0.01, 5, "7", "5", 2, "0.01"},           // lowered
      {0.1, 100, "0.3", "0.3", 1, "0.1"},
      {0.05, 100, "0.35", "0.35", 2, "0.05"},
      {1, 100, "3", "3", 0, "1"},
  };
  int magic = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsValue set = markedSet("Lots", true);
    // Tab1 entry 3 is the lot that the set stores.
    set.at(2).at(3) = dec(c.stored);
    storeSets({set});
    // The host arguments here are no set name, then the smallest lot and the largest lot.
    ASSERT_EQ(open({"", c.minLot, c.maxLot}, ++magic), 1);
    const ui::NumberBox& lot = panel(magic)->form().get<ui::NumberBox>("nudLot");
    EXPECT_EQ(lot.value(), dec(c.lot));
    EXPECT_EQ(lot.decimals(), c.decimals);
    EXPECT_EQ(lot.increment(), dec(c.increment));
    EXPECT_TRUE(messages().empty());
    close(magic);
  }
}

// Limits the wrong way round are a range all the same: the larger is the largest lot.
TEST_F(LoadSettings, ReversedHostLimitsTakeTheLargerAsTheLargestLot) {
  // Each case gives the two limits in the order they are passed, the stored lot, and the box's
  // expected minimum, maximum and value. With 5 and 0.01 the range is 0.01 to 5, so 3 stays and 7
  // becomes 5; with 0.01 and 0 the range is 0 to 0.01, so 0.5 becomes 0.01.
  struct Case {
    double minLot, maxLot;
    const char* stored;
    const char* smallest;
    const char* largest;
    const char* lot;
  };
  const Case cases[] = {
      {5, 0.01, "3", "0.01", "5", "3"},
      {5, 0.01, "7", "0.01", "5", "5"},
      {0.01, 0, "0.5", "0", "0.01", "0.01"},  // a largest lot of 0
  };
  int magic = 0;
  for (const Case& c : cases) {
    // std::to_string prints each limit with six decimals, which is enough to tell the cases apart
    // in a failure.
    SCOPED_TRACE(std::to_string(c.minLot) + " " + std::to_string(c.maxLot) + " " + c.stored);
    SettingsValue set = markedSet("Lots", true);
    set.at(2).at(3) = dec(c.stored);
    storeSets({set});
    ASSERT_EQ(open({"", c.minLot, c.maxLot}, ++magic), 1);
    const ui::NumberBox& lot = panel(magic)->form().get<ui::NumberBox>("nudLot");
    EXPECT_EQ(lot.minimum(), dec(c.smallest));
    EXPECT_EQ(lot.maximum(), dec(c.largest));
    EXPECT_EQ(lot.value(), dec(c.lot));
    EXPECT_TRUE(messages().empty());
    close(magic);
  }
}

// A risk in money saved when the equity was larger: pulled down to today's equity, and the rest
// of the set, its "ask before trading" among it, still applies.
TEST_F(LoadSettings, ARiskInMoneyAboveTheEquityIsPulledDownAndTheSetAppliesToTheEnd) {
  // Lot mode 2 asks for risk in money, on the first page and on both sides of the second page. The
  // first page's 5000 and the sell risk's 5000 are clamped to the equity of 1000, while the buy
  // risk of 300 fits and is kept.
  constexpr int kCash = 2;
  SettingsValue set = markedSet("Cash", true);
  set.at(2).at(4) = kCash;
  set.at(2).at(5) = Decimal(5000);
  set.at(9).at(static_cast<std::size_t>(Tab2ControlIndex::LotModeSell)) = kCash;
  set.at(9).at(static_cast<std::size_t>(Tab2ControlIndex::NudRiskSell)) = Decimal(5000);
  set.at(9).at(static_cast<std::size_t>(Tab2ControlIndex::LotModeBuy)) = kCash;
  set.at(9).at(static_cast<std::size_t>(Tab2ControlIndex::NudRiskBuy)) = Decimal(300);
  set.at(10).at(0) = false;  // ask before trading
  // Info entry 5 is the screenshot prefix; finding it on the panel below shows the run got past
  // the clamped risks to the end of the set.
  set.at(10).at(5) = "Shot";
  storeSets({set});
  ASSERT_EQ(open(), 1);  // equity 1000
  auto p = panel();
  PanelInputs in(p->form());
  EXPECT_TRUE(messages().empty());
  // The risk box's maximum is set to the equity, and the stored value is pulled down to that
  // maximum.
  EXPECT_EQ(in.value("nudRisk"), 1000);
  EXPECT_EQ(in.number("nudRisk").maximum(), 1000);
  EXPECT_EQ(in.value("nudRiskSell"), 1000);
  EXPECT_EQ(in.value("nudRiskBuy"), 300);
  EXPECT_FALSE(p->oneClickTrading());
  EXPECT_EQ(p->Screenshot.Name, "Shot") << "the run reached the info list";

  // The equity falls further; loading the set again follows it.
  p->setData(1.1, 1.1002, u"", 0, 0, 0, 0, 400, 1);
  // The 400 passed to setData becomes the new limit: applying set 0 again lowers both money risks
  // to 400 and again leaves the buy risk of 300 alone.
  onUiThread([](frmMainForm& panel) { panel.LoadSettings(0); });
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(in.value("nudRisk"), 400);
  EXPECT_EQ(in.value("nudRiskSell"), 400);
  EXPECT_EQ(in.value("nudRiskBuy"), 300);
  close();
}

// Position 1 entry 5 is the tester speed menu preference, entry 6 the speed and entry 4 the on-top
// box. Outside the tester the row and the menu item are hidden, but the preference and the speed
// of 8 are still taken from the set.
TEST_F(LoadSettings, TheTesterSpeedRowStaysHiddenOutsideTheTester) {
  SettingsValue set = markedSet("Speed", true);
  set.at(1).at(5) = true;
  set.at(1).at(6) = 8;
  set.at(1).at(4) = true;  // cbAlwaysOnTop
  storeSets({set});
  for (bool testing : {false, true}) {
    SCOPED_TRACE(testing ? "in the tester" : "live");
    // A separate panel number for each pass, so the live panel and the tester panel are distinct.
    const int magic = testing ? 2 : 1;
    ASSERT_EQ(open({"", 0.01, 100, testing}, magic), 1);
    auto p = panel(magic);
    const auto& item = p->form().get<ui::MenuItem>("showTesterSpeedcmsMain");
    EXPECT_EQ(rowShown(*p, ui::DisplayPanel::kWindowGroup, "TesterSpeed"), testing);
    EXPECT_EQ(item.visible(), testing);
    EXPECT_TRUE(item.checked()) << "the preference is kept for a later save";
    EXPECT_EQ(p->testerSpeed(), 8);
    EXPECT_TRUE(p->form().topMost()) << "the set's on-top box";
    close(magic);
  }
}

// A set that breaks part way fails with one message whose prefix names the step reached, and
// whatever was applied before that step stays on the panel. The first case fails before the store
// is written; from the management-list case on the flags are written, and from the bindings case
// on TSStart 77 is applied.
TEST_F(LoadSettings, AFailureStopsTheRunWhereItHappenedAndSaysHowFarItGot) {
  struct Case {
    const char* what;
    std::function<void(SettingsValue&)> breakSet;
    std::string message;  // how the box starts
    bool storeWritten;
    int tsStart;  // 77 once the broken set's management list is in
  };
  const Case cases[] = {
      {"a pending unit beyond the list", [](SettingsValue& s) { s.at(2).at(2) = 5; },
       "LoadSettings: 2  1 ", false, 100},
      {"a management list too short", [](SettingsValue& s) { s.at(5).list().resize(3); },
       "LoadSettings: 4  1 ", true, 100},
      {"a binding without its key", [](SettingsValue& s) { s.at(7).at(3).list().resize(2); },
       "LoadSettings: 12  1 ", true, 77},
      {"a day that is no date", [](SettingsValue& s) { s.at(8).at(1) = "tomorrow"; },
       "LoadSettings: 23  1 ", true, 77},
      {"a tab-2 value outside its box", [](SettingsValue& s) { s.at(9).at(22) = 1000000; },
       "LoadSettings: 24  1 ", true, 77},
      {"an info flag written as text", [](SettingsValue& s) { s.at(10).at(0) = "yes"; },
       "LoadSettings: 25  1 ", true, 77},
  };
  int magic = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A set that is not flagged, applied over the flagged set A that the panel opened with.
    SettingsValue broken = markedSet("Broken");
    broken.at(5).at(1) = 77;  // TSStart, to see the management list applied
    // Ask before trading, report fills, no error reports: unlike the set "A" applied before.
    broken.at(10).at(0) = false;
    broken.at(10).at(1) = true;
    broken.at(10).at(2) = false;
    // Each case damages one part of an otherwise valid set.
    c.breakSet(broken);
    storeSets({markedSet("A", true), broken});
    ASSERT_EQ(open({}, ++magic), 1);
    // The file's bytes before the load, to tell whether the load wrote to the store.
    const std::string before = readBytes(file_);
    onUiThread([](frmMainForm& p) { p.LoadSettings(1); }, magic);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 is a prefix check, so the message must start with the case's text.
    EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
    EXPECT_GT(shown[0].size(), c.message.size()) << "the failure is described";
    EXPECT_EQ(readBytes(file_) != before, c.storeWritten);
    if (c.storeWritten) {
      // When the store was written, the flag has moved from A to the broken set at index 1.
      EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(panel(magic)->getTSValue(1), c.tsStart) << "what came before the failure stays";
    // However far the run got, the set's questions and reports hold; a switch it cannot tell
    // (the flag written as text) asks.
    EXPECT_FALSE(panel(magic)->oneClickTrading());
    EXPECT_TRUE(panel(magic)->getInfoRealization());
    EXPECT_FALSE(panel(magic)->infoError());
    close(magic);
  }
}

}  // namespace
}  // namespace ztm::testing
