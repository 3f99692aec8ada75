#pragma once
// How the tester-speed control (0 slowest to 10 fastest) paces a strategy-tester run.

namespace ztm {

// Pause of the host thread per testerSpeed call, in milliseconds: 50 / speed for 1 to 6.
int testerPauseMs(int speed);

// Whether a setData call in the tester refreshes the display, given the tick counter
// (1..1000, wrapping to 0) after this call.
bool testerRefreshDue(int tickCounter, int speed);

}  // namespace ztm
