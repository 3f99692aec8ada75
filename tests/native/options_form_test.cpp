// The options window's model against a panel opened through the exports: loading, the enable
// rules, the hour check, and what Ok and Cancel leave in the panel.

#include "base/Failure.h"
#include "host/HostApi.h"
#include "support/PanelInputs.h"
#include "support/PanelStoreFixture.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/Grid.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/options/HourValidation.h"
#include "ui/options/OptionsForm.h"
#include "ui/options/OptionsLayout.h"

#include <gmock/gmock.h>

#include <future>
#include <map>
#include <set>

namespace ztm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// Everything of the panel the window reads or replaces, so one comparison checks them all.
struct PanelMembers {
  // The defaulted == lets one EXPECT_EQ compare every record and switch the options window reads
  // or writes.
  SLTPManagement sltp;
  PartialCloseList levels;
  std::vector<ui::Shortcut> shortcuts;
  TimeManagement time;
  ScreenshotManagement screenshot;
  bool oneClick = false, execution = false, error = false, convertCFD = false;
  friend bool operator==(const PanelMembers&, const PanelMembers&) = default;
};

// kNow is set as the local clock before the panel opens. kYesterday is exactly one day earlier,
// the day that stored days further back are moved to.
constexpr LocalDateTime kNow{2024, 6, 10, 15, 20, 30};
const LocalDateTime kYesterday{2024, 6, 9, 15, 20, 30};

class OptionsWindow : public PanelStoreFixture {
 protected:
  // The clock is set before open so that loading and the day moves see kNow. open must return 1
  // and leave no message.
  void SetUp() override {
    env().clock.setLocalNow(kNow);
    ASSERT_EQ(open(), 1);
    ASSERT_TRUE(messages().empty());
  }
  void TearDown() override {
    // The window is destroyed on the panel's thread before the clock is reset, so no window
    // outlives the test.
    onUiThread([this](frmMainForm&) { options_.reset(); });
    env().clock.setLocalNow({2024, 1, 2, 10, 30, 0});
  }

  // Creates the window on the panel's thread from the panel's options host. The tests read the
  // loading messages right after this call, so loading and any step failures happen during
  // construction.
  void openOptions() {
    onUiThread([this](frmMainForm& p) { options_ = std::make_unique<OptionsForm>(p.optionsHost()); });
  }
  // This accessor and those below go through options_, so they are only valid between openOptions
  // and its reset.
  ui::Form& form() { return options_->form(); }
  template <class T>
  T& get(std::string_view name) {
    return form().get<T>(name);
  }
  ui::CheckBox& box(std::string_view name) { return get<ui::CheckBox>(name); }
  ui::NumberBox& number(std::string_view name) { return get<ui::NumberBox>(name); }
  void click(std::string_view button) {
    // The name is copied into the closure, so the click does not depend on the caller's
    // string_view.
    onUiThread([this, name = std::string(button)](frmMainForm&) {
      get<ui::Button>(name).userClick();
    });
  }

  PanelMembers members() {
    PanelMembers m;
    onUiThread([&](frmMainForm& p) {
      // Reads through the records' current pointers, so the comparison is by value, together with
      // the four switches as the panel reports them.
      m = {*p.sltpManagement.get(), *p.lPartialClose.get(), p.lShortcuts, *p.timeManagement.get(),
           p.Screenshot, p.oneClickTrading(), p.getInfoRealization(), p.infoError(),
           p.convertCFD()};
    });
    return m;
  }
  void setMembers(const PanelMembers& m) {
    // Each record is replaced in the panel, and the notification switches are set together through
    // one call.
    onUiThread([&](frmMainForm& p) {
      p.sltpManagement.replace(m.sltp);
      p.lPartialClose.replace(m.levels);
      p.lShortcuts = m.shortcuts;
      p.timeManagement.replace(m.time);
      p.Screenshot = m.screenshot;
      p.setNotificationSwitches(m.oneClick, m.execution, m.error);
      p.setConvertCFD(m.convertCFD);
    });
  }
  // A panel state unlike the factory's in every member the window edits.
  static PanelMembers stored() {
    // The shortcut list is a header entry named "useShortcuts" and then eight action entries. For
    // i = 1..8, odd i are on, the modifier codes run 1, 2, 3, 4, 0, 1, 2, 3, and the keys run from
    // "B" to "I". The three time days are on or after kNow's date, so loading moves none of them.
    PanelMembers m;
    m.sltp = SLTPManagement(true, 120, 80, 5, false, 40, 3, true, -250.5, false, 300);
    m.levels = {PartialClose(true, "TP", 150, 30), PartialClose(false, "SL", -60, 20)};
    m.shortcuts = {ui::Shortcut(true, "useShortcuts", 0, "")};
    for (int i = 1; i <= 8; ++i)
      m.shortcuts.emplace_back(i % 2 == 1, "ActionName", i % 5, std::string(1, char('A' + i)));
    m.time = TimeManagement(true, {2024, 6, 12, 0, 0, 0}, "08:15:00", false, {2024, 6, 11, 9, 0, 0},
                            "09:30:00", true, {2024, 6, 10, 0, 0, 0}, "17:45:30");
    m.screenshot = ScreenshotManagement(false, "C:\\shots", "eu");
    m.oneClick = false;
    m.execution = true;
    m.error = false;
    m.convertCFD = true;
    return m;
  }

  // The window under test, null until openOptions. It is created and destroyed only on the panel's
  // thread.
  std::unique_ptr<OptionsForm> options_;
};

// The stored state is loaded into every control, and the panel still equals it afterwards, since
// no day lies more than a day back.
TEST_F(OptionsWindow, LoadsEveryLiveRecordIntoItsControls) {
  const PanelMembers m = stored();
  setMembers(m);
  openOptions();
  EXPECT_TRUE(messages().empty());

  EXPECT_TRUE(box("cbTrailingStop").checked());
  EXPECT_EQ(number("nudTrailingStart").value(), 120);
  EXPECT_EQ(number("nudTrailingDistance").value(), 80);
  EXPECT_EQ(number("nudTrailingStep").value(), 5);
  EXPECT_FALSE(box("cbBreakEven").checked());
  EXPECT_EQ(number("nudBreakEvenStart").value(), 40);
  EXPECT_EQ(number("nudBreakEvenDistance").value(), 3);
  EXPECT_EQ(number("nudGlobalSL").value(), dec("-250.5"));
  EXPECT_EQ(number("nudGlobalTP").value(), 300);
  EXPECT_EQ(options_->partialCloseRows().rows(), m.levels);
  EXPECT_TRUE(box("cbUseShortcuts").checked());
  for (std::size_t i = 0; i < ui::kShortcutRows.size(); ++i) {
    const ui::ShortcutRow& row = ui::kShortcutRows[i];
    // Row i reads shortcut entry i + 1. Entry 0 is the header that feeds cbUseShortcuts.
    EXPECT_EQ(box(row.checkBox).checked(), m.shortcuts[i + 1].useShortcut) << row.checkBox;
    EXPECT_EQ(get<ui::ComboBox>(row.comboBox).selectedIndex(), m.shortcuts[i + 1].specialKey);
    EXPECT_EQ(get<ui::KeyBox>(row.keyBox).text(), m.shortcuts[i + 1].key);
  }
  EXPECT_TRUE(box("cbCloseOrders").checked());
  EXPECT_EQ(get<ui::DatePicker>("dtpCloseOrdersDay").value(), m.time.closeOrdersDay);
  EXPECT_EQ(get<ui::HourBox>("mtbCloseOrdersHour").text(), "08:15:00");
  EXPECT_EQ(get<ui::DatePicker>("dtpOpenBuyDay").value(), m.time.openBuyDay);
  EXPECT_EQ(get<ui::HourBox>("mtbOpenSellHour").text(), "17:45:30");
  EXPECT_TRUE(get<ui::RadioButton>("rbScreenshotChart").checked());
  EXPECT_FALSE(get<ui::RadioButton>("rbScreenshotWindow").checked());
  EXPECT_EQ(get<ui::TextBox>("tbScreenshotFolderName").text(), "C:\\shots");
  EXPECT_EQ(get<ui::TextBox>("tbScreenshotName").text(), "eu");
  EXPECT_FALSE(box("cbOneClick").checked());
  EXPECT_TRUE(box("cbExecutionInfo").checked());
  EXPECT_FALSE(box("cbErrorInfo").checked());
  EXPECT_TRUE(box("cbConvertCFD").checked());
  EXPECT_EQ(members(), m) << "a day from yesterday on is not moved";
}

// A failing step is told with its prefix and stops only itself: what it had not reached keeps
// its value from before loading, and the later steps still run.
TEST_F(OptionsWindow, AStoredValueOutsideItsInputStopsOnlyTheSlTpStep) {
  // 10000000 is above nudTrailingDistance's maximum of 9999999. Loading it throws, and the message
  // is the exception's type and description with no step prefix. nudTrailingStart, loaded before
  // it, keeps 120, while the later SL/TP inputs keep their design values. The partial close,
  // shortcut, time and info steps still load.
  PanelMembers m = stored();
  m.sltp.TSDistance = 10000000;
  setMembers(m);
  openOptions();
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_THAT(shown[0], StartsWith("std::out_of_range: ")) << "the description alone";
  EXPECT_THAT(shown[0], HasSubstr("10000000"));
  EXPECT_TRUE(box("cbTrailingStop").checked());
  EXPECT_EQ(number("nudTrailingStart").value(), 120);
  EXPECT_EQ(number("nudTrailingDistance").value(), 0) << "not reached";
  EXPECT_EQ(number("nudBreakEvenStart").value(), 0);
  EXPECT_FALSE(box("cbGlobalSL").checked());
  EXPECT_EQ(number("nudGlobalSL").value(), -100) << "the design value";
  EXPECT_EQ(options_->partialCloseRows().rows(), m.levels);
  EXPECT_EQ(get<ui::KeyBox>("tbScreenshot").text(), "I");
  EXPECT_EQ(get<ui::HourBox>("mtbOpenSellHour").text(), "17:45:30");
  EXPECT_FALSE(box("cbOneClick").checked());
  EXPECT_TRUE(box("cbConvertCFD").checked());
}

TEST_F(OptionsWindow, AShortOrBrokenShortcutListStopsOnlyTheShortcutStep) {
  struct Case {
    const char* what;
    // The list needs the header plus eight entries. With five entries, rows 0 to 3 load from
    // positions 1 to 4 and position 5 fails. With none, the header at position 0 fails before any
    // row loads. Code 7 at position 3 fails after two rows have loaded. Every failure carries the
    // "Load shortcuts: " prefix.
    std::size_t keep;       // entries of the list kept
    int badPosition;        // a position given the modifier code 7, 0 for none
    std::size_t rowsFilled; // binding rows loaded before the failure
    const char* detail;
  };
  const Case cases[] = {
      {"five entries", 5, 0, 4, "position 5"},
      {"no entries", 0, 0, 0, "position 0"},
      {"code 7 at position 3", 9, 3, 2, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelMembers m = stored();
    m.shortcuts.resize(c.keep);
    if (c.badPosition) m.shortcuts[c.badPosition].specialKey = 7;
    setMembers(m);
    openOptions();
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], StartsWith("Load shortcuts: std::out_of_range: "));
    EXPECT_THAT(shown[0], HasSubstr(c.detail));
    for (std::size_t i = 0; i < ui::kShortcutRows.size(); ++i) {
      const ui::ShortcutRow& row = ui::kShortcutRows[i];
      const bool filled = i < c.rowsFilled;
      EXPECT_EQ(get<ui::ComboBox>(row.comboBox).selectedIndex(),
                filled ? m.shortcuts[i + 1].specialKey : -1) << row.comboBox;
      EXPECT_EQ(get<ui::KeyBox>(row.keyBox).text(), filled ? m.shortcuts[i + 1].key : "")
          << row.keyBox;
    }
    EXPECT_EQ(get<ui::HourBox>("mtbCloseOrdersHour").text(), "08:15:00") << "time still loads";
    EXPECT_EQ(get<ui::TextBox>("tbScreenshotName").text(), "eu");
    EXPECT_FALSE(box("cbErrorInfo").checked());
    // The window is dropped after each case, so the next openOptions loads from scratch.
    onUiThread([this](frmMainForm&) { options_.reset(); });
  }
}

TEST_F(OptionsWindow, AModifierCodeOfMinusOneLoadsAsNoChoice) {
  PanelMembers m = stored();
  // Entry 4 feeds row 3, whose list is cmbCloseOpenBuy. -1 loads as no selection without a
  // message, and the rows after it still load.
  m.shortcuts[4].specialKey = -1;
  setMembers(m);
  openOptions();
  EXPECT_TRUE(messages().empty()) << "Ok stores -1 for a list without a choice";
  EXPECT_EQ(get<ui::ComboBox>("cmbCloseOpenBuy").selectedIndex(), -1);
  EXPECT_EQ(get<ui::KeyBox>("tbScreenshot").text(), "I");
}

TEST_F(OptionsWindow, AnImpossibleDayStopsOnlyTheTimeStep) {
  PanelMembers m = stored();
  // 31 November is not a day, so the time step fails with the "loadTimeManagement:" prefix. The
  // close-orders fields loaded before it are kept. The open-buy hour keeps the empty mask, and the
  // open-sell switch, never reached, stays off. The screenshot step after it still loads.
  m.time.openBuyDay = {2024, 11, 31, 0, 0, 0};  // ahead, so not moved
  setMembers(m);
  openOptions();
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_THAT(shown[0], StartsWith("loadTimeManagement:std::out_of_range: "));
  EXPECT_EQ(get<ui::HourBox>("mtbCloseOrdersHour").text(), "08:15:00");
  EXPECT_TRUE(box("cbTimeOpenBuy").checked() == m.time.openBuyOn);
  EXPECT_EQ(get<ui::HourBox>("mtbOpenBuyHour").text(), "  :  :") << "not reached";
  EXPECT_FALSE(box("cbTimeOpenSell").checked());
  EXPECT_TRUE(get<ui::TextBox>("tbScreenshotFolderName").text() == "C:\\shots");
}

// Each check box enables exactly its own inputs, and unticking keeps their values.
TEST_F(OptionsWindow, EachCheckBoxEnablesExactlyItsInputs) {
  std::map<std::string, std::set<std::string>> rules = {
      {"cbTrailingStop", {"nudTrailingStart", "nudTrailingDistance", "nudTrailingStep"}},
      {"cbBreakEven", {"nudBreakEvenStart", "nudBreakEvenDistance"}},
      {"cbGlobalSL", {"nudGlobalSL"}},
      {"cbGlobalTP", {"nudGlobalTP"}},
      {"cbCloseOrders", {"dtpCloseOrdersDay", "mtbCloseOrdersHour"}},
      {"cbTimeOpenBuy", {"dtpOpenBuyDay", "mtbOpenBuyHour"}},
      {"cbTimeOpenSell", {"dtpOpenSellDay", "mtbOpenSellHour"}},
  };
  // All three controls of every shortcut row are governed by cbUseShortcuts.
  for (const ui::ShortcutRow& row : ui::kShortcutRows)
    rules["cbUseShortcuts"].insert({std::string(row.checkBox), std::string(row.comboBox),
                                    std::string(row.keyBox)});
  openOptions();  // the factory set: every switch off
  // Takes a snapshot of every control's enabled flag by name, so a click can be compared against
  // everything else on the form.
  const auto enabledNow = [this] {
    std::map<std::string, bool> state;
    for (const auto& control : form().controls()) state[control->name()] = control->enabled();
    return state;
  };
  for (const auto& [checkBox, inputs] : rules) {
    SCOPED_TRACE(checkBox);
    for (const std::string& input : inputs) EXPECT_FALSE(get<ui::Control>(input).enabled()) << input;
    // Each check box is clicked on and then off. The two snapshots must differ in exactly its
    // inputs, and those inputs must follow the box both times.
    for (bool on : {true, false}) {
      const auto before = enabledNow();
      onUiThread([&](frmMainForm&) { box(checkBox).userClick(); });
      std::set<std::string> changed;
      for (const auto& [name, enabled] : enabledNow())
        if (before.at(name) != enabled) changed.insert(name);
      EXPECT_EQ(changed, inputs);
      for (const std::string& input : inputs) EXPECT_EQ(get<ui::Control>(input).enabled(), on);
    }
  }
}

TEST_F(OptionsWindow, UseShortcutsTickedAtLoadingLeavesTheRowsEnabled) {
  setMembers(stored());
  openOptions();
  // After loading stored(), each input's enabled state follows its loaded check box: shortcuts and
  // trailing on, break even off, close orders on, open buy off.
  EXPECT_TRUE(get<ui::ComboBox>("cmbOpenBuy").enabled());
  EXPECT_TRUE(number("nudTrailingStart").enabled());
  EXPECT_FALSE(number("nudBreakEvenStart").enabled());
  EXPECT_TRUE(get<ui::DatePicker>("dtpCloseOrdersDay").enabled());
  EXPECT_FALSE(get<ui::HourBox>("mtbOpenBuyHour").enabled());
}

// One table for the window's check and the host's reader: every hour the check lets go is read
// by the export as the box shows it. Texts as the box holds them after typing.
TEST(HourText, EveryHourTheCheckAcceptsIsReadByTheHost) {
  // isValidHourText accepts only a fully filled two-digit HH:MM:SS with an hour up to 23 and
  // minutes and seconds up to 59. Any partial mask, missing field or other character is refused.
  struct Case {
    const char* text;
    const char* moment;  // nullptr: refused by the check
  };
  const Case cases[] = {
      {"23:59:59", "2024.06.01 23:59:59"},
      {"00:00:00", "2024.06.01 00:00:00"},
      {"07:30:00", "2024.06.01 07:30:00"},
      {"12:30:45", "2024.06.01 12:30:45"},
      {"24:00:00", nullptr},
      {"12:60:00", nullptr},
      {"12:00:60", nullptr},
      {"12:30:0", nullptr},  // five digits typed, or the last one deleted
      {"12:3 :", nullptr},
      {"12:30:", nullptr},
      {"12:30", nullptr},
      {"30:00", nullptr},
      {"5", nullptr},
      {"1 :  :", nullptr},
      {" 2:30:00", nullptr},
      {"  :  :", nullptr},
      {"", nullptr},
      {"\xD9\xA1:00:00", nullptr},
  };
  for (const Case& c : cases) {
    const bool accepted = ui::isValidHourText(c.text);
    EXPECT_EQ(accepted, c.moment != nullptr) << c.text;
    if (!accepted || !c.moment) continue;
    // Only the close-orders slot is on, dated 2024-06-01, so reading slot 0 yields that day joined
    // to the hour in "yyyy.mm.dd hh:mm:ss" form.
    const TimeManagement record(true, {2024, 6, 1, 0, 0, 0}, c.text, false, {}, "", false, {}, "");
    std::string read;
    EXPECT_NO_THROW(read = getTimeToCloseBuySell(record, 0)) << c.text;
    EXPECT_EQ(read, c.moment) << c.text;
  }
}

// Ticking open buy enables its hour box, and focusing that box lets the typed "24:00:00" be
// judged. Ok and Cancel each show the refusal once and keep the window open, with the focus back
// on the box and its whole text selected. Moving the focus away is refused as well, and that
// attempt shows the one message counted afterwards. The panel stays unchanged until a valid hour
// lets Ok through.
TEST_F(OptionsWindow, ARefusedHourKeepsTheFocusAndStopsOkAndCancel) {
  openOptions();
  onUiThread([this](frmMainForm&) {
    box("cbTimeOpenBuy").userClick();
    ASSERT_TRUE(options_->userFocus("mtbOpenBuyHour"));
    get<ui::HourBox>("mtbOpenBuyHour").userType("24:00:00");
  });
  const PanelMembers before = members();
  for (const char* button : {"btnSave", "btnCancel"}) {
    click(button);
    EXPECT_THAT(messages(), ElementsAre(std::string(ui::kInvalidHourMessage))) << button;
    EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Open);
    EXPECT_EQ(options_->focusedControl(), "mtbOpenBuyHour");
    EXPECT_TRUE(get<ui::HourBox>("mtbOpenBuyHour").wholeTextSelected());
  }
  EXPECT_FALSE(options_->userFocus("nudTrailingStart"));
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(members(), before);

  onUiThread([this](frmMainForm&) { get<ui::HourBox>("mtbOpenBuyHour").userType("23:59:59"); });
  click("btnSave");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Accepted);
  EXPECT_EQ(members().time.openBuyHour, "23:59:59");
}

TEST_F(OptionsWindow, OkReplacesTheRecordsFromTheControlsAndTheHostReadsThemAtOnce) {
  setMembers(stored());
  openOptions();
  const SettingsList storeBefore = storedSets();
  onUiThread([this](frmMainForm&) {
    PanelInputs in(form());
    // Inputs that are switched off are still saved. With 0 places, a typed 2.5 commits as 2 and
    // 3.5 as 4.
    box("cbTrailingStop").userClick();  // off again: its values are still saved
    number("nudTrailingStart").userType("2.5");
    number("nudTrailingStart").commitEdit();
    in.set("nudTrailingStep", "3.5");
    box("cbBreakEven").userClick();
    in.set("nudBreakEvenStart", "-7").set("nudBreakEvenDistance", "9");
    in.set("nudGlobalSL", "-123.4");
    box("cbGlobalTP").userClick();
    in.set("nudGlobalTP", "456.7");
    auto& rows = options_->partialCloseRows();
    // After removing the SL row, row 0 is the old TP 150 row, and setting -5 points on it turns it
    // into SL while it keeps 30 percent. The first added row, index 1, becomes TP 40 at 25
    // percent. The second added row keeps the defaults of off, SL, 0 points and 50 percent.
    rows.remove(1);
    const std::size_t added = rows.addNewEntry();
    rows.setPoints(0, -5);
    rows.setUse(0, false);
    rows.addNewEntry();
    rows.setPoints(added, 40);
    rows.setUse(added, true);
    rows.setPercent(added, 25);
    box("cbUseShortcuts").userClick();  // off: the rows are disabled and still saved
    // Modifier 4 and the typed "f5" save as 4 and "F5". The rows also save their action names in
    // place of the stored placeholder name.
    get<ui::ComboBox>("cmbCloseAll").userSelect(4);
    get<ui::KeyBox>("tbCloseAll").userType("f5");
    box("cbCloseOrders").userClick();
    get<ui::DatePicker>("dtpOpenSellDay").userPickDate(2024, 7, 1);
    get<ui::HourBox>("mtbOpenSellHour").userType("06:07:08");
    get<ui::RadioButton>("rbScreenshotWindow").userClick();
    get<ui::TextBox>("tbScreenshotName").userType("shot");
    box("cbOneClick").userClick();
    box("cbExecutionInfo").userClick();
    box("cbConvertCFD").userClick();
  });
  int closings = 0;
  options_->closed.connect([&] { ++closings; });
  click("btnSave");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Accepted);
  EXPECT_EQ(closings, 1);

  const PanelMembers after = members();
  EXPECT_EQ(after.sltp, SLTPManagement(false, 2, 80, 4, true, -7, 9, true, -123.4, true, 456.7))
      << "typed fractions round half to even";
  EXPECT_EQ(after.levels, (PartialCloseList{PartialClose(false, "SL", -5, 30),
                                            PartialClose(true, "TP", 40, 25),
                                            PartialClose(false, "SL", 0, 50)}));
  ASSERT_EQ(after.shortcuts.size(), 9u);
  EXPECT_EQ(after.shortcuts[0], ui::Shortcut(false, "useShortcuts", 0, ""));
  EXPECT_EQ(after.shortcuts[1], ui::Shortcut(true, "OpenBuy", 1, "B"));
  EXPECT_EQ(after.shortcuts[3], ui::Shortcut(true, "CloseAll", 4, "F5"));
  EXPECT_EQ(after.shortcuts[8], ui::Shortcut(false, "Screenshot", 3, "I"));
  // The open-buy day stored at 09:00 is saved at 00:00.
  EXPECT_EQ(after.time,
            TimeManagement(false, {2024, 6, 12, 0, 0, 0}, "08:15:00", false,
                           {2024, 6, 11, 0, 0, 0}, "09:30:00", true, {2024, 7, 1, 0, 0, 0},
                           "06:07:08"))
      << "every day at midnight";
  EXPECT_EQ(after.screenshot, ScreenshotManagement(true, "C:\\shots", "shot"));
  EXPECT_TRUE(after.oneClick);
  EXPECT_FALSE(after.execution);
  EXPECT_FALSE(after.error);
  EXPECT_FALSE(after.convertCFD);

  // The panel's exports read the replaced records at once. Only used levels reach the partial
  // close list, hence "40:25". Slot 0 is empty because close orders was switched off, and slot 2
  // gives the picked open-sell day and hour.
  auto p = panel();
  EXPECT_EQ(p->getTSValue(0), 0);
  EXPECT_EQ(p->getTSValue(1), 2);
  EXPECT_EQ(p->getBEValue(1), -7);
  EXPECT_EQ(p->getGlobalSLValue(1), -123.4);
  EXPECT_EQ(p->getPartialCloseList(), "40:25");
  EXPECT_EQ(p->getTimeToCloseBuySell(0), "");
  EXPECT_EQ(p->getTimeToCloseBuySell(2), "2024.07.01 06:07:08");
  EXPECT_FALSE(p->getInfoRealization());
  EXPECT_EQ(storedSets(), storeBefore) << "the store is not written";
}

TEST_F(OptionsWindow, OkRecomputesTheLotFromTheRisk) {
  auto p = panel();
  onUiThread([](frmMainForm& p) {
    // Switches the panel to a lot taken from risk, with a 200-point stop and a risk of 1, before
    // the feed arrives with equity 25000.
    PanelInputs(p.form()).check("cbSL").set("nudSL", "200").select("cmbLotMode", 1).set("nudRisk", "1");
  });
  p->setData(1.1, 1.1002, u"t", 0, 0, 0, 0, 25000, 1);
  // The empty call passes the panel's thread once after setData, before the window opens.
  onUiThread([](frmMainForm&) {});
  openOptions();
  // A planted lot of 0.01 shows whether Ok recomputed it. The value after Ok must match a direct
  // calculateLotFromRisk call on the same feed.
  const auto plantedLot = [&] {
    onUiThread([](frmMainForm& p) { PanelInputs(p.form()).set("nudLot", "0.01"); });
  };
  plantedLot();
  click("btnSave");
  Decimal afterOk;
  onUiThread([&](frmMainForm& p) { afterOk = PanelInputs(p.form()).value("nudLot"); });
  plantedLot();
  Decimal recomputed;
  onUiThread([&](frmMainForm& p) {
    const FeedData fd = p.feed();
    p.calculateLotFromRisk(fd.bid, fd.ask, fd.equity);
    recomputed = PanelInputs(p.form()).value("nudLot");
  });
  EXPECT_NE(afterOk, dec("0.01"));
  EXPECT_EQ(afterOk, recomputed);
  EXPECT_TRUE(messages().empty());
}

TEST_F(OptionsWindow, ADayMoreThanADayBackMovesToYesterdayAndStaysAfterCancel) {
  PanelMembers m = stored();
  // The open-buy day, three days back, is moved to kYesterday during loading and written into the
  // panel at once. The close-orders day, exactly a day back, is kept. Cancel then throws away
  // every edit made in the window, but the move stays.
  m.time.openBuyDay = {2024, 6, 7, 0, 0, 0};  // three days back
  m.time.closeOrdersDay = {2024, 6, 9, 15, 20, 30};  // exactly a day back: kept
  setMembers(m);
  openOptions();
  EXPECT_EQ(get<ui::DatePicker>("dtpOpenBuyDay").value(), kYesterday);
  PanelMembers moved = m;
  moved.time.openBuyDay = kYesterday;
  EXPECT_EQ(members(), moved) << "moved in the panel at once";

  onUiThread([this](frmMainForm&) {
    box("cbTrailingStop").userClick();
    PanelInputs(form()).set("nudGlobalTP", "1").set("nudTrailingStart", "77");
    options_->partialCloseRows().addNewEntry();
    box("cbUseShortcuts").userClick();
    get<ui::KeyBox>("tbOpenBuy").userType("z");
    get<ui::HourBox>("mtbCloseOrdersHour").userType("01:02:03");
    get<ui::RadioButton>("rbScreenshotWindow").userClick();
    box("cbErrorInfo").userClick();
  });
  click("btnCancel");
  EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Cancelled);
  EXPECT_EQ(members(), moved) << "Cancel changes nothing but the moved day";
  EXPECT_TRUE(messages().empty());
}

TEST_F(OptionsWindow, TheCloseBoxChangesNothingAndEndsTheWindowOnce) {
  setMembers(stored());
  openOptions();
  int closings = 0;
  options_->closed.connect([&] { ++closings; });
  onUiThread([this](frmMainForm&) {
    box("cbBreakEven").userClick();
    // The close box ends the window as cancelled and fires closed once. The Ok click that follows
    // changes nothing.
    options_->closeBox();
    get<ui::Button>("btnSave").userClick();  // too late: the window has gone
  });
  EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Cancelled);
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(members(), stored());
}

TEST_F(OptionsWindow, OkWithEveryLevelDeletedLeavesNoLevel) {
  setMembers(stored());
  openOptions();
  onUiThread([this](frmMainForm&) {
    // Rows are removed from the last one down, so the index still names the intended row. Ok with
    // no rows leaves an empty list and an empty export.
    options_->partialCloseRows().remove(1);
    options_->partialCloseRows().remove(0);
  });
  click("btnSave");
  EXPECT_TRUE(members().levels.empty());
  EXPECT_EQ(panel()->getPartialCloseList(), "");
}

// The grid as the user works it: its rows are the levels Ok saves, in the order the trader made
// them; a sort orders the view only.
TEST_F(OptionsWindow, TheGridStartsEditsSortsAndDeletesLevels) {
  setMembers(stored());
  openOptions();
  std::vector<std::string> shown;
  onUiThread([&](frmMainForm&) {
    auto& grid = get<ui::Grid>("dgvPartialClose");
    EXPECT_EQ(grid.toString(),
              "dgvPartialClose Grid \"\" 3,3 304x346 back 255,255,255 tabstop columns "
              "[use \"Use\" check nosort] [points \"Points\" numeric -9999..9999 step 1 places 0] "
              "[percent \"Percent\" numeric nosort 0..100 step 1 places 0] "
              "[SLTP \"SL/TP\" text nosort] addrows deleterows rowheaders background 240,240,240 "
              "rows 2");
    // The key of row 0 before any sort. The SL/TP cell is never editable, because the side follows
    // the points.
    EXPECT_FALSE(grid.cellEditable(grid.rowKeys()[0], 3)) << "SL/TP follows the points only";
    const auto edit = [&grid](int key, int column, const char* typed) {
      grid.userClickCell(key, column);
      // The whole text is selected first, so typing replaces the cell rather than adding to it.
      grid.editor()->select(0, static_cast<int>(grid.editor()->text().size()));
      grid.editor()->type(typed);
      grid.endEdit();
    };
    // A new row starts off, at 0 points and 50 percent, on the SL side. Typing 40 points turns it
    // to TP, and clicking column 0 ticks Use.
    const int added = *grid.userAddRow();
    shown.push_back(grid.rowString(added));
    edit(added, 1, "40");
    shown.push_back(grid.rowString(added));
    edit(added, 2, "25");
    grid.userClickCell(added, 0);
    shown.push_back(grid.rowString(added));
    grid.userClickHeader(1);  // by Points: -60, 40, 150
    // Sorted by points, the view's first row is the SL -60 level, so that level is the one
    // deleted. Ok saves the rest in creation order, not in view order.
    grid.userDeleteRow(grid.rowKeys()[0]);
  });
  EXPECT_THAT(shown, ElementsAre("[ ] | 0 | 50 | SL", "[ ] | 40 | 50 | TP", "[x] | 40 | 25 | TP"));
  click("btnSave");
  EXPECT_EQ(members().levels,
            (PartialCloseList{PartialClose(true, "TP", 150, 30), PartialClose(true, "TP", 40, 25)}));
}

// Levels as loaded into the grid, optionally sorted by Points, then Ok: refused with a message
// naming the row as shown, or kept. Unused levels are never refused.
TEST_F(OptionsWindow, OkRefusesAUsedLevelWithNoPointsNoPercentOrTheSamePoints) {
  struct Case {
    PartialCloseList levels;
    bool sortedByPoints;
    const char* refusal;  // nullptr: kept
  };
  // A used level is refused for 0 points, 0 percent, or points equal to an earlier used row. Rows
  // are numbered as shown, so after the sort (-50, 100, 100) the third row clashes with the
  // second. 0.4 shows as 0 in a column with 0 places and is refused. Unused rows are never judged.
  const Case cases[] = {
      {{PartialClose(true, "TP", 100, 50), PartialClose(true, "SL", 0, 50)}, false,
       "Partial close row 2: a used level cannot have 0 points."},
      {{PartialClose(true, "TP", 100, 0)}, false,
       "Partial close row 1: a used level cannot close 0 percent."},
      {{PartialClose(true, "TP", 100, 50), PartialClose(false, "TP", 100, 20),
        PartialClose(true, "TP", 100, 30)},
       false, "Partial close row 3: a used level cannot have the same points as row 1."},
      // Shown -50, 100, 100: the rows are named as the trader sees them.
      {{PartialClose(true, "TP", 100, 50), PartialClose(true, "SL", -50, 50),
        PartialClose(true, "TP", 100, 25)},
       true, "Partial close row 3: a used level cannot have the same points as row 2."},
      // An older set's fraction shows as 0.
      {{PartialClose(true, "SL", 0.4, 50)}, false,
       "Partial close row 1: a used level cannot have 0 points."},
      {{PartialClose(false, "SL", 0, 0), PartialClose(false, "SL", 0, 50),
        PartialClose(true, "TP", 100, 50), PartialClose(true, "SL", -100, 50)},
       false, nullptr},
      {{PartialClose(true, "TP", 1, 1), PartialClose(true, "SL", -1, 100)}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal ? c.refusal : "kept");
    PanelMembers m = stored();
    m.levels = c.levels;
    setMembers(m);
    openOptions();
    if (c.sortedByPoints) {
      onUiThread([this](frmMainForm&) { get<ui::Grid>("dgvPartialClose").userClickHeader(1); });
    }
    click("btnSave");
    if (c.refusal) {
      EXPECT_THAT(messages(), ElementsAre(c.refusal));
      EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Open);
    } else {
      EXPECT_TRUE(messages().empty());
      EXPECT_EQ(options_->outcome(), OptionsForm::Outcome::Accepted);
    }
    // A refused Ok writes nothing, and an accepted Ok after a sort keeps the trader's order, so in
    // both cases the panel holds c.levels.
    EXPECT_EQ(members().levels, c.levels) << "the levels as the trader set them";
  }
}

// The chooser answers on its own thread; the answer reaches the window on the panel's thread,
// and a window closed meanwhile is left alone.
TEST_F(OptionsWindow, AChosenFolderReplacesTheFolderTextUnlessTheWindowHasGone) {
  setMembers(stored());
  openOptions();
  const auto folderText = [this] {
    std::string text;
    onUiThread([&](frmMainForm&) { text = get<ui::TextBox>("tbScreenshotFolderName").text(); });
    return text;
  };
  const auto choose = [this] {
    click("btnChooseScreenshotFolder");
    // The chooser runs on a worker, so the test waits for it before reading the text on the
    // panel's thread.
    ASSERT_TRUE(env().workers.waitIdle(10s));
  };
  env().dialogs.chooseFolderWith([] { return std::nullopt; });
  choose();
  // Choosing nothing keeps the text, while a chosen folder replaces it in the window only.
  EXPECT_EQ(folderText(), "C:\\shots") << "nothing chosen";
  env().dialogs.chooseFolderWith([] { return std::optional<std::string>("D:\\charts"); });
  choose();
  EXPECT_EQ(folderText(), "D:\\charts");

  auto answer = std::make_shared<std::promise<void>>();
  std::shared_future<void> given = answer->get_future().share();
  // This chooser blocks until the promise is set, and the window is destroyed meanwhile. The late
  // answer must find no window. The reopened window shows the panel's folder, since no Ok ever
  // saved "D:\\charts".
  env().dialogs.chooseFolderWith([given] {
    given.wait();
    return std::optional<std::string>("E:\\late");
  });
  click("btnChooseScreenshotFolder");
  onUiThread([this](frmMainForm&) { options_.reset(); });
  answer->set_value();
  ASSERT_TRUE(env().workers.waitIdle(10s));
  onUiThread([](frmMainForm&) {});
  env().dialogs.chooseFolderWith(nullptr);
  openOptions();
  EXPECT_EQ(folderText(), "C:\\shots") << "the panel keeps its folder";
  EXPECT_TRUE(messages().empty());
}

TEST(PartialCloseRows, NewRowsAndTheSideFollowingThePoints) {
  ui::PartialCloseRows rows;
  // A new row is off, SL, at 0 points and 50 percent. The side follows the points: 0.5 and -0.4
  // give SL while 1 and 1.5 give TP, and pips keeps the points exactly as given. An index past the
  // last row throws std::out_of_range.
  EXPECT_EQ(rows.addNewEntry(), 0u);
  EXPECT_EQ(rows.rows()[0], PartialClose(false, "SL", 0, 50));
  const std::pair<double, const char*> sides[] = {
      {0, "SL"}, {1, "TP"}, {-1, "SL"}, {0.5, "SL"}, {1.5, "TP"}, {-0.4, "SL"}, {9999, "TP"}};
  for (const auto& [points, side] : sides) {
    rows.setPoints(0, points);
    EXPECT_EQ(rows.rows()[0].SLTP, side) << points;
    EXPECT_EQ(rows.rows()[0].pips, points);
  }
  EXPECT_THROW(rows.setPoints(1, 5), std::out_of_range);
  EXPECT_THROW(rows.remove(1), std::out_of_range);
}

TEST(OptionsLayout, TheWindowAndItsTabsAtTheirDesignValues) {
  const auto form = ui::buildOptionsForm();
  // Pins the window, its tab pages, its buttons and nudGlobalSL's range, places, step and starting
  // value to the design values. nudGlobalSL starts disabled.
  EXPECT_EQ(form->toString(), "OptionsForm Form \"Options\" 0,0 318x407 fixed nominimize nomaximize cancel btnCancel");
  EXPECT_EQ(form->get<ui::TabControl>("tbOptions").toString(),
            "tbOptions TabControl \"\" 0,0 318x407 tabstop page 0 hottrack tabwidth 63");
  std::vector<std::string> pages;
  for (const auto& control : form->controls())
    if (control->kind() == ui::ControlKind::TabPage) pages.push_back(control->text());
  EXPECT_THAT(pages, ElementsAre("SL/TP ", "Partial Close", "Shortcuts", "Time ", "Info"));
  EXPECT_EQ(form->get<ui::Button>("btnSave").toString(), "btnSave Button \"Ok\" 4,377 75x23 tabstop");
  EXPECT_EQ(form->get<ui::Button>("btnCancel").bounds(), (ui::Rect{88, 377, 75, 23}));
  const auto& sl = form->get<ui::NumberBox>("nudGlobalSL");
  EXPECT_EQ(sl.minimum(), -9999999);
  EXPECT_EQ(sl.maximum(), 9999999);
  EXPECT_EQ(sl.decimals(), 1);
  EXPECT_EQ(sl.increment(), 100);
  EXPECT_EQ(sl.value(), -100);
  EXPECT_FALSE(sl.enabled());
  EXPECT_EQ(form->get<ui::NumberBox>("nudTrailingDistance").maximum(), 9999999);
  EXPECT_EQ(form->get<ui::ComboBox>("cmbScreenshot").items(),
            (std::vector<std::string>{"NONE", "ALT", "CTRL", "SHIFT", "CTRL+SHIFT"}));
  EXPECT_EQ(form->get<ui::Control>("tbScreenshotFolderName").parent(), "gbScreenshot");
  EXPECT_EQ(form->get<ui::Control>("mtbOpenSellHour").bounds(), (ui::Rect{159, 169, 61, 20}));
}

// Check boxes (but cbConvertCFD), lists and date pickers are skipped by the Tab key; every other
// input and every button is reached.
TEST(OptionsLayout, TheTabKeyStops) {
  // Only cbConvertCFD among the check boxes is a tab stop. Number, text, key and hour boxes, radio
  // buttons, buttons, the tab control and the grid are tab stops, and every other kind is not.
  const auto form = ui::buildOptionsForm();
  using K = ui::ControlKind;
  for (const auto& control : form->controls()) {
    bool expected = false;
    switch (control->kind()) {
      case K::CheckBox: expected = control->name() == "cbConvertCFD"; break;
      case K::NumberBox: case K::TextBox: case K::KeyBox: case K::HourBox: case K::RadioButton:
      case K::Button: case K::TabControl: case K::Grid: expected = true; break;
      default: expected = false;
    }
    EXPECT_EQ(control->tabStop(), expected) << control->name();
  }
}

}  // namespace
}  // namespace ztm::testing
