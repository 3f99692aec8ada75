#pragma once

#include <filesystem>

namespace ztm {

class UserFolders {
 public:
  virtual ~UserFolders() = default;
  // Where per-user settings live (%APPDATA% on Windows, $XDG_CONFIG_HOME or ~/.config on Linux).
  virtual std::filesystem::path settingsFolder() = 0;
  virtual std::filesystem::path documentsFolder() = 0;
};

}  // namespace ztm
