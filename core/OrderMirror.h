#pragma once
// The mirror of the host's orders: lOrders and the order table's rows, kept by the host's
// synchronisation passes.
//
// Threads: the host thread records passes and never waits. The UI thread applies whole passes
// in the order the host called, one post carrying every pass ready by then; it alone writes
// lOrders and owns the table. Other threads read lOrders under its lock (orderCount,
// orderTickets, ordersToString) and ask mirroring() (atomic).

#include "base/Order.h"
#include "core/FailureBoxes.h"
#include "core/PanelLife.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ztm {

namespace ui {
class OrderTableModel;
}

class OrderMirror {
 public:
  // How long the order table refuses input after a pass removed rows: longer than a person takes
  // to see a row move, so a click aimed at a row that moved up cannot close its neighbour.
  static constexpr auto kTableEnableDelay = std::chrono::milliseconds(400);
  // The price of an order type at the tick the host is reporting on.
  using PriceOf = std::function<double(OrderType)>;

  OrderMirror(PanelLife& life, FailureBoxes& failures, PriceOf priceOf);
  OrderMirror(const OrderMirror&) = delete;
  OrderMirror& operator=(const OrderMirror&) = delete;
  ~OrderMirror();

  // --- host thread: record only; nothing while no table is mirrored ---
  void startSynchronize();
  // Throws std::invalid_argument for a type outside 0 to 5.
  void actualizeOrder(int ticket, int type, double lot, double openPrice, double stopLoss,
                      double takeProfit, double profit, int profitPips);
  void endSynchronize();

  // --- UI thread ---
  // Makes the table, once; passes mirror into it from startMirroring() on.
  ui::OrderTableModel& makeTable(std::string title);
  void startMirroring();
  // Null before makeTable and after dropTable.
  ui::OrderTableModel* table() const { return table_.get(); }
  // The panel is closing: lOrders is emptied and passes recorded from now on are dropped.
  void stop();
  // The table goes, once the window showing it has gone; passes still waiting go with it.
  void dropTable();

  // --- any thread ---
  bool mirroring() const { return mirroring_.load(); }
  size_t orderCount() const;
  // Tickets of lOrders in creation order.
  std::vector<int> orderTickets() const;
  // Every record of lOrders, one per line.
  std::string ordersToString() const;

 private:
  // One host call of a pass, kept until the UI thread applies it.
  struct SyncStep {
    enum class Kind : std::uint8_t { Start, Report, End };
    Kind kind = Kind::Start;
    OrderType type = OrderType::Buy;
    int ticket = 0;
    int profitPips = 0;
    double lot = 0, openPrice = 0, stopLoss = 0, takeProfit = 0, profit = 0, price = 0;
    bool operator==(const SyncStep&) const = default;
  };
  void record(const SyncStep& step);
  // UI thread: the passes recorded so far, in call order.
  void applySynchronisation();
  void applyPasses(std::vector<std::string>& failures);
  void applyReport(const SyncStep& step);
  void applyEnd();
  void forgetLastPass();
  void enableTableLater();
  void enableTable(unsigned generation);

  PanelLife& life_;
  FailureBoxes& failures_;
  PriceOf priceOf_;

  // Written by the UI thread only; other threads read under the lock.
  mutable std::mutex ordersMutex_;
  std::list<Order> lOrders_;
  std::unordered_map<int, std::list<Order>::iterator> ordersByTicket_;

  // UI thread, apart from the flag the host thread reads.
  std::unique_ptr<ui::OrderTableModel> table_;
  std::atomic<bool> mirroring_{false};
  unsigned tableDisableGeneration_ = 0;
  bool applyingSync_ = false;
  bool syncReentered_ = false;
  std::vector<SyncStep> applying_;
  std::vector<int> goneTickets_;

  // Steps of the pass still running, and whole passes waiting for the UI thread; at most one
  // post is on its way for all of them.
  std::mutex syncMutex_;
  std::vector<SyncStep> openPass_;
  std::vector<SyncStep> readyPasses_;
  bool syncPostPending_ = false;
  // The last whole pass recorded: one equal to it changes nothing on screen, so it is dropped
  // on the host's thread (in the tester, where no order moves between most ticks, that spares a
  // post and a thread switch per tick). Forgotten whenever the table may differ from it.
  std::vector<SyncStep> lastPass_;
};

}  // namespace ztm
