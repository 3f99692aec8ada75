/*
 * Formats a panel row as a single line of text and orders rows by number. For example, group 0,
 * row 3 "Lot", shown, with controls a and disabled b gives "0/3 Lot shown: a, *b".
 */
#include "ui/panel/DisplayPanel.h"

namespace ztm::ui {

std::string toString(const DisplayPanel& row) {
  std::string out = std::to_string(row.tabNumber) + '/' + std::to_string(row.number) + ' ' +
                    row.name + (row.show ? " shown:" : " hidden:");
  for (size_t i = 0; i < row.controls.size(); ++i) {
    out += i ? ", " : " ";
    if (!row.controls[i].enabled) out += '*';
    out += row.controls[i].name;
  }
  return out;
}

int DisplayPanelComparer::Compare(const DisplayPanel* x, const DisplayPanel* y) const {
  // Two nulls compare equal; a null sorts before any row.
  if (!x) return y ? -1 : 0;
  if (!y) return 1;
  return x->number < y->number ? -1 : x->number > y->number ? 1 : 0;
}

}  // namespace ztm::ui
