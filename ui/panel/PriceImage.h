#pragma once
// The image on the Buy and Sell buttons: which texts, in which fonts, where. A view only paints
// what layoutPriceImage decides.

#include <array>
#include <string>
#include <string_view>

#include "base/NumberFormat.h"
#include "ui/controls/Control.h"
#include "ui/controls/Picture.h"

namespace ztm::ui {

inline constexpr std::string_view kPriceImageFontFamily = "Microsoft Sans Serif";
inline constexpr double kPriceCaptionFontSize = 9;

enum class PriceSide { Buy, Sell };

// "Buy" or "Sell".
std::string_view priceCaption(PriceSide side);
// The image background is the Default page's button colour, on both pages.
Color priceBackground(PriceSide side);
// Buy trades at the ask, Sell at the bid.
double priceShown(PriceSide side, double bid, double ask);

struct PriceButton {
  std::string_view name;
  PriceSide side;
};
// The two buttons that carry price images on page `pageIndex` of `tcMain` (0 "Default",
// 1 "Both sides"); empty names for any other page.
std::array<PriceButton, 2> priceButtonsOfPage(int pageIndex);

// The formatted price cut into the digits before, the two big digits and the digit after.
struct PriceDigits {
  std::string head, big, tail;
  friend bool operator==(const PriceDigits&, const PriceDigits&) = default;
};
// NaN, infinities and magnitudes beyond the exact decimal's range have no digits to show: all
// three parts come out empty, so the button shows only its caption.
PriceDigits splitPrice(double price, int digits, const NumberFormat& format);

// Characters, not bytes, so a separator outside ASCII counts once.
int priceTextLength(const PriceDigits& parts);
// The horizontal shift o of the whole price.
int priceImageOffset(int length, int digits);

// Where the big digits and the tail start relative to the measured widths. The defaults suit a
// measurer that adds a margin on each side of the text, as GDI+ MeasureString does; a measurer
// without margins (GDI) joins the texts seamlessly with {2, 2}.
struct PriceJoinOffsets {
  int big = -1;
  int tail = -7;
};

struct TextSize {
  double width = 0, height = 0;
};

// Measures text in the bold price font. The Win32 view measures with GDI, tests with a fake.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // In 96-dpi pixels; an empty text measures 0 wide.
  virtual TextSize measure(std::string_view text, double fontSizePt, bool bold) = 0;
  // The join that suits this measurer's margins.
  virtual PriceJoinOffsets joinOffsets() const { return {}; }
};


struct PriceImageText {
  std::string text;
  Font font;         // family kPriceImageFontFamily, always bold
  int x = 0, y = 0;  // top-left corner, 96-dpi pixels
};

struct PriceImageLayout {
  int width = 0, height = 0;
  Color background;
  Color textColor = colors::black;
  int length = 0;  // characters of head, big and tail together
  int offset = 0;  // o
  PriceImageText head, big, tail, caption;

  // One line for whole-layout assertions.
  std::string toString() const;
};

// The image of `price` for a button whose client area is width x height (design pixels); the view
// scales every position by its DPI factor. Never throws on odd prices (see splitPrice).
PriceImageLayout layoutPriceImage(int width, int height, double price, PriceSide side, int digits,
                                  const NumberFormat& format, TextMeasurer& measurer,
                                  PriceJoinOffsets join = {});

// The layout as a picture a view paints.
Picture toPicture(const PriceImageLayout& layout);

// Gives the two price buttons of the page of `tcMain` now selected the pictures of the bid and
// the ask at their own client size; the other page's buttons keep what they had.
void refreshPriceButtons(Form& form, double bid, double ask, int digits,
                         const NumberFormat& format, TextMeasurer& measurer);

// Measures with the design font's average character (6 x 13 pixels at 8.25 pt), for panels that
// have no window to measure with.
class AverageCharacterMeasurer : public TextMeasurer {
 public:
  TextSize measure(std::string_view text, double fontSizePt, bool bold) override;
  PriceJoinOffsets joinOffsets() const override { return {2, 2}; }
};

}  // namespace ztm::ui
