#pragma once
// Exact decimal number for every input value, price and money amount the user sees.

// mingw's Boost configuration lacks thread_local, which Boost.Multiprecision mistakes for a
// pre-C++11 compiler and warns about in every file; nothing we use depends on it.
#ifndef BOOST_MP_DISABLE_DEPRECATE_03_WARNING
#define BOOST_MP_DISABLE_DEPRECATE_03_WARNING
#endif
#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ztm {

enum class Rounding { HalfEven, HalfAwayFromZero, TowardZero };

// A signed integer mantissa of at most 96 bits and a scale of 0 to 28 decimal places, so
// 0.10 and 0.1 compare equal while each keeps the places it was written with. Results that
// need more than 28 places or 96 bits are rounded half to even, as System.Decimal does;
// results beyond the 96-bit range throw std::overflow_error.
class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  Decimal() = default;
  Decimal(int value) : mantissa_(value) {}  // NOLINT: whole numbers convert implicitly

  // Rounded to 15 significant digits, then trailing zeros dropped (100.0 gives "100",
  // 0.1 gives "0.1"). Throws std::domain_error for NaN or an infinite value and
  // std::overflow_error beyond the 96-bit range.
  static Decimal fromDouble(double value);
  // Plain decimal text: optional sign, digits, optional separator and digits, at least one
  // digit; no exponent, no grouping, no spaces. Empty on anything else, on more than 28
  // places or beyond the range.
  static std::optional<Decimal> parse(std::string_view text, char decimalSeparator = '.');

  // The nearest double.
  double toDouble() const;
  int scale() const { return scale_; }
  bool isZero() const { return mantissa_ == 0; }
  bool isNegative() const { return mantissa_ < 0; }

  // With the places the value carries: "0.10", "-3", "12.500".
  std::string toString(char decimalSeparator = '.') const;
  std::string toString(std::string_view decimalSeparator, std::string_view negativeSign) const;
  // Rounded half away from zero to exactly `decimals` places (what a number box shows);
  // negative `decimals` count as 0. A value that rounds to zero has no sign.
  std::string toFixed(int decimals, char decimalSeparator = '.') const;
  std::string toFixed(int decimals, std::string_view decimalSeparator,
                      std::string_view negativeSign) const;

  // At most `decimals` places (negative counts as 0): a value with more places is rounded
  // to exactly `decimals` places ("1.2999" to 2 gives "1.30"), one with fewer is unchanged.
  Decimal rounded(int decimals, Rounding mode = Rounding::HalfEven) const;
  Decimal truncated() const { return rounded(0, Rounding::TowardZero); }
  // Whole part, fraction dropped toward zero, clamped to the int range.
  int toIntTruncated() const;

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Exact when the quotient terminates within the range, else rounded half to even to as
  // many places as fit. Throws std::domain_error when dividing by zero.
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

  // Values compare, not representations: 0.10 == 0.1. The ordering is weak because equal
  // values can still differ in their places.
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  using Mantissa = boost::multiprecision::int128_t;
  Decimal(Mantissa mantissa, int scale) : mantissa_(mantissa), scale_(scale) {}

  Mantissa mantissa_ = 0;
  int scale_ = 0;
};

}  // namespace ztm
