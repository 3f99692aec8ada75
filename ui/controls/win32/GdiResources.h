#pragma once
// What every view draws and measures with: the design-to-screen scale, the interface font, solid
// brushes, and colours as GDI takes them.

#include "platform/win32/OwnedHandles.h"
#include "ui/controls/Control.h"
#include "ui/panel/PriceImage.h"

#include <windows.h>

#include <string>
#include <string_view>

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

// Measures in 96-dpi pixels with GDI, which adds no margins around the text.
class GdiTextMeasurer : public ui::TextMeasurer {
 public:
  GdiTextMeasurer();
  ui::TextSize measure(std::string_view text, double fontSizePt, bool bold) override;
  ui::PriceJoinOffsets joinOffsets() const override { return {2, 2}; }

 private:
  FontCache fonts_{Scale{1.0}};
  OwnedMemoryDc dc_;
};

}  // namespace ztm::win32
