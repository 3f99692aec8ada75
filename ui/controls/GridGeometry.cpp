/*
 * Pure arithmetic for placing a grid's columns and rows. layoutColumns orders the visible columns
 * by displayIndex, with ties kept in model order, and divides the width by weight. Each right edge
 * comes from the running weight sum. For example, a width of 100 with weights 1, 1, 1 gives edges
 * at 33, 66 and 100. GridRows maps between row numbers and y under the header, and keeps `top`
 * within the rows drawn.
 */
#include "ui/controls/GridGeometry.h"

#include <algorithm>

namespace ztm::ui {

std::vector<ShownColumn> layoutColumns(const std::vector<GridColumn>& columns, int start, int end) {
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    if (columns[static_cast<std::size_t>(i)].visible) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&columns](int a, int b) {
    return columns[static_cast<std::size_t>(a)].displayIndex <
           columns[static_cast<std::size_t>(b)].displayIndex;
  });
  const auto weight = [&columns](int i) {
    return std::max(1, columns[static_cast<std::size_t>(i)].fillWeight);
  };
  long long weights = 0;
  for (int i : order) weights += weight(i);
  std::vector<ShownColumn> shown;
  int left = start;
  long long used = 0;
  for (int i : order) {
    used += weight(i);
    // Each edge from the running sum, so the rounding never adds up past `end`.
    const int right = start + static_cast<int>(static_cast<long long>(end - start) * used / weights);
    shown.push_back({i, left, right});
    left = right;
  }
  return shown;
}

const ShownColumn* columnAt(const std::vector<ShownColumn>& shown, int x) {
  for (const ShownColumn& column : shown) {
    if (x >= column.left && x < column.right) return &column;
  }
  return nullptr;
}

int GridRows::pageRows(int clientHeight) const {
  // Example: client height 100, header 20, rows 16 tall gives 80/16 = 5 whole rows.
  return std::max(1, (clientHeight - headerHeight) / rowHeight);
}

int GridRows::rowAt(int y) const { return top + (y - headerHeight) / rowHeight; }

int GridRows::rowTop(int row) const { return headerHeight + (row - top) * rowHeight; }

int GridRows::clampedTop(int wanted, int clientHeight) const {
  return std::clamp(wanted, 0, std::max(0, drawn - pageRows(clientHeight)));
}

int GridRows::scrollToShow(int row, int clientHeight) const {
  const int page = pageRows(clientHeight);
  // Example: top 10 with a page of 5; row 17 returns 17-10-5+1 = 3, so the page shows 13 to 17.
  if (row < top) return row - top;
  if (row >= top + page) return row - top - page + 1;
  return 0;
}

GridRows::Range GridRows::rowsMeeting(int yTop, int yBottom) const {
  // Clamped to the rows from `top` to the last drawn row, and starting no higher than the header's
  // bottom edge.
  return {std::max(top, rowAt(std::max(yTop, headerHeight))),
          std::min(drawn - 1, rowAt(yBottom))};
}

}  // namespace ztm::ui
