#include "platform/win32/ThreadFailure.h"

#include "base/Failure.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <exception>
#include <string>

namespace ztm::win32 {

void showUncaughtFailure(std::string_view step) noexcept {
  try {
    std::string text(step);
    text += describeFailure(std::current_exception(), "");
    MessageBoxW(nullptr, wide(text).c_str(), L"", MB_OK | MB_TASKMODAL);
  } catch (...) {
    // Nothing is left to tell the user with; the thread goes on or ends cleanly.
  }
}

}  // namespace ztm::win32
