#pragma once
// A window's look at each message of its thread's loop before the message is translated and
// dispatched: how a modeless window hands its dialog keys (Tab) to the dialog manager.

#include <windows.h>

#include <functional>

namespace ztm::win32 {

// Registered with the calling thread's loop for as long as it lives; destroy it on that thread.
class MessageFilter {
 public:
  // `filter` answers true for a message it has handled, which then goes no further.
  explicit MessageFilter(std::function<bool(MSG&)> filter);
  MessageFilter(const MessageFilter&) = delete;
  MessageFilter& operator=(const MessageFilter&) = delete;
  ~MessageFilter();

 private:
  std::function<bool(MSG&)> filter_;
  friend bool filterMessage(MSG& message);
};

// The loop's side: true when a filter of the calling thread handled `message`.
bool filterMessage(MSG& message);

}  // namespace ztm::win32
