#pragma once
// The part of MQL5 that is not C++ already, so that the MetaTrader 5 advisor compiles as C++:
// MQL5's string (MQL4's: both UTF-16), its wider integers, the trade request and result
// structures and the named constants the advisor uses. The terminal's functions are in
// Mql5Terminal.h. MQL5's `long` is 64 bits and C++'s on Windows is 32: the advisor writes no
// `long`, only ulong and the types below.

#include "tools/ztm-host/Mql4Language.h"
#include "tools/ztm-host/MqlBuiltins.h"

namespace ztm::mql5 {

using mql4::datetime;
using mql4::string;
using ulong = unsigned long long;
using uint = unsigned int;

enum ENUM_TRADE_REQUEST_ACTIONS {
  TRADE_ACTION_DEAL = 1, TRADE_ACTION_PENDING = 5, TRADE_ACTION_SLTP = 6,
  TRADE_ACTION_MODIFY = 7, TRADE_ACTION_REMOVE = 8
};
enum ENUM_ORDER_TYPE {
  ORDER_TYPE_BUY, ORDER_TYPE_SELL, ORDER_TYPE_BUY_LIMIT, ORDER_TYPE_SELL_LIMIT,
  ORDER_TYPE_BUY_STOP, ORDER_TYPE_SELL_STOP
};
enum ENUM_ORDER_TYPE_FILLING { ORDER_FILLING_FOK, ORDER_FILLING_IOC, ORDER_FILLING_RETURN };
enum ENUM_ORDER_TYPE_TIME { ORDER_TIME_GTC };
enum ENUM_POSITION_TYPE { POSITION_TYPE_BUY, POSITION_TYPE_SELL };

struct MqlTradeRequest {
  ENUM_TRADE_REQUEST_ACTIONS action{};
  ulong magic = 0;
  ulong order = 0;
  string symbol;
  double volume = 0, price = 0, stoplimit = 0, sl = 0, tp = 0;
  ulong deviation = 0;
  ENUM_ORDER_TYPE type{};
  ENUM_ORDER_TYPE_FILLING type_filling{};
  ENUM_ORDER_TYPE_TIME type_time{};
  datetime expiration = 0;
  string comment;
  ulong position = 0;
  ulong position_by = 0;
};

struct MqlTradeResult {
  uint retcode = 0;
  ulong deal = 0;
  ulong order = 0;
  double volume = 0, price = 0, bid = 0, ask = 0;
  string comment;
  uint request_id = 0;
  int retcode_external = 0;
};

// The trade server's return codes.
constexpr uint TRADE_RETCODE_REQUOTE = 10004, TRADE_RETCODE_PLACED = 10008,
               TRADE_RETCODE_DONE = 10009, TRADE_RETCODE_DONE_PARTIAL = 10010,
               TRADE_RETCODE_INVALID = 10013, TRADE_RETCODE_INVALID_VOLUME = 10014,
               TRADE_RETCODE_INVALID_PRICE = 10015, TRADE_RETCODE_INVALID_STOPS = 10016,
               TRADE_RETCODE_PRICE_CHANGED = 10020, TRADE_RETCODE_PRICE_OFF = 10021,
               TRADE_RETCODE_TOO_MANY_REQUESTS = 10024, TRADE_RETCODE_NO_CHANGES = 10025,
               TRADE_RETCODE_CLIENT_DISABLES_AT = 10027,
               TRADE_RETCODE_FROZEN = 10029, TRADE_RETCODE_INVALID_FILL = 10030,
               TRADE_RETCODE_POSITION_CLOSED = 10036, TRADE_RETCODE_INVALID_CLOSE_VOLUME = 10038;

// Property identifiers: the advisor uses them by name only.
enum ENUM_SYMBOL_INFO_INTEGER {
  SYMBOL_DIGITS, SYMBOL_TRADE_STOPS_LEVEL, SYMBOL_TRADE_FREEZE_LEVEL, SYMBOL_FILLING_MODE
};
enum ENUM_SYMBOL_INFO_DOUBLE {
  SYMBOL_BID, SYMBOL_ASK, SYMBOL_POINT, SYMBOL_VOLUME_MIN, SYMBOL_VOLUME_MAX, SYMBOL_VOLUME_STEP,
  SYMBOL_TRADE_TICK_SIZE, SYMBOL_TRADE_TICK_VALUE
};
// SYMBOL_FILLING_MODE's flags; neither: only ORDER_FILLING_RETURN.
constexpr int SYMBOL_FILLING_FOK = 1, SYMBOL_FILLING_IOC = 2;
enum ENUM_ACCOUNT_INFO_INTEGER { ACCOUNT_MARGIN_MODE };
enum ENUM_ACCOUNT_INFO_DOUBLE { ACCOUNT_BALANCE, ACCOUNT_EQUITY };
enum ENUM_ACCOUNT_MARGIN_MODE {
  ACCOUNT_MARGIN_MODE_RETAIL_NETTING, ACCOUNT_MARGIN_MODE_EXCHANGE,
  ACCOUNT_MARGIN_MODE_RETAIL_HEDGING
};
enum ENUM_POSITION_PROPERTY_INTEGER {
  POSITION_TICKET, POSITION_TIME, POSITION_TYPE, POSITION_MAGIC
};
enum ENUM_POSITION_PROPERTY_DOUBLE {
  POSITION_VOLUME, POSITION_PRICE_OPEN, POSITION_SL, POSITION_TP, POSITION_SWAP, POSITION_PROFIT
};
enum ENUM_POSITION_PROPERTY_STRING { POSITION_SYMBOL, POSITION_COMMENT };
enum ENUM_ORDER_PROPERTY_INTEGER { ORDER_TICKET, ORDER_TIME_SETUP, ORDER_TYPE, ORDER_MAGIC };
enum ENUM_ORDER_PROPERTY_DOUBLE { ORDER_VOLUME_CURRENT, ORDER_PRICE_OPEN, ORDER_SL, ORDER_TP };
enum ENUM_ORDER_PROPERTY_STRING { ORDER_SYMBOL, ORDER_COMMENT };
enum ENUM_MQL_INFO_INTEGER { MQL_TESTER, MQL_DLLS_ALLOWED, MQL_TRADE_ALLOWED };
enum ENUM_TERMINAL_INFO_INTEGER { TERMINAL_TRADE_ALLOWED };
enum ENUM_CHART_PROPERTY_INTEGER { CHART_WINDOW_HANDLE = 103 };

using mql4::INIT_FAILED;
using mql4::INIT_SUCCEEDED;
using mql4::REASON_CHARTCHANGE;
using mql4::REASON_CHARTCLOSE;
using mql4::REASON_INITFAILED;
using mql4::REASON_PARAMETERS;
using mql4::REASON_REMOVE;
using mql4::TIME_DATE;
using mql4::TIME_MINUTES;
using mql4::TIME_SECONDS;

// The built-ins MQL4 and MQL5 share.
using mql4::Alert;
using mql4::DoubleToString;
using mql4::IntegerToString;
using mql4::MathAbs;
using mql4::MathFloor;
using mql4::MathMax;
using mql4::MathMin;
using mql4::MathRound;
using mql4::NormalizeDouble;
using mql4::Print;
using mql4::StringFind;
using mql4::StringGetCharacter;
using mql4::StringLen;
using mql4::StringSubstr;
using mql4::StringToDouble;
using mql4::StringToInteger;
using mql4::StringToTime;
using mql4::TimeToString;

}  // namespace ztm::mql5
