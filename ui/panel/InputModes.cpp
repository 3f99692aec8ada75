/*
 * Wires the panel's check boxes and its unit and lot-mode lists to rules that enable inputs,
 * reformat number boxes and convert their values between points, price and cash, or between
 * percent and cash. The constructor subscribes one listener per control, and each rule runs inside
 * guarded. Unit and lot-mode rules compare the new selection with the previous index kept in
 * index_, and StoreOnExit writes that index back. Market figures are fetched fresh from
 * hooks_.figures() on every rule. The allow, offer and forbid helpers keep a "Cash" unit and the
 * risk lot modes "Percent" and "Cash" from being selectable together.
 */
#include "ui/panel/InputModes.h"

#include "base/Failure.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/UnitConversion.h"

#include <optional>

namespace ztm::ui {
namespace {

constexpr std::string_view kPoints = "Points";
constexpr std::string_view kPrice = "Price";
constexpr std::string_view kCash = "Cash";
constexpr std::string_view kPercent = "Percent";
// Indices: units "Price" and "Cash", lot modes "Percent" and "Cash".
constexpr int kFromPrice = 1;
constexpr int kFromCash = 2;
constexpr int kPercentMode = 1;
constexpr int kCashMode = 2;

// A check box, the inputs it enables, and on "Both sides" the shared unit list that stays
// enabled while either side's box is ticked.
struct CheckRule {
  std::string_view box;
  std::string_view input;
  std::string_view unitList;  // enabled with `input`
  std::string_view sharedList;
  std::string_view twin;
};

// In each sell/buy pair, twin names the other entry, so both directions are covered; an empty
// unitList or sharedList makes checkRule skip that step.
constexpr CheckRule kCheckRules[] = {
    {"cbPending", "nudPending", "cmbPending", "", ""},
    {"cbSL", "nudSL", "cmbSL", "", ""},
    {"cbTP", "nudTP", "cmbTP", "", ""},
    {"cbSlippage", "nudSlippage", "", "", ""},
    {"cbMaxSpread", "nudMaxSpread", "", "", ""},
    {"cbComment", "tbComment", "", "", ""},
    {"cbPendingSell", "nudPendingSell", "", "cmbPendingTab2", "cbPendingBuy"},
    {"cbPendingBuy", "nudPendingBuy", "", "cmbPendingTab2", "cbPendingSell"},
    {"cbSLSell", "nudSLSell", "", "cmbSLTab2", "cbSLBuy"},
    {"cbSLBuy", "nudSLBuy", "", "cmbSLTab2", "cbSLSell"},
    {"cbTPSell", "nudTPSell", "", "cmbTPTab2", "cbTPBuy"},
    {"cbTPBuy", "nudTPBuy", "", "cmbTPTab2", "cbTPSell"},
    {"cbSlippageSell", "nudSlippageSell", "", "", ""},
    {"cbSlippageBuy", "nudSlippageBuy", "", "", ""},
    {"cbMaxSpreadSell", "nudMaxSpreadSell", "", "", ""},
    {"cbMaxSpreadBuy", "nudMaxSpreadBuy", "", "", ""},
    {"cbCommentSell", "tbCommentSell", "", "", ""},
    {"cbCommentBuy", "tbCommentBuy", "", "", ""},
};

// A linear search; a name missing from the table gives nullptr, and checkRule then changes
// nothing.
const CheckRule* checkRuleOf(std::string_view box) {
  for (const CheckRule& rule : kCheckRules) {
    if (rule.box == box) return &rule;
  }
  return nullptr;
}

// The market figures as exact decimals; a figure that has none stays empty and the
// conversions that need it leave their input alone.
struct Quote {
  // Each figure passes through units::exact, and moneyPerPoint is derived from pointValue and
  // factor; digits is copied unchanged.
  explicit Quote(const MarketFigures& f)
      : point(units::exact(f.point)),
        bid(units::exact(f.bid)),
        ask(units::exact(f.ask)),
        equity(units::exact(f.equity)),
        moneyPerPoint(units::moneyPerPoint(f.pointValue, f.factor)),
        digits(f.digits) {}
  std::optional<Decimal> point, bid, ask, equity, moneyPerPoint;
  int digits;
};

using Maybe = std::optional<Decimal>;

// Any missing figure gives nullopt, which setIf treats as "leave the input alone". The argument
// order is kept, so callers choose the direction of measurement.
Maybe between(const Maybe& from, const Maybe& to, const Maybe& point) {
  if (!from || !to || !point) return std::nullopt;
  return units::pointsBetween(*from, *to, *point);
}

Maybe absolute(const Maybe& value) {
  if (!value) return std::nullopt;
  return value->isNegative() ? -*value : *value;
}

// A points value cannot become cash without moneyPerPoint, and then the input keeps its value.
Maybe cash(const Maybe& points, const Quote& q, const Decimal& lot) {
  if (!points || !q.moneyPerPoint) return std::nullopt;
  return units::cashFromPoints(*points, *q.moneyPerPoint, lot);
}

Maybe pointsOfCash(const Decimal& amount, const Quote& q, const Decimal& lot) {
  if (!q.moneyPerPoint) return std::nullopt;
  return units::pointsFromCash(amount, *q.moneyPerPoint, lot);
}

// The input pulls the value into its range; no value leaves it as it is.
void setIf(NumberBox& box, const Maybe& value) {
  if (value) box.setValue(*value);
}

// Points are whole numbers that step by one.
void showPoints(NumberBox& box) {
  box.setDecimals(0);
  box.setIncrement(1);
}

// Price boxes show the symbol's digits and step by one point; with no point known, the old
// increment stays.
void showPrice(NumberBox& box, const Quote& q) {
  box.setDecimals(q.digits);
  if (q.point) box.setIncrement(*q.point);
}

// The entries go to the end of the list, so "Cash" is index 2 whenever present.
void appendMissing(ComboBox& list, std::initializer_list<std::string_view> entries) {
  for (std::string_view entry : entries) {
    if (list.indexOf(entry) < 0) {
      list.insertItem(static_cast<int>(list.items().size()), std::string(entry));
    }
  }
}

bool isRiskMode(int lotMode) { return lotMode == kPercentMode || lotMode == kCashMode; }

// Stores a list's new selection as its previous one when a rule ends, however it ends.
class StoreOnExit {
 public:
  // The destructor writes even when the rule throws and guarded then reports the failure, so the
  // next selection is always compared against this one.
  StoreOnExit(int& field, int value) : field_(field), value_(value) {}
  ~StoreOnExit() { field_ = value_; }
  StoreOnExit(const StoreOnExit&) = delete;
  StoreOnExit& operator=(const StoreOnExit&) = delete;

 private:
  int& field_;
  int value_;
};

}  // namespace

// The listeners capture this, which is why the destructor must unsubscribe every one of them.
InputModes::InputModes(Form& form, PanelRows& rows, Hooks hooks)
    : form_(form), rows_(rows), hooks_(std::move(hooks)) {
  for (const CheckRule& rule : kCheckRules) {
    // box views a string in the constant table, so it stays valid for as long as the listener
    // lives.
    listen(rule.box, [this, box = rule.box](Control&, Property property) {
      if (property == Property::Checked) guarded(box, [&] { checkRule(box); });
    });
  }
  // Each name is a string literal, and each rule is moved into its listener.
  auto onSelection = [this](std::string_view name, std::function<void()> rule) {
    listen(name, [this, name, rule = std::move(rule)](Control&, Property property) {
      if (property == Property::SelectedIndex) guarded(name, rule);
    });
  };
  onSelection("cmbPending", [this] { pendingUnitRule(false); });
  onSelection("cmbPendingTab2", [this] { pendingUnitRule(true); });
  onSelection("cmbSL", [this] { unitRuleDefault(true); });
  onSelection("cmbTP", [this] { unitRuleDefault(false); });
  onSelection("cmbSLTab2", [this] { unitRuleBothSides(true); });
  onSelection("cmbTPTab2", [this] { unitRuleBothSides(false); });
  onSelection("cmbLotMode", [this] { lotModeRuleDefault(); });
  onSelection("cmbLotModeSell", [this] { lotModeRuleBothSides(true); });
  onSelection("cmbLotModeBuy", [this] { lotModeRuleBothSides(false); });
}

InputModes::~InputModes() {
  // Removes each listener, so no callback can reach this object after it is destroyed.
  for (auto [control, id] : subscriptions_) control->unsubscribe(id);
}

void InputModes::listen(std::string_view name, std::function<void(Control&, Property)> listener) {
  Control& control = form_.get<Control>(name);
  subscriptions_.emplace_back(&control, control.subscribe(std::move(listener)));
}

// Catches everything, so a failing rule never escapes the control's notification. The report reads
// as "cmbSL: <description>"; when no report hook is set, the failure is dropped.
void InputModes::guarded(std::string_view origin, const std::function<void()>& rule) {
  try {
    rule();
  } catch (...) {
    if (hooks_.report) {
      hooks_.report(std::string(origin) + ": " + describeFailure(std::current_exception(), ""));
    }
  }
}

NumberBox& InputModes::number(std::string_view name) const { return form_.get<NumberBox>(name); }
ComboBox& InputModes::list(std::string_view name) const { return form_.get<ComboBox>(name); }

void InputModes::checkRule(std::string_view box) {
  const CheckRule* rule = checkRuleOf(box);
  if (!rule) return;
  // Reads the box's current state rather than anything carried by the notification.
  const bool checked = form_.get<CheckBox>(rule->box).checked();
  rows_.setControlEnabled(rule->input, checked);
  if (!rule->unitList.empty()) rows_.setControlEnabled(rule->unitList, checked);
  if (!rule->sharedList.empty()) {
    // For example, unticking cbSLSell while cbSLBuy is ticked keeps cmbSLTab2 enabled.
    rows_.setControlEnabled(rule->sharedList,
                            checked || form_.get<CheckBox>(rule->twin).checked());
  }
}

void InputModes::pendingUnitRule(bool bothSides) {
  // The unit is compared as text, so any entry other than "Points" or "Price" leaves the boxes
  // untouched.
  const std::string unit = list(bothSides ? "cmbPendingTab2" : "cmbPending").selectedItem();
  const Quote q(hooks_.figures());
  const std::vector<std::string_view> boxes =
      bothSides ? std::vector<std::string_view>{"nudPendingSell", "nudPendingBuy"}
                : std::vector<std::string_view>{"nudPending"};
  for (std::string_view name : boxes) {
    NumberBox& box = number(name);
    // Points reset to 0, with a range spanning both signs; a price starts at the bid when one is
    // known.
    if (unit == kPoints) {
      showPoints(box);
      box.setRange(-99999, 99999);
      box.setValue(0);
    } else if (unit == kPrice) {
      showPrice(box, q);
      box.setRange(0, 99999);
      setIf(box, q.bid);
    }
  }
}

// The stop loss and the take profit follow one rule; they differ in which side of the market a
// price lies on for a buy, and in which quote a price starts from.
void InputModes::unitRuleDefault(bool stopLoss) {
  ComboBox& units = list(stopLoss ? "cmbSL" : "cmbTP");
  const std::string unit = units.selectedItem();
  // A reference into index_, so store writes the new index back there.
  int& previous = stopLoss ? index_.mainTabSLMode : index_.mainTabTPMode;
  const int p = previous;
  // Created before any work, so even a rule that throws early records the new selection.
  StoreOnExit store(previous, units.selectedIndex());
  NumberBox& box = number(stopLoss ? "nudSL" : "nudTP");
  const Decimal v = box.value();
  const Decimal lot = number("nudLot").value();
  const Quote q(hooks_.figures());
  // A stop below the ask, or a target above it, is a buy's, measured from the ask; any other
  // from the bid.
  auto distance = [&] {
    if (stopLoss) {
      return q.ask && v < *q.ask ? between(v, q.ask, q.point) : between(q.bid, v, q.point);
    }
    return q.ask && v > *q.ask ? between(q.ask, v, q.point) : between(v, q.bid, q.point);
  };

  // The value is converted only when the previous unit was Price or Cash; coming from Points it is
  // kept. allowRiskModes then offers the risk lot modes again unless a unit list still shows
  // "Cash".
  if (unit == kPoints) {
    showPoints(box);
    if (p == kFromPrice) setIf(box, distance());
    if (p == kFromCash) setIf(box, pointsOfCash(v, q, lot));
    allowRiskModes(false);
  } else if (unit == kPrice) {
    showPrice(box, q);
    setIf(box, q.bid);
    allowRiskModes(false);
  } else if (unit == kCash && p != kFromCash) {
    setIf(box, cash(p == kFromPrice ? distance() : Maybe(v), q, lot));
    forbidRiskModes(false);
  }
}

void InputModes::unitRuleBothSides(bool stopLoss) {
  ComboBox& units = list(stopLoss ? "cmbSLTab2" : "cmbTPTab2");
  const std::string unit = units.selectedItem();
  int& previous = stopLoss ? index_.tab2SLMode : index_.tab2TPMode;
  const int p = previous;
  StoreOnExit store(previous, units.selectedIndex());
  NumberBox& sell = number(stopLoss ? "nudSLSell" : "nudTPSell");
  NumberBox& buy = number(stopLoss ? "nudSLBuy" : "nudTPBuy");
  const Decimal vS = sell.value();
  const Decimal vB = buy.value();
  const Decimal lotS = number("nudLotSell").value();
  const Decimal lotB = number("nudLotBuy").value();
  const Quote q(hooks_.figures());
  // A sell's stop lies above the ask and its target below; a buy's the other way round.
  auto distanceS = [&] {
    // absolute keeps each distance non-negative, whichever side of the quote the price lies on.
    return absolute(stopLoss ? between(vS, q.ask, q.point) : between(q.ask, vS, q.point));
  };
  auto distanceB = [&] {
    return absolute(stopLoss ? between(q.bid, vB, q.point) : between(vB, q.bid, q.point));
  };

  if (unit == kPoints) {
    showPoints(sell);
    showPoints(buy);
    if (p == kFromPrice) {
      setIf(sell, distanceS());
      setIf(buy, distanceB());
    } else if (p == kFromCash) {
      setIf(sell, pointsOfCash(vS, q, lotS));
      setIf(buy, pointsOfCash(vB, q, lotB));
    }
    allowRiskModes(true);
  } else if (unit == kPrice) {
    showPrice(sell, q);
    showPrice(buy, q);
    // A sell's stop starts at the ask and a sell's target at the bid; the buy side always starts
    // at the bid.
    setIf(sell, stopLoss ? q.ask : q.bid);
    setIf(buy, q.bid);
    allowRiskModes(true);
  } else if (unit == kCash && p != kFromCash) {
    // distance is taken as a generic parameter, so this one helper serves both the sell lambda and
    // the buy lambda.
    const auto cashOf = [&](NumberBox& box, auto distance, const Decimal& v, const Decimal& lot) {
      setIf(box, cash(p == kFromPrice ? distance() : Maybe(v), q, lot));
    };
    // The stop's sell side goes first, the target's buy side: listeners see them in this order.
    if (stopLoss) {
      cashOf(sell, distanceS, vS, lotS);
      cashOf(buy, distanceB, vB, lotB);
    } else {
      cashOf(buy, distanceB, vB, lotB);
      cashOf(sell, distanceS, vS, lotS);
    }
    forbidRiskModes(true);
  }
}

// k is the new lot mode and p the previous one. Values convert only between Percent and Cash; any
// other new mode returns with value, range and format untouched.
void InputModes::applyLotMode(NumberBox& risk, int k, int p, const MarketFigures& figures) {
  const Quote q(figures);
  const Decimal r = risk.value();
  Decimal maximum = risk.maximum();
  Maybe converted;
  if (k == kPercentMode) {
    maximum = 100;
    if (p == kCashMode && q.equity) converted = units::percentFromCash(r, *q.equity);
  } else if (k == kCashMode) {
    // With no equity known, Cash keeps the old maximum.
    if (q.equity) maximum = *q.equity;
    if (p == kPercentMode && q.equity) converted = units::cashFromPercent(r, *q.equity);
  } else {
    return;
  }
  // The converted value is held against the new maximum, not the old unit's (50 cash at equity
  // 50 is 100 percent, not 50); it goes in before the range when the old range already holds
  // it, so no clamped value shows in between.
  if (converted && *converted <= risk.maximum()) {
    risk.setValue(*converted);
    risk.setRange(risk.minimum(), maximum);
  } else {
    risk.setRange(risk.minimum(), maximum);
    setIf(risk, converted);
  }
  if (k == kPercentMode) {
    risk.setDecimals(1);
    // A step of 0.1 matches the single decimal place shown.
    risk.setIncrement(*Decimal::parse("0.1"));
  } else {
    risk.setDecimals(0);
    // Cash shows whole amounts and steps by 10.
    risk.setIncrement(10);
  }
}

void InputModes::lotModeRuleDefault() {
  ComboBox& modes = list("cmbLotMode");
  const int k = modes.selectedIndex();
  const int p = index_.mainTabLotMode;
  StoreOnExit store(index_.mainTabLotMode, k);
  // A cleared selection still stores -1 as the previous index, so the next rule sees p = -1 and
  // converts nothing.
  if (k < 0) return;
  applyLotMode(number("nudRisk"), k, p, hooks_.figures());
  // Lot mode 0 puts "Cash" back in both unit lists; every other mode removes it.
  for (std::string_view name : {"cmbSL", "cmbTP"}) {
    if (k == 0) {
      appendMissing(list(name), {kCash});
    } else {
      list(name).removeItem(kCash);
    }
  }
  // The risk box is enabled for every nonzero mode, and the lot box only for mode 0.
  rows_.setControlEnabled("nudRisk", k != 0);
  rows_.setControlEnabled("nudLot", k == 0);
}

void InputModes::lotModeRuleBothSides(bool sell) {
  ComboBox& modes = list(sell ? "cmbLotModeSell" : "cmbLotModeBuy");
  const ComboBox& other = list(sell ? "cmbLotModeBuy" : "cmbLotModeSell");
  int& previous = sell ? index_.tab2LotModeSell : index_.tab2LotModeBuy;
  const int k = modes.selectedIndex();
  const int p = previous;
  StoreOnExit store(previous, k);
  if (k < 0) return;
  const std::string_view risk = sell ? "nudRiskSell" : "nudRiskBuy";
  const std::string_view lot = sell ? "nudLotSell" : "nudLotBuy";
  applyLotMode(number(risk), k, p, hooks_.figures());
  for (std::string_view name : {"cmbSLTab2", "cmbTPTab2"}) {
    if (k != 0) {
      list(name).removeItem(kCash);
    } else if (!isRiskMode(other.selectedIndex())) {
      // The shared lists serve both sides: "Cash" returns once neither side risks.
      appendMissing(list(name), {kCash});
    }
  }
  rows_.setControlEnabled(risk, k != 0);
  rows_.setControlEnabled(lot, k == 0);
}

namespace {

std::vector<std::string_view> lotModeLists(bool bothSides) {
  return bothSides ? std::vector<std::string_view>{"cmbLotModeSell", "cmbLotModeBuy"}
                   : std::vector<std::string_view>{"cmbLotMode"};
}

std::vector<std::string_view> unitLists(bool bothSides) {
  return bothSides ? std::vector<std::string_view>{"cmbSLTab2", "cmbTPTab2"}
                   : std::vector<std::string_view>{"cmbSL", "cmbTP"};
}

}  // namespace

// Returns as soon as any unit list shows "Cash", because offering risk modes then would break the
// exclusivity.
void InputModes::allowRiskModes(bool bothSides) {
  for (std::string_view name : unitLists(bothSides)) {
    if (list(name).selectedItem() == kCash) return;
  }
  offerRiskModes(bothSides);
}

void InputModes::offerRiskModes(bool bothSides) {
  for (std::string_view name : lotModeLists(bothSides)) {
    ComboBox& modes = list(name);
    // Together and in order, so "Cash" comes back at index 2.
    if (modes.indexOf(kPercent) < 0) modes.removeItem(kCash);
    appendMissing(modes, {kPercent, kCash});
  }
}

// Offers every mode again, whatever the lists currently show.
void InputModes::liftModeRestrictions(bool bothSides) {
  offerRiskModes(bothSides);
  for (std::string_view name : unitLists(bothSides)) appendMissing(list(name), {kCash});
}

// "Cash" units are removed first whenever any lot list is in a risk mode, so the second loop can
// forbid risk modes only for a unit list that still shows "Cash".
void InputModes::imposeModeRestrictions(bool bothSides) {
  for (std::string_view modes : lotModeLists(bothSides)) {
    if (!isRiskMode(list(modes).selectedIndex())) continue;
    for (std::string_view units : unitLists(bothSides)) list(units).removeItem(kCash);
  }
  for (std::string_view units : unitLists(bothSides)) {
    if (list(units).selectedItem() == kCash) forbidRiskModes(bothSides);
  }
}

void InputModes::forbidRiskModes(bool bothSides) {
  for (std::string_view name : lotModeLists(bothSides)) {
    list(name).removeItem(kPercent);
    list(name).removeItem(kCash);
  }
}

}  // namespace ztm::ui
