#pragma once
// Threads of the library made with the system's own CreateThread, never std::thread.
//
// The runtime's pthread layer ends a thread it created while holding its global lock and then
// waits for the loader lock; a thread it merely knows (the host's, which called into us) exits
// holding the loader lock and then waits for that global lock. When the two end at once the
// host's process hangs for good. A thread the pthread layer did not create ends without that
// lock, so the library's own threads are made here.

#include <functional>

namespace ztm::win32 {

// Runs `body` on a new detached thread. Throws std::system_error when none can be made, and
// `body` then never runs. `body` must not throw.
void startSystemThread(std::function<void()> body);

}  // namespace ztm::win32
