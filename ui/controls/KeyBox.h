#pragma once

#include "ui/controls/Control.h"

#include <string>
#include <string_view>

namespace ztm::ui {

// A text box for a key's name: what it shows is in upper case, and typing stops at three
// characters.
class KeyBox : public Control {
 public:
  static constexpr std::size_t kMaxLength = 3;

  KeyBox(Form& form, std::string name, std::string parent);

  // The program's text is upper-cased but not cut, like a real box of this kind.
  void setText(std::string text) override;
  // The user's text is upper-cased and cut after three characters.
  void userType(std::string_view text);
};

}  // namespace ztm::ui
