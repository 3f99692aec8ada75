#pragma once
// Exact decimal number for every input value, price and money amount the user sees.

#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ztm {

enum class Rounding { HalfEven, HalfAwayFromZero, TowardZero };

// A signed integer mantissa of at most 96 bits and a scale of 0 to 28 decimal places, so
// 0.10 and 0.1 compare equal while each keeps the places it was written with.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  Decimal() = default;
  Decimal(int value);  // NOLINT: whole numbers convert implicitly

  // Rounded to 15 significant digits, then trailing zeros dropped. Throws std::domain_error
  // for NaN or an infinite value and std::overflow_error beyond the 96-bit range.
  static Decimal fromDouble(double value);
  // Plain decimal text: optional sign, digits, optional separator and digits; no exponent,
  // no grouping. Empty on anything else or beyond the range.
  static std::optional<Decimal> parse(std::string_view text, char decimalSeparator = '.');

  double toDouble() const;
  int scale() const { return scale_; }
  bool isZero() const { return mantissa_ == 0; }
  bool isNegative() const { return mantissa_ < 0; }

  // With the places the value carries: "0.10", "-3", "12.500".
  std::string toString(char decimalSeparator = '.') const;
  // Rounded half away from zero to exactly `decimals` places (what a number box shows).
  std::string toFixed(int decimals, char decimalSeparator = '.') const;

  Decimal rounded(int decimals, Rounding mode = Rounding::HalfEven) const;
  Decimal truncated() const { return rounded(0, Rounding::TowardZero); }
  // Whole part, fraction dropped toward zero, clamped to the int range.
  int toIntTruncated() const;

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Throws std::domain_error when dividing by zero.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  using Mantissa = boost::multiprecision::int128_t;
  Decimal(Mantissa mantissa, int scale);

  Mantissa mantissa_ = 0;
  int scale_ = 0;
};

}  // namespace ztm
