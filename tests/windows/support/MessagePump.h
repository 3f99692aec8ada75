#pragma once

#include <windows.h>

namespace ztm::testing {

// Runs everything already queued for this thread, including what handling it queues.
inline void drainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace ztm::testing
