#include "core/PanelLife.h"

#include "base/Failure.h"

#include <future>
#include <mutex>
#include <utility>

namespace ztm {

namespace {
// Never destroyed: a UI thread may still end after the library's statics are gone.
std::mutex& windowMaking() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
}  // namespace

void PanelLife::attachLoop(std::shared_ptr<UiLoop> loop) {
  std::lock_guard guard(loopMutex_);
  loop_ = std::move(loop);
}

std::shared_ptr<UiLoop> PanelLife::loop() const {
  std::lock_guard guard(loopMutex_);
  return loop_;
}

bool PanelLife::onUiThread() const {
  auto loop = this->loop();
  return !loop || loop->isLoopThread();
}

std::function<void()> PanelLife::whileAlive(std::function<void()> work) const {
  return [panel = keepAlive_.watch(), work = std::move(work)] {
    if (auto alive = panel.lock()) work();
  };
}

bool PanelLife::post(std::function<void()> work) {
  auto loop = this->loop();
  if (!loop) return false;
  loop->post(whileAlive(std::move(work)));
  return true;
}

void PanelLife::postAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  if (auto loop = this->loop()) loop->postAfter(delay, whileAlive(std::move(work)));
}

void PanelLife::run(UiLoop& loop) {
  try {
    bool made = false;
    {
      // One panel's window is made and pinned at a time in the process: under Wine 8, two UI
      // threads making their edit boxes at once now and then leave a text-shaping lock held,
      // and every window made afterwards blocks on it.
      std::lock_guard making(windowMaking());
      // A close request that comes meanwhile stops the making where it is.
      if (!closeRequested_.load()) view_ = steps_.makeView(loop);
      if (view_ && !closeRequested_.load()) {
        windowHandle_.store(view_->handle());
        // Shown before it is pinned: under Wine 8 (winex11) a top-level window moved into
        // another thread's chart before it was ever shown leaves that thread holding the
        // driver's window lock, and the next panel's UI thread then blocks making its first
        // window.
        view_->show();
        steps_.shown();
        made = true;
      }
    }
    if (made) loop.run();
  } catch (...) {
    failures_.show("showMyForm",
                   "showMyForm: " + describeFailure(std::current_exception(), "showMyForm"));
  }
  windowHandle_.store(0);
  try {
    view_.reset();
  } catch (...) {
    // The window is going anyway; the closing step below still runs.
  }
  // However the window ended (the close box, closeWindow, its chart destroyed, a failure), the
  // panel ends closed.
  closingStep();
}

void PanelLife::closeWindow() {
  closeRequested_.store(true);
  // The key counts as closed at once, whatever the UI thread is busy with.
  markClosed();
  auto loop = this->loop();
  if (!loop) {
    // No UI thread yet: it will close the panel before showing anything.
    return;
  }
  if (loop->isLoopThread()) {
    if (view_) view_->close();
    return;
  }
  auto handled = std::make_shared<std::promise<void>>();
  std::future<void> done = handled->get_future();
  // Only the posted work holds the promise, so dropping the work breaks it.
  loop->post([panel = keepAlive_.hold(), this, handled = std::move(handled)] {
    if (view_) view_->close();
    handled->set_value();
  });
  // Work dropped because the loop has already ended breaks the promise, which ends the wait too.
  // A UI thread that cannot answer in time (its chart's thread not answering it, say) finishes
  // closing on its own: the terminal ends an advisor whose deinitialisation lasts too long.
  done.wait_for(kCloseWaitLimit);
}

void PanelLife::markClosed() {
  std::call_once(closedTold_, [this] {
    closedMarked_.store(true);
    if (closedNotifier_) closedNotifier_();
  });
}

void PanelLife::closingStep() {
  if (closing_.exchange(true)) return;
  markClosed();
  clock_.sleepFor(kClosingPause);
  steps_.closed();
}

}  // namespace ztm
