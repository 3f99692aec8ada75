#pragma once
// Screen pixels copied with GDI into an uncompressed 24-bit bitmap file.

#include "platform/ScreenCapture.h"

namespace ztm::win32 {

class Win32ScreenCapture : public ScreenCapture {
 public:
  std::string saveBitmap(bool primaryScreen, WindowHandle chart, const std::string& file) override;
};

}  // namespace ztm::win32
