#pragma once

#include <string_view>

namespace ztm::ui {

inline constexpr std::string_view kInvalidHourMessage = "Not a valid time format ('hh:mm:ss').";

// Whether an hour box may be left with this text: seconds, "mm:ss" or "hh:mm:ss", one or two
// digits a field, hours up to 23 and minutes and seconds up to 59. ASCII digits only.
bool isValidHourText(std::string_view text);

}  // namespace ztm::ui
