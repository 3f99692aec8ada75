// The order parameters the host reads before it opens an order.

#include "core/frmMainForm.h"

#include <stdexcept>

namespace ztm {

namespace {

constexpr int kNoLimit = 9999;

// A host thread may ask while the UI thread changes inputs: the tab, the switch and the value
// are taken under one hold of the form's lock.
template <class Result, class Read>
Result readSide(const ui::Form& form, Read&& read) {
  auto guard = form.lockState();
  return read();
}

}  // namespace

const OrderInputs& frmMainForm::inputs(PanelSide side) const {
  if (!orderInputsFound_) throw std::logic_error("the panel's inputs were never built");
  return orderInputs_[static_cast<size_t>(side)];
}

PanelSide frmMainForm::sideForBuySell(int buySell) const {
  if (tcMain_->selectedIndex() != 1) return PanelSide::Default;
  return buySell == 0 ? PanelSide::Sell : PanelSide::Buy;
}

PanelSide frmMainForm::sideForOrderType(int orderType) const {
  if (tcMain_->selectedIndex() != 1) return PanelSide::Default;
  const bool sell = orderType == 1 || orderType == 3 || orderType == 5;
  return sell ? PanelSide::Sell : PanelSide::Buy;
}

double frmMainForm::checkPending(int buySell) const {
  return readSide<double>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.pendingSwitch->checked() ? in.pending->value().toDouble() : 0.0;
  });
}

int frmMainForm::checkPriceType(int type) const {
  return readSide<int>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(0));
    const ui::ComboBox* unit = type == 0   ? in.pendingUnit
                               : type == 1 ? in.slUnit
                               : type == 2 ? in.tpUnit
                                           : nullptr;
    if (!unit) return -1;
    const std::string item = unit->selectedItem();
    if (item.empty()) throw std::logic_error(unit->name() + " has no unit selected");
    if (item == "Price") return 1;
    if (item == "Points") return 2;
    if (item == "Cash") return 3;
    return -1;
  });
}

double frmMainForm::getSL(int buySell) const {
  return readSide<double>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.slSwitch->checked() ? in.sl->value().toDouble() : 0.0;
  });
}

double frmMainForm::getTP(int buySell) const {
  return readSide<double>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.tpSwitch->checked() ? in.tp->value().toDouble() : 0.0;
  });
}

int frmMainForm::getSLMode() const {
  return readSide<int>(form(), [&] { return inputs(sideForBuySell(0)).slUnit->selectedIndex(); });
}

int frmMainForm::getTPMode() const {
  return readSide<int>(form(), [&] { return inputs(sideForBuySell(0)).tpUnit->selectedIndex(); });
}

int frmMainForm::getSlippage(int buySell) const {
  return readSide<int>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.slippageSwitch->checked() ? in.slippage->value().toIntTruncated() : kNoLimit;
  });
}

int frmMainForm::getMaxSpread(int buySell) const {
  return readSide<int>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.maxSpreadSwitch->checked() ? in.maxSpread->value().toIntTruncated() : kNoLimit;
  });
}

std::string frmMainForm::getComment(int buySell) const {
  return readSide<std::string>(form(), [&] {
    const OrderInputs& in = inputs(sideForBuySell(buySell));
    return in.commentSwitch->checked() ? in.comment->text() : std::string();
  });
}

}  // namespace ztm
