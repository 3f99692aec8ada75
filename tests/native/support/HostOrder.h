#pragma once

namespace ztm::testing {

// What the host reports for one order in a synchronisation pass.
struct HostOrder {
  int ticket = 0;
  int type = 0;
  double lot = 0.1;
  double openPrice = 1.09;
  double stopLoss = 1.08;
  double takeProfit = 1.12;
  double profit = 2.5;
  int profitPips = 10;
};

}  // namespace ztm::testing
