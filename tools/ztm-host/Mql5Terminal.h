#pragma once
// MetaTrader 5's built-in functions that the advisor uses, answered by a simulated trade server
// with positions, pending orders and deals, on a hedging or a netting account. One advisor per
// process, as one chart runs one Expert Advisor.

#include "tools/ztm-host/Mql5Language.h"
#include "tools/ztm-host/SimulatedMarket.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ztm::mql5 {

// How the trade server executes, as a test scripts it.
struct ServerRules {
  bool netting = false;  // one position per symbol; hedging (a position per deal) when false
  int fillingFlags = SYMBOL_FILLING_FOK;  // SYMBOL_FILLING_MODE
  int stopLevel = 0, freezeLevel = 0;     // points
  double minLot = 0.01, lotStep = 0.01, maxLot = 100.0;
  // After `faultAfter` requests, the next `faultCount` requests get `faultRetcode`.
  uint faultRetcode = 0;
  int faultCount = 0, faultAfter = 0;
  ulong firstTicket = 1000;  // above 2^31 for 64-bit tickets
  // A buy of this volume open before the advisor started: the trader's by hand (magic number 0),
  // or an earlier advisor's of magic number `manualMagic`.
  double manualBuy = 0;
  ulong manualMagic = 0;
};

struct TerminalSetup {
  hostsim::SimulatedMarket* market = nullptr;  // its prices only; the server keeps the trades
  std::u16string symbol = u"EURUSD";
  int digits = 5;
  long long chartHandle = 0;
  bool testing = false;  // the strategy tester
  // Algo Trading is off from tick `tradingOffFrom` until tick `tradingOffTo`.
  int tradingOffFrom = 0, tradingOffTo = 0;
  datetime start = 0;
  std::FILE* journal = stdout;
  ServerRules server;
};

// What the server holds, for the host's demo trader and its journal.
struct HeldTrade {
  ulong ticket = 0;
  int type = 0;  // ENUM_ORDER_TYPE: a position is a buy or a sell
  double volume = 0, price = 0, sl = 0, tp = 0;
  ulong magic = 0;
  datetime time = 0;
  string comment;
};

void attachTerminal(const TerminalSetup& setup);
// A tick: the market moves, pending orders the price reached fill, stops that were hit close.
void nextTick();
bool removeRequested();
// The advisor's timer, 0 when it has none; the tester's events come by the market's clock.
int timerMilliseconds();
const std::vector<HeldTrade>& positions();
const std::vector<HeldTrade>& pendingOrders();

string Symbol();
int Digits();
double Point();
int MQLInfoInteger(ENUM_MQL_INFO_INTEGER property);
int TerminalInfoInteger(ENUM_TERMINAL_INFO_INTEGER property);
long long ChartGetInteger(long long chart, ENUM_CHART_PROPERTY_INTEGER property, int subWindow = 0);
double SymbolInfoDouble(string symbol, ENUM_SYMBOL_INFO_DOUBLE property);
long long SymbolInfoInteger(string symbol, ENUM_SYMBOL_INFO_INTEGER property);
long long AccountInfoInteger(ENUM_ACCOUNT_INFO_INTEGER property);
double AccountInfoDouble(ENUM_ACCOUNT_INFO_DOUBLE property);
datetime TimeCurrent();
// A pause of the advisor's thread; none in the tester.
void Sleep(int milliseconds);
int GetLastError();
void ResetLastError();
void ExpertRemove();
bool EventSetMillisecondTimer(int milliseconds);
void EventKillTimer();

bool GlobalVariableCheck(string name);
double GlobalVariableGet(string name);
datetime GlobalVariableSet(string name, double value);

int PositionsTotal();
ulong PositionGetTicket(int index);
bool PositionSelectByTicket(ulong ticket);
long long PositionGetInteger(ENUM_POSITION_PROPERTY_INTEGER property);
double PositionGetDouble(ENUM_POSITION_PROPERTY_DOUBLE property);
string PositionGetString(ENUM_POSITION_PROPERTY_STRING property);
int OrdersTotal();
ulong OrderGetTicket(int index);
bool OrderSelect(ulong ticket);
long long OrderGetInteger(ENUM_ORDER_PROPERTY_INTEGER property);
double OrderGetDouble(ENUM_ORDER_PROPERTY_DOUBLE property);
string OrderGetString(ENUM_ORDER_PROPERTY_STRING property);
// True when the server did it (TRADE_RETCODE_DONE or PLACED); the reason is in result.retcode.
bool OrderSend(const MqlTradeRequest& request, MqlTradeResult& result);

}  // namespace ztm::mql5
