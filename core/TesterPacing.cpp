/*
 * Turns the tester-speed control into a pause per call and a refresh interval in ticks.
 */
#include "core/TesterPacing.h"

namespace ztm {

int testerPauseMs(int speed) {
  switch (speed) {
    case 0: return 100;
    case 7: return 5;
    case 8: return 3;
    case 9: return 1;
    // Speed 6 gives 50 / 6 = 8 ms by integer division; speed 10 or any out-of-range value gives 0.
    default: return speed >= 1 && speed <= 6 ? 50 / speed : 0;
  }
}

bool testerRefreshDue(int tickCounter, int speed) {
  if (speed >= 0 && speed <= 6) return true;
  switch (speed) {
    case 7: return tickCounter % 5 == 0;
    case 8: return tickCounter % 30 == 0;
    case 9: return tickCounter % 100 == 0;
    default: return tickCounter % 1000 == 0;
  }
}

}  // namespace ztm
