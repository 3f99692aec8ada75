/*
 * Simulates an MQL5 terminal and its trade server for one advisor. A single process-wide Terminal
 * holds the tick count, the balance, the open positions and the pending orders, and the advisor's
 * built-in calls read or change it. OrderSend passes each request through refusal, which returns a
 * trade server retcode or 0, and then applies it; market deals go through deal, which opens,
 * grows, shrinks or turns over positions depending on whether the account nets or hedges. nextTick
 * moves the clock and the market, then fills pending orders that were reached and closes positions
 * whose stop or target was hit. attachTerminal must run first, because it resets all state and
 * sets the market every price is read from.
 */
#include "tools/ztm-host/Mql5Terminal.h"

#include <chrono>
#include <cmath>
#include <map>
#include <thread>

namespace ztm::mql5 {

namespace {

// Left in lastError when PositionSelectByTicket or OrderSelect finds no such ticket.
constexpr int ERR_TRADE_POSITION_NOT_FOUND = 4753, ERR_TRADE_ORDER_NOT_FOUND = 4754;

// Only one instance exists, reached through terminal(). ticks counts nextTick calls and drives
// TimeCurrent. nextTicket numbers orders, deals and positions alike. balance changes only when
// closePart realises profit.
struct Terminal {
  TerminalSetup setup;
  int ticks = 0;
  ulong nextTicket = 0;
  double balance = 10000;
  std::vector<HeldTrade> positions, orders;
  // PositionSelectByTicket and OrderSelect copy what they select, as the terminal does.
  HeldTrade position, order;
  // Set only by the two select-by-ticket functions; ResetLastError clears it.
  int lastError = 0;
  bool removeRequested = false;
  int timerMilliseconds = 0;
  // Global variables live in memory, keyed by the name's UTF-16 text; they are lost when the
  // process ends.
  std::map<std::u16string, double> globals;
};

// A function-local static, so the state exists before the first call and is shared by every
// caller.
Terminal& terminal() {
  static Terminal instance;
  return instance;
}

// Dereferences the setup's market pointer, so every price function needs attachTerminal to have
// set a market first.
hostsim::SimulatedMarket& market() { return *terminal().setup.market; }
ServerRules& server() { return terminal().setup.server; }
double bid() { return market().bid(); }
double ask() { return market().ask(); }

const char* typeName(int type) {
  static const char* names[] = {"buy", "sell", "buy-limit", "sell-limit", "buy-stop", "sell-stop"};
  return type >= 0 && type <= 5 ? names[type] : "unknown";
}
// Even order types are buys: buy, buy-limit and buy-stop are 0, 2 and 4.
bool isBuy(int type) { return type % 2 == 0; }
std::string priceText(double value) { return DoubleToString(value, Digits()).utf8(); }
std::string lotText(double lots) { return DoubleToString(lots, 2).utf8(); }
void journal(const std::string& line) { mql4::printLine("broker: " + line); }

double profit(const HeldTrade& position) {
  const double exit = isBuy(position.type) ? bid() : ask();
  const double points = (exit - position.price) * (isBuy(position.type) ? 1 : -1) / Point();
  return points * market().pointValue() * position.volume;
}

std::string describe(const HeldTrade& trade) {
  return "#" + std::to_string(trade.ticket) + " " + typeName(trade.type) + " " +
         lotText(trade.volume) + " at " + priceText(trade.price) + " sl " + priceText(trade.sl) +
         " tp " + priceText(trade.tp) + " magic " + std::to_string(trade.magic);
}

// After every change: what the server holds, one line, for the journal's reader.
void journalHoldings() {
  std::string line = "holds positions [";
  for (const HeldTrade& position : terminal().positions) line += " " + describe(position) + ";";
  line += " ] orders [";
  for (const HeldTrade& order : terminal().orders) line += " " + describe(order) + ";";
  journal(line + " ]");
}

// Returns a pointer into the vector. Any push_back or erase on that list invalidates it, so
// callers use it before changing the list.
HeldTrade* findIn(std::vector<HeldTrade>& list, ulong ticket) {
  for (HeldTrade& trade : list) {
    if (trade.ticket == ticket) return &trade;
  }
  return nullptr;
}

// Removes the first trade with the ticket only; a missing ticket leaves the list unchanged.
void erase(std::vector<HeldTrade>& list, ulong ticket) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->ticket == ticket) {
      list.erase(it);
      return;
    }
  }
}

// An absolute tolerance, so a request repeating the held values up to rounding counts as no
// change.
bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Checks the volume against the lot range and the lot grid. With lotStep 0.01, 0.03 gives steps
// close to 3 and passes, while 0.015 gives 1.5 and is refused.
bool validVolume(double volume) {
  const double steps = volume / server().lotStep;
  return volume >= server().minLot - 1e-9 && volume <= server().maxLot + 1e-9 &&
         std::fabs(steps - std::round(steps)) < 1e-6;
}

// At least the stop level away, on the right side of `from` (the price a position closes at, or
// a pending order's own price).
bool validStops(bool buy, double from, double sl, double tp) {
  // Half a point is taken off so that a stop exactly at the stop level passes. With stopLevel 10
  // and Point 0.00001 the gap is 0.000095, so a buy closing at bid 1.10000 may have its stop at
  // 1.09990.
  const double gap = server().stopLevel * Point() - Point() / 2;
  if (buy) return (sl == 0 || sl < from - gap) && (tp == 0 || tp > from + gap);
  return (sl == 0 || sl > from + gap) && (tp == 0 || tp < from - gap);
}

// A limit must lie beyond the stop level on the favourable side of the price it fills against, and
// a stop on the other side. Buys are measured from ask, sells from bid.
bool validPendingPrice(int type, double price) {
  const double gap = server().stopLevel * Point() - Point() / 2;
  switch (type) {
    case ORDER_TYPE_BUY_LIMIT: return price < ask() - gap;
    case ORDER_TYPE_BUY_STOP: return price > ask() + gap;
    case ORDER_TYPE_SELL_LIMIT: return price > bid() + gap;
    case ORDER_TYPE_SELL_STOP: return price < bid() - gap;
  }
  // Reached only by market order types, which have no pending price, so they are refused.
  return false;
}

// Within the freeze level nothing of the trade changes: a position whose stop or target is that
// close to its closing price, a pending order whose price is that close to the market.
bool frozen(const HeldTrade& trade, bool position) {
  if (server().freezeLevel <= 0) return false;
  // Half a point is added so that exactly freezeLevel points counts as frozen. With freezeLevel 5
  // a stop 5 points from the exit is frozen, one 6 points away is not.
  const double reach = server().freezeLevel * Point() + Point() / 2;
  if (!position) {
    return std::fabs(trade.price - (isBuy(trade.type) ? ask() : bid())) <= reach;
  }
  const double exit = isBuy(trade.type) ? bid() : ask();
  return (trade.sl != 0 && std::fabs(exit - trade.sl) <= reach) ||
         (trade.tp != 0 && std::fabs(exit - trade.tp) <= reach);
}

// A market deal's filling must be one the symbol allows; RETURN only where it allows neither
// FOK nor IOC.
bool fillingAllowed(ENUM_ORDER_TYPE_FILLING filling) {
  const int flags = server().fillingFlags;
  switch (filling) {
    case ORDER_FILLING_FOK: return (flags & SYMBOL_FILLING_FOK) != 0;
    case ORDER_FILLING_IOC: return (flags & SYMBOL_FILLING_IOC) != 0;
    // RETURN is valid only when the symbol allows neither flag, as the header's flag comment says.
    case ORDER_FILLING_RETURN: return flags == 0;
  }
  return false;
}

// Realises profit on the closed volume only and adds it to the balance. The rest's volume is
// rounded to 8 places, so that 0.3 minus 0.1 leaves a clean 0.2 that the 1e-9 checks in deal can
// compare.
void closePart(HeldTrade& position, double volume, double price) {
  const double points = (price - position.price) * (isBuy(position.type) ? 1 : -1) / Point();
  terminal().balance += points * market().pointValue() * volume;
  position.volume = NormalizeDouble(position.volume - volume, 8);
}

// A deal of `type` and `volume` at `price`: on a hedging account a new position, or the part of
// `closing` it closes; on a netting account merged into the symbol's one position, which it
// grows, shrinks, closes or turns over (the excess volume, at the deal's price, keeping the
// position's ticket; its magic number and stops become the deal's).
void deal(ulong orderTicket, int type, double volume, double price, double sl, double tp,
          ulong magic, const string& comment, ulong closing, MqlTradeResult& result) {
  // The deal gets its own ticket. When a position opens it takes orderTicket, so a market
  // OrderSend uses two tickets: with nextTicket at 100, the order and position are 100 and the
  // deal is 101.
  const ulong dealTicket = terminal().nextTicket++;
  result.deal = dealTicket;
  result.order = orderTicket;
  result.volume = volume;
  result.price = price;
  HeldTrade* position = closing ? findIn(terminal().positions, closing) : nullptr;
  // On a netting account the symbol has at most one position, so any deal without an explicit
  // closing ticket merges into the front one.
  if (server().netting && !position && !terminal().positions.empty()) {
    position = &terminal().positions.front();
  }
  journal("deal #" + std::to_string(dealTicket) + " " + typeName(type) + " " + lotText(volume) +
          " at " + priceText(price) + " order #" + std::to_string(orderTicket));
  if (!position) {
    HeldTrade opened{orderTicket, type, volume, price, sl, tp, magic, TimeCurrent(), comment};
    terminal().positions.push_back(opened);
    journal("opened " + describe(opened) + " comment \"" + comment.utf8() + "\"");
    return;
  }
  // Same direction: a volume-weighted average price. For 0.10 at 1.10000 plus 0.20 at 1.10030 the
  // result is 0.33006 / 0.30 = 1.10020, rounded to the symbol's digits. Zero stops in the deal
  // keep the position's own.
  if (isBuy(position->type) == isBuy(type)) {
    const double total = position->volume + volume;
    position->price = NormalizeDouble((position->price * position->volume + price * volume) / total,
                                      Digits());
    position->volume = total;
    if (sl != 0) position->sl = sl;
    if (tp != 0) position->tp = tp;
    journal("added to " + describe(*position));
    return;
  }
  // Opposite direction: closes as much as both volumes allow, at the deal's price.
  const double closed = std::min(volume, position->volume);
  const ulong ticket = position->ticket;
  closePart(*position, closed, price);
  journal("closed " + lotText(closed) + " of #" + std::to_string(ticket) + " at " + priceText(price));
  // Anything left over 1e-9 stays open under the same ticket.
  if (position->volume > 1e-9) return;
  const double excess = NormalizeDouble(volume - closed, 8);
  // Only netting gets here with excess, since refusal keeps a hedging close within the position's
  // volume. For example, a sell of 0.30 against a buy of 0.10 leaves a sell of 0.20 at the deal's
  // price, with the old ticket.
  if (excess > 1e-9) {
    *position = HeldTrade{ticket, type, excess, price, sl, tp, magic, TimeCurrent(), comment};
    journal("turned over " + describe(*position));
    return;
  }
  erase(terminal().positions, ticket);
}

// Trading is off for ticks in [tradingOffFrom, tradingOffTo); with both at 0 it is never off.
bool tradeAllowed() {
  const TerminalSetup& setup = terminal().setup;
  return terminal().ticks < setup.tradingOffFrom || terminal().ticks >= setup.tradingOffTo;
}

// Returns 0 when the request may go ahead, else the retcode. The checks run in order and the first
// failure wins.
uint refusal(const MqlTradeRequest& request) {
  // The terminal itself refuses an advisor's request while Algo Trading is off.
  if (!tradeAllowed()) return TRADE_RETCODE_CLIENT_DISABLES_AT;
  if (!(request.symbol == Symbol())) return TRADE_RETCODE_INVALID;
  // The fault counters are used only once trading is on and the symbol matches. With faultAfter 2
  // and faultCount 1, two requests pass this step, the third gets faultRetcode, and the fourth
  // passes again.
  if (server().faultAfter > 0) {
    --server().faultAfter;
  } else if (server().faultCount > 0) {
    --server().faultCount;
    return server().faultRetcode;
  }
  switch (request.action) {
    case TRADE_ACTION_DEAL: {
      HeldTrade* closing = nullptr;
      if (request.position) {
        closing = findIn(terminal().positions, request.position);
        if (!closing) return TRADE_RETCODE_POSITION_CLOSED;
        // A close must be on the opposite side of the position it names.
        if (isBuy(closing->type) == isBuy(request.type)) return TRADE_RETCODE_INVALID;
        if (request.volume > closing->volume + 1e-9) return TRADE_RETCODE_INVALID_CLOSE_VOLUME;
        if (frozen(*closing, true)) return TRADE_RETCODE_FROZEN;
      }
      // Pending types sent as a market deal are refused here with the volume retcode.
      if (request.type > ORDER_TYPE_SELL || !validVolume(request.volume)) {
        return TRADE_RETCODE_INVALID_VOLUME;
      }
      if (!fillingAllowed(request.type_filling)) return TRADE_RETCODE_INVALID_FILL;
      // Stops are checked only when opening, against the price the new position would close at:
      // bid for a buy, ask for a sell. Closing deals carry no stops to check.
      if (!closing && !validStops(request.type == ORDER_TYPE_BUY,
                                  request.type == ORDER_TYPE_BUY ? bid() : ask(), request.sl,
                                  request.tp)) {
        return TRADE_RETCODE_INVALID_STOPS;
      }
      return 0;
    }
    case TRADE_ACTION_PENDING:
      if (request.type < ORDER_TYPE_BUY_LIMIT || request.type > ORDER_TYPE_SELL_STOP ||
          !validVolume(request.volume)) {
        return TRADE_RETCODE_INVALID_VOLUME;
      }
      // Pending orders always accept RETURN; any other filling must be one the symbol allows.
      if (request.type_filling != ORDER_FILLING_RETURN && !fillingAllowed(request.type_filling)) {
        return TRADE_RETCODE_INVALID_FILL;
      }
      if (!validPendingPrice(request.type, request.price)) return TRADE_RETCODE_INVALID_PRICE;
      if (!validStops(isBuy(request.type), request.price, request.sl, request.tp)) {
        return TRADE_RETCODE_INVALID_STOPS;
      }
      return 0;
    case TRADE_ACTION_SLTP: {
      HeldTrade* position = findIn(terminal().positions, request.position);
      if (!position) return TRADE_RETCODE_POSITION_CLOSED;
      if (frozen(*position, true)) return TRADE_RETCODE_FROZEN;
      // Repeating the position's current stop and target is refused before they are checked
      // against the stop level.
      if (near(position->sl, request.sl) && near(position->tp, request.tp)) {
        return TRADE_RETCODE_NO_CHANGES;
      }
      const bool buy = isBuy(position->type);
      // Measured from the price the position closes at, as when it was opened.
      return validStops(buy, buy ? bid() : ask(), request.sl, request.tp) ? 0
                                                                          : TRADE_RETCODE_INVALID_STOPS;
    }
    case TRADE_ACTION_MODIFY: {
      HeldTrade* order = findIn(terminal().orders, request.order);
      if (!order) return TRADE_RETCODE_INVALID;
      if (frozen(*order, false)) return TRADE_RETCODE_FROZEN;
      if (near(order->price, request.price) && near(order->sl, request.sl) &&
          near(order->tp, request.tp)) {
        return TRADE_RETCODE_NO_CHANGES;
      }
      // The new price must still be valid for the order's own type, and the stops are measured
      // from that new price.
      if (!validPendingPrice(order->type, request.price)) return TRADE_RETCODE_INVALID_PRICE;
      return validStops(isBuy(order->type), request.price, request.sl, request.tp)
                 ? 0
                 : TRADE_RETCODE_INVALID_STOPS;
    }
    case TRADE_ACTION_REMOVE: {
      HeldTrade* order = findIn(terminal().orders, request.order);
      if (!order) return TRADE_RETCODE_INVALID;
      return frozen(*order, false) ? TRADE_RETCODE_FROZEN : 0;
    }
    default: return TRADE_RETCODE_INVALID;
  }
}

// Built before the refusal check, so refused and accepted requests appear in the journal in the
// same words.
std::string requestText(const MqlTradeRequest& request) {
  switch (request.action) {
    case TRADE_ACTION_DEAL:
      return std::string(typeName(request.type)) + " " + lotText(request.volume) +
             (request.position ? " closing #" + std::to_string(request.position) : std::string()) +
             " sl " + priceText(request.sl) + " tp " + priceText(request.tp) + " filling " +
             std::to_string(request.type_filling);
    case TRADE_ACTION_PENDING:
      return std::string(typeName(request.type)) + " " + lotText(request.volume) + " at " +
             priceText(request.price) + " sl " + priceText(request.sl) + " tp " +
             priceText(request.tp);
    case TRADE_ACTION_SLTP:
      return "modify position #" + std::to_string(request.position) + " sl " +
             priceText(request.sl) + " tp " + priceText(request.tp);
    case TRADE_ACTION_MODIFY:
      return "modify order #" + std::to_string(request.order) + " at " + priceText(request.price) +
             " sl " + priceText(request.sl) + " tp " + priceText(request.tp);
    case TRADE_ACTION_REMOVE: return "delete #" + std::to_string(request.order);
    default: return "action " + std::to_string(request.action);
  }
}

void fillPendingOrders() {
  // i advances only when the order stays. An erase shifts the next order into slot i.
  for (std::size_t i = 0; i < terminal().orders.size();) {
    // A copy, because the erase below destroys the element that a reference would point to.
    const HeldTrade order = terminal().orders[i];
    // The last branch covers sell-stop; market types are never stored in orders.
    const bool reached = order.type == ORDER_TYPE_BUY_LIMIT   ? ask() <= order.price
                         : order.type == ORDER_TYPE_BUY_STOP  ? ask() >= order.price
                         : order.type == ORDER_TYPE_SELL_LIMIT ? bid() >= order.price
                                                               : bid() <= order.price;
    if (!reached) {
      ++i;
      continue;
    }
    terminal().orders.erase(terminal().orders.begin() + static_cast<long>(i));
    // A limit fills at its price; a stop becomes a market order, filled at the market, which
    // may have gapped past it.
    const bool stop = order.type >= ORDER_TYPE_BUY_STOP;
    const double price = !stop ? order.price : isBuy(order.type) ? ask() : bid();
    MqlTradeResult result;
    deal(order.ticket, isBuy(order.type) ? ORDER_TYPE_BUY : ORDER_TYPE_SELL, order.volume, price,
         order.sl, order.tp, order.magic, order.comment, 0, result);
    journalHoldings();
  }
}

// Runs after pending fills in nextTick, so an order filled this tick whose stop is already crossed
// closes on the same tick.
void closeStoppedPositions() {
  for (std::size_t i = 0; i < terminal().positions.size();) {
    const HeldTrade position = terminal().positions[i];
    const bool buy = isBuy(position.type);
    // The close happens at the current exit price, not at the stop or target, so a price gap fills
    // past the level.
    const double exit = buy ? bid() : ask();
    const bool hit = (position.sl != 0 && (buy ? exit <= position.sl : exit >= position.sl)) ||
                     (position.tp != 0 && (buy ? exit >= position.tp : exit <= position.tp));
    if (!hit) {
      ++i;
      continue;
    }
    MqlTradeResult result;
    // The whole volume closes against the position's ticket, so deal erases it and i stays where
    // it is.
    deal(terminal().nextTicket++, buy ? ORDER_TYPE_SELL : ORDER_TYPE_BUY, position.volume, exit, 0,
         0, position.magic, "", position.ticket, result);
    journalHoldings();
  }
}

// Returns null for any index outside the list, which the Get-by-index functions turn into ticket
// 0.
const HeldTrade* at(const std::vector<HeldTrade>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

}  // namespace

void attachTerminal(const TerminalSetup& setup) {
  // Overwriting with a fresh Terminal clears positions, orders, globals and the timer, and sets
  // the balance back to 10000 and ticks to 0.
  terminal() = Terminal();
  terminal().setup = setup;
  terminal().nextTicket = setup.server.firstTicket;
  mql4::setJournal(setup.journal);
  // The earlier buy fills at ask at the start time; with magic 0 it carries the comment "by hand".
  if (setup.server.manualBuy > 0) {
    MqlTradeResult result;
    const ulong magic = setup.server.manualMagic;
    deal(terminal().nextTicket++, ORDER_TYPE_BUY, setup.server.manualBuy, ask(), 0, 0, magic,
         magic ? "" : "by hand", 0, result);
    journalHoldings();
  }
}

void nextTick() {
  // The tick count goes up first, so the market's time is set to the new tick's time before it
  // steps.
  ++terminal().ticks;
  market().setTime(TimeCurrent());
  market().step();
  fillPendingOrders();
  closeStoppedPositions();
}

bool removeRequested() { return terminal().removeRequested; }
int timerMilliseconds() { return terminal().timerMilliseconds; }
const std::vector<HeldTrade>& positions() { return terminal().positions; }
const std::vector<HeldTrade>& pendingOrders() { return terminal().orders; }

string Symbol() { return terminal().setup.symbol; }
int Digits() { return terminal().setup.digits; }
double Point() { return market().point(); }
int MQLInfoInteger(ENUM_MQL_INFO_INTEGER property) {
  switch (property) {
    case MQL_TESTER: return terminal().setup.testing;
    // Both this and TerminalInfoInteger follow the same trading-off window that refusal checks.
    case MQL_TRADE_ALLOWED: return tradeAllowed();
    case MQL_DLLS_ALLOWED: return 1;
  }
  return 0;
}
int TerminalInfoInteger(ENUM_TERMINAL_INFO_INTEGER property) {
  return property == TERMINAL_TRADE_ALLOWED && tradeAllowed();
}

long long ChartGetInteger(long long chart, ENUM_CHART_PROPERTY_INTEGER property, int) {
  // Only the current chart, id 0, has a window handle; any other id or property gives 0.
  return chart == 0 && property == CHART_WINDOW_HANDLE ? terminal().setup.chartHandle : 0;
}

double SymbolInfoDouble(string symbol, ENUM_SYMBOL_INFO_DOUBLE property) {
  // Any symbol other than the chart's gives 0 for every property.
  if (!(symbol == Symbol())) return 0;
  switch (property) {
    case SYMBOL_BID: return bid();
    case SYMBOL_ASK: return ask();
    case SYMBOL_POINT: return Point();
    case SYMBOL_VOLUME_MIN: return server().minLot;
    case SYMBOL_VOLUME_MAX: return server().maxLot;
    case SYMBOL_VOLUME_STEP: return server().lotStep;
    // Tick size is reported as the point, and tick value as the market's point value per lot.
    case SYMBOL_TRADE_TICK_SIZE: return Point();
    case SYMBOL_TRADE_TICK_VALUE: return market().pointValue();
  }
  return 0;
}

long long SymbolInfoInteger(string symbol, ENUM_SYMBOL_INFO_INTEGER property) {
  if (!(symbol == Symbol())) return 0;
  switch (property) {
    case SYMBOL_DIGITS: return Digits();
    case SYMBOL_TRADE_STOPS_LEVEL: return server().stopLevel;
    case SYMBOL_TRADE_FREEZE_LEVEL: return server().freezeLevel;
    case SYMBOL_FILLING_MODE: return server().fillingFlags;
  }
  return 0;
}

long long AccountInfoInteger(ENUM_ACCOUNT_INFO_INTEGER property) {
  if (property != ACCOUNT_MARGIN_MODE) return 0;
  return server().netting ? ACCOUNT_MARGIN_MODE_RETAIL_NETTING : ACCOUNT_MARGIN_MODE_RETAIL_HEDGING;
}

double AccountInfoDouble(ENUM_ACCOUNT_INFO_DOUBLE property) {
  // Any property other than ACCOUNT_EQUITY returns the balance; equity adds every open position's
  // profit at current prices.
  double equity = terminal().balance;
  if (property == ACCOUNT_EQUITY) {
    for (const HeldTrade& position : terminal().positions) equity += profit(position);
  }
  return equity;
}

// Ten ticks a second of market time.
datetime TimeCurrent() { return terminal().setup.start + terminal().ticks / 10; }

void Sleep(int milliseconds) {
  if (!terminal().setup.testing && milliseconds > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

int GetLastError() { return terminal().lastError; }
void ResetLastError() { terminal().lastError = 0; }
void ExpertRemove() { terminal().removeRequested = true; }

bool EventSetMillisecondTimer(int milliseconds) {
  // A zero or negative period is refused and leaves any earlier timer running.
  if (milliseconds <= 0) return false;
  terminal().timerMilliseconds = milliseconds;
  return true;
}
void EventKillTimer() { terminal().timerMilliseconds = 0; }

bool GlobalVariableCheck(string name) { return terminal().globals.count(name.text()) != 0; }
double GlobalVariableGet(string name) {
  auto found = terminal().globals.find(name.text());
  return found == terminal().globals.end() ? 0 : found->second;
}
datetime GlobalVariableSet(string name, double value) {
  terminal().globals[name.text()] = value;
  // Returns the current market time, as the time of the set.
  return TimeCurrent();
}

int PositionsTotal() { return static_cast<int>(terminal().positions.size()); }

ulong PositionGetTicket(int index) {
  const HeldTrade* position = at(terminal().positions, index);
  if (!position) return 0;
  // Copies the position into the selection, so later PositionGet calls read this snapshot even
  // when the held position changes afterwards.
  terminal().position = *position;
  return position->ticket;
}

bool PositionSelectByTicket(ulong ticket) {
  const HeldTrade* position = findIn(terminal().positions, ticket);
  if (!position) {
    terminal().lastError = ERR_TRADE_POSITION_NOT_FOUND;
    return false;
  }
  terminal().position = *position;
  return true;
}

// Every PositionGet function reads the last snapshot taken by PositionGetTicket or
// PositionSelectByTicket, not the live list.
long long PositionGetInteger(ENUM_POSITION_PROPERTY_INTEGER property) {
  const HeldTrade& position = terminal().position;
  switch (property) {
    case POSITION_TICKET: return static_cast<long long>(position.ticket);
    case POSITION_TIME: return position.time;
    case POSITION_TYPE: return isBuy(position.type) ? POSITION_TYPE_BUY : POSITION_TYPE_SELL;
    case POSITION_MAGIC: return static_cast<long long>(position.magic);
  }
  return 0;
}

double PositionGetDouble(ENUM_POSITION_PROPERTY_DOUBLE property) {
  const HeldTrade& position = terminal().position;
  switch (property) {
    case POSITION_VOLUME: return position.volume;
    case POSITION_PRICE_OPEN: return position.price;
    case POSITION_SL: return position.sl;
    case POSITION_TP: return position.tp;
    case POSITION_SWAP: return 0;
    case POSITION_PROFIT: return profit(position);
  }
  return 0;
}

string PositionGetString(ENUM_POSITION_PROPERTY_STRING property) {
  // Any property other than POSITION_SYMBOL returns the comment.
  return property == POSITION_SYMBOL ? Symbol() : terminal().position.comment;
}

int OrdersTotal() { return static_cast<int>(terminal().orders.size()); }

ulong OrderGetTicket(int index) {
  const HeldTrade* order = at(terminal().orders, index);
  if (!order) return 0;
  // Copies the order into the selection, just as PositionGetTicket does for positions.
  terminal().order = *order;
  return order->ticket;
}

bool OrderSelect(ulong ticket) {
  const HeldTrade* order = findIn(terminal().orders, ticket);
  if (!order) {
    terminal().lastError = ERR_TRADE_ORDER_NOT_FOUND;
    return false;
  }
  terminal().order = *order;
  return true;
}

long long OrderGetInteger(ENUM_ORDER_PROPERTY_INTEGER property) {
  const HeldTrade& order = terminal().order;
  switch (property) {
    case ORDER_TICKET: return static_cast<long long>(order.ticket);
    case ORDER_TIME_SETUP: return order.time;
    case ORDER_TYPE: return order.type;
    case ORDER_MAGIC: return static_cast<long long>(order.magic);
  }
  return 0;
}

double OrderGetDouble(ENUM_ORDER_PROPERTY_DOUBLE property) {
  const HeldTrade& order = terminal().order;
  switch (property) {
    case ORDER_VOLUME_CURRENT: return order.volume;
    case ORDER_PRICE_OPEN: return order.price;
    case ORDER_SL: return order.sl;
    case ORDER_TP: return order.tp;
  }
  return 0;
}

string OrderGetString(ENUM_ORDER_PROPERTY_STRING property) {
  // Any property other than ORDER_SYMBOL returns the comment.
  return property == ORDER_SYMBOL ? Symbol() : terminal().order.comment;
}

bool OrderSend(const MqlTradeRequest& request, MqlTradeResult& result) {
  // The result is reset first, so nothing from an earlier call remains. Bid and ask are filled
  // even when the request is refused.
  result = MqlTradeResult{};
  result.bid = bid();
  result.ask = ask();
  const std::string text = requestText(request);
  if (const uint refused = refusal(request)) {
    result.retcode = refused;
    journal("refused " + text + ", retcode " + std::to_string(refused));
    return false;
  }
  switch (request.action) {
    case TRADE_ACTION_DEAL: {
      // Market execution: at the server's price, whatever the request's.
      const double price = request.type == ORDER_TYPE_BUY ? ask() : bid();
      deal(terminal().nextTicket++, request.type, request.volume, price, request.sl, request.tp,
           request.magic, request.comment, request.position, result);
      result.retcode = TRADE_RETCODE_DONE;
      break;
    }
    case TRADE_ACTION_PENDING: {
      HeldTrade order{terminal().nextTicket++, request.type, request.volume, request.price,
                      request.sl, request.tp, request.magic, TimeCurrent(), request.comment};
      terminal().orders.push_back(order);
      journal("opened " + describe(order) + " comment \"" + request.comment.utf8() + "\"");
      result.order = order.ticket;
      result.retcode = TRADE_RETCODE_PLACED;
      break;
    }
    case TRADE_ACTION_SLTP: {
      // The dereference relies on refusal having already confirmed that this ticket exists.
      HeldTrade& position = *findIn(terminal().positions, request.position);
      position.sl = request.sl;
      position.tp = request.tp;
      journal("modified " + describe(position));
      result.retcode = TRADE_RETCODE_DONE;
      break;
    }
    case TRADE_ACTION_MODIFY: {
      HeldTrade& order = *findIn(terminal().orders, request.order);
      order.price = request.price;
      order.sl = request.sl;
      order.tp = request.tp;
      journal("modified " + describe(order));
      result.order = order.ticket;
      result.retcode = TRADE_RETCODE_DONE;
      break;
    }
    // Only TRADE_ACTION_REMOVE reaches this branch, because refusal rejects every other action not
    // handled above.
    default:
      erase(terminal().orders, request.order);
      journal("deleted #" + std::to_string(request.order));
      result.retcode = TRADE_RETCODE_DONE;
      break;
  }
  // Runs only when the request succeeded; refused requests return before this line and log only
  // their refusal line.
  journalHoldings();
  return true;
}

}  // namespace ztm::mql5
