#pragma once
// A panel's live record: replaced whole on the window thread, read whole on the host thread.

#include <memory>
#include <mutex>
#include <utility>

namespace ztm {

// A reader takes one snapshot and reads every field from it, so it sees the old record or the
// new one, never a mix; a snapshot stays valid after a later replace.
template <class T>
class LiveRecord {
 public:
  LiveRecord() : current_(std::make_shared<const T>()) {}
  explicit LiveRecord(T initial) : current_(std::make_shared<const T>(std::move(initial))) {}
  LiveRecord(const LiveRecord&) = delete;
  LiveRecord& operator=(const LiveRecord&) = delete;

  std::shared_ptr<const T> get() const {
    std::lock_guard guard(mutex_);
    return current_;
  }

  void replace(T value) {
    auto next = std::make_shared<const T>(std::move(value));
    std::lock_guard guard(mutex_);
    // The old record is released after the lock, by `next`.
    current_.swap(next);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> current_;
};

}  // namespace ztm
