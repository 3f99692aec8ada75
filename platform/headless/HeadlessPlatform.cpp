#include "platform/headless/HeadlessPlatform.h"

#include <atomic>
#include <thread>
#include <utility>

#include <unistd.h>

namespace ztm::headless {

MessageAnswer HeadlessDialogs::show(const MessageRequest& request) {
  // The answerer is copied under the lock and called outside it, so it can block or call take()
  // without a deadlock.
  Answerer answerer;
  {
    std::lock_guard guard(mutex_);
    shownBoxes_.push_back(request);
    answerer = answerer_;
  }
  shown_.notify_all();
  if (answerer) return answerer(request);
  // With no answerer set, a question is answered Yes and anything else Ok.
  return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void HeadlessDialogs::answerWith(Answerer answerer) {
  std::lock_guard guard(mutex_);
  answerer_ = std::move(answerer);
}

std::optional<std::string> HeadlessDialogs::chooseFolder() {
  std::function<std::optional<std::string>()> chooser;
  {
    std::lock_guard guard(mutex_);
    chooser = chooser_;
  }
  // With no chooser set, the answer is the same as a cancelled chooser.
  return chooser ? chooser() : std::nullopt;
}

void HeadlessDialogs::chooseFolderWith(std::function<std::optional<std::string>()> chooser) {
  std::lock_guard guard(mutex_);
  chooser_ = std::move(chooser);
}

std::vector<MessageRequest> HeadlessDialogs::take() {
  std::lock_guard guard(mutex_);
  // Emptying the list also restarts the count that waitFor compares against.
  return std::exchange(shownBoxes_, {});
}

bool HeadlessDialogs::waitFor(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock guard(mutex_);
  // Counts boxes shown since the last take(), and true as soon as there are at least `count` of
  // them.
  return shown_.wait_for(guard, timeout, [&] { return shownBoxes_.size() >= count; });
}

void HeadlessClock::sleepFor(std::chrono::milliseconds duration) {
  std::unique_lock guard(mutex_);
  pauses_.push_back(duration);
  // No real time passes: the call returns at once unless pauses are held, and then it waits for
  // holdPauses(false).
  released_.wait(guard, [this] { return !hold_; });
}

void HeadlessClock::after(std::chrono::milliseconds delay, std::function<void()> due) {
  {
    std::lock_guard guard(mutex_);
    pauses_.push_back(delay);
    if (hold_) {
      // A held call is queued and only runs on release.
      heldCalls_.push_back(std::move(due));
      return;
    }
  }
  // If nothing is held, the call runs at once on the caller's thread, outside the lock, whatever
  // the delay.
  due();
}

LocalDateTime HeadlessClock::localNow() {
  std::lock_guard guard(mutex_);
  return now_;
}

LocalTimestamp HeadlessClock::localTimestamp() {
  std::lock_guard guard(mutex_);
  return {now_, millisecond_};
}

void HeadlessClock::setLocalNow(LocalDateTime now, int millisecond) {
  std::lock_guard guard(mutex_);
  now_ = now;
  millisecond_ = millisecond;
}

std::vector<std::chrono::milliseconds> HeadlessClock::takePauses() {
  std::lock_guard guard(mutex_);
  return std::exchange(pauses_, {});
}

void HeadlessClock::holdPauses(bool hold) {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard guard(mutex_);
    hold_ = hold;
    // Turning the hold on runs nothing; releasing it takes every queued call.
    if (!hold) due.swap(heldCalls_);
  }
  released_.notify_all();
  // Released calls run in the order they were queued, on the releasing thread, after the sleepers
  // have been woken.
  for (auto& call : due) call();
}

HeadlessFolders::HeadlessFolders()
    : root_(std::filesystem::temp_directory_path() / ("ztm-headless-" + std::to_string(::getpid()))) {}

std::filesystem::path HeadlessFolders::settingsFolder() {
  std::lock_guard guard(mutex_);
  return root_ / "settings";
}

std::filesystem::path HeadlessFolders::documentsFolder() {
  std::lock_guard guard(mutex_);
  return root_ / "documents";
}

void HeadlessFolders::setRoot(std::filesystem::path root) {
  std::lock_guard guard(mutex_);
  root_ = std::move(root);
}

std::string HeadlessCulture::name() {
  std::lock_guard guard(mutex_);
  return name_;
}

NumberFormat HeadlessCulture::numberFormat() {
  std::lock_guard guard(mutex_);
  return format_;
}

void HeadlessCulture::set(std::string name, NumberFormat format) {
  std::lock_guard guard(mutex_);
  name_ = std::move(name);
  format_ = std::move(format);
}

void HeadlessPinning::pinWindows(WindowHandle panel, WindowHandle table, WindowHandle chart) {
  std::lock_guard guard(mutex_);
  // The call is kept as text such as "pin 1 2 3", for exact comparison.
  calls_.push_back("pin " + std::to_string(panel) + " " + std::to_string(table) + " " +
                   std::to_string(chart));
}

void HeadlessPinning::pinBelow(WindowHandle window, WindowHandle above, WindowHandle chart) {
  std::lock_guard guard(mutex_);
  calls_.push_back("pin-below " + std::to_string(window) + " " + std::to_string(above) + " " +
                   std::to_string(chart));
}

void HeadlessPinning::unpinWindows(WindowHandle panel, WindowHandle table) {
  std::lock_guard guard(mutex_);
  calls_.push_back("unpin " + std::to_string(panel) + " " + std::to_string(table));
}

std::vector<std::string> HeadlessPinning::take() {
  std::lock_guard guard(mutex_);
  return std::exchange(calls_, {});
}

std::string HeadlessScreenCapture::saveBitmap(bool primaryScreen, WindowHandle chart,
                                              const std::string& file) {
  std::lock_guard guard(mutex_);
  requests_.push_back({primaryScreen, chart, file});
  // Empty unless failWith set a description, and empty means success for the caller.
  return failure_;
}

void HeadlessScreenCapture::failWith(std::string failure) {
  std::lock_guard guard(mutex_);
  failure_ = std::move(failure);
}

std::vector<CaptureRequest> HeadlessScreenCapture::take() {
  std::lock_guard guard(mutex_);
  return std::exchange(requests_, {});
}

void HeadlessBrowser::open(const std::string& address) {
  std::lock_guard guard(mutex_);
  opened_.push_back(address);
}

std::vector<std::string> HeadlessBrowser::take() {
  std::lock_guard guard(mutex_);
  return std::exchange(opened_, {});
}

namespace {

class QueueLoop : public UiLoop, public std::enable_shared_from_this<QueueLoop> {
 public:
  QueueLoop(HeadlessClock& clock, std::shared_ptr<std::atomic<long long>> posts)
      : clock_(clock), posts_(std::move(posts)) {}

  void postAfter(std::chrono::milliseconds delay, std::function<void()> work) override {
    // The weak pointer lets a loop destroyed before the delay ends drop the work. Without a hold,
    // clock_.after runs this right away, so the work is posted at once.
    clock_.after(delay, [loop = weak_from_this(), work = std::move(work)]() mutable {
      if (auto alive = loop.lock()) alive->post(std::move(work));
    });
  }

  void post(std::function<void()> work) override {
    // Counted before the ended check, so the counter includes posts that were dropped.
    posts_->fetch_add(1);
    {
      std::lock_guard guard(mutex_);
      if (ended_) return;
      queue_.push_back(std::move(work));
    }
    wake_.notify_one();
  }

  void run() override {
    std::unique_lock guard(mutex_);
    while (!quit_) {
      wake_.wait(guard, [this] { return quit_ || !queue_.empty(); });
      while (!quit_ && !queue_.empty()) {
        auto work = std::move(queue_.front());
        queue_.pop_front();
        // The lock is released while work runs so the work can post or quit; clearing `work` frees
        // what it captured before the lock is taken again.
        guard.unlock();
        work();
        work = nullptr;
        guard.lock();
      }
    }
    // Cleared so that a later run() starts fresh; work still queued stays for that run.
    quit_ = false;
  }

  void quit() override {
    std::lock_guard guard(mutex_);
    // run() checks this flag between work items and when it wakes.
    quit_ = true;
  }

  bool isLoopThread() const override { return std::this_thread::get_id() == threadId_.load(); }

  void bind() { threadId_.store(std::this_thread::get_id()); }

  // Work left when the thread ends is dropped, which releases anyone waiting on it.
  void end() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard guard(mutex_);
      ended_ = true;
      // The work is swapped out so that its destructors run after the lock is released, when
      // `dropped` leaves scope.
      dropped.swap(queue_);
    }
  }

 private:
  HeadlessClock& clock_;
  std::shared_ptr<std::atomic<long long>> posts_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool quit_ = false;
  bool ended_ = false;
  // Set on the loop's thread, read on any.
  std::atomic<std::thread::id> threadId_;
};

class QueueThread : public UiThread {
 public:
  QueueThread(HeadlessClock& clock, std::shared_ptr<std::atomic<long long>> posts,
              std::function<void(UiLoop&)> body)
      : loop_(std::make_shared<QueueLoop>(clock, std::move(posts))), finished_(std::make_shared<std::atomic<bool>>(false)) {
    // The thread holds its own shared copies of the loop and the flag, so it keeps running safely
    // after the QueueThread handle is destroyed.
    thread_ = std::thread([loop = loop_, finished = finished_, body = std::move(body)] {
      loop->bind();
      body(*loop);
      // The loop ends before `finished` is set, so any post after finished() is true is dropped.
      loop->end();
      finished->store(true);
    });
    thread_.detach();
  }
  std::shared_ptr<UiLoop> loop() const override { return loop_; }
  bool finished() const override { return finished_->load(); }

 private:
  std::shared_ptr<QueueLoop> loop_;
  std::shared_ptr<std::atomic<bool>> finished_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<UiThread> HeadlessUiThreads::start(std::function<void(UiLoop&)> body) {
  // Every thread shares posts_, so one counter covers the posts to all loops.
  return std::make_unique<QueueThread>(clock_, posts_, std::move(body));
}

}  // namespace ztm::headless
