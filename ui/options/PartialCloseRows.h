#pragma once
// The partial-close levels as the options window's grid edits them, row by row in the grid's
// order. The grid control binds to this list; the rules for a new row and for the SL/TP side
// live here so they hold whatever view shows them.

#include "management/PartialClose.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ztm::ui {

class PartialCloseRows {
 public:
  // What a row started in the grid's new-entry row holds: unticked, "SL", 0 points, 50 percent.
  static PartialClose newEntry();
  // "TP" when the points, rounded to a whole number half to even, are above 0; "SL" otherwise.
  static std::string sideOf(double points);

  // Every row replaced by the levels, in order.
  void load(const PartialCloseList& levels);
  const PartialCloseList& rows() const { return rows_; }

  // The user started a row in the new-entry row; its index.
  std::size_t addNewEntry();
  // The points of a row changed: its side follows. Throws std::out_of_range for no such row.
  void setPoints(std::size_t row, double points);
  void setPercent(std::size_t row, double percent);
  void setUse(std::size_t row, bool use);
  // The user deleted a row.
  void remove(std::size_t row);

  // Why Ok cannot keep the levels, "" when it can: a used level with 0 points (every position
  // starts below 0 by the spread, so it would fire on the first tick), with 0 percent, or with
  // the points of another used level. Points and percent are compared whole, as the grid shows
  // them; `shownRow` gives the row number the trader sees for a row index.
  std::string refusal(const std::function<std::size_t(std::size_t)>& shownRow) const;

 private:
  PartialClose& at(std::size_t row);

  PartialCloseList rows_;
};

}  // namespace ztm::ui
