#pragma once

#include "ui/controls/Control.h"

#include <string>

namespace ztm::ui {

// One choice of a group: the radio buttons that share a parent. Selecting one clears the others.
class RadioButton : public Control {
 public:
  RadioButton(Form& form, std::string name, std::string parent);

  bool checked() const;
  // Checking one unchecks its siblings; each that changed is notified.
  void setChecked(bool checked);
  // The user clicked it: it becomes the group's choice.
  void userClick() { setChecked(true); }

  std::string toString() const override;

 private:
  bool checked_ = false;
};

}  // namespace ztm::ui
