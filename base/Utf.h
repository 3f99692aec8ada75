#pragma once
// The host speaks UTF-16; everything inside keeps UTF-8.

#include <string>
#include <string_view>

namespace ztm {

// Unpaired surrogates and invalid bytes become U+FFFD.
std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);
// Into an existing string, reusing its capacity (no allocation on per-tick paths).
void assignUtf8(std::string& target, std::u16string_view text);
void assignUtf16(std::u16string& target, std::string_view text);
// A null host pointer is an empty text.
std::u16string_view hostText(const char16_t* text);

}  // namespace ztm
