#pragma once
// The numeric grid column: the settings every cell of such a column shares, how a value is
// shown, which keys start an edit, and the up-down box that edits one cell.

#include "base/Decimal.h"
#include "base/NumberFormat.h"
#include "ui/controls/Form.h"

#include <optional>
#include <string>

namespace ztm::ui {

// Win32 virtual-key codes the editing rules look at.
namespace keys {
inline constexpr unsigned End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
                          Down = 0x28, Delete = 0x2E, Digit0 = 0x30, Digit9 = 0x39,
                          Numpad0 = 0x60, Numpad9 = 0x69, Subtract = 0x6D, OemMinus = 0xBD;
}

// Setters check their rule and throw std::out_of_range with the user's message.
class NumericUpDownSettings {
 public:
  int decimalPlaces() const { return decimalPlaces_; }
  void setDecimalPlaces(int places);
  const Decimal& increment() const { return increment_; }
  void setIncrement(const Decimal& increment);
  const Decimal& minimum() const { return minimum_; }
  // Above the maximum: the maximum follows.
  void setMinimum(const Decimal& minimum);
  const Decimal& maximum() const { return maximum_; }
  // Below the minimum: the minimum follows.
  void setMaximum(const Decimal& maximum);
  bool thousandsSeparator = false;

  Decimal clamp(const Decimal& value) const;
  // Exactly decimalPlaces places in the user's format, grouped when thousandsSeparator is on.
  std::string format(const Decimal& value, const NumberFormat& numbers) const;
  // What a commit keeps: written with decimalPlaces places and read back, so a half rounds
  // away from zero.
  Decimal committed(const Decimal& value) const;

  friend bool operator==(const NumericUpDownSettings&, const NumericUpDownSettings&) = default;

 private:
  int decimalPlaces_ = 0;
  Decimal increment_ = 1;
  Decimal minimum_ = 0;
  Decimal maximum_ = 100;
};

// Debug texts of a numeric cell and column, as the grid's diagnostics name them.
std::string numericCellDebugText(int columnIndex, int rowIndex);
std::string numericColumnDebugText(const std::string& name, int index);

// True when `key`, pressed on a cell that is not being edited, starts an edit: a digit of the
// main row or the keypad, the keypad minus, or the key of a one-character negative sign, with
// no Shift, Alt or Ctrl held.
bool startsNumericEdit(const KeyInput& key, const NumberFormat& numbers);

// The up-down box while one cell is edited. The text is the user's; the value is what that
// text says, within the range, and nothing while it says no number.
class NumericUpDownEditor {
 public:
  // `cellText` is the cell's display text, "" for an empty cell.
  NumericUpDownEditor(NumericUpDownSettings settings, NumberFormat numbers,
                      std::string cellText, bool selectAll);

  const std::string& text() const { return text_; }
  int selectionStart() const { return selectionStart_; }
  int selectionLength() const { return selectionLength_; }
  // Whether the user changed the value, so the grid writes it back: a number typed or stepped,
  // or a text left that is not the cell's (an emptied box too).
  bool changed() const { return changed_ || text_ != cellText_; }
  const NumericUpDownSettings& settings() const { return settings_; }
  // A setting changed on the column while this cell is edited.
  void setSettings(const NumericUpDownSettings& settings);

  // Whether the box takes these characters: only what can be part of a number.
  bool takes(std::string_view typed) const;
  // Characters at the caret, over the selection; refused whole unless the box takes them.
  void type(std::string_view typed);
  void select(int start, int length);
  // The arrows: the typed text taken over, then one increment within the range.
  void stepUp();
  void stepDown();
  // Whether the box uses this navigation key itself; otherwise the grid moves the current cell.
  bool keepsKey(unsigned virtualKey, bool rightToLeft = false) const;
  // The typed number as typed, and within the range; empty while the text is no number.
  std::optional<Decimal> typedValue() const;
  std::optional<Decimal> value() const;
  // The value the cell keeps: value() rounded to decimalPlaces; empty while the text is no
  // number, and the cell then keeps its own.
  std::optional<Decimal> commitValue() const;

 private:
  void step(int direction);

  NumericUpDownSettings settings_;
  NumberFormat numbers_;
  std::string cellText_;
  std::string text_;
  int selectionStart_ = 0;
  int selectionLength_ = 0;
  bool changed_ = false;
  // Where the arrows step from while the text is no number: the cell's value.
  std::optional<Decimal> cellValue_;
};

}  // namespace ztm::ui
