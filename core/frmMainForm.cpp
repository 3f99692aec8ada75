#include "core/frmMainForm.h"

#include "base/Failure.h"
#include "core/PanelFigures.h"
#include "core/TesterPacing.h"
#include "ui/ordertable/frmOrderForm.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"

#include <cassert>
#include <utility>

namespace ztm {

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
      if (life_.onUiThread()) refreshPriceButtons();
      else life_.post([this] { refreshPriceButtons(); });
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
  if (refreshPending_.exchange(true)) return;
  if (!life_.post([this] { refresh(); })) refreshPending_.store(false);
}

void frmMainForm::refresh() {
  assert(life_.onUiThread());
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
  PanelView* view = life_.view();
  ui::TextMeasurer* measurer = view ? view->textMeasurer() : nullptr;
  ui::refreshPriceButtons(*form_, snapshot.bid, snapshot.ask, arguments_.digits, userNumbers_,
                          measurer ? *measurer : fallbackMeasurer_);
}

std::unique_ptr<PanelView> frmMainForm::makeView(UiLoop& loop) {
  std::unique_ptr<PanelView> view = views_.create(*this, loop);
  if (form_) form_->setText(windowTitle());
  if (view) view->setTitle(windowTitle());
  return view;
}

void frmMainForm::closed() {
  mirror_.stop();
  // The table's window goes before the form it shows, and that form before the table.
  if (PanelView* view = life_.view()) view->closeTable();
  orderForm_.reset();
  mirror_.dropTable();
}

void frmMainForm::showWarning(const std::string& text, const std::string& title) const {
  platform_.dialogs.show({text, title, MessageButtons::Ok, MessageIcon::Warning, windowHandle()});
}

}  // namespace ztm
