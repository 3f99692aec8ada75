#pragma once
// Which context-menu item shows and hides which panel row.

#include <span>
#include <string_view>

namespace ztm::ui {

struct RowToggle {
  std::string_view item;  // the MenuItem's Name
  int tabNumber;          // the row's group
  std::string_view row;   // the row's name
};

std::span<const RowToggle> rowToggles();
// Null when the item toggles no row, or the row has no item ("SumPL", "TcMain").
const RowToggle* toggleOfItem(std::string_view item);
const RowToggle* toggleOfRow(int tabNumber, std::string_view row);

}  // namespace ztm::ui
