/*
 * Declares the C-linkage exports and the fixed-width types that pin down their binary interface
 * with the host. Every export after initialize names its panel by the same instrument text and
 * magic number that initialize registered. Texts cross as UTF-16 pointers, and flags cross as
 * 32-bit integers. On 32-bit Windows every export uses stdcall, so the host has to declare the
 * same convention or the stack is left unbalanced after each call.
 */
#pragma once
// The library's only entry points: 37 flat functions the Expert Advisor calls by name.

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// With stdcall, the callee pops its own arguments. On 64-bit Windows and elsewhere the macro is
// empty, because those targets have a single calling convention.
#define ZTM_STDCALL __stdcall
#else
#define ZTM_STDCALL
#endif

// 4-byte BOOL as the host passes and expects it.
using HostBool = std::int32_t;
// UTF-16 text. A result is the library's: the host copies it before its thread's next call that
// returns text, and never frees it.
using HostText = const char16_t*;
using HostResultText = char16_t*;

extern "C" {
// Returns the registry's answer: 1 once the panel is built and its UI thread started, or -1 after
// a message box when an open panel already has this instrument and magic.
int ZTM_STDCALL initialize(HostText instrument, int magic, int digits, double point, double minLot,
                           double maxLot, HostBool isTesting, double pointValue, int handle,
                           HostText currSettingsName, double bid, double ask, double equity);
// Returns 1 only when an entry exists for the key and its panel has closed. It returns 0 for no
// entry or on any exception.
HostBool ZTM_STDCALL checkClose(HostText instrument, int magic);
void ZTM_STDCALL closeWindow(HostText instrument, int magic);
// Blocks the calling thread for the pause derived from the panel's speed before returning that
// speed.
int ZTM_STDCALL testerSpeed(HostText instrument, int magic);
void ZTM_STDCALL setData(HostText instrument, int magic, double bid, double ask, HostText time,
                         double sumPLinCurrency, int sumPLinPoints, double sumLot,
                         int positionsNumber, double equity, double baseCurrencyTicker);
void ZTM_STDCALL startSynchronize(HostText instrument, int magic);
void ZTM_STDCALL actualizeOrder(HostText instrument, int magic, int ticket, int type, double lot,
                                double openPrice, double stopLoss, double takeProfit,
                                double profit, int profitPips);
void ZTM_STDCALL endSynchronize(HostText instrument, int magic);
HostResultText ZTM_STDCALL getAction(HostText instrument, int magic);
void ZTM_STDCALL deleteAction(HostText instrument, int magic);
int ZTM_STDCALL getButtonActionValue(HostText instrument, int magic, int slot);
void ZTM_STDCALL setButtonActionValue(HostText instrument, int magic, int slot, int value);
double ZTM_STDCALL checkPending(HostText instrument, int magic, int buySell);
int ZTM_STDCALL checkPriceType(HostText instrument, int magic, int type);
double ZTM_STDCALL getSL(HostText instrument, int magic, int buySell);
double ZTM_STDCALL getTP(HostText instrument, int magic, int buySell);
int ZTM_STDCALL getSLMode(HostText instrument, int magic);
int ZTM_STDCALL getTPMode(HostText instrument, int magic);
int ZTM_STDCALL getSlippage(HostText instrument, int magic, int buySell);
int ZTM_STDCALL getMaxSpread(HostText instrument, int magic, int buySell);
HostResultText ZTM_STDCALL getComment(HostText instrument, int magic, int buySell);
double ZTM_STDCALL getLotSize(HostText instrument, int magic, int SLinPoint, double AccEquity,
                              double pv, int buySell);
int ZTM_STDCALL getLotMode(HostText instrument, int magic, int orderType);
double ZTM_STDCALL getRisk(HostText instrument, int magic, int orderType);
int ZTM_STDCALL getTSValue(HostText instrument, int magic, int type);
int ZTM_STDCALL getBEValue(HostText instrument, int magic, int type);
double ZTM_STDCALL getGlobalSLValue(HostText instrument, int magic, int type);
double ZTM_STDCALL getGlobalTPValue(HostText instrument, int magic, int type);
HostResultText ZTM_STDCALL getTimeToCloseBuySell(HostText instrument, int magic, int type);
HostResultText ZTM_STDCALL getPartialCloseList(HostText instrument, int magic);
void ZTM_STDCALL addCompletedPartialClose(HostText instrument, int magic, int ticket,
                                          int newTicket, int level, HostBool addLevel);
// Returns the completed levels recorded for ticket, joined by ";", or "" when the ticket has no
// entry.
HostResultText ZTM_STDCALL getCompletedPartialClose(HostText instrument, int magic, int ticket);
HostResultText ZTM_STDCALL getPartialCloseTicketsList(HostText instrument, int magic);
void ZTM_STDCALL removeTicketFromPartialCloseList(HostText instrument, int magic, int ticket);
void ZTM_STDCALL showInfo(HostText instrument, int magic, HostText text, HostText title,
                          HostBool error);
HostBool ZTM_STDCALL getInfoRealization(HostText instrument, int magic);
HostResultText ZTM_STDCALL getCurrentSettingsName(HostText instrument, int magic);
}
