#pragma once

#include "ui/controls/Control.h"

namespace ztm::ui {

// A framed container with a caption; its controls give their places from its top-left corner.
class GroupBox : public Control {
 public:
  GroupBox(Form& form, std::string name, std::string parent)
      : Control(form, std::move(name), ControlKind::GroupBox, std::move(parent)) {}
};

}  // namespace ztm::ui
