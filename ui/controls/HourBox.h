#pragma once

#include "ui/controls/Control.h"

#include <string>
#include <string_view>

namespace ztm::ui {

// A masked box for a time of day "00:00:00": three two-digit fields with fixed ":" between them.
// Its text holds the literals, a space for each empty digit place, and no trailing spaces, so an
// empty box reads "  :  :".
class HourBox : public Control {
 public:
  HourBox(Form& form, std::string name, std::string parent);

  // A stored hour: a text of one- or two-digit fields ("7:30:00", "7:30") is taken field by
  // field, padded with a leading zero, so it keeps the duration it stands for; any other text
  // goes through the mask as typed text does.
  void setText(std::string text) override;
  // The user's keys: the digits go into the places in order, a ":" fills the literal where the
  // mask has one, a blank leaves a place empty, anything else is refused.
  void userType(std::string_view text);

  // Whether the whole text is selected, as after a refused entry.
  bool wholeTextSelected() const;
  void selectAll();

  std::string toString() const override;

 private:
  bool selected_ = false;
};

}  // namespace ztm::ui
