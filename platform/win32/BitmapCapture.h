#pragma once
// Screen pixels copied with GDI into an uncompressed 24-bit bitmap file.

#include "platform/ScreenCapture.h"

#include <windows.h>

#include <string>

namespace ztm::win32 {

// The screen pixels of `area` (screen coordinates) as they are now, into `file`; the failure's
// description, empty on success.
std::string saveScreenArea(const RECT& area, const std::string& file);

class Win32ScreenCapture : public ScreenCapture {
 public:
  std::string saveBitmap(bool primaryScreen, WindowHandle chart, const std::string& file) override;
};

}  // namespace ztm::win32
