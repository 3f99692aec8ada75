#include "host/HostApi.h"

#include "core/TesterPacing.h"
#include "host/ExportFrame.h"

#include <chrono>

using namespace ztm;

namespace {

// A string export: "" for a missing panel or a failure is still an allocated empty text.
template <class Operation>
HostResultText textExport(HostText instrument, int magic, std::string_view exportName,
                          std::string_view prefixText, Operation&& operation) noexcept {
  HostResultText result = exportFrame<HostResultText>(
      instrument, magic, exportName, prefixText, nullptr,
      [&](frmMainForm& panel) { return hostResult(operation(panel)); });
  return result ? result : hostResult("");
}

}  // namespace

extern "C" {

int ZTM_STDCALL initialize(HostText instrument, int magic, int digits, double point, double minLot,
                           double maxLot, HostBool isTesting, double pointValue, int handle,
                           HostText currSettingsName, double bid, double ask, double equity) {
  try {
    PanelArguments arguments;
    arguments.instrument = toUtf8(hostText(instrument));
    arguments.magic = magic;
    arguments.digits = digits;
    arguments.point = point;
    arguments.minLot = minLot;
    arguments.maxLot = maxLot;
    arguments.isTesting = isTesting != 0;
    arguments.pointValue = pointValue;
    arguments.handle = handle;
    arguments.currSettingsName = toUtf8(hostText(currSettingsName));
    arguments.bid = bid;
    arguments.ask = ask;
    arguments.equity = equity;
    return hostRegistry().initialize(hostText(instrument), magic, arguments);
  } catch (...) {
    reportExportFailure(prefix::problem, "initialize");
    return 1;
  }
}

HostBool ZTM_STDCALL checkClose(HostText instrument, int magic) {
  try {
    PanelKey key(hostText(instrument), magic);
    return hostRegistry().checkClose(key.view()) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void ZTM_STDCALL closeWindow(HostText instrument, int magic) {
  exportFrame(instrument, magic, "closeWindow", prefix::none,
              [](frmMainForm& panel) { panel.closeWindow(); });
}

int ZTM_STDCALL testerSpeed(HostText instrument, int magic) {
  return exportFrame(instrument, magic, "testerSpeed", prefix::none, 1, [](frmMainForm& panel) {
    int speed = panel.testerSpeed();
    if (int pause = testerPauseMs(speed); pause > 0) {
      hostRegistry().platform().clock.sleepFor(std::chrono::milliseconds(pause));
    }
    return speed;
  });
}

void ZTM_STDCALL setData(HostText instrument, int magic, double bid, double ask, HostText time,
                         double sumPLinCurrency, int sumPLinPoints, double sumLot,
                         int positionsNumber, double equity, double baseCurrencyTicker) {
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
    panel.showInfo(toUtf8(hostText(text)), toUtf8(hostText(title)), error != 0);
  });
}

HostBool ZTM_STDCALL getInfoRealization(HostText instrument, int magic) {
  return exportFrame(instrument, magic, "getInfoRealization", prefix::problem, HostBool{0},
                     [](frmMainForm& panel) { return HostBool{panel.getInfoRealization()}; });
}

}  // extern "C"
