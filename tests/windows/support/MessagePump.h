#pragma once

#include "platform/win32/MessageFilter.h"

#include <windows.h>

namespace ztm::testing {

// Runs everything already queued for this thread, including what handling it queues; the
// windows' message filters look first, as in the UI loop.
inline void drainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (win32::filterMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace ztm::testing
