// The Expert Advisor that ships, compiled as C++ against the simulated terminal: the very file a
// trader compiles in the terminal's editor.

#include "tools/ztm-host/Advisor.h"

#include "tools/ztm-host/Mql4Terminal.h"

// MQL4's input variables are plain globals here; the host sets them before OnInit.
#define input

namespace ztm::mql4 {
#include "mql4/Include/ZelvanTradeManager.mqh"
#include "mql4/Experts/ZelvanTradeManager.mq4"
}  // namespace ztm::mql4

#undef input

namespace ztm::mql4 {

hostsim::AdvisorEntry advisorEntry() {
  return {&OnInit, &OnTick, &OnTimer, &OnDeinit, &MagicNumber, &SettingsName};
}

}  // namespace ztm::mql4
