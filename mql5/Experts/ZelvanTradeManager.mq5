//+------------------------------------------------------------------+
//| ZelvanTradeManager.mq5: the Expert Advisor that drives the panel |
//| in MetaTrader 5. It opens the panel in its chart, hands it every |
//| tick and its own positions and pending orders, and carries out   |
//| what the trader asks for: orders, closes, order commands,        |
//| trailing stop, break-even, global stop loss and take profit,     |
//| timed actions and partial closes.                                |
//| Written in the part of MQL5 that is also C++, so the project's   |
//| simulated terminal runs this very file.                          |
//| Own trades: positions and pending orders of the chart's symbol   |
//| whose magic number is MagicNumber. On a netting account the      |
//| symbol has one position; it is the panel's while its magic       |
//| number (that of the deal that opened or last turned it over) is  |
//| MagicNumber. A close or partial close sends the opposite deal    |
//| for the position's volume or part, naming the position.          |
//+------------------------------------------------------------------+
#ifdef __MQL5__
#property copyright "Zelvan Trade Manager"
#property version   "1.00"
#include <ZelvanTradeManager.mqh>
#endif
// The product's version (the root CMakeLists.txt's), as the MetaTrader 4 advisor has it.
#define ZTM_PRODUCT_VERSION "1.0.0"

input int    MagicNumber  = 1234; // Magic number of the panel's orders
input string SettingsName = "";   // Settings set to load (empty: the one in use)

bool   g_opened      = false; // this advisor opened the panel (not another one with the same key)
string g_panelSymbol = "";    // the key of the panel it opened: globals outlive a reinitialisation
int    g_panelMagic  = 0;
bool   g_netting     = false; // one position per symbol
int    g_ownPositions = -1;     // own positions at the last tick, to notice positions that went

#include <ZelvanTradeManagerCommon.mqh>

double BidPrice()
  {
   return SymbolInfoDouble(Symbol(), SYMBOL_BID);
  }

double AskPrice()
  {
   return SymbolInfoDouble(Symbol(), SYMBOL_ASK);
  }

// The library's tickets are 32-bit: a larger ticket gets a stand-in counting down from
// 2147483647, kept in the terminal's global variables both ways, so that it stays the same for
// every chart and across restarts.
int PanelTicket(ulong ticket)
  {
   if(ticket <= 2147483647)
      return (int)ticket;
   string name = "ZTM ticket " + IntegerToString(ticket);
   if(GlobalVariableCheck(name))
      return (int)GlobalVariableGet(name);
   double standIn = 2147483647;
   if(GlobalVariableCheck("ZTM stand-in next"))
      standIn = GlobalVariableGet("ZTM stand-in next");
   GlobalVariableSet("ZTM stand-in next", standIn - 1);
   GlobalVariableSet(name, standIn);
   GlobalVariableSet("ZTM stand-in " + DoubleToString(standIn, 0), (double)ticket);
   return (int)standIn;
  }

ulong TerminalTicket(int ticket)
  {
   string name = "ZTM stand-in " + IntegerToString(ticket);
   if(GlobalVariableCheck(name))
      return (ulong)GlobalVariableGet(name);
   return (ulong)ticket;
  }

string PriceText(double price)
  {
   return DoubleToString(price, Digits());
  }

string LotText(double lot)
  {
   return DoubleToString(lot, g_lotDigits);
  }

// Money per point and lot, read when it is used; 0 when the server gives none.
double PointValue()
  {
   double tickSize = SymbolInfoDouble(Symbol(), SYMBOL_TRADE_TICK_SIZE);
   return tickSize > 0 ? SymbolInfoDouble(Symbol(), SYMBOL_TRADE_TICK_VALUE) * Point() / tickSize : 0;
  }

// A price on the symbol's tick grid, which may be coarser than its point.
double TickPrice(double price)
  {
   double tickSize = SymbolInfoDouble(Symbol(), SYMBOL_TRADE_TICK_SIZE);
   if(tickSize > 0)
      price = MathRound(price / tickSize) * tickSize;
   return NormalizeDouble(price, Digits());
  }

// A market deal's filling: the first the symbol allows, FOK, then IOC; RETURN where it allows
// neither.
ENUM_ORDER_TYPE_FILLING MarketFilling()
  {
   int flags = (int)SymbolInfoInteger(Symbol(), SYMBOL_FILLING_MODE);
   if((flags & SYMBOL_FILLING_FOK) != 0)
      return ORDER_FILLING_FOK;
   if((flags & SYMBOL_FILLING_IOC) != 0)
      return ORDER_FILLING_IOC;
   return ORDER_FILLING_RETURN;
  }

bool Done(uint retcode)
  {
   return retcode == TRADE_RETCODE_DONE || retcode == TRADE_RETCODE_PLACED ||
          retcode == TRADE_RETCODE_DONE_PARTIAL;
  }

// Refusals after which nothing was done: the request may go again with fresh prices.
bool Retryable(uint retcode)
  {
   return retcode == TRADE_RETCODE_REQUOTE || retcode == TRADE_RETCODE_PRICE_CHANGED ||
          retcode == TRADE_RETCODE_PRICE_OFF || retcode == TRADE_RETCODE_TOO_MANY_REQUESTS;
  }

// A request, sent again after a retryable refusal, three tries in all; a deal with the price of
// the moment. True when the server did it; the last result says why not.
bool Send(MqlTradeRequest &request, MqlTradeResult &result)
  {
   for(int attempt = 0; attempt < 3; attempt++)
     {
      if(attempt > 0)
         Sleep(200);
      if(request.action == TRADE_ACTION_DEAL)
         request.price = request.type == ORDER_TYPE_BUY ? AskPrice() : BidPrice();
      bool sent = OrderSend(request, result);
      if(sent && Done(result.retcode))
         return true;
      if(!Retryable(result.retcode))
         return false;
     }
   return false;
  }

string Failure(string what, MqlTradeResult &result)
  {
   return what + " failed, retcode " + IntegerToString(result.retcode);
  }

bool IsOwnPosition()
  {
   return PositionGetString(POSITION_SYMBOL) == Symbol() &&
          PositionGetInteger(POSITION_MAGIC) == MagicNumber;
  }

bool IsOwnOrder()
  {
   return OrderGetString(ORDER_SYMBOL) == Symbol() && OrderGetInteger(ORDER_MAGIC) == MagicNumber;
  }

// Profit of the selected position in points.
int ProfitPoints()
  {
   double open = PositionGetDouble(POSITION_PRICE_OPEN);
   if(PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY)
      return (int)MathRound((BidPrice() - open) / Point());
   return (int)MathRound((open - AskPrice()) / Point());
  }

double PositionMoney()
  {
   return PositionGetDouble(POSITION_PROFIT) + PositionGetDouble(POSITION_SWAP);
  }

// Closes a part of the selected position (all of it at 100), or deletes the pending order
// `ticket`: 0 when done, -1 when the server refused, -2 when the part or the rest would be below
// the smallest lot (nothing sent). A partly closed position keeps its ticket.
int CloseTicket(ulong ticket, bool position, double percent)
  {
   string name = "#" + IntegerToString(ticket);
   MqlTradeRequest request = {};
   MqlTradeResult result = {};
   request.symbol = Symbol();
   request.magic = MagicNumber;
   if(!position)
     {
      request.action = TRADE_ACTION_REMOVE;
      request.order = ticket;
      if(!Send(request, result))
        {
         ReportRefusal(Failure("Deleting " + name, result));
         return -1;
        }
      Report("Deleted " + name, false);
      return 0;
     }
   double lots = PositionGetDouble(POSITION_VOLUME);
   double part = lots;
   if(percent < 100)
      part = NormalizeDouble(MathFloor(lots * percent / 100 / g_lotStep + 0.000001) * g_lotStep,
                             g_lotDigits);
   double left = NormalizeDouble(lots - part, g_lotDigits);
   if(part < g_minLot || (left > 0 && left < g_minLot))
     {
      Report("Closing " + DoubleToString(percent, 0) + "% of " + name + " (" + LotText(lots) +
             " lots) would leave a part below the smallest lot of " + LotText(g_minLot) +
             ": not sent", true);
      return -2;
     }
   bool buy = PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY;
   request.action = TRADE_ACTION_DEAL;
   request.position = ticket;
   request.type = buy ? ORDER_TYPE_SELL : ORDER_TYPE_BUY;
   request.volume = part;
   request.deviation = getSlippage(Symbol(), MagicNumber, buy ? 1 : 0);
   request.type_filling = MarketFilling();
   if(!Send(request, result))
     {
      ReportRefusal(Failure("Closing " + LotText(part) + " lots of " + name, result));
      return -1;
     }
   Report("Closed " + LotText(part) + " lots of " + name + " at " + PriceText(result.price), false);
   return 0;
  }

bool InBasket(int slot, int type)
  {
   return slot == ZTM_SLOT_CLOSE_ALL ||
          (slot == ZTM_SLOT_CLOSE_SELLS && type == ORDER_TYPE_SELL) ||
          (slot == ZTM_SLOT_CLOSE_BUYS && type == ORDER_TYPE_BUY) ||
          (slot == ZTM_SLOT_DELETE_PENDING_SELLS &&
           (type == ORDER_TYPE_SELL_LIMIT || type == ORDER_TYPE_SELL_STOP)) ||
          (slot == ZTM_SLOT_DELETE_PENDING_BUYS &&
           (type == ORDER_TYPE_BUY_LIMIT || type == ORDER_TYPE_BUY_STOP));
  }

// Closes the oldest own trade of the basket (first-in-first-out accounts close nothing else),
// positions before pending orders: 1 when one was closed, 0 when none is left, -1 when the
// server refused.
int CloseOldest(int slot)
  {
   ulong oldest = 0;
   datetime opened = 0;
   for(int i = 0; i < PositionsTotal(); i++)
     {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || !IsOwnPosition() || !InBasket(slot, (int)PositionGetInteger(POSITION_TYPE)))
         continue;
      datetime time = (datetime)PositionGetInteger(POSITION_TIME);
      if(oldest == 0 || time < opened || (time == opened && ticket < oldest))
        {
         oldest = ticket;
         opened = time;
        }
     }
   if(oldest != 0 && PositionSelectByTicket(oldest))
      return CloseTicket(oldest, true, 100) == 0 ? 1 : -1;
   for(int i = 0; i < OrdersTotal(); i++)
     {
      ulong ticket = OrderGetTicket(i);
      if(ticket != 0 && IsOwnOrder() && InBasket(slot, (int)OrderGetInteger(ORDER_TYPE)))
         return CloseTicket(ticket, false, 100) == 0 ? 1 : -1;
     }
   return 0;
  }

// Closes what is left of a basket; a refusal leaves the rest for the next tick.
void CloseBasket(int slot)
  {
   for(int guard = 0; guard < 100; guard++)
     {
      int closed = CloseOldest(slot);
      if(closed < 0)
         return;
      if(closed == 0)
        {
         g_baskets &= ~(1 << slot);
         if(g_baskets == 0)
            Forget("basket:");
         return;
        }
     }
  }

// A stop or target as a price: given as a price, as points from the entry, or as money at the
// lot (which needs a point value: the caller has checked there is one).
double StopPrice(double value, int unit, double entry, int direction, double lot,
                 double pointValue)
  {
   if(value == 0)
      return 0;
   if(unit == 1)
      return TickPrice(value);
   double points = value;
   if(unit == 3)
      points = value / (pointValue * lot);
   return TickPrice(entry + direction * points * Point());
  }

// Slot 0 (side 0) or 1 (side 1): an order with the parameters the panel shows for that side.
void OpenOrder(int side, bool preview)
  {
   bool buy = side == 1;
   string name = buy ? "Buy" : "Sell";
   double pending = checkPending(Symbol(), MagicNumber, side);
   int pendingUnit = checkPriceType(Symbol(), MagicNumber, 0);
   int slUnit = checkPriceType(Symbol(), MagicNumber, 1);
   int tpUnit = checkPriceType(Symbol(), MagicNumber, 2);
   double sl = getSL(Symbol(), MagicNumber, side);
   double tp = getTP(Symbol(), MagicNumber, side);
   int slippage = getSlippage(Symbol(), MagicNumber, side);
   int maxSpread = getMaxSpread(Symbol(), MagicNumber, side);
   string comment = getComment(Symbol(), MagicNumber, side);

   double bid = BidPrice(), ask = AskPrice();
   int spread = (int)MathRound((ask - bid) / Point());
   if(spread > maxSpread)
     {
      Report(name + " not sent: the spread of " + IntegerToString(spread) +
             " points is above the maximum of " + IntegerToString(maxSpread), true);
      return;
     }
   ENUM_ORDER_TYPE type = buy ? ORDER_TYPE_BUY : ORDER_TYPE_SELL;
   double price = buy ? ask : bid;
   double stopLevel = (double)SymbolInfoInteger(Symbol(), SYMBOL_TRADE_STOPS_LEVEL);
   double least = stopLevel * Point() - Point() / 2;
   if(pending != 0)
     {
      // A distance in points lies in the direction of the trade: a buy above the ask is a stop.
      if(pendingUnit == 1)
         price = TickPrice(pending);
      else
         price = TickPrice(price + (buy ? 1 : -1) * pending * Point());
      if(buy)
         type = price > ask ? ORDER_TYPE_BUY_STOP : ORDER_TYPE_BUY_LIMIT;
      else
         type = price < bid ? ORDER_TYPE_SELL_STOP : ORDER_TYPE_SELL_LIMIT;
      if(MathAbs(price - (buy ? ask : bid)) < least)
        {
         Report(name + " not sent: the pending price " + PriceText(price) +
                " is inside the server's stop level of " + DoubleToString(stopLevel, 0) +
                " points", true);
         return;
        }
     }
   double pointValue = PointValue();
   if(pointValue <= 0 && ((sl != 0 && slUnit == 3) || (tp != 0 && tpUnit == 3)))
     {
      Report(name + " not sent: the server gives no point value for " + Symbol() +
             ", so a stop loss or take profit in money cannot be placed", true);
      return;
     }
   int direction = buy ? 1 : -1;
   int slPoints = 0;
   if(sl != 0 && slUnit == 1)
      slPoints = (int)MathRound(MathAbs(price - sl) / Point());
   if(sl != 0 && slUnit == 2)
      slPoints = (int)MathRound(sl);
   double lot = NormaliseLot(getLotSize(Symbol(), MagicNumber, slPoints,
                                        AccountInfoDouble(ACCOUNT_EQUITY), pointValue, side));
   if(lot <= 0)
     {
      Report(name + " not sent: the lot is below the smallest lot of " + LotText(g_minLot), true);
      return;
     }
   double slPrice = StopPrice(sl, slUnit, price, -direction, lot, pointValue);
   double tpPrice = StopPrice(tp, tpUnit, price, direction, lot, pointValue);
   string what = LotText(lot) + " lots at " + PriceText(price) + ", stop loss " +
                 PriceText(slPrice) + ", take profit " + PriceText(tpPrice);
   // A position's stops are measured from the price it would close at, a pending order's from
   // its own price.
   double from = type == ORDER_TYPE_BUY ? bid : (type == ORDER_TYPE_SELL ? ask : price);
   if((slPrice != 0 && MathAbs(from - slPrice) < least) ||
      (tpPrice != 0 && MathAbs(from - tpPrice) < least))
     {
      Report(name + " not sent: " + what + " puts a stop inside the server's stop level of " +
             DoubleToString(stopLevel, 0) + " points", true);
      return;
     }
   if(preview)
     {
      Report("Preview, not sent: " + name + " " + what, false);
      return;
     }
   MqlTradeRequest request = {};
   MqlTradeResult result = {};
   request.symbol = Symbol();
   request.magic = MagicNumber;
   request.type = type;
   request.volume = lot;
   request.comment = comment;
   request.deviation = slippage;
   bool done = false;
   if(pending != 0)
     {
      request.action = TRADE_ACTION_PENDING;
      request.price = price;
      request.sl = slPrice;
      request.tp = tpPrice;
      request.type_filling = ORDER_FILLING_RETURN;
      request.type_time = ORDER_TIME_GTC;
      done = OrderSend(request, result) && Done(result.retcode);
     }
   else
     {
      // Stops in points or money follow the fresh price of each try.
      request.action = TRADE_ACTION_DEAL;
      request.type_filling = MarketFilling();
      for(int attempt = 0; attempt < 3 && !done; attempt++)
        {
         if(attempt > 0)
            Sleep(200);
         price = buy ? AskPrice() : BidPrice();
         request.price = price;
         request.sl = StopPrice(sl, slUnit, price, -direction, lot, pointValue);
         request.tp = StopPrice(tp, tpUnit, price, direction, lot, pointValue);
         done = OrderSend(request, result) && Done(result.retcode);
         if(!done && !Retryable(result.retcode))
            break;
        }
     }
   what = LotText(lot) + " lots at " + PriceText(request.price) + ", stop loss " +
          PriceText(request.sl) + ", take profit " + PriceText(request.tp);
   if(!done)
     {
      Report(Failure(name + " " + what, result), true);
      return;
     }
   Report(name + " #" + IntegerToString(result.order) + ": " + what, false);
  }

// New stops for a position, or a new price and stops for a pending order. `action` names an
// automated change ("Trailing stop", "Break-even"), whose refusals are told once per ticket and
// retcode; "" for the trader's own command, told every time.
void Modify(ulong ticket, bool position, double price, double stopLoss, double takeProfit,
            string action)
  {
   MqlTradeRequest request = {};
   MqlTradeResult result = {};
   request.symbol = Symbol();
   request.magic = MagicNumber;
   request.sl = TickPrice(stopLoss);
   request.tp = TickPrice(takeProfit);
   if(position)
     {
      request.action = TRADE_ACTION_SLTP;
      request.position = ticket;
     }
   else
     {
      request.action = TRADE_ACTION_MODIFY;
      request.order = ticket;
      request.price = TickPrice(price);
      request.type_time = ORDER_TIME_GTC;
     }
   string what = "#" + IntegerToString(ticket) + ": stop loss " + PriceText(stopLoss) +
                 ", take profit " + PriceText(takeProfit) + ", price " + PriceText(price);
   string fault = IntegerToString(ticket) + ":" + action + ":";
   if(!Send(request, result))
     {
      // A change that changes nothing is no failure.
      if(result.retcode == TRADE_RETCODE_NO_CHANGES)
         return;
      string text = (action == "" ? "" : action + ": ") + Failure("Modifying " + what, result);
      if(action == "" || FirstTime(fault + IntegerToString(result.retcode)))
         Report(text, true);
      else
         Print(text);
      return;
     }
   if(action != "")
      Forget(fault);
   // Every step of a trailing stop would be a box: the journal has them.
   if(action == "Trailing stop")
      Print("Modified ", what);
   else
      Report("Modified " + what, false);
  }

// A position turned round at the same volume: on a netting account one deal of twice the volume
// turns it over; on a hedging account it is closed and the opposite one opened.
void Reverse(ulong ticket)
  {
   bool buy = PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY;
   double lots = PositionGetDouble(POSITION_VOLUME);
   if(!g_netting && CloseTicket(ticket, true, 100) != 0)
      return;
   MqlTradeRequest request = {};
   MqlTradeResult result = {};
   request.action = TRADE_ACTION_DEAL;
   request.symbol = Symbol();
   request.magic = MagicNumber;
   request.type = buy ? ORDER_TYPE_SELL : ORDER_TYPE_BUY;
   request.volume = g_netting ? NormalizeDouble(2 * lots, g_lotDigits) : lots;
   request.deviation = getSlippage(Symbol(), MagicNumber, buy ? 0 : 1);
   request.type_filling = MarketFilling();
   string what = "Reversing #" + IntegerToString(ticket);
   if(Send(request, result))
      Report(what + ": " + (buy ? "sell " : "buy ") + LotText(lots) + " lots", false);
   else
      Report(Failure(what, result), true);
  }

// One command of the order table; its ticket is the panel's.
void CarryOut(string command)
  {
   ulong ticket = TerminalTicket((int)StringToInteger(StringSubstr(command, 0, StringFind(command, ";"))));
   bool position = PositionSelectByTicket(ticket);
   if(!position && !OrderSelect(ticket))
     {
      Report("Order #" + IntegerToString(ticket) + " is gone: " + command + " not carried out", true);
      return;
     }
   bool buy = position ? PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY
                       : (OrderGetInteger(ORDER_TYPE) % 2) == 0;
   double open = position ? PositionGetDouble(POSITION_PRICE_OPEN) : OrderGetDouble(ORDER_PRICE_OPEN);
   double target = position ? PositionGetDouble(POSITION_TP) : OrderGetDouble(ORDER_TP);
   double value = 0, stopLoss = 0, takeProfit = 0, price = 0;
   if(CommandValue(command, ZTM_KEY_STOP_LOSS, stopLoss))
     {
      CommandValue(command, ZTM_KEY_TAKE_PROFIT, takeProfit);
      if(position || !CommandValue(command, ZTM_KEY_OPEN_PRICE, price))
         price = open;
      Modify(ticket, position, price, stopLoss, takeProfit, "");
     }
   else
      if(CommandValue(command, ZTM_KEY_PARTIAL_CLOSE, value))
         CloseTicket(ticket, position, value);
      else
         if(CommandValue(command, ZTM_KEY_BREAK_EVEN, value))
            Modify(ticket, position, open, buy ? open + value * Point() : open - value * Point(), target,
                   "");
         else
            if(CommandValue(command, ZTM_KEY_REVERSE, value))
              {
               if(position)
                  Reverse(ticket);
               else
                  Report("#" + IntegerToString(ticket) + " is a pending order: only positions are reversed", true);
              }
            else
               Report("Unknown order command " + command, true);
  }

void SendSnapshot()
  {
   double money = 0, lots = 0;
   int points = 0, positions = 0;
   for(int i = PositionsTotal() - 1; i >= 0; i--)
     {
      if(PositionGetTicket(i) == 0 || !IsOwnPosition())
         continue;
      money += PositionMoney();
      points += ProfitPoints();
      lots += PositionGetDouble(POSITION_VOLUME);
      positions++;
     }
   // Tick values are in the account currency already: the conversion factor is 1.
   setData(Symbol(), MagicNumber, BidPrice(), AskPrice(), TimeToString(TimeCurrent(), TIME_SECONDS),
           NormalizeDouble(money, 2), points, NormalizeDouble(lots, 2), positions,
           AccountInfoDouble(ACCOUNT_EQUITY), 1.0);
  }

// The panel's mirror of the own positions and pending orders, by the panel's tickets. Returns
// how many own positions there are.
int Synchronise()
  {
   int positions = 0;
   startSynchronize(Symbol(), MagicNumber);
   for(int i = 0; i < PositionsTotal(); i++)
     {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || !IsOwnPosition())
         continue;
      actualizeOrder(Symbol(), MagicNumber, PanelTicket(ticket), (int)PositionGetInteger(POSITION_TYPE),
                     PositionGetDouble(POSITION_VOLUME), PositionGetDouble(POSITION_PRICE_OPEN),
                     PositionGetDouble(POSITION_SL), PositionGetDouble(POSITION_TP), PositionMoney(),
                     ProfitPoints());
      positions++;
     }
   for(int i = 0; i < OrdersTotal(); i++)
     {
      ulong ticket = OrderGetTicket(i);
      if(ticket == 0 || !IsOwnOrder())
         continue;
      actualizeOrder(Symbol(), MagicNumber, PanelTicket(ticket), (int)OrderGetInteger(ORDER_TYPE),
                     OrderGetDouble(ORDER_VOLUME_CURRENT), OrderGetDouble(ORDER_PRICE_OPEN),
                     OrderGetDouble(ORDER_SL), OrderGetDouble(ORDER_TP), 0, 0);
     }
   endSynchronize(Symbol(), MagicNumber);
   return positions;
  }

// What the server would refuse is said once and not sent: a stop closer to the price than its
// stop level, or any change while the selected position's stop or target is inside its freeze
// level (it may leave it on a later tick).
bool ServerWouldTake(ulong ticket, string action, double stop, double price)
  {
   double level = (double)SymbolInfoInteger(Symbol(), SYMBOL_TRADE_STOPS_LEVEL);
   if(MathAbs(price - stop) < level * Point() - Point() / 2)
     {
      if(FirstTime(IntegerToString(ticket) + ":" + action + ":stop level"))
         Report(action + " for #" + IntegerToString(ticket) + " not sent: " + PriceText(stop) +
                " is inside the server's stop level of " + DoubleToString(level, 0) + " points", true);
      return false;
     }
   double freeze = (double)SymbolInfoInteger(Symbol(), SYMBOL_TRADE_FREEZE_LEVEL);
   double reach = freeze * Point() + Point() / 2;
   double sl = PositionGetDouble(POSITION_SL), tp = PositionGetDouble(POSITION_TP);
   if(freeze > 0 && ((sl != 0 && MathAbs(price - sl) <= reach) || (tp != 0 && MathAbs(price - tp) <= reach)))
     {
      if(FirstTime(IntegerToString(ticket) + ":" + action + ":freeze level"))
         Report(action + " for #" + IntegerToString(ticket) + " not sent: its stop or target " +
                "is inside the server's freeze level of " + DoubleToString(freeze, 0) + " points", true);
      return false;
     }
   return true;
  }

// Trailing stop and break-even per position, in points; the global stop loss and take profit
// on the sum of the positions' money.
void ManagePositions()
  {
   if(!g_trailing && !g_breakEven && !g_globalLoss && !g_globalProfit)
      return;
   double total = 0;
   int positions = 0;
   for(int i = PositionsTotal() - 1; i >= 0; i--)
     {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || !IsOwnPosition())
         continue;
      bool buy = PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY;
      int direction = buy ? 1 : -1;
      int points = ProfitPoints();
      double open = PositionGetDouble(POSITION_PRICE_OPEN);
      double closeAt = buy ? BidPrice() : AskPrice();
      total += PositionMoney();
      positions++;
      if(g_breakEven && points >= g_beStart)
        {
         double target = NormalizeDouble(open + direction * g_beGain * Point(), Digits());
         double stop = PositionGetDouble(POSITION_SL);
         if((stop == 0 || (buy && stop < target) || (!buy && stop > target)) &&
            ServerWouldTake(ticket, "Break-even", target, closeAt))
            Modify(ticket, true, open, target, PositionGetDouble(POSITION_TP), "Break-even");
        }
      if(g_trailing && points >= g_tsStart && PositionSelectByTicket(ticket))
        {
         double target = NormalizeDouble(closeAt - direction * g_tsDistance * Point(), Digits());
         double stop = PositionGetDouble(POSITION_SL);
         double step = g_tsStep * Point();
         if((stop == 0 || (buy && target >= stop + step) || (!buy && target <= stop - step)) &&
            ServerWouldTake(ticket, "Trailing stop", target, closeAt))
            Modify(ticket, true, open, target, PositionGetDouble(POSITION_TP), "Trailing stop");
        }
     }
   if(positions == 0)
      return;
   // Already closing them: the baskets finish on their own.
   if((g_baskets & ((1 << ZTM_SLOT_CLOSE_SELLS) | (1 << ZTM_SLOT_CLOSE_BUYS))) != 0)
      return;
   bool lossHit = g_globalLoss && total <= -g_lossLimit;
   bool profitHit = g_globalProfit && total >= g_profitTarget;
   if(!lossHit && !profitHit)
      return;
   string rule = lossHit ? "Global stop loss" : "Global take profit";
   Report(rule + " reached at " + DoubleToString(total, 2) + ": closing the positions", false);
   CloseOrders(ZTM_SLOT_CLOSE_SELLS);
   CloseOrders(ZTM_SLOT_CLOSE_BUYS);
  }

// Partial-close levels: each level once per position. A partly closed position keeps its
// ticket, and with it its record of the levels done.
void ManagePartialCloses()
  {
   if(g_levels == "")
      return;
   for(int i = PositionsTotal() - 1; i >= 0; i--)
     {
      ulong ticket = PositionGetTicket(i);
      if(ticket == 0 || !IsOwnPosition())
         continue;
      int panelTicket = PanelTicket(ticket);
      int points = ProfitPoints();
      string done = getCompletedPartialClose(Symbol(), MagicNumber, panelTicket);
      string rest = g_levels + ";";
      while(StringLen(rest) > 0)
        {
         int end = StringFind(rest, ";");
         string item = StringSubstr(rest, 0, end);
         rest = StringSubstr(rest, end + 1);
         int colon = StringFind(item, ":");
         double levelPoints = StringToDouble(StringSubstr(item, 0, colon));
         double percent = StringToDouble(StringSubstr(item, colon + 1));
         // A level is known by its points, which no other level in use has.
         int level = (int)MathRound(levelPoints);
         bool reached = levelPoints > 0 ? points >= levelPoints : points <= levelPoints;
         if(!reached || LevelDone(done, level))
            continue;
         int closed = CloseTicket(ticket, true, percent);
         // Below the smallest lot the level is counted as done: not tried, nor told, again.
         if(closed == -2 || (closed == 0 && PositionSelectByTicket(ticket)))
            addCompletedPartialClose(Symbol(), MagicNumber, panelTicket, panelTicket, level, 1);
         else
            if(closed == 0)
               removeTicketFromPartialCloseList(Symbol(), MagicNumber, panelTicket);
         // The position has changed: its further levels wait for the next tick.
         break;
        }
     }
  }

// Records of positions that are no longer open.
void ForgetGoneTickets()
  {
   string rest = getPartialCloseTicketsList(Symbol(), MagicNumber);
   if(rest == "")
      return;
   rest = rest + ";";
   while(StringLen(rest) > 0)
     {
      int end = StringFind(rest, ";");
      int ticket = (int)StringToInteger(StringSubstr(rest, 0, end));
      rest = StringSubstr(rest, end + 1);
      if(!PositionSelectByTicket(TerminalTicket(ticket)))
         removeTicketFromPartialCloseList(Symbol(), MagicNumber, ticket);
     }
  }

bool TradingAllowed()
  {
   return MQLInfoInteger(MQL_TRADE_ALLOWED) != 0 && TerminalInfoInteger(TERMINAL_TRADE_ALLOWED) != 0;
  }

bool Testing()
  {
   return MQLInfoInteger(MQL_TESTER) != 0;
  }

// What every start does, the first or after a reinitialisation.
int Started()
  {
   g_lastSecond = TimeToString(TimeCurrent(), TIME_DATE | TIME_SECONDS);
   ReadPanelValues();
   if(!Testing())
      EventSetMillisecondTimer(200);
   return INIT_SUCCEEDED;
  }

int OnInit()
  {
   Print("Zelvan Trade Manager ", ZTM_PRODUCT_VERSION, " starts for ", Symbol(), " and magic number ",
         MagicNumber);
   g_netting = AccountInfoInteger(ACCOUNT_MARGIN_MODE) != ACCOUNT_MARGIN_MODE_RETAIL_HEDGING;
   g_minLot = SymbolInfoDouble(Symbol(), SYMBOL_VOLUME_MIN);
   g_maxLot = SymbolInfoDouble(Symbol(), SYMBOL_VOLUME_MAX);
   g_lotStep = SymbolInfoDouble(Symbol(), SYMBOL_VOLUME_STEP);
   // At least two decimals, as lots are written; more for a finer step (0.001: three).
   g_lotDigits = 2;
   double step = g_lotStep * 100;
   while(g_lotDigits < 8 && MathAbs(step - MathRound(step)) > 0.000001)
     {
      step *= 10;
      g_lotDigits++;
     }
   if(MQLInfoInteger(MQL_DLLS_ALLOWED) == 0)
     {
      Alert("Zelvan Trade Manager needs DLL imports: tick \"Allow DLL imports\" on the advisor's ",
            "Common tab");
      return INIT_FAILED;
     }
   if(MQLInfoInteger(MQL_TRADE_ALLOWED) == 0 || TerminalInfoInteger(TERMINAL_TRADE_ALLOWED) == 0)
      Alert("Zelvan Trade Manager cannot trade: tick \"Allow Algo Trading\" on the advisor's ",
            "Common tab and keep Algo Trading on");
   if(g_opened && g_panelSymbol == Symbol() && g_panelMagic == MagicNumber)
     {
      Print("Zelvan Trade Manager goes on with its panel for ", Symbol(), " and magic number ",
            MagicNumber);
      return Started();
     }
   if(g_opened)
     {
      closeWindow(g_panelSymbol, g_panelMagic);
      g_opened = false;
     }
   ForgetTheOldKeysWork();
   g_ownPositions = -1;
   // A window handle's upper 32 bits carry nothing: the library widens it back.
   int chart = (int)ChartGetInteger(0, CHART_WINDOW_HANDLE);
   int opened = initialize(Symbol(), MagicNumber, Digits(), Point(), g_minLot, g_maxLot,
                           Testing() ? 1 : 0, PointValue(), chart, SettingsName, BidPrice(),
                           AskPrice(), AccountInfoDouble(ACCOUNT_EQUITY));
   if(opened != 1)
     {
      Print("A panel for ", Symbol(), " and magic number ", MagicNumber, " is open already");
      return INIT_FAILED;
     }
   g_opened = true;
   g_panelSymbol = Symbol();
   g_panelMagic = MagicNumber;
   return Started();
  }

// Everything the panel asks for, on every tick and, on a live chart, every timer event.
void Serve()
  {
   if(checkClose(Symbol(), MagicNumber))
     {
      ExpertRemove();
      return;
     }
   SendSnapshot();
   bool trading = TradingAllowed();
   NoteTradingAllowed(trading);
   if(Testing())
      testerSpeed(Symbol(), MagicNumber);
   int ownPositions = Synchronise();
   PollSlots();
   DrainCommands();
   if(trading)
     {
      ContinueBaskets();
      ManagePositions();
     }
   EverySecond(trading);
   if(trading)
      ManagePartialCloses();
   if(ownPositions < g_ownPositions)
      ForgetGoneTickets();
   g_ownPositions = ownPositions;
  }

void OnTick()
  {
   Serve();
  }

void OnTimer()
  {
   Serve();
  }

void OnDeinit(const int reason)
  {
   EventKillTimer();
   Print("Zelvan Trade Manager stops, reason ", reason);
   // A timeframe or symbol change, or edited inputs: OnInit follows with the globals kept.
   if(reason == REASON_CHARTCHANGE || reason == REASON_PARAMETERS)
      return;
   if(g_opened)
      closeWindow(g_panelSymbol, g_panelMagic);
   g_opened = false;
  }
