#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ztm {

enum class OrderType { Buy = 0, Sell = 1, BuyLimit = 2, SellLimit = 3, BuyStop = 4, SellStop = 5 };
// "Buy", "Sell", "BuyLimit", "SellLimit", "BuyStop", "SellStop".
const char* orderTypeName(OrderType type);

// The zero date-time: the host never sends an open time.
struct OrderTime {
  long long ticks = 0;
  friend bool operator==(const OrderTime&, const OrderTime&) = default;
};

// One of the host's orders, mirrored for the order table. Setting a member tells the listeners
// the member's name ("OrderType" for Type).
class Order {
 public:
  using Listener = std::function<void(const Order&, const std::string& member)>;

  Order() = default;
  Order(int ticket, OrderType type, double lot, double openPrice, double stopLoss,
        double takeProfit, OrderTime openTime, double profit, int profitPips);
  Order(const Order&) = delete;
  Order& operator=(const Order&) = delete;

  int Ticket() const { return ticket_; }
  OrderType Type() const { return type_; }
  double Lot() const { return lot_; }
  double OpenPrice() const { return openPrice_; }
  double StopLoss() const { return stopLoss_; }
  double TakeProfit() const { return takeProfit_; }
  OrderTime OpenTime() const { return openTime_; }
  double Profit() const { return profit_; }
  int ProfitPips() const { return profitPips_; }
  int BreakEvenPips() const { return breakEvenPips_; }

  void setTicket(int value);
  void setType(OrderType value);
  void setLot(double value);
  void setOpenPrice(double value);
  // Silent while the order is being edited.
  void setStopLoss(double value);
  void setTakeProfit(double value);
  void setOpenTime(OrderTime value);
  // Kept rounded to cents, halves away from zero.
  void setProfit(double value);
  // Half away from zero to 2 places of the value's shortest decimal form (15 significant
  // digits); NaN and infinities stay as they are.
  static double roundProfit(double value);
  void setProfitPips(int value);
  void setBreakEvenPips(int value);

  // True while the running synchronisation pass has not reported the ticket.
  bool isClose = false;
  bool isEdited = false;

  // The whole record on one line, numbers in the host's fixed format.
  std::string toString() const;

  // Safe from any thread.
  int addPropertyChanged(Listener listener);
  void removePropertyChanged(int id);

 private:
  void changed(const char* member);

  int ticket_ = 0;
  OrderType type_ = OrderType::Buy;
  double lot_ = 0, openPrice_ = 0, stopLoss_ = 0, takeProfit_ = 0;
  OrderTime openTime_;
  double profit_ = 0;
  int profitPips_ = 0;
  int breakEvenPips_ = 0;

  std::mutex listenersMutex_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace ztm
