#pragma once
// Timed closing of the orders and timed opening of a buy or a sell.

#include "platform/Clock.h"
#include "settings/SettingsLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ztm {

struct TimeManagement {
  bool closeOrdersOn = false;
  LocalDateTime closeOrdersDay;
  std::string closeOrdersHour;
  bool openBuyOn = false;
  LocalDateTime openBuyDay;
  std::string openBuyHour;
  bool openSellOn = false;
  LocalDateTime openSellDay;
  std::string openSellHour;

  // Flags off, days at the smallest date-time, no hour texts.
  TimeManagement() = default;
  TimeManagement(bool closeOrdersOn, LocalDateTime closeOrdersDay, std::string closeOrdersHour,
                 bool openBuyOn, LocalDateTime openBuyDay, std::string openBuyHour,
                 bool openSellOn, LocalDateTime openSellDay, std::string openSellHour);

  // The factory values, with every day at `now`.
  static TimeManagement factoryDefaults(const LocalDateTime& now);
  // From the time list of a set: flags, date-times and hour texts in constructor order.
  static TimeManagement fromSettings(const SettingsSetReader& set);
  SettingsValue toSettingsList() const;

  friend bool operator==(const TimeManagement&, const TimeManagement&) = default;
};

// Seconds since midnight of an hour text as the options window's box shows it, "hh:mm:ss": two
// digits a field, hours to 23, minutes and seconds to 59; empty for any other text. The box's
// check and the reader below share it, so an hour the window accepts is one the host can read.
std::optional<int> hourOfDaySeconds(std::string_view text);

// "yyyy.MM.dd HH:mm:ss" for the action `type` selects (0 close orders, 1 open buy, 2 open sell)
// when its flag is on: the day shifted by the hour text read as a duration. "" when the flag is
// off or for any other type. Throws std::invalid_argument for an hour text that is not
// "hh:mm:ss" within a day (blanks around it, a one-digit hour or no seconds, as older sets may
// hold, are read too), std::out_of_range for an impossible day or a moment past
// the year 9999.
std::string getTimeToCloseBuySell(const TimeManagement& record, std::int32_t type);

}  // namespace ztm
