#include "ui/options/PartialCloseRows.h"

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
  at(row);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

}  // namespace ztm::ui
