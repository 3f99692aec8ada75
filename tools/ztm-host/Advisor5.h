#pragma once
// The MetaTrader 5 advisor's event handlers and inputs, for the host that runs it.

#include "tools/ztm-host/Mql5Language.h"

namespace ztm::mql5 {

struct AdvisorEntry {
  int (*onInit)();
  void (*onTick)();
  void (*onTimer)();
  void (*onDeinit)(const int reason);
  int* magicNumber;
  string* settingsName;
};
AdvisorEntry advisorEntry();

}  // namespace ztm::mql5
