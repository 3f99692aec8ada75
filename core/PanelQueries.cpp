// The order parameters the host reads before it opens an order.

#include "core/frmMainForm.h"

#include <stdexcept>

namespace ztm {

namespace {

constexpr int kNoLimit = 9999;

}  // namespace

const OrderInputs& frmMainForm::inputs(PanelSide side) const {
  if (!orderInputsFound_) throw std::logic_error("the panel's inputs were never built");
  return orderInputs_[static_cast<size_t>(side)];
}

PanelSide frmMainForm::sideForBuySell(int buySell) const {
  if (tcMain_->selectedIndex() != 1) return PanelSide::Default;
  return buySell == 0 ? PanelSide::Sell : PanelSide::Buy;
}

int frmMainForm::buySellOf(int orderType) {
  return orderType == 1 || orderType == 3 || orderType == 5 ? 0 : 1;
}

// A host thread may ask while the UI thread changes inputs: the tab, the switches and the values
// are taken under one hold of the form's lock.
OrderValues frmMainForm::liveValues(int buySell) const {
  auto guard = form().lockState();
  return inputs(sideForBuySell(buySell)).values();
}

OrderValues frmMainForm::orderValues(int buySell) const {
  if (auto confirmed = commands_.confirmedValues(buySell)) return *confirmed;
  return liveValues(buySell);
}

// The unit lists are the same for both sides of a tab; a waiting request's are read in the order
// the host takes the slots.
OrderValues frmMainForm::unitValues() const {
  for (int buySell = 0; buySell < HostCommands::kTradeSlots; ++buySell) {
    if (auto confirmed = commands_.confirmedValues(buySell)) return *confirmed;
  }
  return orderValues(0);
}

double frmMainForm::checkPending(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.pendingOn ? values.pending.toDouble() : 0.0;
}

int frmMainForm::checkPriceType(int type) const {
  if (type < 0 || type > 2) return -1;
  const OrderValues values = unitValues();
  const std::string& item = type == 0   ? values.pendingUnit
                            : type == 1 ? values.slUnit
                                        : values.tpUnit;
  if (item.empty()) {
    const char* list = type == 0 ? "pending" : type == 1 ? "stop loss" : "take profit";
    throw std::logic_error(std::string("the ") + list + " unit list has no unit selected");
  }
  if (item == "Price") return 1;
  if (item == "Points") return 2;
  if (item == "Cash") return 3;
  return -1;
}

double frmMainForm::getSL(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.slOn ? values.sl.toDouble() : 0.0;
}

double frmMainForm::getTP(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.tpOn ? values.tp.toDouble() : 0.0;
}

int frmMainForm::getSLMode() const { return unitValues().slMode; }

int frmMainForm::getTPMode() const { return unitValues().tpMode; }

int frmMainForm::getSlippage(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.slippageOn ? values.slippage.toIntTruncated() : kNoLimit;
}

int frmMainForm::getMaxSpread(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.maxSpreadOn ? values.maxSpread.toIntTruncated() : kNoLimit;
}

std::string frmMainForm::getComment(int buySell) const {
  const OrderValues values = orderValues(buySell);
  return values.commentOn ? values.comment : std::string();
}

}  // namespace ztm
