// The grid control kind: range changes on a numeric column, notifications, editing, sorting,
// header order and the new-entry row and deletion options.

#include "ui/controls/Form.h"
#include "ui/controls/Grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ztm::ui {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

// A grid with one numeric column and one button column, for the kind's own behaviour.
class GridFixture : public ::testing::Test {
 protected:
  GridFixture() : grid(form.add<Grid>("dgv", "")) {
    grid.editOnEnter = true;
    GridColumn number;
    number.name = "columnNumber";
    number.header = "Number";
    number.kind = GridCellKind::Numeric;
    grid.addColumn(number);
    GridColumn button;
    button.name = "columnButton";
    button.header = "Go";
    button.kind = GridCellKind::Button;
    button.sortable = false;
    grid.addColumn(button);
    grid.changed.connect([this](const GridChange& c) { changes.push_back(c); });
  }
  void add(int key, const char* value) {
    std::vector<GridCell> cells(2);
    cells[0].value = dec(value);
    cells[1].value = std::string("Go");
    grid.addRow(key, std::move(cells));
  }

  Form form{"f"};
  Grid& grid;
  std::vector<GridChange> changes;
};

TEST_F(GridFixture, MovingTheRangeClampsValuesAndNotifiesOnlyThoseCells) {
  add(1, "20");
  add(2, "80");
  add(3, "95");
  changes.clear();
  auto s = grid.numericSettings(0);
  s.setMaximum(90);
  grid.setNumericSettings(0, s);
  EXPECT_EQ(grid.displayText(3, 0), "90");
  EXPECT_EQ(grid.displayText(2, 0), "80");
  EXPECT_EQ(changes, (std::vector<GridChange>{{GridChange::Kind::ColumnChanged, 0, 0},
                                               {GridChange::Kind::CellChanged, 3, 0}}));
  s.setMinimum(200);
  grid.setNumericSettings(0, s);
  EXPECT_EQ(grid.numericSettings(0).maximum(), 200);
  EXPECT_EQ(grid.displayText(1, 0), "200");
  try {
    grid.numericSettings(1);
    ADD_FAILURE() << "a button column has no numeric settings";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(),
                 "Operation cannot be completed because this DataGridViewColumn does not have a "
                 "CellTemplate.");
  }
}

TEST_F(GridFixture, SettingASameValueNotifiesNothing) {
  add(1, "20");
  changes.clear();
  grid.setCellValue(1, 0, dec("20"));
  grid.setCellReadOnly(1, 0, false);
  grid.setCellBackColor(1, 0, std::nullopt);
  EXPECT_TRUE(changes.empty());
  grid.setCellValue(1, 0, dec("21"));
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GridFixture, EditingStartsOnEntryAndCommitsAChangedValueOnly) {
  add(1, "20");
  int edited = 0;
  grid.cellEdited.connect([&](int, int) { ++edited; });
  grid.setCurrentCell(1, 0);
  ASSERT_NE(grid.editor(), nullptr);
  EXPECT_EQ(grid.editor()->text(), "20");
  grid.endEdit();
  EXPECT_EQ(edited, 0) << "an untouched edit writes nothing back";
  grid.setCurrentCell(1, 1);
  EXPECT_EQ(grid.editor(), nullptr) << "a button cell is never edited";
  grid.setCurrentCell(1, 0);
  grid.editor()->type("150");
  grid.setCurrentCell(1, 1);  // leaving the cell commits
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(grid.displayText(1, 0), "100");
  grid.setCellReadOnly(1, 0, true);
  grid.setCurrentCell(1, 0);
  EXPECT_EQ(grid.editor(), nullptr) << "read-only cells are not edited";
  try {
    grid.endEdit();
    ADD_FAILURE() << "no edit to end";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Cell is detached or its grid has no editing control.");
  }
}

TEST_F(GridFixture, HeaderClicksSortSortableColumnsAndClicksReachButtonsOnly) {
  add(1, "20");
  add(2, "5");
  add(3, "50");
  grid.userClickHeader(0);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{2, 1, 3}));
  grid.userClickHeader(0);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{3, 1, 2}));
  grid.userClickHeader(1);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{3, 1, 2})) << "the button column does not sort";

  std::vector<std::pair<int, int>> clicks;
  grid.cellContentClick.connect([&](int row, int column) { clicks.emplace_back(row, column); });
  grid.userClickCell(1, 0);
  grid.userClickCell(2, 1);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(GridFixture, DraggedHeadersReorderAndHiddenColumnsShowInTheLine) {
  changes.clear();
  grid.setColumnDisplayIndex(1, 0);
  grid.setColumnVisible(0, false);
  grid.setColumnVisible(0, false);
  EXPECT_EQ(grid.toString(),
            "dgv Grid \"\" 0,0 0x0 back 255,255,255 tabstop columns"
            " [columnButton \"Go\" button nosort]"
            " [columnNumber \"Number\" numeric hidden 0..100 step 1 places 0] rows 0");
  EXPECT_EQ(changes, (std::vector<GridChange>{{GridChange::Kind::ColumnChanged, 0, 0},
                                               {GridChange::Kind::ColumnChanged, 0, 1},
                                               {GridChange::Kind::ColumnChanged, 0, 0}}));
}

TEST_F(GridFixture, NewEntryRowAndDeletionAreOptionsOfTheKind) {
  add(7, "1");
  EXPECT_EQ(grid.userAddRow(), std::nullopt);
  EXPECT_FALSE(grid.userDeleteRow(7));
  grid.allowUserToAddRows = true;
  grid.allowUserToDeleteRows = true;
  auto key = grid.userAddRow();
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, 8);
  EXPECT_EQ(grid.displayText(*key, 0), "");
  EXPECT_TRUE(grid.userDeleteRow(7));
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{8}));
  EXPECT_NE(grid.toString().find("addrows deleterows rows 1"), std::string::npos)
      << grid.toString();
}

}  // namespace
}  // namespace ztm::ui
