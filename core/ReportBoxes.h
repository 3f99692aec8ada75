#pragma once
// Boxes that tell the trader something nobody waits for: each on a worker of its own, so neither
// the host's thread nor the panel stops while it is up. A report that repeats (a fault on every
// tick) must not pile up boxes and threads in a 32-bit terminal: a box is shown once while the
// same one is open, and only `limit` are open at a time. What did not fit is counted and told in
// the next box that opens.
//
// Threads: any; show() returns at once. The count outlives the owner, as the workers may.

#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ztm {

class ReportBoxes {
 public:
  ReportBoxes(Dialogs& dialogs, Workers& workers, int limit);

  // Shows `request` on a worker unless a box of the same title and text is open; beyond the
  // limit it is counted instead. Throws when no worker can be started, and nothing is shown.
  void show(MessageRequest request);
  // Boxes open now, or about to open.
  int open() const;

 private:
  struct State {
    State(Dialogs& dialogs, int limit) : dialogs(dialogs), limit(limit) {}
    Dialogs& dialogs;
    int limit;
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> open;  // title, text
    int untold = 0;
  };
  std::shared_ptr<State> state_;
  Workers& workers_;
};

}  // namespace ztm
