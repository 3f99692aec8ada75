/*
 * Holds one calendar moment for a date picker and checks each new value against the real calendar
 * and the control's allowed span before storing it. Helpers shift a moment by whole days or move
 * it to midnight. setValue is the single gate: userPickDate builds on the current value and goes
 * through it, so a bad pick throws and changes nothing.
 */
#include "ui/controls/DatePicker.h"

#include "ui/controls/Form.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace ztm::ui {

namespace {

std::chrono::year_month_day dateOf(const LocalDateTime& moment) {
  using namespace std::chrono;
  return year{moment.year} / month{static_cast<unsigned>(moment.month)} /
         day{static_cast<unsigned>(moment.day)};
}

bool isRealMoment(const LocalDateTime& moment) {
  // The month and day range checks come first, so dateOf never casts a negative field to unsigned.
  // ok() then rejects days the month lacks, such as 2023-02-29.
  return moment.month >= 1 && moment.month <= 12 && moment.day >= 1 && moment.day <= 31 &&
         dateOf(moment).ok() && moment.hour >= 0 && moment.hour < 24 && moment.minute >= 0 &&
         moment.minute < 60 && moment.second >= 0 && moment.second < 60;
}

std::string format(const LocalDateTime& moment) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", moment.year, moment.month,
                moment.day, moment.hour, moment.minute, moment.second);
  return text;
}

}  // namespace

LocalDateTime addDays(const LocalDateTime& moment, int days) {
  // Going through sys_days carries over into months and years: 2024-02-28 plus 2 days gives
  // 2024-03-01, and minus 59 days gives 2023-12-31.
  const std::chrono::year_month_day date{std::chrono::sys_days(dateOf(moment)) +
                                         std::chrono::days(days)};
  LocalDateTime result = moment;
  result.year = static_cast<int>(date.year());
  result.month = static_cast<int>(static_cast<unsigned>(date.month()));
  result.day = static_cast<int>(static_cast<unsigned>(date.day()));
  return result;
}

LocalDateTime midnightOf(const LocalDateTime& moment) {
  return {moment.year, moment.month, moment.day, 0, 0, 0};
}

DatePicker::DatePicker(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::DatePicker, std::move(parent)),
      value_(kMinimum) {}

LocalDateTime DatePicker::value() const {
  auto guard = lock();
  return value_;
}

void DatePicker::setValue(const LocalDateTime& value) {
  // Checked before assign, so a rejected value neither changes value_ nor notifies.
  if (!isRealMoment(value) || value < kMinimum || value > kMaximum)
    throw std::out_of_range("the date " + format(value) + " is outside the calendar of " + name());
  assign(value_, value, Property::Date);
}

void DatePicker::userPickDate(int year, int month, int day) {
  LocalDateTime picked = value();
  picked.year = year;
  picked.month = month;
  picked.day = day;
  setValue(picked);
}

std::string DatePicker::toString() const { return baseString() + " date " + format(value()); }

}  // namespace ztm::ui
