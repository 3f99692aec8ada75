#pragma once

#include <string>
#include <string_view>

namespace ztm {

// The symbol immediately followed by the magic number in decimal ("EURUSD-5"). Compared exactly,
// so "AB1"+2 and "AB"+12 are one key and "eurusd" differs from "EURUSD". Short keys stay on
// the stack, so building one for every host call allocates nothing.
class PanelKey {
 public:
  PanelKey(std::u16string_view instrument, int magic);
  PanelKey(const PanelKey&) = delete;
  PanelKey& operator=(const PanelKey&) = delete;

  std::u16string_view view() const { return {data_, size_}; }

 private:
  static constexpr size_t kInline = 64;
  char16_t inline_[kInline];
  std::u16string spill_;
  const char16_t* data_ = inline_;
  size_t size_ = 0;
};

}  // namespace ztm
