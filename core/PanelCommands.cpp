// The command queue the host drains.

#include "core/frmMainForm.h"

namespace ztm {

// Only peeks at the oldest action and leaves it queued; gives an empty string when nothing is
// queued.
std::string frmMainForm::getAction() const {
  std::lock_guard guard(actionsMutex_);
  return lOrderActions_.empty() ? std::string() : lOrderActions_.front().actionsToString();
}

void frmMainForm::deleteAction() {
  std::lock_guard guard(actionsMutex_);
  // On an empty queue, nothing happens.
  if (!lOrderActions_.empty()) lOrderActions_.pop_front();
}

void frmMainForm::queueAction(OrderAction action) {
  std::lock_guard guard(actionsMutex_);
  lOrderActions_.push_back(std::move(action));
}

}  // namespace ztm
