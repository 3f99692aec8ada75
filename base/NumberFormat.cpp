/*
 * Writes numbers with a NumberFormat's decimal separator and negative sign, and reads what users
 * type. formatGeneral prints a double with 15 significant digits, switching to exponent form for
 * very small or large values; the Decimal formatters delegate to Decimal's own text output.
 * parseUserNumber rewrites lenient input into plain "-digits.digits" text and leaves range and
 * place checks to Decimal::parse. The lenient input may have blanks, either "." or "," for
 * decimals, and grouping in threes. canBePartOfNumber only checks that typed text is made of
 * pieces a number may contain.
 */
#include "base/NumberFormat.h"

#include "base/Decimal.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace ztm {

// Examples: 1234.5 has exponent 3 and prints "1234.5"; 123000 keeps digits "123" and pads to
// "123000"; 0.00012 has exponent -4 and prints "0.00012"; 0.00001 prints "1E-05" and 1e15 prints
// "1E+15".
std::string formatGeneral(double value, const NumberFormat& format) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : format.negativeSign + "Infinity";
  // Negative zero too: .NET Framework writes both zeros as "0".
  if (value == 0) return "0";

  // "d.dddddddddddddde+XX": rounded once, correctly, to 15 significant digits.
  char text[40];
  const char* const end =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14)
          .ptr;
  char digits[15];
  digits[0] = text[0];
  std::copy(text + 2, text + 16, digits + 1);
  // Trailing zeros of the 15 digits are dropped, keeping at least one.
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
    // The exponent is written with at least two digits.
    if (magnitude < 10) result += '0';
    result.append(exponentText, p);
  } else if (exponent >= 0) {
    // exponent + 1 digits go before the separator, padded with zeros when fewer significant digits
    // remain.
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (shown.size() <= wholeDigits) {
      result += shown;
      result.append(wholeDigits - shown.size(), '0');
    } else {
      result += shown.substr(0, wholeDigits);
      result += separator;
      result += shown.substr(wholeDigits);
    }
  } else {
    // Exponents -1 to -4 give "0", the separator, -exponent - 1 zeros, then the digits, so
    // exponent -4 gets three zeros.
    result += '0';
    result += separator;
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

// Replaces std::to_string's leading "-" with the format's sign; working on the text avoids
// negating the lowest long long.
std::string formatWhole(long long value, const NumberFormat& format) {
  if (value >= 0) return std::to_string(value);
  std::string digits = std::to_string(value);
  return format.negativeSign + digits.substr(1);
}

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

// An empty part never matches, so a disabled separator passed as an empty string matches nothing.
bool startsWith(std::string_view text, std::string_view part) {
  return !part.empty() && text.substr(0, part.size()) == part;
}

// Blanks a user may leave around a number, or type for a locale's space-like group separator.
std::size_t blankAt(std::string_view text) {
  // Returns the byte length of the blank at the start, or 0: space, tab, or the UTF-8 no-break or
  // narrow no-break space.
  if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) return 1;
  if (startsWith(text, kNoBreakSpace)) return kNoBreakSpace.size();
  if (startsWith(text, kNarrowNoBreakSpace)) return kNarrowNoBreakSpace.size();
  return 0;
}

// The tail is tested against each blank's byte length in turn, removing one blank per round.
std::string_view trimmed(std::string_view text) {
  while (std::size_t n = blankAt(text)) text.remove_prefix(n);
  for (;;) {
    std::size_t n = 0;
    for (std::size_t size : {std::size_t{1}, kNoBreakSpace.size(), kNarrowNoBreakSpace.size()}) {
      if (text.size() >= size && blankAt(text.substr(text.size() - size)) == size) n = size;
    }
    if (n == 0) return text;
    text.remove_suffix(n);
  }
}

// "." or ",", whichever the format does not use for decimals, when it groups nothing there:
// people type either for decimals.
std::string_view otherDecimalSeparator(const NumberFormat& format) {
  // Example: with decimal "," and group ".", the dot stays a group separator and no second decimal
  // is accepted; with a blank group separator, the other of "." and "," also reads as decimal.
  const std::string_view decimal = format.decimalSeparator;
  const std::string_view other = decimal == "," ? "." : decimal == "." ? "," : "";
  return other == format.groupSeparator ? std::string_view{} : other;
}

// A group separator equal to the decimal one is disabled, so that character always reads as
// decimal.
std::string_view groupSeparatorOf(const NumberFormat& format) {
  return format.groupSeparator == format.decimalSeparator ? std::string_view{}
                                                          : std::string_view(format.groupSeparator);
}

}  // namespace

// A leading format sign, or one ASCII - or +, is taken once. A group separator may follow only a
// digit in the whole part; the first group holds one to three digits and every later one exactly
// three. With decimal "," and group ".", "1.234.567,5" becomes "1234567.5" while "12.34" fails. A
// blank group separator lets any blank serve. One decimal separator is allowed, closing a full
// group.
std::optional<Decimal> parseUserNumber(std::string_view text, const NumberFormat& format) {
  text = trimmed(text);
  std::string plain;
  if (startsWith(text, format.negativeSign)) {
    text.remove_prefix(format.negativeSign.size());
    plain += '-';
  } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    if (text[0] == '-') plain += '-';
    text.remove_prefix(1);
  }
  const std::string_view decimal = format.decimalSeparator;
  const std::string_view group = groupSeparatorOf(format);
  const bool blankGroups = !group.empty() && blankAt(group) == group.size();
  const std::string_view other = otherDecimalSeparator(format);
  bool inFraction = false;
  // Digits since the last group separator; separators stand only between groups of three.
  int groupDigits = 0;
  bool grouped = false;
  const auto groupEnds = [&] { return !grouped || groupDigits == 3; };
  while (!text.empty()) {
    if (startsWith(text, decimal) || startsWith(text, other)) {
      if (inFraction || !groupEnds()) return std::nullopt;
      inFraction = true;
      plain += '.';
      text.remove_prefix(startsWith(text, decimal) ? decimal.size() : other.size());
      continue;
    }
    if (!inFraction && groupDigits > 0) {
      std::size_t n = startsWith(text, group) ? group.size() : blankGroups ? blankAt(text) : 0;
      if (n > 0) {
        // Catches a first group of four or more digits, e.g. "1234.567" with "." grouping.
        if (groupDigits > 3 || !groupEnds()) return std::nullopt;
        grouped = true;
        groupDigits = 0;
        text.remove_prefix(n);
        continue;
      }
    }
    const char c = text[0];
    if (c < '0' || c > '9') return std::nullopt;
    plain += c;
    if (!inFraction) ++groupDigits;
    text.remove_prefix(1);
  }
  // A grouped number must end on a group of three unless a fraction followed.
  if (!inFraction && !groupEnds()) return std::nullopt;
  // Decimal::parse enforces the range, the 28-place limit and that at least one digit was given.
  return Decimal::parse(plain);
}

// Accepts any mix of digits, blanks, separators and signs in any order, so "1-2" passes and empty
// text passes; the number's shape is not checked.
bool canBePartOfNumber(std::string_view typed, const NumberFormat& format) {
  const std::string_view parts[] = {format.decimalSeparator, otherDecimalSeparator(format),
                                    groupSeparatorOf(format), format.negativeSign, "-", "+"};
  while (!typed.empty()) {
    std::size_t n = typed[0] >= '0' && typed[0] <= '9' ? 1 : blankAt(typed);
    for (std::string_view part : parts) {
      if (n == 0 && startsWith(typed, part)) n = part.size();
    }
    if (n == 0) return false;
    typed.remove_prefix(n);
  }
  return true;
}

}  // namespace ztm
