#pragma once
// Exact conversions between the units of the panel's inputs: prices, points, money and
// percentages of equity. Each answers nothing (leave the input as it is) where the figures
// allow no answer: a zero divisor, or a result beyond the decimal range.

#include "base/Decimal.h"

#include <optional>

namespace ztm::ui::units {

// A host figure as the decimal of 15 significant digits it stands for.
std::optional<Decimal> exact(double value);

// Money value of one point for one lot: pointValue × factor, taken in double precision as the
// host's figures are, then as an exact decimal.
std::optional<Decimal> moneyPerPoint(double pointValue, double factor);

// Whole points from `from` up to `to`, the exact quotient's fraction dropped toward zero.
std::optional<Decimal> pointsBetween(const Decimal& from, const Decimal& to, const Decimal& point);

std::optional<Decimal> cashFromPoints(const Decimal& points, const Decimal& moneyPerPoint,
                                      const Decimal& lot);
// Not rounded: 1.25 at 0.1 money per point-lot is 12.5 points.
std::optional<Decimal> pointsFromCash(const Decimal& cash, const Decimal& moneyPerPoint,
                                      const Decimal& lot);

std::optional<Decimal> cashFromPercent(const Decimal& percent, const Decimal& equity);
std::optional<Decimal> percentFromCash(const Decimal& cash, const Decimal& equity);

}  // namespace ztm::ui::units
