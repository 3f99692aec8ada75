#pragma once
// The advisor's event handlers and inputs, for the host that runs it.

#include "tools/ztm-host/Mql4Language.h"

namespace ztm::mql4 {

struct AdvisorEntry {
  int (*onInit)();
  void (*onTick)();
  void (*onTimer)();
  void (*onDeinit)(const int reason);
  int* magicNumber;
  string* settingsName;
};
AdvisorEntry advisorEntry();

}  // namespace ztm::mql4
