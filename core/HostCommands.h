#pragma once
// What the host drains from the panel: the command queue (the order table's closes and
// modifications) and the eight button-action slots (the panel's trade and close buttons).
// Any thread: the queue is under its lock, each slot is atomic; a trade slot and the values it
// was confirmed with change together under their lock.

#include "base/HostContract.h"
#include "base/OrderAction.h"
#include "core/OrderInputs.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace ztm {

class HostCommands {
 public:
  static constexpr int kSlotCount = ztm::kSlotCount;
  // The sell and the buy slot, which carry confirmed values.
  static constexpr int kTradeSlots = kSlotBuy + 1;

  // The oldest command as text, "" when none waits; the host removes it once done.
  std::string getAction() const;
  void deleteAction();
  void queueAction(OrderAction action);

  // Throw std::out_of_range for a slot outside 0 to 7. Setting a trade slot here (the host
  // resets it once done) drops the values it was confirmed with.
  int slot(int slot) const;
  void setSlot(int slot, int value);
  // Sets trade slot `slot` with the values the trader confirmed, which the host reads for this
  // request instead of the inputs as they are by its next tick.
  void setTradeSlot(int slot, int value, std::shared_ptr<const OrderValues> values);
  // The confirmed values of the request waiting in trade slot `buySell`; null when none waits.
  std::shared_ptr<const OrderValues> confirmedValues(int buySell) const;

 private:
  mutable std::mutex actionsMutex_;
  std::deque<OrderAction> lOrderActions_;
  std::array<std::atomic<int>, kSlotCount> buttonAction_{};
  mutable std::mutex confirmedMutex_;
  std::array<std::shared_ptr<const OrderValues>, kTradeSlots> confirmed_;
};

}  // namespace ztm
