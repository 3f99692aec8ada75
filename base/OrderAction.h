#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ztm {

// One queued command for one order: key/value pairs in the order they were added, each key once.
struct OrderAction {
  int ticket = 0;
  std::vector<std::pair<std::string, double>> actions;

  // Replaces the value of a key already present, keeping its place.
  void set(std::string_view key, double value);
  // "512;SL;1.25;TP;1.75;OP;1.5": numbers in the host's fixed format.
  std::string actionsToString() const;
};

}  // namespace ztm
