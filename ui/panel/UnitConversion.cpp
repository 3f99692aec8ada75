/*
 * Runs each unit conversion in Decimal arithmetic and turns its two expected failures into an
 * empty optional. The helpers keep no state, so a caller can feed one result into the next in any
 * order.
 */
#include "ui/panel/UnitConversion.h"

#include <stdexcept>

namespace ztm::ui::units {
namespace {

// Decimal arithmetic throws on a zero divisor and beyond its range; a conversion then has no
// answer and the input keeps its value.
template <class F>
std::optional<Decimal> attempt(F&& compute) {
  // Only std::domain_error and std::overflow_error become nullopt; any other exception passes out
  // of attempt unchanged.
  try {
    return compute();
  } catch (const std::domain_error&) {
    return std::nullopt;
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<Decimal> exact(double value) {
  return attempt([&] { return Decimal::fromDouble(value); });
}

std::optional<Decimal> moneyPerPoint(double pointValue, double factor) {
  return exact(pointValue * factor);
}

std::optional<Decimal> pointsBetween(const Decimal& from, const Decimal& to,
                                     const Decimal& point) {
  // Example: from 1.1000 to 1.1025 at a point of 0.0001 gives 25. With a positive point, a
  // downward move gives a negative count.
  return attempt([&] { return ((to - from) / point).truncated(); });
}

std::optional<Decimal> cashFromPoints(const Decimal& points, const Decimal& moneyPerPoint,
                                      const Decimal& lot) {
  return attempt([&] { return points * moneyPerPoint * lot; });
}

std::optional<Decimal> pointsFromCash(const Decimal& cash, const Decimal& moneyPerPoint,
                                      const Decimal& lot) {
  return attempt([&] { return cash / (moneyPerPoint * lot); });
}

std::optional<Decimal> cashFromPercent(const Decimal& percent, const Decimal& equity) {
  // Example: 2 percent of an equity of 5000 is 2 × 5000 / 100 = 100; percentFromCash turns 100
  // back into 100 × 100 / 5000 = 2.
  return attempt([&] { return percent * equity / Decimal(100); });
}

std::optional<Decimal> percentFromCash(const Decimal& cash, const Decimal& equity) {
  return attempt([&] { return Decimal(100) * cash / equity; });
}

}  // namespace ztm::ui::units
