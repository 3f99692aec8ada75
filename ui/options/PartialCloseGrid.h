#pragma once
// The options window's grid of partial-close levels, kept in step with the rows Ok reads: a
// row the user starts, deletes or edits in the grid changes the rows the same way. A sort
// orders the view only; the levels keep the trader's order.

#include "ui/controls/Grid.h"
#include "ui/options/PartialCloseRows.h"

#include <functional>
#include <string>
#include <vector>

namespace ztm::ui {

class PartialCloseGrid {
 public:
  // Adds the grid "dgvPartialClose" to `page` of `form`, with its four columns.
  static Grid& build(Form& form, const std::string& page);

  // `failed` is told a failure of a rule run by an edit, with the rule's prefix, and a typed
  // text the grid could not take.
  PartialCloseGrid(Grid& grid, PartialCloseRows& rows,
                   std::function<void(const std::string&)> failed);
  PartialCloseGrid(const PartialCloseGrid&) = delete;
  PartialCloseGrid& operator=(const PartialCloseGrid&) = delete;
  ~PartialCloseGrid();

  // The grid shows the rows again, one per level in order.
  void showRows();
  // Why Ok cannot keep the levels (PartialCloseRows::refusal), rows named as the grid shows
  // them; "" when it can.
  std::string refusal() const;

 private:
  void onChange(const GridChange& change);
  void onEdited(int key, int column);
  void onCheck(int key, int column);
  // The index among the levels of the row with this key; throws std::out_of_range for none.
  std::size_t indexOf(int key) const;
  void showLevel(int key, const PartialClose& level);

  Grid& grid_;
  PartialCloseRows& rows_;
  std::function<void(const std::string&)> failed_;
  // The grid's keys in the rows' order.
  std::vector<int> keys_;
  bool showing_ = false;
  int changed_ = 0, edited_ = 0, checked_ = 0, refused_ = 0;
};

}  // namespace ztm::ui
