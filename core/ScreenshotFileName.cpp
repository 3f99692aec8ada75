/*
 * Builds the path the Screenshot button writes to: the configured folder, a separator, then
 * prefix_symbol_timestamp.bmp. The prefix and symbol are scrubbed of characters a Windows file
 * name cannot hold, so the symbol EUR/USD becomes EUR_USD.
 */
#include "core/ScreenshotFileName.h"

#include <cstdio>
#include <string_view>

namespace ztm {

std::string safeFileNamePart(std::string_view text) {
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  std::string safe(text);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, so bytes above 0x7F are not taken for control characters and stay as
    // they are.
    if (byte < 0x20 || kForbidden.find(c) != std::string_view::npos) c = '_';
  }
  return safe;
}

std::string screenshotFileName(std::string_view name, std::string_view symbol,
                               const LocalTimestamp& now) {
  const LocalDateTime& t = now.time;
  char stamp[32];
  // The widths are minimums, so an out-of-range field lengthens the stamp, and snprintf cuts it at
  // the 32-byte buffer.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d_%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, now.millisecond);
  return safeFileNamePart(name) + "_" + safeFileNamePart(symbol) + "_" + stamp + ".bmp";
}

std::string screenshotFilePath(const ScreenshotManagement& settings, std::string_view symbol,
                               const LocalTimestamp& now, char separator) {
  return settings.Path + separator + screenshotFileName(settings.Name, symbol, now);
}

}  // namespace ztm
