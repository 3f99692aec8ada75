#include "ui/controls/NumberBox.h"

#include <algorithm>

namespace ztm::ui {

NumberBox::NumberBox(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::NumberBox, std::move(parent)) {
  setTabStop(true);
  showValue();
}

Decimal NumberBox::value() const {
  auto guard = lock();
  return value_;
}

void NumberBox::setValue(Decimal value) {
  bool changed;
  {
    auto guard = lock();
    Decimal clamped = std::clamp(value, minimum_, maximum_);
    // Same value, other places (0.1 and 0.10): still a change of what the box holds.
    changed = !(clamped == value_ && clamped.scale() == value_.scale());
    value_ = clamped;
    typed_.reset();
  }
  if (changed) notify(Property::Value);
  showValue();
}

Decimal NumberBox::minimum() const {
  auto guard = lock();
  return minimum_;
}

Decimal NumberBox::maximum() const {
  auto guard = lock();
  return maximum_;
}

void NumberBox::setRange(Decimal minimum, Decimal maximum) {
  Decimal current;
  {
    auto guard = lock();
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    current = value_;
  }
  notify(Property::Range);
  if (current < minimum || current > maximum) setValue(current);
}

Decimal NumberBox::increment() const {
  auto guard = lock();
  return increment_;
}

void NumberBox::setIncrement(Decimal increment) {
  {
    auto guard = lock();
    if (increment == increment_) return;
    increment_ = increment;
  }
  notify(Property::Range);
}

int NumberBox::decimals() const {
  auto guard = lock();
  return decimals_;
}

void NumberBox::setDecimals(int decimals) {
  decimals = std::clamp(decimals, 0, Decimal::kMaxScale);
  if (assign(decimals_, decimals, Property::Range)) showValue();
}

void NumberBox::userType(std::string text) {
  {
    auto guard = lock();
    typed_ = text;
  }
  setText(std::move(text));
}

bool NumberBox::isEditing() const {
  auto guard = lock();
  return typed_.has_value();
}

void NumberBox::commitEdit() {
  std::optional<Decimal> parsed;
  {
    auto guard = lock();
    if (!typed_) return;
    std::string text = *typed_;
    std::replace(text.begin(), text.end(), ',', '.');
    parsed = Decimal::parse(text);
    typed_.reset();
  }
  if (parsed) {
    setValue(*parsed);
  } else {
    showValue();
  }
}

void NumberBox::userStep(int steps) {
  commitEdit();
  Decimal next = value();
  Decimal step = increment();
  for (int i = 0; i < steps; ++i) next += step;
  for (int i = 0; i > steps; --i) next -= step;
  setValue(next);
}

int NumberBox::caret() const {
  auto guard = lock();
  return caret_;
}

void NumberBox::setCaret(int position) { assign(caret_, position, Property::Caret); }

void NumberBox::showValue() {
  std::string shown;
  {
    auto guard = lock();
    if (typed_) return;
    shown = value_.toFixed(decimals_);
  }
  setText(std::move(shown));
}

std::string NumberBox::toString() const {
  auto guard = lock();
  return baseString() + " value " + value_.toString() + " range " + minimum_.toString() + ".." +
         maximum_.toString() + " step " + increment_.toString() + " places " +
         std::to_string(decimals_);
}

}  // namespace ztm::ui
