#pragma once
// The summary figures a tick writes on the panel: spread, profit and lots.

#include "base/NumberFormat.h"
#include "ui/controls/Control.h"

#include <string>

namespace ztm {

// Whole points, halves to the even neighbour; "-" when the point size is 0 or a price is
// missing, so a bad symbol description never shows a made-up spread.
std::string spreadText(double bid, double ask, double point, const NumberFormat& format);
// "12.5 (125)"
std::string profitText(double sumPLinCurrency, int sumPLinPoints, const NumberFormat& format);
// Green above 0, red below 0, black otherwise.
ui::Color profitColor(double sumPLinCurrency);
// "0.3 (2)"
std::string lotsText(double sumLot, int positionsNumber, const NumberFormat& format);

}  // namespace ztm
