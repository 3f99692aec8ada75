#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ztm {

// The event loop of one UI thread. Work posted from any thread runs on the loop's thread in the
// order it was posted, also while a modal dialog or menu of that thread is open.
class UiLoop {
 public:
  virtual ~UiLoop() = default;
  // Any thread. Work posted after the loop has ended is destroyed without running.
  virtual void post(std::function<void()> work) = 0;
  // The loop's thread: runs `work` there once `delay` has passed (a timer of the loop, no thread
  // of its own); dropped when the loop ends first. Throws std::system_error when no timer can
  // be had.
  virtual void postAfter(std::chrono::milliseconds delay, std::function<void()> work) = 0;
  // The loop's thread: runs until quit().
  virtual void run() = 0;
  virtual void quit() = 0;
  virtual bool isLoopThread() const = 0;
};

// A UI thread. Destroying the handle does not wait: the thread keeps what it uses until its body
// has returned.
class UiThread {
 public:
  virtual ~UiThread() = default;
  virtual std::shared_ptr<UiLoop> loop() const = 0;
  virtual bool finished() const = 0;
};

class UiThreads {
 public:
  virtual ~UiThreads() = default;
  // Starts a thread that runs `body` with the thread's own loop.
  virtual std::unique_ptr<UiThread> start(std::function<void(UiLoop&)> body) = 0;
};

}  // namespace ztm
