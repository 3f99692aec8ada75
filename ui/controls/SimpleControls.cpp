#include "ui/controls/SimpleControls.h"

#include <algorithm>

namespace ztm::ui {

Color Button::borderColor() const {
  auto guard = lock();
  return borderColor_;
}
void Button::setBorderColor(Color color) { assign(borderColor_, color, Property::BackColor); }

bool CheckBox::checked() const {
  auto guard = lock();
  return checked_;
}
void CheckBox::setChecked(bool checked) { assign(checked_, checked, Property::Checked); }
std::string CheckBox::toString() const {
  return baseString() + (checked() ? " checked" : " unchecked");
}

int Slider::value() const {
  auto guard = lock();
  return value_;
}
void Slider::setValue(int value) {
  int clamped;
  {
    auto guard = lock();
    clamped = std::clamp(value, minimum_, maximum_);
  }
  assign(value_, clamped, Property::Value);
}
int Slider::minimum() const {
  auto guard = lock();
  return minimum_;
}
int Slider::maximum() const {
  auto guard = lock();
  return maximum_;
}
void Slider::setRange(int minimum, int maximum) {
  {
    auto guard = lock();
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
  }
  notify(Property::Range);
  setValue(value());
}
std::string Slider::toString() const {
  auto guard = lock();
  return baseString() + " value " + std::to_string(value_) + " range " + std::to_string(minimum_) +
         ".." + std::to_string(maximum_);
}

int TabControl::selectedIndex() const {
  auto guard = lock();
  return selectedIndex_;
}
void TabControl::setSelectedIndex(int index) {
  assign(selectedIndex_, index, Property::SelectedIndex);
}
std::string TabControl::toString() const {
  return baseString() + " page " + std::to_string(selectedIndex());
}

bool MenuItem::checked() const {
  auto guard = lock();
  return checked_;
}
void MenuItem::setChecked(bool checked) { assign(checked_, checked, Property::Checked); }
std::string MenuItem::toString() const {
  return baseString() + (checked() ? " checked" : " unchecked");
}

}  // namespace ztm::ui
