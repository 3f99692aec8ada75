#pragma once

#include <string_view>

namespace ztm {

// String results handed to the host: the host owns and frees them with the allocator it expects
// (CoTaskMemFree on Windows).
class HostStrings {
 public:
  virtual ~HostStrings() = default;
  // Never null: an empty text is an allocated terminator. Null only when memory is exhausted.
  virtual char16_t* allocate(std::u16string_view text) noexcept = 0;
};

}  // namespace ztm
