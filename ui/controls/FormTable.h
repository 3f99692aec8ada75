#pragma once
// A window's design as a table: one row per control at its design values, the first row the
// window itself, a parent before its children. Every window's model is built from its table
// through buildForm, so a design reads as data and no window repeats the building.

#include "ui/controls/Form.h"

#include <memory>
#include <span>
#include <string_view>

namespace ztm::ui::design {

enum Flag : unsigned {
  Checked = 1 << 0,   // check box, menu item
  AutoSize = 1 << 1,  // check box, label: sizes itself to its text from the design size
  Centred = 1 << 2,   // label
  Flat = 1 << 3,      // button: flat, no frame
  TabStop = 1 << 4,
  HotTrack = 1 << 5,  // tab control
  TopMost = 1 << 6,   // form
  KeyPreview = 1 << 7,  // form
  FixedDialog = 1 << 8,  // form: fixed single border, no minimise or maximise box
  Disabled = 1 << 9,
};

// Number boxes and sliders; a number box the design gives no range keeps these.
struct Range {
  int minimum = 0;
  int maximum = 100;
  std::string_view step = "1";  // a slider's small change
  int decimals = 0;
};

struct Row {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;
  std::string_view text;  // a list's entries, separated by '|'
  Rect bounds;
  unsigned flags = 0;
  Range range;
  int value = 0;        // slider
  int largeChange = 0;  // slider
  Font font;
  Color back = colors::control;
  Color fore = colors::black;
  std::string_view toolTip;
  std::string_view menu;  // opened by a right click
};

// The form of the first row, holding a control for every other row.
std::unique_ptr<Form> buildForm(std::span<const Row> rows);

}  // namespace ztm::ui::design
