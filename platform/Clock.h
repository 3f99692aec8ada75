#pragma once

#include <chrono>
#include <compare>

namespace ztm {

// Local wall-clock time, broken down as the user reads it.
struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local time to the millisecond, for names that must differ between quick actions.
struct LocalTimestamp {
  LocalDateTime time;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
  virtual LocalDateTime localNow() = 0;
  virtual LocalTimestamp localTimestamp() = 0;
};

}  // namespace ztm
