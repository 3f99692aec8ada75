/*
 * Table-driven GoogleTest checks of Decimal: how text parses and which places it keeps, the scale
 * and rounding rules of the four operations, comparison by value, the rounding modes, text output,
 * and conversion to and from int and double. Each test walks a const array of cases and pushes the
 * input onto SCOPED_TRACE, so a failure names its case. Operands come from the helper d, which
 * throws if its text does not parse. Arithmetic cases share one struct and run through apply and
 * checkArithmetic, where a null expected text means the operation must throw std::overflow_error.
 */
#include "base/Decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace ztm {
namespace {

// Largest magnitude the parser accepts: the same digits plus one are rejected in
// RejectsAnythingElse, and adding 1 to it throws std::overflow_error.
constexpr const char* kMax = "79228162514264337593543950335";
constexpr const char* kMinusMax = "-79228162514264337593543950335";
// One unit at the deepest scale the parser keeps, 28 places; text with a 29th place is rejected
// even when that place is zero.
constexpr const char* kSmallest = "0.0000000000000000000000000001";

// Parses with the default separator and turns failure into std::invalid_argument, so a mistyped
// literal cannot quietly become a value. Inside EXPECT_THROW(..., std::overflow_error) that other
// exception type makes the check fail rather than pass.
Decimal d(const char* text) {
  const std::optional<Decimal> value = Decimal::parse(text);
  if (!value) throw std::invalid_argument(std::string("test value does not parse: ") + text);
  return *value;
}

// Parsing keeps trailing zeros as scale ("12.500" stays three places), drops leading zeros however
// many there are, accepts a leading '+' and never yields a signed zero ("-0.00" prints "0.00").
// Values past 64 bits, such as "18446744073709551616", parse exactly.
TEST(DecimalParse, AcceptsPlainDecimalTextAndKeepsItsPlaces) {
  struct Case {
    const char* text;
    char separator;
    const char* expected;
  };
  const Case cases[] = {
      {"0", '.', "0"},
      {"-3", '.', "-3"},
      {"+3", '.', "3"},
      {"12.500", '.', "12.500"},
      {".5", '.', "0.5"},
      {"5.", '.', "5"},
      {"-.25", '.', "-0.25"},
      {"0012.30", '.', "12.30"},
      {"1,5", ',', "1.5"},
      {"-0.00", '.', "0.00"},
      {"000000000000000000000000000000000000000000001", '.', "1"},
      {kMax, '.', kMax},
      {kMinusMax, '.', kMinusMax},
      {kSmallest, '.', kSmallest},
      {"7.9228162514264337593543950335", '.', "7.9228162514264337593543950335"},
      {"1234567890123456789.0123456789", '.', "1234567890123456789.0123456789"},
      {"18446744073709551615", '.', "18446744073709551615"},
      {"18446744073709551616", '.', "18446744073709551616"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // toString with no arguments always prints '.', whatever separator the text was parsed with,
    // so "1,5" read with ',' comes back as "1.5".
    const std::optional<Decimal> value = Decimal::parse(c.text, c.separator);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toString(), c.expected);
  }
}

// Rejected: empty text, a bare sign or point, whitespace, exponents, hex, NaN or infinity names,
// doubled signs, digit grouping, a separator other than the one passed, and out-of-range text.
// "8.0000000000000000000000000000" fails although its value is small, because parsing keeps all 28
// places and 8 followed by 28 zeros exceeds kMax.
TEST(DecimalParse, RejectsAnythingElse) {
  struct Case {
    const char* text;
    char separator;
  };
  const Case cases[] = {
      {"", '.'},
      {"-", '.'},
      {"+", '.'},
      {".", '.'},
      {"-.", '.'},
      {"1.2.3", '.'},
      {" 1", '.'},
      {"1 ", '.'},
      {"1e5", '.'},
      {"1,000", '.'},
      {"1.5", ','},
      {"--1", '.'},
      {"+-1", '.'},
      {"0x10", '.'},
      {"NaN", '.'},
      {"Infinity", '.'},
      {"79228162514264337593543950336", '.'},
      {"-79228162514264337593543950336", '.'},
      {"8.0000000000000000000000000000", '.'},
      {"100000000000000000000000000000000000000000", '.'},
      {"0.00000000000000000000000000001", '.'},
      {"0.00000000000000000000000000000", '.'},
      // 2^128 + 5, laid out so that no single step leaves the range before the 128 bits wrap.
      {"000000000000000340282366920938463463374607431768211461", '.'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Decimal::parse(c.text, c.separator).has_value());
  }
}

// Converting from int gives scale 0 and exact digits across the whole int range, INT_MIN included.
TEST(DecimalConstruction, WholeNumbersConvertImplicitly) {
  struct Case {
    int value;
    const char* expected;
  };
  const Case cases[] = {{0, "0"}, {5, "5"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Copy-initialisation from int compiles only because this Decimal constructor is not explicit.
    // The compound-assignment and comparison tests below also rely on that conversion.
    const Decimal value = c.value;
    EXPECT_EQ(value.toString(), c.expected);
    EXPECT_EQ(value.scale(), 0);
  }
  // A default-constructed Decimal is zero. isNegative holds for -1 but not for 0.
  EXPECT_TRUE(Decimal().isZero());
  EXPECT_TRUE(Decimal(-1).isNegative());
  EXPECT_FALSE(Decimal(0).isNegative());
}

enum class Op { Add, Subtract, Multiply, Divide };

// One binary operation given as text, so each operand carries exactly the places its literal
// shows.
struct ArithmeticCase {
  const char* a;
  Op op;
  const char* b;
  const char* expected;  // nullptr: throws std::overflow_error
};

Decimal apply(const Decimal& a, Op op, const Decimal& b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;
  }
  // Every enumerator returns inside the switch. This line keeps each path returning a value and is
  // reached only for an Op value outside the four enumerators.
  return {};
}

void checkArithmetic(const ArithmeticCase& c) {
  // The cast indexes the operator string; for example, Op::Multiply is 2 and selects '*'.
  SCOPED_TRACE(std::string(c.a) + " " + "+-*/"[static_cast<int>(c.op)] + " " + c.b);
  if (c.expected == nullptr) {
    // d runs inside the macro, so an operand that fails to parse throws std::invalid_argument and
    // fails the check instead of passing it.
    EXPECT_THROW(apply(d(c.a), c.op, d(c.b)), std::overflow_error);
  } else {
    EXPECT_EQ(apply(d(c.a), c.op, d(c.b)).toString(), c.expected);
  }
}

// A sum takes the larger operand scale: 0.10 + 0.2 gives 0.30, and 1 + -1.00 gives 0.00, not 0.
// When the exact mantissa will not fit, places are dropped with half-even rounding. For example,
// 79228162514264 + 0.0000000000000015 keeps 15 places and rounds the trailing 1.5 units to 2. At
// the top, kMax + 0.5 ties between ...335 and ...336; the even neighbour, ...336, is out of range,
// so it throws. ...334 + 0.5 stays at ...334.
TEST(DecimalArithmetic, AdditionAndSubtractionKeepTheLargerScale) {
  const ArithmeticCase cases[] = {
      {"0.10", Op::Add, "0.2", "0.30"},
      {"0.1", Op::Add, "0.2", "0.3"},
      {"1", Op::Add, "-1.00", "0.00"},
      {"-5.5", Op::Add, "2.25", "-3.25"},
      {"2.25", Op::Add, "-5.5", "-3.25"},
      {"1.000", Op::Subtract, "0.5", "0.500"},
      {"0.5", Op::Subtract, "1.000", "-0.500"},
      {"-1", Op::Subtract, "-1", "0"},
      {kSmallest, Op::Add, "1", "1.0000000000000000000000000001"},
      {"1", Op::Subtract, kSmallest, "0.9999999999999999999999999999"},
      {kMax, Op::Subtract, kMax, "0"},
      {kMax, Op::Add, kMinusMax, "0"},
      {"39614081257132168796771975167", Op::Add, "39614081257132168796771975168", kMax},
      // Past 96 bits places are dropped, rounding half to even, down to whole numbers.
      {"79228162514264", Op::Add, kSmallest, "79228162514264.000000000000000"},
      {"79228162514264", Op::Add, "0.0000000000000005", "79228162514264.000000000000000"},
      {"79228162514264", Op::Add, "0.0000000000000015", "79228162514264.000000000000002"},
      {"-79228162514264", Op::Add, "-0.0000000000000015", "-79228162514264.000000000000002"},
      {kMax, Op::Add, "0.1", kMax},
      {kMax, Op::Add, "0.49", kMax},
      {kMinusMax, Op::Subtract, "0.4", kMinusMax},
      {"79228162514264337593543950334", Op::Add, "0.5", "79228162514264337593543950334"},
      {"79228162514264337593543950334", Op::Add, "0.51", kMax},
      {kMax, Op::Add, "0.5", nullptr},
      {kMax, Op::Add, "1", nullptr},
      {kMinusMax, Op::Subtract, "1", nullptr},
      {kMax, Op::Subtract, kMinusMax, nullptr},
  };
  for (const ArithmeticCase& c : cases) checkArithmetic(c);
}

// A product's scale is the sum of the operand scales: 1.5 * 2.0 gives 3.00, and 0 * -12.34 gives
// 0.00. Past 28 places, digits are dropped half-even. 14 places times 15 places gives 29, so
// mantissa 25 becomes 2 and 35 becomes 4. A product that rounds to nothing still keeps 28 zero
// places. When the mantissa is too large, places go until it fits. kMax * 0.5 is
// 39614081257132168796771975167.5, which ties to the even ...168. If even the integer part will
// not fit, it throws.
TEST(DecimalArithmetic, MultiplicationAddsScalesAndRoundsHalfEvenBeyondTheRange) {
  const ArithmeticCase cases[] = {
      {"1.5", Op::Multiply, "2.0", "3.00"},
      {"-0.1", Op::Multiply, "0.1", "-0.01"},
      {"-0.1", Op::Multiply, "-0.1", "0.01"},
      {"0", Op::Multiply, "-12.34", "0.00"},
      {"1.23456", Op::Multiply, "100", "123.45600"},
      {"281474976710655", Op::Multiply, "281474976710657", kMax},
      // 29 places: the last one goes, a tie going to the even neighbour.
      {"0.00000000000001", Op::Multiply, "0.000000000000025", "0.0000000000000000000000000002"},
      {"0.00000000000001", Op::Multiply, "0.000000000000035", "0.0000000000000000000000000004"},
      {"-0.00000000000001", Op::Multiply, "0.000000000000025", "-0.0000000000000000000000000002"},
      {"0.00000000000001", Op::Multiply, "0.000000000000026", "0.0000000000000000000000000003"},
      {"0.0000000000000001", Op::Multiply, "0.0000000000000001", "0.0000000000000000000000000000"},
      {kSmallest, Op::Multiply, kSmallest, "0.0000000000000000000000000000"},
      {"1.0000000000000000000000000001", Op::Multiply, "1.0000000000000000000000000001",
       "1.0000000000000000000000000002"},
      // Too many bits: places go until the product fits.
      {kMax, Op::Multiply, "0.5", "39614081257132168796771975168"},
      {kMax, Op::Multiply, "-0.5", "-39614081257132168796771975168"},
      {"7.9228162514264337593543950335", Op::Multiply, "7.9228162514264337593543950335",
       "62.771017353866807638357894230"},
      {kMax, Op::Multiply, "1.0000000000000000000000000000", kMax},
      {kMax, Op::Multiply, "2", nullptr},
      {"10000000000000000", Op::Multiply, "10000000000000", nullptr},
      {kMinusMax, Op::Multiply, kMax, nullptr},
  };
  for (const ArithmeticCase& c : cases) checkArithmetic(c);
}

// A quotient that terminates comes out exactly. Trailing zeros go down to the dividend's scale
// less the divisor's, never below zero: 6.0 / 2.0 gives 3, 1.00 / 1 gives 1.00, and 10 / 4 gives
// 2.5. A quotient that does not terminate gets as many places as fit, rounded half-even. 2 / 3
// ends in ...667 after 28 places, while 100 / 3 has only 27 because two integer digits take room.
TEST(DecimalArithmetic, DivisionIsExactWhenItTerminatesElseRoundedToTheRange) {
  const ArithmeticCase cases[] = {
      {"1", Op::Divide, "3", "0.3333333333333333333333333333"},
      {"2", Op::Divide, "3", "0.6666666666666666666666666667"},
      {"-2", Op::Divide, "3", "-0.6666666666666666666666666667"},
      {"-1", Op::Divide, "-3", "0.3333333333333333333333333333"},
      {"10", Op::Divide, "3", "3.3333333333333333333333333333"},
      {"100", Op::Divide, "3", "33.333333333333333333333333333"},
      {"22", Op::Divide, "7", "3.1428571428571428571428571429"},
      {"2", Op::Divide, "7", "0.2857142857142857142857142857"},
      {"10", Op::Divide, "4", "2.5"},
      {"-10", Op::Divide, "4", "-2.5"},
      {"1", Op::Divide, "8", "0.125"},
      {"0.5", Op::Divide, "2", "0.25"},
      {"1.00", Op::Divide, "1", "1.00"},
      {"6.0", Op::Divide, "2.0", "3"},
      {"1", Op::Divide, "0.5", "2"},
      {"0", Op::Divide, "7", "0"},
      {"0.000", Op::Divide, "7", "0.000"},
      {"1", Op::Divide, "0.0000000000000000000000000004", "2500000000000000000000000000"},
      {kMax, Op::Divide, "1", kMax},
      {kMax, Op::Divide, "3", "26409387504754779197847983445"},
      {kMax, Op::Divide, "2", "39614081257132168796771975168"},
      {kMax, Op::Divide, "-2", "-39614081257132168796771975168"},
      {"79228162514264337593543950333", Op::Divide, "2", "39614081257132168796771975166"},
      // Rounding carries into the places of the dividend: trailing zeros go all the same.
      {"500000000000000000000004999.99", Op::Divide, "50000", "10000000000000000000000.1"},
      // One more place would carry the quotient over the range.
      {"23768448754279301278063185101", Op::Divide, "3", "7922816251426433759354395034"},
      {kMax, Op::Divide, "0.1", nullptr},
      {"1", Op::Divide, kSmallest, "10000000000000000000000000000"},
      {"8", Op::Divide, kSmallest, nullptr},
  };
  for (const ArithmeticCase& c : cases) checkArithmetic(c);
}

// A zero divisor throws std::domain_error, not std::overflow_error, whatever its scale or sign and
// even when the dividend is zero.
TEST(DecimalArithmetic, DivisionByZeroThrows) {
  for (const char* dividend : {"1", "0", "-2.5", kMax}) {
    for (const char* zero : {"0", "0.000", "-0"}) {
      SCOPED_TRACE(std::string(dividend) + " / " + zero);
      EXPECT_THROW(d(dividend) / d(zero), std::domain_error);
    }
  }
}

// Compound assignments follow the binary operators' scale rules, and negation keeps places but
// never shows a sign on zero.
TEST(DecimalArithmetic, CompoundAssignmentAndNegation) {
  Decimal value = d("1.5");
  value += d("0.25");
  EXPECT_EQ(value.toString(), "1.75");
  // The int 2 converts with scale 0, so the difference keeps the two places of 1.75.
  value -= 2;
  EXPECT_EQ(value.toString(), "-0.25");
  // -0.25 (two places) times -4 (no places) gives a two-place product, 1.00, not 1.
  value *= d("-4");
  EXPECT_EQ(value.toString(), "1.00");
  value /= 8;
  EXPECT_EQ(value.toString(), "0.125");
  EXPECT_EQ((-value).toString(), "-0.125");
  EXPECT_EQ((-(-value)).toString(), "0.125");
  EXPECT_EQ((-d("0.00")).toString(), "0.00");
  // The range is symmetric, so negating the most negative value cannot overflow.
  EXPECT_EQ((-d(kMinusMax)).toString(), kMax);
}

// fromDouble rounds to 15 significant digits, so 0.1 and 0.2 become exact decimals and their sum
// equals 0.3 exactly, unlike the double sum.
TEST(DecimalArithmetic, PointOnePlusPointTwoIsExactlyPointThree) {
  const Decimal sum = Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2);
  EXPECT_EQ(sum, Decimal::fromDouble(0.3));
  EXPECT_EQ(sum, d("0.3"));
  EXPECT_EQ(sum.toString(), "0.3");
  // The int 0 converts implicitly, and a zero with one place compares equal to it.
  EXPECT_EQ(d("0.1") + d("0.2") - d("0.3"), 0);
}

// Comparison ignores scale, which is why the ordering is std::weak_ordering: 0.10 and 0.1 are
// equivalent yet print differently.
TEST(DecimalComparison, ComparesValuesNotPlaces) {
  struct Case {
    const char* a;
    const char* b;
    int expected;  // sign of a - b
  };
  const Case cases[] = {
      {"0.10", "0.1", 0},
      {"0", "-0.00", 0},
      {"1", "1.0000000000000000000000000000", 0},
      {"0.3", "0.29999", 1},
      {"-1", "-0.5", -1},
      {"-0.5", "0", -1},
      {"0", kSmallest, -1},
      {"1", "1.0000000000000000000000000001", -1},
      {kMax, kSmallest, 1},
      {kMinusMax, kSmallest, -1},
      {kMax, "7.9228162514264337593543950335", 1},
      {kMinusMax, "-7.9228162514264337593543950335", -1},
      {"7922816251426433759354395033", "7922816251426433759354395033.5", -1},
      {"-7922816251426433759354395033", "-7922816251426433759354395033.5", 1},
      {"12.5", "12.50", 0},
      {"12.5", "12.51", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const Decimal a = d(c.a);
    const Decimal b = d(c.b);
    const std::weak_ordering expected = c.expected < 0   ? std::weak_ordering::less
                                        : c.expected > 0 ? std::weak_ordering::greater
                                                         : std::weak_ordering::equivalent;
    EXPECT_EQ(a <=> b, expected);
    // Swapping the operands must reverse the order; 0 <=> x flips less and greater and leaves
    // equivalent unchanged.
    EXPECT_EQ(b <=> a, 0 <=> (a <=> b));
    EXPECT_EQ(a == b, c.expected == 0);
    EXPECT_EQ(b == a, c.expected == 0);
    EXPECT_EQ(a != b, c.expected != 0);
    EXPECT_EQ(a < b, c.expected < 0);
    EXPECT_EQ(a >= b, c.expected >= 0);
  }
}

struct RoundingCase {
  const char* value;
  int decimals;
  Rounding mode;
  const char* expected;
};

// rounded(decimals, mode) leaves at most decimals places, pads nothing, treats negative decimals
// as 0 ("2.5", -1, away from zero gives "3"), and never yields "-0": -0.004 becomes 0.00. A carry
// can grow the integer part, so 99.995 becomes 100.00. The 64-bit and wider cases check that ties
// are still found when the dropped digits span a full power of ten or the mantissa exceeds 64
// bits.
TEST(DecimalRounding, HalfEvenHalfAwayAndTowardZero) {
  const RoundingCase cases[] = {
      {"2.5", 0, Rounding::HalfEven, "2"},
      {"3.5", 0, Rounding::HalfEven, "4"},
      {"-2.5", 0, Rounding::HalfEven, "-2"},
      {"-3.5", 0, Rounding::HalfEven, "-4"},
      {"2.51", 0, Rounding::HalfEven, "3"},
      {"-2.49", 0, Rounding::HalfEven, "-2"},
      {"1.005", 2, Rounding::HalfEven, "1.00"},
      {"1.015", 2, Rounding::HalfEven, "1.02"},
      {"1.0051", 2, Rounding::HalfEven, "1.01"},
      {"2.5", 0, Rounding::HalfAwayFromZero, "3"},
      {"-2.5", 0, Rounding::HalfAwayFromZero, "-3"},
      {"1.005", 2, Rounding::HalfAwayFromZero, "1.01"},
      {"-1.005", 2, Rounding::HalfAwayFromZero, "-1.01"},
      {"2.49", 0, Rounding::HalfAwayFromZero, "2"},
      {"-2.49", 0, Rounding::HalfAwayFromZero, "-2"},
      {"2.9", 0, Rounding::TowardZero, "2"},
      {"-2.9", 0, Rounding::TowardZero, "-2"},
      {"1.999", 2, Rounding::TowardZero, "1.99"},
      {"99.995", 2, Rounding::HalfAwayFromZero, "100.00"},
      {"-0.004", 2, Rounding::HalfAwayFromZero, "0.00"},
      {"1.2999", 2, Rounding::HalfEven, "1.30"},
      // Fewer places than asked: unchanged, not padded.
      {"1.5", 3, Rounding::HalfEven, "1.5"},
      {"-7", 2, Rounding::TowardZero, "-7"},
      {"2.5", -1, Rounding::HalfAwayFromZero, "3"},
      // Ties whose last unit is a full 64-bit power of ten, and near the top of 64 bits.
      {"1.5000000000000000000", 0, Rounding::HalfEven, "2"},
      {"0.5000000000000000000", 0, Rounding::HalfEven, "0"},
      {"0.5000000000000000000", 0, Rounding::HalfAwayFromZero, "1"},
      {"1.8446744073709551615", 0, Rounding::HalfEven, "2"},
      {"1.8446744073709551615", 0, Rounding::TowardZero, "1"},
      {"-1.8446744073709551615", 1, Rounding::HalfAwayFromZero, "-1.8"},
      // Mantissas beyond 64 bits.
      {"7.9228162514264337593543950335", 0, Rounding::HalfEven, "8"},
      {"79228162514264.337593543950335", 2, Rounding::HalfEven, "79228162514264.34"},
      {"-792281625142643375935.435", 2, Rounding::HalfEven, "-792281625142643375935.44"},
      {"-7922816251426433759354395.0335", 2, Rounding::HalfEven, "-7922816251426433759354395.03"},
      {"7922816251426433759354395.0250", 2, Rounding::HalfEven, "7922816251426433759354395.02"},
      {"7922816251426433759354395.0250", 2, Rounding::HalfAwayFromZero,
       "7922816251426433759354395.03"},
      {"7922816251426433759354395.0299", 2, Rounding::TowardZero, "7922816251426433759354395.02"},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    EXPECT_EQ(d(c.value).rounded(c.decimals, c.mode).toString(), c.expected);
  }
  // truncated drops the fraction toward zero, so -2.7 becomes -2.
  EXPECT_EQ(d("-2.7").truncated().toString(), "-2");
  // With no mode, rounded uses half-even, so 2.5 becomes 2.
  EXPECT_EQ(d("2.5").rounded(0).toString(), "2");
}

// Unlike rounded, toFixed rounds half away from zero and pads with zeros to exactly decimals
// places. It pads even past 28, so kSmallest with 30 places prints two extra zeros. Negative
// decimals act as 0, and a rounded-away negative prints without a sign ("-0.004" gives "0.00").
TEST(DecimalText, ToFixedRoundsHalfAwayFromZeroAndPads) {
  struct Case {
    const char* value;
    int decimals;
    char separator;
    const char* expected;
  };
  const Case cases[] = {
      {"1.005", 2, '.', "1.01"},
      {"-1.005", 2, '.', "-1.01"},
      {"2", 2, '.', "2.00"},
      {"0.125", 2, '.', "0.13"},
      {"-0.004", 2, '.', "0.00"},
      {"12.5", 0, '.', "13"},
      {"-12.5", 0, '.', "-13"},
      {"0.10", 3, '.', "0.100"},
      {"3.14159", 4, ',', "3,1416"},
      {"7", 0, ',', "7"},
      {"1", -2, '.', "1"},
      {"0.0000001", 2, '.', "0.00"},
      {"99.995", 2, '.', "100.00"},
      {"0.05", 1, ',', "0,1"},
      {kSmallest, 30, '.', "0.000000000000000000000000000100"},
      {kMax, 2, '.', "79228162514264337593543950335.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
    EXPECT_EQ(d(c.value).toFixed(c.decimals, c.separator), c.expected);
  }
}

// The string overloads take the separator and minus sign as whole strings, so multi-byte sequences
// are copied into the output unchanged. A zero value shows no sign.
TEST(DecimalText, ToStringWithCultureSeparatorAndSign) {
  struct Case {
    const char* value;
    const char* separator;
    const char* sign;
    const char* expected;
  };
  const Case cases[] = {
      {"0.10", ",", "-", "0,10"},
      {"-12.500", ".", "\xE2\x88\x92", "\xE2\x88\x92" "12.500"},
      {"-3", ",", "-", "-3"},
      {"-0.05", "\xD9\xAB", "-", "-0\xD9\xAB" "05"},
      {"0.00", ",", "-", "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(d(c.value).toString(c.separator, c.sign), c.expected);
  }
  // toFixed also takes string separator and sign, and applies them after rounding -1.005 away from
  // zero to -1.01.
  EXPECT_EQ(d("-1.005").toFixed(2, ",", "\xE2\x88\x92"), "\xE2\x88\x92" "1,01");
}

// toIntTruncated first drops the fraction toward zero and then clamps to the int range.
// -2147483648.5 truncates to exactly INT_MIN, while 2147483648 and -2147483649 clamp.
TEST(DecimalConversion, ToIntTruncatedDropsTheFractionAndClamps) {
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"3.9", 3},
      {"-3.9", -3},
      {"0.999", 0},
      {"-0.999", 0},
      {"2147483647.9", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648.5", INT_MIN},
      {"-2147483647.5", -2147483647},
      {"-2147483649", INT_MIN},
      {kMax, INT_MAX},
      {kMinusMax, INT_MIN},
      {"7.9228162514264337593543950335", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(d(c.value).toIntTruncated(), c.expected);
  }
}

// fromDouble keeps 15 significant digits and drops trailing zeros: 100.0 gives scale 0, 1.0 / 3
// gives fifteen 3s, and 123456789012345678.0 gives 123456789012346000. Below 1E-14, the 28-place
// limit cuts first, so 1.23456789012345e-20 keeps only nine digits. Anything under half of 1E-28
// becomes 0, 6e-29 rounds up to one unit, and negative zero or a tiny negative gives an unsigned
// 0.
TEST(DecimalConversion, FromDoubleRoundsToFifteenSignificantDigits) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {1e-5, "0.00001"},
      {123.456, "123.456"},
      {1e20, "100000000000000000000"},
      {100.0, "100"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {0.000123, "0.000123"},
      {123456789012345678.0, "123456789012346000"},
      {1e28, "10000000000000000000000000000"},
      {7.9228162514264337e28, "79228162514264300000000000000"},
      {-7.9e28, "-79000000000000000000000000000"},
      {1.23456789, "1.23456789"},
      {1.0000000000000002, "1"},
      {0.0, "0"},
      {-0.0, "0"},
      // Below 1E-14 the 28 places hold fewer than 15 digits.
      {1e-14, "0.00000000000001"},
      {1.2345678901234568e-14, "0.0000000000000123456789012346"},
      {1.5e-20, "0.000000000000000000015"},
      {1.23456789012345e-20, "0.0000000000000000000123456789"},
      {1e-28, "0.0000000000000000000000000001"},
      {6e-29, "0.0000000000000000000000000001"},
      {4e-29, "0"},
      {1e-300, "0"},
      {-5e-324, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Decimal::fromDouble(c.value).toString(), c.expected);
  }
}

// NaN and infinities throw std::domain_error, and magnitudes over the range throw
// std::overflow_error. The range is judged after 15-digit rounding: 7.9228162514265e28 stays above
// kMax, but 7.9228162514264337e28 in the previous test rounds to 7.92281625142643e28, which fits.
TEST(DecimalConversion, FromDoubleRejectsWhatHasNoDecimal) {
  const double notANumber[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
  for (double value : notANumber) {
    SCOPED_TRACE(value);
    EXPECT_THROW(Decimal::fromDouble(value), std::domain_error);
  }
  const double tooLarge[] = {1e29, -1e29, 7.9228162514265e28, -1e30, DBL_MAX, -DBL_MAX};
  for (double value : tooLarge) {
    SCOPED_TRACE(value);
    EXPECT_THROW(Decimal::fromDouble(value), std::overflow_error);
  }
}

TEST(DecimalConversion, ToDoubleGivesTheNearestDouble) {
  struct Case {
    const char* value;
    double expected;
  };
  const Case cases[] = {
      {"0", 0.0},
      {"0.1", 0.1},
      {"-2.5", -2.5},
      {"0.3", 0.3},
      {"0.30", 0.3},
      {"123.456", 123.456},
      {"-1.23456", -1.23456},
      {kMax, 79228162514264337593543950335.0},
      {kMinusMax, -79228162514264337593543950335.0},
      {kSmallest, 1e-28},
      {"3.1415926535897932384626433833", 3.141592653589793},
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"1.0000000000000000000000000001", 1.0},
      {"12345678901234567890.123", 12345678901234567890.123},
      // Beyond 2^53 a double quotient would round twice.
      {"52589862653760435.10", 52589862653760435.10},
      {"5910649157005301.17", 5910649157005301.17},
      {"0.0000000000000000000000123", 1.23e-23},
      {"-0.1000000000000000055511151231", -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(d(c.value).toDouble(), c.expected);
  }
}

TEST(DecimalConversion, FifteenDigitDoublesSurviveTheRoundTrip) {
  const double values[] = {0.1, 0.3, 1.23456, -98765.4321, 1e-10, 123456789012345.0, 5e-28, 1e28};
  for (double value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Decimal::fromDouble(value).toDouble(), value);
  }
}

}  // namespace
}  // namespace ztm
