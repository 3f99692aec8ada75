#pragma once
// What a long strategy-tester run costs, printed when it ends: the library's calls and time per
// tick, and the process's private bytes as the run went on (a test that leaves something behind
// per tick grows them).

#include "tools/ztm-host/Mql4Imports.h"

#include <cstddef>
#include <vector>

namespace ztm::hostsim {

constexpr int kMemorySampleTicks = 100000;

// What the process holds of its own, committed.
std::size_t privateBytes();
// `samples` taken every kMemorySampleTicks ticks.
void printMemorySamples(const std::vector<std::size_t>& samples);
// Figures of the ticks alone: `before` is what OnInit's calls counted, `stats` what all had
// counted when the last tick ended.
void printTesterFigures(int ticks, double seconds, const mql4::ImportStats& before,
                        mql4::ImportStats stats);

}  // namespace ztm::hostsim
