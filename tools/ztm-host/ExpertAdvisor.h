#pragma once
// Drives one panel the way the Expert Advisor in the terminal does, against the simulated market.

#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/SimulatedMarket.h"

#include <cstdio>
#include <string>

namespace ztm::hostsim {

struct AdvisorOptions {
  std::u16string symbol = u"EURUSD";
  int magic = 1234;
  bool tester = false;
  int digits = 5;
  double point = 0.00001;
  double pointValue = 1.0;  // money per point and lot
  std::u16string settingsName;
};

class ExpertAdvisor {
 public:
  ExpertAdvisor(LoadedLibrary& library, SimulatedMarket& market, AdvisorOptions options,
                std::FILE* log);

  // Opens the panel in the chart window; false when the key is taken.
  bool onInit(void* chartWindow);
  // One tick of the host contract; false once the panel has been closed.
  bool onTick();
  void onDeinit();
  int ticks() const { return ticks_; }

 private:
  void synchronise();
  void pollSlots();
  void openOrder(int buySell, bool preview);
  void drainActions();
  void applyAction(const std::string& text);

  LoadedLibrary& dll_;
  SimulatedMarket& market_;
  AdvisorOptions options_;
  std::FILE* log_;
  int ticks_ = 0;
};

}  // namespace ztm::hostsim
