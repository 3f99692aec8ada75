/*
 * Holds the partial-close levels the options grid edits and the rules for them: each setter and
 * remove check the row index through at, setPoints keeps a level's side in step with its points,
 * and refusal checks the used levels before Ok keeps them.
 */
#include "ui/options/PartialCloseRows.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ztm::ui {

PartialClose PartialCloseRows::newEntry() { return PartialClose(false, "SL", 0, 50); }

std::string PartialCloseRows::sideOf(double points) {
  // The default rounding mode rounds half to even, as the grid's whole-number conversion does.
  return std::nearbyint(points) > 0 ? "TP" : "SL";
}

void PartialCloseRows::load(const PartialCloseList& levels) { rows_ = levels; }

std::size_t PartialCloseRows::addNewEntry() {
  rows_.push_back(newEntry());
  return rows_.size() - 1;
}

// Every setter and remove go through this check, so an out-of-range index throws std::out_of_range
// before anything changes.
PartialClose& PartialCloseRows::at(std::size_t row) {
  if (row >= rows_.size())
    throw std::out_of_range("no partial-close row " + std::to_string(row) + " of " +
                            std::to_string(rows_.size()));
  return rows_[row];
}

void PartialCloseRows::setPoints(std::size_t row, double points) {
  PartialClose& level = at(row);
  level.pips = points;
  level.SLTP = sideOf(points);
}

void PartialCloseRows::setPercent(std::size_t row, double percent) { at(row).percent = percent; }

void PartialCloseRows::setUse(std::size_t row, bool use) { at(row).isUsed = use; }

void PartialCloseRows::remove(std::size_t row) {
  // Called only for its range check.
  at(row);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::string PartialCloseRows::refusal(
    const std::function<std::size_t(std::size_t)>& shownRow) const {
  // As a cell with no decimals writes it: half away from zero.
  const auto whole = [](double value) { return std::round(value); };
  // Prefix naming the row number the trader sees, as shownRow maps it.
  const auto row = [&shownRow](std::size_t index) {
    return "Partial close row " + std::to_string(shownRow(index)) + ": ";
  };
  // Levels are checked in the rows' order, unused ones skipped, and the first problem found is the
  // one returned. Example for whole: 0.4 becomes 0 and is refused, 0.5 becomes 1 and passes.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const PartialClose& level = rows_[i];
    if (!level.isUsed) continue;
    if (whole(level.pips) == 0) return row(i) + "a used level cannot have 0 points.";
    if (whole(level.percent) == 0) return row(i) + "a used level cannot close 0 percent.";
    // Each used level is compared only with earlier used ones, so a pair is reported once.
    // Example: indices 0 and 2 both at 20 points, shown as rows 3 and 1, give "Partial close row
    // 3: ... same points as row 1."
    for (std::size_t j = 0; j < i; ++j) {
      if (rows_[j].isUsed && whole(rows_[j].pips) == whole(level.pips)) {
        const std::size_t shownI = shownRow(i), shownJ = shownRow(j);
        return "Partial close row " + std::to_string(std::max(shownI, shownJ)) +
               ": a used level cannot have the same points as row " +
               std::to_string(std::min(shownI, shownJ)) + ".";
      }
    }
  }
  // No rows, or no used rows, give "".
  return "";
}

}  // namespace ztm::ui
