#pragma once
// Where a grid's columns and rows fall in its client area: the arithmetic of the grid's view, free
// of any window system. Pixels, y from the top of the client area; rows are counted from the
// model's first row, and the rows drawn end with the new-entry row where the user may add one.
// Plain functions of their arguments: any thread.

#include "ui/controls/Grid.h"

#include <vector>

namespace ztm::ui {

struct ShownColumn {
  int index;  // the model's column
  int left;
  int right;  // exclusive
};

// The visible columns in display order, sharing [start, end) by their fill weights (each at least
// 1); the last ends exactly at `end`.
std::vector<ShownColumn> layoutColumns(const std::vector<GridColumn>& columns, int start, int end);

// The shown column under x; null left of the first and right of the last.
const ShownColumn* columnAt(const std::vector<ShownColumn>& shown, int x);

// The vertical layout: the header, then whole rows from `top` on.
struct GridRows {
  int headerHeight;
  int rowHeight;
  int top;    // the first row drawn under the header
  int drawn;  // rows drawn in all, the new-entry row included

  // Whole rows the client area shows under the header, at least one.
  int pageRows(int clientHeight) const;
  // The row at y, which may be past the rows drawn; meaningless in the header.
  int rowAt(int y) const;
  int rowTop(int row) const;
  // `top` kept where a page of rows still fills the client area.
  int clampedTop(int wanted, int clientHeight) const;
  // Rows to scroll (below 0: up) so that `row` is on the page; 0 when it is.
  int scrollToShow(int row, int clientHeight) const;
  // The first and last rows drawn from yTop down to yBottom; last < first when there are none.
  struct Range {
    int first;
    int last;
  };
  Range rowsMeeting(int yTop, int yBottom) const;
};

}  // namespace ztm::ui
