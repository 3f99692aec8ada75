#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ztm {

// A failure of the operating system's window services while a window is updated; the per-tick
// refresh ignores these rather than interrupt the trader with them.
class WindowServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "kind: message (origin)" for a caught failure, for the messages the user is shown.
std::string describeFailure(std::exception_ptr failure, std::string_view origin);

}  // namespace ztm
