#pragma once
// An advisor's event handlers and inputs, for the host that runs it: the MetaTrader 4 and 5
// advisors have the same.

#include "tools/ztm-host/Mql4Language.h"

namespace ztm::hostsim {

struct AdvisorEntry {
  int (*onInit)();
  void (*onTick)();
  void (*onTimer)();
  void (*onDeinit)(const int reason);
  int* magicNumber;
  mql4::string* settingsName;
};

}  // namespace ztm::hostsim
