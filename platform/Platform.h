#pragma once

#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Dialogs.h"
#include "platform/ScreenCapture.h"
#include "platform/UiThread.h"
#include "platform/UserFolders.h"
#include "platform/WebBrowser.h"
#include "platform/WindowPinning.h"
#include "platform/Workers.h"

namespace ztm {

// Everything the portable code asks of the operating system, handed down explicitly.
struct Platform {
  Dialogs& dialogs;
  Clock& clock;
  UserFolders& folders;
  UiThreads& uiThreads;
  Culture& culture;
  WindowPinning& pinning;
  ScreenCapture& screens;
  WebBrowser& browser;
  Workers& workers;
};

}  // namespace ztm
