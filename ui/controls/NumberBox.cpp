/*
 * A decimal box whose exact value, range, step, shown places and text all live under the control's
 * lock. The setters work through three locked helpers: storeValue clamps and records a Value
 * change, showValueLocked rewrites the text unless the user is typing, and commitLocked turns
 * typed text into a value. The helpers collect changed properties, deduplicated by add(), and
 * notify() sends them once the lock is released.
 */
#include "ui/controls/NumberBox.h"

#include <algorithm>

namespace ztm::ui {

namespace {
void add(std::vector<Property>& changed, Property property) {
  if (std::find(changed.begin(), changed.end(), property) == changed.end())
    changed.push_back(property);
}
}  // namespace

NumberBox::NumberBox(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::NumberBox, std::move(parent)) {
  setTabStop(true);
  // Fills the initial text from the default value; the collected changes are dropped, as the
  // constructor notifies nothing.
  std::vector<Property> changed;
  showValueLocked(changed);
}

Decimal NumberBox::value() const {
  auto guard = lock();
  return value_;
}

void NumberBox::setValue(Decimal value) {
  std::vector<Property> changed;
  {
    auto guard = lock();
    // Dropping typed text first matters: showValueLocked leaves the text alone while typed_ holds,
    // so the new value would otherwise not be shown.
    typed_.reset();
    storeValue(value, changed);
    showValueLocked(changed);
  }
  notify(changed);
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
  std::vector<Property> changed;
  {
    auto guard = lock();
    // A maximum below the minimum is raised to it, so setRange(10, 5) gives 10..10.
    maximum = std::max(minimum, maximum);
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    changed.push_back(Property::Range);
    // Re-clamps the current value. For example, value 80 with a new range of 0..50 becomes 50, and
    // Value joins Range in the list.
    storeValue(value_, changed);
    showValueLocked(changed);
  }
  notify(changed);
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
  std::vector<Property> changed;
  {
    auto guard = lock();
    // Only the shown text depends on the places. The exact value is kept, so setting 2 places and
    // then 0 loses nothing.
    decimals = std::clamp(decimals, 0, Decimal::kMaxScale);
    if (decimals == decimals_) return;
    decimals_ = decimals;
    changed.push_back(Property::Range);
    showValueLocked(changed);
  }
  notify(changed);
}

void NumberBox::userType(std::string text) {
  std::vector<Property> changed;
  {
    auto guard = lock();
    // Copied before the move below; the value stays as it was until a commit.
    typed_ = text;
    if (storeText(std::move(text))) changed.push_back(Property::Text);
  }
  notify(changed);
}

bool NumberBox::isEditing() const {
  auto guard = lock();
  return typed_.has_value();
}

void NumberBox::commitEdit() {
  std::vector<Property> changed;
  {
    auto guard = lock();
    commitLocked(changed);
  }
  notify(changed);
}

void NumberBox::userStep(int steps) {
  std::vector<Property> changed;
  {
    auto guard = lock();
    commitLocked(changed);
    // Committing first makes the step start from the typed number. For example, typed "98" with
    // increment 5 and maximum 100 gives 103, which is clamped to 100. Zero steps only commit and
    // redisplay.
    if (steps != 0) storeValue(value_ + increment_ * Decimal(steps), changed);
    showValueLocked(changed);
  }
  notify(changed);
}

int NumberBox::caret() const {
  auto guard = lock();
  return caret_;
}

void NumberBox::setCaret(int position) { assign(caret_, position, Property::Caret); }

void NumberBox::storeValue(const Decimal& value, std::vector<Property>& changed) {
  const Decimal& clamped = std::clamp(value, minimum_, maximum_);
  // Same value, other places (0.1 and 0.10): still a change of what the box holds.
  if (clamped == value_ && clamped.scale() == value_.scale()) return;
  value_ = clamped;
  add(changed, Property::Value);
}

void NumberBox::commitLocked(std::vector<Property>& changed) {
  if (!typed_) return;
  // typed_ is emptied before showValueLocked, which keeps the user's text while typed_ holds; an
  // unparsable entry is therefore replaced by the formatted value.
  const std::string text = std::move(*typed_);
  typed_.reset();
  if (auto parsed = parseUserNumber(text, format_)) storeValue(*parsed, changed);
  showValueLocked(changed);
}

void NumberBox::setNumberFormat(NumberFormat format) {
  std::vector<Property> changed;
  {
    auto guard = lock();
    format_ = std::move(format);
    showValueLocked(changed);
  }
  notify(changed);
}

void NumberBox::showValueLocked(std::vector<Property>& changed) {
  if (typed_) return;
  if (storeText(formatFixed(value_, decimals_, format_))) add(changed, Property::Text);
}

std::string NumberBox::toString() const {
  auto guard = lock();
  return baseString() + " value " + value_.toString() + " range " + minimum_.toString() + ".." +
         maximum_.toString() + " step " + increment_.toString() + " places " +
         std::to_string(decimals_);
}

}  // namespace ztm::ui
