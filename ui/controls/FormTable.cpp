/*
 * Builds a whole Form from a design table: the first row describes the window itself, and each
 * later row creates one control and then sets its properties. create maps a row's kind to a
 * control type and adds it to the form, which checks the Name and parent. apply copies the common
 * properties, then those of the control's own kind. Rows are handled in table order, so a
 * container's row must come before the rows of its children.
 */
#include "ui/controls/FormTable.h"

#include "base/Decimal.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ztm::ui::design {

namespace {

using K = ControlKind;

std::vector<std::string> entries(std::string_view text) {
  std::vector<std::string> out;
  // An empty text gives no entries rather than one empty entry. Otherwise "a||b" gives a, an empty
  // entry and b, and a trailing | adds a final empty entry.
  if (text.empty()) return out;
  for (size_t start = 0;;) {
    size_t end = text.find('|', start);
    // For the last piece end is npos, so substr takes the rest of the text.
    out.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

Decimal decimal(std::string_view text) {
  auto value = Decimal::parse(text);
  if (!value) throw std::logic_error("bad step in a design table: " + std::string(text));
  return *value;
}

Control& create(Form& form, const Row& row) {
  std::string name(row.name);
  std::string parent(row.parent);
  switch (row.kind) {
    case K::Button: return form.add<Button>(name, parent);
    case K::Label: return form.add<Label>(name, parent);
    case K::CheckBox: return form.add<CheckBox>(name, parent);
    case K::TextBox: return form.add<TextBox>(name, parent);
    case K::NumberBox: return form.add<NumberBox>(name, parent);
    case K::ComboBox: return form.add<ComboBox>(name, parent);
    case K::Slider: return form.add<Slider>(name, parent);
    case K::TabControl: return form.add<TabControl>(name, parent);
    case K::TabPage: return form.add<TabPage>(name, parent);
    case K::ContextMenu: return form.add<ContextMenu>(name, parent);
    case K::MenuItem: return form.add<MenuItem>(name, parent);
    // Form and the remaining kinds fall through to the throw below.
    default: break;
  }
  throw std::logic_error("a design table has no control of this kind: " + name);
}

void apply(Control& control, const Row& row) {
  auto has = [&](unsigned flag) { return (row.flags & flag) != 0; };
  control.setBounds(row.bounds);
  control.setFont(row.font);
  control.setBackColor(row.back);
  control.setForeColor(row.fore);
  control.setToolTip(std::string(row.toolTip));
  control.setContextMenu(std::string(row.menu));
  control.setTabStop(has(TabStop));
  control.setEnabled(!has(Disabled));
  // A combo box's text cell holds its |-separated entries, not its text.
  if (auto* list = dynamic_cast<ComboBox*>(&control)) {
    list->setItems(entries(row.text));
  } else {
    control.setText(std::string(row.text));
  }
  // Only the first matching cast in this chain applies its kind-specific settings.
  if (auto* label = dynamic_cast<Label*>(&control)) {
    label->centred = has(Centred);
    label->autoSize = has(AutoSize);
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    // A flat button's frame is fully transparent white so that it shows none.
    button->flat = has(Flat);
    if (button->flat) {
      button->borderSize = 0;
      button->setBorderColor(colors::transparentWhite);
    }
  } else if (auto* check = dynamic_cast<CheckBox*>(&control)) {
    check->autoSize = has(AutoSize);
    check->setChecked(has(Checked));
  } else if (auto* item = dynamic_cast<MenuItem*>(&control)) {
    item->setChecked(has(Checked));
  } else if (auto* number = dynamic_cast<NumberBox*>(&control)) {
    number->setRange(row.range.minimum, row.range.maximum);
    number->setIncrement(decimal(row.range.step));
    number->setDecimals(row.range.decimals);
  } else if (auto* slider = dynamic_cast<Slider*>(&control)) {
    slider->setRange(row.range.minimum, row.range.maximum);
    slider->smallChange = decimal(row.range.step).toIntTruncated();
    slider->largeChange = row.largeChange;
    slider->tickFrequency = 1;
    slider->setValue(row.value);
  } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    tabs->hotTrack = has(HotTrack);
  } else if (auto* form = dynamic_cast<Form*>(&control)) {
    form->setTopMost(has(TopMost));
    form->keyPreview = has(KeyPreview);
    // One FixedDialog flag turns off resizing and both the minimize and maximize boxes.
    form->resizable = !has(FixedDialog);
    form->minimizeBox = !has(FixedDialog);
    form->maximizeBox = !has(FixedDialog);
  }
}

}  // namespace

std::unique_ptr<Form> buildForm(std::span<const Row> rows) {
  // The first row must describe the window, because every other row is added to it.
  if (rows.empty() || rows[0].kind != K::Form) {
    throw std::logic_error("a design table starts with its window");
  }
  auto form = std::make_unique<Form>(std::string(rows[0].name));
  apply(*form, rows[0]);
  // Each control is added before its properties are applied, so a later row can already name it as
  // a parent.
  for (const Row& row : rows.subspan(1)) apply(create(*form, row), row);
  return form;
}

}  // namespace ztm::ui::design
