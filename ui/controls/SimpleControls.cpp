/*
 * Gives the simple controls their state. Each getter reads a field under the control's lock, and
 * each setter stores its value and notifies only after the lock is released. toString adds to
 * baseString() only the properties that differ from their plain state. Slider keeps its value
 * inside its range, and TabControl counts its pages among the form's controls.
 */
#include "ui/controls/SimpleControls.h"

#include "ui/controls/Form.h"

#include <algorithm>

namespace ztm::ui {

std::string Label::toString() const {
  return baseString() + (centred ? " centred" : "") + (autoSize ? " autosize" : "");
}

Color Button::borderColor() const {
  auto guard = lock();
  return borderColor_;
}
void Button::setBorderColor(Color color) { assign(borderColor_, color, Property::BorderColor); }
Picture Button::picture() const {
  auto guard = lock();
  return picture_;
}
void Button::setPicture(Picture picture) { assign(picture_, std::move(picture), Property::Image); }
std::string Button::toString() const {
  std::string out = baseString();
  if (flat) out += " flat border " + std::to_string(borderSize);
  // Black counts as the default border color and is left out of the text.
  if (borderColor() != colors::black) out += " bordercolor " + colorString(borderColor());
  Picture shown = picture();
  if (!shown.empty())
    out += " picture " + std::to_string(shown.width) + 'x' + std::to_string(shown.height);
  return out;
}

bool CheckBox::checked() const {
  auto guard = lock();
  return checked_;
}
void CheckBox::setChecked(bool checked) { assign(checked_, checked, Property::Checked); }
// Toggles and notifies on every click, whatever the state was.
void CheckBox::userClick() {
  {
    auto guard = lock();
    checked_ = !checked_;
  }
  notify(Property::Checked);
}
std::string CheckBox::toString() const {
  return baseString() + (checked() ? " checked" : " unchecked") + (autoSize ? " autosize" : "");
}

int Slider::value() const {
  auto guard = lock();
  return value_;
}
void Slider::setValue(int value) {
  {
    auto guard = lock();
    // Clamped first, so an out-of-range value that lands on the current value notifies nothing: at
    // value 10 in 0..10, setValue(15) returns early.
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_) return;
    value_ = value;
  }
  notify(Property::Value);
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
  std::vector<Property> changed;
  {
    auto guard = lock();
    // A maximum below the minimum is raised to it. The value is then pulled in, and Value is
    // notified after Range only when it moved.
    maximum = std::max(minimum, maximum);
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    changed.push_back(Property::Range);
    int clamped = std::clamp(value_, minimum_, maximum_);
    if (clamped != value_) {
      value_ = clamped;
      changed.push_back(Property::Value);
    }
  }
  notify(changed);
}
std::string Slider::toString() const {
  auto guard = lock();
  return baseString() + " value " + std::to_string(value_) + " range " + std::to_string(minimum_) +
         ".." + std::to_string(maximum_) + " step " + std::to_string(smallChange) + '/' +
         std::to_string(largeChange) + " ticks " + std::to_string(tickFrequency);
}

std::string TabPage::toString() const {
  return baseString() + " padding " + std::to_string(padding);
}

int TabControl::pageCount() const {
  auto guard = lock();
  return static_cast<int>(std::count_if(
      form().controls().begin(), form().controls().end(), [this](const auto& control) {
        // Pages are the TabPage controls whose parent is this control's name, counted again from
        // the form's list on each call.
        return control->kind() == ControlKind::TabPage && control->parent() == name();
      }));
}
int TabControl::selectedIndex() const {
  auto guard = lock();
  return selectedIndex_;
}
void TabControl::setSelectedIndex(int index) {
  {
    auto guard = lock();
    // An index outside the pages, or the current one, is ignored: with three pages, 3 and -1
    // change nothing.
    if (index < 0 || index >= pageCount() || index == selectedIndex_) return;
    selectedIndex_ = index;
  }
  notify(Property::SelectedIndex);
}
std::string TabControl::toString() const {
  // The tab width appears only when fixed to a positive size.
  return baseString() + " page " + std::to_string(selectedIndex()) + (hotTrack ? " hottrack" : "") +
         (fixedTabWidth > 0 ? " tabwidth " + std::to_string(fixedTabWidth) : "");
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
