/*
 * Holds a numeric grid column's shared settings and the editor for one of its cells. The settings
 * check their rules in the setters, clamp values, format them with the user's separators and round
 * them for commit. The editor owns the user's text and selection and reads a value from that text
 * through parseUserNumber and the settings. It also decides which keys it handles itself and which
 * go to the grid.
 */
#include "ui/controls/NumericUpDown.h"

#include <algorithm>
#include <stdexcept>

namespace ztm::ui {

void NumericUpDownSettings::setDecimalPlaces(int places) {
  if (places < 0 || places > 99) {
    throw std::out_of_range(
        "The DecimalPlaces property cannot be smaller than 0 or larger than 99.");
  }
  decimalPlaces_ = places;
}

void NumericUpDownSettings::setIncrement(const Decimal& increment) {
  if (increment < Decimal(0)) {
    throw std::out_of_range("The Increment property cannot be smaller than 0.");
  }
  increment_ = increment;
}

void NumericUpDownSettings::setMinimum(const Decimal& minimum) {
  minimum_ = minimum;
  // The other bound follows instead of failing, so minimum never exceeds maximum after either
  // setter.
  if (maximum_ < minimum_) maximum_ = minimum_;
}

void NumericUpDownSettings::setMaximum(const Decimal& maximum) {
  maximum_ = maximum;
  if (minimum_ > maximum_) minimum_ = maximum_;
}

Decimal NumericUpDownSettings::clamp(const Decimal& value) const {
  if (value < minimum_) return minimum_;
  if (value > maximum_) return maximum_;
  return value;
}

std::string NumericUpDownSettings::format(const Decimal& value, const NumberFormat& numbers) const {
  // A Decimal holds at most 28 places; more are zeros.
  const int places = std::min(decimalPlaces_, Decimal::kMaxScale);
  std::string plain = value.toFixed(places);
  std::string digits = plain;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.erase(0, 1);
  const auto point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  // Places beyond what toFixed wrote are zeros: 30 places get 28 from toFixed and two appended
  // here.
  fraction.append(static_cast<std::size_t>(decimalPlaces_ - places), '0');

  std::string result = negative ? numbers.negativeSign : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits after it. For
    // "1234567" (7 digits) that is before index 1 and index 4, giving "1,234,567" with a comma
    // separator.
    if (thousandsSeparator && i > 0 && (whole.size() - i) % 3 == 0) {
      result += numbers.groupSeparator;
    }
    result += whole[i];
  }
  if (decimalPlaces_ > 0) result += numbers.decimalSeparator + fraction;
  return result;
}

Decimal NumericUpDownSettings::committed(const Decimal& value) const {
  // Exactly the places written, as far as a Decimal holds them.
  const auto back = Decimal::parse(value.toFixed(std::min(decimalPlaces_, Decimal::kMaxScale)));
  // If the fixed text does not parse back, the value is kept unrounded.
  return back ? *back : value;
}

std::string numericCellDebugText(int columnIndex, int rowIndex) {
  return "DataGridViewNumericUpDownCell { ColumnIndex=" + std::to_string(columnIndex) +
         ", RowIndex=" + std::to_string(rowIndex) + " }";
}

std::string numericColumnDebugText(const std::string& name, int index) {
  return "DataGridViewNumericUpDownColumn { Name=" + name + ", Index=" + std::to_string(index) +
         " }";
}

bool startsNumericEdit(const KeyInput& key, const NumberFormat& numbers) {
  if (key.shift || key.alt || key.control) return false;
  const unsigned k = key.virtualKey;
  if (k >= keys::Digit0 && k <= keys::Digit9) return true;
  if (k >= keys::Numpad0 && k <= keys::Numpad9) return true;
  if (k == keys::Subtract) return true;
  // The minus key of the main row is the only key known to type a one-character sign.
  return k == keys::OemMinus && numbers.negativeSign == "-";
}

// cellText_ is copied from cellText before text_ takes the moved string, which relies on cellText_
// being declared before text_.
NumericUpDownEditor::NumericUpDownEditor(NumericUpDownSettings settings, NumberFormat numbers,
                                         std::string cellText, bool selectAll)
    : settings_(std::move(settings)), numbers_(std::move(numbers)), cellText_(cellText),
      text_(std::move(cellText)) {
  const int length = static_cast<int>(text_.size());
  if (selectAll) {
    selectionStart_ = 0;
    selectionLength_ = length;
  } else {
    selectionStart_ = length;
  }
  // Reads the starting text with the same parsing and clamping as later edits. An empty or
  // unparsable cell gives no value, and the arrows then step from zero pulled into the range.
  cellValue_ = value();
}

void NumericUpDownEditor::setSettings(const NumericUpDownSettings& settings) {
  settings_ = settings;
  // Only the remembered cell value is pulled into the new range; the text is not reformatted.
  if (cellValue_) cellValue_ = settings_.clamp(*cellValue_);
}

bool NumericUpDownEditor::takes(std::string_view typed) const {
  return canBePartOfNumber(typed, numbers_);
}

void NumericUpDownEditor::type(std::string_view typed) {
  if (!takes(typed)) return;
  text_.replace(static_cast<std::size_t>(selectionStart_),
                static_cast<std::size_t>(selectionLength_), typed);
  selectionStart_ += static_cast<int>(typed.size());
  selectionLength_ = 0;
  // A separator or sign counts only when it is one character long. Typing a longer one does not
  // set changed_, though changed() still compares the text with the cell's.
  const auto has = [typed](const std::string& part) {
    return part.size() == 1 && typed.find(part) != std::string_view::npos;
  };
  const bool numeric = std::any_of(typed.begin(), typed.end(),
                                   [](char c) { return c >= '0' && c <= '9'; }) ||
                       has(numbers_.decimalSeparator) || has(numbers_.groupSeparator) ||
                       has(numbers_.negativeSign);
  if (numeric) changed_ = true;
}

void NumericUpDownEditor::select(int start, int length) {
  const int size = static_cast<int>(text_.size());
  selectionStart_ = std::clamp(start, 0, size);
  // Both are pulled inside the text: on a 4-character text, select(10, 5) gives start 4 and length
  // 0, and a negative length gives 0.
  selectionLength_ = std::clamp(length, 0, size - selectionStart_);
}

void NumericUpDownEditor::stepUp() { step(1); }
void NumericUpDownEditor::stepDown() { step(-1); }

void NumericUpDownEditor::step(int direction) {
  // Steps from the typed value, else the cell's value, else zero pulled into the range. For
  // example, with range 5..10 and an empty box, stepUp gives 5 + 1 = 6.
  const Decimal from = value().value_or(cellValue_.value_or(settings_.clamp(0)));
  const Decimal next = direction > 0 ? from + settings_.increment() : from - settings_.increment();
  text_ = settings_.format(settings_.clamp(next), numbers_);
  selectionStart_ = static_cast<int>(text_.size());
  selectionLength_ = 0;
  // Marked changed even when the clamp leaves the value where it was, as at the maximum.
  changed_ = true;
}

bool NumericUpDownEditor::keepsKey(unsigned virtualKey, bool rightToLeft) const {
  const int size = static_cast<int>(text_.size());
  const bool selected = selectionLength_ > 0;
  // An empty text counts as all selected, so Home and End then go to the grid.
  const bool allSelected = selectionLength_ == size;
  if (rightToLeft && virtualKey == keys::Left) virtualKey = keys::Right;
  else if (rightToLeft && virtualKey == keys::Right) virtualKey = keys::Left;
  switch (virtualKey) {
    case keys::Left: return selected || selectionStart_ > 0;
    case keys::Right: return selected || selectionStart_ < size;
    case keys::Home:
    case keys::End: return !allSelected;
    // With no number typed, Up tests the minimum, so it is kept unless the range is a single
    // value; Down mirrors this with the maximum.
    case keys::Up: return value().value_or(settings_.minimum()) < settings_.maximum();
    case keys::Down: return value().value_or(settings_.maximum()) > settings_.minimum();
    case keys::Delete: return selected || selectionStart_ < size;
    // Every other key, typing included, stays with the box.
    default: return true;
  }
}

std::optional<Decimal> NumericUpDownEditor::typedValue() const {
  return parseUserNumber(text_, numbers_);
}

std::optional<Decimal> NumericUpDownEditor::value() const {
  if (auto typed = typedValue()) return settings_.clamp(*typed);
  return std::nullopt;
}

std::optional<Decimal> NumericUpDownEditor::commitValue() const {
  auto current = value();
  if (!current) return std::nullopt;
  return settings_.committed(*current);
}

}  // namespace ztm::ui
