/*
 * Win32 versions of the platform's services: message boxes and the folder chooser, local time,
 * known folders, the browser, the user's locale, and UI threads. Each UI thread is a LoopThread
 * running a MessageLoop on a thread from startSystemThread. bind gives the loop a hidden
 * message-only window whose procedure runs queued work on a wake-up message and delayed work on
 * timers. run pumps messages through filterMessage and then runs deferred work; end drops queued
 * work and destroys the window once the body returns.
 */
#include "platform/win32/Win32Platform.h"

#include "platform/ModalLoops.h"
#include "platform/win32/MessageFilter.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/SystemThread.h"
#include "platform/win32/ThreadFailure.h"
#include "platform/win32/WideText.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

// The linker places __ImageBase at the base of the module this code is linked into, so its address
// is this module's handle rather than the host's.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ztm::win32 {

void* thisModule() { return &__ImageBase; }

std::optional<std::string> Win32Dialogs::chooseFolder() {
  // The shell's dialog needs a single-threaded apartment on its thread.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<std::string> chosen;
  BROWSEINFOW browse = {};
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  ModalLoopScope nested;
  if (PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&browse)) {
    // A chosen item without a file system path leaves `chosen` empty.
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(folder, path)) chosen = narrow(path);
    CoTaskMemFree(folder);
  }
  if (SUCCEEDED(apartment)) CoUninitialize();
  return chosen;
}

MessageAnswer Win32Dialogs::show(const MessageRequest& request) {
  // Every button choice other than YesNo shows a single OK button.
  UINT style = request.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  switch (request.icon) {
    case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
    case MessageIcon::Warning: style |= MB_ICONWARNING; break;
    case MessageIcon::Question: style |= MB_ICONQUESTION; break;
    case MessageIcon::None: break;
  }
  HWND owner = reinterpret_cast<HWND>(request.owner);
  // An owner closed in the meantime is dropped, and the box is then made task-modal so that it
  // still blocks the thread's windows.
  if (owner && !IsWindow(owner)) owner = nullptr;
  if (!owner) style |= MB_TASKMODAL;
  ModalLoopScope nested;
  int answer = MessageBoxW(owner, wide(request.text).c_str(), wide(request.title).c_str(), style);
  if (answer == IDYES) return MessageAnswer::Yes;
  if (answer == IDNO) return MessageAnswer::No;
  if (answer == IDOK) return MessageAnswer::Ok;
  // Any other result, including 0 when the box could not be shown, is None.
  return MessageAnswer::None;
}

void Win32Clock::sleepFor(std::chrono::milliseconds duration) {
  Sleep(static_cast<DWORD>(duration.count()));
}

LocalDateTime Win32Clock::localNow() { return localTimestamp().time; }

LocalTimestamp Win32Clock::localTimestamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond},
          now.wMilliseconds};
}

namespace {

std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::filesystem::path result;
  // KF_FLAG_CREATE makes the folder if it is missing; on failure the result stays an empty path.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  return result;
}

}  // namespace

std::filesystem::path Win32Folders::settingsFolder() {
  // With an empty known folder, only the relative subfolder name is returned.
  return knownFolder(FOLDERID_RoamingAppData) / L"ZelvanTradeManager";
}

std::filesystem::path Win32Folders::documentsFolder() { return knownFolder(FOLDERID_Documents); }

void Win32Browser::open(const std::string& address) {
  ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::string Win32Culture::name() {
  wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
  // When the user's locale name cannot be read, a fixed fallback is used.
  if (!GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH)) return "en-US";
  return narrow(buffer);
}

NumberFormat Win32Culture::numberFormat() {
  NumberFormat format;
  wchar_t buffer[16] = {};
  // The count includes the terminating null, so a one-character separator such as "," returns 2;
  // anything not above 1 keeps NumberFormat's default.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 16) > 1) {
    format.decimalSeparator = narrow(buffer);
  }
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SNEGATIVESIGN, buffer, 16) > 1) {
    format.negativeSign = narrow(buffer);
  }
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, buffer, 16) > 1) {
    format.groupSeparator = narrow(buffer);
  }
  return format;
}

namespace {

// WM_APP and above are free for applications, so no system message shares this number.
constexpr UINT kRunPosted = WM_APP + 1;
constexpr wchar_t kPostWindowClass[] = L"ZelvanTradeManagerPostedWork";

class MessageLoop : public UiLoop {
 public:
  // Called on the loop's thread before its body runs.
  void bind() {
    // The thread id is stored first, so that quit and isLoopThread refer to this thread.
    threadId_.store(GetCurrentThreadId());
    static std::once_flag registered;
    // The class is registered once per process; requireClass accepts a class already registered by
    // an earlier load.
    std::call_once(registered, [] {
      WNDCLASSW windowClass = {};
      windowClass.lpfnWndProc = &MessageLoop::windowProc;
      windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
      windowClass.lpszClassName = kPostWindowClass;
      requireClass(RegisterClassW(&windowClass), "The UI thread's window class");
    });
    // HWND_MESSAGE makes a window that is never shown and only receives posted messages and
    // timers.
    HWND window = requireWindow(
        CreateWindowExW(0, kPostWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        static_cast<HINSTANCE>(thisModule()), nullptr),
        "The UI thread's message window");
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    std::lock_guard guard(mutex_);
    window_ = window;
    // Work posted before the window existed found no window to wake, so it is woken now.
    if (!queue_.empty()) PostMessageW(window_, kRunPosted, 0, 0);
  }

  void post(std::function<void()> work) override {
    std::lock_guard guard(mutex_);
    // After end, posted work is dropped without running.
    if (ended_) return;
    bool wasEmpty = queue_.empty();
    queue_.push_back(std::move(work));
    // One wake-up message covers everything queued until it is handled.
    if (wasEmpty && window_) PostMessageW(window_, kRunPosted, 0, 0);
  }

  void postAfter(std::chrono::milliseconds delay, std::function<void()> work) override {
    // Timer ids start at 1 and are unique within a loop; SetTimer on a window uses the id as
    // given.
    const UINT_PTR id = ++lastTimer_;
    timers_.emplace(id, std::move(work));
    // When no timer can be set, the stored work is removed before the throw, so nothing waits on a
    // timer that will never fire.
    if (!SetTimer(window_, id, static_cast<UINT>(delay.count()), nullptr)) {
      const DWORD error = GetLastError();
      timers_.erase(id);
      throw std::system_error(static_cast<int>(error), std::system_category(), "SetTimer");
    }
  }

  void run() override {
    MSG message;
    // quit_ is checked after each message; quit posts WM_NULL so a waiting GetMessageW returns and
    // sees it.
    while (!quit_) {
      BOOL got = GetMessageW(&message, nullptr, 0, 0);
      // 0 is WM_QUIT and -1 is an error; either one ends the loop.
      if (got == 0 || got == -1) break;
      if (!filterMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      runDeferred();
    }
    // Reset so that run can be entered again after a quit.
    quit_ = false;
  }

  void quit() override { quit_ = true; PostThreadMessageW(threadId_.load(), WM_NULL, 0, 0); }

  bool isLoopThread() const override { return GetCurrentThreadId() == threadId_.load(); }

  void end() {
    // The dropped work is destroyed when this function returns, after the mutex has been released.
    std::deque<std::function<void()>> dropped;
    HWND window;
    {
      std::lock_guard guard(mutex_);
      ended_ = true;
      dropped.swap(queue_);
      window = window_;
      window_ = nullptr;
    }
    // Destroying the window also ends its timers, and clearing timers_ means no delayed work runs
    // after end.
    if (window) DestroyWindow(window);
    timers_.clear();
  }

 private:
  void runPosted() {
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard guard(mutex_);
        // The mutex is held only to take one item; the work itself runs unlocked, so it may post
        // more.
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
        // Should this work run a modal loop (the About box), the work behind it is still
        // dispatched there.
        if (!queue_.empty()) PostMessageW(window_, kRunPosted, 0, 0);
      }
      work();
    }
  }

  void runTimer(UINT_PTR id) {
    // Win32 timers repeat until killed, so killing the timer first makes each postAfter run at
    // most once.
    KillTimer(window_, id);
    auto due = timers_.find(id);
    // An id whose work has already run, or was cleared by end, does nothing.
    if (due == timers_.end()) return;
    std::function<void()> work = std::move(due->second);
    timers_.erase(due);
    work();
  }

  // What a nested loop put off (a close request) runs here, where no code below holds a window.
  static void runDeferred() {
    // After a failure is shown, runDeferredWork is called again; this returns only once a call
    // finishes without throwing.
    for (;;) {
      try {
        runDeferredWork();
        return;
      } catch (...) {
        showUncaughtFailure("deferred work: ");
      }
    }
  }

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunPosted) {
      // A wake-up that arrives before bind has set the user data finds no loop and is ignored.
      if (auto* loop = reinterpret_cast<MessageLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        try {
          loop->runPosted();
        } catch (...) {
          showUncaughtFailure("posted work: ");
        }
      }
      return 0;
    }
    if (message == WM_TIMER) {
      if (auto* loop = reinterpret_cast<MessageLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        try {
          // For WM_TIMER, wParam carries the timer id given to SetTimer.
          loop->runTimer(wParam);
        } catch (...) {
          showUncaughtFailure("timed work: ");
        }
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  HWND window_ = nullptr;
  bool ended_ = false;
  // The loop's thread only: work waiting for its timer, by timer id.
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR lastTimer_ = 0;
  std::atomic<bool> quit_{false};
  // Set on the loop's thread, read on any.
  std::atomic<DWORD> threadId_{0};
};

class LoopThread : public UiThread {
 public:
  // The loop and the flag are shared with the thread, so they outlive this object if it is
  // destroyed first.
  explicit LoopThread(std::function<void(UiLoop&)> body)
      : loop_(std::make_shared<MessageLoop>()),
        finished_(std::make_shared<std::atomic<bool>>(false)) {
    startSystemThread([loop = loop_, finished = finished_, body = std::move(body)] {
      try {
        // If bind throws, the body never runs, but end still runs below.
        loop->bind();
        body(*loop);
      } catch (...) {
        showUncaughtFailure("UI thread: ");
      }
      loop->end();
      // finished turns true only after end, so a finished thread has already destroyed its window.
      finished->store(true);
    });
  }
  std::shared_ptr<UiLoop> loop() const override { return loop_; }
  bool finished() const override { return finished_->load(); }

 private:
  std::shared_ptr<MessageLoop> loop_;
  std::shared_ptr<std::atomic<bool>> finished_;
};

}  // namespace

std::unique_ptr<UiThread> Win32UiThreads::start(std::function<void(UiLoop&)> body) {
  return std::make_unique<LoopThread>(std::move(body));
}

}  // namespace ztm::win32
