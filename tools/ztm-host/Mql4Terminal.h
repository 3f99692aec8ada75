#pragma once
// The terminal's built-in functions and predefined variables that the advisor uses, answered by
// the simulated broker. One advisor per process, as one chart runs one Expert Advisor.

#include "tools/ztm-host/Mql4Language.h"
#include "tools/ztm-host/MqlBuiltins.h"
#include "tools/ztm-host/SimulatedMarket.h"

#include <cstdio>

namespace ztm::mql4 {

// How the broker executes, as a test scripts it.
struct BrokerRules {
  // Market orders fill at the market price whatever the requested one, and may not carry stops.
  bool marketExecution = false;
  // The next `faultCount` trade requests (send, modify, close, delete) fail with `faultError`.
  int faultError = 0;
  int faultCount = 0;
  int faultAfter = 0;  // requests that go through before the faults
  // First in, first out: a position closes only when no older one of the symbol is open.
  bool fifo = false;
  double minLot = 0.01, lotStep = 0.01, maxLot = 100.0;
  int stopLevel = 0;  // points between the price and a stop or target, at least
  // Within this many points of the market an order is frozen: a position whose stop or target
  // is that close, a pending order whose open price is; nothing of it changes (error 145).
  int freezeLevel = 0;
  // Prices move in ticks of this size (0: the point); stops and pending prices off that grid are
  // refused.
  double tickSize = 0;
  double tickValue = -1;  // money per tick and lot; below 0: the market's point value per tick
  // The rest of a partly closed position keeps the original comment instead of "from #ticket".
  bool restKeepsComment = false;
  // The first market request after each tick finds the price moved this many points since the
  // tick (up, or down when below 0), with the advisor's Bid and Ask as they were.
  int quoteMove = 0;
  // The rest shows in the list of open orders only from the next tick on.
  bool restLate = false;
  // Trading is off (AutoTrading, or the advisor's "Allow live trading") from tick `tradingOffFrom`
  // until tick `tradingOffTo`: trade requests fail with 4109 meanwhile.
  int tradingOffFrom = 0, tradingOffTo = 0;
};

// What the host sets up before OnInit and moves on each tick.
struct TerminalSetup {
  hostsim::SimulatedMarket* market = nullptr;
  std::u16string symbol = u"EURUSD";
  int digits = 5;
  int chartHandle = 0;
  // A chart of the same symbol and period opened before the advisor's own, whose handle
  // WindowHandle gives; 0: none.
  int earlierChartHandle = 0;
  bool testing = false;
  datetime start = 0;   // market time of the first tick
  // At tick `gapAt` the market clock jumps `gapSeconds` ahead, as on the first tick after a
  // weekend.
  int gapAt = 0;
  datetime gapSeconds = 0;
  // A buy of this lot open before the advisor started: the trader's by hand (magic number 0), or
  // an earlier advisor's of magic number `manualMagic`.
  double manualBuy = 0;
  int manualMagic = 0;
  std::FILE* journal = stdout;
  BrokerRules broker;
};
void attachTerminal(const TerminalSetup& setup);
// One tick has come: the market time moves on 100 ms, the predefined prices follow the market.
void nextTick();
// True once the advisor has called ExpertRemove.
bool removeRequested();
// The chart's symbol changed by the trader; the advisor is reinitialised around it.
void changeSymbol(std::u16string symbol);
// The advisor's timer, 0 when it has none; the tester has none, as the terminal's.
int timerMilliseconds();

extern double Bid, Ask, Point;
extern int Digits;

string Symbol();
int Period();
bool IsTesting();
bool IsTradeAllowed();
bool IsDllsAllowed();
// Writes the alert to the journal, as the terminal's Alert window shows it.
template <class... Parts>
void Alert(const Parts&... parts);
int WindowHandle(string symbol, int period);
long long ChartGetInteger(long long chart, int property, int subWindow = 0);
bool RefreshRates();
double MarketInfo(string symbol, int type);
long long SymbolInfoInteger(string symbol, int property);
// A pause of the advisor's thread; none in the tester, as the terminal does.
void Sleep(int milliseconds);
double AccountEquity();
datetime TimeCurrent();
int GetLastError();
void ExpertRemove();
bool EventSetMillisecondTimer(int milliseconds);
void EventKillTimer();

int OrdersTotal();
int OrdersHistoryTotal();
bool OrderSelect(int index, int select, int pool = MODE_TRADES);
int OrderTicket();
int OrderType();
double OrderLots();
double OrderOpenPrice();
double OrderStopLoss();
double OrderTakeProfit();
double OrderProfit();
double OrderSwap();
double OrderCommission();
datetime OrderCloseTime();
datetime OrderOpenTime();
int OrderMagicNumber();
string OrderSymbol();
string OrderComment();
int OrderSend(string symbol, int cmd, double volume, double price, int slippage,
              double stoploss, double takeprofit, string comment = "", int magic = 0,
              datetime expiration = 0, color arrow = clrNONE);
bool OrderModify(int ticket, double price, double stoploss, double takeprofit, datetime expiration,
                 color arrow = clrNONE);
bool OrderClose(int ticket, double lots, double price, int slippage, color arrow = clrNONE);
bool OrderDelete(int ticket, color arrow = clrNONE);

}  // namespace ztm::mql4
