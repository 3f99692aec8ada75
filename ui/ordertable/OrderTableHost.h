#pragma once
// What the order table's window asks of the panel that owns it, and nothing more.

#include "base/KeepAlive.h"
#include "base/NumberFormat.h"
#include "base/OrderAction.h"
#include "platform/Platform.h"
#include "settings/SettingsManager.h"

#include <functional>
#include <memory>
#include <string>

namespace ztm::ui {

class OrderTableModel;

class OrderTableHost {
 public:
  // Held by a worker that asks the trader, watched by work posted back.
  virtual const KeepAlive& keepAlive() const = 0;
  virtual const Platform& platform() const = 0;
  // Owns the table's messages; 0 while the panel has no window.
  virtual WindowHandle windowHandle() const = 0;
  virtual const NumberFormat& userNumbers() const = 0;
  // The symbol's price places and point, for the price columns.
  virtual int priceDigits() const = 0;
  virtual double pricePoint() const = 0;
  // Null when the store could not be opened.
  virtual const std::shared_ptr<SettingsManager>& settingsManager() const = 0;
  // The trader hid the table by its close box: the Tools menu's item loses its tick.
  virtual void tableHidden() = 0;

  // Any thread: appends a command for the advisor.
  virtual void queueAction(OrderAction action) = 0;
  // A worker thread: asks before a trade request unless one-click trading is on.
  virtual bool oneClickConfirmationBox(const std::string& text, const std::string& title) = 0;
  // Any thread: runs `work` on the panel's UI thread later; dropped once the panel closes.
  virtual void post(std::function<void()> work) = 0;
  // UI thread: the table, null once the panel has closed.
  virtual OrderTableModel* orderTable() = 0;

 protected:
  ~OrderTableHost() = default;
};

}  // namespace ztm::ui
