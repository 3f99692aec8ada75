/*
 * Builds the key by writing the magic number's decimal digits straight after the instrument. Both
 * go into the inline buffer when together they fit in 64 units, and into spill_ otherwise.
 */
#include "core/PanelKey.h"

#include <algorithm>
#include <charconv>

namespace ztm {

PanelKey::PanelKey(std::u16string_view instrument, int magic) {
  char digits[16];
  // Sixteen chars hold every int's digits and sign.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magic);
  size_t digitCount = static_cast<size_t>(end - digits);
  size_ = instrument.size() + digitCount;
  char16_t* out = inline_;
  if (size_ > kInline) {
    spill_.resize(size_);
    out = spill_.data();
  }
  std::copy(instrument.begin(), instrument.end(), out);
  std::copy(digits, end, out + instrument.size());
  data_ = out;
}

}  // namespace ztm
