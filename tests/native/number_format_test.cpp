/*
 * Checks the number writers against fixed tables. formatGeneral is tested on doubles with several
 * decimal separators and negative signs, some of them more than one byte, and on NaN, the
 * infinities and the host's point-and-hyphen format. formatDecimal is tested on Decimal values
 * that keep their own scale, and formatFixed on rounding half away from zero to a given count of
 * places. Expected texts are written once with "." and "-", and replaceAll rewrites them into each
 * culture's symbols, so one table serves every separator and sign.
 */
#include "base/NumberFormat.h"

#include "base/Decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace ztm {
namespace {

// U+2212 MINUS SIGN and U+066B ARABIC DECIMAL SEPARATOR: signs and separators of more than one byte.
constexpr const char* kMinusSign = "\xE2\x88\x92";
constexpr const char* kArabicSeparator = "\xD9\xAB";

// Replaces every occurrence of from with to. Each search restarts just past the inserted text, so
// text that to adds is never scanned again. For example, "." becomes the two-byte separator in
// "1.5E-07" exactly once.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// One row of the shared table. The expected text uses point and hyphen only, and the tests rewrite
// those into the culture under test.
struct GeneralCase {
  double value;
  const char* expected;  // with "." and "-"
};

// These rows pin where fixed notation turns into exponent notation and the rounding to 15
// significant digits. 0.0001 stays fixed while 0.00001 becomes "1E-05", and 1e14 stays fixed while
// 1e15 becomes "1E+15". 999999999999999.9 rounds up to "1E+15", 0.1 + 0.2 shows as "0.3",
// exponents keep at least two digits, and negative zero shows as "0".
const GeneralCase kGeneralCases[] = {
    {0.00001, "1E-05"},
    {0.0001, "0.0001"},
    {0.000123, "0.000123"},
    {1.5e-07, "1.5E-07"},
    {-1.5e-07, "-1.5E-07"},
    {1.5e-05, "1.5E-05"},
    {9.999999999999999e-05, "0.0001"},
    {0.00012345678901234567, "0.000123456789012346"},
    {1e15, "1E+15"},
    {1e16, "1E+16"},
    {999999999999999.9, "1E+15"},
    {123456789012345.0, "123456789012345"},
    {1e14, "100000000000000"},
    {1.23456789012345e20, "1.23456789012345E+20"},
    {-1.23456789012345e20, "-1.23456789012345E+20"},
    {1e100, "1E+100"},
    {1e-100, "1E-100"},
    {DBL_MAX, "1.79769313486232E+308"},
    {5e-324, "4.94065645841247E-324"},
    {0.1 + 0.2, "0.3"},
    {0.1, "0.1"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {-0.5, "-0.5"},
    {100.0, "100"},
    {10.0, "10"},
    {1.0, "1"},
    {1234.5, "1234.5"},
    {-123.45, "-123.45"},
    {12345678.9, "12345678.9"},
    {123456789.123456789, "123456789.123457"},
    {0.0, "0"},
    {-0.0, "0"},
};

TEST(FormatGeneral, WritesAsDotNetFrameworkDoesWithEitherSeparator) {
  // The two-byte separator checks that a separator of several bytes is inserted whole, in both
  // fixed and exponent forms.
  for (const char* separator : {".", ",", kArabicSeparator}) {
    const NumberFormat format{separator, "-"};
    for (const GeneralCase& c : kGeneralCases) {
      SCOPED_TRACE(std::string(c.expected) + " with separator " + separator);
      EXPECT_EQ(formatGeneral(c.value, format), replaceAll(c.expected, ".", separator));
    }
  }
}

TEST(FormatGeneral, UsesTheNegativeSignForValuesAndExponents) {
  // Both replacements run on the expected text, so "-1.5E-07" expects the culture's sign twice.
  // The sign of the exponent is written with the culture's negative sign too, not only the sign of
  // the value.
  const NumberFormat format{",", kMinusSign};
  for (const GeneralCase& c : kGeneralCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatGeneral(c.value, format),
              replaceAll(replaceAll(c.expected, ".", ","), "-", kMinusSign));
  }
}

TEST(FormatGeneral, NotANumberAndInfinities) {
  struct Case {
    double value;
    const char* sign;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // NaN is written without a sign even when its sign bit is set, while negative infinity takes the
  // culture's sign, whether it is one byte or three.
  const Case cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "-", "NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), "-", "NaN"},
      {inf, "-", "Infinity"},
      {-inf, "-", "-Infinity"},
      {-inf, kMinusSign, "\xE2\x88\x92Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatGeneral(c.value, NumberFormat{",", c.sign}), c.expected);
  }
}

TEST(FormatGeneral, HostFormatIsPointAndHyphen) {
  // The host format uses the hyphen both for the value and inside the exponent, e.g. "-1E-05".
  EXPECT_EQ(formatGeneral(-1234.5, NumberFormat::hostFormat()), "-1234.5");
  EXPECT_EQ(formatGeneral(-0.00001, NumberFormat::hostFormat()), "-1E-05");
}

TEST(FormatDecimal, KeepsThePlacesWithTheCulturesSymbols) {
  struct Case {
    const char* value;
    const char* separator;
    const char* sign;
    const char* expected;
  };
  // formatDecimal keeps every place of the Decimal's scale, so "0.10" prints as "0,10" with its
  // trailing zero kept. The longest fraction and the longest integer in the table come out digit
  // for digit, with no exponent.
  const Case cases[] = {
      {"0.10", ",", "-", "0,10"},
      {"0.10", ".", "-", "0.10"},
      {"-3", ",", "-", "-3"},
      {"-12.500", ",", kMinusSign, "\xE2\x88\x92" "12,500"},
      {"-0.05", kArabicSeparator, "-", "-0\xD9\xAB" "05"},
      {"0.0000000000000000000000000001", ",", "-", "0,0000000000000000000000000001"},
      {"-79228162514264337593543950335", ",", "-", "-79228162514264337593543950335"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(formatDecimal(*Decimal::parse(c.value), NumberFormat{c.separator, c.sign}),
              c.expected);
  }
}

TEST(FormatFixed, RoundsHalfAwayFromZeroToExactlyThePlaces) {
  struct Case {
    const char* value;
    int decimals;
    const char* separator;
    const char* sign;
    const char* expected;
  };
  // The values are parsed as Decimal, so "1.005" is exact and rounds up to "1,01". "-0.001" rounds
  // to zero and is written without a sign, "-9.995" carries into a new digit as "-10.00", and
  // "0.125" at 5 places is padded with zeros.
  const Case cases[] = {
      {"1.005", 2, ",", "-", "1,01"},
      {"1.005", 2, ".", "-", "1.01"},
      {"2", 2, ",", "-", "2,00"},
      {"-1.5", 0, ",", "-", "-2"},
      {"-2.5", 0, ".", kMinusSign, "\xE2\x88\x92" "3"},
      {"-0.001", 2, ",", "-", "0,00"},
      {"0.125", 5, ",", "-", "0,12500"},
      {"-9.995", 2, ".", "-", "-10.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
    EXPECT_EQ(formatFixed(*Decimal::parse(c.value), c.decimals, NumberFormat{c.separator, c.sign}),
              c.expected);
  }
}

}  // namespace
}  // namespace ztm
