#include "core/FailureBoxes.h"

#include <algorithm>

namespace ztm {

// A failure that comes back on every tick would otherwise open one box per tick, each inside the
// loop of the box before it, for as long as the trader does not answer.
void FailureBoxes::show(std::string_view source, const std::string& text) const {
  {
    std::lock_guard guard(mutex_);
    if (std::find(open_.begin(), open_.end(), source) != open_.end()) return;
    open_.emplace_back(source);
  }
  struct Dismissed {
    const FailureBoxes& boxes;
    std::string_view source;
    ~Dismissed() {
      std::lock_guard guard(boxes.mutex_);
      std::erase(boxes.open_, source);
    }
  } dismissed{*this, source};
  dialogs_.show({text, "", MessageButtons::Ok, MessageIcon::None, 0});
}

}  // namespace ztm
