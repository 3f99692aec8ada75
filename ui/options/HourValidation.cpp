/*
 * Accepts hour-box text exactly when hourOfDaySeconds can parse it.
 */
#include "ui/options/HourValidation.h"

#include "management/TimeManagement.h"

namespace ztm::ui {

bool isValidHourText(std::string_view text) { return hourOfDaySeconds(text).has_value(); }

}  // namespace ztm::ui
