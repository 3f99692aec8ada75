#pragma once
// The broker's clock set for a timed action of the factory settings set: --server-offset that
// starts the host's market clock a given time before noon of the day the options window shows.

#include "platform/win32/Win32Platform.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsManager.h"
#include "ui/controls/DatePicker.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace ztm::testing {

// The day the options window shows for a timed action of the factory set: the day that set was
// made in the user's store, which every test shares and which may be days old, or yesterday when
// it is older than a day. A store without it yet gets it made now.
inline LocalDateTime optionsDay(const LocalDateTime& now) {
  win32::Win32Environment environment;
  SettingsManager store(environment.folders.settingsFolder() / "settings.json",
                        environment.platform());
  auto access = store.access();
  access.Reload();
  const SettingsList& sets = access.AllSettingsList();
  const std::size_t at = settingsIndex(sets, "Default");
  if (at >= sets.size() || SettingsSetReader(sets[at]).name() != "Default") return now;
  return std::max(SettingsSetReader(sets[at]).dateTime(SettingsPosition::Time, 1),
                  ui::addDays(now, -1));
}

// The host's option for a timed action at 12:00:00 of the day the options window shows, on the
// broker's clock, which starts `secondsBefore` ahead of it whatever the computer's clock says.
inline std::wstring brokerClockBeforeNoon(int secondsBefore) {
  using namespace std::chrono;
  SYSTEMTIME clock;
  GetLocalTime(&clock);
  const LocalDateTime now{clock.wYear, clock.wMonth, clock.wDay,
                          clock.wHour, clock.wMinute, clock.wSecond};
  const LocalDateTime day = optionsDay(now);
  const auto secondsOf = [](const LocalDateTime& at) {
    const sys_days date = year{at.year} / month{static_cast<unsigned>(at.month)} /
                          std::chrono::day{static_cast<unsigned>(at.day)};
    return date.time_since_epoch() / 1s + at.hour * 3600LL + at.minute * 60LL + at.second;
  };
  const long long noon = secondsOf(ui::midnightOf(day)) + 12 * 3600;
  return L"--server-offset " + std::to_wstring(noon - secondsOf(now) - secondsBefore);
}

}  // namespace ztm::testing
