#pragma once
// The last guard of the library's own threads: an exception that left a window procedure, a
// posted piece of work or a thread's body would end the terminal's process.

#include <string_view>

namespace ztm::win32 {

// Shows the failure being handled, after `step` (the step's prefix, say "showMyForm: "), in a
// plain message box; never throws. Call inside a catch block.
void showUncaughtFailure(std::string_view step) noexcept;

}  // namespace ztm::win32
