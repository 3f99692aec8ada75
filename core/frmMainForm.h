#pragma once
// One open panel: what the host told it, the latest snapshot, the lists the host exchanges
// with it, and the window model it shows.

#include "core/FeedData.h"
#include "core/NumberFormat.h"
#include "core/Order.h"
#include "core/PanelView.h"
#include "platform/Platform.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace ztm {

// What `initialize` passes on to the panel.
struct PanelArguments {
  std::string instrument;
  int magic = 0;
  int digits = 5;
  double point = 0.00001;
  double minLot = 0.01;
  double maxLot = 100.0;
  bool isTesting = true;
  double pointValue = 1.0;
  int handle = 0;
  std::string currSettingsName;
  double bid = 0, ask = 0, equity = 0;
};

class frmMainForm : public std::enable_shared_from_this<frmMainForm> {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr auto kClosingPause = std::chrono::milliseconds(700);

  // Builds the whole panel on the calling thread. A failure on the way is reported with the step
  // reached and leaves the panel as far as it got.
  frmMainForm(const Platform& platform, PanelViewFactory& views, const PanelArguments& arguments);
  frmMainForm(const frmMainForm&) = delete;
  frmMainForm& operator=(const frmMainForm&) = delete;
  ~frmMainForm();

  // --- host thread ---
  void setData(double bid, double ask, std::u16string_view time, double sumPLinCurrency,
               int sumPLinPoints, double sumLot, int positionsNumber, double equity,
               double baseCurrencyTicker);
  // The tester-speed control, 0 to 10.
  int testerSpeed() const;
  // Returns once the window has handled the request; a panel whose window never opened is
  // closed without ever being shown.
  void closeWindow();
  // Throws std::out_of_range for a slot outside 0 to 7.
  int getButtonActionValue(int slot) const;
  void setButtonActionValue(int slot, int value);

  // --- the panel's UI thread ---
  // Body of the UI thread: shows the window and runs its loop until the window has closed.
  void showMyForm(UiLoop& loop);
  // Runs once when the window starts closing, by its close box or by closeWindow.
  void closingStep();

  // The loop that runs the panel's UI thread, set by whoever started that thread.
  void attachLoop(std::shared_ptr<UiLoop> loop);
  // Told when the window starts closing, so the registry marks the entry closed.
  void onClosed(std::function<void()> notify) { closedNotifier_ = std::move(notify); }

  // --- state ---
  FeedData feed() const;
  ui::Form& form() { return *form_; }
  const ui::Form& form() const { return *form_; }
  const PanelArguments& arguments() const { return arguments_; }
  std::string windowTitle() const;
  int testerTickCounter() const { return testerTickCounter_.load(); }
  bool convertCFD() const { return convertCFD_.load(); }
  void setConvertCFD(bool convert) { convertCFD_.store(convert); }
  size_t orderCount() const;
  WindowHandle windowHandle() const { return windowHandle_.load(); }
  const NumberFormat& userNumbers() const { return userNumbers_; }

 private:
  void requestRefresh();
  // Applies the latest snapshot to the visible tab's figures; UI thread.
  void refresh();
  void showFailure(const std::string& text) const;

  const Platform platform_;
  PanelViewFactory& views_;
  PanelArguments arguments_;
  NumberFormat userNumbers_;

  mutable std::mutex feedMutex_;
  FeedData fd_;

  std::unique_ptr<ui::Form> form_;
  ui::TabControl* tcMain_ = nullptr;
  ui::Slider* tbSpeed_ = nullptr;

  std::array<std::atomic<int>, kSlotCount> buttonAction_{};
  std::atomic<int> testerTickCounter_{0};
  std::atomic<bool> convertCFD_{true};

  mutable std::mutex ordersMutex_;
  std::list<Order> lOrders_;

  std::shared_ptr<UiLoop> loop() const;

  mutable std::mutex loopMutex_;
  std::shared_ptr<UiLoop> loop_;
  std::atomic<bool> refreshPending_{false};
  std::atomic<bool> closeRequested_{false};
  std::atomic<bool> closing_{false};
  std::atomic<WindowHandle> windowHandle_{0};
  std::unique_ptr<PanelView> view_;
  std::function<void()> closedNotifier_;
};

}  // namespace ztm
