/*
 * Keeps the box's text in the eight-place "00:00:00" shape. Program text and typed text both pass
 * through masked(), but setText first tries paddedFields(), so an hour such as "7:30" is padded
 * field by field rather than poured into the mask. The selection flag shares the control's lock
 * with the text, and any change of text clears it.
 */
#include "ui/controls/HourBox.h"

#include "ui/controls/Form.h"

#include <array>
#include <optional>
#include <vector>

namespace ztm::ui {

namespace {

constexpr std::string_view kMask = "00:00:00";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "h:mm:ss" or "h:mm" with one or two digits per field.
std::optional<std::string> paddedFields(std::string_view text) {
  std::vector<std::string> fields;
  // Splits at every ":", and the last field runs to npos. "7:30" gives two fields; "7::" gives
  // three, two of them empty, which the checks below refuse.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(':', start);
    fields.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < 3; ++i) {
    // A missing seconds field counts as "00", so "7:30" becomes "07:30:00".
    std::string field = i < fields.size() ? fields[i] : "00";
    if (field.empty() || field.size() > 2) return std::nullopt;
    for (char c : field)
      if (!isDigit(c)) return std::nullopt;
    if (field.size() == 1) field.insert(field.begin(), '0');
    if (i > 0) out += ':';
    out += field;
  }
  return out;
}

std::string masked(std::string_view text) {
  std::string places(kMask.size(), ' ');
  for (std::size_t i = 0; i < kMask.size(); ++i)
    if (kMask[i] == ':') places[i] = ':';
  // Worked example: "123" puts 1 and 2 in places 0 and 1, steps over the literal and puts 3 in
  // place 3, giving "12:3 :" after trimming. Any other character, including a ":" away from a
  // literal, takes no place.
  std::size_t at = 0;
  for (char c : text) {
    if (at >= kMask.size()) break;
    if (kMask[at] == ':') {
      ++at;  // a typed ":" fills the literal; anything else goes to the next digit place
      if (c == ':') continue;
    }
    if (isDigit(c)) {
      places[at++] = c;
    } else if (c == ' ') {
      ++at;
    }
  }
  const std::size_t last = places.find_last_not_of(' ');
  return places.substr(0, last == std::string::npos ? 0 : last + 1);
}

}  // namespace

HourBox::HourBox(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::HourBox, std::move(parent)) {
  setTabStop(true);
  storeText(masked(""));  // nobody sees the box before it is built
}

void HourBox::setText(std::string text) {
  userType(paddedFields(text).value_or(text));
}

void HourBox::userType(std::string_view text) {
  const std::string shown = masked(text);
  bool changed = false;
  bool deselected = false;
  {
    auto guard = lock();
    changed = storeText(shown);
    deselected = changed && selected_;
    if (deselected) selected_ = false;
  }
  // Sent after the lock is released, text first, so a listener sees the new text and the cleared
  // selection together.
  if (changed) notify(Property::Text);
  if (deselected) notify(Property::Selection);
}

bool HourBox::wholeTextSelected() const {
  auto guard = lock();
  return selected_;
}

void HourBox::selectAll() { assign(selected_, true, Property::Selection); }

std::string HourBox::toString() const {
  return baseString() + (wholeTextSelected() ? " selected" : "");
}

}  // namespace ztm::ui
