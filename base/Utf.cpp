/*
 * Converts between UTF-16 and UTF-8 by way of code points. Each decoder turns its input into code
 * points and replaces malformed input with U+FFFD. It then encodes each code point through
 * appendUtf8 or appendUtf16. The to* functions run the matching assign* on a fresh string.
 */
#include "base/Utf.h"

namespace ztm {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects c at most 0x10FFFF. For example, U+20AC becomes the bytes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // For example, U+1F600 becomes 0xF600 and is written as the pair D83D DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

}  // namespace

void assignUtf8(std::string& target, std::u16string_view text) {
  target.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A high surrogate with a low one right after it joins into one code point, and both units
      // are consumed.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone high or low surrogate consumes one unit.
      c = kReplacement;
    }
    appendUtf8(target, c);
  }
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  // Each UTF-16 unit gives at least one byte.
  out.reserve(text.size());
  assignUtf8(out, text);
  return out;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  assignUtf16(out, text);
  return out;
}

void assignUtf16(std::u16string& out, std::string_view text) {
  out.clear();
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length. A continuation byte or a byte from F8 up
    // gives 0, which marks it invalid.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Code points above U+10FFFF and encoded surrogates are rejected after the bytes are decoded.
    if (valid && (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    appendUtf16(out, valid ? c : kReplacement);
    // An invalid start skips only one byte. For example, a truncated "E2 82" at the end yields two
    // U+FFFD.
    i += valid ? length : 1;
  }
}

std::u16string_view hostText(const char16_t* text) {
  // A view may not be built from a null pointer, so null gets an empty view.
  return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace ztm
