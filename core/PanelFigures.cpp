/*
 * Formats the tick's summary figures: the spread in whole points, the profit and lot totals each
 * followed by a count in brackets, and the profit's colour chosen by its sign.
 */
#include "core/PanelFigures.h"

#include <cmath>
#include <limits>

namespace ztm {

std::string spreadText(double bid, double ask, double point, const NumberFormat& format) {
  // For example, bid 1.1000, ask 1.1003 and point 0.0001 give about 3 points, which rounds to 3.
  double points = (ask - bid) / point;
  // A missing price gives NaN, which fails isfinite. The size test keeps the cast to long long
  // defined.
  if (point == 0 || !std::isfinite(points) ||
      std::fabs(points) > static_cast<double>(std::numeric_limits<long long>::max())) {
    return "-";
  }
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return formatWhole(static_cast<long long>(std::nearbyint(points)), format);
}

std::string profitText(double sumPLinCurrency, int sumPLinPoints, const NumberFormat& format) {
  return formatGeneral(sumPLinCurrency, format) + " (" + formatWhole(sumPLinPoints, format) + ")";
}

ui::Color profitColor(double sumPLinCurrency) {
  if (sumPLinCurrency > 0) return ui::colors::green;
  if (sumPLinCurrency < 0) return ui::colors::red;
  return ui::colors::black;
}

std::string lotsText(double sumLot, int positionsNumber, const NumberFormat& format) {
  return formatGeneral(sumLot, format) + " (" + formatWhole(positionsNumber, format) + ")";
}

}  // namespace ztm
