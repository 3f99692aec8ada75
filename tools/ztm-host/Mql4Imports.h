#pragma once
// The advisor's #import of the panel library, as the terminal carries it out: each function of
// ZelvanTradeManager.mqh calls the loaded library, passing strings as UTF-16 and copying string
// results. Also counts what those calls cost.

#include "tools/ztm-host/LoadedLibrary.h"

#include <map>
#include <string>

namespace ztm::mql4 {

struct ExportStats {
  long long calls = 0;
  double seconds = 0;
};

struct ImportStats {
  long long calls = 0;
  double seconds = 0;            // inside the library, testerSpeed left out
  double testerSpeedSeconds = 0; // testerSpeed, which paces the tester by pausing
  long long stringBytes = 0;     // of the string results the library handed out
  std::map<std::string, ExportStats> byExport;  // testerSpeed included
};

void attachLibrary(hostsim::LoadedLibrary& library);
ImportStats importStats();

}  // namespace ztm::mql4
