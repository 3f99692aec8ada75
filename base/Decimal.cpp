/*
 * Implements the decimal as a signed 128-bit mantissa kept to at most 96 bits of magnitude, plus a
 * scale of 0 to 28 places. Arithmetic first tries plain 128-bit math and falls back to 256-bit
 * intermediates. In that case fit rounds half to even by dropping places until the result is back
 * in range, and throws std::overflow_error when only the whole part would remain and it is still
 * too large. Text and double conversions share the digit helpers: appendDigits builds mantissas
 * from digit runs, and writeDigits with compose turns one back into text. Comparison aligns the
 * two scales by powers of ten before comparing mantissas.
 */
#include "base/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ztm {
namespace {

using Narrow = boost::multiprecision::int128_t;
// Wide enough for a product of two mantissas, or a mantissa aligned to 56 places.
using Wide = boost::multiprecision::int256_t;

constexpr int kMaxScale = Decimal::kMaxScale;

// Fills entry i with 10^i by repeated multiplication at compile time; each table's length is
// chosen so its last entry still fits the element type, e.g. 10^19 for std::uint64_t, 10^22 for
// double and 10^56 for the 256-bit type.
template <class T, std::size_t N>
constexpr std::array<T, N> powersOfTen() {
  std::array<T, N> powers{};
  T power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}

// 10^0 to 10^28 covers every shift within the scale range, 10^0 to 10^56 covers aligning or
// dividing across two full scales in 256 bits, and 10^0 to 10^19 serves the 64-bit fast paths.
constexpr auto kPow10 = powersOfTen<Narrow, kMaxScale + 1>();
constexpr auto kPow10Wide = powersOfTen<Wide, 2 * kMaxScale + 1>();
constexpr auto kPow10U64 = powersOfTen<std::uint64_t, 20>();
// Every power up to 1E22 is exact in a double.
constexpr auto kPow10Double = powersOfTen<double, 23>();

// 2^96 - 1 is the largest magnitude; the range is symmetric, so negating an in-range mantissa
// never leaves it.
constexpr Narrow kMax = (Narrow(1) << 96) - 1;
constexpr Wide kMaxWide = (Wide(1) << 96) - 1;
constexpr Narrow kU64Max = std::numeric_limits<std::uint64_t>::max();
// Every integer up to 2^53 converts to a double exactly.
constexpr Narrow kTwoTo53 = Narrow(1) << 53;
// Two magnitudes below 2^63 multiply to below 2^126, which a signed 128-bit product holds.
constexpr Narrow kTwoTo63 = Narrow(1) << 63;

// kMaxOver[n] * 10^n is the largest multiple of 10^n within the range: a magnitude up to it
// can be shifted n places without leaving the range.
constexpr auto kMaxOver = [] {
  // Example: 2^96 - 1 is about 7.9 × 10^28, so kMaxOver[28] is 7 and only magnitudes up to 7 can
  // gain 28 places.
  std::array<Narrow, kMaxScale + 1> limits{};
  for (int n = 0; n <= kMaxScale; ++n) limits[n] = kMax / kPow10[n];
  return limits;
}();

// The mantissa and scale that fit returns, before they become a Decimal.
struct Parts {
  Narrow mantissa;
  int scale;
};

// Callers pass values within the 96-bit range, so the negation stays within 128 bits.
Narrow magnitudeOf(const Narrow& value) { return value < 0 ? Narrow(-value) : value; }

// Built from two 64-bit halves: Boost's own conversion makes i686 GCC warn about its limb
// copy (-Warray-bounds), wrongly.
Wide widen(const Narrow& value) {
  // The sign is taken off first so both 64-bit halves are non-negative; the high half is shifted
  // into place, the low half ORed in, and the sign put back on the 256-bit result.
  const Narrow magnitude = magnitudeOf(value);
  Wide wide = static_cast<std::uint64_t>(magnitude >> 64);
  wide <<= 64;
  wide |= static_cast<std::uint64_t>(magnitude & kU64Max);
  return value < 0 ? Wide(-wide) : wide;
}

bool fitsRange(const Narrow& value) { return value <= kMax && value >= -kMax; }

[[noreturn]] void throwOverflow() { throw std::overflow_error("Decimal: value out of range"); }

// Decides from the discarded remainder whether the kept quotient gains one, comparing twice the
// remainder with the unit 10^drop so no halving division is needed; rest is below unit, at most
// 10^28, so doubling fits. Example for 2.5 to a whole number: quotient 2, rest 5, unit 10, twice
// equals unit, so HalfAwayFromZero gives 3 while HalfEven keeps the even 2 and turns 3.5 into 4.
// Callers pass magnitudes, so going up means away from zero.
bool roundsUp(bool lowDigitOdd, const Narrow& rest, const Narrow& unit, Rounding mode) {
  if (mode == Rounding::TowardZero || rest == 0) return false;
  const Narrow twice = rest * 2;
  if (mode == Rounding::HalfAwayFromZero) return twice >= unit;
  return twice > unit || (twice == unit && lowDigitOdd);
}

// magnitude / 10^drop, rounded by `mode`; drop is 1..28.
Narrow divideRounded(const Narrow& magnitude, int drop, Rounding mode) {
  // The 64-bit path runs when both the magnitude and 10^drop fit 64 bits (10^19 is the largest
  // power that does); otherwise the division is done in 128 bits and roundsUp decides.
  if (magnitude <= kU64Max && drop <= 19) {
    const auto value = static_cast<std::uint64_t>(magnitude);
    const std::uint64_t unit = kPow10U64[drop];
    std::uint64_t quotient = value / unit;
    const std::uint64_t rest = value % unit;
    bool up = false;
    if (mode != Rounding::TowardZero && rest != 0) {
      // rest and unit - rest avoid doubling near the top of the 64-bit range.
      const std::uint64_t other = unit - rest;
      // A tie is rest == unit - rest, exactly half a unit; HalfEven then rounds up only an odd
      // quotient.
      up = mode == Rounding::HalfAwayFromZero ? rest >= other
                                              : rest > other || (rest == other && (quotient & 1));
    }
    return Narrow(quotient + (up ? 1 : 0));
  }
  Narrow quotient, rest;
  divide_qr(magnitude, kPow10[drop], quotient, rest);
  if (roundsUp(bit_test(quotient, 0), rest, kPow10[drop], mode)) ++quotient;
  return quotient;
}

// Drops trailing zero places; zero keeps none.
void stripZeros(Narrow& magnitude, int& scale) {
  // Removes one factor of ten per place while places remain, so 12300 at scale 4 (1.2300) becomes
  // 123 at scale 2. Values above 64 bits first shed eight places per 10^8 division, then continue
  // digit by digit in 128 bits if still large; otherwise the work is done in 64-bit arithmetic.
  if (magnitude == 0) {
    scale = 0;
    return;
  }
  while (scale >= 8 && magnitude > kU64Max) {
    Narrow quotient, rest;
    divide_qr(magnitude, kPow10[8], quotient, rest);
    if (rest != 0) break;
    magnitude = quotient;
    scale -= 8;
  }
  if (magnitude > kU64Max) {
    while (scale > 0 && magnitude % 10 == 0) {
      magnitude /= 10;
      --scale;
    }
    return;
  }
  auto small = static_cast<std::uint64_t>(magnitude);
  while (scale >= 8 && small % 100000000 == 0) {
    small /= 100000000;
    scale -= 8;
  }
  while (scale > 0 && small % 10 == 0) {
    small /= 10;
    --scale;
  }
  magnitude = small;
}

// Drops places, rounding half to even, until the value has at most 96 bits and 28 places.
Parts fit(const Wide& value, int scale) {
  // The incoming scale may exceed 28 (a product reaches 56), so at least scale - 28 places are
  // dropped. Example: mantissa 123 at scale 30 drops 2 places; 123 / 100 is 1 rest 23, twice 46 is
  // below 100, so the result is 1 at scale 28.
  const bool negative = value < 0;
  const Wide magnitude = negative ? Wide(-value) : value;
  int drop = std::max(0, scale - kMaxScale);
  if (magnitude > kMaxWide) {
    // Below 3/10 of the excess bits, 10^drop is under 2^excess and the quotient stays above
    // 2^96, so those drops cannot fit.
    const int bits = static_cast<int>(msb(magnitude)) + 1;
    drop = std::max(drop, (bits - 97) * 3 / 10);
  }
  for (;; ++drop) {
    // Dropping more places than the value has would need a negative scale, so the whole part alone
    // exceeds 96 bits.
    if (drop > scale) throwOverflow();
    Wide quotient = magnitude;
    if (drop > 0) {
      Wide rest;
      divide_qr(magnitude, kPow10Wide[drop], quotient, rest);
      const Wide twice = rest * 2;
      if (twice > kPow10Wide[drop] || (twice == kPow10Wide[drop] && bit_test(quotient, 0))) {
        ++quotient;
      }
    }
    // A quotient that rounding carried past 2^96 - 1 falls through to the next, larger drop.
    if (quotient <= kMaxWide) {
      const auto mantissa = static_cast<Narrow>(quotient);
      return {negative ? Narrow(-mantissa) : mantissa, scale - drop};
    }
  }
}

// Appends decimal digits to `value`; false once it leaves the range.
bool appendDigits(Narrow& value, std::string_view digits) {
  // Consumes at most 18 digits per round, a chunk below 10^18 that fits 64 bits, then shifts value
  // by 10^count and adds the chunk. The kMaxOver check keeps that multiplication in range before
  // it happens, and the sum is checked after. Callers pass digit runs only. A zero value just
  // takes the chunk, so leading zeros cost nothing.
  while (!digits.empty()) {
    const std::size_t count = std::min<std::size_t>(digits.size(), 18);
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < count; ++i) chunk = chunk * 10 + (digits[i] - '0');
    digits.remove_prefix(count);
    if (value == 0) {
      value = chunk;
      continue;
    }
    if (value > kMaxOver[count]) return false;
    value = value * kPow10[count] + chunk;
    if (value > kMax) return false;
  }
  return true;
}

// 2^96 - 1 has 29 digits and minCount is at most 29 (scale 28 plus one), so 40 characters hold any
// output.
constexpr std::size_t kDigitsCapacity = 40;

// The digits of a magnitude below 2^96, at least `minCount` of them, ending at `end`.
std::string_view writeDigits(const Narrow& magnitude, int minCount, char* end) {
  // Writes backward from end. Above 64 bits the magnitude is split at 10^19: the low part is
  // written with all 19 digits so inner zeros survive, and the high part, which fits 64 bits, with
  // no minimum. Zeros are then added in front up to minCount, so magnitude 5 with minCount 3 gives
  // "005" for 0.05.
  char* p = end;
  auto emit = [&p](std::uint64_t value, int count) {
    // At least count digits are written, so count 1 makes zero print as "0".
    for (int written = 0; value != 0 || written < count; ++written) {
      *--p = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  if (magnitude <= kU64Max) {
    emit(static_cast<std::uint64_t>(magnitude), 1);
  } else {
    Narrow high, low;
    divide_qr(magnitude, kPow10[19], high, low);
    emit(static_cast<std::uint64_t>(low), 19);
    emit(static_cast<std::uint64_t>(high), 0);
  }
  while (end - p < minCount) *--p = '0';
  return {p, static_cast<std::size_t>(end - p)};
}

// `digits` holds at least places + 1 digits; `padding` zeros follow the last place.
std::string compose(std::string_view digits, int places, int padding, bool negative,
                    std::string_view separator, std::string_view negativeSign) {
  // Splits the digits into the whole part and the last `places` digits; the separator appears only
  // when fraction digits or padding follow. Example: digits "15", places 1, padding 2 gives
  // "1.500"; digits "3", places 0, padding 0 gives "3".
  const std::size_t whole = digits.size() - static_cast<std::size_t>(places);
  const bool fraction = places + padding > 0;
  std::string text;
  text.reserve((negative ? negativeSign.size() : 0) + digits.size() +
               (fraction ? separator.size() : 0) + static_cast<std::size_t>(padding));
  if (negative) text += negativeSign;
  text += digits.substr(0, whole);
  if (fraction) {
    text += separator;
    text += digits.substr(whole);
    text.append(static_cast<std::size_t>(padding), '0');
  }
  return text;
}

}  // namespace

// Reads the double back as 15 significant digits, so value = digits × 10^(exponent - 14) and scale
// is 14 - exponent. Example: 0.1 prints as 1.00000000000000e-01, exponent -1, scale 15, and
// stripping 14 zeros leaves 1 at scale 1; 100.0 gives exponent 2, scale 12, leaving 100 at scale
// 0.
Decimal Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) throw std::domain_error("Decimal: NaN or infinite value");
  if (value == 0) return Decimal();
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // "d.dddddddddddddde+XX": the double rounded once, correctly, to 15 significant digits.
  char text[64];
  char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
  int exponent = 0;
  // Precision 14 fixes the layout: a digit, the point, 14 digits, 'e' at index 16, the exponent's
  // sign at 17 and its digits from 18.
  std::from_chars(text + 18, end, exponent);
  if (text[17] == '-') exponent = -exponent;
  int scale = 14 - exponent;

  Narrow mantissa;
  if (scale > kMaxScale) {
    // Below 1E-14 fewer than 15 digits fit into 28 places: round the double there instead,
    // once, rather than rounding the 15 digits again.
    end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, kMaxScale)
              .ptr;
    // The value is below 1E-14, so the fixed text starts with "0." and the 28 digits after it form
    // the mantissa at scale 28; a value below half of 1E-28 becomes zero.
    mantissa = 0;
    appendDigits(mantissa, std::string_view(text + 2, static_cast<std::size_t>(end - text - 2)));
    scale = kMaxScale;
    stripZeros(mantissa, scale);
  } else {
    // Joins the leading digit and the 14 digits after the point, skipping index 1, into one
    // integer below 10^15.
    std::uint64_t digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 16; ++i) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (scale >= 0) {
      while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
      }
      mantissa = digits;
    } else {
      // 10^29 > 2^96: anything from there on is out of range.
      if (exponent > 28) throwOverflow();
      // The scale is negative here, so the digits gain exponent - 14 zeros, at most 14 after the
      // check above.
      mantissa = Narrow(digits) * kPow10[-scale];
      if (mantissa > kMax) throwOverflow();
      scale = 0;
    }
  }
  return Decimal(negative ? Narrow(-mantissa) : mantissa, scale);
}

// Accepts an optional sign, a digit run and optionally the separator with another run; either run
// may be empty but not both, so "5.", ".5" and "-0" parse while "+" and "1e5" do not. The mantissa
// is both runs joined and the scale is the fraction's length, so "-12.50" gives -1250 at scale 2.
std::optional<Decimal> Decimal::parse(std::string_view text, char decimalSeparator) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t wholeBegin = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  const std::string_view whole = text.substr(wholeBegin, i - wholeBegin);
  std::string_view fraction;
  if (i < text.size() && text[i] == decimalSeparator) {
    const std::size_t fractionBegin = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    fraction = text.substr(fractionBegin, i - fractionBegin);
  }
  if (i != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  if (fraction.size() > static_cast<std::size_t>(kMaxScale)) return std::nullopt;
  Narrow mantissa = 0;
  if (!appendDigits(mantissa, whole) || !appendDigits(mantissa, fraction)) return std::nullopt;
  return Decimal(negative ? Narrow(-mantissa) : mantissa, static_cast<int>(fraction.size()));
}

double Decimal::toDouble() const {
  const Narrow magnitude = magnitudeOf(mantissa_);
  // Taken when the magnitude is at most 2^53 and 10^scale is in the double table; 0.1 divides 1 by
  // 10.
  if (scale_ < static_cast<int>(kPow10Double.size()) && magnitude <= kTwoTo53) {
    // Both operands are exact, so the one rounding of the division gives the nearest double.
    const double result = static_cast<double>(static_cast<std::int64_t>(magnitude)) /
                          kPow10Double[static_cast<std::size_t>(scale_)];
    return mantissa_ < 0 ? -result : result;
  }
  char text[kDigitsCapacity + 8];
  char* const end = text + sizeof text;
  const std::string_view digits = writeDigits(magnitude, 1, end);
  // Written as digits and an exponent so that from_chars rounds the exact value once.
  char number[sizeof text + 8];
  char* p = number;
  if (mantissa_ < 0) *p++ = '-';
  p = std::copy(digits.begin(), digits.end(), p);
  *p++ = 'e';
  p = std::to_chars(p, number + sizeof number, -scale_).ptr;
  double result = 0;
  std::from_chars(number, p, result);
  return result;
}

std::string Decimal::toString(char decimalSeparator) const {
  return toString(std::string_view(&decimalSeparator, 1), "-");
}

std::string Decimal::toString(std::string_view decimalSeparator,
                              std::string_view negativeSign) const {
  // minCount scale + 1 keeps at least one whole digit: mantissa 5 at scale 2 gives "005", composed
  // to "0.05".
  char buffer[kDigitsCapacity];
  const std::string_view digits =
      writeDigits(magnitudeOf(mantissa_), scale_ + 1, buffer + sizeof buffer);
  return compose(digits, scale_, 0, mantissa_ < 0, decimalSeparator, negativeSign);
}

std::string Decimal::toFixed(int decimals, char decimalSeparator) const {
  return toFixed(decimals, std::string_view(&decimalSeparator, 1), "-");
}

std::string Decimal::toFixed(int decimals, std::string_view decimalSeparator,
                             std::string_view negativeSign) const {
  // Rounding leaves at most `decimals` places and padding adds decimals - scale zeros: 1.5 at 3
  // decimals gives digits "15" plus two zeros, "1.500", and 2.345 at 2 gives 2.35. A negative
  // value that rounds to zero has mantissa 0, so it prints unsigned.
  decimals = std::max(decimals, 0);
  const Decimal value = rounded(decimals, Rounding::HalfAwayFromZero);
  char buffer[kDigitsCapacity];
  const std::string_view digits =
      writeDigits(magnitudeOf(value.mantissa_), value.scale_ + 1, buffer + sizeof buffer);
  return compose(digits, value.scale_, decimals - value.scale_, value.mantissa_ < 0,
                 decimalSeparator, negativeSign);
}

Decimal Decimal::rounded(int decimals, Rounding mode) const {
  decimals = std::max(decimals, 0);
  // A value with fewer places is returned as is, never padded. Rounding works on the magnitude and
  // puts the sign back, so each mode is symmetric about zero: -2.5 with HalfAwayFromZero gives -3.
  if (decimals >= scale_) return *this;
  const Narrow magnitude = divideRounded(magnitudeOf(mantissa_), scale_ - decimals, mode);
  return Decimal(mantissa_ < 0 ? Narrow(-magnitude) : magnitude, decimals);
}

int Decimal::toIntTruncated() const {
  Narrow whole = magnitudeOf(mantissa_);
  // Integer division of the magnitude drops the fraction toward zero; -7.9 gives whole 7.
  if (scale_ > 0) whole /= kPow10[scale_];
  if (mantissa_ < 0) {
    // A whole of 2^31 or more cannot be negated into an int; 2^31 itself is exactly INT_MIN, so
    // the clamp is also the right value for it.
    if (whole >= Narrow(1) << 31) return INT_MIN;
    return -static_cast<int>(whole);
  }
  if (whole > INT_MAX) return INT_MAX;
  return static_cast<int>(whole);
}

// The scale is kept, and the symmetric range means the negated mantissa fits.
Decimal Decimal::operator-() const { return Decimal(-mantissa_, scale_); }

// Equal scales add directly; two 96-bit magnitudes sum within 98 bits, so the 128-bit sum cannot
// overflow, and fit drops places only when the sum left the range. Different scales align the
// coarser operand to the finer scale, so 1.5 + 0.25 = 1.75 at scale 2, and 1.50 + 1.50 keeps 3.00.
Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.scale_ == b.scale_) {
    const Narrow sum = a.mantissa_ + b.mantissa_;
    if (fitsRange(sum)) return Decimal(sum, a.scale_);
    const Parts parts = fit(widen(sum), a.scale_);
    return Decimal(parts.mantissa, parts.scale);
  }
  const bool aFiner = a.scale_ > b.scale_;
  const Decimal& finer = aFiner ? a : b;
  const Decimal& coarser = aFiner ? b : a;
  const int shift = finer.scale_ - coarser.scale_;
  // Aligns in 128 bits only when kMaxOver proves the shifted value stays in range; otherwise, or
  // when the sum leaves the range, the sum is redone in 256 bits and fit rounds it.
  if (magnitudeOf(coarser.mantissa_) <= kMaxOver[shift]) {
    const Narrow sum = coarser.mantissa_ * kPow10[shift] + finer.mantissa_;
    if (fitsRange(sum)) return Decimal(sum, finer.scale_);
  }
  const Parts parts =
      fit(widen(coarser.mantissa_) * kPow10Wide[shift] + widen(finer.mantissa_), finer.scale_);
  return Decimal(parts.mantissa, parts.scale);
}

// Negates b and adds, so subtraction follows addition's scale and rounding rules.
Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

// The result's scale is the sum of the scales, so 0.10 × 0.10 gives 0.0100 at scale 4 with its
// zeros kept. Operands below 2^63 multiply exactly in 128 bits, and the product is kept as is when
// its scale is at most 28 and it is in range. Larger operands multiply in 256 bits, below 2^192.
Decimal operator*(const Decimal& a, const Decimal& b) {
  const int scale = a.scale_ + b.scale_;
  if (magnitudeOf(a.mantissa_) < kTwoTo63 && magnitudeOf(b.mantissa_) < kTwoTo63) {
    const Narrow product = a.mantissa_ * b.mantissa_;
    if (scale <= kMaxScale && fitsRange(product)) return Decimal(product, scale);
    const Parts parts = fit(widen(product), scale);
    return Decimal(parts.mantissa, parts.scale);
  }
  const Parts parts = fit(widen(a.mantissa_) * widen(b.mantissa_), scale);
  return Decimal(parts.mantissa, parts.scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.isZero()) throw std::domain_error("Decimal: division by zero");
  const bool negative = (a.mantissa_ < 0) != (b.mantissa_ < 0);
  auto make = [negative](const Narrow& magnitude, int scale) {
    return Decimal(negative ? Narrow(-magnitude) : magnitude, scale);
  };
  // The places the quotient has when it divides evenly, as 1.00 / 1 = 1.00 does.
  const int natural = std::max(0, a.scale_ - b.scale_);
  const Wide divisor = widen(magnitudeOf(b.mantissa_));
  const Wide dividend =
      widen(magnitudeOf(a.mantissa_)) * kPow10Wide[natural - a.scale_ + b.scale_];
  Wide quotient, rest;
  divide_qr(dividend, divisor, quotient, rest);
  if (quotient > kMaxWide) throwOverflow();
  if (rest == 0) return make(static_cast<Narrow>(quotient), natural);

  // As many more places as keep the quotient within the range.
  const int room = kMaxScale - natural;
  int extra = room;
  // With a nonzero quotient, extra is the largest count of places that keeps quotient × 10^extra
  // in range; a zero quotient allows every remaining place. Example: 1 / 3 has quotient 0, so
  // extra is 28 and the result is 28 threes at scale 28.
  if (quotient != 0) {
    const auto whole = static_cast<Narrow>(quotient);
    extra = 0;
    while (extra < room && whole <= kMaxOver[extra + 1]) ++extra;
  }
  // The digits past the bound above can carry the quotient over the top: then one place less.
  for (; extra >= 0; --extra) {
    Wide digits;
    // Each attempt divides again with extra more places and rounds half to even on the remainder.
    divide_qr(dividend * kPow10Wide[extra], divisor, digits, rest);
    const Wide twice = rest * 2;
    if (twice > divisor || (twice == divisor && bit_test(digits, 0))) ++digits;
    if (digits > kMaxWide) continue;
    auto mantissa = static_cast<Narrow>(digits);
    int scale = natural + extra;
    // As System.Decimal does, a rounded quotient loses all its trailing zeros.
    stripZeros(mantissa, scale);
    return make(mantissa, scale);
  }
  // Reached when even the rounded quotient at natural places exceeds the range.
  throwOverflow();
}

namespace {

std::weak_ordering compareValues(const Narrow& a, const Narrow& b) {
  if (a < b) return std::weak_ordering::less;
  if (b < a) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

}  // namespace

// Equal scales compare mantissas; otherwise differing signs decide at once, zero included. With
// equal signs the coarser mantissa is shifted to the finer scale: 0.10 against 0.1 compares 10
// with 10 and gives equivalent, and two zeros of different scales both become 0.
std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.scale_ == b.scale_) return compareValues(a.mantissa_, b.mantissa_);
  const int signA = a.mantissa_ < 0 ? -1 : (a.mantissa_ > 0 ? 1 : 0);
  const int signB = b.mantissa_ < 0 ? -1 : (b.mantissa_ > 0 ? 1 : 0);
  if (signA != signB) return signA <=> signB;
  const bool aFiner = a.scale_ > b.scale_;
  const Decimal& coarser = aFiner ? b : a;
  const int shift = std::abs(a.scale_ - b.scale_);
  const bool fitsNarrow = magnitudeOf(coarser.mantissa_) <= kMaxOver[shift];
  if (fitsNarrow) {
    const Narrow scaled = coarser.mantissa_ * kPow10[shift];
    return aFiner ? compareValues(a.mantissa_, scaled) : compareValues(scaled, b.mantissa_);
  }
  // Beyond the range once aligned, so it outweighs any value of the finer scale.
  return coarser.mantissa_ > 0 ? (aFiner ? std::weak_ordering::less : std::weak_ordering::greater)
                               : (aFiner ? std::weak_ordering::greater : std::weak_ordering::less);
}

// Equal scales need only the mantissas; otherwise equality is the ordering being equivalent, so
// 0.10 == 0.1.
bool operator==(const Decimal& a, const Decimal& b) {
  if (a.scale_ == b.scale_) return a.mantissa_ == b.mantissa_;
  return (a <=> b) == 0;
}

}  // namespace ztm
