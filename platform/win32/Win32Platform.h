#pragma once
// The platform on Windows: user32 message boxes, COM task memory, per-thread message loops.

#include "platform/Platform.h"
#include "platform/win32/BitmapCapture.h"
#include "platform/win32/PinWindowClass.h"
#include "platform/win32/SystemThread.h"

namespace ztm::win32 {

class Win32Dialogs : public Dialogs {
 public:
  MessageAnswer show(const MessageRequest& request) override;
  // On the calling thread, which it makes a single-threaded apartment for the dialog's time.
  std::optional<std::string> chooseFolder() override;
};

class Win32Clock : public Clock {
 public:
  void sleepFor(std::chrono::milliseconds duration) override;
  LocalDateTime localNow() override;
  LocalTimestamp localTimestamp() override;
};

class Win32Folders : public UserFolders {
 public:
  std::filesystem::path settingsFolder() override;
  std::filesystem::path documentsFolder() override;
};

class Win32Culture : public Culture {
 public:
  std::string name() override;
  NumberFormat numberFormat() override;
};

class Win32Browser : public WebBrowser {
 public:
  void open(const std::string& address) override;
};

// Each thread runs a Win32 message loop; posted work reaches it through a message-only window,
// so it also runs while a message box or menu of that thread is open.
class Win32UiThreads : public UiThreads {
 public:
  std::unique_ptr<UiThread> start(std::function<void(UiLoop&)> body) override;
};

// One instance per process.
struct Win32Environment {
  Win32Dialogs dialogs;
  Win32Clock clock;
  Win32Folders folders;
  Win32UiThreads uiThreads;
  Win32Culture culture;
  Win32Pinning pinning{dialogs};
  Win32ScreenCapture screens;
  Win32Browser browser;
  Workers workers{startSystemThread};
  Platform platform() {
    return {dialogs, clock, folders, uiThreads, culture, pinning, screens, browser,
            workers};
  }
};

// The module that holds this code: the DLL inside the terminal, never the host's executable.
void* thisModule();

}  // namespace ztm::win32
