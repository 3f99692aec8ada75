// ZelvanTradeManagerCommon.mqh: what the MetaTrader 4 and 5 advisors share. Reports told once,
// lots, the panel's slots and commands, the close baskets, the values the panel gives for trailing
// stop, break-even and global stops, the timed actions, trading switched off and a new key. Each
// advisor includes it after its inputs and defines the three functions declared below with its
// terminal's trade functions.

double g_minLot      = 0.01;
double g_maxLot      = 100;
double g_lotStep     = 0.01;
int    g_lotDigits   = 2;     // decimals of the lot step, for lots sent and told
// Trailing stop, break-even and global stop loss and take profit as the panel last gave them:
// the trader edits them, so they are read once a second, not on every tick.
bool   g_trailing = false, g_breakEven = false, g_globalLoss = false, g_globalProfit = false;
int    g_tsStart = 0, g_tsDistance = 0, g_tsStep = 0, g_beStart = 0, g_beGain = 0;
double g_lossLimit = 0, g_profitTarget = 0;
// Baskets being closed, a bit per close slot: once started, a basket is closed on the ticks
// that follow until none of its trades is left, whatever the server refused meanwhile.
int    g_baskets     = 0;
// Refusals told already, ";what;" each: a basket's or a trailing stop's refusal comes back on
// every tick, and is told once.
string g_toldFaults  = ";";
bool   g_tradingPaused = false; // trading is off: automated actions wait, said once
string g_lastSecond  = "";      // market time of the last once-a-second pass
string g_levels      = "";      // partial-close levels "points:percent;..."

// Each advisor's own, with its terminal's trade functions.
void CloseBasket(int slot);
void OpenOrder(int side, bool preview);
void CarryOut(string command);

// Error reports are shown when the trader wants them (the panel decides); execution reports are
// not even prepared for the panel when it would not show them.
void Report(string text, bool failed)
  {
   Print(text);
   if(failed)
      showInfo(Symbol(), MagicNumber, text, "Error", 1);
   else
      if(getInfoRealization(Symbol(), MagicNumber))
         showInfo(Symbol(), MagicNumber, text, "Execution", 0);
  }

// True the first time a refusal of an automated action is seen; a success forgets it, so the
// next refusal is told again.
bool FirstTime(string fault)
  {
   if(StringFind(g_toldFaults, ";" + fault + ";") >= 0)
      return false;
   // Bounded: tickets come and go over a long test.
   if(StringLen(g_toldFaults) > 4000)
      g_toldFaults = ";";
   g_toldFaults += fault + ";";
   return true;
  }

void Forget(string faultPrefix)
  {
   int at = StringFind(g_toldFaults, ";" + faultPrefix);
   while(at >= 0)
     {
      int end = StringFind(g_toldFaults, ";", at + 1);
      g_toldFaults = StringSubstr(g_toldFaults, 0, at) + StringSubstr(g_toldFaults, end);
      at = StringFind(g_toldFaults, ";" + faultPrefix);
     }
  }

// While baskets are being closed the same refusal comes back on every tick: told once, and
// still written to the journal each time.
void ReportRefusal(string text)
  {
   if(g_baskets != 0 && !FirstTime("basket:" + text))
      Print(text);
   else
      Report(text, true);
  }

// Down to the lot step, so that a risk-sized lot never risks more than asked; 0 below the
// smallest lot.
double NormaliseLot(double lot)
  {
   if(g_lotStep > 0)
      lot = MathFloor(lot / g_lotStep + 0.000001) * g_lotStep;
   if(lot < g_minLot)
      return 0;
   return NormalizeDouble(MathMin(lot, g_maxLot), g_lotDigits);
  }

// The close slots: all orders, sell positions, buy positions, pending sells, pending buys.
void CloseOrders(int slot)
  {
   g_baskets |= 1 << slot;
   CloseBasket(slot);
  }

void ContinueBaskets()
  {
   for(int slot = ZTM_SLOT_CLOSE_ALL; slot <= ZTM_SLOT_DELETE_PENDING_BUYS; slot++)
      if((g_baskets & (1 << slot)) != 0)
         CloseBasket(slot);
  }

void PollSlots()
  {
   for(int slot = 0; slot < ZTM_SLOT_COUNT; slot++)
     {
      int value = getButtonActionValue(Symbol(), MagicNumber, slot);
      if(value == 0)
         continue;
      if(slot == ZTM_SLOT_SELL || slot == ZTM_SLOT_BUY)
         OpenOrder(slot == ZTM_SLOT_BUY ? 1 : 0, value < 0);
      else
         if(slot <= ZTM_SLOT_DELETE_PENDING_BUYS)
            CloseOrders(slot);
         else
            Print("Settings set in use: ", getCurrentSettingsName(Symbol(), MagicNumber));
      setButtonActionValue(Symbol(), MagicNumber, slot, 0);
     }
  }

// The value after a key in "ticket;key;value;key;value"; false when the key is not there.
bool CommandValue(string command, string key, double &value)
  {
   string text = ";" + command + ";";
   int at = StringFind(text, ";" + key + ";");
   if(at < 0)
      return false;
   int start = at + StringLen(key) + 2;
   value = StringToDouble(StringSubstr(text, start, StringFind(text, ";", start) - start));
   return true;
  }

void DrainCommands()
  {
   // Bounded, so that a command that cannot be removed never holds the tick.
   for(int guard = 0; guard < 100; guard++)
     {
      string command = getAction(Symbol(), MagicNumber);
      if(command == "")
         return;
      CarryOut(command);
      deleteAction(Symbol(), MagicNumber);
     }
  }

void ReadManagementValues()
  {
   g_trailing = getTSValue(Symbol(), MagicNumber, 0) == 1;
   g_breakEven = getBEValue(Symbol(), MagicNumber, 0) == 1;
   g_globalLoss = getGlobalSLValue(Symbol(), MagicNumber, 0) != 0;
   g_globalProfit = getGlobalTPValue(Symbol(), MagicNumber, 0) != 0;
   if(g_trailing)
     {
      g_tsStart = getTSValue(Symbol(), MagicNumber, 1);
      g_tsDistance = getTSValue(Symbol(), MagicNumber, 2);
      g_tsStep = getTSValue(Symbol(), MagicNumber, 3);
     }
   if(g_breakEven)
     {
      g_beStart = getBEValue(Symbol(), MagicNumber, 1);
      g_beGain = getBEValue(Symbol(), MagicNumber, 2);
     }
   // The stop loss is a loss whichever sign the trader gave it.
   if(g_globalLoss)
      g_lossLimit = MathAbs(getGlobalSLValue(Symbol(), MagicNumber, 1));
   if(g_globalProfit)
      g_profitTarget = getGlobalTPValue(Symbol(), MagicNumber, 1);
  }

// What the trader edits on the panel, read at the start and then once a second of market time.
void ReadPanelValues()
  {
   g_levels = getPartialCloseList(Symbol(), MagicNumber);
   ReadManagementValues();
  }

// A new key: nothing the old key's panel was doing goes on under it (its baskets would close
// the new key's trades), and the new panel is told afresh.
void ForgetTheOldKeysWork()
  {
   g_baskets = 0;
   g_toldFaults = ";";
   g_tradingPaused = false;
  }

// Trading switched off (AutoTrading or Algo Trading, "Allow live trading"): what the advisor does
// on its own waits, said once, and goes on by itself when trading is back.
void NoteTradingAllowed(bool trading)
  {
   if(trading != g_tradingPaused)
      return;
   g_tradingPaused = !trading;
   if(trading)
      Report("Trading is allowed again: trailing stops, closes and timed actions go on", false);
   else
      Report("Trading is not allowed: trailing stops, closes and timed actions wait", true);
  }

// Timed close and open: carried out when the market clock passes the moment the panel gives;
// while trading is off, or when the clock first shows it long after the moment (the first tick
// after a weekend), told as missed instead: an order days late is not what the trader set.
void RunTimedActions(string before, string now, bool trading)
  {
   for(int type = 0; type < 3; type++)
     {
      string moment = getTimeToCloseBuySell(Symbol(), MagicNumber, type);
      if(moment == "" || moment <= before || moment > now)
         continue;
      if(!trading)
        {
         Report("Timed action at " + moment + " missed: trading was not allowed", true);
         continue;
        }
      if(TimeCurrent() - StringToTime(moment) > 5)
        {
         Report("Timed action at " + moment + " missed: no price came until " + now, true);
         continue;
        }
      Report("Timed action at " + moment, false);
      if(type == 0)
         CloseOrders(ZTM_SLOT_CLOSE_ALL);
      else
         OpenOrder(type == 1 ? 1 : 0, false);
     }
  }

// The once-a-second pass, when the market clock has moved on to another second.
void EverySecond(bool trading)
  {
   string now = TimeToString(TimeCurrent(), TIME_DATE | TIME_SECONDS);
   if(now == g_lastSecond)
      return;
   RunTimedActions(g_lastSecond, now, trading);
   g_lastSecond = now;
   ReadPanelValues();
  }

bool LevelDone(string done, int level)
  {
   return StringFind(";" + done + ";", ";" + IntegerToString(level) + ";") >= 0;
  }
