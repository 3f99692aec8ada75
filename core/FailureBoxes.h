#pragma once
// The panel's failure messages. Any thread; a box blocks the thread that shows it until it is
// dismissed.

#include "platform/Dialogs.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ztm {

class FailureBoxes {
 public:
  explicit FailureBoxes(Dialogs& dialogs) : dialogs_(dialogs) {}

  // A failure of `source` (the operation's name), in a plain box; dropped while a box of the
  // same source is still open.
  void show(std::string_view source, const std::string& text) const;

 private:
  Dialogs& dialogs_;
  mutable std::mutex mutex_;
  // Sources whose box is open now.
  mutable std::vector<std::string> open_;
};

}  // namespace ztm
