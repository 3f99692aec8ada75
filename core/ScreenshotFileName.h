#pragma once
// Where the Screenshot button writes its picture.

#include "management/ScreenshotManagement.h"
#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace ztm {

// Characters a Windows file name cannot hold (\ / : * ? " < > | and control characters) become
// "_", so a prefix or symbol never leads the file out of the configured folder.
std::string safeFileNamePart(std::string_view text);

// Name "_" symbol "_" yyyyMMdd_HHmmss_fff ".bmp".
std::string screenshotFileName(std::string_view name, std::string_view symbol,
                               const LocalTimestamp& now);

// The folder, `separator`, then the file name.
std::string screenshotFilePath(const ScreenshotManagement& settings, std::string_view symbol,
                               const LocalTimestamp& now, char separator);

}  // namespace ztm
