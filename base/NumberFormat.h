#pragma once
// Numbers written for people (the user's locale) and for the host (fixed "en-GB").

#include <optional>
#include <string>
#include <string_view>

namespace ztm {

class Decimal;

struct NumberFormat {
  std::string decimalSeparator = ".";
  std::string negativeSign = "-";
  // "" when the locale's is not known. Read past in typed numbers; written only where grouping
  // is asked for.
  std::string groupSeparator = "";

  // The fixed format of every text the host reads.
  static NumberFormat hostFormat() { return {}; }
};

// General form, as .NET Framework's double.ToString(): rounded to 15 significant digits, then
// as few digits as needed, no grouping; exponent form ("1E-05", "1E+15", "1.5E-07") when the
// rounded magnitude is below 0.0001 or from 1E15 on, the exponent's minus being the negative
// sign. NaN and infinities come out as "NaN", "Infinity" and the negative sign + "Infinity";
// negative zero as "0", as .NET Framework writes it.
std::string formatGeneral(double value, const NumberFormat& format);
// With the decimal places the value carries ("0.10").
std::string formatDecimal(const Decimal& value, const NumberFormat& format);
// Rounded half away from zero to exactly `decimals` places.
std::string formatFixed(const Decimal& value, int decimals, const NumberFormat& format);
// A whole number, with the format's negative sign.
std::string formatWhole(long long value, const NumberFormat& format);

// A number as a user types it in `format`: blanks around it, the locale's or "-" sign in front,
// group separators only between groups of three digits before the decimal separator (so
// "1,07950" is no number where "," groups, rather than 107950). The other of "." and "," also
// separates decimals, unless it groups thousands in the locale. Empty when the text is no such
// number.
std::optional<Decimal> parseUserNumber(std::string_view text, const NumberFormat& format);
// Whether every character of `typed` may be part of a number typed in `format`: digits, its
// separators, signs and blanks. A number box refuses other keys.
bool canBePartOfNumber(std::string_view typed, const NumberFormat& format);

}  // namespace ztm
