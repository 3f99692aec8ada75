#pragma once
// What every view draws and measures with: the design-to-screen scale, the interface font, solid
// brushes, and colours as GDI takes them.

#include "platform/win32/OwnedHandles.h"
#include "ui/controls/Control.h"

#include <windows.h>

#include <string>

namespace ztm::win32 {

// Design pixels at 96 dpi times one factor for the window's monitor.
struct Scale {
  double factor = 1.0;
  int operator()(int designPixels) const;
  RECT rect(const ui::Rect& design) const;
};

// The interface font at any size: "Microsoft Sans Serif" where the system has it, else Tahoma.
// The fonts are made once per process and shared by every window of every panel; they live as
// long as the process, as the library does once loaded.
class FontCache {
 public:
  explicit FontCache(Scale scale) : scale_(scale) {}
  HFONT get(const ui::Font& font) const;
  static const std::wstring& family();

 private:
  Scale scale_;
};

// A solid brush of `color`, made once per process and shared like the fonts.
HBRUSH sharedBrush(COLORREF color);

// The model's control colour is the system's face colour, whatever the theme makes of it.
COLORREF colorRef(const ui::Color& color);

}  // namespace ztm::win32
