#pragma once

#include "platform/Dialogs.h"

#include <string>

namespace ztm {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Saves the primary screen (`primaryScreen`) or the client area of `chart` as an uncompressed
  // bitmap file, replacing one of the same name. Returns the failure's description, empty on
  // success; on failure no file is left. Never creates a folder.
  virtual std::string saveBitmap(bool primaryScreen, WindowHandle chart,
                                 const std::string& file) = 0;
};

}  // namespace ztm
