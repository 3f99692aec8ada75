#pragma once

#include "platform/Clock.h"
#include "ui/controls/Control.h"

#include <string>

namespace ztm::ui {

// The same moment `days` calendar days later (earlier when negative), time of day kept.
LocalDateTime addDays(const LocalDateTime& moment, int days);
// `moment` at 00:00:00 of its day.
LocalDateTime midnightOf(const LocalDateTime& moment);

// Shows the calendar date of a moment and lets the user pick another date; the time of day of
// the moment is kept but not shown.
class DatePicker : public Control {
 public:
  // The calendar such a control offers.
  static constexpr LocalDateTime kMinimum{1753, 1, 1, 0, 0, 0};
  static constexpr LocalDateTime kMaximum{9998, 12, 31, 23, 59, 59};

  DatePicker(Form& form, std::string name, std::string parent);

  LocalDateTime value() const;
  // Throws std::out_of_range for a moment that is no real date and time or lies outside the
  // calendar, and keeps the value it had.
  void setValue(const LocalDateTime& value);
  // The user picked a date: the time of day stays.
  void userPickDate(int year, int month, int day);

  std::string toString() const override;

 private:
  LocalDateTime value_;
};

}  // namespace ztm::ui
