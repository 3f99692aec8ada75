#pragma once
// The factory settings set "Default", with the kinds its tables give each entry.

#include "settings/SettingsValue.h"

#include <string>

namespace ztm {

inline constexpr const char* kDefaultSettingsName = "Default";

// `now` is the day of the three timed actions; `screenshotFolder` is info entry 4.
SettingsValue buildDefaultSettingsSet(const LocalDateTime& now, const std::string& screenshotFolder);

}  // namespace ztm
