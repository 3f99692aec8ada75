/*
 * Mirrors one host order and tells listeners which member changed. Each setter stores its value
 * and then calls changed() with the member's name. changed() copies the listener list under the
 * mutex and calls the copies outside it, so a listener may add or remove listeners without
 * deadlocking on the non-recursive mutex. setProfit passes its value through roundProfit first.
 * toString writes doubles through formatGeneral in the host format.
 */
#include "base/Order.h"

#include "base/Decimal.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ztm {

const char* orderTypeName(OrderType type) {
  switch (type) {
    case OrderType::Buy: return "Buy";
    case OrderType::Sell: return "Sell";
    case OrderType::BuyLimit: return "BuyLimit";
    case OrderType::SellLimit: return "SellLimit";
    case OrderType::BuyStop: return "BuyStop";
    case OrderType::SellStop: return "SellStop";
  }
  // Reached only for a value outside the six enumerators, for example an int cast to OrderType.
  return "";
}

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
  // The value is stored in either case; only the notice is held back, so a later read of StopLoss
  // still sees it.
  if (!isEdited) changed("StopLoss");
}
void Order::setTakeProfit(double value) { takeProfit_ = value; changed("TakeProfit"); }
void Order::setOpenTime(OrderTime value) { openTime_ = value; changed("OpenTime"); }
// Rounded as the decimal the host wrote, not as the binary double: 1.005 is stored just below
// 1.005 and a double multiply rounds it down to 1.00.
double Order::roundProfit(double value) {
  // Decimal::fromDouble throws std::domain_error for NaN and infinities, so these are returned
  // unchanged before it is called.
  if (!std::isfinite(value)) return value;
  try {
    // For example, 2.345 becomes the decimal 2.345 after rounding to 15 significant digits, and
    // then rounds to 2.35; -2.345 rounds to -2.35.
    return Decimal::fromDouble(value).rounded(2, Rounding::HalfAwayFromZero).toDouble();
  } catch (const std::overflow_error&) {
    return value;  // beyond 7.9E28 a double has no fraction left to round
  }
}

void Order::setProfit(double value) {
  profit_ = roundProfit(value);
  changed("Profit");
}
void Order::setProfitPips(int value) { profitPips_ = value; changed("ProfitPips"); }
void Order::setBreakEvenPips(int value) { breakEvenPips_ = value; changed("BreakEvenPips"); }

std::string Order::toString() const {
  const NumberFormat host = NumberFormat::hostFormat();
  return "Ticket=" + std::to_string(ticket_) + " Type=" + orderTypeName(type_) +
         " Lot=" + formatGeneral(lot_, host) + " OpenPrice=" + formatGeneral(openPrice_, host) +
         " StopLoss=" + formatGeneral(stopLoss_, host) +
         " TakeProfit=" + formatGeneral(takeProfit_, host) +
         " OpenTime=" + std::to_string(openTime_.ticks) + " Profit=" + formatGeneral(profit_, host) +
         " ProfitPips=" + std::to_string(profitPips_) +
         " BreakEvenPips=" + std::to_string(breakEvenPips_) + " isClose=" + (isClose ? "1" : "0") +
         " isEdited=" + (isEdited ? "1" : "0");
}

int Order::addPropertyChanged(Listener listener) {
  std::lock_guard guard(listenersMutex_);
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  // Ids start at 1 and only increase, so an id removed earlier is never handed out again.
  return nextListenerId_++;
}

void Order::removePropertyChanged(int id) {
  std::lock_guard guard(listenersMutex_);
  // An id that is not present, or was already removed, leaves the list unchanged.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Order::changed(const char* member) {
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard guard(listenersMutex_);
    // A listener removed after this copy is taken is still called in this round.
    listeners = listeners_;
  }
  const std::string name(member);
  // Listeners run on the setter's thread, one after another in the order they were added.
  for (const auto& [id, listener] : listeners) listener(*this, name);
}

}  // namespace ztm
