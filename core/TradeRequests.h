#pragma once
// The trader's trade and close requests, each asked on a worker thread of its own before it
// sets its button-action slots, and the host's execution and error reports.
//
// Threads: start() and showInfo() serve any thread and return at once; confirm() blocks its
// thread until answered, so it runs on workers. The switches and the count are atomic.

#include "base/KeepAlive.h"
#include "core/FailureBoxes.h"
#include "core/HostCommands.h"
#include "core/PanelLife.h"
#include "core/ReportBoxes.h"
#include "platform/Platform.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ztm {

class TradeRequests {
 public:
  static constexpr int kOpenReports = 3;
  // Told instead of trading when the answer comes after the panel has closed.
  static constexpr const char* kNothingSent =
      "Nothing was sent: the panel was closed before the request could go.";

  // A slot the answer Yes writes; a trade slot carries the values the question showed.
  struct SlotWrite {
    int slot;
    int value;
    std::shared_ptr<const OrderValues> values;
  };

  TradeRequests(const Platform& platform, const KeepAlive& keepAlive, const PanelLife& life,
                HostCommands& commands, FailureBoxes& failures)
      : platform_(platform),
        keepAlive_(keepAlive),
        life_(life),
        commands_(commands),
        failures_(failures),
        reports_(platform.dialogs, platform.workers, kOpenReports) {}

  // Asks `text` on a worker; on Yes writes each slot, unless the panel has closed meanwhile,
  // which the trader is then told. Neither the panel nor the host waits for the trader, and
  // several questions may be open at once. Throws when no worker can be started, and then
  // nothing is asked.
  void start(std::string text, std::string title, std::vector<SlotWrite> slots);
  // Asks before a trade request unless one-click trading is on; true on Yes only.
  bool confirm(const std::string& text, const std::string& title);
  // Shows the host's report on a worker, if the trader wants that kind of report; at most
  // kOpenReports at once, the same report once while it is open.
  void showInfo(const std::string& text, const std::string& title, bool error);

  void setSwitches(bool oneClickTrading, bool infoRealization, bool infoError);
  bool oneClickTrading() const { return oneClickTrading_.load(); }
  bool infoRealization() const { return infoRealization_.load(); }
  bool infoError() const { return infoError_.load(); }
  // Requests still asking or about to write their slots.
  int running() const { return running_.load(); }

 private:
  const Platform& platform_;
  const KeepAlive& keepAlive_;
  const PanelLife& life_;
  HostCommands& commands_;
  FailureBoxes& failures_;
  ReportBoxes reports_;

  std::atomic<bool> oneClickTrading_{true};
  std::atomic<bool> infoRealization_{true};
  std::atomic<bool> infoError_{true};
  std::atomic<int> running_{0};
};

}  // namespace ztm
