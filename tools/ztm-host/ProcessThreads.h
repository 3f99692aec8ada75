#pragma once
// The threads of this process, for waiting until the panel library's own have ended.

#include <chrono>

namespace ztm::hostsim {

// Threads of this process now; -1 when they cannot be counted.
int threadsOfThisProcess();

// Waits until this process runs at most `threads` threads; false when `limit` passed first.
bool waitForThreads(int threads, std::chrono::milliseconds limit);

}  // namespace ztm::hostsim
