/*
 * Simulates a broker by keeping positions (types 0 and 1) and pending orders (2 to 5) in one open
 * list. step moves the bid by a random walk, fills pending orders whose price was reached, closes
 * positions whose stop loss or take profit was hit, and records the bid. Closing moves the closed
 * part and any deleted pending order into closed history. A partial close's remainder goes back to
 * the open list, or into a late list that the next step merges in.
 */
#include "tools/ztm-host/SimulatedMarket.h"

#include <algorithm>
#include <cmath>

namespace ztm::hostsim {

namespace {
// Keeps only the latest 400 bids, dropping the oldest first.
constexpr size_t kHistory = 400;
bool isMarket(const SimOrder& order) { return order.type == 0 || order.type == 1; }
}  // namespace

SimulatedMarket::SimulatedMarket(double bid, double spread, double point, double pointValue,
                                 double balance, unsigned seed, int firstTicket)
    : random_(seed), bid_(bid), spread_(spread), point_(point), pointValue_(pointValue),
      balance_(balance), nextTicket_(firstTicket) {
  // Seeds the history with the starting bid, so it is never empty.
  record();
}

void SimulatedMarket::step() {
  // Remainders that were held back join before the price moves, so this step can fill or stop them
  // too.
  orders_.insert(orders_.end(), late_.begin(), late_.end());
  late_.clear();
  std::normal_distribution<double> move(0.0, 3.0);
  // The step is a whole number of points from a normal spread of 3 points, and the bid never falls
  // below one point.
  bid_ = std::max(point_, bid_ + std::round(move(random_)) * point_);
  for (auto& order : orders_) {
    const bool reached = (order.type == 2 && ask() <= order.openPrice) ||
                         (order.type == 3 && bid_ >= order.openPrice) ||
                         (order.type == 4 && ask() >= order.openPrice) ||
                         (order.type == 5 && bid_ <= order.openPrice);
    // Turns the pending type into its market side (2 and 4 become buy 0; 3 and 5 become sell 1)
    // and keeps the pending price as the open price.
    if (reached) order.type = order.type % 2;
  }
  // Tickets are gathered first because close erases from the list being scanned.
  std::vector<int> hit;
  for (const auto& order : orders_) {
    if (!isMarket(order)) continue;
    const double exit = order.type == 0 ? bid_ : ask();
    const bool stopped = order.stopLoss > 0 && (order.type == 0 ? exit <= order.stopLoss : exit >= order.stopLoss);
    const bool taken = order.takeProfit > 0 && (order.type == 0 ? exit >= order.takeProfit : exit <= order.takeProfit);
    if (stopped || taken) hit.push_back(order.ticket);
  }
  for (int ticket : hit) close(ticket, find(ticket)->lot);
  record();
}

void SimulatedMarket::move(int points) { bid_ = std::max(point_, bid_ + points * point_); }

void SimulatedMarket::record() {
  history_.push_back(bid_);
  if (history_.size() > kHistory) history_.erase(history_.begin());
}

int SimulatedMarket::profitPoints(const SimOrder& order) const {
  if (!isMarket(order)) return 0;
  const double exit = order.type == 0 ? bid_ : ask();
  const double distance = order.type == 0 ? exit - order.openPrice : order.openPrice - exit;
  // A buy opened at 1.10000 with the bid at 1.10025 and a point of 0.00001 gives 25; a sell is
  // measured against the ask.
  return static_cast<int>(std::lround(distance / point_));
}

double SimulatedMarket::profit(const SimOrder& order) const {
  return profitPoints(order) * pointValue_ * order.lot;
}

double SimulatedMarket::openProfit() const {
  double sum = 0;
  for (const auto& order : orders_) sum += profit(order);
  // Rounded to cents; the point total below is not weighted by lot.
  return std::round(sum * 100) / 100;
}

int SimulatedMarket::openProfitPoints() const {
  int sum = 0;
  for (const auto& order : orders_) sum += profitPoints(order);
  return sum;
}

double SimulatedMarket::openLots() const {
  double sum = 0;
  for (const auto& order : orders_) if (isMarket(order)) sum += order.lot;
  return std::round(sum * 100) / 100;
}

int SimulatedMarket::openPositions() const {
  return static_cast<int>(std::count_if(orders_.begin(), orders_.end(), isMarket));
}

double SimulatedMarket::equity() const { return balance_ + openProfit(); }

const SimOrder* SimulatedMarket::find(int ticket) const {
  for (const auto* list : {&orders_, &closed_}) {
    auto it = std::find_if(list->begin(), list->end(), [&](const SimOrder& o) { return o.ticket == ticket; });
    if (it != list->end()) return &*it;
  }
  return nullptr;
}

int SimulatedMarket::open(int type, double lot, double price, double stopLoss, double takeProfit,
                          std::string comment, int magic, long long openTime) {
  SimOrder order{nextTicket_++, type, lot, price, stopLoss, takeProfit, std::move(comment), magic,
                 openTime};
  // Market orders ignore the price they are given and open at the current ask or bid; pending
  // orders keep it.
  if (type == 0) order.openPrice = ask();
  if (type == 1) order.openPrice = bid_;
  orders_.push_back(order);
  return order.ticket;
}

int SimulatedMarket::close(int ticket, double lots, bool restKeepsComment, bool restLate) {
  auto it = std::find_if(orders_.begin(), orders_.end(), [&](const SimOrder& o) { return o.ticket == ticket; });
  if (it == orders_.end()) return -1;
  const double closed = std::min(lots, it->lot);
  // Credits only the closed share; for example, closing 0.1 of a 0.3 lot showing 6.00 adds 2.00 to
  // the balance and leaves 0.2.
  balance_ += profit(*it) * (closed / it->lot);
  SimOrder part = *it, rest = *it;
  orders_.erase(it);
  part.lot = closed;
  part.closeTime = time_;
  part.closePrice = part.type == 0 ? bid_ : ask();
  // Rounding removes floating leftovers such as 0.09999999999999998, so a full close leaves
  // exactly 0 and opens no remainder.
  rest.lot = std::round((rest.lot - closed) * 1e8) / 1e8;
  if (rest.lot > 0) {
    rest.ticket = nextTicket_++;
    if (!restKeepsComment) {
      rest.comment = "from #" + std::to_string(ticket);
      part.comment = "to #" + std::to_string(rest.ticket);
    }
    (restLate ? late_ : orders_).push_back(rest);
  }
  closed_.push_back(part);
  return rest.lot > 0 ? rest.ticket : 0;
}

bool SimulatedMarket::modify(int ticket, double stopLoss, double takeProfit, double openPrice) {
  for (auto& order : orders_) {
    if (order.ticket != ticket) continue;
    order.stopLoss = stopLoss;
    order.takeProfit = takeProfit;
    // Stop loss and take profit change for any order, where 0 means none; the open price changes
    // only for pending orders.
    if (!isMarket(order)) order.openPrice = openPrice;
    return true;
  }
  return false;
}

bool SimulatedMarket::remove(int ticket) {
  auto it = std::find_if(orders_.begin(), orders_.end(), [&](const SimOrder& o) { return o.ticket == ticket; });
  // Only pending orders can be deleted; positions must go through close.
  if (it == orders_.end() || isMarket(*it)) return false;
  it->closeTime = time_;
  closed_.push_back(*it);
  orders_.erase(it);
  return true;
}

}  // namespace ztm::hostsim
