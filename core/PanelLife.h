#pragma once
// The panel's life: the UI thread's loop, the window made on it, and the closing.
//
// Threads: run() is the body of the panel's UI thread. attachLoop is called once, by whoever
// started that thread. post, postAfter, onUiThread, windowHandle, closeWindow and
// closeRequested serve any thread. view() and closingStep() belong to the UI thread (or to the
// constructing thread before it has started; view() asserts it in debug builds); other threads
// reach the window by post().

#include "base/KeepAlive.h"
#include "core/FailureBoxes.h"
#include "core/PanelView.h"
#include "platform/Clock.h"
#include "platform/UiThread.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace ztm {

class PanelLife {
 public:
  static constexpr auto kClosingPause = std::chrono::milliseconds(700);
  // The longest closeWindow waits for the UI thread to handle the request.
  static constexpr auto kCloseWaitLimit = std::chrono::milliseconds(2000);

  // What the panel does at the turns of its window's life, on the UI thread.
  class Steps {
   public:
    // The window for `loop`, titled and not yet shown.
    virtual std::unique_ptr<PanelView> makeView(UiLoop& loop) = 0;
    // Right after the window's first show.
    virtual void shown() = 0;
    // After the closing pause: what the panel lets go of once its window is closing.
    virtual void closed() = 0;

   protected:
    ~Steps() = default;
  };

  PanelLife(Clock& clock, FailureBoxes& failures, const KeepAlive& keepAlive, Steps& steps)
      : clock_(clock), failures_(failures), keepAlive_(keepAlive), steps_(steps) {}

  void attachLoop(std::shared_ptr<UiLoop> loop);
  // Told when the window starts closing, so the registry marks the entry closed.
  void onClosed(std::function<void()> notify) { closedNotifier_ = std::move(notify); }

  // Shows the window and runs the loop until the window has closed; the closing step has run
  // when it returns. Catches every failure.
  void run(UiLoop& loop);
  // Marks the panel closed at once and returns once the window has handled the request, or
  // after kCloseWaitLimit when the UI thread cannot answer; the panel then finishes closing on
  // its own thread. A window still being made is never shown.
  void closeWindow();
  bool closeRequested() const { return closeRequested_.load(); }
  // Runs once when the window starts closing, by its close box or by closeWindow, and at the
  // latest once the window has gone by any other road.
  void closingStep();
  // Tells the registry the panel is closed (the closing step's first step); once only.
  void markClosed();
  bool closing() const { return closing_.load(); }
  // True from the moment the key counts as closed: nobody reads the panel's requests any more.
  bool closed() const { return closedMarked_.load(); }

  // Runs `work` on the UI thread after everything posted before it; dropped once the window has
  // closed or the panel has gone. False, and nothing posted, before the loop is attached.
  bool post(std::function<void()> work);
  // UI thread: runs `work` there once `delay` has passed, under the same terms as post().
  // Throws std::system_error when the loop has no timer to give.
  void postAfter(std::chrono::milliseconds delay, std::function<void()> work);
  // True on the UI thread, and on any thread before that has started (construction).
  bool onUiThread() const;

  // The window's handle, 0 before it is made and once it has gone.
  WindowHandle windowHandle() const { return windowHandle_.load(); }
  // UI thread: the window, null before it is made and once it has gone.
  PanelView* view() const {
    assert(onUiThread());
    return view_.get();
  }

 private:
  std::shared_ptr<UiLoop> loop() const;
  std::function<void()> whileAlive(std::function<void()> work) const;

  Clock& clock_;
  FailureBoxes& failures_;
  const KeepAlive& keepAlive_;
  Steps& steps_;

  mutable std::mutex loopMutex_;
  std::shared_ptr<UiLoop> loop_;
  std::unique_ptr<PanelView> view_;
  std::atomic<WindowHandle> windowHandle_{0};
  std::atomic<bool> closeRequested_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> closedMarked_{false};
  // Two hosts closing at once: the second returns only once the first has told the registry,
  // so its checkClose right after already sees the key closed.
  std::once_flag closedTold_;
  std::function<void()> closedNotifier_;
};

}  // namespace ztm
