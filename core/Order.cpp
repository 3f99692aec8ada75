/*
 * Holds one order's fields and tells subscribed listeners the name of each field a setter changes.
 * Listeners are stored with integer ids under a mutex. changed() copies the list under the lock
 * and calls the copies outside it, so a listener may add or remove listeners without deadlocking.
 */
#include "core/Order.h"

#include <algorithm>
#include <cmath>

namespace ztm {

Order::Order(int ticket, OrderType type, double lot, double openPrice, double stopLoss,
             double takeProfit, OrderTime openTime, double profit, int profitPips)
    : ticket_(ticket), type_(type), lot_(lot), openPrice_(openPrice), stopLoss_(stopLoss),
      takeProfit_(takeProfit), openTime_(openTime), profit_(profit), profitPips_(profitPips) {}

void Order::setTicket(int value) { ticket_ = value; changed("Ticket"); }
void Order::setType(OrderType value) { type_ = value; changed("OrderType"); }
void Order::setLot(double value) { lot_ = value; changed("Lot"); }
void Order::setOpenPrice(double value) { openPrice_ = value; changed("OpenPrice"); }
void Order::setStopLoss(double value) {
  stopLoss_ = value;
  // While isEdited is set the new stop loss is stored but not announced.
  if (!isEdited) changed("StopLoss");
}
void Order::setTakeProfit(double value) { takeProfit_ = value; changed("TakeProfit"); }
void Order::setOpenTime(OrderTime value) { openTime_ = value; changed("OpenTime"); }
void Order::setProfit(double value) {
  // Rounded to two decimals: 12.3456 times 100 rounds to 1235, giving 12.35.
  profit_ = std::round(value * 100.0) / 100.0;
  changed("Profit");
}
void Order::setProfitPips(int value) { profitPips_ = value; changed("ProfitPips"); }
void Order::setBreakEvenPips(int value) { breakEvenPips_ = value; changed("BreakEvenPips"); }

int Order::addPropertyChanged(Listener listener) {
  std::lock_guard guard(listenersMutex_);
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  // Ids rise by one per listener and are never reused while the order lives.
  return nextListenerId_++;
}

void Order::removePropertyChanged(int id) {
  std::lock_guard guard(listenersMutex_);
  // An unknown id removes nothing.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Order::changed(const char* member) {
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard guard(listenersMutex_);
    listeners = listeners_;
  }
  const std::string name(member);
  // A listener removed during the call still receives this change, because the copy was taken
  // first.
  for (const auto& [id, listener] : listeners) listener(*this, name);
}

}  // namespace ztm
