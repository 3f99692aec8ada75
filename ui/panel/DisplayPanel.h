#pragma once
// The panel's row records: one row of inputs that the user can hide, and its controls.

#include <string>
#include <vector>

namespace ztm::ui {

// One control of a row and the enabled state the layout pass gives it.
struct controlEnabled {
  controlEnabled(std::string name, bool enabled) : name(std::move(name)), enabled(enabled) {}

  std::string name;
  bool enabled;

  friend bool operator==(const controlEnabled&, const controlEnabled&) = default;
};

struct DisplayPanel {
  // Rows of the window outside tcMain; the pages use their index.
  static constexpr int kWindowGroup = -1;

  DisplayPanel(int number, std::string name, bool show, std::vector<controlEnabled> controls,
               int tabNumber)
      : number(number), name(std::move(name)), show(show), controls(std::move(controls)),
        tabNumber(tabNumber) {}

  int number;
  std::string name;
  bool show;
  // The first control measures the row's height.
  std::vector<controlEnabled> controls;
  int tabNumber;

  friend bool operator==(const DisplayPanel&, const DisplayPanel&) = default;
};

// "group/number name shown|hidden: control, *disabled control, ...", so one assertion checks
// a whole row.
std::string toString(const DisplayPanel& row);

// Orders rows by number; a missing row (null) comes first.
struct DisplayPanelComparer {
  // Negative, zero or positive, as x comes before, with or after y.
  int Compare(const DisplayPanel* x, const DisplayPanel* y) const;
  bool operator()(const DisplayPanel& x, const DisplayPanel& y) const {
    return Compare(&x, &y) < 0;
  }
};

}  // namespace ztm::ui
