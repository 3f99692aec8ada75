#pragma once
// Win32 speaks UTF-16 in wchar_t; the portable code keeps UTF-8.

#include "base/Utf.h"

#include <string>
#include <string_view>

namespace ztm::win32 {

inline std::wstring wide(std::string_view text) {
  std::u16string utf16 = toUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string narrow(std::wstring_view text) {
  return toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace ztm::win32
