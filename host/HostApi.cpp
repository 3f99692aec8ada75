/*
 * Exposes the trade panel to the host as flat C functions, each keyed by the chart's instrument
 * text and magic number. initialize copies the host's arguments into PanelArguments and asks the
 * process registry to build and start a panel for that key. checkClose asks the registry directly.
 * Every other export hands exportFrame its key, its own name, a report prefix and a lambda that
 * calls the matching frmMainForm method. Exports that return a value also pass a fallback of their
 * return type, and text results go through textExport so the host always gets a text back.
 */
#include "host/HostApi.h"

#include "core/TesterPacing.h"
#include "host/ExportFrame.h"

#include <chrono>

using namespace ztm;

namespace {

// A string export: "" for a missing panel or a failure is still a text, never null.
template <class Operation>
HostResultText textExport(HostText instrument, int magic, std::string_view exportName,
                          std::string_view prefixText, Operation&& operation) noexcept {
  // hostResult turns the panel's string into the host's text type inside the lambda. The fallback
  // handed to exportFrame is nullptr, so a null result marks a call that produced no text.
  HostResultText result = exportFrame<HostResultText>(
      instrument, magic, exportName, prefixText, nullptr,
      [&](frmMainForm& panel) { return hostResult(operation(panel)); });
  return result ? result : hostResult("");
}

}  // namespace

extern "C" {

// Copies every host argument into PanelArguments, converting the two texts through toUtf8 and the
// 4-byte flag into bool. The registry then checks the key and builds the panel.
int ZTM_STDCALL initialize(HostText instrument, int magic, int digits, double point, double minLot,
                           double maxLot, HostBool isTesting, double pointValue, int handle,
                           HostText currSettingsName, double bid, double ask, double equity) {
  try {
    // Runs before anything that can fail, so the library stays loaded from the first initialize
    // on, even when this call is refused or throws.
    keepLibraryLoaded();
    PanelArguments arguments;
    arguments.instrument = toUtf8(hostText(instrument));
    arguments.magic = magic;
    arguments.digits = digits;
    arguments.point = point;
    arguments.minLot = minLot;
    arguments.maxLot = maxLot;
    // Any nonzero HostBool counts as true, not only 1.
    arguments.isTesting = isTesting != 0;
    arguments.pointValue = pointValue;
    arguments.handle = handle;
    arguments.currSettingsName = toUtf8(hostText(currSettingsName));
    arguments.bid = bid;
    arguments.ask = ask;
    arguments.equity = equity;
    // The registry keys the panel by the raw UTF-16 instrument with magic, not by the converted
    // copy. If a panel that is still open already has the key, it shows a message box and returns
    // -1.
    return hostRegistry().initialize(hostText(instrument), magic, arguments);
  } catch (...) {
    // Any exception, whether from the conversions, from building the panel or from starting its
    // thread, is reported under the problem prefix with the export's name. None is let through the
    // C boundary.
    reportExportFailure(prefix::problem, "initialize");
    return 1;
  }
}

HostBool ZTM_STDCALL checkClose(HostText instrument, int magic) {
  try {
    // True only when the registry holds an entry for the key and that entry's panel has signalled
    // it closed. A key with no entry gives 0.
    return hostRegistry().checkClose(hostText(instrument), magic) ? 1 : 0;
  } catch (...) {
    // An exception gives 0, the same answer as a panel that is not closed, and nothing is
    // reported.
    return 0;
  }
}

// Void exports pass exportFrame no fallback value, only the key, the name, the prefix and the
// panel call.
void ZTM_STDCALL closeWindow(HostText instrument, int magic) {
  exportFrame(instrument, magic, "closeWindow", prefix::none,
              [](frmMainForm& panel) { panel.closeWindow(); });
}

int ZTM_STDCALL testerSpeed(HostText instrument, int magic) {
  // The fallback for this export is 1.
  return exportFrame(instrument, magic, "testerSpeed", prefix::none, 1, [](frmMainForm& panel) {
    int speed = panel.testerSpeed();
    // testerPauseMs maps the panel's speed to a pause in milliseconds. Only a positive pause
    // sleeps, so a result of 0 or less returns the speed at once.
    if (int pause = testerPauseMs(speed); pause > 0) {
      // The sleep uses the registry's platform clock inside the lambda, so the export does not
      // return the speed until the pause is over.
      hostRegistry().platform().clock.sleepFor(std::chrono::milliseconds(pause));
    }
    return speed;
  });
}

void ZTM_STDCALL setData(HostText instrument, int magic, double bid, double ask, HostText time,
                         double sumPLinCurrency, int sumPLinPoints, double sumLot,
                         int positionsNumber, double equity, double baseCurrencyTicker) {
  // Captures by reference. The time text is converted with hostText inside the call, and the
  // numbers are forwarded unchanged.
  exportFrame(instrument, magic, "setData", prefix::none, [&](frmMainForm& panel) {
    panel.setData(bid, ask, hostText(time), sumPLinCurrency, sumPLinPoints, sumLot,
                  positionsNumber, equity, baseCurrencyTicker);
  });
}

void ZTM_STDCALL startSynchronize(HostText instrument, int magic) {
  exportFrame(instrument, magic, "startSynchronize", prefix::none,
              [](frmMainForm& panel) { panel.startSynchronize(); });
}

void ZTM_STDCALL actualizeOrder(HostText instrument, int magic, int ticket, int type, double lot,
                                double openPrice, double stopLoss, double takeProfit,
                                double profit, int profitPips) {
  // Uses the actualize prefix rather than none or problem, so its failures are reported under a
  // prefix of their own.
  exportFrame(instrument, magic, "actualizeOrder", prefix::actualize, [=](frmMainForm& panel) {
    panel.actualizeOrder(ticket, type, lot, openPrice, stopLoss, takeProfit, profit, profitPips);
  });
}

void ZTM_STDCALL endSynchronize(HostText instrument, int magic) {
  exportFrame(instrument, magic, "endSynchronize", prefix::none,
              [](frmMainForm& panel) { panel.endSynchronize(); });
}

int ZTM_STDCALL getButtonActionValue(HostText instrument, int magic, int slot) {
  return exportFrame(instrument, magic, "getButtonActionValue", prefix::problem, 0,
                     [slot](frmMainForm& panel) { return panel.getButtonActionValue(slot); });
}

void ZTM_STDCALL setButtonActionValue(HostText instrument, int magic, int slot, int value) {
  exportFrame(instrument, magic, "setButtonActionValue", prefix::problem,
              [=](frmMainForm& panel) { panel.setButtonActionValue(slot, value); });
}

double ZTM_STDCALL checkPending(HostText instrument, int magic, int buySell) {
  return exportFrame(instrument, magic, "checkPending", prefix::problem, 0.0,
                     [=](frmMainForm& panel) { return panel.checkPending(buySell); });
}

int ZTM_STDCALL checkPriceType(HostText instrument, int magic, int type) {
  // The fallback is -1, where most int exports here pass 0.
  return exportFrame(instrument, magic, "checkPriceType", prefix::problem, -1,
                     [=](frmMainForm& panel) { return panel.checkPriceType(type); });
}

double ZTM_STDCALL getSL(HostText instrument, int magic, int buySell) {
  return exportFrame(instrument, magic, "getSL", prefix::problem, 0.0,
                     [=](frmMainForm& panel) { return panel.getSL(buySell); });
}

double ZTM_STDCALL getTP(HostText instrument, int magic, int buySell) {
  return exportFrame(instrument, magic, "getTP", prefix::problem, 0.0,
                     [=](frmMainForm& panel) { return panel.getTP(buySell); });
}

int ZTM_STDCALL getSLMode(HostText instrument, int magic) {
  // getSLMode, getTPMode, getLotMode and getRisk report under the riskType prefix. The other value
  // getters use problem.
  return exportFrame(instrument, magic, "getSLMode", prefix::riskType, 0,
                     [](frmMainForm& panel) { return panel.getSLMode(); });
}

int ZTM_STDCALL getTPMode(HostText instrument, int magic) {
  return exportFrame(instrument, magic, "getTPMode", prefix::riskType, 0,
                     [](frmMainForm& panel) { return panel.getTPMode(); });
}

int ZTM_STDCALL getSlippage(HostText instrument, int magic, int buySell) {
  return exportFrame(instrument, magic, "getSlippage", prefix::problem, 0,
                     [=](frmMainForm& panel) { return panel.getSlippage(buySell); });
}

int ZTM_STDCALL getMaxSpread(HostText instrument, int magic, int buySell) {
  return exportFrame(instrument, magic, "getMaxSpread", prefix::problem, 0,
                     [=](frmMainForm& panel) { return panel.getMaxSpread(buySell); });
}

HostResultText ZTM_STDCALL getComment(HostText instrument, int magic, int buySell) {
  return textExport(instrument, magic, "getComment", prefix::problem,
                    [=](frmMainForm& panel) { return panel.getComment(buySell); });
}

double ZTM_STDCALL getLotSize(HostText instrument, int magic, int SLinPoint, double AccEquity,
                              double pv, int buySell) {
  return exportFrame(instrument, magic, "getLotSize", prefix::problem, 0.0,
                     [=](frmMainForm& panel) {
                       // The stop distance in points, the equity, pv and buySell all reach the
                       // panel unchanged. The fallback is 0.0.
                       return panel.getLotSize(SLinPoint, AccEquity, pv, buySell);
                     });
}

int ZTM_STDCALL getLotMode(HostText instrument, int magic, int orderType) {
  return exportFrame(instrument, magic, "getLotMode", prefix::riskType, -1,
                     [=](frmMainForm& panel) { return panel.getLotMode(orderType); });
}

double ZTM_STDCALL getRisk(HostText instrument, int magic, int orderType) {
  return exportFrame(instrument, magic, "getRisk", prefix::riskType, 0.0,
                     [=](frmMainForm& panel) { return panel.getRisk(orderType); });
}

HostResultText ZTM_STDCALL getAction(HostText instrument, int magic) {
  return textExport(instrument, magic, "getAction", prefix::problem,
                    [](frmMainForm& panel) { return panel.getAction(); });
}

void ZTM_STDCALL deleteAction(HostText instrument, int magic) {
  exportFrame(instrument, magic, "deleteAction", prefix::none,
              [](frmMainForm& panel) { panel.deleteAction(); });
}

void ZTM_STDCALL showInfo(HostText instrument, int magic, HostText text, HostText title,
                          HostBool error) {
  exportFrame(instrument, magic, "showInfo", prefix::problem, [&](frmMainForm& panel) {
    // Both texts are converted through toUtf8 inside the call, and any nonzero error flag counts
    // as true.
    panel.showInfo(toUtf8(hostText(text)), toUtf8(hostText(title)), error != 0);
  });
}

HostBool ZTM_STDCALL getInfoRealization(HostText instrument, int magic) {
  // HostBool{...} turns the panel's answer into the 4-byte flag, and 0 is the fallback.
  return exportFrame(instrument, magic, "getInfoRealization", prefix::problem, HostBool{0},
                     [](frmMainForm& panel) { return HostBool{panel.getInfoRealization()}; });
}

int ZTM_STDCALL getTSValue(HostText instrument, int magic, int type) {
  return exportFrame(instrument, magic, "getTSValue", prefix::problem, 0,
                     [type](frmMainForm& panel) { return panel.getTSValue(type); });
}

int ZTM_STDCALL getBEValue(HostText instrument, int magic, int type) {
  return exportFrame(instrument, magic, "getBEValue", prefix::problem, 0,
                     [type](frmMainForm& panel) { return panel.getBEValue(type); });
}

double ZTM_STDCALL getGlobalSLValue(HostText instrument, int magic, int type) {
  return exportFrame(instrument, magic, "getGlobalSLValue", prefix::problem, 0.0,
                     [type](frmMainForm& panel) { return panel.getGlobalSLValue(type); });
}

double ZTM_STDCALL getGlobalTPValue(HostText instrument, int magic, int type) {
  return exportFrame(instrument, magic, "getGlobalTPValue", prefix::problem, 0.0,
                     [type](frmMainForm& panel) { return panel.getGlobalTPValue(type); });
}

HostResultText ZTM_STDCALL getTimeToCloseBuySell(HostText instrument, int magic, int type) {
  return textExport(instrument, magic, "getTimeToCloseBuySell", prefix::problem,
                    [type](frmMainForm& panel) { return panel.getTimeToCloseBuySell(type); });
}

HostResultText ZTM_STDCALL getPartialCloseList(HostText instrument, int magic) {
  return textExport(instrument, magic, "getPartialCloseList", prefix::problem,
                    [](frmMainForm& panel) { return panel.getPartialCloseList(); });
}

void ZTM_STDCALL addCompletedPartialClose(HostText instrument, int magic, int ticket,
                                          int newTicket, int level, HostBool addLevel) {
  exportFrame(instrument, magic, "addCompletedPartialClose", prefix::problem,
              [=](frmMainForm& panel) {
                // addLevel, like every HostBool taken here, counts any nonzero value as true.
                panel.addCompletedPartialClose(ticket, newTicket, level, addLevel != 0);
              });
}

HostResultText ZTM_STDCALL getCompletedPartialClose(HostText instrument, int magic, int ticket) {
  // The export is named getCompletedPartialClose, but it calls the panel's
  // getCompletedPartialCloseList.
  return textExport(instrument, magic, "getCompletedPartialClose", prefix::problem,
                    [ticket](frmMainForm& panel) { return panel.getCompletedPartialCloseList(ticket); });
}

HostResultText ZTM_STDCALL getPartialCloseTicketsList(HostText instrument, int magic) {
  return textExport(instrument, magic, "getPartialCloseTicketsList", prefix::problem,
                    [](frmMainForm& panel) { return panel.getPartialCloseTicketsList(); });
}

void ZTM_STDCALL removeTicketFromPartialCloseList(HostText instrument, int magic, int ticket) {
  exportFrame(instrument, magic, "removeTicketFromPartialCloseList", prefix::problem,
              [ticket](frmMainForm& panel) { panel.removeTicketFromPartialCloseList(ticket); });
}

HostResultText ZTM_STDCALL getCurrentSettingsName(HostText instrument, int magic) {
  return textExport(instrument, magic, "getCurrentSettingsName", prefix::problem,
                    [](frmMainForm& panel) { return panel.getCurrentSettingsName(); });
}

}  // extern "C"
