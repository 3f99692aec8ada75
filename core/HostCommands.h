#pragma once
// What the host drains from the panel: the command queue (the order table's closes and
// modifications) and the eight button-action slots (the panel's trade and close buttons).
// Any thread: the queue is under its lock, each slot is atomic.

#include "base/OrderAction.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace ztm {

class HostCommands {
 public:
  static constexpr int kSlotCount = 8;

  // The oldest command as text, "" when none waits; the host removes it once done.
  std::string getAction() const;
  void deleteAction();
  void queueAction(OrderAction action);

  // Throw std::out_of_range for a slot outside 0 to 7.
  int slot(int slot) const;
  void setSlot(int slot, int value);

 private:
  mutable std::mutex actionsMutex_;
  std::deque<OrderAction> lOrderActions_;
  std::array<std::atomic<int>, kSlotCount> buttonAction_{};
};

}  // namespace ztm
