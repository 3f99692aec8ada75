/*
 * Carries out the MQL4 import functions of the #import header, which is included into this
 * namespace, by forwarding each one to the same-named export of the library given to
 * attachLibrary. attachLibrary must run first, and it resets all counts. Nearly every function
 * goes through call(), which turns string arguments into UTF-16 pointers and times the call into
 * the shared totals and into a table keyed by the export's address. String results pass through
 * copied() at once. importStats attaches export names to that table only when read.
 */
#include "tools/ztm-host/Mql4Imports.h"

#include "tools/ztm-host/Mql4Language.h"

#include <unordered_map>

namespace ztm::mql4 {
#include "mql4/Include/ZelvanTradeManager.mqh"
}

namespace ztm::mql4 {

namespace {

// Set by attachLibrary; dll() dereferences it, so attachLibrary must come before any import
// function.
hostsim::LoadedLibrary* library = nullptr;
// Totals since the last attachLibrary; importStats hands out a copy.
ImportStats stats;
// By the export's address, so a call costs no name lookup; named when read.
std::unordered_map<const void*, ExportStats> byAddress;
// Counter ticks per second, read once in attachLibrary to turn counter differences into seconds.
LARGE_INTEGER frequency;

hostsim::LoadedLibrary& dll() { return *library; }

// Times the span from its construction to its destruction. It adds that span to one chosen total
// and to the export's entry, and it adds one to the overall call count in every case.
class CallTimer {
 public:
  CallTimer(double& total, const void* function)
      : total_(total), export_(byAddress[function]) {
    QueryPerformanceCounter(&start_);
  }
  ~CallTimer() {
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    // For example, 3000 counts at a frequency of 10,000,000 come to 0.0003 seconds.
    const double seconds = static_cast<double>(end.QuadPart - start_.QuadPart) / frequency.QuadPart;
    total_ += seconds;
    ++stats.calls;
    export_.seconds += seconds;
    ++export_.calls;
  }

 private:
  double& total_;
  ExportStats& export_;
  LARGE_INTEGER start_;
};

// Non-string arguments pass through to the export unchanged.
template <class T>
T pass(T value) {
  return value;
}
// A string becomes a pointer to its UTF-16 text. The caller's argument is held by reference in
// call, so the text outlives the export call.
HostText pass(const string& text) { return text.c_str(); }

template <class Function, class... Arguments>
auto call(Function function, const Arguments&... arguments) {
  // The function's address keys the per-export entry, so no name lookup happens per call.
  CallTimer timer(stats.seconds, reinterpret_cast<const void*>(function));
  return function(pass(arguments)...);
}

// The terminal copies a string result into its own string at once and never frees the pointer.
string copied(HostResultText result) {
  // A null result yields an empty string. Otherwise the text is copied and its bytes are counted
  // with the terminator, so "abc" adds 4 × 2 = 8 bytes.
  if (!result) return string();
  string text(result);
  stats.stringBytes += (static_cast<long long>(text.text().size()) + 1) * sizeof(char16_t);
  return text;
}

}  // namespace

// Points every import at this library and starts the counts afresh, until the next attachLibrary.
void attachLibrary(hostsim::LoadedLibrary& loaded) {
  library = &loaded;
  stats = ImportStats{};
  byAddress.clear();
  QueryPerformanceFrequency(&frequency);
}

ImportStats importStats() {
  ImportStats copy = stats;
// Looks up each export's current address in byAddress. An export that was never called has no
// entry and stays out of byExport.
#define ZTM_NAME_EXPORT(name)                                                        \
  if (auto found = byAddress.find(reinterpret_cast<const void*>(dll().name));        \
      found != byAddress.end()) {                                                    \
    copy.byExport[#name] = found->second;                                            \
  }
  ZTM_FOR_EACH_EXPORT(ZTM_NAME_EXPORT)
#undef ZTM_NAME_EXPORT
  return copy;
}

int initialize(string instrument, int magic, int digits, double point, double minLot,
               double maxLot, int isTesting, double pointValue, int handle,
               string currSettingsName, double bid, double ask, double equity) {
  // Each argument goes through pass, so instrument and currSettingsName reach the library as
  // UTF-16 pointers.
  return call(dll().initialize, instrument, magic, digits, point, minLot, maxLot, isTesting,
              pointValue, handle, currSettingsName, bid, ask, equity);
}
bool checkClose(string instrument, int magic) {
  // The export's integer answer becomes a bool, with any nonzero value read as true.
  return call(dll().checkClose, instrument, magic) != 0;
}
void closeWindow(string instrument, int magic) { call(dll().closeWindow, instrument, magic); }
int testerSpeed(string instrument, int magic) {
  // Timed into testerSpeedSeconds and called directly rather than through call(), so its pauses
  // stay out of stats.seconds. It still adds to stats.calls and to its own per-export entry.
  CallTimer timer(stats.testerSpeedSeconds, reinterpret_cast<const void*>(dll().testerSpeed));
  return dll().testerSpeed(instrument.c_str(), magic);
}
void setData(string instrument, int magic, double bid, double ask, string time,
             double sumPLinCurrency, int sumPLinPoints, double sumLot, int positionsNumber,
             double equity, double baseCurrencyTicker) {
  call(dll().setData, instrument, magic, bid, ask, time, sumPLinCurrency, sumPLinPoints, sumLot,
       positionsNumber, equity, baseCurrencyTicker);
}
void startSynchronize(string instrument, int magic) {
  call(dll().startSynchronize, instrument, magic);
}
void actualizeOrder(string instrument, int magic, int ticket, int type, double lot,
                    double openPrice, double stopLoss, double takeProfit, double profit,
                    int profitPips) {
  call(dll().actualizeOrder, instrument, magic, ticket, type, lot, openPrice, stopLoss,
       takeProfit, profit, profitPips);
}
void endSynchronize(string instrument, int magic) { call(dll().endSynchronize, instrument, magic); }
string getAction(string instrument, int magic) {
  // The action text is copied before returning, as the library keeps ownership of its pointer.
  return copied(call(dll().getAction, instrument, magic));
}
void deleteAction(string instrument, int magic) { call(dll().deleteAction, instrument, magic); }
int getButtonActionValue(string instrument, int magic, int slot) {
  return call(dll().getButtonActionValue, instrument, magic, slot);
}
void setButtonActionValue(string instrument, int magic, int slot, int value) {
  call(dll().setButtonActionValue, instrument, magic, slot, value);
}
double checkPending(string instrument, int magic, int buySell) {
  return call(dll().checkPending, instrument, magic, buySell);
}
int checkPriceType(string instrument, int magic, int type) {
  return call(dll().checkPriceType, instrument, magic, type);
}
double getSL(string instrument, int magic, int buySell) {
  return call(dll().getSL, instrument, magic, buySell);
}
double getTP(string instrument, int magic, int buySell) {
  return call(dll().getTP, instrument, magic, buySell);
}
int getSLMode(string instrument, int magic) { return call(dll().getSLMode, instrument, magic); }
int getTPMode(string instrument, int magic) { return call(dll().getTPMode, instrument, magic); }
int getSlippage(string instrument, int magic, int buySell) {
  return call(dll().getSlippage, instrument, magic, buySell);
}
int getMaxSpread(string instrument, int magic, int buySell) {
  return call(dll().getMaxSpread, instrument, magic, buySell);
}
string getComment(string instrument, int magic, int buySell) {
  return copied(call(dll().getComment, instrument, magic, buySell));
}
double getLotSize(string instrument, int magic, int SLinPoint, double AccEquity, double pv,
                  int buySell) {
  return call(dll().getLotSize, instrument, magic, SLinPoint, AccEquity, pv, buySell);
}
int getLotMode(string instrument, int magic, int orderType) {
  return call(dll().getLotMode, instrument, magic, orderType);
}
double getRisk(string instrument, int magic, int orderType) {
  return call(dll().getRisk, instrument, magic, orderType);
}
int getTSValue(string instrument, int magic, int type) {
  return call(dll().getTSValue, instrument, magic, type);
}
int getBEValue(string instrument, int magic, int type) {
  return call(dll().getBEValue, instrument, magic, type);
}
double getGlobalSLValue(string instrument, int magic, int type) {
  return call(dll().getGlobalSLValue, instrument, magic, type);
}
double getGlobalTPValue(string instrument, int magic, int type) {
  return call(dll().getGlobalTPValue, instrument, magic, type);
}
string getTimeToCloseBuySell(string instrument, int magic, int type) {
  return copied(call(dll().getTimeToCloseBuySell, instrument, magic, type));
}
string getPartialCloseList(string instrument, int magic) {
  return copied(call(dll().getPartialCloseList, instrument, magic));
}
void addCompletedPartialClose(string instrument, int magic, int ticket, int newTicket, int level,
                              int addLevel) {
  call(dll().addCompletedPartialClose, instrument, magic, ticket, newTicket, level, addLevel);
}
string getCompletedPartialClose(string instrument, int magic, int ticket) {
  return copied(call(dll().getCompletedPartialClose, instrument, magic, ticket));
}
string getPartialCloseTicketsList(string instrument, int magic) {
  return copied(call(dll().getPartialCloseTicketsList, instrument, magic));
}
void removeTicketFromPartialCloseList(string instrument, int magic, int ticket) {
  call(dll().removeTicketFromPartialCloseList, instrument, magic, ticket);
}
void showInfo(string instrument, int magic, string text, string title, int error) {
  call(dll().showInfo, instrument, magic, text, title, error);
}
bool getInfoRealization(string instrument, int magic) {
  return call(dll().getInfoRealization, instrument, magic) != 0;
}
string getCurrentSettingsName(string instrument, int magic) {
  return copied(call(dll().getCurrentSettingsName, instrument, magic));
}

}  // namespace ztm::mql4
