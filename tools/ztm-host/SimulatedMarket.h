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
};

class SimulatedMarket {
 public:
  SimulatedMarket(double bid, double spread, double point, double pointValue, double balance,
                  unsigned seed);

  // One random-walk step; fills pending orders the price reached and stops that were hit.
  void step();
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
  const std::vector<double>& history() const { return history_; }

  const SimOrder* find(int ticket) const;

  // Returns the new ticket.
  int open(int type, double lot, double price, double stopLoss, double takeProfit,
           std::string comment, int magic, long long openTime);
  // Closes `lots` of a position. As a real broker does, the rest goes on under a new ticket whose
  // comment says "from #ticket", or keeps the original comment where the broker does that;
  // returns that ticket, 0 when nothing is left, -1 for an unknown ticket.
  int close(int ticket, double lots, bool restKeepsComment = false);
  bool modify(int ticket, double stopLoss, double takeProfit, double openPrice);
  // Deletes a pending order.
  bool remove(int ticket);

 private:
  void record();

  std::mt19937 random_;
  double bid_, spread_, point_, pointValue_, balance_;
  int nextTicket_ = 1000;
  std::vector<SimOrder> orders_;
  std::vector<double> history_;
};

}  // namespace ztm::hostsim
