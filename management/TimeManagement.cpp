/*
 * Turns the three timed actions into the moments the host acts on. Each action pairs a flag, a
 * date-time and an hour text. The moment is the date-time plus the hour text, read as a duration,
 * formatted as "yyyy.MM.dd HH:mm:ss". The hour text is first brought into "hh:mm:ss" form and then
 * checked by hourOfDaySeconds, the same check the options window uses.
 */
#include "management/TimeManagement.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace ztm {

namespace {

// Older sets may hold "h:mm", "h:mm:ss" or blanks around the text; they are read in the
// box's form.
std::string inBoxForm(std::string_view text) {
  // Only spaces and tabs are trimmed; any other character is left for hourOfDaySeconds to reject.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string form(text);
  // A colon in the second place means a one-digit hour: " 9:30 " trims to "9:30", becomes "09:30",
  // then "09:30:00" below.
  if (form.size() > 1 && form[1] == ':') form.insert(form.begin(), '0');
  if (form.size() == 5) form += ":00";
  return form;
}

// The message quotes the text as stored, not the padded form.
long long durationSeconds(const std::string& text) {
  if (const auto seconds = hourOfDaySeconds(inBoxForm(text))) return *seconds;
  throw std::invalid_argument("the time \"" + text + "\" is not a time of day hh:mm:ss");
}

// The day's own hour, minute and second are kept, and the hour text is added on top of them. A day
// at 22:00:00 with "03:00:00" gives the next day at 01:00:00. Calendar arithmetic on sys_days
// applies no time zone or daylight-saving shift.
std::string moment(const LocalDateTime& day, const std::string& hour) {
  using namespace std::chrono;
  if (!isValidDateTime(day)) throw std::out_of_range("the day of a timed action is not a date");
  const long long shift = durationSeconds(hour);
  const sys_days date{year{day.year} / month{static_cast<unsigned>(day.month)} /
                      std::chrono::day{static_cast<unsigned>(day.day)}};
  const auto total = sys_seconds{date} + hours{day.hour} + minutes{day.minute} +
                     seconds{day.second} + seconds{shift};
  // floor to days keeps the remainder from 0 up to under one day, which is what hh_mm_ss below
  // takes apart into hours, minutes and seconds.
  const auto resultDay = floor<days>(total);
  const year_month_day ymd{resultDay};
  const hh_mm_ss time{total - resultDay};
  // Checked after the shift, since adding up to 23:59:59 can carry the last day of one year into
  // the next.
  if (static_cast<int>(ymd.year()) > 9999) {
    throw std::out_of_range("the moment of a timed action is past the year 9999");
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02u.%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

// Fields sit at offsets 0, 3 and 6. For example, "07:05:30" gives 7*3600 + 5*60 + 30 = 25530.
std::optional<int> hourOfDaySeconds(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int fields[3] = {};
  for (int i = 0; i < 3; ++i) {
    const char tens = text[static_cast<std::size_t>(i * 3)];
    const char ones = text[static_cast<std::size_t>(i * 3 + 1)];
    // A sign, a blank or a letter in any digit place fails here, before any range check.
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    fields[i] = (tens - '0') * 10 + (ones - '0');
  }
  // Leap seconds are refused: a seconds field of 60 is out of range.
  if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

TimeManagement::TimeManagement(bool closeOrdersOn, LocalDateTime closeOrdersDay,
                               std::string closeOrdersHour, bool openBuyOn,
                               LocalDateTime openBuyDay, std::string openBuyHour, bool openSellOn,
                               LocalDateTime openSellDay, std::string openSellHour)
    : closeOrdersOn(closeOrdersOn),
      closeOrdersDay(closeOrdersDay),
      closeOrdersHour(std::move(closeOrdersHour)),
      openBuyOn(openBuyOn),
      openBuyDay(openBuyDay),
      openBuyHour(std::move(openBuyHour)),
      openSellOn(openSellOn),
      openSellDay(openSellDay),
      openSellHour(std::move(openSellHour)) {}

TimeManagement TimeManagement::factoryDefaults(const LocalDateTime& now) {
  // Each hour text "12:00:00" is added to `now`'s own time of day once a flag is switched on.
  return {false, now, "12:00:00", false, now, "12:00:00", false, now, "12:00:00"};
}

TimeManagement TimeManagement::fromSettings(const SettingsSetReader& set) {
  constexpr auto at = SettingsPosition::Time;
  // Positions 0, 3 and 6 are flags, 1, 4 and 7 date-times, and 2, 5 and 8 hour texts.
  return {set.flag(at, 0), set.dateTime(at, 1), set.text(at, 2),
          set.flag(at, 3), set.dateTime(at, 4), set.text(at, 5),
          set.flag(at, 6), set.dateTime(at, 7), set.text(at, 8)};
}

SettingsValue TimeManagement::toSettingsList() const {
  return SettingsList{closeOrdersOn, closeOrdersDay, closeOrdersHour, openBuyOn,   openBuyDay,
                      openBuyHour,   openSellOn,     openSellDay,     openSellHour};
}

std::string getTimeToCloseBuySell(const TimeManagement& record, std::int32_t type) {
  switch (type) {
    // The day and hour are only checked when the flag is on, so a bad hour text under an off flag
    // never throws.
    case 0: return record.closeOrdersOn ? moment(record.closeOrdersDay, record.closeOrdersHour) : "";
    case 1: return record.openBuyOn ? moment(record.openBuyDay, record.openBuyHour) : "";
    case 2: return record.openSellOn ? moment(record.openSellDay, record.openSellHour) : "";
    default: return "";
  }
}

}  // namespace ztm
