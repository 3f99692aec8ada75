#include "core/frmMainForm.h"

#include "base/Failure.h"
#include "core/PanelFigures.h"
#include "core/TesterPacing.h"
#include "ui/ordertable/OrderTableModel.h"
#include "ui/ordertable/frmOrderForm.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"

#include <algorithm>
#include <cassert>
#include <future>
#include <stdexcept>
#include <utility>

namespace ztm {

namespace {

void checkSlot(int slot) {
  if (slot < 0 || slot >= frmMainForm::kSlotCount) {
    throw std::out_of_range("button-action slot " + std::to_string(slot) +
                            " is outside 0 to 7");
  }
}

}  // namespace

frmMainForm::frmMainForm(const Platform& platform, PanelViewFactory& views,
                         const PanelArguments& arguments)
    : platform_(platform), views_(views) {
  int step = 0;
  try {
    userNumbers_ = platform_.culture.numberFormat();
    form_ = ui::buildPanelForm();
    for (const auto& control : form_->controls()) {
      if (control->kind() == ui::ControlKind::NumberBox) {
        static_cast<ui::NumberBox&>(*control).setNumberFormat(userNumbers_);
      }
    }
    ui::connectPanelMenus(*form_);
    tcMain_ = &form_->get<ui::TabControl>("tcMain");
    tbSpeed_ = &form_->get<ui::Slider>("tbSpeed");
    tcMain_->subscribe([this](ui::Control&, ui::Property property) {
      if (property != ui::Property::SelectedIndex) return;
      auto loop = this->loop();
      if (loop && !loop->isLoopThread()) {
        loop->post([self = weak_from_this()] {
          if (auto panel = self.lock()) panel->refreshPriceButtons();
        });
      } else {
        refreshPriceButtons();
      }
    });
    arguments_ = arguments;
    // Limits given the wrong way round (or a largest lot of 0) are read as a range: the larger
    // is the largest lot, so no lot goes beyond what the host named and every clamp is defined.
    if (arguments_.maxLot < arguments_.minLot) std::swap(arguments_.minLot, arguments_.maxLot);
    {
      std::lock_guard guard(feedMutex_);
      fd_.SetData(arguments.bid, arguments.ask, arguments.equity);
    }
    for (PanelSide side : {PanelSide::Default, PanelSide::Sell, PanelSide::Buy})
      orderInputs_[static_cast<size_t>(side)] = OrderInputs::find(*form_, side);
    orderInputsFound_ = true;
    // The rules first: the lot recalculation, listening on the same controls, then reads what
    // a unit or mode change has left.
    connectInputRules();
    connectLotTriggers();
    buildRows();
    connectButtons();
    connectPlacement();
    connectToolsMenu();
    connectHelpMenu();
    step = 2;
    settingsManager_ = SettingsManager::forUser(platform_);
    chooseSettingsAtOpening();
  } catch (...) {
    showFailure("frmMainForm", "frmMainForm: " + std::to_string(step) + ": " +
                describeFailure(std::current_exception(), "frmMainForm"));
  }
}

frmMainForm::~frmMainForm() = default;

std::string frmMainForm::windowTitle() const {
  return arguments_.instrument + " - " + std::to_string(arguments_.magic);
}

FeedData frmMainForm::feed() const {
  std::lock_guard guard(feedMutex_);
  return fd_;
}

void frmMainForm::setData(double bid, double ask, std::u16string_view time,
                          double sumPLinCurrency, int sumPLinPoints, double sumLot,
                          int positionsNumber, double equity, double baseCurrencyTicker) {
  const double factor = convertCFD_.load() ? baseCurrencyTicker : 1.0;
  {
    std::lock_guard guard(feedMutex_);
    fd_.SetData(bid, ask, time, sumPLinCurrency, sumPLinPoints, sumLot, positionsNumber, equity,
                factor);
  }
  if (arguments_.isTesting) {
    int counter = testerTickCounter_.load() + 1;
    if (counter > 1000) counter = 0;
    testerTickCounter_.store(counter);
    if (!testerRefreshDue(counter, testerSpeed())) return;
  }
  requestRefresh();
}

int frmMainForm::testerSpeed() const { return tbSpeed_ ? tbSpeed_->value() : 5; }

// However fast the ticks come, at most one refresh waits on the UI thread; it shows the newest
// snapshot when it runs.
void frmMainForm::requestRefresh() {
  auto loop = this->loop();
  if (!loop || refreshPending_.exchange(true)) return;
  loop->post([self = weak_from_this()] {
    if (auto panel = self.lock()) panel->refresh();
  });
}

void frmMainForm::refresh() {
  assert(onUiThread());
  refreshPending_.store(false);
  if (!form_) return;
  const FeedData snapshot = feed();
  calculateLotFromRisk(snapshot.bid, snapshot.ask, snapshot.equity);
  try {
    form_->get<ui::Label>("lblLastTick").setText(snapshot.time);
    const bool bothSides = tcMain_->selectedIndex() == 1;
    auto& spread = form_->get<ui::Label>(bothSides ? "lblSpreadTab2" : "lblSpread");
    auto& profit = form_->get<ui::Label>(bothSides ? "lblSumPLTab2" : "lblSumPL");
    auto& lots = form_->get<ui::Label>(bothSides ? "lblSumLotsTab2" : "lblSumLots");
    spread.setText(spreadText(snapshot.bid, snapshot.ask, arguments_.point, userNumbers_));
    profit.setText(profitText(snapshot.sumPLinCurrency, snapshot.sumPLinPoints, userNumbers_));
    profit.setForeColor(profitColor(snapshot.sumPLinCurrency));
    lots.setText(lotsText(snapshot.sumLot, snapshot.positionsNumber, userNumbers_));
    refreshPriceButtons();
  } catch (const WindowServiceError&) {
    // The window is going away or the desktop is locked: the next tick tries again.
  } catch (...) {
    showFailure("setData", describeFailure(std::current_exception(), "setData"));
  }
}

void frmMainForm::refreshPriceButtons() {
  if (!form_) return;
  const FeedData snapshot = feed();
  ui::TextMeasurer* measurer = view_ ? view_->textMeasurer() : nullptr;
  ui::refreshPriceButtons(*form_, snapshot.bid, snapshot.ask, arguments_.digits, userNumbers_,
                          measurer ? *measurer : fallbackMeasurer_);
}

int frmMainForm::getButtonActionValue(int slot) const {
  checkSlot(slot);
  return buttonAction_[slot].load();
}

void frmMainForm::setButtonActionValue(int slot, int value) {
  checkSlot(slot);
  buttonAction_[slot].store(value);
}

void frmMainForm::post(std::function<void()> work) {
  if (auto loop = this->loop()) loop->post(std::move(work));
}

void frmMainForm::attachLoop(std::shared_ptr<UiLoop> loop) {
  std::lock_guard guard(loopMutex_);
  loop_ = std::move(loop);
}

std::shared_ptr<UiLoop> frmMainForm::loop() const {
  std::lock_guard guard(loopMutex_);
  return loop_;
}

bool frmMainForm::onUiThread() const {
  auto loop = this->loop();
  return !loop || loop->isLoopThread();
}

void frmMainForm::showMyForm(UiLoop& loop) {
  try {
    // A close request that comes meanwhile stops the building where it is.
    if (!closeRequested_.load()) view_ = views_.create(*this, loop);
    if (view_ && !closeRequested_.load()) {
      if (form_) form_->setText(windowTitle());
      view_->setTitle(windowTitle());
      windowHandle_.store(view_->handle());
      // Shown before it is pinned: under Wine 8 (winex11) a top-level window moved into another
      // thread's chart before it was ever shown leaves that thread holding the driver's window
      // lock, and the next panel's UI thread then blocks making its first window.
      view_->show();
      pinToChart();
      loop.run();
    }
  } catch (...) {
    showFailure("showMyForm",
                "showMyForm: " + describeFailure(std::current_exception(), "showMyForm"));
  }
  windowHandle_.store(0);
  try {
    view_.reset();
  } catch (...) {
    // The window is going anyway; the closing step below still runs.
  }
  // However the window ended (the close box, closeWindow, its chart destroyed, a failure), the
  // panel ends closed.
  closingStep();
}

void frmMainForm::closeWindow() {
  closeRequested_.store(true);
  // The key counts as closed at once, whatever the UI thread is busy with.
  markClosed();
  auto loop = this->loop();
  if (!loop) {
    // No UI thread yet: it will close the panel before showing anything.
    return;
  }
  if (loop->isLoopThread()) {
    if (view_) view_->close();
    return;
  }
  auto handled = std::make_shared<std::promise<void>>();
  std::future<void> done = handled->get_future();
  // Only the posted work holds the promise, so dropping the work breaks it.
  loop->post([self = shared_from_this(), handled = std::move(handled)] {
    if (self->view_) self->view_->close();
    handled->set_value();
  });
  // Work dropped because the loop has already ended breaks the promise, which ends the wait too.
  // A UI thread that cannot answer in time (its chart's thread not answering it, say) finishes
  // closing on its own: the terminal ends an advisor whose deinitialisation lasts too long.
  done.wait_for(kCloseWaitLimit);
}

void frmMainForm::markClosed() {
  if (closedMarked_.exchange(true)) return;
  if (closedNotifier_) closedNotifier_();
}

void frmMainForm::closingStep() {
  if (closing_.exchange(true)) return;
  markClosed();
  platform_.clock.sleepFor(kClosingPause);
  {
    std::lock_guard guard(ordersMutex_);
    lOrders_.clear();
    ordersByTicket_.clear();
  }
  orderTableExists_.store(false);
  // The table's window goes before the form it shows.
  if (view_) view_->closeTable();
  orderForm_.reset();
  frmOrder_.reset();
  // Passes recorded meanwhile have nothing left to mirror into.
  std::lock_guard guard(syncMutex_);
  openPass_.clear();
  readyPasses_.clear();
}

size_t frmMainForm::orderCount() const {
  std::lock_guard guard(ordersMutex_);
  return lOrders_.size();
}

// A failure that comes back on every tick would otherwise open one box per tick, each inside the
// loop of the box before it, for as long as the trader does not answer.
void frmMainForm::showFailure(std::string_view source, const std::string& text) const {
  {
    std::lock_guard guard(failureBoxesMutex_);
    if (std::find(openFailureBoxes_.begin(), openFailureBoxes_.end(), source) !=
        openFailureBoxes_.end()) {
      return;
    }
    openFailureBoxes_.emplace_back(source);
  }
  struct Dismissed {
    const frmMainForm& panel;
    std::string_view source;
    ~Dismissed() {
      std::lock_guard guard(panel.failureBoxesMutex_);
      std::erase(panel.openFailureBoxes_, source);
    }
  } dismissed{*this, source};
  platform_.dialogs.show({text, "", MessageButtons::Ok, MessageIcon::None, 0});
}

void frmMainForm::showWarning(const std::string& text, const std::string& title) const {
  platform_.dialogs.show({text, title, MessageButtons::Ok, MessageIcon::Warning, windowHandle()});
}

}  // namespace ztm
