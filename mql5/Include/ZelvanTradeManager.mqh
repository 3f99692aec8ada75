//+------------------------------------------------------------------+
//| ZelvanTradeManager.mqh: the panel library's 37 functions, for    |
//| MetaTrader 5. Copy into MQL5\Include; the 64-bit                 |
//| ZelvanTradeManager.dll goes into MQL5\Libraries. Text goes in    |
//| and comes out as MQL5 strings (UTF-16); a 4-byte BOOL argument   |
//| is passed as int, a BOOL result read as bool. Every call names   |
//| the panel by symbol and magic.                                   |
//| The chart handle is ChartGetInteger(0, CHART_WINDOW_HANDLE) cast |
//| to int: a window handle's upper 32 bits carry nothing, and the   |
//| library widens it back with its sign.                            |
//| Tickets: MetaTrader 5's are 64-bit, the library's 32-bit. A     |
//| ticket up to 2147483647 is passed as it is (most brokers' are);  |
//| a larger one gets a stand-in, counting down from 2147483647, from|
//| a map the advisor keeps in the terminal's global variables, so a |
//| stand-in stays the same across reinitialisation and restarts (the|
//| partial-close records outlive a run). Every ticket the library   |
//| gives back is turned back through the same map.                  |
//+------------------------------------------------------------------+
// The button slots getButtonActionValue reads, and the keys of getAction's commands.
#define ZTM_SLOT_SELL                 0 // 1 opens, -1 previews
#define ZTM_SLOT_BUY                  1
#define ZTM_SLOT_CLOSE_ALL            2
#define ZTM_SLOT_CLOSE_SELLS          3
#define ZTM_SLOT_CLOSE_BUYS           4
#define ZTM_SLOT_DELETE_PENDING_SELLS 5
#define ZTM_SLOT_DELETE_PENDING_BUYS  6
#define ZTM_SLOT_SETTINGS_CHANGED     7 // another settings set was loaded
#define ZTM_SLOT_COUNT                8
#define ZTM_KEY_STOP_LOSS     "SL"
#define ZTM_KEY_TAKE_PROFIT   "TP"
#define ZTM_KEY_OPEN_PRICE    "OP"
#define ZTM_KEY_PARTIAL_CLOSE "PC"  // percent of the lots; 100 closes
#define ZTM_KEY_BREAK_EVEN    "BE"  // points above the open price
#define ZTM_KEY_REVERSE       "REV"
#ifdef __MQL5__
#import "ZelvanTradeManager.dll"
#endif
int    initialize(string instrument, int magic, int digits, double point, double minLot, double maxLot, int isTesting, double pointValue, int handle, string currSettingsName, double bid, double ask, double equity); // opens the panel in the chart window: 1, or -1 when one is open for this symbol and magic
bool   checkClose(string instrument, int magic); // true once the trader has closed the panel: the advisor removes itself
void   closeWindow(string instrument, int magic); // closes the panel when the advisor stops
int    testerSpeed(string instrument, int magic); // in the tester: pauses as the panel's speed slider says
void   setData(string instrument, int magic, double bid, double ask, string time, double sumPLinCurrency, int sumPLinPoints, double sumLot, int positionsNumber, double equity, double baseCurrencyTicker); // the tick's prices and the advisor's own orders' figures
void   startSynchronize(string instrument, int magic); // begins the pass that mirrors the orders
void   actualizeOrder(string instrument, int magic, int ticket, int type, double lot, double openPrice, double stopLoss, double takeProfit, double profit, int profitPips); // reports one order of this symbol and magic
void   endSynchronize(string instrument, int magic); // ends the pass: orders not reported are gone
string getAction(string instrument, int magic); // the oldest order command ("512;PC;100"), "" when none
void   deleteAction(string instrument, int magic); // drops that command once carried out
int    getButtonActionValue(string instrument, int magic, int slot); // a button slot: 0 sell, 1 buy, 2 close all, 3 close sells, 4 close buys, 5 delete pending sells, 6 delete pending buys, 7 settings set changed
void   setButtonActionValue(string instrument, int magic, int slot, int value); // resets a slot to 0 after acting on it
double checkPending(string instrument, int magic, int buySell); // pending distance or price, 0 for a market order
int    checkPriceType(string instrument, int magic, int type); // unit of the pending (0), stop loss (1), take profit (2): 1 price, 2 points, 3 money
double getSL(string instrument, int magic, int buySell); // stop loss in its unit, 0 when off
double getTP(string instrument, int magic, int buySell); // take profit in its unit, 0 when off
int    getSLMode(string instrument, int magic); // stop-loss unit list: 0 points, 1 price, 2 money
int    getTPMode(string instrument, int magic); // take-profit unit list: 0 points, 1 price, 2 money
int    getSlippage(string instrument, int magic, int buySell); // slippage in points, 9999 when off
int    getMaxSpread(string instrument, int magic, int buySell); // largest spread to trade at, in points, 9999 when off
string getComment(string instrument, int magic, int buySell); // order comment, "" when off
double getLotSize(string instrument, int magic, int SLinPoint, double AccEquity, double pv, int buySell); // lot for the order, fixed or sized from the risk and the stop distance
int    getLotMode(string instrument, int magic, int orderType); // lot mode: 0 fixed, 1 percent of equity, 2 money
double getRisk(string instrument, int magic, int orderType); // the risk input
int    getTSValue(string instrument, int magic, int type); // trailing stop: 0 on, 1 start, 2 distance, 3 step, in points
int    getBEValue(string instrument, int magic, int type); // break-even: 0 on, 1 start, 2 gain, in points
double getGlobalSLValue(string instrument, int magic, int type); // global stop loss in money: 0 on, 1 amount
double getGlobalTPValue(string instrument, int magic, int type); // global take profit in money: 0 on, 1 amount
string getTimeToCloseBuySell(string instrument, int magic, int type); // moment "yyyy.MM.dd HH:mm:ss" to close all (0), open a buy (1), open a sell (2); "" when off
string getPartialCloseList(string instrument, int magic); // partial-close levels "points:percent;...", "" when none
void   addCompletedPartialClose(string instrument, int magic, int ticket, int newTicket, int level, int addLevel); // records a level done and the ticket the rest of the position now has
string getCompletedPartialClose(string instrument, int magic, int ticket); // levels already done for a ticket, "0;2"
string getPartialCloseTicketsList(string instrument, int magic); // tickets with levels done, "501;503"
void   removeTicketFromPartialCloseList(string instrument, int magic, int ticket); // forgets a ticket that is gone
void   showInfo(string instrument, int magic, string text, string title, int error); // reports what the advisor did (error 0) or what failed (error 1)
bool   getInfoRealization(string instrument, int magic); // whether execution reports are shown at all
string getCurrentSettingsName(string instrument, int magic); // name of the settings set in use
#ifdef __MQL5__
#import
#endif
