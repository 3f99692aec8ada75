#pragma once
// A message box, a popup menu or a modal window runs a loop of its own that dispatches the
// thread's messages while the code that opened it waits below, still holding the windows and
// models it works on. Whatever tears those down (a close request handled in that loop) must wait
// until the thread's own loop has control again.
//
// Threads: each thread keeps its own depth and its own deferred work.

#include <functional>
#include <utility>
#include <vector>

namespace ztm {

namespace modal_loops {

struct ThreadState {
  int depth = 0;
  std::vector<std::function<void()>> deferred;
};

inline ThreadState& thisThread() {
  thread_local ThreadState state;
  return state;
}

}  // namespace modal_loops

// Held for as long as the thread runs a nested loop.
class ModalLoopScope {
 public:
  ModalLoopScope() { ++modal_loops::thisThread().depth; }
  ~ModalLoopScope() { --modal_loops::thisThread().depth; }
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

inline bool insideModalLoop() { return modal_loops::thisThread().depth > 0; }

// Runs `work` now outside any nested loop, else once the thread's own loop runs deferred work.
inline void deferPastModalLoops(std::function<void()> work) {
  if (!insideModalLoop()) {
    work();
    return;
  }
  modal_loops::thisThread().deferred.push_back(std::move(work));
}

// The thread's own loop calls this after every message it dispatched. Work that throws leaves
// the rest queued for the next call.
inline void runDeferredWork() {
  auto& state = modal_loops::thisThread();
  while (state.depth == 0 && !state.deferred.empty()) {
    std::function<void()> work = std::move(state.deferred.front());
    state.deferred.erase(state.deferred.begin());
    work();
  }
}

}  // namespace ztm
