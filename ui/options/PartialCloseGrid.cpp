/*
 * Keeps the options window's partial-close grid and a PartialCloseRows list in step. build creates
 * the grid with its four columns; the constructor then hooks the grid's row, edit, click and
 * data-error signals, and the destructor unhooks them, so the grid and the rows must outlive this
 * object. showRows fills the grid from the rows and records in keys_ the grid key of each level,
 * in the rows' order; the handlers turn a grid key back into a level index through keys_. The
 * showing_ flag marks changes this code makes itself so onChange does not treat them as the
 * user's. refusal names rows by their place in the grid's current, possibly sorted, order.
 */
#include "ui/options/PartialCloseGrid.h"

#include "base/Failure.h"
#include "ui/controls/Form.h"

#include <algorithm>
#include <stdexcept>

namespace ztm::ui {

namespace {

// Column indices in the order build adds the columns; showLevel, the handlers and
// setNumericSettings all rely on this match.
enum Column { kUse, kPoints, kPercent, kSide };

// Settings for a whole-number spin cell: no decimals, step 1, bounded by minimum and maximum.
NumericUpDownSettings wholeNumbers(int minimum, int maximum) {
  NumericUpDownSettings settings;
  settings.setMinimum(minimum);
  settings.setMaximum(maximum);
  settings.setDecimalPlaces(0);
  settings.setIncrement(1);
  return settings;
}

GridColumn column(const char* name, const char* header, GridCellKind kind, bool sortable) {
  GridColumn column;
  column.name = name;
  column.header = header;
  column.kind = kind;
  column.sortable = sortable;
  return column;
}

// The cell's number, or 0 when it holds no Decimal, so an emptied Points or Percent cell stores 0.
double numberIn(const GridCell& cell) {
  const auto* number = std::get_if<Decimal>(&cell.value);
  return number ? number->toDouble() : 0;
}

}  // namespace

Grid& PartialCloseGrid::build(Form& form, const std::string& page) {
  auto& grid = form.add<Grid>("dgvPartialClose", page);
  // The page less a margin of 3, and ending 3 above the button bar, which would otherwise hide
  // the grid's lower edge and its scroll arrow.
  grid.setBounds({3, 3, 304, 346});
  grid.allowUserToAddRows = true;
  grid.allowUserToDeleteRows = true;
  grid.editOnEnter = true;
  grid.rowHeaders = true;
  grid.backgroundColor = colors::control;
  grid.setTabStop(true);
  grid.addColumn(column("use", "Use", GridCellKind::CheckBox, false));
  grid.addColumn(column("points", "Points", GridCellKind::Numeric, true));
  grid.addColumn(column("percent", "Percent", GridCellKind::Numeric, false));
  // SL/TP is read-only because onEdited writes it from the rows after each Points edit.
  GridColumn side = column("SLTP", "SL/TP", GridCellKind::Text, false);
  side.readOnly = true;
  grid.addColumn(std::move(side));
  // Points take whole numbers from -9999 to 9999, Percent from 0 to 100.
  grid.setNumericSettings(kPoints, wholeNumbers(-9999, 9999));
  grid.setNumericSettings(kPercent, wholeNumbers(0, 100));
  return grid;
}

PartialCloseGrid::PartialCloseGrid(Grid& grid, PartialCloseRows& rows,
                                   std::function<void(const std::string&)> failed)
    : grid_(grid), rows_(rows), failed_(std::move(failed)) {
  // Each connection id is kept so the destructor disconnects exactly these handlers; a data error
  // reaches failed_ with a DataError prefix.
  changed_ = grid_.changed.connect([this](const GridChange& change) { onChange(change); });
  edited_ = grid_.cellEdited.connect([this](int key, int column) { onEdited(key, column); });
  checked_ = grid_.cellContentClick.connect([this](int key, int column) { onCheck(key, column); });
  refused_ = grid_.dataError.connect([this](const std::string& text) { failed_("DataError: " + text); });
}

PartialCloseGrid::~PartialCloseGrid() {
  grid_.changed.disconnect(changed_);
  grid_.cellEdited.disconnect(edited_);
  grid_.cellContentClick.disconnect(checked_);
  grid_.dataError.disconnect(refused_);
}

void PartialCloseGrid::showRows() {
  // showing_ stays set while rows are removed and added, so onChange neither deletes levels for
  // the old rows nor creates new entries for the new ones.
  showing_ = true;
  for (int key : grid_.rowKeys()) grid_.removeRow(key);
  keys_.clear();
  // Keys restart at 1 and follow the rows' order: three levels get keys 1, 2, 3 and keys_ becomes
  // {1, 2, 3}.
  int key = 1;
  for (const PartialClose& level : rows_.rows()) {
    grid_.addRow(key, {});
    showLevel(key, level);
    keys_.push_back(key++);
  }
  showing_ = false;
}

std::string PartialCloseGrid::refusal() const {
  const std::vector<int> shown = grid_.rowKeys();
  // Each level index becomes its 1-based place among the grid's current keys. Example: keys_ {1,
  // 2, 3} and a sort showing keys {3, 1, 2}: index 0 (key 1) is named row 2, index 2 (key 3) row
  // 1.
  return rows_.refusal([this, &shown](std::size_t index) {
    const auto at = index < keys_.size() ? std::find(shown.begin(), shown.end(), keys_[index])
                                         : shown.end();
    // A row the grid does not show (only a program adds one) keeps its own place.
    return at == shown.end() ? index + 1 : static_cast<std::size_t>(at - shown.begin()) + 1;
  });
}

void PartialCloseGrid::showLevel(int key, const PartialClose& level) {
  grid_.setCellValue(key, kUse, level.isUsed);
  grid_.setCellValue(key, kPoints, Decimal::fromDouble(level.pips));
  grid_.setCellValue(key, kPercent, Decimal::fromDouble(level.percent));
  grid_.setCellValue(key, kSide, level.SLTP);
}

std::size_t PartialCloseGrid::indexOf(int key) const {
  // Linear search of keys_; the position is also the level's index because keys_ and the rows are
  // kept in the same order.
  const auto at = std::find(keys_.begin(), keys_.end(), key);
  if (at == keys_.end()) throw std::out_of_range("no partial-close row " + std::to_string(key));
  return static_cast<std::size_t>(at - keys_.begin());
}

void PartialCloseGrid::onChange(const GridChange& change) {
  // Changes made while showing_ is set are this class's own and must not touch the rows.
  if (showing_) return;
  switch (change.kind) {
    case GridChange::Kind::RowAdded: {
      // Only the user adds rows while the grid is not being filled: the new-entry row.
      const std::size_t index = rows_.addNewEntry();
      // The key goes at the end, matching the level addNewEntry appended, so keys_ and the rows
      // keep the same order.
      keys_.push_back(change.row);
      // The defaults are written with showing_ set so any change they raise is ignored here.
      showing_ = true;
      showLevel(change.row, rows_.rows()[index]);
      showing_ = false;
      break;
    }
    case GridChange::Kind::RowRemoved: {
      // indexOf throws std::out_of_range for an unknown key; the level and its key are then
      // removed at the same index so the two lists stay aligned.
      const std::size_t index = indexOf(change.row);
      rows_.remove(index);
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
      break;
    }
    default: break;
  }
}

void PartialCloseGrid::onEdited(int key, int column) {
  // A Percent edit stores the number directly; it sits outside the try below, so a failure here
  // leaves the handler.
  if (column == kPercent) {
    rows_.setPercent(indexOf(key), numberIn(grid_.cell(key, kPercent)));
    return;
  }
  if (column != kPoints) return;
  // A Points edit stores the points, which also sets the level's side, then copies that side into
  // the SL/TP cell; any failure goes to failed_ with the handler's prefix.
  try {
    const std::size_t index = indexOf(key);
    rows_.setPoints(index, numberIn(grid_.cell(key, kPoints)));
    grid_.setCellValue(key, kSide, rows_.rows()[index].SLTP);
  } catch (...) {
    failed_("dgvPartialClose_CellValueChanged: " +
            describeFailure(std::current_exception(), ""));
  }
}

void PartialCloseGrid::onCheck(int key, int column) {
  if (column != kUse) return;
  // A cell that holds no bool counts as unticked.
  const GridCell cell = grid_.cell(key, kUse);
  const auto* use = std::get_if<bool>(&cell.value);
  rows_.setUse(indexOf(key), use && *use);
}

}  // namespace ztm::ui
