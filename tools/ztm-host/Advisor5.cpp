// The MetaTrader 5 Expert Advisor that ships, compiled as C++ against the simulated terminal:
// the very file a trader compiles in MetaEditor.

#include "tools/ztm-host/Advisor5.h"

#include "host/ExportList.h"
#include "tools/ztm-host/Mql5Terminal.h"

// The 37 imports are the functions Mql4Imports.cpp calls the library with: both headers declare
// the same ones.
namespace ztm::mql4 {
#include "mql5/Include/ZelvanTradeManager.mqh"
}

#define input

namespace ztm::mql5 {
#define ZTM_IMPORT(name) using mql4::name;
ZTM_FOR_EACH_EXPORT(ZTM_IMPORT)
#undef ZTM_IMPORT
#include "mql5/Experts/ZelvanTradeManager.mq5"
}  // namespace ztm::mql5

#undef input

namespace ztm::mql5 {

hostsim::AdvisorEntry advisorEntry() {
  return {&OnInit, &OnTick, &OnTimer, &OnDeinit, &MagicNumber, &SettingsName};
}

}  // namespace ztm::mql5
