#pragma once
// A table of typed cells: columns of one kind each (text, button, check box, numeric), rows
// found by a key the owner chooses, one current cell, and an up-down editor for numeric cells.
// A view mirrors it from its change notifications and turns clicks and keys into user* calls.
// Threads: every call takes the form's lock, so the owner may set columns, rows and cells from
// any thread; the user* calls and the editor are the UI thread's, where the view makes them.
// Notifications run on the thread that made the change, outside the lock: the view carries them
// to its own thread in batches.

#include "base/Decimal.h"
#include "base/NumberFormat.h"
#include "ui/controls/Control.h"
#include "ui/controls/NumericUpDown.h"
#include "ui/controls/Signal.h"

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace ztm::ui {

enum class GridCellKind { Text, Button, CheckBox, Numeric };

// Empty, a text, a number (shown in the user's format) or a check.
using CellValue = std::variant<std::monostate, std::string, Decimal, bool>;

struct GridCell {
  CellValue value;
  bool readOnly = false;
  // Unset: the grid's own colours.
  std::optional<Color> backColor;
  std::optional<Color> foreColor;
};

struct GridColumn {
  std::string name;
  std::string header;
  GridCellKind kind = GridCellKind::Text;
  std::string toolTip;
  int fillWeight = 100;
  bool visible = true;
  // Left-to-right position among all columns; the user reorders by dragging headers.
  int displayIndex = 0;
  bool sortable = true;
  bool readOnly = false;
  // A numeric column's settings; its cells share them.
  NumericUpDownSettings numeric;
};

// Keyboard moves of the current cell: among the visible columns in display order and the rows
// in the order shown. Next and Previous (Tab, Shift+Tab) wrap to the neighbouring row.
enum class GridMove { Left, Right, Up, Down, Next, Previous, RowStart, RowEnd, First, Last };

struct GridChange {
  enum class Kind { RowAdded, RowRemoved, CellChanged, ColumnChanged, RowsSorted, EditStarted,
                    EditEnded };
  Kind kind;
  int row = 0;     // RowAdded, RowRemoved, CellChanged, Edit*
  int column = 0;  // CellChanged, ColumnChanged, Edit*
  friend bool operator==(const GridChange&, const GridChange&) = default;
};

class Grid : public Control {
 public:
  Grid(Form& form, std::string name, std::string parent);

  // Behaviour fixed when the window is built.
  bool allowUserToAddRows = false;     // a new-entry row at the end
  bool allowUserToDeleteRows = false;  // the Delete key removes the current row
  bool editOnEnter = false;            // an editable cell is edited as soon as it is current
  bool rowHeaders = false;             // a header cell left of each row
  // The area beside and under the rows; unset: the system's application workspace colour.
  std::optional<Color> backgroundColor;

  // The format numbers are shown and typed in; set before rows come.
  void setNumberFormat(NumberFormat numbers);
  const NumberFormat& numberFormat() const { return numbers_; }

  // Columns come before rows; the index is the column's place in the list.
  int addColumn(GridColumn column);
  int columnCount() const;
  GridColumn column(int index) const;
  // -1 for an unknown Name.
  int columnIndex(std::string_view name) const;
  void setColumnVisible(int index, bool visible);
  void setColumnDisplayIndex(int index, int displayIndex);
  // Throws std::logic_error for a column that is not numeric. Every value of the column
  // outside a new range is pulled to the nearer bound.
  void setNumericSettings(int index, const NumericUpDownSettings& settings);
  NumericUpDownSettings numericSettings(int index) const;

  // Keys are unique; adding a key again throws std::logic_error. Missing cells are empty.
  void addRow(int key, std::vector<GridCell> cells);
  // False for an unknown key.
  bool removeRow(int key);
  bool hasRow(int key) const;
  int rowCount() const;
  // In the order shown.
  std::vector<int> rowKeys() const;
  // Throws std::out_of_range for an unknown row or column.
  GridCell cell(int key, int column) const;
  // Each notifies only when something changed.
  void setCellValue(int key, int column, CellValue value);
  void setCellReadOnly(int key, int column, bool readOnly);
  void setCellBackColor(int key, int column, std::optional<Color> color);
  void setCellForeColor(int key, int column, std::optional<Color> color);
  bool cellEditable(int key, int column) const;
  // What the cell shows: numbers in the user's format, numeric cells with their places.
  std::string displayText(int key, int column) const;

  // Sorting: -1 while unsorted.
  int sortColumn() const;
  bool sortDescending() const;

  // The current cell; an editable one starts editing at once with editOnEnter.
  std::optional<std::pair<int, int>> currentCell() const;
  void setCurrentCell(int key, int column);
  // The editor of the cell being edited; null when none is. UI thread only.
  NumericUpDownEditor* editor() { return editor_ ? &*editor_ : nullptr; }
  // Ends the edit, writing a changed value back; throws std::logic_error without one. A text
  // that is no number leaves the cell as it was and raises dataError.
  void endEdit();

  // The user's actions. A click makes the cell current; on a button or check-box cell of a
  // row that can take it, it raises cellContentClick, a check box flipping first, unless the
  // edit it ended stored other than the number typed.
  void userClickCell(int key, int column);
  // A key moved the current cell; with none, the first visible cell becomes current. False
  // when nothing moved (an edge, or no row or visible column).
  bool userMove(GridMove move);
  // A key that starts an edit (startsNumericEdit) pressed on the current cell while it is not
  // edited: the edit starts with the whole text selected and `typed` typed over it. False when
  // the cell cannot be edited or already is.
  bool userStartEdit(std::string_view typed);
  // Sorts by a sortable column; a further click on it reverses the order.
  void userClickHeader(int column);
  // With allowUserToAddRows: a row of empty cells under a fresh key, which is returned.
  std::optional<int> userAddRow();
  // With allowUserToDeleteRows; false otherwise.
  bool userDeleteRow(int key);

  Signal<const GridChange&> changed;
  Signal<int, int> cellContentClick;
  // A value the user committed, after it is stored.
  Signal<int, int> cellEdited;
  // A committed text that is no number: the cell kept its value; the description says so.
  Signal<const std::string&> dataError;

  // One line: columns in display order, then the sort.
  std::string toString() const override;
  // One line: each cell's display text, then [ro], [back r,g,b], [fore r,g,b] where set.
  std::string rowString(int key) const;

 private:
  struct Row {
    int key;
    std::vector<GridCell> cells;
  };
  // How an edit ended.
  struct EditEnd {
    std::pair<int, int> cell;
    bool edited = false;   // a new value was stored
    bool altered = false;  // what the cell holds is not the number typed
    std::string refused;   // the description, when the text was no number
  };
  EditEnd moveCurrent(int key, int column);
  EditEnd endEditLocked(std::vector<GridChange>& changes);
  // Tells the listeners, outside the lock.
  void announce(const EditEnd& ended);
  Row& rowLocked(int key);
  const Row& rowLocked(int key) const;
  void checkColumn(int column) const;
  std::string displayLocked(const Row& row, int column) const;
  void emit(const std::vector<GridChange>& changes);
  // Visible column indexes in display order.
  std::vector<int> shownColumnsLocked() const;

  NumberFormat numbers_;
  std::vector<GridColumn> columns_;
  std::list<Row> rows_;
  std::unordered_map<int, std::list<Row>::iterator> byKey_;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
  std::optional<std::pair<int, int>> current_;
  std::optional<NumericUpDownEditor> editor_;
  int nextNewKey_ = 1;
};

}  // namespace ztm::ui
