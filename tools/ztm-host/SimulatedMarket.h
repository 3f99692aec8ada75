#pragma once
// A small broker for the simulated host: a random-walk price and the orders the panel asks for.

#include <random>
#include <string>
#include <vector>

namespace ztm::hostsim {

struct SimOrder {
  int ticket = 0;
  int type = 0;  // 0 buy, 1 sell, 2 buy limit, 3 sell limit, 4 buy stop, 5 sell stop
  double lot = 0, openPrice = 0, stopLoss = 0, takeProfit = 0;
  std::string comment;
  int magic = 0;
  long long openTime = 0;  // market time; the rest of a partly closed position keeps it
  long long closeTime = 0;  // 0 while open
  double closePrice = 0;
};

class SimulatedMarket {
 public:
  // Tickets count up from `firstTicket`: a broker never gives one twice, and what a panel keeps
  // per ticket outlives a run.
  SimulatedMarket(double bid, double spread, double point, double pointValue, double balance,
                  unsigned seed, int firstTicket = 1000);

  // One random-walk step; fills pending orders the price reached and stops that were hit.
  void step();
  // A new quote `points` away, between two steps.
  void move(int points);
  // The market time that closes and deletes are stamped with in history.
  void setTime(long long time) { time_ = time; }
  double bid() const { return bid_; }
  double ask() const { return bid_ + spread_; }
  double point() const { return point_; }
  double pointValue() const { return pointValue_; }
  double equity() const;
  double profit(const SimOrder& order) const;
  int profitPoints(const SimOrder& order) const;
  double openProfit() const;
  int openProfitPoints() const;
  double openLots() const;
  int openPositions() const;
  const std::vector<SimOrder>& orders() const { return orders_; }
  // Closed positions (the closed part of a partly closed one under its original ticket) and
  // deleted pending orders, oldest first.
  const std::vector<SimOrder>& closedOrders() const { return closed_; }
  const std::vector<double>& history() const { return history_; }

  // An open order of this ticket, else a closed one; null when neither.
  const SimOrder* find(int ticket) const;

  // Returns the new ticket.
  int open(int type, double lot, double price, double stopLoss, double takeProfit,
           std::string comment, int magic, long long openTime);
  // Closes `lots` of a position. As a real broker does, the rest goes on under a new ticket whose
  // comment says "from #ticket" (and the closed part's, in history, "to #rest"), or both keep
  // the original comment where the broker does that; returns the rest's ticket, 0 when nothing
  // is left, -1 for an unknown ticket. With `restLate` the rest joins the open orders only at
  // the next step, as a terminal whose list of orders lags the server shows it.
  int close(int ticket, double lots, bool restKeepsComment = false, bool restLate = false);
  bool modify(int ticket, double stopLoss, double takeProfit, double openPrice);
  // Deletes a pending order.
  bool remove(int ticket);

 private:
  void record();

  std::mt19937 random_;
  double bid_, spread_, point_, pointValue_, balance_;
  int nextTicket_;
  long long time_ = 0;
  std::vector<SimOrder> orders_, closed_, late_;
  std::vector<double> history_;
};

}  // namespace ztm::hostsim
