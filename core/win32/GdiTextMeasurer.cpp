/*
 * Measures text with a memory device context, selecting the cached font of the requested size and
 * weight for each call.
 */
#include "core/win32/GdiTextMeasurer.h"

#include "platform/win32/WideText.h"

#include <string>

namespace ztm::win32 {

GdiTextMeasurer::GdiTextMeasurer() : dc_(CreateCompatibleDC(nullptr)) {}

ui::TextSize GdiTextMeasurer::measure(std::string_view text, double fontSizePt, bool bold) {
  // Empty text measures 0 by 0 without touching the device context.
  if (text.empty()) return {0, 0};
  std::wstring shown = wide(text);
  SelectedObject font(dc_.get(), fonts_.get({fontSizePt, bold}));
  SIZE size = {};
  GetTextExtentPoint32W(dc_.get(), shown.c_str(), static_cast<int>(shown.size()), &size);
  return {static_cast<double>(size.cx), static_cast<double>(size.cy)};
}

}  // namespace ztm::win32
