/*
 * Checks the price buttons' image layout. splitPrice cuts a price into a head, big digits and a
 * tail, by its digit count and the locale's NumberFormat. layoutPriceImage measures the head and
 * the big part through a TextMeasurer, then places the three parts and the side's caption on an
 * image of the given size. FixedWidthMeasurer makes widths exact, so expected pixels can be worked
 * out by hand, and the example table runs once per decimal separator. Other tests cover rounding,
 * offset rules, caption placement, unshowable prices, broken measurements, join offsets, and which
 * buttons a page has and which price each shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui/panel/PriceImage.h"

namespace ztm::ui {
namespace {

// Every character (not byte) is size/2 + 0.75 wide, plus 3.25 of margins; quarters are exact in
// binary, so the expected pixels below do not depend on rounding luck.
class FixedWidthMeasurer : public TextMeasurer {
 public:
  struct Call {
    std::string text;
    double size;
    bool bold;
  };

  // Characters are counted as UTF-8 lead bytes, skipping continuation bytes 10xxxxxx. E.g. "1.23"
  // at 11 pt is 4 × 6.25 + 3.25 = 28.25 wide, and "45" at 20 pt is 2 × 10.75 + 3.25 = 24.75. The
  // height is 1.5 times the size.
  TextSize measure(std::string_view text, double fontSizePt, bool bold) override {
    calls.push_back({std::string(text), fontSizePt, bold});
    int characters = 0;
    for (const char c : text) {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    // Empty text measures 0 × 0, without margins, so an empty big part adds nothing to the tail's
    // position.
    if (characters == 0) return {0, 0};
    return {characters * (fontSizePt / 2 + 0.75) + 3.25, fontSizePt * 1.5};
  }

  // Every call, in order, so tests can check which text was measured in which font.
  std::vector<Call> calls;
};

NumberFormat dotFormat() { return NumberFormat{}; }
NumberFormat commaFormat() {
  NumberFormat format;
  format.decimalSeparator = ",";
  return format;
}

struct ExampleRow {
  int digits;
  double price;
  const char* head;  // with "." where the locale's separator goes
  const char* big;
  const char* tail;
  int length;
  int offset;
  double largeSize, smallSize;
  int bigX, tailX;  // with FixedWidthMeasurer and the default join offsets
};

// One row per example of the price-button table; each letter of the table is a digit here.
const ExampleRow kExamples[] = {
    {5, 1.23456, "1.23", "45", "6", 7, 7, 20, 11, 34, 53},
    {5, 12.34567, "12.34", "56", "7", 8, 0, 20, 11, 33, 52},
    {3, 123.456, "123.", "45", "6", 7, 7, 20, 11, 34, 53},
    {3, 1.234, "1.", "23", "4", 5, 15, 22, 12, 30, 51},
    {4, 1.2345, "1.23", "45", "", 6, 8, 22, 12, 37, 58},
    {2, 12.34, "12.", "34", "", 5, 15, 22, 12, 37, 58},
    {2, 1234.56, "1234.", "56", "", 7, 7, 20, 11, 40, 59},
    {1, 12345.6, "12345.6", "", "", 7, 7, 20, 11, 53, 47},
    {0, 12345, "12345", "", "", 5, 15, 22, 12, 51, 45},
};

// Only the first '.' is replaced; heads without one, such as "12345", pass through unchanged.
std::string withSeparator(std::string text, const std::string& separator) {
  const auto dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

class PriceExamples : public ::testing::TestWithParam<NumberFormat> {};

TEST_P(PriceExamples, SplitFontsAndPositionsFollowTheTable) {
  const NumberFormat format = GetParam();
  for (const ExampleRow& row : kExamples) {
    SCOPED_TRACE("digits " + std::to_string(row.digits) + " price " + std::to_string(row.price));
    const PriceDigits expected{withSeparator(row.head, format.decimalSeparator), row.big, row.tail};
    EXPECT_EQ(splitPrice(row.price, row.digits, format), expected);

    FixedWidthMeasurer measurer;
    const PriceImageLayout layout =
        layoutPriceImage(97, 60, row.price, PriceSide::Buy, row.digits, format, measurer);
    EXPECT_EQ(layout.head.text, expected.head);
    EXPECT_EQ(layout.big.text, expected.big);
    EXPECT_EQ(layout.tail.text, expected.tail);
    // The examples show lengths 5 and 6 drawn at 22/12 pt, and 7 or more at 20/11 pt.
    EXPECT_EQ(layout.length, row.length);
    EXPECT_EQ(layout.offset, row.offset);
    EXPECT_EQ(layout.head.font, (Font{row.smallSize, true}));
    EXPECT_EQ(layout.big.font, (Font{row.largeSize, true}));
    EXPECT_EQ(layout.tail.font, (Font{row.smallSize, true}));
    EXPECT_EQ(layout.caption.font, (Font{9, true}));
    // The head starts 2 px from the left, shifted by the offset. The head and tail share y 10, and
    // the big part sits at y 4.
    EXPECT_EQ(layout.head.x, 2 + row.offset);
    EXPECT_EQ(layout.head.y, 10);
    // Worked for the first row: the head's 28.25 becomes 28, so big starts at 28 − 1 + 7 = 34; the
    // tail at 28.25 + 24.75 = 53, less 7, plus 7 = 53. For "1.","23" at 12/22 pt: 16.75 → 16 − 1 +
    // 15 = 30, and 43.5 → 43 − 7 + 15 = 51.
    EXPECT_EQ(layout.big.x, row.bigX);
    EXPECT_EQ(layout.big.y, 4);
    EXPECT_EQ(layout.tail.x, row.tailX);
    EXPECT_EQ(layout.tail.y, 10);
    EXPECT_EQ(layout.caption.text, "Buy");
    EXPECT_EQ(layout.caption.x, 35);
    EXPECT_EQ(layout.caption.y, 36);

    // The head is measured in the small font and the big digits in the large one, both bold.
    ASSERT_EQ(measurer.calls.size(), 2u);
    EXPECT_EQ(measurer.calls[0].text, expected.head);
    EXPECT_EQ(measurer.calls[0].size, row.smallSize);
    EXPECT_TRUE(measurer.calls[0].bold);
    EXPECT_EQ(measurer.calls[1].text, expected.big);
    EXPECT_EQ(measurer.calls[1].size, row.largeSize);
    EXPECT_TRUE(measurer.calls[1].bold);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, PriceExamples, ::testing::Values(dotFormat(), commaFormat()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // separator itself cannot be used; any separator other than "." is
                           // named Comma.
                           return info.param.decimalSeparator == "." ? std::string("Dot")
                                                                     : std::string("Comma");
                         });

TEST(PriceImage, FiveDecimalQuoteAsOneLine) {
  FixedWidthMeasurer measurer;
  // The string lists the size, the background, the length n and the offset o, then each part with
  // its font size and position.
  EXPECT_EQ(layoutPriceImage(97, 60, 1.08473, PriceSide::Sell, 5, dotFormat(), measurer).toString(),
            "97x60 bg 255,99,71 n 7 o 7; head '1.08' 11pt at 9,10; big '47' 20pt at 34,4; "
            "tail '3' 11pt at 53,10; caption 'Sell' 9pt at 35,36");
}

TEST(PriceImage, CommaLocaleSplitsTheFiveDecimalQuote) {
  FixedWidthMeasurer measurer;
  const PriceImageLayout layout =
      layoutPriceImage(97, 60, 1.08473, PriceSide::Buy, 5, commaFormat(), measurer);
  EXPECT_EQ(layout.head.text, "1,08");
  EXPECT_EQ(layout.big.text, "47");
  EXPECT_EQ(layout.tail.text, "3");
}

// A separator outside ASCII is one character: the fonts and offset must not change with it.
TEST(PriceImage, MultiByteSeparatorCountsAsOneCharacter) {
  NumberFormat arabic;
  arabic.decimalSeparator = "\xD9\xAB";  // U+066B ARABIC DECIMAL SEPARATOR
  FixedWidthMeasurer measurer;
  const PriceImageLayout layout =
      layoutPriceImage(97, 60, 1.2345, PriceSide::Buy, 4, arabic, measurer);
  EXPECT_EQ(layout.head.text,
            "1\xD9\xAB"
            "23");
  // The two-byte separator counts as one character, so length 6 and offset 8 match the dot row for
  // four digits.
  EXPECT_EQ(layout.length, 6);
  EXPECT_EQ(layout.offset, 8);
  EXPECT_EQ(layout.big.font.size, 22);
}

TEST(PriceImage, SidesTakeTheDefaultPageColoursAndCaptions) {
  FixedWidthMeasurer measurer;
  const auto buy = layoutPriceImage(97, 60, 1.1, PriceSide::Buy, 5, dotFormat(), measurer);
  const auto sell = layoutPriceImage(97, 60, 1.1, PriceSide::Sell, 5, dotFormat(), measurer);
  // Buy and Sell differ only in background and caption; the text is black on both.
  EXPECT_EQ(buy.background, (Color{0, 255, 127}));
  EXPECT_EQ(sell.background, (Color{255, 99, 71}));
  EXPECT_EQ(buy.caption.text, "Buy");
  EXPECT_EQ(sell.caption.text, "Sell");
  EXPECT_EQ(buy.textColor, colors::black);
  EXPECT_EQ(sell.textColor, colors::black);
}

TEST(PriceImage, CaptionFollowsTheImageSize) {
  struct Case {
    int width, height, x, y;
  };
  for (const Case& c :
       {Case{97, 60, 35, 36}, Case{120, 80, 47, 48}, Case{98, 61, 36, 36}, Case{0, 0, -13, 0}}) {
    FixedWidthMeasurer measurer;
    const auto layout =
        layoutPriceImage(c.width, c.height, 1.1, PriceSide::Buy, 5, dotFormat(), measurer);
    EXPECT_EQ(layout.caption.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(layout.caption.y, c.y) << c.width << "x" << c.height;
  }
}

TEST(PriceImage, OffsetRulesLaterMatchWins) {
  struct Case {
    int length, digits, offset;
  };
  // With digits 0, lengths 4 to 7 give 15 whatever the length alone would give: length 7 gets 7
  // with five digits but 15 with none. Pairs that match no rule, such as length 8 with five digits
  // or negative digits, give 0.
  const Case cases[] = {
      {7, 5, 7},  {6, 4, 8},  {4, 2, 10}, {5, 3, 15}, {5, 1, 15}, {5, 0, 15}, {5, -1, 0},
      {4, 0, 15}, {6, 0, 15}, {7, 0, 15}, {8, 5, 0},  {3, 2, 0},  {0, 5, 0},  {9, 6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(priceImageOffset(c.length, c.digits), c.offset)
        << "n " << c.length << " digits " << c.digits;
  }
}

TEST(PriceImage, FormatsRoundLikeTheHostTerminal) {
  struct Case {
    double price;
    int digits;
    PriceDigits parts;
  };
  const Case cases[] = {
      // 1.234565 is stored just below ...565; fifteen significant digits restore the 5, which
      // then rounds away from zero.
      {1.234565, 5, {"1.23", "45", "7"}},
      {1.999996, 5, {"2.00", "00", "0"}},
      {0.5, 3, {"0.", "50", "0"}},
      {0, 5, {"0.00", "00", "0"}},
      {-0.0, 5, {"0.00", "00", "0"}},
      {1.2, 4, {"1.20", "00", ""}},
      {99.995, 2, {"100.", "00", ""}},
      // "#0.#": one decimal at most, a trailing zero dropped.
      {1.234567, 6, {"1.2", "", ""}},
      {1.96, 6, {"2", "", ""}},
      {1.25, 1, {"1.3", "", ""}},
      {7.0, -1, {"7", "", ""}},
      {0.04, 7, {"0", "", ""}},
      {-0.04, 1, {"0", "", ""}},
  };
  // Rounding can carry into the integer part, as 99.995 at two digits becomes "100."; −0.0 and
  // −0.04 print without a sign.
  for (const Case& c : cases) {
    EXPECT_EQ(splitPrice(c.price, c.digits, dotFormat()), c.parts)
        << c.price << " digits " << c.digits;
  }
}

TEST(PriceImage, DigitsOtherThanTwoToFiveDrawOnlySmallText) {
  for (const int digits : {1, 6, 7, -2}) {
    FixedWidthMeasurer measurer;
    const auto layout =
        layoutPriceImage(97, 60, 1.2345678, PriceSide::Buy, digits, commaFormat(), measurer);
    EXPECT_EQ(layout.head.text, "1,2") << digits;
    // Outside two to five digits the whole price is head text, with one decimal at most, in the 12
    // pt small font.
    EXPECT_TRUE(layout.big.text.empty()) << digits;
    EXPECT_TRUE(layout.tail.text.empty()) << digits;
    EXPECT_EQ(layout.head.font.size, 12) << digits;
  }
}

TEST(PriceImage, NegativePricesKeepTheirSign) {
  NumberFormat format = commaFormat();
  format.negativeSign = "\xE2\x88\x92";  // U+2212 MINUS SIGN, one character
  EXPECT_EQ(splitPrice(-1.23456, 5, format), (PriceDigits{"\xE2\x88\x92"
                                                          "1,23",
                                                          "45", "6"}));
  FixedWidthMeasurer measurer;
  const auto layout = layoutPriceImage(97, 60, -1.23456, PriceSide::Sell, 5, format, measurer);
  // The minus sign counts once: 5 + 2 + 1 = 8 characters, which gives offset 0 and the 20 pt large
  // font.
  EXPECT_EQ(layout.length, 8);
  EXPECT_EQ(layout.offset, 0);
  EXPECT_EQ(layout.big.font.size, 20);
}

TEST(PriceImage, UnshowablePricesDrawOnlyTheCaption) {
  const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          1e30,
                          -1e30,
                          std::numeric_limits<double>::max()};
  for (const double price : cases) {
    for (const int digits : {0, 1, 2, 3, 4, 5, 6}) {
      // NaN, infinities and magnitudes such as 1e30 give empty parts at every digit count, while
      // the caption keeps its place.
      EXPECT_EQ(splitPrice(price, digits, dotFormat()), PriceDigits{}) << price << " " << digits;
      FixedWidthMeasurer measurer;
      const auto layout =
          layoutPriceImage(97, 60, price, PriceSide::Buy, digits, dotFormat(), measurer);
      EXPECT_EQ(layout.length, 0);
      EXPECT_EQ(layout.caption.text, "Buy");
      EXPECT_EQ(layout.caption.x, 35);
    }
  }
}

TEST(PriceImage, VeryLargePricesAreSplitWhole) {
  // 1e20 is still written out in full with its decimals: 24 + 2 + 1 = 27 characters.
  EXPECT_EQ(splitPrice(1e20, 5, dotFormat()), (PriceDigits{"100000000000000000000.00", "00", "0"}));
  EXPECT_EQ(splitPrice(123456789012.0, 0, dotFormat()), (PriceDigits{"123456789012", "", ""}));
  FixedWidthMeasurer measurer;
  const auto layout = layoutPriceImage(97, 60, 1e20, PriceSide::Buy, 5, dotFormat(), measurer);
  EXPECT_EQ(layout.length, 27);
  EXPECT_EQ(layout.offset, 0);
  EXPECT_EQ(layout.big.font.size, 20);
}

// A broken measurer must not turn into undefined behaviour in the float-to-int conversion.
TEST(PriceImage, NonsenseMeasurementsGiveFinitePositions) {
  class Broken : public TextMeasurer {
   public:
    explicit Broken(double width) : width_(width) {}
    TextSize measure(std::string_view, double, bool) override { return {width_, width_}; }

   private:
    double width_;
  };
  for (const double width : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    Broken measurer(width);
    const auto layout = layoutPriceImage(97, 60, 1.23456, PriceSide::Buy, 5, dotFormat(), measurer);
    // Unusable widths count as zero, leaving only the default joins −1 and −7 plus the offset 7.
    EXPECT_EQ(layout.big.x, -1 + 7) << width;
    EXPECT_EQ(layout.tail.x, -7 + 7) << width;
  }
}

TEST(PriceImage, JoinOffsetsReplaceTheMarginCorrections) {
  FixedWidthMeasurer measurer;
  const auto layout = layoutPriceImage(97, 60, 1.23456, PriceSide::Buy, 5, dotFormat(), measurer,
                                       PriceJoinOffsets{2, 2});
  // w1 28.25, w2 24.75, o 7.
  EXPECT_EQ(layout.big.x, 28 + 2 + 7);
  EXPECT_EQ(layout.tail.x, 53 + 2 + 7);
}

TEST(PriceButtons, EachPageHasItsOwnPair) {
  const auto page0 = priceButtonsOfPage(0);
  EXPECT_EQ(page0[0].name, "btnBuy");
  EXPECT_EQ(page0[0].side, PriceSide::Buy);
  EXPECT_EQ(page0[1].name, "btnSell");
  EXPECT_EQ(page0[1].side, PriceSide::Sell);
  const auto page1 = priceButtonsOfPage(1);
  EXPECT_EQ(page1[0].name, "btnBuyTab2");
  EXPECT_EQ(page1[0].side, PriceSide::Buy);
  EXPECT_EQ(page1[1].name, "btnSellTab2");
  EXPECT_EQ(page1[1].side, PriceSide::Sell);
  // Pages other than 0 and 1 give two entries with empty names.
  for (const int page : {-1, 2}) {
    EXPECT_TRUE(priceButtonsOfPage(page)[0].name.empty());
    EXPECT_TRUE(priceButtonsOfPage(page)[1].name.empty());
  }
}

TEST(PriceButtons, BuyShowsTheAskAndSellTheBid) {
  // Buy shows the ask, the second price; Sell shows the bid, the first.
  EXPECT_EQ(priceShown(PriceSide::Buy, 1.1000, 1.1002), 1.1002);
  EXPECT_EQ(priceShown(PriceSide::Sell, 1.1000, 1.1002), 1.1000);
}

}  // namespace
}  // namespace ztm::ui
