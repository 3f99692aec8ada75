/*
 * Builds the factory settings set from fixed literal tables and finds or makes the folder that
 * screenshots default to. buildDefaultSettingsSet fills each nested list and hands it to a
 * SettingsSetWriter by position name, so a position that is doubled or left out throws
 * std::logic_error instead of producing a misshapen set. defaultScreenshotFolder asks UserFolders
 * for the documents folder, creates the subfolder there and returns its display path.
 */
#include "settings/SettingsDefaults.h"

#include "settings/SettingsLayout.h"
#include "settings/StoreFiles.h"

#include <filesystem>
#include <stdexcept>

namespace ztm {

SettingsValue buildDefaultSettingsSet(const LocalDateTime& now, const std::string& screenshotFolder) {
  // Integers, floating-point numbers and flags exactly as the factory has always written them:
  // readers convert, but the kinds are part of what a stored set looks like.
  SettingsList general{false, false, true, true, true, true, 5};

  SettingsList tab1{
      false, 100, 0,     0.1,   0,     1,     true,  100,  0,     true,  100,  0,    false, 50,
      false, 15,  false, true,  true,  true,  false, true, true,  false, false, false, ""};

  // All ten column switches start on.
  SettingsList columns(10, SettingsValue(true));

  SettingsList management{false, 100, 100, 1, false, 50, 0, false, -100, false, 100};

  SettingsList partialClose{
      SettingsList{false, "TP", 100, 50},
      SettingsList{false, "SL", -100, 50},
  };

  SettingsList shortcuts{
      SettingsList{false},
      SettingsList{true, 1, "1"},  SettingsList{true, 1, "2"},  SettingsList{true, 1, "4"},
      SettingsList{false, 1, "5"}, SettingsList{false, 1, "6"}, SettingsList{false, 1, "7"},
      SettingsList{false, 1, "8"}, SettingsList{false, 1, "S"},
  };

  // Each of the three timed actions is a flag, the date from `now` and a time of day kept as text.
  SettingsList time{false, now, "12:00:00", false, now, "12:00:00", false, now, "12:00:00"};

  SettingsList tab2{
      false, 100,  0,     false, 100,  0.1,  0.1,  false, 2,     false, 2,
      true,  100,  0,     true,  100,  true, 100,  0,     true,  100,  false,
      50,    false, 50,   false, 15,   false, 15,  false, true,  true,  true,
      true,  false, true, true,  false, false, false, false, "",   false, ""};

  SettingsList info{true, false, true, true, screenshotFolder, "ZTM", true};

  using P = SettingsPosition;
  SettingsSetWriter set(kDefaultSettingsName);
  // Current is a bare flag rather than a list; true here lets currentSettingsIndex pick this set.
  set.set(P::General, general).set(P::Tab1, tab1).set(P::Columns, columns).set(P::Current, true);
  set.set(P::Management, management).set(P::PartialClose, partialClose);
  set.set(P::Shortcuts, shortcuts).set(P::Time, time).set(P::Tab2, tab2).set(P::Info, info);
  // The writer is moved because finish() is rvalue-qualified; it throws unless all 11 positions
  // are filled, with Name filled by the constructor.
  return std::move(set).finish();
}

std::string defaultScreenshotFolder(UserFolders& folders) {
  const auto documents = folders.documentsFolder();
  if (documents.empty()) throw std::runtime_error("The documents folder is unknown.");
  const auto folder = documents / "ZelvanTradeManager";
  // The throwing overload of create_directories reports a failure as
  // std::filesystem::filesystem_error; the check below also refuses a path that exists but is no
  // folder.
  std::filesystem::create_directories(folder);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error(storefiles::displayPath(folder) + " is not a folder.");
  }
  return storefiles::displayPath(folder);
}

}  // namespace ztm
