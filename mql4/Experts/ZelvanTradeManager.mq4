//+------------------------------------------------------------------+
//| ZelvanTradeManager.mq4: the Expert Advisor that drives the panel. |
//| It opens the panel in its chart, hands it every tick and its own  |
//| orders, and carries out what the trader asks for on the panel:    |
//| orders, closes, order commands, trailing stop, break-even, global |
//| stop loss and take profit, timed actions and partial closes.      |
//| Written in the part of MQL4 that is also C++, so the project's    |
//| simulated terminal runs this very file.                           |
//+------------------------------------------------------------------+
#ifdef __MQL4__
#property copyright "Zelvan Trade Manager"
#property version   "1.00"
#property strict
#include <ZelvanTradeManager.mqh>
#endif
// The product's version (the root CMakeLists.txt's); #property version above is its major.minor,
// the minor in two digits, as MQL4 takes it. scripts/check-version.sh holds them to it.
#define ZTM_PRODUCT_VERSION "1.0.0"

input int    MagicNumber  = 1234; // Magic number of the panel's orders
input string SettingsName = "";   // Settings set to load (empty: the one in use)

bool   g_opened     = false; // this advisor opened the panel (not another one with the same key)
string g_panelSymbol = "";   // the key of the panel it opened: globals outlive a reinitialisation
int    g_panelMagic  = 0;
int    g_ownOrders  = -1;    // own orders at the last tick, to notice orders that went
string g_restsSought = ";";  // ";12;": partly closed tickets whose rest is not in the list yet
int    g_restPasses  = 0;    // passes since a rest was last sought in vain

#include <ZelvanTradeManagerCommon.mqh>

bool IsOwn()
  {
   return OrderSymbol() == Symbol() && OrderMagicNumber() == MagicNumber;
  }

bool IsBuyType(int type)
  {
   return type == OP_BUY || type == OP_BUYLIMIT || type == OP_BUYSTOP;
  }

// Profit of the selected position in points; 0 for a pending order.
int ProfitPoints()
  {
   if(OrderType() == OP_BUY)
      return (int)MathRound((Bid - OrderOpenPrice()) / Point);
   if(OrderType() == OP_SELL)
      return (int)MathRound((OrderOpenPrice() - Ask) / Point);
   return 0;
  }

double OrderMoney()
  {
   return OrderProfit() + OrderSwap() + OrderCommission();
  }

string Failure(string what)
  {
   return what + " failed, error " + IntegerToString(GetLastError());
  }

// Money per point and lot, read when it is used: on a cross pair it moves with the rate of the
// quote currency. 0 when the broker gives none.
double PointValue()
  {
   double tickSize = MarketInfo(Symbol(), MODE_TICKSIZE);
   return tickSize > 0 ? MarketInfo(Symbol(), MODE_TICKVALUE) * Point / tickSize : 0;
  }

// A price on the symbol's tick grid, which may be coarser than its point.
double TickPrice(double price)
  {
   double tickSize = MarketInfo(Symbol(), MODE_TICKSIZE);
   if(tickSize > 0)
      price = MathRound(price / tickSize) * tickSize;
   return NormalizeDouble(price, Digits);
  }

string PriceText(double price)
  {
   return DoubleToString(price, Digits);
  }

// `action` names an automated change ("Trailing stop", "Break-even"), whose refusals are told
// once per ticket and error; "" for the trader's own command, told every time.
void Modify(int ticket, double price, double stopLoss, double takeProfit, string action)
  {
   // The server refuses a modification that changes nothing (error 1): not a failure here.
   if(OrderSelect(ticket, SELECT_BY_TICKET) &&
      OrderStopLoss() == TickPrice(stopLoss) &&
      OrderTakeProfit() == TickPrice(takeProfit) &&
      (OrderType() <= OP_SELL || OrderOpenPrice() == TickPrice(price)))
      return;
   string what = "#" + IntegerToString(ticket) + ": stop loss " + PriceText(stopLoss) +
                 ", take profit " + PriceText(takeProfit) + ", price " + PriceText(price);
   string fault = IntegerToString(ticket) + ":" + action + ":";
   if(!OrderModify(ticket, TickPrice(price), TickPrice(stopLoss),
                   TickPrice(takeProfit), 0, clrNONE))
     {
      int error = GetLastError();
      string text = (action == "" ? "" : action + ": ") + "Modifying " + what + " failed, error " +
                    IntegerToString(error);
      if(action == "" || FirstTime(fault + IntegerToString(error)))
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

// What the broker would refuse is said once and not sent: a stop closer to the price than its
// stop level, or any change while the selected order's stop or target is inside its freeze
// level (it may leave it on a later tick).
bool BrokerWouldTake(int ticket, string action, double stop, double price)
  {
   double level = MarketInfo(Symbol(), MODE_STOPLEVEL);
   if(MathAbs(price - stop) < level * Point - Point / 2)
     {
      if(FirstTime(IntegerToString(ticket) + ":" + action + ":stop level"))
         Report(action + " for #" + IntegerToString(ticket) + " not sent: " + PriceText(stop) +
                " is inside the broker's stop level of " + DoubleToString(level, 0) + " points", true);
      return false;
     }
   double freeze = MarketInfo(Symbol(), MODE_FREEZELEVEL);
   double reach = freeze * Point + Point / 2;
   if(freeze > 0 && ((OrderStopLoss() != 0 && MathAbs(price - OrderStopLoss()) <= reach) ||
                     (OrderTakeProfit() != 0 && MathAbs(price - OrderTakeProfit()) <= reach)))
     {
      if(FirstTime(IntegerToString(ticket) + ":" + action + ":freeze level"))
         Report(action + " for #" + IntegerToString(ticket) + " not sent: its stop or target " +
                "is inside the broker's freeze level of " + DoubleToString(freeze, 0) + " points", true);
      return false;
     }
   return true;
  }

// Tickets of the orders open now, ";12;13;".
string OpenTickets()
  {
   string list = ";";
   for(int i = 0; i < OrdersTotal(); i++)
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES))
         list += IntegerToString(OrderTicket()) + ";";
   return list;
  }

// The ticket a comment names after `mark` ("from #12" names 12, and "from #123" does not);
// 0 when it names none.
int LinkedTicket(string comment, string mark)
  {
   int at = StringFind(comment, mark);
   if(at < 0)
      return 0;
   string digits = "";
   for(int i = at + StringLen(mark); i < StringLen(comment); i++)
     {
      int c = StringGetCharacter(comment, i);
      if(c < '0' || c > '9')
         break;
      digits += StringSubstr(comment, i, 1);
     }
   return (int)StringToInteger(digits);
  }

// The ticket the rest of a partly closed position goes on under; 0 when it is not in the list
// of open orders (yet). Most brokers link the two by comments: "from #12" on the rest, "to #13"
// on the closed part in history. Others keep the original comment on both, and the rest is then
// the newer order of the same type, open time, open price and magic number that was not open
// before the close (`before`, ";12;13;").
int RemainderOf(int ticket, int type, datetime opened, double openPrice, string before)
  {
   for(int i = OrdersTotal() - 1; i >= 0; i--)
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) &&
         LinkedTicket(OrderComment(), "from #") == ticket)
         return OrderTicket();
   if(OrderSelect(ticket, SELECT_BY_TICKET) && OrderCloseTime() != 0)
     {
      int rest = LinkedTicket(OrderComment(), "to #");
      if(rest > 0 && OrderSelect(rest, SELECT_BY_TICKET) && OrderCloseTime() == 0)
         return rest;
     }
   for(int i = OrdersTotal() - 1; i >= 0; i--)
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderTicket() > ticket &&
         StringFind(before, ";" + IntegerToString(OrderTicket()) + ";") < 0 &&
         OrderType() == type && OrderOpenTime() == opened && OrderOpenPrice() == openPrice &&
         OrderMagicNumber() == MagicNumber)
         return OrderTicket();
   return 0;
  }

void SeekRestOf(int ticket)
  {
   g_restsSought += IntegerToString(ticket) + ";";
   g_restPasses = 0;
  }

// Rests of partly closed positions that were not in the list when their part closed: their
// record of done levels, kept on the closed ticket, goes over to the rest once it shows. Sought
// for a while only: a rest that never shows is said once, and its levels start afresh.
void SeekRests()
  {
   if(g_restsSought == ";")
      return;
   string sought = StringSubstr(g_restsSought, 1);
   g_restsSought = ";";
   while(StringLen(sought) > 0)
     {
      int end = StringFind(sought, ";");
      int ticket = (int)StringToInteger(StringSubstr(sought, 0, end));
      sought = StringSubstr(sought, end + 1);
      int rest = 0;
      if(OrderSelect(ticket, SELECT_BY_TICKET))
         rest = RemainderOf(ticket, OrderType(), OrderOpenTime(), OrderOpenPrice(), "");
      if(rest > 0)
         addCompletedPartialClose(Symbol(), MagicNumber, ticket, rest, 0, 0);
      else
         g_restsSought += IntegerToString(ticket) + ";";
     }
   if(g_restsSought == ";")
      g_restPasses = 0;
   else
      if(++g_restPasses >= 100)
        {
         Report("The rest of partly closed ticket(s) " +
                StringSubstr(g_restsSought, 1, StringLen(g_restsSought) - 2) +
                " was not found: its partial-close levels start afresh", true);
         g_restsSought = ";";
         g_restPasses = 0;
        }
  }

// Closes a percentage of the selected order (a pending order is deleted). Returns the ticket of
// the rest, 0 when nothing is left, -1 when it failed, -2 when the part or the rest would be
// below the smallest lot (nothing sent), -3 when lots are left but the rest is not in the list
// yet.
int CloseSelected(double percent)
  {
   int ticket = OrderTicket();
   string name = "#" + IntegerToString(ticket);
   if(OrderType() > OP_SELL)
     {
      if(!OrderDelete(ticket, clrNONE))
        {
         ReportRefusal(Failure("Deleting " + name));
         return -1;
        }
      Report("Deleted " + name, false);
      return 0;
     }
   double lots = OrderLots();
   double part = lots;
   if(percent < 100)
      part = NormalizeDouble(MathFloor(lots * percent / 100 / g_lotStep + 0.000001) * g_lotStep,
                             g_lotDigits);
   // A part or a rest below the smallest lot is refused by every broker: not sent.
   double left = NormalizeDouble(lots - part, g_lotDigits);
   if(part < g_minLot || (left > 0 && left < g_minLot))
     {
      Report("Closing " + DoubleToString(percent, 0) + "% of " + name + " (" +
             DoubleToString(lots, g_lotDigits) + " lots) would leave a part below the smallest " +
             "lot of " + DoubleToString(g_minLot, g_lotDigits) + ": not sent", true);
      return -2;
     }
   int type = OrderType();
   datetime opened = OrderOpenTime();
   double openPrice = OrderOpenPrice();
   string before = OpenTickets();
   int side = type == OP_BUY ? 1 : 0;
   double price = type == OP_BUY ? Bid : Ask;
   if(!OrderClose(ticket, part, price, getSlippage(Symbol(), MagicNumber, side), clrNONE))
     {
      ReportRefusal(Failure("Closing " + DoubleToString(part, g_lotDigits) + " lots of " + name));
      return -1;
     }
   Report("Closed " + DoubleToString(part, g_lotDigits) + " lots of " + name + " at " +
          PriceText(price), false);
   if(part >= lots)
      return 0;
   int rest = RemainderOf(ticket, type, opened, openPrice, before);
   return rest > 0 ? rest : -3;
  }

bool InBasket(int slot, int type)
  {
   return slot == ZTM_SLOT_CLOSE_ALL || (slot == ZTM_SLOT_CLOSE_SELLS && type == OP_SELL) ||
          (slot == ZTM_SLOT_CLOSE_BUYS && type == OP_BUY) ||
          (slot == ZTM_SLOT_DELETE_PENDING_SELLS && (type == OP_SELLLIMIT || type == OP_SELLSTOP)) ||
          (slot == ZTM_SLOT_DELETE_PENDING_BUYS && (type == OP_BUYLIMIT || type == OP_BUYSTOP));
  }

// Selects the oldest own order of the basket: brokers under a first-in-first-out rule close
// nothing else. False when none is left.
bool SelectOldest(int slot)
  {
   int oldest = -1;
   datetime opened = 0;
   for(int i = 0; i < OrdersTotal(); i++)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || !IsOwn() || !InBasket(slot, OrderType()))
         continue;
      if(oldest < 0 || OrderOpenTime() < opened ||
         (OrderOpenTime() == opened && OrderTicket() < oldest))
        {
         oldest = OrderTicket();
         opened = OrderOpenTime();
        }
     }
   return oldest >= 0 && OrderSelect(oldest, SELECT_BY_TICKET);
  }

// Closes what is left of a basket, oldest first with fresh prices; a refusal leaves the rest for
// the next tick.
void CloseBasket(int slot)
  {
   for(int guard = 0; guard < 100; guard++)
     {
      RefreshRates();
      if(!SelectOldest(slot))
        {
         g_baskets &= ~(1 << slot);
         if(g_baskets == 0)
            Forget("basket:");
         return;
        }
      if(CloseSelected(100) < 0)
         return;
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
   return TickPrice(entry + direction * points * Point);
  }

// Refusals after which nothing was opened: the order may go again with fresh prices.
bool Retryable(int error)
  {
   return error == ERR_PRICE_CHANGED || error == ERR_OFF_QUOTES || error == ERR_BROKER_BUSY ||
          error == ERR_REQUOTE || error == ERR_TRADE_CONTEXT_BUSY;
  }

// Stops for an open position, tried again while the server is busy; the last error, 0 when set.
int SetStops(int ticket, double stopLoss, double takeProfit)
  {
   int error = 0;
   for(int attempt = 0; attempt < 3; attempt++)
     {
      if(attempt > 0)
         Sleep(200);
      if(OrderModify(ticket, OrderOpenPrice(), TickPrice(stopLoss),
                     TickPrice(takeProfit), 0, clrNONE))
         return 0;
      error = GetLastError();
      if(!Retryable(error))
         break;
     }
   return error;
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

   int spread = (int)MathRound((Ask - Bid) / Point);
   if(spread > maxSpread)
     {
      Report(name + " not sent: the spread of " + IntegerToString(spread) +
             " points is above the maximum of " + IntegerToString(maxSpread), true);
      return;
     }
   int cmd = buy ? OP_BUY : OP_SELL;
   double price = buy ? Ask : Bid;
   if(pending != 0)
     {
      // A distance in points lies in the direction of the trade: a buy above the ask is a stop.
      if(pendingUnit == 1)
         price = TickPrice(pending);
      else
         price = TickPrice(price + (buy ? 1 : -1) * pending * Point);
      if(buy)
         cmd = price > Ask ? OP_BUYSTOP : OP_BUYLIMIT;
      else
         cmd = price < Bid ? OP_SELLSTOP : OP_SELLLIMIT;
     }
   double pointValue = PointValue();
   if(pointValue <= 0 && ((sl != 0 && slUnit == 3) || (tp != 0 && tpUnit == 3)))
     {
      Report(name + " not sent: the broker gives no point value for " + Symbol() +
             ", so a stop loss or take profit in money cannot be placed", true);
      return;
     }
   int direction = buy ? 1 : -1;
   int slPoints = 0;
   if(sl != 0 && slUnit == 1)
      slPoints = (int)MathRound(MathAbs(price - sl) / Point);
   if(sl != 0 && slUnit == 2)
      slPoints = (int)MathRound(sl);
   double lot = NormaliseLot(getLotSize(Symbol(), MagicNumber, slPoints, AccountEquity(),
                                        pointValue, side));
   if(lot <= 0)
     {
      Report(name + " not sent: the lot is below the smallest lot of " +
             DoubleToString(g_minLot, g_lotDigits), true);
      return;
     }
   double slPrice = StopPrice(sl, slUnit, price, -direction, lot, pointValue);
   double tpPrice = StopPrice(tp, tpUnit, price, direction, lot, pointValue);
   string what = DoubleToString(lot, g_lotDigits) + " lots at " + PriceText(price) + ", stop loss " +
                 PriceText(slPrice) + ", take profit " + PriceText(tpPrice);
   // Stops closer than the broker's stop level are refused: said, not sent blind. A position's
   // are measured from the price it would close at, a pending order's from its own price.
   double stopLevel = MarketInfo(Symbol(), MODE_STOPLEVEL);
   double from = cmd == OP_BUY ? Bid : (cmd == OP_SELL ? Ask : price);
   double least = stopLevel * Point - Point / 2;
   if((slPrice != 0 && MathAbs(from - slPrice) < least) ||
      (tpPrice != 0 && MathAbs(from - tpPrice) < least))
     {
      Report(name + " not sent: " + what + " puts a stop inside the broker's stop level of " +
             DoubleToString(stopLevel, 0) + " points", true);
      return;
     }
   if(preview)
     {
      Report("Preview, not sent: " + name + " " + what, false);
      return;
     }
   // At a market-execution broker a market order carries no stops: they follow once it is open.
   long execution = SymbolInfoInteger(Symbol(), SYMBOL_TRADE_EXEMODE);
   bool stopsAfter = cmd <= OP_SELL && execution == SYMBOL_TRADE_EXECUTION_MARKET;
   int ticket = -1, error = 0;
   for(int attempt = 0; attempt < 3 && ticket < 0; attempt++)
     {
      if(attempt > 0 && cmd <= OP_SELL)
        {
         Sleep(200);
         RefreshRates();
         price = buy ? Ask : Bid;
         slPrice = StopPrice(sl, slUnit, price, -direction, lot, pointValue);
         tpPrice = StopPrice(tp, tpUnit, price, direction, lot, pointValue);
        }
      ticket = OrderSend(Symbol(), cmd, lot, price, slippage, stopsAfter ? 0 : slPrice,
                         stopsAfter ? 0 : tpPrice, comment, MagicNumber, 0, clrNONE);
      if(ticket >= 0)
         break;
      error = GetLastError();
      if(!Retryable(error) || cmd > OP_SELL)
         break;
     }
   if(ticket < 0)
     {
      Report(name + " " + what + " failed, error " + IntegerToString(error), true);
      return;
     }
   what = DoubleToString(lot, g_lotDigits) + " lots at " + PriceText(price) + ", stop loss " +
          PriceText(slPrice) + ", take profit " + PriceText(tpPrice);
   Report(name + " #" + IntegerToString(ticket) + ": " + what, false);
   if(!stopsAfter || (slPrice == 0 && tpPrice == 0) || !OrderSelect(ticket, SELECT_BY_TICKET))
      return;
   // Measured from where it filled.
   double filled = OrderOpenPrice();
   error = SetStops(ticket, StopPrice(sl, slUnit, filled, -direction, lot, pointValue),
                    StopPrice(tp, tpUnit, filled, direction, lot, pointValue));
   if(error != 0)
      Report(name + " #" + IntegerToString(ticket) + " is open without its stop loss and take " +
             "profit: setting them failed, error " + IntegerToString(error), true);
  }

bool HasPartialCloseRecord(int ticket)
  {
   string tickets = ";" + getPartialCloseTicketsList(Symbol(), MagicNumber) + ";";
   return StringFind(tickets, ";" + IntegerToString(ticket) + ";") >= 0;
  }

void Reverse(int ticket)
  {
   int type = OrderType();
   if(type > OP_SELL)
     {
      Report("#" + IntegerToString(ticket) + " is a pending order: only positions are reversed", true);
      return;
     }
   double lots = OrderLots();
   int slippage = getSlippage(Symbol(), MagicNumber, type == OP_BUY ? 0 : 1);
   if(CloseSelected(100) != 0)
      return;
   int cmd = type == OP_BUY ? OP_SELL : OP_BUY;
   int fresh = OrderSend(Symbol(), cmd, lots, cmd == OP_BUY ? Ask : Bid, slippage, 0, 0, "",
                         MagicNumber, 0, clrNONE);
   string what = "Reversing #" + IntegerToString(ticket);
   if(fresh < 0)
      Report(Failure(what), true);
   else
      Report(what + ": #" + IntegerToString(fresh), false);
  }

// One command of the order table.
void CarryOut(string command)
  {
   int ticket = (int)StringToInteger(StringSubstr(command, 0, StringFind(command, ";")));
   if(!OrderSelect(ticket, SELECT_BY_TICKET) || OrderCloseTime() != 0)
     {
      Report("Order #" + IntegerToString(ticket) + " is gone: " + command + " not carried out", true);
      return;
     }
   double value = 0, stopLoss = 0, takeProfit = 0, price = 0;
   if(CommandValue(command, ZTM_KEY_STOP_LOSS, stopLoss))
     {
      CommandValue(command, ZTM_KEY_TAKE_PROFIT, takeProfit);
      if(OrderType() <= OP_SELL || !CommandValue(command, ZTM_KEY_OPEN_PRICE, price))
         price = OrderOpenPrice();
      Modify(ticket, price, stopLoss, takeProfit, "");
     }
   else
      if(CommandValue(command, ZTM_KEY_PARTIAL_CLOSE, value))
        {
         int remainder = CloseSelected(value);
         // The per-ticket record of partial-close levels follows the rest of the position.
         if(remainder > 0 && HasPartialCloseRecord(ticket))
            addCompletedPartialClose(Symbol(), MagicNumber, ticket, remainder, 0, 0);
         if(remainder == -3 && HasPartialCloseRecord(ticket))
            SeekRestOf(ticket);
        }
      else
         if(CommandValue(command, ZTM_KEY_BREAK_EVEN, value))
           {
            double open = OrderOpenPrice();
            double distance = value * Point;
            Modify(ticket, open, IsBuyType(OrderType()) ? open + distance : open - distance,
                   OrderTakeProfit(), "");
           }
         else
            if(CommandValue(command, ZTM_KEY_REVERSE, value))
               Reverse(ticket);
            else
               Report("Unknown order command " + command, true);
  }

void SendSnapshot()
  {
   double money = 0, lots = 0;
   int points = 0, positions = 0;
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || !IsOwn() || OrderType() > OP_SELL)
         continue;
      money += OrderMoney();
      points += ProfitPoints();
      lots += OrderLots();
      positions++;
     }
   // Tick values are in the account currency already: the conversion factor is 1.
   setData(Symbol(), MagicNumber, Bid, Ask, TimeToString(TimeCurrent(), TIME_SECONDS),
           NormalizeDouble(money, 2), points, NormalizeDouble(lots, 2), positions,
           AccountEquity(), 1.0);
  }

// Returns how many orders of this symbol and magic there are.
int Synchronise()
  {
   int count = 0;
   startSynchronize(Symbol(), MagicNumber);
   for(int i = 0; i < OrdersTotal(); i++)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || !IsOwn())
         continue;
      actualizeOrder(Symbol(), MagicNumber, OrderTicket(), OrderType(), OrderLots(),
                     OrderOpenPrice(), OrderStopLoss(), OrderTakeProfit(), OrderMoney(),
                     ProfitPoints());
      count++;
     }
   endSynchronize(Symbol(), MagicNumber);
   return count;
  }

// Trailing stop and break-even per position, in points; the global stop loss and take profit
// on the sum of the positions' money.
void ManagePositions()
  {
   if(!g_trailing && !g_breakEven && !g_globalLoss && !g_globalProfit)
      return;
   double total = 0;
   int positions = 0;
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || !IsOwn() || OrderType() > OP_SELL)
         continue;
      int ticket = OrderTicket();
      bool buy = OrderType() == OP_BUY;
      int direction = buy ? 1 : -1;
      int points = ProfitPoints();
      total += OrderMoney();
      positions++;
      if(g_breakEven && points >= g_beStart)
        {
         double target = NormalizeDouble(OrderOpenPrice() + direction * g_beGain * Point, Digits);
         double stop = OrderStopLoss();
         if((stop == 0 || (buy && stop < target) || (!buy && stop > target)) &&
            BrokerWouldTake(ticket, "Break-even", target, buy ? Bid : Ask))
            Modify(ticket, OrderOpenPrice(), target, OrderTakeProfit(), "Break-even");
        }
      if(g_trailing && points >= g_tsStart && OrderSelect(ticket, SELECT_BY_TICKET))
        {
         double target = NormalizeDouble((buy ? Bid : Ask) - direction * g_tsDistance * Point,
                                         Digits);
         double stop = OrderStopLoss();
         double step = g_tsStep * Point;
         if((stop == 0 || (buy && target >= stop + step) || (!buy && target <= stop - step)) &&
            BrokerWouldTake(ticket, "Trailing stop", target, buy ? Bid : Ask))
            Modify(ticket, OrderOpenPrice(), target, OrderTakeProfit(), "Trailing stop");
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

// Partial-close levels: each level once per position, recorded across the new ticket that the
// rest of the position gets.
void ManagePartialCloses()
  {
   if(g_levels == "")
      return;
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES) || !IsOwn() || OrderType() > OP_SELL)
         continue;
      int ticket = OrderTicket();
      int points = ProfitPoints();
      string done = getCompletedPartialClose(Symbol(), MagicNumber, ticket);
      string rest = g_levels + ";";
      while(StringLen(rest) > 0)
        {
         int end = StringFind(rest, ";");
         string item = StringSubstr(rest, 0, end);
         rest = StringSubstr(rest, end + 1);
         int colon = StringFind(item, ":");
         double levelPoints = StringToDouble(StringSubstr(item, 0, colon));
         double percent = StringToDouble(StringSubstr(item, colon + 1));
         // A level is known by its points, which no other level in use has: its record stays
         // right when the trader reorders, inserts or deletes levels.
         int level = (int)MathRound(levelPoints);
         bool reached = levelPoints > 0 ? points >= levelPoints : points <= levelPoints;
         if(!reached || LevelDone(done, level))
            continue;
         int remainder = CloseSelected(percent);
         // Below the smallest lot the level is counted as done: not tried, nor told, again.
         if(remainder == -2 || remainder == -3)
            addCompletedPartialClose(Symbol(), MagicNumber, ticket, ticket, level, 1);
         if(remainder == -3)
            SeekRestOf(ticket);
         if(remainder > 0)
            addCompletedPartialClose(Symbol(), MagicNumber, ticket, remainder, level, 1);
         if(remainder == 0)
            removeTicketFromPartialCloseList(Symbol(), MagicNumber, ticket);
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
      if(StringFind(g_restsSought, ";" + IntegerToString(ticket) + ";") >= 0)
         continue;
      if(!OrderSelect(ticket, SELECT_BY_TICKET) || OrderCloseTime() != 0)
         removeTicketFromPartialCloseList(Symbol(), MagicNumber, ticket);
     }
  }

// What every start does, the first or after a reinitialisation.
int Started()
  {
   g_lastSecond = TimeToString(TimeCurrent(), TIME_DATE | TIME_SECONDS);
   ReadPanelValues();
   if(!IsTesting())
      EventSetMillisecondTimer(200);
   return INIT_SUCCEEDED;
  }

int OnInit()
  {
   Print("Zelvan Trade Manager ", ZTM_PRODUCT_VERSION, " starts for ", Symbol(), " and magic number ",
         MagicNumber);
   g_minLot = MarketInfo(Symbol(), MODE_MINLOT);
   g_maxLot = MarketInfo(Symbol(), MODE_MAXLOT);
   g_lotStep = MarketInfo(Symbol(), MODE_LOTSTEP);
   // At least two decimals, as lots are written; more for a finer step (0.001: three).
   g_lotDigits = 2;
   double step = g_lotStep * 100;
   while(g_lotDigits < 8 && MathAbs(step - MathRound(step)) > 0.000001)
     {
      step *= 10;
      g_lotDigits++;
     }
   if(!IsDllsAllowed())
     {
      Alert("Zelvan Trade Manager needs DLL imports: tick \"Allow DLL imports\" on the advisor's ",
            "Common tab");
      return INIT_FAILED;
     }
   if(!IsTradeAllowed())
      Alert("Zelvan Trade Manager cannot trade: tick \"Allow live trading\" on the advisor's ",
            "Common tab and keep AutoTrading on");
   if(g_opened && g_panelSymbol == Symbol() && g_panelMagic == MagicNumber)
     {
      // Reinitialised on the same key (a timeframe change, edited inputs): the panel stayed open
      // with everything the trader set on it.
      Print("Zelvan Trade Manager goes on with its panel for ", Symbol(), " and magic number ",
            MagicNumber);
      return Started();
     }
   if(g_opened)
     {
      // Another key now (a symbol or magic number changed): the old key's panel goes.
      closeWindow(g_panelSymbol, g_panelMagic);
      g_opened = false;
     }
   ForgetTheOldKeysWork();
   g_ownOrders = -1;
   g_restsSought = ";";
   g_restPasses = 0;
   // This advisor's own chart: WindowHandle(Symbol(), Period()) gives the first chart of the
   // symbol and period, maybe another one. 0 in the tester without its visual mode.
   int chart = (int)ChartGetInteger(0, CHART_WINDOW_HANDLE);
   int opened = initialize(Symbol(), MagicNumber, Digits, Point, g_minLot, g_maxLot,
                           IsTesting() ? 1 : 0, PointValue(), chart,
                           SettingsName, Bid, Ask, AccountEquity());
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

// Everything the panel asks for and the positions need, on every tick and, on a live chart, every
// timer event: without ticks (a quiet market, a weekend) a click still goes within a fifth of a
// second.
void Serve()
  {
   if(checkClose(Symbol(), MagicNumber))
     {
      ExpertRemove();
      return;
     }
   RefreshRates();
   SendSnapshot();
   bool trading = IsTradeAllowed();
   NoteTradingAllowed(trading);
   if(IsTesting())
      testerSpeed(Symbol(), MagicNumber);
   int ownOrders = Synchronise();
   PollSlots();
   DrainCommands();
   if(trading)
     {
      ContinueBaskets();
      ManagePositions();
     }
   EverySecond(trading);
   SeekRests();
   if(trading)
      ManagePartialCloses();
   if(ownOrders < g_ownOrders)
      ForgetGoneTickets();
   g_ownOrders = ownOrders;
  }

void OnTick()
  {
   Serve();
  }

// Live charts only: the tester sends no timer events.
void OnTimer()
  {
   Serve();
  }

void OnDeinit(const int reason)
  {
   EventKillTimer();
   Print("Zelvan Trade Manager stops, reason ", reason);
   // A timeframe or symbol change, or edited inputs: OnInit follows in the same chart with the
   // globals kept, and decides whether the panel stays.
   if(reason == REASON_CHARTCHANGE || reason == REASON_PARAMETERS)
      return;
   // A panel of the same symbol and magic that another advisor opened stays.
   if(g_opened)
      closeWindow(g_panelSymbol, g_panelMagic);
   g_opened = false;
  }
