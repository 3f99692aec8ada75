#pragma once

#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Dialogs.h"
#include "platform/HostStrings.h"
#include "platform/UiThread.h"
#include "platform/UserFolders.h"

namespace ztm {

// Everything the portable code asks of the operating system, handed down explicitly.
struct Platform {
  Dialogs& dialogs;
  Clock& clock;
  UserFolders& folders;
  HostStrings& strings;
  UiThreads& uiThreads;
  Culture& culture;
};

}  // namespace ztm
