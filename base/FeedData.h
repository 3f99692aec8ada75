#pragma once

#include <string>
#include <string_view>

namespace ztm {

// The latest market and account snapshot the host sent.
struct FeedData {
  double bid = 0;
  double ask = 0;
  std::string time;  // the host's text, shown unchanged
  double sumPLinCurrency = 0;
  int sumPLinPoints = 0;
  double sumLot = 0;
  int positionsNumber = 0;
  double equity = 0;
  double baseCurrencyTicker = 0;

  void SetData(double bid, double ask, std::u16string_view time, double sumPLinCurrency,
               int sumPLinPoints, double sumLot, int positionsNumber, double equity,
               double baseCurrencyTicker);
  void SetData(double bid, double ask, double equity);
  // The factor every money conversion multiplies the point value by: 1 unless conversion is
  // wanted and the host sent a factor.
  double getBaseCurrencyTicker(bool convertCFD) const;
};

}  // namespace ztm
