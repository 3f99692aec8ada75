#include "ui/options/HourValidation.h"

#include <regex>
#include <string>

namespace ztm::ui {

bool isValidHourText(std::string_view text) {
  // [0-9] rather than \d: the rule must not follow the user's locale.
  static const std::regex pattern(
      "^(?:(?:([01]?[0-9]|2[0-3]):)?([0-5]?[0-9]):)?([0-5]?[0-9])$");
  return std::regex_match(std::string(text), pattern);
}

}  // namespace ztm::ui
