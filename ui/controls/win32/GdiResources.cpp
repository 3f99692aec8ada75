/*
 * Provides GDI resources shared by every window: design-to-screen scaling, the interface font
 * family, and caches of fonts and solid brushes guarded by one mutex. Fonts are keyed by scale
 * factor, point size and boldness, and brushes by colour. Neither map ever drops an entry, so a
 * handle once returned stays valid for the life of the process.
 */
#include "ui/controls/win32/GdiResources.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace ztm::win32 {

namespace {

int CALLBACK fontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 ends the enumeration at the first match; any match means the family is installed.
  return 0;
}

std::wstring interfaceFontFamily() {
  WindowDc screen(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(wanted.lfFaceName, L"Microsoft Sans Serif");
  bool found = false;
  EnumFontFamiliesExW(screen.get(), &wanted, &fontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found ? L"Microsoft Sans Serif" : L"Tahoma";
}

// Process-wide GDI objects, never deleted: windows of any thread may still draw with them.
std::mutex gdiMutex;
// The key includes the scale factor, so the same 9-point font on monitors at 1.0 and 1.5 makes two
// fonts.
std::map<std::tuple<double, double, bool>, HFONT> sharedFonts;
std::map<COLORREF, HBRUSH> sharedBrushes;

}  // namespace

int Scale::operator()(int designPixels) const {
  // std::lround rounds halves away from zero: 2 design pixels at 1.25 gives 2.5, which becomes 3.
  return static_cast<int>(std::lround(designPixels * factor));
}

RECT Scale::rect(const ui::Rect& design) const {
  const Scale& s = *this;
  // Each edge is scaled on its own rather than the width. With x 1 and width 1 at factor 1.5, left
  // becomes 2 and right becomes 3, so neighbouring rectangles share their edges without gaps.
  return {s(design.x), s(design.y), s(design.x + design.width), s(design.y + design.height)};
}

const std::wstring& FontCache::family() {
  // The function-local static runs the font enumeration once, on first use, with thread-safe
  // initialisation.
  static const std::wstring found = interfaceFontFamily();
  return found;
}

HFONT FontCache::get(const ui::Font& font) const {
  const std::wstring& face = family();
  std::lock_guard guard(gdiMutex);
  auto key = std::make_tuple(scale_.factor, font.size, font.bold);
  auto it = sharedFonts.find(key);
  if (it != sharedFonts.end()) return it->second;
  LOGFONTW description = {};
  // Points become pixels at 96 dpi and are then scaled: 8.25 points at factor 1 gives 11, so
  // lfHeight is -11. A negative height asks for the character height rather than the cell height.
  description.lfHeight = -static_cast<LONG>(std::lround(font.size * 96.0 / 72.0 * scale_.factor));
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = DEFAULT_QUALITY;
  wcsncpy_s(description.lfFaceName, LF_FACESIZE, face.c_str(), _TRUNCATE);
  HFONT made = CreateFontIndirectW(&description);
  sharedFonts.emplace(key, made);
  return made;
}

HBRUSH sharedBrush(COLORREF color) {
  std::lock_guard guard(gdiMutex);
  auto it = sharedBrushes.find(color);
  if (it != sharedBrushes.end()) return it->second;
  HBRUSH made = CreateSolidBrush(color);
  sharedBrushes.emplace(color, made);
  return made;
}

COLORREF colorRef(const ui::Color& color) {
  // Only the model's control colour maps to a system colour; every other colour takes its own red,
  // green and blue.
  if (color == ui::colors::control) return GetSysColor(COLOR_BTNFACE);
  return RGB(color.r, color.g, color.b);
}

}  // namespace ztm::win32
