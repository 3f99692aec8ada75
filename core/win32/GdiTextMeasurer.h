#pragma once
// The panel's price images measured as its window draws them.

#include "platform/win32/OwnedHandles.h"
#include "ui/controls/win32/GdiResources.h"
#include "ui/panel/PriceImage.h"

#include <string_view>

namespace ztm::win32 {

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
