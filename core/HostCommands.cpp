/*
 * Holds the host's command queue and the button-action slots, each behind its own lock or atomic
 * so any thread may call in. Commands wait oldest first: getAction reads the front and
 * deleteAction removes it. Trade slots below kTradeSlots also carry confirmed values. setSlot
 * clears them and setTradeSlot stores them, each together with the slot value under
 * confirmedMutex_.
 */
#include "core/HostCommands.h"

#include <stdexcept>

namespace ztm {

namespace {

void checkSlot(int slot) {
  // Checked before any index, so slot() and setSlot() never reach past buttonAction_.
  if (slot < 0 || slot >= HostCommands::kSlotCount) {
    throw std::out_of_range("button-action slot " + std::to_string(slot) +
                            " is outside 0 to 7");
  }
}

}  // namespace

std::string HostCommands::getAction() const {
  std::lock_guard guard(actionsMutex_);
  // The front stays queued until deleteAction, so repeated calls return the same command.
  return lOrderActions_.empty() ? std::string() : lOrderActions_.front().actionsToString();
}

void HostCommands::deleteAction() {
  std::lock_guard guard(actionsMutex_);
  if (!lOrderActions_.empty()) lOrderActions_.pop_front();
}

void HostCommands::queueAction(OrderAction action) {
  std::lock_guard guard(actionsMutex_);
  lOrderActions_.push_back(std::move(action));
}

int HostCommands::slot(int slot) const {
  checkSlot(slot);
  return buttonAction_[slot].load();
}

void HostCommands::setSlot(int slot, int value) {
  checkSlot(slot);
  // These slots have no confirmed values, so the atomic store alone is enough.
  if (slot >= kTradeSlots) {
    buttonAction_[slot].store(value);
    return;
  }
  std::lock_guard guard(confirmedMutex_);
  // Cleared under the lock confirmedValues takes, so a reader never pairs the new value with an
  // older confirmation.
  confirmed_[slot].reset();
  buttonAction_[slot].store(value);
}

void HostCommands::setTradeSlot(int slot, int value, std::shared_ptr<const OrderValues> values) {
  if (slot < 0 || slot >= kTradeSlots) {
    throw std::out_of_range("no trade slot " + std::to_string(slot));
  }
  std::lock_guard guard(confirmedMutex_);
  confirmed_[slot] = std::move(values);
  buttonAction_[slot].store(value);
}

std::shared_ptr<const OrderValues> HostCommands::confirmedValues(int buySell) const {
  if (buySell < 0 || buySell >= kTradeSlots) return nullptr;
  std::lock_guard guard(confirmedMutex_);
  // A slot at 0 means no request waits, so values left from an earlier request are not handed out.
  return buttonAction_[buySell].load() != 0 ? confirmed_[buySell] : nullptr;
}

}  // namespace ztm
