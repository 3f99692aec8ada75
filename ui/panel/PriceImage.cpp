/*
 * Lays out the price images on the Buy and Sell buttons and gives each button its picture.
 * refreshPriceButtons picks the two buttons of the selected page. For each one it calls
 * layoutPriceImage, which uses splitPrice to cut the shown price into head, big and tail. It then
 * derives the offset from their character count, measures head and big through the TextMeasurer,
 * and starts each text where the measured width of the ones before it ends. toPicture turns the
 * layout into a Picture and drops empty texts. No state is kept between calls.
 */
#include "ui/panel/PriceImage.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "base/Decimal.h"
#include "ui/controls/Form.h"
#include "ui/controls/SimpleControls.h"

namespace ztm::ui {

namespace {

// Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx). For
// example, "1", a two-byte separator and "5" make 4 bytes but 3 characters.
int characterCount(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// "#0.#": at most one decimal, a trailing zero dropped with its separator.
std::string formatAtMostOneDecimal(const Decimal& value, const NumberFormat& format) {
  // Relies on formatFixed with 1 giving exactly one decimal. With separator ",", 12.0 gives "12,0"
  // and becomes "12", while 12.5 stays "12,5". A text no longer than the suffix itself is kept
  // whole.
  std::string text = formatFixed(value, 1, format);
  const std::string zeroDecimal = format.decimalSeparator + "0";
  if (text.size() > zeroDecimal.size() &&
      text.compare(text.size() - zeroDecimal.size(), zeroDecimal.size(), zeroDecimal) == 0) {
    text.erase(text.size() - zeroDecimal.size());
  }
  return text;
}

// trunc() of a measured width; a measurer's nonsense (NaN, huge) must not become undefined
// behaviour.
int truncatedPixels(double value) {
  // The negated range test also catches NaN, because every comparison with NaN is false. Casting
  // an out-of-range double to int would be undefined behaviour.
  if (!(value > -1e6 && value < 1e6)) return 0;
  return static_cast<int>(std::trunc(value));
}

std::string colorText(const Color& color) {
  return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b);
}

std::string fontText(const Font& font) {
  char buffer[16];
  // %g drops a trailing ".0", so 22 prints as "22" and 8.25 as "8.25".
  std::snprintf(buffer, sizeof buffer, "%g", font.size);
  return buffer;
}

std::string textString(std::string_view label, const PriceImageText& text) {
  return std::string(label) + " '" + text.text + "' " + fontText(text.font) + "pt at " +
         std::to_string(text.x) + "," + std::to_string(text.y);
}

}  // namespace

std::string_view priceCaption(PriceSide side) { return side == PriceSide::Buy ? "Buy" : "Sell"; }

Color priceBackground(PriceSide side) {
  return side == PriceSide::Buy ? colors::springGreen : colors::tomato;
}

double priceShown(PriceSide side, double bid, double ask) {
  return side == PriceSide::Buy ? ask : bid;
}

// Any other page gets empty names, and refreshPriceButtons skips those entries.
std::array<PriceButton, 2> priceButtonsOfPage(int pageIndex) {
  switch (pageIndex) {
    case 0:
      return {{{"btnBuy", PriceSide::Buy}, {"btnSell", PriceSide::Sell}}};
    case 1:
      return {{{"btnBuyTab2", PriceSide::Buy}, {"btnSellTab2", PriceSide::Sell}}};
    default:
      return {{{"", PriceSide::Buy}, {"", PriceSide::Sell}}};
  }
}

PriceDigits splitPrice(double price, int digits, const NumberFormat& format) {
  Decimal value;
  try {
    value = Decimal::fromDouble(price);
  } catch (const std::domain_error&) {
    return {};
  } catch (const std::overflow_error&) {
    return {};
  }

  PriceDigits parts;
  // The last characters cut off are always ASCII digits, so cutting bytes is cutting characters.
  if (digits == 5 || digits == 3) {
    // The last three characters are two big digits and a one-digit tail. With digits 5, 1.23456
    // gives head "1.23", big "45" and tail "6". With digits 3, 145.678 gives "145.", "67" and "8".
    std::string text = formatFixed(value, digits, format);
    parts.tail = text.substr(text.size() - 1);
    parts.big = text.substr(text.size() - 3, 2);
    text.erase(text.size() - 3);
    parts.head = std::move(text);
  } else if (digits == 4 || digits == 2) {
    // There is no tail here. With digits 2, 1.25 gives head "1." and big "25".
    std::string text = formatFixed(value, digits, format);
    parts.big = text.substr(text.size() - 2);
    text.erase(text.size() - 2);
    parts.head = std::move(text);
  } else {
    // Any other digit count, such as 0 or 1, puts the whole price in head with at most one
    // decimal, and big and tail stay empty.
    parts.head = formatAtMostOneDecimal(value, format);
  }
  return parts;
}

int priceTextLength(const PriceDigits& parts) {
  return characterCount(parts.head) + characterCount(parts.big) + characterCount(parts.tail);
}

// Later tests override earlier ones. Digits 0 gives 15 whatever the length. A length of 5 with
// nonzero digits gives 15, and lengths outside 4 to 7 give 0. For example, "1.23"+"45"+"6" is
// length 7 with digits 5, so the offset is 7.
int priceImageOffset(int length, int digits) {
  int offset = 0;
  if (length == 7) offset = 7;
  if (length == 6) offset = 8;
  if (length == 4) offset = 10;
  if (length == 5 && digits > 0) offset = 15;
  if (digits == 0) offset = 15;
  return offset;
}

PriceImageLayout layoutPriceImage(int width, int height, double price, PriceSide side, int digits,
                                  const NumberFormat& format, TextMeasurer& measurer,
                                  PriceJoinOffsets join) {
  PriceDigits parts = splitPrice(price, digits, format);

  PriceImageLayout layout;
  layout.width = width;
  layout.height = height;
  layout.background = priceBackground(side);
  layout.length = priceTextLength(parts);
  layout.offset = priceImageOffset(layout.length, digits);

  // Above 6 characters both price fonts shrink: large from 22 to 20 pt and small from 12 to 11 pt.
  const int k = layout.length > 6 ? 1 : 0;
  const Font large{22.0 - 2 * k, true};
  const Font small{12.0 - k, true};
  const Font caption{kPriceCaptionFontSize, true};

  // Worked example: 1.23456 with digits 5, length 7, offset 7, AverageCharacterMeasurer and join
  // {2,2}. Here w1 = 4·6·11/8.25 = 32 and w2 = 2·6·20/8.25 ≈ 29.09. That puts head at x 9, big at
  // 32+2+7 = 41, and tail at trunc(61.09)+2+7 = 70.
  const double w1 = measurer.measure(parts.head, small.size, true).width;
  const double w2 = measurer.measure(parts.big, large.size, true).width;
  const int o = layout.offset;

  layout.head = {std::move(parts.head), small, 2 + o, 10};
  layout.big = {std::move(parts.big), large, truncatedPixels(w1) + join.big + o, 4};
  layout.tail = {std::move(parts.tail), small, truncatedPixels(w1 + w2) + join.tail + o, 10};
  // The product is taken in long long so a large height cannot overflow int. For example, width
  // 100 and height 40 put the caption at 37,24.
  layout.caption = {std::string(priceCaption(side)), caption, width / 2 - 13,
                    static_cast<int>(static_cast<long long>(height) * 3 / 5)};
  return layout;
}

std::string PriceImageLayout::toString() const {
  return std::to_string(width) + "x" + std::to_string(height) + " bg " + colorText(background) +
         " n " + std::to_string(length) + " o " + std::to_string(offset) + "; " +
         textString("head", head) + "; " + textString("big", big) + "; " +
         textString("tail", tail) + "; " + textString("caption", caption);
}

Picture toPicture(const PriceImageLayout& layout) {
  Picture picture{layout.width, layout.height, layout.background, {}};
  // Texts are painted in the order head, big, tail, caption. Every text gets the layout's one
  // textColor.
  for (const PriceImageText* text : {&layout.head, &layout.big, &layout.tail, &layout.caption}) {
    if (text->text.empty()) continue;
    picture.texts.push_back({text->text, text->font, text->x, text->y, layout.textColor});
  }
  return picture;
}

void refreshPriceButtons(Form& form, double bid, double ask, int digits,
                         const NumberFormat& format, TextMeasurer& measurer) {
  // The page is read on each call, so only the selected page's two buttons are repainted.
  const int page = form.get<TabControl>("tcMain").selectedIndex();
  for (const PriceButton& entry : priceButtonsOfPage(page)) {
    if (entry.name.empty()) continue;
    auto& button = form.get<Button>(entry.name);
    const Rect bounds = button.bounds();
    // The measurer's own join offsets are passed explicitly instead of the parameter's default.
    PriceImageLayout layout =
        layoutPriceImage(bounds.width, bounds.height, priceShown(entry.side, bid, ask), entry.side,
                         digits, format, measurer, measurer.joinOffsets());
    button.setPicture(toPicture(layout));
  }
}

TextSize AverageCharacterMeasurer::measure(std::string_view text, double fontSizePt, bool) {
  // Width and height scale linearly from the 8.25 pt design font, and the bold flag is ignored. At
  // 16.5 pt the scale is 2, so each character is 12 pixels wide and the text is 26 high.
  const double scale = fontSizePt / 8.25;
  return {characterCount(text) * 6.0 * scale, 13.0 * scale};
}

}  // namespace ztm::ui
