#pragma once
// The threads of this process, for waiting until the panel library's own have ended.

#include <windows.h>

#include <chrono>

namespace ztm::hostsim {

// Threads of this process now; -1 when they cannot be counted.
int threadsOfThisProcess();

// Waits until this process runs at most `threads` threads; false when `limit` passed first.
bool waitForThreads(int threads, std::chrono::milliseconds limit);

// Threads of this process that started in `module`'s code: a library's own threads, whatever
// threads the system starts or ends meanwhile; -1 when they cannot be told.
int threadsStartedIn(HMODULE module);

}  // namespace ztm::hostsim
