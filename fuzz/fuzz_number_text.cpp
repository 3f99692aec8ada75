// Numbers as a user types them, in every number format the panel meets: what reads as a
// number shows as text that reads back as the same number.

#include "base/Decimal.h"
#include "base/NumberFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ztm;
  static const NumberFormat formats[] = {
      NumberFormat::hostFormat(),
      {".", "-", ","},                      // en-US
      {",", "-", "."},                      // de-DE
      {",", "-", "\xC2\xA0"},               // pl-PL
      {",", "-", "\xE2\x80\xAF"},           // fr-FR
      {".", "-", "'"},                      // de-CH
      {",", "\xE2\x88\x92", "\xC2\xA0"},    // sv-SE, U+2212 minus
      {"\xD9\xAB", "-", "\xD9\xAC"},        // ar-SA separators
  };
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const NumberFormat& format : formats) {
    const auto value = parseUserNumber(text, format);
    if (!value) continue;
    const std::string shown = formatFixed(*value, value->scale(), format);
    const auto back = parseUserNumber(shown, format);
    if (!back || back->toString() != value->toString()) std::abort();
    for (int decimals : {0, 2, 5}) (void)formatFixed(*value, decimals, format);
  }
  (void)Decimal::parse(text);
  return 0;
}
