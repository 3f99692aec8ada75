// The price an order of a type is valued at: buyers sell at the bid, sellers buy at the ask.

#include "core/frmMainForm.h"

namespace ztm {

double frmMainForm::price(OrderType type) const {
  // Not feed(): copying the tick-time text would allocate on every report of a pass.
  std::lock_guard guard(feedMutex_);
  const FeedData& snapshot = fd_;
  switch (type) {
    case OrderType::Buy:
    case OrderType::SellLimit:
    case OrderType::SellStop:
      return snapshot.bid;
    case OrderType::Sell:
    case OrderType::BuyLimit:
    case OrderType::BuyStop:
      return snapshot.ask;
  }
  return snapshot.bid;
}

}  // namespace ztm
