#include "core/ReportBoxes.h"

#include <algorithm>

namespace ztm {

namespace {

// Told at the end of the next box after `count` reports did not fit on screen.
std::string untoldReports(int count) {
  return "\n\n(" + std::to_string(count) +
         (count == 1 ? " more message was" : " more messages were") +
         " not shown while others were open.)";
}

}  // namespace

ReportBoxes::ReportBoxes(Dialogs& dialogs, Workers& workers, int limit)
    : state_(std::make_shared<State>(dialogs, limit)), workers_(workers) {}

void ReportBoxes::show(MessageRequest request) {
  std::pair<std::string, std::string> key{request.title, request.text};
  int untold = 0;
  {
    std::lock_guard guard(state_->mutex);
    if (std::find(state_->open.begin(), state_->open.end(), key) != state_->open.end()) return;
    if (static_cast<int>(state_->open.size()) >= state_->limit) {
      ++state_->untold;
      return;
    }
    state_->open.push_back(key);
    std::swap(untold, state_->untold);
  }
  if (untold > 0) request.text += untoldReports(untold);
  try {
    workers_.start([state = state_, request = std::move(request), key]() mutable {
      try {
        state->dialogs.show(request);
      } catch (...) {
        // No box can be shown; nothing is left to tell the trader with.
      }
      std::lock_guard guard(state->mutex);
      state->open.erase(std::find(state->open.begin(), state->open.end(), key));
    });
  } catch (...) {
    std::lock_guard guard(state_->mutex);
    state_->open.erase(std::find(state_->open.begin(), state_->open.end(), key));
    state_->untold += untold;
    throw;
  }
}

int ReportBoxes::open() const {
  std::lock_guard guard(state_->mutex);
  return static_cast<int>(state_->open.size());
}

}  // namespace ztm
