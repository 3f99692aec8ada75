#pragma once
// Setting the panel's inputs by Name, as the program (not the user) sets them.

#include "base/Decimal.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ztm {
// Failures show the number, not its bytes.
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.toString(); }
}  // namespace ztm

namespace ztm::testing {

inline Decimal dec(std::string_view text) {
  auto value = Decimal::parse(text);
  if (!value) throw std::invalid_argument("not a decimal: " + std::string(text));
  return *value;
}

class PanelInputs {
 public:
  explicit PanelInputs(ui::Form& form) : form_(form) {}

  ui::NumberBox& number(std::string_view name) { return form_.get<ui::NumberBox>(name); }
  ui::ComboBox& list(std::string_view name) { return form_.get<ui::ComboBox>(name); }
  ui::CheckBox& box(std::string_view name) { return form_.get<ui::CheckBox>(name); }

  // The range is widened first so the value is taken as given.
  PanelInputs& set(std::string_view name, std::string_view value) {
    auto& n = number(name);
    const Decimal v = dec(value);
    if (v < n.minimum() || v > n.maximum())
      n.setRange(std::min(v, n.minimum()), std::max(v, n.maximum()));
    n.setValue(v);
    return *this;
  }
  PanelInputs& check(std::string_view name, bool on = true) {
    box(name).setChecked(on);
    return *this;
  }
  PanelInputs& select(std::string_view name, int index) {
    list(name).setSelectedIndex(index);
    return *this;
  }
  PanelInputs& text(std::string_view name, std::string value) {
    form_.get<ui::TextBox>(name).setText(std::move(value));
    return *this;
  }
  // 0 "Default", 1 "Both sides".
  PanelInputs& page(int index) {
    form_.get<ui::TabControl>("tcMain").setSelectedIndex(index);
    return *this;
  }
  Decimal value(std::string_view name) { return number(name).value(); }

 private:
  ui::Form& form_;
};

}  // namespace ztm::testing
