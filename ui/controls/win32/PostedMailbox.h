#pragma once
// Changes made on other threads for a window's own thread, gathered into one batch with one
// posted message for it however fast they come: a message per change would fill the thread's
// queue (ten thousand at most) and leave changes unapplied. A post that failed is tried again by
// the next change. Shared with the listeners, which may run on any thread and outlive the window
// by the time they take to return: once detached, changes go nowhere.

#include <windows.h>

#include <mutex>
#include <utility>

namespace ztm::win32 {

template <class Batch>
class PostedMailbox {
 public:
  explicit PostedMailbox(UINT message) : message_(message) {}

  // The window whose thread the batches go to; any thread.
  void attach(HWND window) {
    std::lock_guard guard(mutex_);
    window_ = window;
  }
  void detach() { attach(nullptr); }

  // Adds a change to the waiting batch (`change(batch)`, under the mailbox's lock) and posts
  // the message unless one waits already. Any thread.
  template <class Change>
  void add(Change&& change) {
    std::lock_guard guard(mutex_);
    if (!window_) return;
    change(pending_);
    if (!posted_) posted_ = PostMessageW(window_, message_, 0, 0) != 0;
  }

  // The batch gathered since the last take, on the message's arrival; the window's thread.
  Batch take() {
    std::lock_guard guard(mutex_);
    posted_ = false;
    return std::exchange(pending_, Batch{});
  }

 private:
  const UINT message_;
  std::mutex mutex_;
  HWND window_ = nullptr;
  Batch pending_;
  bool posted_ = false;
};

}  // namespace ztm::win32
