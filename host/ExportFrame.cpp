#include "host/ExportFrame.h"

namespace ztm {

void reportExportFailure(std::string_view prefixText, std::string_view exportName) noexcept {
  try {
    std::string text(prefixText);
    text += describeFailure(std::current_exception(), exportName);
    hostRegistry().failureBoxes().show({text, "", MessageButtons::Ok, MessageIcon::None, 0});
  } catch (...) {
    // No box can be had; the export still returns its default.
  }
}

// The terminal copies a result into a string of its own at once and has no way to free the
// library's block: a block per result would stay allocated for every call of a long test. So
// each thread's results share one buffer of the library's, which only ever grows to the longest.
HostResultText hostResult(std::string_view text) noexcept {
  static char16_t empty[1] = {u'\0'};
  thread_local std::u16string result;
  try {
    assignUtf16(result, text);
    return result.data();
  } catch (...) {
    return empty;
  }
}

}  // namespace ztm
