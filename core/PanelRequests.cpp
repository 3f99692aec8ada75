// The trade and close buttons: the question each asks before it sets its button-action slots.

#include "base/Failure.h"
#include "base/HostContract.h"
#include "core/frmMainForm.h"

namespace ztm {

void frmMainForm::requestSell() { requestTrade(true); }

void frmMainForm::requestBuy() { requestTrade(false); }

// The question shows the inputs as they were at the click, whatever the user does while it is
// open, and the host trades with those, whatever the user does until its next tick. A key binding brings no focus change, so typed text is taken over here: the trader who
// typed 0.5 into the lot box and pressed Buy means 0.5.
void frmMainForm::requestTrade(bool sell) {
  try {
    const int buySell = sell ? 0 : 1;
    inputs(sideForBuySell(buySell)).commitTyped();
    std::shared_ptr<const OrderValues> values;
    bool preview = false;
    {
      auto guard = form().lockState();
      const OrderInputs& in = inputs(sideForBuySell(buySell));
      values = std::make_shared<const OrderValues>(in.values());
      preview = in.preview->checked();
    }
    const bool pending = values->pendingOn && values->pending.toDouble() != 0;
    std::string text = "Do you want to open (" +
                       formatGeneral(values->lot.toDouble(), userNumbers_) +
                       (sell ? " lots) SELL " : " lots) BUY ") +
                       (pending ? "pending order" : "order at market") +
                       (preview ? " in preview mode" : "") + "?";
    requests_.start(std::move(text), sell ? "Open sell order" : "Open buy order",
                    {{sell ? kSlotSell : kSlotBuy, preview ? -1 : 1, std::move(values)}});
  } catch (...) {
    const char* origin = sell ? "requestSell" : "requestBuy";
    showFailure(origin, describeFailure(std::current_exception(), origin));
  }
}

void frmMainForm::requestOpenBoth() {
  try {
    inputs(PanelSide::Sell).commitTyped();
    inputs(PanelSide::Buy).commitTyped();
    std::shared_ptr<const OrderValues> sell, buy;
    int sellValue = 1, buyValue = 1;
    {
      auto guard = form().lockState();
      sell = std::make_shared<const OrderValues>(inputs(PanelSide::Sell).values());
      buy = std::make_shared<const OrderValues>(inputs(PanelSide::Buy).values());
      sellValue = inputs(PanelSide::Sell).preview->checked() ? -1 : 1;
      buyValue = inputs(PanelSide::Buy).preview->checked() ? -1 : 1;
    }
    std::string text = "Do you want to open BUY and SELL orders?\nSell position: Lot = " +
                       formatDecimal(sell->lot, userNumbers_) +
                       "\nBuy position: Lot = " + formatDecimal(buy->lot, userNumbers_);
    requests_.start(std::move(text), "Open buy and sell orders",
                    {{kSlotSell, sellValue, std::move(sell)}, {kSlotBuy, buyValue, std::move(buy)}});
  } catch (...) {
    showFailure("requestOpenBoth", describeFailure(std::current_exception(), "requestOpenBoth"));
  }
}

void frmMainForm::requestCloseAll() {
  requestClose("Do you want to CLOSE ALL orders?", "Close all orders", kSlotCloseAll,
               "requestCloseAll");
}

void frmMainForm::requestCloseSell() {
  requestClose("Do you want to CLOSE ALL SELL orders?", "Close sell orders", kSlotCloseSells,
               "requestCloseSell");
}

void frmMainForm::requestCloseBuy() {
  requestClose("Do you want to CLOSE ALL BUY orders?", "Close buy orders", kSlotCloseBuys,
               "requestCloseBuy");
}

void frmMainForm::requestClosePendingSell() {
  requestClose("Do you want to CLOSE ALL PENDING SELL orders?", "Close pending sell orders",
               kSlotDeletePendingSells,
               "requestClosePendingSell");
}

void frmMainForm::requestClosePendingBuy() {
  requestClose("Do you want to CLOSE ALL PENDING BUY orders?", "Close pending buy orders",
               kSlotDeletePendingBuys,
               "requestClosePendingBuy");
}

void frmMainForm::requestClose(const char* text, const char* title, int slot,
                               const char* origin) {
  try {
    requests_.start(text, title, {{slot, 1, nullptr}});
  } catch (...) {
    showFailure(origin, describeFailure(std::current_exception(), origin));
  }
}

}  // namespace ztm
