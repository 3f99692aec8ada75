#pragma once
// The rules behind the panel's unit and lot-mode lists and its check boxes: converting an
// input into a newly chosen unit, its decimals, step and range, keeping money-based stops apart
// from risk-based lots, and enabling the inputs of a ticked row. The lot recalculation that
// follows these changes listens on its own (frmMainForm::connectLotTriggers), subscribed after
// these rules so that it reads what they leave.

#include "ui/controls/Form.h"
#include "ui/panel/PanelRows.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ztm::ui {

class ComboBox;
class NumberBox;

// What the rules read of the panel when a selection changes.
struct MarketFigures {
  double point = 0.00001;
  int digits = 5;
  double pointValue = 1;
  double bid = 0;
  double ask = 0;
  double equity = 0;
  double factor = 1;  // account-currency factor the point value is multiplied by
};

// Rules run on the thread that changes a control: the panel's UI thread, or the host thread
// while the panel is being built. Every change runs them, the user's and the program's alike.
class InputModes {
 public:
  struct Hooks {
    std::function<MarketFigures()> figures;
    // Shows a failure's text in a message box.
    std::function<void(const std::string&)> report;
  };

  // Subscribes to the controls of `form`; `rows` receives the enabled flags.
  InputModes(Form& form, PanelRows& rows, Hooks hooks);
  ~InputModes();
  InputModes(const InputModes&) = delete;
  InputModes& operator=(const InputModes&) = delete;

  // The selection each list had before its last change (-1: none yet), so that a change can
  // convert from the old unit. The pending lists have none: their change resets the value.
  struct Index {
    int mainTabLotMode = -1;
    int mainTabSLMode = -1;
    int mainTabTPMode = -1;
    int tab2LotModeSell = -1;
    int tab2LotModeBuy = -1;
    int tab2SLMode = -1;
    int tab2TPMode = -1;
    friend bool operator==(const Index&, const Index&) = default;
  };

  const Index& index() const { return index_; }

  // The pending unit rule for the page's list as it stands; settings loading runs it once more
  // after setting the list, even when the selection did not change.
  void pendingUnitRule(bool bothSides);

  // Settings loading: every unit and lot mode offered again on the page, so that a set's
  // selections apply whatever the panel's present modes forbid. The rules then narrow the
  // lists as the set's selections arrive; imposeModeRestrictions narrows what a selection that
  // did not change left open.
  void liftModeRestrictions(bool bothSides);
  void imposeModeRestrictions(bool bothSides);

 private:
  void listen(std::string_view name, std::function<void(Control&, Property)> listener);
  void guarded(std::string_view origin, const std::function<void()>& rule);
  void checkRule(std::string_view box);
  // The unit rule of the stop loss (true) or the take profit (false) on one page.
  void unitRuleDefault(bool stopLoss);
  void unitRuleBothSides(bool stopLoss);
  void lotModeRuleDefault();
  void lotModeRuleBothSides(bool sell);
  // Lot mode k on one page: the risk input's range, decimals, step and converted value.
  void applyLotMode(NumberBox& risk, int k, int p, const MarketFigures& figures);
  // Risk modes stay off while the page's stop loss or take profit is in "Cash".
  void allowRiskModes(bool bothSides);
  // "Percent" and "Cash" back in the page's lot-mode lists, whatever the units say.
  void offerRiskModes(bool bothSides);
  void forbidRiskModes(bool bothSides);

  NumberBox& number(std::string_view name) const;
  ComboBox& list(std::string_view name) const;

  Form& form_;
  PanelRows& rows_;
  Hooks hooks_;
  Index index_;
  std::vector<std::pair<Control*, int>> subscriptions_;
};

}  // namespace ztm::ui
