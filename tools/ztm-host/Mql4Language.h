/*
 * string holds a std::u16string and converts implicitly from UTF-8 C strings, UTF-16 pointers and
 * u16strings. This lets literals and library results stand wherever MQL4 expects a string. c_str
 * hands the UTF-16 text to the library, and utf8 converts back for logs. The constants carry the
 * numeric values the advisor code tests against: order types, selection modes, market-info modes,
 * error codes and deinit reasons.
 */
#pragma once
// The part of MQL4 that is not C++ already, so that the advisor and the #import header compile as
// C++: MQL4's string (UTF-16, copied by value), its scalar types and its named constants. The
// terminal's functions are in Mql4Terminal.h.

#include "base/Utf.h"

#include <compare>
#include <string>

namespace ztm::mql4 {

using datetime = long long;
using color = int;

class string {
 public:
  string() = default;
  string(const char* utf8) : text_(toUtf16(utf8)) {}
  // A null pointer is taken as empty text rather than being read.
  string(const char16_t* text) : text_(text ? text : u"") {}
  string(std::u16string text) : text_(std::move(text)) {}

  // The pointer stays valid only while this string lives unchanged.
  const char16_t* c_str() const { return text_.c_str(); }
  const std::u16string& text() const { return text_; }
  std::string utf8() const { return toUtf8(text_); }

  string& operator+=(const string& more) {
    text_ += more.text_;
    return *this;
  }
  // left is taken by value, so the sum appends to a copy: u"ab" + u"c" gives "abc" and leaves both
  // operands as they were.
  friend string operator+(string left, const string& right) { return left += right; }
  friend bool operator==(const string&, const string&) = default;
  // The defaulted comparisons compare the u16string, so ordering follows UTF-16 code units.
  friend std::strong_ordering operator<=>(const string&, const string&) = default;

 private:
  std::u16string text_;
};

// The order type values are also indexes: the buy types are 0, 2 and 4, and anything above OP_SELL
// is pending.
constexpr int OP_BUY = 0, OP_SELL = 1, OP_BUYLIMIT = 2, OP_SELLLIMIT = 3, OP_BUYSTOP = 4,
              OP_SELLSTOP = 5;
constexpr int SELECT_BY_POS = 0, SELECT_BY_TICKET = 1, MODE_TRADES = 0, MODE_HISTORY = 1;
constexpr int MODE_POINT = 11, MODE_DIGITS = 12, MODE_SPREAD = 13, MODE_STOPLEVEL = 14,
              MODE_TICKVALUE = 16, MODE_TICKSIZE = 17, MODE_MINLOT = 23, MODE_LOTSTEP = 24,
              MODE_MAXLOT = 25, MODE_FREEZELEVEL = 33;
constexpr int SYMBOL_TRADE_EXEMODE = 33;
constexpr int CHART_WINDOW_HANDLE = 103;
constexpr int SYMBOL_TRADE_EXECUTION_REQUEST = 0, SYMBOL_TRADE_EXECUTION_INSTANT = 1,
              SYMBOL_TRADE_EXECUTION_MARKET = 2;
constexpr int ERR_INVALID_STOPS = 130, ERR_PRICE_CHANGED = 135, ERR_OFF_QUOTES = 136,
              ERR_BROKER_BUSY = 137, ERR_REQUOTE = 138, ERR_TRADE_MODIFY_DENIED = 145,
              ERR_TRADE_CONTEXT_BUSY = 146,
              ERR_TRADE_PROHIBITED_BY_FIFO = 150, ERR_TRADE_NOT_ALLOWED = 4109;
constexpr int TIME_DATE = 1, TIME_MINUTES = 2, TIME_SECONDS = 4;
constexpr int INIT_SUCCEEDED = 0, INIT_FAILED = 1;
constexpr int REASON_REMOVE = 1, REASON_CHARTCHANGE = 3, REASON_CHARTCLOSE = 4,
              REASON_PARAMETERS = 5, REASON_INITFAILED = 8;
constexpr int PERIOD_CURRENT = 0;
constexpr color clrNONE = -1;

}  // namespace ztm::mql4
