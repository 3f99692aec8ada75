#pragma once

namespace ztm::bench {

// Builds and shows the panel `runs` times in this process with the library's own code, timing
// each phase of showing it pinned in a chart window, and prints a table.
int runShowPhases(int runs);

}  // namespace ztm::bench
