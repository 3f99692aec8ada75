/*
 * Implements the MQL4 terminal functions over one simulated market, with all state kept in a
 * single Terminal. attachTerminal resets that state and must come first. nextTick then advances
 * the tick count, clock and market, and refreshes Bid and Ask. OrderSend, OrderModify, OrderClose
 * and OrderDelete check a request in a fixed order: trading permission and scripted faults first,
 * then the freeze level, then the broker's rules. They journal the outcome and set the last error
 * on refusal. Order queries read the copy taken by OrderSelect, and market time runs at ten ticks
 * a second plus any scripted gap.
 */
#include "tools/ztm-host/Mql4Terminal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace ztm::mql4 {

namespace {

constexpr int ERR_NO_RESULT = 1, ERR_INVALID_PRICE = 129, ERR_INVALID_TRADE_VOLUME = 131,
              ERR_UNKNOWN_SYMBOL = 4106, ERR_INVALID_TICKET = 4108;

// All per-run state. attachTerminal replaces it whole, so nothing carries over between runs.
struct Terminal {
  TerminalSetup setup;
  int ticks = 0;
  // Grows by gapSeconds once, on the tick equal to gapAt.
  datetime clockShift = 0;  // the gaps the market clock jumped so far
  // OrderSelect copies the order, as the terminal does: what the Order functions answer stays
  // as it was when selected, whatever the broker did since.
  hostsim::SimOrder selected;
  bool hasSelection = false;
  int lastError = 0;
  bool removeRequested = false;
  bool quoteDue = false;  // a tick came and no trade request since
  int timerMilliseconds = 0;
};

// One instance for the process, created on first use.
Terminal& terminal() {
  static Terminal instance;
  return instance;
}

hostsim::SimulatedMarket& market() { return *terminal().setup.market; }

const hostsim::SimOrder* selectedOrder() {
  return terminal().hasSelection ? &terminal().selected : nullptr;
}

// A trade request's order: open (or pending) and in the terminal's list now.
const hostsim::SimOrder* openOrder(int ticket) {
  const hostsim::SimOrder* order = market().find(ticket);
  // An order with a close time is history, so here it counts as not found.
  return order && order->closeTime == 0 ? order : nullptr;
}

// Always returns false, so callers can write return fail(error).
bool fail(int error) {
  terminal().lastError = error;
  return false;
}

const char* typeName(int type) {
  static const char* names[] = {"buy", "sell", "buy-limit", "sell-limit", "buy-stop", "sell-stop"};
  // Indexed by the OP_ value, from buy at 0 to sell-stop at 5.
  return type >= 0 && type <= 5 ? names[type] : "unknown";
}

std::string priceText(double value) { return DoubleToString(value, Digits).utf8(); }

// With as many decimals as the lot step has.
std::string lotText(double lots) {
  // Multiplies the step by ten until it is whole, for at most eight decimals. A step of 0.01 gives
  // 2 and 0.001 gives 3. A step of 1 gives 0, then the floor of two applies, so 1.5 prints as
  // "1.50".
  int decimals = 0;
  for (double step = terminal().setup.broker.lotStep;
       decimals < 8 && std::fabs(step - std::round(step)) > 1e-9; step *= 10) {
    ++decimals;
  }
  return DoubleToString(lots, std::max(decimals, 2)).utf8();
}

void journal(const std::string& line) { printLine("broker: " + line); }

int openOrder(int cmd, double volume, double price, double stopLoss, double takeProfit,
              const std::string& comment, int magic) {
  // The open time is TimeCurrent, and the journal shows the open price the market recorded rather
  // than the requested one.
  const int ticket =
      market().open(cmd, volume, price, stopLoss, takeProfit, comment, magic, TimeCurrent());
  const hostsim::SimOrder& order = *market().find(ticket);
  journal("opened #" + std::to_string(ticket) + " " + typeName(cmd) + " " + lotText(volume) +
          " at " + priceText(order.openPrice) + " sl " + priceText(stopLoss) + " tp " +
          priceText(takeProfit) + " magic " + std::to_string(magic) + " comment \"" + comment +
          "\"");
  return ticket;
}

// With a moving quote, the first market request after a tick finds the price moved since the
// tick, as when a quote arrives while the advisor works.
void quoteArrives() {
  // quoteDue is set only by nextTick, so the price moves at most once per tick. A quoteMove of 0
  // never moves it.
  const int points = terminal().setup.broker.quoteMove;
  if (points == 0 || !terminal().quoteDue) return;
  terminal().quoteDue = false;
  market().move(points);
}

// A refusal before the broker looks at the request (trading off, or a fault the test scripted):
// journaled and set as the last error.
bool refusedUpFront(const std::string& request) {
  // Permission is checked before the scripted faults, so a refusal while trading is off does not
  // use one up.
  BrokerRules& broker = terminal().setup.broker;
  if (!IsTradeAllowed()) {
    journal("refused " + request + ", error " + std::to_string(ERR_TRADE_NOT_ALLOWED));
    fail(ERR_TRADE_NOT_ALLOWED);
    return true;
  }
  // faultAfter lets that many requests through before faultCount of them fail. With faultAfter 2
  // and faultCount 1, two requests pass, the third is refused and later ones pass.
  if (broker.faultAfter > 0) {
    --broker.faultAfter;
    return false;
  }
  if (broker.faultCount <= 0) return false;
  --broker.faultCount;
  journal("refused " + request + ", error " + std::to_string(broker.faultError));
  fail(broker.faultError);
  return true;
}

bool isBuy(int type) { return type == OP_BUY || type == OP_BUYLIMIT || type == OP_BUYSTOP; }

// The extra 1e-9 absorbs rounding, so a difference exactly at the tolerance passes.
bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance + 1e-9; }

bool validLot(double lots) {
  const BrokerRules& broker = terminal().setup.broker;
  // The lot must lie within the broker's limits and be a whole number of steps. With a step of
  // 0.01, 0.15 is 15 steps and passes, while 0.155 is 15.5 and fails.
  const double steps = lots / broker.lotStep;
  return lots >= broker.minLot - 1e-9 && lots <= broker.maxLot + 1e-9 &&
         near(steps, std::round(steps), 1e-6);
}

// The broker checks requests against its own prices, which may have moved since the advisor's
// Bid and Ask were last refreshed.
// Stops on the right side of the price they are measured from (for a position the price it
// would close at, for a pending order its open price), at least the stop level away.
bool validStops(int type, double openPrice, double stopLoss, double takeProfit) {
  double reference = openPrice;
  if (type == OP_BUY) reference = market().bid();
  if (type == OP_SELL) reference = market().ask();
  // The gap is half a point under the stop level, so a stop exactly stopLevel points away passes.
  // With stopLevel 10, Point 0.00001 and Bid 1.10000, a buy's stop loss must be below 1.099905, so
  // 1.09990 passes.
  const double gap = terminal().setup.broker.stopLevel * Point - Point / 2;
  if (isBuy(type)) {
    return (stopLoss == 0 || stopLoss < reference - gap) &&
           (takeProfit == 0 || takeProfit > reference + gap);
  }
  return (stopLoss == 0 || stopLoss > reference + gap) &&
         (takeProfit == 0 || takeProfit < reference - gap);
}

// A tick size of 0 or less falls back to Point.
double tickSize() {
  const double size = terminal().setup.broker.tickSize;
  return size > 0 ? size : Point;
}

// A freeze level of 0 or less never freezes. A pending order is frozen when its open price is
// within reach of the price it triggers at. A position is frozen when its closing price is within
// reach of a set stop loss or take profit.
bool frozen(const hostsim::SimOrder& order) {
  const int level = terminal().setup.broker.freezeLevel;
  if (level <= 0) return false;
  // Half a point over the level, so a distance of exactly freezeLevel points counts as frozen.
  const double reach = level * Point + Point / 2;
  if (order.type > OP_SELL) {
    const double price = isBuy(order.type) ? market().ask() : market().bid();
    return std::fabs(order.openPrice - price) <= reach;
  }
  const double exit = order.type == OP_BUY ? market().bid() : market().ask();
  return (order.stopLoss != 0 && std::fabs(exit - order.stopLoss) <= reach) ||
         (order.takeProfit != 0 && std::fabs(exit - order.takeProfit) <= reach);
}

// A request for a frozen order: journaled and refused.
bool refusedFrozen(const hostsim::SimOrder& order, const std::string& request) {
  if (!frozen(order)) return false;
  journal("refused " + request + ", error " + std::to_string(ERR_TRADE_MODIFY_DENIED) +
          ": inside the freeze level");
  fail(ERR_TRADE_MODIFY_DENIED);
  return true;
}

bool onTickGrid(double price) {
  const double ticks = price / tickSize();
  // A price of 0 means no stop and is always accepted. Otherwise it must be a whole number of tick
  // sizes, within 1e-6 of one.
  return price == 0 || near(ticks, std::round(ticks), 1e-6);
}

// Limits must sit on the favourable side of the current price and stops on the other. Buy and
// sell, types 0 and 1, give false.
bool validPendingPrice(int type, double price) {
  switch (type) {
    case OP_BUYLIMIT: return price < market().ask();
    case OP_BUYSTOP: return price > market().ask();
    case OP_SELLLIMIT: return price > market().bid();
    case OP_SELLSTOP: return price < market().bid();
  }
  return false;
}

}  // namespace

// Globals the advisor reads as in MQL4. Bid and Ask change only in RefreshRates.
double Bid = 0, Ask = 0, Point = 0;
int Digits = 0;

void attachTerminal(const TerminalSetup& setup) {
  // Resets before copying the setup, so ticks, errors, selection, the removal request and the
  // timer all start at zero.
  terminal() = Terminal{};
  terminal().setup = setup;
  Point = setup.market->point();
  // The clock is set before the manual buy, so that order opens at the start time: no ticks yet
  // and no shift.
  setup.market->setTime(setup.start);
  Digits = setup.digits;
  setJournal(setup.journal);
  RefreshRates();
  // The manual buy goes straight to the market at Ask, bypassing OrderSend's checks. Magic 0 gets
  // the comment "by hand" and any other magic gets an empty one.
  if (setup.manualBuy > 0) {
    openOrder(OP_BUY, setup.manualBuy, Ask, 0, 0, setup.manualMagic ? "" : "by hand",
              setup.manualMagic);
  }
}

void nextTick() {
  ++terminal().ticks;
  terminal().quoteDue = true;
  // Only the tick equal to gapAt adds the gap, so the clock jumps once.
  if (terminal().ticks == terminal().setup.gapAt) {
    terminal().clockShift += terminal().setup.gapSeconds;
  }
  // The market's time is set before it steps, and RefreshRates afterwards makes Bid and Ask show
  // the stepped prices.
  market().setTime(TimeCurrent());
  market().step();
  RefreshRates();
}

bool removeRequested() { return terminal().removeRequested; }

void changeSymbol(std::u16string symbol) { terminal().setup.symbol = std::move(symbol); }

// In the tester this reports 0 whatever timer was set.
int timerMilliseconds() { return IsTesting() ? 0 : terminal().timerMilliseconds; }

string Symbol() { return terminal().setup.symbol; }
int Period() { return 1; }
bool IsTesting() { return terminal().setup.testing; }
bool IsTradeAllowed() {
  const BrokerRules& broker = terminal().setup.broker;
  // Trading is off for ticks from tradingOffFrom up to, but not including, tradingOffTo. With
  // 0:30, ticks 0 to 29 refuse and tick 30 trades. A tradingOffTo at or below tradingOffFrom makes
  // the range empty.
  return terminal().ticks < broker.tradingOffFrom || terminal().ticks >= broker.tradingOffTo;
}
bool IsDllsAllowed() { return true; }

// The advisor's own chart (0: the current one); the tester without its visual mode has none.
long long ChartGetInteger(long long chart, int property, int) {
  // Any other chart or property answers 0.
  if (chart != 0 || property != CHART_WINDOW_HANDLE) return 0;
  return terminal().setup.chartHandle;
}

// The first chart of the symbol, which need not be the advisor's own.
int WindowHandle(string symbol, int) {
  // Only the advisor's symbol has a chart, and a nonzero earlierChartHandle is answered ahead of
  // the advisor's own.
  if (!(symbol == Symbol())) return 0;
  const TerminalSetup& setup = terminal().setup;
  return setup.earlierChartHandle ? setup.earlierChartHandle : setup.chartHandle;
}

long long SymbolInfoInteger(string symbol, int property) {
  // fail records the error and the 0 after the comma is returned. Other properties give 0 with no
  // error.
  if (!(symbol == Symbol())) return fail(ERR_UNKNOWN_SYMBOL), 0;
  if (property == SYMBOL_TRADE_EXEMODE) {
    return terminal().setup.broker.marketExecution ? SYMBOL_TRADE_EXECUTION_MARKET
                                                   : SYMBOL_TRADE_EXECUTION_INSTANT;
  }
  return 0;
}

void Sleep(int milliseconds) {
  // In the tester Sleep returns at once, so the run never pauses.
  if (!IsTesting() && milliseconds > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

bool RefreshRates() {
  Bid = market().bid();
  Ask = market().ask();
  return true;
}

double MarketInfo(string symbol, int type) {
  if (!(symbol == Symbol())) return fail(ERR_UNKNOWN_SYMBOL), 0.0;
  switch (type) {
    case MODE_POINT: return Point;
    case MODE_DIGITS: return Digits;
    // The spread is counted in whole points from the advisor's own Bid and Ask: 1.10012 − 1.10000
    // at Point 0.00001 gives 12.
    case MODE_SPREAD: return std::round((Ask - Bid) / Point);
    case MODE_STOPLEVEL: return terminal().setup.broker.stopLevel;
    case MODE_FREEZELEVEL: return terminal().setup.broker.freezeLevel;
    case MODE_TICKVALUE: {
      const BrokerRules& broker = terminal().setup.broker;
      // A negative tick value means derive it as the value per point times the points per tick.
      // Point value 1, tick size 0.00005 and Point 0.00001 give 5.
      return broker.tickValue >= 0 ? broker.tickValue
                                   : market().pointValue() * tickSize() / Point;
    }
    case MODE_TICKSIZE: return tickSize();
    case MODE_MINLOT: return terminal().setup.broker.minLot;
    case MODE_LOTSTEP: return terminal().setup.broker.lotStep;
    case MODE_MAXLOT: return terminal().setup.broker.maxLot;
  }
  return 0;
}

double AccountEquity() { return market().equity(); }

// Ten ticks a second of market time.
datetime TimeCurrent() {
  // Integer division means ticks 0 to 9 share a second. Tick 25 is therefore 2 seconds after
  // start, plus any shift.
  return terminal().setup.start + terminal().clockShift + terminal().ticks / 10;
}

int GetLastError() {
  // Reading the error clears it, so a second call answers 0 unless a new failure has happened.
  const int error = terminal().lastError;
  terminal().lastError = 0;
  return error;
}

void ExpertRemove() { terminal().removeRequested = true; }

bool EventSetMillisecondTimer(int milliseconds) {
  // A period of zero or less is refused and leaves any running timer unchanged.
  if (milliseconds <= 0) return false;
  terminal().timerMilliseconds = milliseconds;
  return true;
}

void EventKillTimer() { terminal().timerMilliseconds = 0; }

int OrdersTotal() { return static_cast<int>(market().orders().size()); }
int OrdersHistoryTotal() { return static_cast<int>(market().closedOrders().size()); }

// By ticket the pool does not matter: open orders first, then history.
bool OrderSelect(int index, int select, int pool) {
  // A position outside the list, or an unknown ticket, fails and keeps the previous selection.
  const hostsim::SimOrder* order = nullptr;
  if (select == SELECT_BY_POS) {
    const auto& list = pool == MODE_HISTORY ? market().closedOrders() : market().orders();
    if (index >= 0 && index < static_cast<int>(list.size())) order = &list[index];
  } else {
    order = market().find(index);
  }
  if (!order) return false;
  // The order is copied, so the Order functions report it as it stood when selected.
  terminal().selected = *order;
  terminal().hasSelection = true;
  return true;
}

// With nothing selected these answer zero or empty. OrderType's 0 then reads as OP_BUY.
int OrderTicket() { return selectedOrder() ? selectedOrder()->ticket : 0; }
int OrderType() { return selectedOrder() ? selectedOrder()->type : 0; }
double OrderLots() { return selectedOrder() ? selectedOrder()->lot : 0; }
double OrderOpenPrice() { return selectedOrder() ? selectedOrder()->openPrice : 0; }
double OrderStopLoss() { return selectedOrder() ? selectedOrder()->stopLoss : 0; }
double OrderTakeProfit() { return selectedOrder() ? selectedOrder()->takeProfit : 0; }
// Profit is computed by the market on each call, so unlike the other fields it follows prices
// since selection.
double OrderProfit() { return selectedOrder() ? market().profit(*selectedOrder()) : 0; }
// Swap and commission are always zero.
double OrderSwap() { return 0; }
double OrderCommission() { return 0; }
datetime OrderCloseTime() { return selectedOrder() ? selectedOrder()->closeTime : 0; }
datetime OrderOpenTime() { return selectedOrder() ? selectedOrder()->openTime : 0; }
int OrderMagicNumber() { return selectedOrder() ? selectedOrder()->magic : 0; }
string OrderSymbol() { return selectedOrder() ? Symbol() : string(); }
string OrderComment() { return selectedOrder() ? string(selectedOrder()->comment.c_str()) : string(); }

int OrderSend(string symbol, int cmd, double volume, double price, int slippage, double stoploss,
              double takeprofit, string comment, int magic, datetime, color) {
  // The request text is built before any check, so every refusal journals the same description.
  const std::string request = std::string(typeName(cmd)) + " " + lotText(volume) +
                              " at " + priceText(price) + " sl " + priceText(stoploss) +
                              " tp " + priceText(takeprofit);
  if (refusedUpFront(request)) return -1;
  // Under market execution only buy and sell skip the price check and must carry no stops. Pending
  // orders are checked as under instant execution.
  const bool marketExecution = terminal().setup.broker.marketExecution && cmd <= OP_SELL;
  // Only market orders can meet a moved quote.
  if (cmd <= OP_SELL) quoteArrives();
  int error = 0;
  // The first failing check wins, in this order: symbol, type and lot, stops under market
  // execution, requote, pending price, and finally stops and the tick grid.
  if (!(symbol == Symbol())) error = ERR_UNKNOWN_SYMBOL;
  else if (cmd < OP_BUY || cmd > OP_SELLSTOP || !validLot(volume)) error = ERR_INVALID_TRADE_VOLUME;
  else if (marketExecution && (stoploss != 0 || takeprofit != 0)) error = ERR_INVALID_STOPS;
  else if (!marketExecution && cmd <= OP_SELL &&
           !near(price, cmd == OP_BUY ? market().ask() : market().bid(), slippage * Point)) {
    // Under instant execution the price must be within slippage points of Ask for a buy or Bid for
    // a sell. Slippage 3 at Point 0.00001 allows 0.00003 either way.
    error = ERR_REQUOTE;
  }
  else if (cmd > OP_SELL && !(validPendingPrice(cmd, price) && onTickGrid(price))) {
    error = ERR_INVALID_PRICE;
  }
  else if (!validStops(cmd, price, stoploss, takeprofit) || !onTickGrid(stoploss) ||
           !onTickGrid(takeprofit)) {
    error = ERR_INVALID_STOPS;
  }
  if (error) {
    journal("refused " + request + ", error " + std::to_string(error));
    fail(error);
    return -1;
  }
  // The comment reaches the market as UTF-8.
  return openOrder(cmd, volume, price, stoploss, takeprofit, comment.utf8(), magic);
}

bool OrderModify(int ticket, double price, double stoploss, double takeprofit, datetime, color) {
  // A closed or unknown ticket fails without a journal line, before any other check.
  const hostsim::SimOrder* order = openOrder(ticket);
  if (!order) return fail(ERR_INVALID_TICKET);
  const std::string request = "modify #" + std::to_string(ticket) + " sl " + priceText(stoploss) +
                              " tp " + priceText(takeprofit);
  // Permission and scripted faults come before the freeze level.
  if (refusedUpFront(request) || refusedFrozen(*order, request)) return false;
  const bool pending = order->type > OP_SELL;
  // Only pending orders can move their open price; for a position the price argument is ignored.
  const double openPrice = pending ? price : order->openPrice;
  // A request that changes nothing fails with ERR_NO_RESULT and is not journaled.
  if (order->stopLoss == stoploss && order->takeProfit == takeprofit && order->openPrice == openPrice) {
    return fail(ERR_NO_RESULT);
  }
  if ((pending && !validPendingPrice(order->type, price)) ||
      !validStops(order->type, openPrice, stoploss, takeprofit) || !onTickGrid(stoploss) ||
      !onTickGrid(takeprofit)) {
    journal("refused to modify #" + std::to_string(ticket) + " sl " + priceText(stoploss) +
            " tp " + priceText(takeprofit) + " price " + priceText(price));
    // A bad pending price is reported ahead of bad stops.
    return fail(pending && !validPendingPrice(order->type, price) ? ERR_INVALID_PRICE : ERR_INVALID_STOPS);
  }
  market().modify(ticket, stoploss, takeprofit, openPrice);
  journal("modified #" + std::to_string(ticket) + " sl " + priceText(stoploss) + " tp " +
          priceText(takeprofit) + " price " + priceText(openPrice));
  return true;
}

bool OrderClose(int ticket, double lots, double price, int slippage, color) {
  const hostsim::SimOrder* order = openOrder(ticket);
  // Pending orders cannot be closed, only deleted, and get the same error as an unknown ticket.
  if (!order || order->type > OP_SELL) return fail(ERR_INVALID_TICKET);
  const std::string request = "close #" + std::to_string(ticket);
  if (refusedUpFront(request) || refusedFrozen(*order, request)) return false;
  if (terminal().setup.broker.fifo) {
    for (const hostsim::SimOrder& other : market().orders()) {
      // Any open position opened earlier, or at the same time with a lower ticket, blocks the
      // close. Pending orders never block it.
      const bool older = other.openTime < order->openTime ||
                         (other.openTime == order->openTime && other.ticket < order->ticket);
      if (other.type <= OP_SELL && older) {
        journal("refused close #" + std::to_string(ticket) + ", error " +
                std::to_string(ERR_TRADE_PROHIBITED_BY_FIFO) + ": #" +
                std::to_string(other.ticket) + " is older");
        return fail(ERR_TRADE_PROHIBITED_BY_FIFO);
      }
    }
  }
  // The lot must be valid and no more than the position's own; a smaller lot closes part of it.
  if (!validLot(lots) || lots > order->lot + 1e-9) return fail(ERR_INVALID_TRADE_VOLUME);
  // The quote moves only after the volume checks pass, so a refused volume does not use it up.
  quoteArrives();
  // A buy closes at Bid and a sell at Ask, within the slippage.
  if (!near(price, order->type == OP_BUY ? market().bid() : market().ask(), slippage * Point)) {
    return fail(ERR_REQUOTE);
  }
  const BrokerRules& broker = terminal().setup.broker;
  // close returns the ticket of what remains after a part close, and it is journaled only when
  // above 0.
  const int rest = market().close(ticket, lots, broker.restKeepsComment, broker.restLate);
  journal("closed " + lotText(lots) + " of #" + std::to_string(ticket) + " at " +
          priceText(price) + (rest > 0 ? ", rest #" + std::to_string(rest) : std::string()));
  return true;
}

bool OrderDelete(int ticket, color) {
  const hostsim::SimOrder* order = openOrder(ticket);
  if (!order) return fail(ERR_INVALID_TICKET);
  const std::string request = "delete #" + std::to_string(ticket);
  if (refusedUpFront(request) || refusedFrozen(*order, request)) return false;
  // Even after the checks pass, the market itself may find no order to remove.
  if (!market().remove(ticket)) return fail(ERR_INVALID_TICKET);
  journal("deleted #" + std::to_string(ticket));
  return true;
}

}  // namespace ztm::mql4
