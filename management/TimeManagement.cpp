#include "management/TimeManagement.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace ztm {

namespace {

bool digits(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Hours 0 to 23, two-digit minutes and seconds, as a time of day is typed.
long long durationSeconds(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  const auto bad = [&] {
    return std::invalid_argument("the time \"" + std::string(text) +
                                 "\" is not a time of day hh:mm:ss");
  };
  const auto first = text.find(':');
  if (first == std::string_view::npos) throw bad();
  const auto second = text.find(':', first + 1);
  int hours = 0, minutes = 0, seconds = 0;
  const auto minutesText = text.substr(first + 1, second == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : second - first - 1);
  if (!digits(text.substr(0, first), hours) || minutesText.size() != 2 ||
      !digits(minutesText, minutes)) {
    throw bad();
  }
  if (second != std::string_view::npos) {
    const auto secondsText = text.substr(second + 1);
    if (secondsText.size() != 2 || !digits(secondsText, seconds)) throw bad();
  }
  if (hours > 23 || minutes > 59 || seconds > 59) throw bad();
  return hours * 3600LL + minutes * 60LL + seconds;
}

std::string moment(const LocalDateTime& day, const std::string& hour) {
  using namespace std::chrono;
  if (!isValidDateTime(day)) throw std::out_of_range("the day of a timed action is not a date");
  const long long shift = durationSeconds(hour);
  const sys_days date{year{day.year} / month{static_cast<unsigned>(day.month)} /
                      std::chrono::day{static_cast<unsigned>(day.day)}};
  const auto total = sys_seconds{date} + hours{day.hour} + minutes{day.minute} +
                     seconds{day.second} + seconds{shift};
  const auto resultDay = floor<days>(total);
  const year_month_day ymd{resultDay};
  const hh_mm_ss time{total - resultDay};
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
  return {false, now, "12:00:00", false, now, "12:00:00", false, now, "12:00:00"};
}

TimeManagement TimeManagement::fromSettings(const SettingsSetReader& set) {
  constexpr auto at = SettingsPosition::Time;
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
    case 0: return record.closeOrdersOn ? moment(record.closeOrdersDay, record.closeOrdersHour) : "";
    case 1: return record.openBuyOn ? moment(record.openBuyDay, record.openBuyHour) : "";
    case 2: return record.openSellOn ? moment(record.openSellDay, record.openSellHour) : "";
    default: return "";
  }
}

}  // namespace ztm
