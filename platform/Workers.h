#pragma once
// Work that may block for as long as the user takes to answer (a question, a report), each on a
// thread of its own, counted so that whoever ends a test or the process can wait until none runs.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ztm {

class Workers {
 public:
  // How a detached thread is made: a platform may need its own kind (see win32/SystemThread.h).
  using ThreadStarter = std::function<void(std::function<void()>)>;

  Workers() = default;
  explicit Workers(ThreadStarter startThread) : startThread_(std::move(startThread)) {}

  // Any thread; returns at once. `work` must not throw. Throws std::system_error when no thread
  // can be started, and `work` then never runs.
  void start(std::function<void()> work) {
    auto count = count_;
    count->add();
    try {
      startThread_([count, work = std::move(work)]() mutable {
        work();
        work = nullptr;  // what it holds goes before anyone waiting hears of the end
        count->finishOne();
      });
    } catch (...) {
      count->finishOne();
      throw;
    }
  }

  // Work started and not yet finished.
  int running() const {
    std::lock_guard guard(count_->mutex);
    return count_->running;
  }

  // Waits until no work runs; false when `limit` passed first.
  bool waitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock guard(count_->mutex);
    return count_->idle.wait_for(guard, limit, [this] { return count_->running == 0; });
  }

 private:
  // Shared with the threads, which may end after the service has gone.
  struct Count {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    void add() {
      std::lock_guard guard(mutex);
      ++running;
    }
    void finishOne() {
      std::lock_guard guard(mutex);
      if (--running == 0) idle.notify_all();
    }
  };
  std::shared_ptr<Count> count_ = std::make_shared<Count>();
  ThreadStarter startThread_ = [](std::function<void()> body) {
    std::thread(std::move(body)).detach();
  };
};

}  // namespace ztm
