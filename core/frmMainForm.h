#pragma once
// One open panel: what the host told it, the latest snapshot, the inputs it shows, and the
// parts it owns. The panel is the front the host's exports and the windows call; the parts do
// the work behind it, each stating its threads in its own header:
//
// | part                      | what it keeps                          | threads              |
// |---------------------------|----------------------------------------|----------------------|
// | PanelLife (life_)         | the UI loop, the window, the closing   | UI; others post()    |
// | OrderMirror (mirror_)     | lOrders, the table's rows, by passes   | host records, UI     |
// |                           |                                        | applies              |
// | HostCommands (commands_)  | the command queue, the button slots    | any (lock, atomics)  |
// | TradeRequests (requests_) | the questions before trading, reports  | any; asks and shows  |
// |                           |                                        | on workers           |
// | FailureBoxes (failures_)  | the failure messages, one per source   | any                  |
//
// What the panel keeps itself:
//
// | member                               | owner            | how other threads reach it        |
// |--------------------------------------|------------------|-----------------------------------|
// | form_ and its controls, rows_,       | UI thread (the   | host reads inputs under the form's|
// | inputModes_                          | constructing one | lock (Form::lockState); changes   |
// |                                      | before it starts)| go by post()                      |
// | orderForm_ (the table's window form) | UI thread        | not at all                        |
// | lShortcuts, Screenshot               | UI thread        | not at all                        |
// | fd_ (the latest tick)                | host thread      | read under feedMutex_; one        |
// |                                      |                  | refresh post at most (atomic flag)|
// | switches, counters                   | any              | atomics                           |
// | sltpManagement, timeManagement,      | UI thread        | replaced whole, read whole        |
// | lPartialClose                        |                  | (LiveRecord)                      |
//
// Paths only the UI thread may run (applying synchronisation, refresh, applying a settings set,
// reaching the window) assert it in debug builds.

#include "base/FeedData.h"
#include "base/KeepAlive.h"
#include "base/NumberFormat.h"
#include "base/Order.h"
#include "base/OrderAction.h"
#include "core/FailureBoxes.h"
#include "core/HostCommands.h"
#include "core/OrderInputs.h"
#include "core/OrderMirror.h"
#include "core/PanelLife.h"
#include "core/PanelView.h"
#include "core/TradeRequests.h"
#include "management/LiveRecord.h"
#include "management/PartialClose.h"
#include "management/SLTPManagement.h"
#include "management/ScreenshotManagement.h"
#include "management/TimeManagement.h"
#include "platform/Platform.h"
#include "settings/SettingsManager.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/options/OptionsHost.h"
#include "ui/ordertable/OrderTableHost.h"
#include "ui/panel/InputModes.h"
#include "ui/panel/PanelRows.h"
#include "ui/panel/PriceImage.h"
#include "ui/panel/Shortcuts.h"
#include "ui/presets/PresetsHost.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ztm {

namespace ui {
class OrderTableModel;
class frmOrderForm;
}

// What `initialize` passes on to the panel.
struct PanelArguments {
  std::string instrument;
  int magic = 0;
  int digits = 5;
  double point = 0.00001;
  double minLot = 0.01;
  double maxLot = 100.0;  // the panel takes the larger of the two as the largest lot
  bool isTesting = true;
  double pointValue = 1.0;
  int handle = 0;
  std::string currSettingsName;
  double bid = 0, ask = 0, equity = 0;
};

// The panel is the host of each of its Tools windows; a window sees only its own host.
class frmMainForm : public std::enable_shared_from_this<frmMainForm>,
                    private KeepAlive,
                    private PanelLife::Steps,
                    private ui::OrderTableHost,
                    private OptionsHost,
                    private PresetsHost {
 public:
  static constexpr int kSlotCount = HostCommands::kSlotCount;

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
  // Marks the key closed at once and returns once the window has handled the request, or after
  // PanelLife::kCloseWaitLimit when the UI thread cannot answer; the panel then finishes closing
  // on its own thread. A panel whose window is still being built stops building and is never shown.
  void closeWindow() { life_.closeWindow(); }
  bool closeRequested() const { return life_.closeRequested(); }
  // Throws std::out_of_range for a slot outside 0 to 7.
  int getButtonActionValue(int slot) const { return commands_.slot(slot); }
  void setButtonActionValue(int slot, int value) override { commands_.setSlot(slot, value); }

  // Order parameters of the visible tab; on "Both sides" buySell 0 reads the sell inputs. While
  // a confirmed request waits in a trade slot, its side answers with the values it was
  // confirmed with.
  double checkPending(int buySell) const;
  int checkPriceType(int type) const;
  double getSL(int buySell) const;
  double getTP(int buySell) const;
  int getSLMode() const;
  int getTPMode() const;
  int getSlippage(int buySell) const;
  int getMaxSpread(int buySell) const;
  std::string getComment(int buySell) const;
  double price(OrderType type) const;

  // Lot sizing; orderType 1, 3 and 5 read the sell side on "Both sides".
  double getLotSize(int SLinPoint, double AccEquity, double pv, int buySell);
  int getLotMode(int orderType) const;
  double getRisk(int orderType) const;

  // The synchronisation pass that mirrors the host's orders into the order table. The calls
  // only record; the UI thread applies each whole pass in call order, so none of them waits.
  // Without the order table they record nothing. actualizeOrder throws
  // std::invalid_argument for a type outside 0 to 5.
  void startSynchronize() { mirror_.startSynchronize(); }
  void actualizeOrder(int ticket, int type, double lot, double openPrice, double stopLoss,
                      double takeProfit, double profit, int profitPips) {
    mirror_.actualizeOrder(ticket, type, lot, openPrice, stopLoss, takeProfit, profit,
                           profitPips);
  }
  void endSynchronize() { mirror_.endSynchronize(); }

  // The values the host's own position management reads, from the live records.
  int getTSValue(int type) const;
  int getBEValue(int type) const;
  double getGlobalSLValue(int type) const;
  double getGlobalTPValue(int type) const;
  std::string getTimeToCloseBuySell(int type) const;
  std::string getPartialCloseList() const;
  // The per-ticket record of partial closes already done, kept in the settings store.
  void addCompletedPartialClose(int ticket, int newTicket, int level, bool addLevel);
  std::string getCompletedPartialCloseList(int ticket) const;
  std::string getPartialCloseTicketsList() const;
  void removeTicketFromPartialCloseList(int ticket);
  std::string getCurrentSettingsName() const;
  // Written by the presets window only; the opening leaves it "".
  void setCurrentSettingsName(std::string name) override;

  // Applies settings set `index` of the store (the first set when `index` is past the end) to
  // the inputs, rows, menus and live records, as the user's own changes would, and flags it
  // the store's current set. A failure ends the run where it happened and is shown with the
  // progress reached. UI thread, or the constructing thread before that exists.
  void LoadSettings(std::size_t index) override;
  // Null when the store could not be opened.
  const std::shared_ptr<SettingsManager>& settingsManager() const override {
    return settingsManager_;
  }

  // Replaced whole by the window thread, read whole by the host.
  LiveRecord<SLTPManagement> sltpManagement;
  LiveRecord<TimeManagement> timeManagement;
  LiveRecord<PartialCloseList> lPartialClose;
  // UI thread only: the key bindings (position 0 the master switch) and where the Screenshot
  // button saves, both as the applied set gave them.
  std::vector<ui::Shortcut> lShortcuts;
  ScreenshotManagement Screenshot;

  // The command queue: the host reads the oldest command and removes it when done.
  std::string getAction() const { return commands_.getAction(); }
  void deleteAction() { commands_.deleteAction(); }
  // Producers (order table, on the UI thread and on worker threads) append at the end.
  void queueAction(OrderAction action) override { commands_.queueAction(std::move(action)); }

  // Asks before a trade request unless one-click trading is on; call on a worker thread.
  bool oneClickConfirmationBox(const std::string& text, const std::string& title) override {
    return requests_.confirm(text, title);
  }
  // Shows the host's report on a thread of its own, if the user wants that kind of report.
  void showInfo(const std::string& text, const std::string& title, bool error) {
    requests_.showInfo(text, title, error);
  }
  bool getInfoRealization() const override { return requests_.infoRealization(); }
  bool oneClickTrading() const override { return requests_.oneClickTrading(); }
  bool infoError() const override { return requests_.infoError(); }
  void setNotificationSwitches(bool oneClickTrading, bool infoRealization,
                               bool infoError) override {
    requests_.setSwitches(oneClickTrading, infoRealization, infoError);
  }

  // --- the panel's UI thread ---
  // The user's trade and close requests; each asks on a worker thread and sets its slot.
  void requestSell();
  void requestBuy();
  void requestOpenBoth();
  void requestCloseAll();
  void requestCloseSell();
  void requestCloseBuy();
  void requestClosePendingSell();
  void requestClosePendingBuy();
  // The Screenshot button: the chart's client area or the primary screen, as the Screenshot
  // settings say, into a bitmap file; a failure is told and leaves no file.
  void takeScreenshot();
  // Pins the panel into the chart window the host gave, whatever cbPin says; at first show.
  void pinToChart();
  // False in the strategy tester without its visual mode, which gives no chart (a handle of 0):
  // the panel stands free there, and that is no fault to tell. Outside the tester a handle of 0
  // is one, which pinning tells.
  bool hasChart() const;
  // The About box, modal, on top exactly when the panel is; it opens once the work running on
  // the UI thread has returned.
  void showAbout();
  // The presets window, modal, on top exactly when the panel is; it opens once the work running
  // on the UI thread has returned.
  void showPresets();
  // The options window, modal in the same way; Ok replaces the live records it edits.
  void showOptions();
  // Recomputes the visible tab's lots from the risk inputs.
  void calculateLotFromRisk(double bid, double ask, double equity) override;
  // Requests still asking or about to write their slot.
  int runningRequests() const { return requests_.running(); }

  // The view's click on a show/hide menu item; false for an item that toggles no row.
  bool toggleRow(std::string_view menuItem);
  // The frame the view's window really has around the Form's client area, in design pixels;
  // UI thread, once the window exists.
  void setFrameSize(int width, int height);

  // Body of the UI thread: shows the window and runs its loop until the window has closed; the
  // closing step has run when it returns. Catches every failure.
  void showMyForm(UiLoop& loop) { life_.run(loop); }
  // Runs once when the window starts closing, by its close box or by closeWindow, and at the
  // latest once the window has gone by any other road.
  void closingStep() { life_.closingStep(); }
  // Tells the registry the panel is closed (the closing step's first step); once only.
  void markClosed() { life_.markClosed(); }
  // Creates the order table when it does not exist yet and shows it; from then on passes
  // mirror the host's orders into it. Nothing once the panel is closing.
  void openOrderTable();
  // The Tools menu's "Order Table" item: shows the table (creating it once) or hides it, and
  // ticks the item accordingly.
  void toggleOrderTable();
  // Null before the first opening and after the panel has closed.
  ui::OrderTableModel* orderTable() override { return mirror_.table(); }
  ui::frmOrderForm* orderForm() { return orderForm_.get(); }
  // The panel as each Tools window's host, for a window made outside the Tools menu.
  ui::OrderTableHost& orderTableHost() { return *this; }
  OptionsHost& optionsHost() { return *this; }
  PresetsHost& presetsHost() { return *this; }

  // Runs `work` on the panel's UI thread after everything posted before it; dropped once the
  // window has closed or the panel has gone.
  void post(std::function<void()> work) override { life_.post(std::move(work)); }
  // The loop that runs the panel's UI thread, set by whoever started that thread.
  void attachLoop(std::shared_ptr<UiLoop> loop) { life_.attachLoop(std::move(loop)); }
  // Told when the window starts closing, so the registry marks the entry closed.
  void onClosed(std::function<void()> notify) { life_.onClosed(std::move(notify)); }

  // --- state ---
  FeedData feed() const override;
  ui::Form& form() { return *form_; }
  const ui::Form& form() const { return *form_; }
  const PanelArguments& arguments() const { return arguments_; }
  const Platform& platform() const override { return platform_; }
  std::string windowTitle() const;
  int testerTickCounter() const { return testerTickCounter_.load(); }
  bool convertCFD() const override { return convertCFD_.load(); }
  void setConvertCFD(bool convert) override { convertCFD_.store(convert); }
  size_t orderCount() const { return mirror_.orderCount(); }
  // Tickets of lOrders in creation order.
  std::vector<int> orderTickets() const { return mirror_.orderTickets(); }
  // Every record of lOrders, one per line.
  std::string ordersToString() const { return mirror_.ordersToString(); }
  WindowHandle windowHandle() const override { return life_.windowHandle(); }
  const NumberFormat& userNumbers() const override { return userNumbers_; }
  // The rows and the layout pass; the unit, lot-mode and check-box rules.
  ui::PanelRows& rows() { return *rows_; }
  const ui::PanelRows& rows() const { return *rows_; }
  ui::InputModes& inputModes() { return *inputModes_; }
  const ui::InputModes& inputModes() const { return *inputModes_; }

 private:
  void requestRefresh();
  // Applies the latest snapshot to the visible tab's figures; UI thread.
  void refresh();
  // The Buy and Sell images of the selected page from the latest snapshot; UI thread.
  void refreshPriceButtons();
  // A failure of `source` (the operation's name), in a plain box on the calling thread; dropped
  // while a box of the same source is still open.
  void showFailure(std::string_view source, const std::string& text) const {
    failures_.show(source, text);
  }
  // Construction: the unit, mode and check-box rules; the rows built and laid out.
  void connectInputRules();
  void buildRows();
  // Construction: the buttons, key bindings, pin and on-top boxes, the Tools and Help menus.
  void connectButtons();
  void connectPlacement();
  void connectToolsMenu();
  void connectHelpMenu();
  void runShortcuts(const ui::KeyInput& key);
  // The chart window the host passed to initialize.
  WindowHandle chartHandle() const;
  // The order table's window, 0 while it has none.
  WindowHandle tableWindowHandle() const;
  // Opening: the set the host named, else the set flagged current; the factory set in an
  // empty store.
  void chooseSettingsAtOpening();

  // What the host reads for side `buySell`: the values of the request waiting in its slot, else
  // the inputs as they are now (liveValues).
  OrderValues orderValues(int buySell) const;
  OrderValues liveValues(int buySell) const;
  // The values the unit queries answer from, which name no side.
  OrderValues unitValues() const;
  // 0 for the sell types 1, 3 and 5; 1 for the rest.
  static int buySellOf(int orderType);
  // Order parameters. The callers hold the form's lock so the tab and the values agree.
  PanelSide sideForBuySell(int buySell) const;
  const OrderInputs& inputs(PanelSide side) const;
  // A warning owned by the panel; blocks the calling thread until dismissed.
  void showWarning(const std::string& text, const std::string& title) const;

  // Lot sizing.
  void connectLotTriggers();
  void calculateSideLot(const OrderInputs& side, double bid, double ask, double equity);

  // Posts `show` of a modal window to the UI thread, where it runs while the window exists; a
  // failure is told as `source`'s.
  void showModalOnUi(std::string_view source, void (*show)(frmMainForm&, PanelView&));

  // Requests: the question as the inputs stand at the click, handed to the trade requests.
  void requestTrade(bool sell);
  void requestClose(const char* text, const char* title, int slot, const char* origin);

  // The panel as its Tools windows see it.
  const KeepAlive& keepAlive() const override { return *this; }
  int priceDigits() const override { return arguments_.digits; }
  double pricePoint() const override { return arguments_.point; }
  void tableHidden() override;
  bool panelTopMost() const override { return form_->topMost(); }
  LiveRecord<SLTPManagement>& sltpRecord() override { return sltpManagement; }
  LiveRecord<TimeManagement>& timeRecord() override { return timeManagement; }
  LiveRecord<PartialCloseList>& partialCloseRecord() override { return lPartialClose; }
  std::vector<ui::Shortcut>& shortcuts() override { return lShortcuts; }
  ScreenshotManagement& screenshot() override { return Screenshot; }
  SettingsValue settingsEntry(SettingsPosition position,
                              const SettingsValue& notedColumns) override;

  // The panel's lifetime and the turns of its window's life, for its parts.
  std::shared_ptr<const void> hold() const override { return shared_from_this(); }
  std::weak_ptr<const void> watch() const override { return weak_from_this(); }
  std::unique_ptr<PanelView> makeView(UiLoop& loop) override;
  void shown() override { pinToChart(); }
  void closed() override;

  const Platform platform_;
  PanelViewFactory& views_;
  PanelArguments arguments_;
  NumberFormat userNumbers_;

  mutable std::mutex feedMutex_;
  FeedData fd_;

  std::unique_ptr<ui::Form> form_;
  ui::TabControl* tcMain_ = nullptr;
  ui::Slider* tbSpeed_ = nullptr;
  // After form_, so that they let go of its controls before it goes.
  std::unique_ptr<ui::PanelRows> rows_;
  std::unique_ptr<ui::InputModes> inputModes_;

  std::array<OrderInputs, 3> orderInputs_{};
  bool orderInputsFound_ = false;
  std::atomic<bool> calculatingLots_{false};

  std::atomic<int> testerTickCounter_{0};
  std::atomic<bool> convertCFD_{true};

  std::shared_ptr<SettingsManager> settingsManager_;
  mutable std::mutex settingsNameMutex_;
  std::string currentSettingsName_;

  std::atomic<bool> refreshPending_{false};
  ui::AverageCharacterMeasurer fallbackMeasurer_;

  // The parts, each after those it uses.
  FailureBoxes failures_{platform_.dialogs};
  HostCommands commands_;
  PanelLife life_{platform_.clock, failures_, *this, *this};
  TradeRequests requests_{platform_, *this, life_, commands_, failures_};
  OrderMirror mirror_{life_, failures_, [this](OrderType type) { return price(type); }};
  // After mirror_, whose table it shows, so it goes first.
  std::unique_ptr<ui::frmOrderForm> orderForm_;
};

}  // namespace ztm
