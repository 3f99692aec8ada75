// Where a grid's columns and rows fall: widths by weight in display order with hidden columns
// left out, hit tests, the row at a height, the page, the scroll that shows a row and the rows a
// repaint meets.

#include "ui/controls/GridGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ztm::ui {
namespace {

GridColumn column(int weight, int displayIndex, bool visible = true) {
  GridColumn c;
  c.fillWeight = weight;
  c.displayIndex = displayIndex;
  c.visible = visible;
  return c;
}

struct ColumnsCase {
  const char* name;
  std::vector<GridColumn> columns;
  int start, end;
  std::vector<ShownColumn> shown;
};

TEST(GridGeometry, ColumnsShareTheWidthByWeightInDisplayOrder) {
  const ColumnsCase cases[] = {
      {"equal weights", {column(100, 0), column(100, 1)}, 0, 200, {{0, 0, 100}, {1, 100, 200}}},
      {"weights 1:3 after the row headers", {column(1, 0), column(3, 1)}, 20, 420,
       {{0, 20, 120}, {1, 120, 420}}},
      {"display order, not model order", {column(100, 2), column(100, 0), column(100, 1)}, 0, 300,
       {{1, 0, 100}, {2, 100, 200}, {0, 200, 300}}},
      {"a hidden column takes no width", {column(100, 0), column(100, 1, false), column(100, 2)},
       0, 200, {{0, 0, 100}, {2, 100, 200}}},
      {"a weight of 0 counts as 1", {column(0, 0), column(0, 1)}, 0, 10, {{0, 0, 5}, {1, 5, 10}}},
      {"rounding never passes the end", {column(1, 0), column(1, 1), column(1, 2)}, 0, 100,
       {{0, 0, 33}, {1, 33, 66}, {2, 66, 100}}},
      {"none visible", {column(100, 0, false)}, 0, 100, {}},
  };
  for (const ColumnsCase& c : cases) {
    const std::vector<ShownColumn> shown = layoutColumns(c.columns, c.start, c.end);
    ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].index, c.shown[i].index) << c.name << " #" << i;
      EXPECT_EQ(shown[i].left, c.shown[i].left) << c.name << " #" << i;
      EXPECT_EQ(shown[i].right, c.shown[i].right) << c.name << " #" << i;
    }
  }
}

TEST(GridGeometry, AHitTestFindsTheColumnUnderX) {
  const std::vector<ShownColumn> shown = {{2, 20, 120}, {0, 120, 300}};
  const struct {
    int x;
    int index;  // -1: none
  } cases[] = {{19, -1}, {20, 2}, {119, 2}, {120, 0}, {299, 0}, {300, -1}};
  for (const auto& c : cases) {
    const ShownColumn* found = columnAt(shown, c.x);
    EXPECT_EQ(found ? found->index : -1, c.index) << "x " << c.x;
  }
}

// A header 30 high, rows 20 high, scrolled to row 5 of 12 drawn rows (11 and the new-entry row).
constexpr GridRows kRows{30, 20, 5, 12};

TEST(GridGeometry, RowsFallUnderTheHeaderFromTheFirstRowDrawn) {
  EXPECT_EQ(kRows.rowAt(30), 5);
  EXPECT_EQ(kRows.rowAt(49), 5);
  EXPECT_EQ(kRows.rowAt(50), 6);
  EXPECT_EQ(kRows.rowTop(5), 30);
  EXPECT_EQ(kRows.rowTop(7), 70);
  EXPECT_EQ(kRows.pageRows(130), 5);
  EXPECT_EQ(kRows.pageRows(139), 5) << "whole rows only";
  EXPECT_EQ(kRows.pageRows(40), 1) << "at least one";
}

TEST(GridGeometry, TheTopStaysWhereAPageOfRowsFillsTheClientArea) {
  const struct {
    int wanted, clientHeight, top;
  } cases[] = {{5, 130, 5}, {9, 130, 7}, {-3, 130, 0}, {4, 1000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(kRows.clampedTop(c.wanted, c.clientHeight), c.top) << c.wanted << " " << c.clientHeight;
  }
}

TEST(GridGeometry, ScrollingShowsARowOffThePageAndLeavesOneOnIt) {
  // A page of 5 rows: 5 to 9.
  const struct {
    int row, scroll;
  } cases[] = {{5, 0}, {9, 0}, {4, -1}, {0, -5}, {10, 1}, {11, 2}};
  for (const auto& c : cases) EXPECT_EQ(kRows.scrollToShow(c.row, 130), c.scroll) << c.row;
}

TEST(GridGeometry, ARepaintMeetsTheRowsInItsBand) {
  const struct {
    int top, bottom, first, last;
  } cases[] = {
      {0, 30, 5, 5},      // the header band: the first row starts where it ends
      {0, 130, 5, 10},
      {55, 75, 6, 7},
      {0, 1000, 5, 11},   // no further than the rows drawn
  };
  for (const auto& c : cases) {
    const GridRows::Range range = kRows.rowsMeeting(c.top, c.bottom);
    EXPECT_EQ(range.first, c.first) << c.top << "-" << c.bottom;
    EXPECT_EQ(range.last, c.last) << c.top << "-" << c.bottom;
  }
}

}  // namespace
}  // namespace ztm::ui
