/*
 * Implements the grid model. Columns live in a vector indexed by position; rows live in a
 * std::list, with byKey_ mapping each key to its list node, so sorting or erasing rows leaves the
 * other nodes' iterators valid. Each mutator takes lock(), changes state, gathers GridChange
 * records, and emits them only after the lock is released. Edit-end signals go out through
 * announce in the same way. The current cell and editor_ are linked: moveCurrent always ends the
 * running edit through endEditLocked before moving, and the user* calls route through it. Columns
 * must come first, because addRow sizes each row's cells to the column count at that moment.
 */
#include "ui/controls/Grid.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace ztm::ui {

namespace {

// Used only by toString; "?" covers a value outside the four enumerators.
const char* kindText(GridCellKind kind) {
  switch (kind) {
    case GridCellKind::Text: return "text";
    case GridCellKind::Button: return "button";
    case GridCellKind::CheckBox: return "check";
    case GridCellKind::Numeric: return "numeric";
  }
  return "?";
}

// Empty first, then checks, numbers and texts; values of one kind by value.
bool less(const CellValue& a, const CellValue& b) {
  // Different alternatives compare by variant index, which in CellValue's order puts empty first,
  // then texts, then numbers, then checks.
  if (a.index() != b.index()) return a.index() < b.index();
  if (auto* x = std::get_if<Decimal>(&a)) return *x < std::get<Decimal>(b);
  if (auto* x = std::get_if<std::string>(&a)) return *x < std::get<std::string>(b);
  // Among checks, false sorts before true.
  if (auto* x = std::get_if<bool>(&a)) return !*x && std::get<bool>(b);
  // Two empties compare equal, which keeps this a strict weak ordering for list::sort.
  return false;
}

// Decides whether a setter notifies: same alternative and same value, with Decimals also needing
// the same scale.
bool sameValue(const CellValue& a, const CellValue& b) {
  if (a.index() != b.index()) return false;
  // 0.1 and 0.10 show differently, so they differ here.
  if (auto* x = std::get_if<Decimal>(&a)) {
    const auto& y = std::get<Decimal>(b);
    return *x == y && x->scale() == y.scale();
  }
  return a == b;
}

}  // namespace

Grid::Grid(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::Grid, std::move(parent)) {
  // A grid takes focus on Tab and paints its cells white unless changed later.
  setTabStop(true);
  setBackColor(colors::white);
}

// No notification is emitted, so text already shown is not redrawn by this call.
void Grid::setNumberFormat(NumberFormat numbers) {
  auto guard = lock();
  numbers_ = std::move(numbers);
}

// Throws once any row exists, because existing rows would lack a cell for the new column. The new
// column is placed last in display order.
int Grid::addColumn(GridColumn column) {
  auto guard = lock();
  if (!rows_.empty()) throw std::logic_error("columns are added before rows");
  column.displayIndex = static_cast<int>(columns_.size());
  columns_.push_back(std::move(column));
  return static_cast<int>(columns_.size()) - 1;
}

int Grid::columnCount() const {
  auto guard = lock();
  return static_cast<int>(columns_.size());
}

GridColumn Grid::column(int index) const {
  auto guard = lock();
  checkColumn(index);
  // Returns a copy, so later changes to the grid do not reach the caller.
  return columns_[static_cast<std::size_t>(index)];
}

int Grid::columnIndex(std::string_view name) const {
  auto guard = lock();
  // Linear search; with duplicate names the first column wins.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Grid::setColumnVisible(int index, bool visible) {
  {
    auto guard = lock();
    checkColumn(index);
    auto& column = columns_[static_cast<std::size_t>(index)];
    if (column.visible == visible) return;
    column.visible = visible;
  }
  // Emitted after the block closes, so listeners run without the lock held.
  emit({{GridChange::Kind::ColumnChanged, 0, index}});
}

// The other columns close up, as when a header is dragged.
void Grid::setColumnDisplayIndex(int index, int displayIndex) {
  std::vector<GridChange> changes;
  {
    auto guard = lock();
    checkColumn(index);
    // checkColumn has already proved there is at least one column, so the clamp's upper bound is
    // never negative.
    displayIndex = std::clamp(displayIndex, 0, static_cast<int>(columns_.size()) - 1);
    const int from = columns_[static_cast<std::size_t>(index)].displayIndex;
    if (from == displayIndex) return;
    // Example: displays 0,1,2,3 and column at display 1 moved to 3; from=1, the columns at 2 and 3
    // drop to 1 and 2, and the moved one takes 3. Only columns whose position changed produce a
    // ColumnChanged.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      int& at = columns_[i].displayIndex;
      const int before = at;
      if (static_cast<int>(i) == index) at = displayIndex;
      else if (from < displayIndex && at > from && at <= displayIndex) --at;
      else if (from > displayIndex && at >= displayIndex && at < from) ++at;
      if (at != before) changes.push_back({GridChange::Kind::ColumnChanged, 0, static_cast<int>(i)});
    }
  }
  emit(changes);
}

void Grid::setNumericSettings(int index, const NumericUpDownSettings& settings) {
  std::vector<GridChange> changes;
  {
    auto guard = lock();
    checkColumn(index);
    auto& column = columns_[static_cast<std::size_t>(index)];
    if (column.kind != GridCellKind::Numeric) {
      throw std::logic_error(
          "Operation cannot be completed because this DataGridViewColumn does not have a "
          "CellTemplate.");
    }
    // Equal settings leave the values and the editor untouched and notify nothing.
    if (column.numeric == settings) return;
    column.numeric = settings;
    // The column change is emitted before the CellChanged of each clamped row, in row display
    // order.
    changes.push_back({GridChange::Kind::ColumnChanged, 0, index});
    for (Row& row : rows_) {
      auto& value = row.cells[static_cast<std::size_t>(index)].value;
      // Only number values are pulled into the new range; texts, checks and empties in the column
      // stay as they are.
      if (auto* number = std::get_if<Decimal>(&value)) {
        const Decimal clamped = settings.clamp(*number);
        if (clamped != *number) {
          value = clamped;
          changes.push_back({GridChange::Kind::CellChanged, row.key, index});
        }
      }
    }
    // An open editor on this column adopts the new range at once, so a commit checks against it.
    if (editor_ && current_ && current_->second == index) editor_->setSettings(settings);
  }
  emit(changes);
}

NumericUpDownSettings Grid::numericSettings(int index) const {
  auto guard = lock();
  checkColumn(index);
  const auto& column = columns_[static_cast<std::size_t>(index)];
  if (column.kind != GridCellKind::Numeric) {
    throw std::logic_error(
        "Operation cannot be completed because this DataGridViewColumn does not have a "
        "CellTemplate.");
  }
  return column.numeric;
}

void Grid::addRow(int key, std::vector<GridCell> cells) {
  {
    auto guard = lock();
    // The check comes before any change, so a duplicate key leaves the grid as it was.
    if (byKey_.contains(key)) {
      throw std::logic_error("the grid already has a row " + std::to_string(key));
    }
    // Missing cells become default GridCells (empty, editable, no colours); extra cells beyond the
    // column count are dropped.
    cells.resize(columns_.size());
    rows_.push_back({key, std::move(cells)});
    // If the map insertion throws, the list node is removed again so rows_ and byKey_ always hold
    // the same keys.
    try {
      byKey_.emplace(key, std::prev(rows_.end()));
    } catch (...) {
      rows_.pop_back();
      throw;
    }
    // userAddRow's next key stays above every key ever added; adding key 7 makes the next user row
    // 8 at the least.
    nextNewKey_ = std::max(nextNewKey_, key + 1);
  }
  emit({{GridChange::Kind::RowAdded, key, 0}});
}

bool Grid::removeRow(int key) {
  std::vector<GridChange> changes;
  {
    auto guard = lock();
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return false;
    // Removing the current row discards its edit without committing, so a typed value is lost
    // rather than written to a row that is going away.
    if (current_ && current_->first == key) {
      // The edit goes with its row.
      if (editor_) {
        editor_.reset();
        changes.push_back({GridChange::Kind::EditEnded, key, current_->second});
      }
      current_.reset();
    }
    // The list node is erased through it->second before the map entry, since erasing the entry
    // first would leave that iterator unreachable.
    rows_.erase(it->second);
    byKey_.erase(it);
    changes.push_back({GridChange::Kind::RowRemoved, key, 0});
  }
  emit(changes);
  return true;
}

bool Grid::hasRow(int key) const {
  auto guard = lock();
  return byKey_.contains(key);
}

int Grid::rowCount() const {
  auto guard = lock();
  return static_cast<int>(rows_.size());
}

std::vector<int> Grid::rowKeys() const {
  auto guard = lock();
  std::vector<int> keys;
  keys.reserve(rows_.size());
  // List order, which follows the last header sort; rows added since then sit at the end.
  for (const Row& row : rows_) keys.push_back(row.key);
  return keys;
}

GridCell Grid::cell(int key, int column) const {
  auto guard = lock();
  checkColumn(column);
  // rowLocked throws std::out_of_range for an unknown key after checkColumn has vetted the column.
  return rowLocked(key).cells[static_cast<std::size_t>(column)];
}

void Grid::setCellValue(int key, int column, CellValue value) {
  {
    auto guard = lock();
    checkColumn(column);
    auto& cell = rowLocked(key).cells[static_cast<std::size_t>(column)];
    const auto& settings = columns_[static_cast<std::size_t>(column)];
    // Only number values are clamped, and only in numeric columns; a text stored in a numeric
    // column is kept as given.
    if (settings.kind == GridCellKind::Numeric) {
      if (auto* number = std::get_if<Decimal>(&value)) value = settings.numeric.clamp(*number);
    }
    // Equal values, with Decimals also of the same scale, produce no notification and leave the
    // editor alone.
    if (sameValue(cell.value, value)) return;
    cell.value = std::move(value);
    // An editor the user has not typed in shows the new value, so what a commit or a button
    // then reads is what the user saw.
    if (editor_ && !editor_->changed() && current_ == std::pair{key, column}) {
      // Read from the old editor before emplace replaces it, so an editor that had its whole text
      // selected keeps it selected.
      const bool allSelected = editor_->selectionLength() == static_cast<int>(editor_->text().size());
      editor_.emplace(settings.numeric, numbers_, displayLocked(rowLocked(key), column),
                      allSelected);
    }
  }
  emit({{GridChange::Kind::CellChanged, key, column}});
}

void Grid::setCellReadOnly(int key, int column, bool readOnly) {
  {
    auto guard = lock();
    checkColumn(column);
    auto& cell = rowLocked(key).cells[static_cast<std::size_t>(column)];
    // The cell setters share one pattern: no-op when unchanged, otherwise one CellChanged after
    // the lock is released.
    if (cell.readOnly == readOnly) return;
    cell.readOnly = readOnly;
  }
  emit({{GridChange::Kind::CellChanged, key, column}});
}

void Grid::setCellBackColor(int key, int column, std::optional<Color> color) {
  {
    auto guard = lock();
    checkColumn(column);
    auto& cell = rowLocked(key).cells[static_cast<std::size_t>(column)];
    if (cell.backColor == color) return;
    cell.backColor = color;
  }
  emit({{GridChange::Kind::CellChanged, key, column}});
}

void Grid::setCellForeColor(int key, int column, std::optional<Color> color) {
  {
    auto guard = lock();
    checkColumn(column);
    auto& cell = rowLocked(key).cells[static_cast<std::size_t>(column)];
    if (cell.foreColor == color) return;
    cell.foreColor = color;
  }
  emit({{GridChange::Kind::CellChanged, key, column}});
}

bool Grid::cellEditable(int key, int column) const {
  auto guard = lock();
  checkColumn(column);
  const auto& settings = columns_[static_cast<std::size_t>(column)];
  // Only numeric cells can be edited, and then only when neither the column nor the cell is
  // read-only. An unknown row throws here.
  return settings.kind == GridCellKind::Numeric && !settings.readOnly &&
         !rowLocked(key).cells[static_cast<std::size_t>(column)].readOnly;
}

std::string Grid::displayText(int key, int column) const {
  auto guard = lock();
  checkColumn(column);
  return displayLocked(rowLocked(key), column);
}

// The caller must hold the lock. Numbers in numeric columns use the column's places; numbers
// elsewhere use plain formatDecimal; empties show "".
std::string Grid::displayLocked(const Row& row, int column) const {
  const auto& settings = columns_[static_cast<std::size_t>(column)];
  const CellValue& value = row.cells[static_cast<std::size_t>(column)].value;
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* check = std::get_if<bool>(&value)) return *check ? "[x]" : "[ ]";
  if (auto* number = std::get_if<Decimal>(&value)) {
    if (settings.kind == GridCellKind::Numeric) return settings.numeric.format(*number, numbers_);
    return formatDecimal(*number, numbers_);
  }
  return "";
}

int Grid::sortColumn() const {
  auto guard = lock();
  return sortColumn_;
}

bool Grid::sortDescending() const {
  auto guard = lock();
  return sortDescending_;
}

std::optional<std::pair<int, int>> Grid::currentCell() const {
  auto guard = lock();
  return current_;
}

// Discards the EditEnd; userClickCell calls moveCurrent directly because it needs it.
void Grid::setCurrentCell(int key, int column) { moveCurrent(key, column); }

Grid::EditEnd Grid::moveCurrent(int key, int column) {
  std::vector<GridChange> changes;
  EditEnd ended;
  {
    auto guard = lock();
    // Column and row are validated before the running edit is touched, so a bad target leaves the
    // old edit open.
    checkColumn(column);
    const Row& row = rowLocked(key);
    // Re-selecting the current cell keeps its edit running and reports nothing altered.
    if (current_ && *current_ == std::pair{key, column}) return ended;
    ended = endEditLocked(changes);
    current_ = {key, column};
    const auto& settings = columns_[static_cast<std::size_t>(column)];
    // The editor opens with its whole text selected, so typing replaces the shown value.
    if (editOnEnter && settings.kind == GridCellKind::Numeric && !settings.readOnly &&
        !row.cells[static_cast<std::size_t>(column)].readOnly) {
      editor_.emplace(settings.numeric, numbers_, displayLocked(row, column), true);
      changes.push_back({GridChange::Kind::EditStarted, key, column});
    }
  }
  emit(changes);
  // Change records go out first, so the EditEnded and EditStarted records arrive before cellEdited
  // or dataError.
  announce(ended);
  return ended;
}

void Grid::endEdit() {
  std::vector<GridChange> changes;
  EditEnd ended;
  {
    auto guard = lock();
    // Unlike endEditLocked, which quietly returns, the public call insists an edit is running.
    if (!editor_ || !current_) {
      throw std::logic_error("Cell is detached or its grid has no editing control.");
    }
    ended = endEditLocked(changes);
  }
  emit(changes);
  announce(ended);
}

Grid::EditEnd Grid::endEditLocked(std::vector<GridChange>& changes) {
  EditEnd ended;
  if (!editor_ || !current_) return ended;
  const auto [key, column] = *current_;
  ended.cell = *current_;
  Row& row = rowLocked(key);
  auto& cell = row.cells[static_cast<std::size_t>(column)];
  // An editor the user never typed in ends without storing anything and reports nothing altered.
  if (editor_->changed()) {
    if (auto value = editor_->commitValue()) {
      // Set when the stored number differs from what was typed, such as a clamped or rounded
      // value, even when the cell already held that number.
      ended.altered = *value != *editor_->typedValue();
      // edited and CellChanged only follow when the cell's value really changes.
      if (!sameValue(cell.value, *value)) {
        cell.value = *value;
        changes.push_back({GridChange::Kind::CellChanged, key, column});
        ended.edited = true;
      }
    } else {
      ended.altered = true;
      // Built before editor_.reset(), because it reads the editor's text; the message quotes the
      // cell's current display.
      ended.refused = "\"" + editor_->text() + "\" is not a number; the cell keeps " +
                      displayLocked(row, column) + ".";
    }
  }
  editor_.reset();
  // EditEnded is recorded on every path that had an editor, whatever was stored.
  changes.push_back({GridChange::Kind::EditEnded, key, column});
  return ended;
}

void Grid::announce(const EditEnd& ended) {
  // Called outside the lock; cellEdited fires before dataError, though one EditEnd sets only one
  // of them.
  if (ended.edited) cellEdited.emit(ended.cell.first, ended.cell.second);
  if (!ended.refused.empty()) dataError.emit(ended.refused);
}

void Grid::userClickCell(int key, int column) {
  // The clicked cell becomes current, which ends an edit elsewhere with its value kept. When
  // that value is not the number typed (out of range, more places, or no number), the click
  // goes no further: the user sees what the cell holds before a button acts on it.
  if (moveCurrent(key, column).altered) return;
  bool raise = false;
  std::vector<GridChange> changes;
  {
    // moveCurrent released the lock, so the row is looked up again; it throws if another thread
    // removed it meanwhile.
    auto guard = lock();
    checkColumn(column);
    Row& row = rowLocked(key);
    auto& cell = row.cells[static_cast<std::size_t>(column)];
    const auto& settings = columns_[static_cast<std::size_t>(column)];
    // Button clicks raise cellContentClick even in read-only columns or cells.
    if (settings.kind == GridCellKind::Button) {
      raise = true;
    } else if (settings.kind == GridCellKind::CheckBox && !settings.readOnly && !cell.readOnly) {
      auto* check = std::get_if<bool>(&cell.value);
      // A value that is not true becomes true: an empty check cell turns on, true turns off.
      cell.value = !(check && *check);
      changes.push_back({GridChange::Kind::CellChanged, key, column});
      raise = true;
    }
  }
  emit(changes);
  if (raise) cellContentClick.emit(key, column);
}

std::vector<int> Grid::shownColumnsLocked() const {
  std::vector<int> shown;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].visible) shown.push_back(static_cast<int>(i));
  }
  // Visible model indexes ordered by displayIndex, the order the keyboard moves through.
  std::sort(shown.begin(), shown.end(), [this](int a, int b) {
    return columns_[static_cast<std::size_t>(a)].displayIndex <
           columns_[static_cast<std::size_t>(b)].displayIndex;
  });
  return shown;
}

bool Grid::userMove(GridMove move) {
  int key = 0, column = 0;
  {
    auto guard = lock();
    const std::vector<int> shown = shownColumnsLocked();
    // With no rows or no visible column there is no cell to move to.
    if (shown.empty() || rows_.empty()) return false;
    std::vector<int> keys;
    for (const Row& row : rows_) keys.push_back(row.key);
    const int lastRow = static_cast<int>(keys.size()) - 1;
    const int lastColumn = static_cast<int>(shown.size()) - 1;
    int r = 0, c = 0;
    // Without a current cell, r and c stay 0 and any move lands on the first visible cell of the
    // first row.
    if (current_) {
      r = static_cast<int>(std::find(keys.begin(), keys.end(), current_->first) - keys.begin());
      c = static_cast<int>(std::find(shown.begin(), shown.end(), current_->second) - shown.begin());
      // A current cell whose column was hidden counts from the row's start.
      if (c > lastColumn) c = 0;
      switch (move) {
        case GridMove::Left: c = std::max(0, c - 1); break;
        case GridMove::Right: c = std::min(lastColumn, c + 1); break;
        case GridMove::Up: r = std::max(0, r - 1); break;
        case GridMove::Down: r = std::min(lastRow, r + 1); break;
        // Example with three visible columns: Next from c=2 on row 0 goes to row 1, c=0; at the
        // last cell it stays put and the call returns false.
        case GridMove::Next:
          if (c < lastColumn) {
            ++c;
          } else if (r < lastRow) {
            ++r;
            c = 0;
          }
          break;
        case GridMove::Previous:
          if (c > 0) {
            --c;
          } else if (r > 0) {
            --r;
            c = lastColumn;
          }
          break;
        case GridMove::RowStart: c = 0; break;
        case GridMove::RowEnd: c = lastColumn; break;
        case GridMove::First:
          r = 0;
          c = 0;
          break;
        case GridMove::Last:
          r = lastRow;
          c = lastColumn;
          break;
      }
    }
    key = keys[static_cast<std::size_t>(r)];
    column = shown[static_cast<std::size_t>(c)];
    // A move that hits an edge leaves the same cell and reports false.
    if (current_ && *current_ == std::pair{key, column}) return false;
  }
  // Called after the lock is released; setCurrentCell re-takes it and ends any running edit.
  setCurrentCell(key, column);
  return true;
}

bool Grid::userStartEdit(std::string_view typed) {
  std::vector<GridChange> changes;
  {
    auto guard = lock();
    // Refused without a current cell or while an edit is already open.
    if (!current_ || editor_) return false;
    const auto [key, column] = *current_;
    const auto& settings = columns_[static_cast<std::size_t>(column)];
    const Row& row = rowLocked(key);
    if (settings.kind != GridCellKind::Numeric || settings.readOnly ||
        row.cells[static_cast<std::size_t>(column)].readOnly) {
      return false;
    }
    // Opened with the whole text selected, so `typed` replaces the shown value rather than
    // appending to it.
    editor_.emplace(settings.numeric, numbers_, displayLocked(row, column), true);
    editor_->type(typed);
    changes.push_back({GridChange::Kind::EditStarted, key, column});
  }
  emit(changes);
  return true;
}

void Grid::userClickHeader(int column) {
  {
    auto guard = lock();
    checkColumn(column);
    // A click on an unsortable header changes nothing and notifies nothing.
    if (!columns_[static_cast<std::size_t>(column)].sortable) return;
    // Example: clicking A sorts ascending, A again descending, A a third time ascending; clicking
    // B afterwards starts ascending.
    sortDescending_ = sortColumn_ == column && !sortDescending_;
    sortColumn_ = column;
    const auto index = static_cast<std::size_t>(column);
    const bool descending = sortDescending_;
    // list::sort is stable and keeps byKey_'s iterators valid. Descending swaps the arguments, so
    // equal values keep their order either way. Rows added later are simply appended.
    rows_.sort([index, descending](const Row& a, const Row& b) {
      return descending ? less(b.cells[index].value, a.cells[index].value)
                        : less(a.cells[index].value, b.cells[index].value);
    });
  }
  emit({{GridChange::Kind::RowsSorted, 0, column}});
}

std::optional<int> Grid::userAddRow() {
  int key = 0;
  {
    auto guard = lock();
    if (!allowUserToAddRows) return std::nullopt;
    // The key is read under the lock; addRow takes the lock again and emits RowAdded itself.
    key = nextNewKey_;
  }
  addRow(key, {});
  return key;
}

bool Grid::userDeleteRow(int key) {
  {
    auto guard = lock();
    if (!allowUserToDeleteRows) return false;
  }
  // Also false for an unknown key, through removeRow.
  return removeRow(key);
}

// The caller must hold the lock; the returned reference stays valid until that row is erased.
Grid::Row& Grid::rowLocked(int key) {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) throw std::out_of_range("the grid has no row " + std::to_string(key));
  return *it->second;
}

const Grid::Row& Grid::rowLocked(int key) const {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) throw std::out_of_range("the grid has no row " + std::to_string(key));
  return *it->second;
}

void Grid::checkColumn(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) {
    throw std::out_of_range("the grid has no column " + std::to_string(column));
  }
}

void Grid::emit(const std::vector<GridChange>& changes) {
  // Forwards the records in the order they were collected; callers run this only after releasing
  // the lock.
  for (const GridChange& change : changes) changed.emit(change);
}

std::string Grid::toString() const {
  auto guard = lock();
  // Every column, hidden ones included, in display order, unlike shownColumnsLocked.
  std::vector<const GridColumn*> shown;
  for (const auto& column : columns_) shown.push_back(&column);
  std::sort(shown.begin(), shown.end(),
            [](auto* a, auto* b) { return a->displayIndex < b->displayIndex; });
  std::ostringstream out;
  out << baseString() << " columns";
  for (const GridColumn* column : shown) {
    out << " [" << column->name << " \"" << column->header << "\" " << kindText(column->kind);
    // The default weight of 100 is omitted to keep lines short.
    if (column->fillWeight != 100) out << " w" << column->fillWeight;
    if (!column->visible) out << " hidden";
    if (!column->sortable) out << " nosort";
    if (!column->toolTip.empty()) out << " tip \"" << column->toolTip << '"';
    if (column->kind == GridCellKind::Numeric) {
      const auto& n = column->numeric;
      out << ' ' << n.minimum().toString() << ".." << n.maximum().toString() << " step "
          << n.increment().toString() << " places " << n.decimalPlaces();
      if (n.thousandsSeparator) out << " grouped";
    }
    out << ']';
  }
  if (sortColumn_ >= 0) {
    out << " sorted " << columns_[static_cast<std::size_t>(sortColumn_)].name
        << (sortDescending_ ? " desc" : " asc");
  }
  if (allowUserToAddRows) out << " addrows";
  if (allowUserToDeleteRows) out << " deleterows";
  if (rowHeaders) out << " rowheaders";
  if (backgroundColor) out << " background " << colorString(*backgroundColor);
  out << " rows " << rows_.size();
  return out.str();
}

std::string Grid::rowString(int key) const {
  auto guard = lock();
  const Row& row = rowLocked(key);
  std::string text;
  // Model order, not display order, with hidden columns included.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) text += " | ";
    text += displayLocked(row, static_cast<int>(i));
    const GridCell& cell = row.cells[i];
    if (cell.readOnly) text += " [ro]";
    if (cell.backColor) text += " [back " + colorString(*cell.backColor) + ']';
    if (cell.foreColor) text += " [fore " + colorString(*cell.foreColor) + ']';
  }
  return text;
}

}  // namespace ztm::ui
