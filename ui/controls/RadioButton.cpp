/*
 * Checking a radio button clears every other checked button of the form that shares its parent. It
 * does this directly, under this button's lock, without going through their setters. The cleared
 * siblings are notified after the lock is released, then the button itself.
 */
#include "ui/controls/RadioButton.h"

#include "ui/controls/Form.h"

#include <vector>

namespace ztm::ui {

RadioButton::RadioButton(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::RadioButton, std::move(parent)) {
  setTabStop(true);
}

bool RadioButton::checked() const {
  auto guard = lock();
  return checked_;
}

void RadioButton::setChecked(bool checked) {
  std::vector<RadioButton*> cleared;
  {
    auto guard = lock();
    // Unchecking leaves the group with no choice; no other button is checked in its place.
    if (checked_ == checked) return;
    checked_ = checked;
    if (checked) {
      for (const auto& control : form().controls()) {
        auto* sibling = dynamic_cast<RadioButton*>(control.get());
        if (sibling && sibling != this && sibling->parent() == parent() && sibling->checked_) {
          sibling->checked_ = false;
          cleared.push_back(sibling);
        }
      }
    }
  }
  for (RadioButton* sibling : cleared) sibling->notify(Property::Checked);
  notify(Property::Checked);
}

std::string RadioButton::toString() const {
  return baseString() + (checked() ? " checked" : " unchecked");
}

}  // namespace ztm::ui
