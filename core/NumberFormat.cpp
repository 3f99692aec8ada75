/*
 * Turns numbers into text with a given decimal separator and negative sign. formatGeneral writes a
 * double with at most 15 significant digits in .NET's general style, using E notation when the
 * exponent is below -4 or 15 and above. formatDecimal and formatFixed hand the separator and sign
 * to Decimal's own formatting.
 */
#include "core/NumberFormat.h"

#include "core/Decimal.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace ztm {

std::string formatGeneral(double value, const NumberFormat& format) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : format.negativeSign + "Infinity";
  // Negative zero too: .NET Framework writes both zeros as "0".
  if (value == 0) return "0";

  // "d.dddddddddddddde+XX": rounded once, correctly, to 15 significant digits.
  char text[40];
  // Scientific form with 14 fractional digits gives a fixed layout: digit, point, 14 digits, 'e'
  // at 16, sign at 17, exponent from 18.
  const char* const end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14)
          .ptr;
  char digits[15];
  digits[0] = text[0];
  std::copy(text + 2, text + 16, digits + 1);
  int count = 15;
  while (count > 1 && digits[count - 1] == '0') --count;
  int exponent = 0;
  std::from_chars(text + 18, end, exponent);
  if (text[17] == '-') exponent = -exponent;

  const std::string_view separator = format.decimalSeparator;
  std::string result;
  result.reserve(format.negativeSign.size() * 2 + separator.size() + 24);
  if (value < 0) result += format.negativeSign;
  const std::string_view shown(digits, static_cast<std::size_t>(count));

  // 0.0001 has exponent -4 and stays fixed as "0.0001". 0.00001 becomes "1E-05", and 1e15 becomes
  // "1E+15".
  if (exponent < -4 || exponent >= 15) {
    result += shown[0];
    if (count > 1) {
      result += separator;
      result += shown.substr(1);
    }
    result += 'E';
    // .NET writes the exponent's sign with the culture's signs too.
    if (exponent < 0) {
      result += format.negativeSign;
    } else {
      result += '+';
    }
    char exponentText[8];
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char* p = std::to_chars(exponentText, exponentText + sizeof exponentText, magnitude).ptr;
    // At least two exponent digits, so 5 prints as "05".
    if (magnitude < 10) result += '0';
    result.append(exponentText, p);
  } else if (exponent >= 0) {
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    // 1200 gives digits "12" with exponent 3, so four whole digits: "12" plus "00". 12.5 gives
    // "12", the separator, then "5".
    if (shown.size() <= wholeDigits) {
      result += shown;
      result.append(wholeDigits - shown.size(), '0');
    } else {
      result += shown.substr(0, wholeDigits);
      result += separator;
      result += shown.substr(wholeDigits);
    }
  } else {
    result += '0';
    result += separator;
    // 0.00125 has exponent -3: "0", the separator, two zeros, then "125".
    result.append(static_cast<std::size_t>(-exponent - 1), '0');
    result += shown;
  }
  return result;
}

std::string formatDecimal(const Decimal& value, const NumberFormat& format) {
  return value.toString(format.decimalSeparator, format.negativeSign);
}

std::string formatFixed(const Decimal& value, int decimals, const NumberFormat& format) {
  return value.toFixed(decimals, format.decimalSeparator, format.negativeSign);
}

}  // namespace ztm
