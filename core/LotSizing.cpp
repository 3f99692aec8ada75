// The lot of the next order: fixed, or from a risk in percent of equity or in money.

#include "base/Failure.h"
#include "core/frmMainForm.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ztm {

namespace {

constexpr int kConstant = 0, kPercent = 1, kCash = 2;
constexpr int kPoints = 0, kPrice = 1;

bool isRiskMode(int mode) { return mode == kPercent || mode == kCash; }

// What NumberBox::commitEdit would accept: blanks around, ',' or '.' as separator.
bool typedTextIsNumber(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  std::replace(text.begin(), text.end(), ',', '.');
  return Decimal::parse(text).has_value();
}

// The lot follows what the user is typing, as the host's next query would read it, and the caret
// goes back where it was so typing continues there. Half-typed text ("", "-") is left alone:
// taking it over would throw it away and put the old value back under the user's fingers.
void takeOverTyped(ui::NumberBox& box) {
  if (!box.isEditing() || !typedTextIsNumber(box.text())) return;
  const int caret = box.caret();
  box.commitEdit();
  box.setCaret(std::min(caret, static_cast<int>(box.text().size())));
}

struct SideReading {
  int mode = -1;
  bool slOn = false;
  Decimal sl;
  int slUnit = -1;
  bool pendingOn = false;
  Decimal pending;
  int pendingUnit = -1;
  Decimal risk;
};

}  // namespace

double frmMainForm::getLotSize(int SLinPoint, double AccEquity, double pv, int buySell) {
  if (SLinPoint < 0) {
    showWarning("Stop loss cannot be less than 0!", "Stop loss error");
    return 0;
  }
  const std::shared_ptr<const OrderValues> confirmed = commands_.confirmedValues(buySell);
  const OrderValues values = confirmed ? *confirmed : liveValues(buySell);
  const int mode = values.lotMode;
  // A list with nothing chosen yet leaves the lot input as the one the trader sees in use.
  if (!isRiskMode(mode)) return values.lot.toDouble();
  if (SLinPoint == 0) {
    showWarning(
        "Please define StopLoss or use fixed Lot size. \nTo calculate Lot size from Risk there is "
        "needed to set SL.",
        "Stop loss not set");
    return 0;
  }
  if (pv == 0) return 0;
  // A request the trader confirmed goes with the lot it showed, which the risk gave then.
  if (confirmed) return values.lot.toDouble();
  const FeedData snapshot = feed();
  double percentage = values.risk.toDouble();
  if (mode == kCash) {
    if (!(snapshot.equity > 0)) return 0;
    percentage = 100 * percentage / snapshot.equity;
  }
  const double result = AccEquity * percentage * 0.01 /
                        (snapshot.getBaseCurrencyTicker(convertCFD()) * SLinPoint * pv);
  // The host sends this lot to its broker: nothing but a real, positive size goes out.
  return std::isfinite(result) && result > 0 ? result : 0.0;
}

int frmMainForm::getLotMode(int orderType) const {
  return orderValues(buySellOf(orderType)).lotMode;
}

double frmMainForm::getRisk(int orderType) const {
  return orderValues(buySellOf(orderType)).risk.toDouble();
}

void frmMainForm::connectLotTriggers() {
  const auto recalculate = [this](ui::Property watched) {
    return [this, watched](ui::Control&, ui::Property changed) {
      if (changed != watched) return;
      const FeedData snapshot = feed();
      calculateLotFromRisk(snapshot.bid, snapshot.ask, snapshot.equity);
    };
  };
  for (std::string_view name :
       {"nudRisk", "nudSL", "nudPending", "nudRiskSell", "nudSLSell", "nudRiskBuy", "nudSLBuy"})
    form_->get<ui::NumberBox>(name).subscribe(recalculate(ui::Property::Text));
  for (std::string_view name : {"cmbLotMode", "cmbLotModeSell", "cmbLotModeBuy"})
    form_->get<ui::ComboBox>(name).subscribe(recalculate(ui::Property::SelectedIndex));
  for (std::string_view name : {"cbSL", "cbSLSell", "cbSLBuy"})
    form_->get<ui::CheckBox>(name).subscribe(recalculate(ui::Property::Checked));
}

void frmMainForm::calculateLotFromRisk(double bid, double ask, double equity) {
  if (!orderInputsFound_) return;
  // Taking over typed text changes that box's text, which would start this again; the run
  // already under way reads the new value anyway.
  if (calculatingLots_.exchange(true)) return;
  std::string failure;
  try {
    bool bothSides = false;
    {
      auto guard = form().lockState();
      bothSides = tcMain_->selectedIndex() == 1;
    }
    if (bothSides) {
      calculateSideLot(inputs(PanelSide::Sell), bid, ask, equity);
      calculateSideLot(inputs(PanelSide::Buy), bid, ask, equity);
    } else {
      calculateSideLot(inputs(PanelSide::Default), bid, ask, equity);
    }
  } catch (...) {
    failure = describeFailure(std::current_exception(), "calculateLotFromRisk");
  }
  calculatingLots_.store(false);
  if (!failure.empty()) showFailure("calculateLotFromRisk", failure);
}

void frmMainForm::calculateSideLot(const OrderInputs& in, double bid, double ask, double equity) {
  if (!isRiskMode(in.lotMode->selectedIndex())) return;
  takeOverTyped(*in.sl);
  takeOverTyped(*in.pending);
  takeOverTyped(*in.risk);

  SideReading r;
  {
    auto guard = form().lockState();
    r.mode = in.lotMode->selectedIndex();
    r.slOn = in.slSwitch->checked();
    r.sl = in.sl->value();
    r.slUnit = in.slUnit->selectedIndex();
    r.pendingOn = in.pendingSwitch->checked();
    r.pending = in.pending->value();
    r.pendingUnit = in.pendingUnit->selectedIndex();
    r.risk = in.risk->value();
  }
  if (!isRiskMode(r.mode)) return;

  const double point = arguments_.point;
  const double minLot = arguments_.minLot;
  double points = 0;
  if (r.slUnit == kPrice) {
    // A pending distance in points has no price yet to measure the stop loss from.
    if (r.pendingOn && r.pendingUnit != kPrice) {
      in.lot->setValue(in.lot->maximum());
      return;
    }
    // Exact decimals: in doubles 1.1002 - 1.1 is 19.99999 points, which truncates to 19.
    const Decimal slPrice = r.sl;
    const Decimal tick = Decimal::fromDouble(point);
    if (point == 0) {
      points = 0;
    } else {
      Decimal distance = r.pendingOn ? r.pending - slPrice
                         : slPrice < Decimal::fromDouble(ask) ? Decimal::fromDouble(ask) - slPrice
                                                              : slPrice - Decimal::fromDouble(bid);
      if (distance < Decimal(0)) distance = -distance;
      points = (distance / tick).truncated().toDouble();
    }
  } else {
    points = r.sl.rounded(0, Rounding::HalfEven).toDouble();
  }

  const double pointValue = arguments_.pointValue;
  // Without a stop-loss distance, a point value or (in money mode) an equity there is no risk
  // to size from: the smallest lot is the harmless answer.
  const bool noRisk = !r.slOn || points == 0 || pointValue == 0 ||
                      (r.mode == kCash && !(equity > 0));
  double lot = minLot;
  if (!noRisk) {
    const double risk = r.risk.toDouble();
    const double percentage = r.mode == kPercent ? risk : 100 * risk / equity;
    const double factor = feed().getBaseCurrencyTicker(convertCFD());
    lot = equity * percentage * 0.01 / (factor * points * pointValue);
    if (!std::isfinite(lot)) lot = minLot;
  }

  const Decimal maximum = in.lot->maximum();
  Decimal value = lot > maximum.toDouble() ? maximum : Decimal::fromDouble(lot);
  const Decimal smallest = Decimal::fromDouble(minLot);
  if (value < smallest) value = smallest;
  in.lot->setValue(value);
}

}  // namespace ztm
