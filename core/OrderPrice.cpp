// The price an order of a type is valued at: buyers sell at the bid, sellers buy at the ask.

#include "core/frmMainForm.h"

#include <stdexcept>
#include <string>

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
  throw std::invalid_argument("order type " + std::to_string(static_cast<int>(type)) +
                              " is not one of 0 to 5");
}

}  // namespace ztm
