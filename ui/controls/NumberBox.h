#pragma once

#include "base/Decimal.h"
#include "base/NumberFormat.h"
#include "ui/controls/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace ztm::ui {

// A decimal input with a range, a step for its arrows and a number of places shown. It keeps the
// exact value it was given and only shows it rounded; its text is what the box displays.
// Value, range and text change together under the lock, so a listener of any of them sees
// them agree.
class NumberBox : public Control {
 public:
  NumberBox(Form& form, std::string name, std::string parent);

  // The value last taken over; text being typed counts only after commitEdit().
  Decimal value() const;
  // Pulled into the range.
  void setValue(Decimal value);
  Decimal minimum() const;
  Decimal maximum() const;
  // The value is pulled into the new range.
  void setRange(Decimal minimum, Decimal maximum);
  Decimal increment() const;
  void setIncrement(Decimal increment);
  int decimals() const;
  void setDecimals(int decimals);

  // The user typing: the text shows at once; the value follows at commitEdit().
  void userType(std::string text);
  bool isEditing() const;
  // Takes over typed text, read in the box's number format (parseUserNumber), pulled into the
  // range; text that is no number is dropped and the box shows its value again.
  void commitEdit();

  // How the box shows its value and reads typed text: the user's locale. Host format until set.
  void setNumberFormat(NumberFormat format);
  // The user pressing an arrow: takes over typed text, then moves by steps × increment, within
  // the range.
  void userStep(int steps);

  int caret() const;
  void setCaret(int position);

  std::string toString() const override;

 private:
  // These run under the lock and collect what changed, for notify() once it is released.
  void storeValue(const Decimal& value, std::vector<Property>& changed);
  void commitLocked(std::vector<Property>& changed);
  void showValueLocked(std::vector<Property>& changed);

  Decimal value_;
  Decimal minimum_ = 0;
  Decimal maximum_ = 100;
  Decimal increment_ = 1;
  int decimals_ = 0;
  NumberFormat format_;
  std::optional<std::string> typed_;
  int caret_ = 0;
};

}  // namespace ztm::ui
