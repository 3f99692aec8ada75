#pragma once

#include <string_view>

namespace ztm::ui {

inline constexpr std::string_view kInvalidHourMessage = "Not a valid time format ('hh:mm:ss').";

// Whether an hour box may be left with this text: the mask filled, "hh:mm:ss" with hours up to
// 23 and minutes and seconds up to 59, read as the host reads it.
bool isValidHourText(std::string_view text);

}  // namespace ztm::ui
