// The settings file as it comes off the disk: whatever decodes must encode, and decode again to
// the same document.

#include "settings/SettingsJson.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ztm;
  SettingsDocument document;
  try {
    document = decodeDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const SettingsFormatError&) {
    return 0;
  }
  const std::string written = encodeDocument(document);
  const SettingsDocument again = decodeDocument(written);
  if (!(SettingsValue(again.AllSettingsList) == SettingsValue(document.AllSettingsList)) ||
      !(SettingsValue(again.TicketPartialCloseList) == SettingsValue(document.TicketPartialCloseList)) ||
      again.otherKeys != document.otherKeys || encodeDocument(again) != written) {
    std::abort();
  }
  return 0;
}
