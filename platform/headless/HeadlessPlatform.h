#pragma once
// The platform without windows: native tests drive it, record what it was asked and answer
// questions as the test says.

#include "platform/Platform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ztm::headless {

class HeadlessDialogs : public Dialogs {
 public:
  using Answerer = std::function<MessageAnswer(const MessageRequest&)>;

  MessageAnswer show(const MessageRequest& request) override;
  // Yes to questions and Ok to the rest, unless told otherwise.
  void answerWith(Answerer answerer);
  // Answers the folder chooser with what `chooser` returns, on the chooser's thread; nothing
  // chosen unless told otherwise.
  std::optional<std::string> chooseFolder() override;
  void chooseFolderWith(std::function<std::optional<std::string>()> chooser);
  // Every box shown so far, oldest first; taking them clears the record.
  std::vector<MessageRequest> take();
  // Waits until at least `count` boxes are recorded; false on timeout.
  bool waitFor(size_t count, std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable shown_;
  std::vector<MessageRequest> shownBoxes_;
  Answerer answerer_;
  std::function<std::optional<std::string>()> chooser_;
};

// A virtual clock: it records pauses instead of taking them, so tests stay fast and can check
// them, and time passes at once unless a test holds it.
class HeadlessClock : public Clock {
 public:
  void sleepFor(std::chrono::milliseconds duration) override;
  // Records `delay` as a pause and calls `due` once it has passed: at once, or when a test lets
  // held pauses go.
  void after(std::chrono::milliseconds delay, std::function<void()> due);
  LocalDateTime localNow() override;
  LocalTimestamp localTimestamp() override;
  void setLocalNow(LocalDateTime now, int millisecond = 0);
  std::vector<std::chrono::milliseconds> takePauses();
  // While held, sleepFor blocks and `after` keeps its calls: lets a test look at a state in the
  // middle of a pause.
  void holdPauses(bool hold);

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool hold_ = false;
  std::vector<std::function<void()>> heldCalls_;
  std::vector<std::chrono::milliseconds> pauses_;
  LocalDateTime now_{2024, 1, 2, 10, 30, 0};
  int millisecond_ = 0;
};

class HeadlessFolders : public UserFolders {
 public:
  HeadlessFolders();
  std::filesystem::path settingsFolder() override;
  std::filesystem::path documentsFolder() override;
  void setRoot(std::filesystem::path root);

 private:
  std::mutex mutex_;
  std::filesystem::path root_;
};

class HeadlessCulture : public Culture {
 public:
  std::string name() override;
  NumberFormat numberFormat() override;
  void set(std::string name, NumberFormat format);

 private:
  std::mutex mutex_;
  std::string name_ = "en-GB";
  NumberFormat format_;
};

// Records every pin and unpin as "pin panel table chart", "pin-below window above chart" or
// "unpin panel table".
class HeadlessPinning : public WindowPinning {
 public:
  void pinWindows(WindowHandle panel, WindowHandle table, WindowHandle chart) override;
  void pinBelow(WindowHandle window, WindowHandle above, WindowHandle chart) override;
  void unpinWindows(WindowHandle panel, WindowHandle table) override;
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

struct CaptureRequest {
  bool primaryScreen = true;
  WindowHandle chart = 0;
  std::string file;
  friend bool operator==(const CaptureRequest&, const CaptureRequest&) = default;
};

// Records what it was asked to save and writes nothing; fails with the text a test gave.
class HeadlessScreenCapture : public ScreenCapture {
 public:
  std::string saveBitmap(bool primaryScreen, WindowHandle chart, const std::string& file) override;
  void failWith(std::string failure);
  std::vector<CaptureRequest> take();

 private:
  std::mutex mutex_;
  std::string failure_;
  std::vector<CaptureRequest> requests_;
};

class HeadlessBrowser : public WebBrowser {
 public:
  void open(const std::string& address) override;
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> opened_;
};

// Loops whose delayed work waits on the virtual clock.
class HeadlessUiThreads : public UiThreads {
 public:
  explicit HeadlessUiThreads(HeadlessClock& clock) : clock_(clock) {}
  std::unique_ptr<UiThread> start(std::function<void(UiLoop&)> body) override;
  // How much work was posted to the loops so far: each post is a thread switch in a terminal.
  long long posts() const { return posts_->load(); }

 private:
  HeadlessClock& clock_;
  std::shared_ptr<std::atomic<long long>> posts_ = std::make_shared<std::atomic<long long>>(0);
};

// Every implementation together, one object a process.
struct HeadlessPlatform {
  HeadlessDialogs dialogs;
  HeadlessClock clock;
  HeadlessFolders folders;
  HeadlessUiThreads uiThreads{clock};
  HeadlessCulture culture;
  HeadlessPinning pinning;
  HeadlessScreenCapture screens;
  HeadlessBrowser browser;
  Workers workers;
  Platform platform() {
    return {dialogs, clock, folders, uiThreads, culture, pinning, screens, browser,
            workers};
  }
};

}  // namespace ztm::headless
