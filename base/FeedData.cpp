/*
 * Copies the host's market and account values into the snapshot, passing the UTF-16 time text to
 * assignUtf8 for the std::string field.
 */
#include "base/FeedData.h"

#include "base/Utf.h"

namespace ztm {

void FeedData::SetData(double bid_, double ask_, std::u16string_view time_, double sumPLinCurrency_,
                       int sumPLinPoints_, double sumLot_, int positionsNumber_, double equity_,
                       double baseCurrencyTicker_) {
  bid = bid_;
  ask = ask_;
  assignUtf8(time, time_);
  sumPLinCurrency = sumPLinCurrency_;
  sumPLinPoints = sumPLinPoints_;
  sumLot = sumLot_;
  positionsNumber = positionsNumber_;
  equity = equity_;
  baseCurrencyTicker = baseCurrencyTicker_;
}

// Only prices and equity change; the other fields keep their last full update.
void FeedData::SetData(double bid_, double ask_, double equity_) {
  bid = bid_;
  ask = ask_;
  equity = equity_;
}

double FeedData::getBaseCurrencyTicker(bool convertCFD) const {
  return convertCFD && baseCurrencyTicker != 0 ? baseCurrencyTicker : 1.0;
}

}  // namespace ztm
