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

HostResultText hostResult(std::string_view text) noexcept {
  try {
    return hostRegistry().platform().strings.allocate(toUtf16(text));
  } catch (...) {
    return hostRegistry().platform().strings.allocate(u"");
  }
}

}  // namespace ztm
