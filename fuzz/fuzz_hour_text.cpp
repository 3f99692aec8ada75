// The hour text of a timed action, as a settings file or the options window hands it over.

#include "management/TimeManagement.h"
#include "ui/options/HourValidation.h"

#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ztm;
  if (size < 3) return 0;
  // The first bytes pick the day, so the text is tried near the ends of the calendar too.
  const LocalDateTime days[] = {{2024, 1, 2, 10, 30, 0}, {9999, 12, 31, 23, 59, 59},
                                {1, 1, 1, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}};
  const LocalDateTime day = days[data[0] % 4];
  const std::int32_t type = data[1] % 4;
  const std::string hour(reinterpret_cast<const char*>(data + 2), size - 2);
  const TimeManagement record(true, day, hour, true, day, hour, true, day, hour);
  try {
    (void)getTimeToCloseBuySell(record, type);
  } catch (const std::invalid_argument&) {
    // An hour the options window lets go must be one the host can read.
    if (ui::isValidHourText(hour)) __builtin_trap();
  } catch (const std::out_of_range&) {
  }
  return 0;
}
