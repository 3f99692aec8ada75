// The control kinds of the options window: radio groups, date pickers, hour and key boxes.

#include "ui/controls/DatePicker.h"
#include "ui/controls/Form.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/RadioButton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ztm::ui {
namespace {

// Choosing a radio button clears only the buttons under the same GroupBox parent. Subscribers are
// attached after the starting state is set, so they hear only the click: the cleared button first,
// then the newly checked one. Clicking an already checked button sends no notice.
TEST(RadioButton, ChoosingOneClearsOnlyItsOwnGroupAndTellsEachThatChanged) {
  Form form("f");
  form.add<GroupBox>("first", "");
  form.add<GroupBox>("second", "");
  auto& a = form.add<RadioButton>("a", "first");
  auto& b = form.add<RadioButton>("b", "first");
  auto& other = form.add<RadioButton>("other", "second");
  other.setChecked(true);
  a.setChecked(true);
  std::vector<std::string> told;
  for (RadioButton* radio : {&a, &b, &other})
    radio->subscribe([&](Control& c, Property p) {
      if (p == Property::Checked) told.push_back(c.name() + (static_cast<RadioButton&>(c).checked() ? "+" : "-"));
    });
  b.userClick();
  EXPECT_FALSE(a.checked());
  EXPECT_TRUE(b.checked());
  EXPECT_TRUE(other.checked());
  EXPECT_EQ(told, (std::vector<std::string>{"a-", "b+"}));
  b.userClick();
  EXPECT_EQ(told.size(), 2u) << "clicking the chosen one again changes nothing";
}

// Picking a date replaces the year, month and day only, and keeps 14:25:07. 29 February is
// accepted because 2024 is a leap year.
TEST(DatePicker, KeepsTheTimeOfDayWhenTheUserPicksADate) {
  Form form("f");
  auto& picker = form.add<DatePicker>("d", "");
  picker.setValue({2024, 3, 10, 14, 25, 7});
  picker.userPickDate(2024, 2, 29);
  EXPECT_EQ(picker.value(), (LocalDateTime{2024, 2, 29, 14, 25, 7}));
}

// Each refused moment throws std::out_of_range and leaves the value from before untouched. The
// refused ones are 29 February in a non-leap year, month 13, hour 24, and years 1 and 9999, which
// fall outside the picker's calendar.
TEST(DatePicker, RefusesMomentsOutsideItsCalendarAndKeepsItsValue) {
  Form form("f");
  auto& picker = form.add<DatePicker>("d", "");
  picker.setValue({2024, 1, 2, 0, 0, 0});
  for (const LocalDateTime& bad : {LocalDateTime{2023, 2, 29, 0, 0, 0}, LocalDateTime{1, 1, 1, 0, 0, 0},
                                   LocalDateTime{9999, 1, 1, 0, 0, 0}, LocalDateTime{2024, 13, 1, 0, 0, 0},
                                   LocalDateTime{2024, 1, 1, 24, 0, 0}}) {
    EXPECT_THROW(picker.setValue(bad), std::out_of_range) << bad.year << '-' << bad.month;
  }
  EXPECT_EQ(picker.value(), (LocalDateTime{2024, 1, 2, 0, 0, 0}));
}

TEST(DatePicker, DayArithmeticCrossesMonthsYearsAndLeapDays) {
  // addDays keeps the time of day while crossing a leap day, a year end and a month end.
  // midnightOf zeroes the time only.
  EXPECT_EQ(addDays({2024, 3, 1, 9, 8, 7}, -1), (LocalDateTime{2024, 2, 29, 9, 8, 7}));
  EXPECT_EQ(addDays({2025, 1, 1, 0, 0, 1}, -1), (LocalDateTime{2024, 12, 31, 0, 0, 1}));
  EXPECT_EQ(addDays({2023, 12, 31, 23, 59, 59}, 1), (LocalDateTime{2024, 1, 1, 23, 59, 59}));
  EXPECT_EQ(midnightOf({2024, 5, 6, 7, 8, 9}), (LocalDateTime{2024, 5, 6, 0, 0, 0}));
}

TEST(HourBox, ShowsWhatTheMaskTakes) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The mask has two digit places, a ":" place, two more digits, another ":" and two digits, and
  // unfilled places show as spaces. Each userType replaces the whole text, and typed characters
  // fill digit places in order. For example, in "7:30:00" the ":" after the 7 is refused, so the
  // digits 7, 3, 0, 0, 0 fill "73:00:0".
  const Case cases[] = {
      {"", "  :  :"},
      {"12:30:45", "12:30:45"},
      {"123045", "12:30:45"},       // the ":" places are skipped
      {"7:30:00", "73:00:0"},       // a typed ":" in a digit place is refused
      {"1", "1 :  :"},              // an unfinished entry keeps its gaps
      {"12:3", "12:3 :"},
      {"ab12cd34", "12:34:"},       // letters are refused
      {"24:00:00", "24:00:00"},     // the mask takes any digits; the window's check judges them
      {"12:30:45:99", "12:30:45"},  // nothing past the last place
  };
  Form form("f");
  auto& box = form.add<HourBox>("h", "");
  for (const Case& c : cases) {
    box.userType(c.typed);
    EXPECT_EQ(box.text(), c.shown) << c.typed;
  }
}

// setText pads one-digit fields to two digits, and a text with only two fields gets ":00" seconds,
// so "7:05" becomes "07:05:00". Text not in field form goes through the mask as typed. The same
// happens through the Control base.
TEST(HourBox, AStoredHourWithOneDigitFieldsKeepsItsDuration) {
  Form form("f");
  auto& box = form.add<HourBox>("h", "");
  box.setText("7:30:00");
  EXPECT_EQ(box.text(), "07:30:00");
  box.setText("7:05");
  EXPECT_EQ(box.text(), "07:05:00");
  box.setText("123:4:5");
  EXPECT_EQ(box.text(), "12:34:5") << "no field form: taken as typed";
  static_cast<Control&>(box).setText("9:8:7");
  EXPECT_EQ(box.text(), "09:08:07") << "also through the common interface";
}

// Setting the same text again keeps the whole-text selection, while typing a new text ends it.
TEST(HourBox, ASelectionEndsWhenTheTextChanges) {
  Form form("f");
  auto& box = form.add<HourBox>("h", "");
  box.setText("10:00:00");
  box.selectAll();
  EXPECT_TRUE(box.wholeTextSelected());
  box.setText("10:00:00");
  EXPECT_TRUE(box.wholeTextSelected()) << "the same text is no change";
  box.userType("11:00:00");
  EXPECT_FALSE(box.wholeTextSelected());
}

// Typed text is upper-cased and cut to three characters, counted as characters rather than bytes,
// so "f12x" gives "F12". Text set by the program is upper-cased but not cut.
TEST(KeyBox, UpperCasesAndCutsWhatTheUserTypes) {
  Form form("f");
  auto& box = form.add<KeyBox>("k", "");
  box.userType("f12x");
  EXPECT_EQ(box.text(), "F12");
  box.userType("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four two-byte characters
  EXPECT_EQ(box.text(), "\xC3\xA9\xC3\xA9\xC3\xA9") << "cut after three characters, not bytes";
  box.setText("long");
  EXPECT_EQ(box.text(), "LONG") << "the program's text is not cut";
  static_cast<Control&>(box).setText("k");
  EXPECT_EQ(box.text(), "K") << "also through the common interface";
}

}  // namespace
}  // namespace ztm::ui
