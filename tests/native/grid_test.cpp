// The grid control kind: range changes on a numeric column, notifications, editing, sorting,
// header order and the new-entry row and deletion options.

#include "ui/controls/Form.h"
#include "ui/controls/Grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ztm::ui {
namespace {

// The parse result is dereferenced without a check, so it is only given literals that parse.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// A grid with one numeric column and one button column, for the kind's own behaviour.
class GridFixture : public ::testing::Test {
 protected:
  // grid refers to the control that form.add<Grid> returns; form is declared before grid, so it is
  // already constructed when this initializer runs.
  GridFixture() : grid(form.add<Grid>("dgv", "")) {
    // With editOnEnter set, making a numeric cell current opens its editor at once; the
    // key-started edit test turns it off to see the other path.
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
    // Column 1 holds buttons and cannot be sorted; column 0 is numeric and starts at 0..100, step
    // 1, 0 places, as the toString test shows.
    button.sortable = false;
    grid.addColumn(button);
    // Every GridChange is recorded; tests clear the list just before the step whose notifications
    // they check.
    grid.changed.connect([this](const GridChange& c) { changes.push_back(c); });
  }
  void add(int key, const char* value) {
    // There is one cell per column, in column order: a Decimal for the numeric column and a string
    // for the button column.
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
  // Lowering the maximum to 90 clamps only row 3's 95, so the changes are the column's own and one
  // CellChanged for row 3, column 0; rows 1 and 2 send nothing.
  auto s = grid.numericSettings(0);
  s.setMaximum(90);
  grid.setNumericSettings(0, s);
  EXPECT_EQ(grid.displayText(3, 0), "90");
  EXPECT_EQ(grid.displayText(2, 0), "80");
  EXPECT_EQ(changes, (std::vector<GridChange>{{GridChange::Kind::ColumnChanged, 0, 0},
                                               {GridChange::Kind::CellChanged, 3, 0}}));
  // A minimum of 200, above the maximum of 90, pulls the maximum up to 200, and row 1's 20 is
  // clamped up to the new minimum.
  s.setMinimum(200);
  grid.setNumericSettings(0, s);
  EXPECT_EQ(grid.numericSettings(0).maximum(), 200);
  EXPECT_EQ(grid.displayText(1, 0), "200");
  // The button column has no numeric settings, so asking for them throws std::logic_error with
  // exactly this text.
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
  // Each of these calls sets what the cell already holds (the same value, not read-only, no back
  // colour), so only the change to 21 gives a notification.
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
  // 150 is above the column's default maximum of 100, so the commit on leaving the cell stores
  // 100.
  grid.editor()->type("150");
  grid.setCurrentCell(1, 1);  // leaving the cell commits
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(grid.displayText(1, 0), "100");
  grid.setCellReadOnly(1, 0, true);
  grid.setCurrentCell(1, 0);
  EXPECT_EQ(grid.editor(), nullptr) << "read-only cells are not edited";
  try {
    // The read-only cell opened no editor, so endEdit has nothing to end and throws.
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
  // The first click sorts column 0 ascending (5, 20, 50 gives keys 2, 1, 3), and the second click
  // reverses it.
  grid.userClickHeader(0);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{2, 1, 3}));
  grid.userClickHeader(0);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{3, 1, 2}));
  grid.userClickHeader(1);
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{3, 1, 2})) << "the button column does not sort";

  std::vector<std::pair<int, int>> clicks;
  grid.cellContentClick.connect([&](int row, int column) { clicks.emplace_back(row, column); });
  // cellContentClick fires for the button column only: the click on row 1's numeric cell is
  // dropped, and row 2's button click is recorded as (2, 1).
  grid.userClickCell(1, 0);
  grid.userClickCell(2, 1);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(GridFixture, DraggedHeadersReorderAndHiddenColumnsShowInTheLine) {
  changes.clear();
  // Moving column 1 to the front notifies column 0 and then column 1; hiding column 0 notifies
  // once, and hiding it again notifies nothing.
  grid.setColumnDisplayIndex(1, 0);
  grid.setColumnVisible(0, false);
  grid.setColumnVisible(0, false);
  // toString lists the columns in display order and keeps the hidden one, marked hidden.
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
  // Without allowUserToAddRows and allowUserToDeleteRows, both user actions are refused.
  EXPECT_EQ(grid.userAddRow(), std::nullopt);
  EXPECT_FALSE(grid.userDeleteRow(7));
  grid.allowUserToAddRows = true;
  grid.allowUserToDeleteRows = true;
  auto key = grid.userAddRow();
  ASSERT_TRUE(key);
  // The new row gets key 8, one above the only existing key 7, and starts with an empty cell.
  EXPECT_EQ(*key, 8);
  EXPECT_EQ(grid.displayText(*key, 0), "");
  EXPECT_TRUE(grid.userDeleteRow(7));
  EXPECT_EQ(grid.rowKeys(), (std::vector<int>{8}));
  EXPECT_NE(grid.toString().find("addrows deleterows rows 1"), std::string::npos)
      << grid.toString();
}

// Three rows of four columns; the third column hidden and the last dragged to the front, so the
// moves see the columns as [3, 0, 1].
TEST(GridKeys, ArrowsTabAndHomeEndMoveTheCurrentCellAmongTheShownCells) {
  Form form{"f"};
  Grid& grid = form.add<Grid>("dgv", "");
  for (const char* name : {"c0", "c1", "c2", "c3"}) {
    GridColumn column;
    column.name = name;
    grid.addColumn(column);
  }
  // Hiding column 2 and moving column 3 to display position 0 leaves the shown order 3, 0, 1.
  grid.setColumnVisible(2, false);
  grid.setColumnDisplayIndex(3, 0);
  // Rows are added with no cells, because the moves only need row keys and shown columns.
  for (int key : {10, 20, 30}) grid.addRow(key, {});
  using M = GridMove;
  struct Case {
    M move;
    std::pair<int, int> to;
    bool moved;
  };
  // Each case starts where the one before ended.
  const Case cases[] = {
      {M::Left, {10, 3}, true},       // no current cell yet: the first shown one
      {M::Left, {10, 3}, false},      // the left edge
      {M::Right, {10, 0}, true},
      {M::Next, {10, 1}, true},       // Tab skips the hidden column
      {M::Next, {20, 3}, true},       // and wraps to the next row's first
      {M::Previous, {10, 1}, true},   // Shift+Tab wraps back
      {M::Down, {20, 1}, true},
      {M::RowStart, {20, 3}, true},
      {M::RowEnd, {20, 1}, true},
      {M::Last, {30, 1}, true},
      {M::Down, {30, 1}, false},      // the bottom edge
      {M::Next, {30, 1}, false},      // the last cell
      {M::Up, {20, 1}, true},
      {M::First, {10, 3}, true},
      {M::Up, {10, 3}, false},
      {M::Previous, {10, 3}, false},  // the first cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.move));
    // userMove returns whether the current cell moved; currentCell is the pair of row key and
    // column index.
    EXPECT_EQ(grid.userMove(c.move), c.moved);
    EXPECT_EQ(grid.currentCell(), c.to);
  }
  grid.removeRow(10);
  grid.removeRow(20);
  grid.removeRow(30);
  // With every row removed, a move has nowhere to go and returns false.
  EXPECT_FALSE(grid.userMove(M::Down)) << "no rows";
}

TEST_F(GridFixture, AKeyStartsAnEditOnlyOnAnEditableCellNotBeingEdited) {
  grid.editOnEnter = false;
  add(1, "20");
  EXPECT_FALSE(grid.userStartEdit("5")) << "no current cell";
  grid.setCurrentCell(1, 0);
  EXPECT_EQ(grid.editor(), nullptr) << "without editOnEnter a cell waits for a key";
  changes.clear();
  // The key opens the editor on the current numeric cell with that character as its whole text,
  // and sends one EditStarted for row 1, column 0.
  ASSERT_TRUE(grid.userStartEdit("7"));
  ASSERT_NE(grid.editor(), nullptr);
  EXPECT_EQ(grid.editor()->text(), "7") << "the key's character replaces the whole text";
  EXPECT_EQ(changes, (std::vector<GridChange>{{GridChange::Kind::EditStarted, 1, 0}}));
  EXPECT_FALSE(grid.userStartEdit("8")) << "already being edited";
  grid.endEdit();
  EXPECT_EQ(grid.displayText(1, 0), "7");
  grid.setCurrentCell(1, 1);
  EXPECT_FALSE(grid.userStartEdit("1")) << "a button cell";
  grid.setCellReadOnly(1, 0, true);
  grid.setCurrentCell(1, 0);
  EXPECT_FALSE(grid.userStartEdit("1")) << "a read-only cell";
}

// Keys into a price cell as its window passes them: a character the box does not take never
// reaches it, any other goes in at the caret (the first over the whole text, which starts
// selected), Backspace ("\b") takes the last character back; each time the box gets its whole
// text. Enter then commits: the cell holds what the box showed, or keeps its value and says so.
TEST(GridPriceEditor, KeystrokesPerLocaleCommitWhatTheBoxShowsOrNothing) {
  // Each format gives the decimal sign, the minus sign and the group separator; the Polish group
  // separator is a two-byte UTF-8 character, which is why the key loop reads whole UTF-8
  // characters.
  const NumberFormat english{".", "-", ","}, german{",", "-", "."},
      polish{",", "-", "\xC2\xA0"};
  struct Case {
    const NumberFormat* numbers;
    const char* start;
    const char* keys;
    const char* committed;  // nullptr: unchanged, and said so
  };
  // committed is what displayText shows after Enter. For example, 1.084565 rounds to five places
  // as 1.08457, and 1000000 is clamped to 999999 and shown with five places and no group
  // separator.
  const Case cases[] = {
      {&english, "1.08500", "\b", nullptr},                       // emptied
      {&english, "1.08500", "1\b", nullptr},                      // typed, then emptied
      {&english, "1.08500", "1.0850\b\b\b\b\b\b", nullptr},
      {&english, "1.08000", "1.079o0", "1.07900"},                // the o never shows
      {&english, "1.08000", "1,07950", nullptr},                  // no group of three
      {&english, "1.08000", "1,079.5", "1079.50000"},
      {&english, "1.08000", "1.0795", "1.07950"},
      {&english, "1.08000", "1.07.5", nullptr},
      {&english, "1.08000", "-", nullptr},
      {&english, "1.08000", "1.079\b5", "1.07500"},
      {&english, "1.08000", "1.084565", "1.08457"},               // half away from zero
      {&english, "1.08000", "1000000", "999999.00000"},           // the maximum
      {&german, "1,08000", "1,0795", "1,07950"},
      {&german, "1,08000", "1.07950", nullptr},                   // "." groups in German
      {&german, "1,08000", "1.079,5", "1079,50000"},
      {&german, "1,08000", "1,07 95", nullptr},                   // a blank groups nothing here
      {&polish, "1,08000", "1.0795", "1,07950"},                  // "." groups nothing there
      {&polish, "1,08000", "1 079,5", "1079,50000"},
      {&polish, "1,08000", "1\xC2\xA0" "079,5", "1079,50000"},
      {&polish, "1,08000", "1 0795", nullptr},
      {&polish, "1,08000", "1x", "1,00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " keys " + c.keys);
    // Each case builds its own form and grid, so no state carries over between cases.
    Form form("f");
    Grid& grid = form.add<Grid>("dgv", "");
    grid.editOnEnter = true;
    grid.setNumberFormat(*c.numbers);
    GridColumn price;
    price.kind = GridCellKind::Numeric;
    grid.addColumn(price);
    NumericUpDownSettings settings;
    settings.setDecimalPlaces(5);
    settings.setIncrement(dec("0.00001"));
    settings.setMaximum(999999);
    grid.setNumericSettings(0, settings);
    std::vector<GridCell> cells(1);
    // The start value is parsed with the case's own format, so a cell that keeps its value still
    // shows start.
    cells[0].value = *parseUserNumber(c.start, *c.numbers);
    grid.addRow(1, std::move(cells));
    std::vector<std::string> said;
    grid.dataError.connect([&said](const std::string& text) { said.push_back(text); });

    grid.setCurrentCell(1, 0);
    NumericUpDownEditor& box = *grid.editor();
    std::string shown = box.text();
    // shown mirrors the box's text as a user would see it; selected starts true because the text
    // starts selected, so the first key taken replaces it and a first Backspace empties it.
    bool selected = true;
    for (std::string_view keys = c.keys; !keys.empty();) {
      std::size_t size = 1;
      while (size < keys.size() && (keys[size] & 0xC0) == 0x80) ++size;  // one UTF-8 character
      const std::string key(keys.substr(0, size));
      keys.remove_prefix(size);
      if (key == "\b") {
        if (selected) shown.clear();
        else if (!shown.empty()) shown.pop_back();
      } else if (box.takes(key)) {
        shown = selected ? key : shown + key;
      } else {
        // A key the box does not take changes nothing, not even the selection, so the next key
        // taken still replaces the whole text.
        continue;
      }
      selected = false;
      // Selecting everything and typing over it hands the box its whole text each time.
      box.select(0, static_cast<int>(box.text().size()));
      box.type(shown);
      ASSERT_EQ(box.text(), shown);
    }
    // Ending the edit commits either the parsed, rounded and clamped value, or nothing and one
    // dataError.
    grid.endEdit();
    if (c.committed) {
      EXPECT_EQ(grid.displayText(1, 0), c.committed);
      EXPECT_TRUE(said.empty());
    } else {
      EXPECT_EQ(grid.displayText(1, 0), c.start);
      // The message quotes the text the box last showed and the value the cell keeps.
      EXPECT_EQ(said, std::vector<std::string>{"\"" + shown + "\" is not a number; the cell keeps " +
                                               c.start + "."});
    }
  }
}

}  // namespace
}  // namespace ztm::ui
