#pragma once
// The factory settings set "Default", with the kinds its tables give each entry.

#include "platform/UserFolders.h"
#include "settings/SettingsValue.h"

#include <string>

namespace ztm {

inline constexpr const char* kDefaultSettingsName = "Default";

// `now` is the day of the three timed actions; `screenshotFolder` is info entry 4.
SettingsValue buildDefaultSettingsSet(const LocalDateTime& now, const std::string& screenshotFolder);

// The documents folder's "ZelvanTradeManager" folder, made when missing, as the path screenshots
// go to when a set names none. Throws when it cannot be found or made.
std::string defaultScreenshotFolder(UserFolders& folders);

}  // namespace ztm
