#pragma once
// The trader's trade and close requests, each asked on a worker thread of its own before it
// sets its button-action slots, and the host's execution and error reports.
//
// Threads: start() and showInfo() serve any thread and return at once; confirm() blocks its
// thread until answered, so it runs on workers. The switches and the count are atomic.

#include "core/FailureBoxes.h"
#include "core/HostCommands.h"
#include "core/PanelLife.h"
#include "core/PanelLifetime.h"
#include "platform/Platform.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace ztm {

class TradeRequests {
 public:
  TradeRequests(const Platform& platform, const PanelLifetime& lifetime, const PanelLife& life,
                HostCommands& commands, FailureBoxes& failures)
      : platform_(platform),
        lifetime_(lifetime),
        life_(life),
        commands_(commands),
        failures_(failures) {}

  // Asks `text` on a worker; on Yes writes each (slot, value). Neither the panel nor the host
  // waits for the trader, and several questions may be open at once. Throws when no worker can
  // be started, and then nothing is asked.
  void start(std::string text, std::string title, std::vector<std::pair<int, int>> slots);
  // Asks before a trade request unless one-click trading is on; true on Yes only.
  bool confirm(const std::string& text, const std::string& title);
  // Shows the host's report on a worker, if the trader wants that kind of report.
  void showInfo(const std::string& text, const std::string& title, bool error);

  void setSwitches(bool oneClickTrading, bool infoRealization, bool infoError);
  bool oneClickTrading() const { return oneClickTrading_.load(); }
  bool infoRealization() const { return infoRealization_.load(); }
  bool infoError() const { return infoError_.load(); }
  // Requests still asking or about to write their slots.
  int running() const { return running_.load(); }

 private:
  const Platform& platform_;
  const PanelLifetime& lifetime_;
  const PanelLife& life_;
  HostCommands& commands_;
  FailureBoxes& failures_;

  std::atomic<bool> oneClickTrading_{true};
  std::atomic<bool> infoRealization_{true};
  std::atomic<bool> infoError_{true};
  std::atomic<int> running_{0};
};

}  // namespace ztm
