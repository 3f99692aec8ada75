/*
 * Counts this process's threads from a system thread snapshot, either all of them or only those
 * whose start address lies inside a given module's loaded image. The module test reads the image
 * size from the module's PE headers and each thread's start address through ntdll, which is looked
 * up at run time. waitForThreads polls the total count until it falls to a target or a deadline
 * passes.
 */
#include "tools/ztm-host/ProcessThreads.h"

#include <windows.h>
#include <tlhelp32.h>

#include <thread>

namespace ztm::hostsim {

namespace {

// Threads of this process for which `counts` says yes; -1 when they cannot be listed.
template <typename Counts>
int countThreads(Counts counts) {
  // The snapshot lists threads of every process, so each entry is filtered by owner process below.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId() && counts(entry.th32ThreadID)) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace

int threadsOfThisProcess() {
  return countThreads([](DWORD) { return true; });
}

int threadsStartedIn(HMODULE module) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kThreadQuerySetWin32StartAddress = 9;
  const auto query = reinterpret_cast<QueryThread>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  if (!module || !query) return -1;
  // A module handle is its load address, so the DOS and NT headers are read straight from it.
  const auto* image = reinterpret_cast<const unsigned char*>(module);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  const unsigned char* end = image + headers->OptionalHeader.SizeOfImage;
  return countThreads([&](DWORD id) {
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    if (!thread) return false;  // ended since the snapshot
    const unsigned char* start = nullptr;
    const bool inModule =
        query(thread, kThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr) == 0 &&
        start >= image && start < end;
    CloseHandle(thread);
    return inModule;
  });
}

bool waitForThreads(int threads, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Returns true at once when the count is already low enough; otherwise it re-counts every 10 ms,
  // and once the deadline has passed it gives up without one final count.
  while (threadsOfThisProcess() > threads) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace ztm::hostsim
