#pragma once
// The 37 exports by name, for code that resolves them from the loaded library.

#define ZTM_FOR_EACH_EXPORT(X)                                                                    \
  X(initialize) X(checkClose) X(closeWindow) X(testerSpeed) X(setData) X(startSynchronize)        \
  X(actualizeOrder) X(endSynchronize) X(getAction) X(deleteAction) X(getButtonActionValue)        \
  X(setButtonActionValue) X(checkPending) X(checkPriceType) X(getSL) X(getTP) X(getSLMode)         \
  X(getTPMode) X(getSlippage) X(getMaxSpread) X(getComment) X(getLotSize) X(getLotMode) X(getRisk) \
  X(getTSValue) X(getBEValue) X(getGlobalSLValue) X(getGlobalTPValue) X(getTimeToCloseBuySell)    \
  X(getPartialCloseList) X(addCompletedPartialClose) X(getCompletedPartialClose)                  \
  X(getPartialCloseTicketsList) X(removeTicketFromPartialCloseList) X(showInfo)                   \
  X(getInfoRealization) X(getCurrentSettingsName)
