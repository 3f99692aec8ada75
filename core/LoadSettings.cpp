// Applying a stored settings set to a panel, and choosing the set a panel opens with.

#include "base/Failure.h"
#include "core/frmMainForm.h"
#include "settings/SettingsDefaults.h"
#include "ui/ordertable/OrderTableModel.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace ztm {

namespace {

using Pos = SettingsPosition;
using T2 = Tab2ControlIndex;

// The stored value must fit the box as it stands once the set's modes are applied: a value the
// box would have to change is a broken set, not something to hide.
void assignNumber(ui::NumberBox& box, const Decimal& value) {
  // The check runs against the box's current range. For a box allowing 0 to 100, a stored 150
  // throws with the box's name and bounds instead of being clamped.
  if (value < box.minimum() || value > box.maximum()) {
    throw std::out_of_range("Value of '" + value.toString() + "' is not valid for '" +
                            box.name() + "'. It should be between " +
                            box.minimum().toString() + " and " + box.maximum().toString() + ".");
  }
  box.setValue(value);
}

void assignIndex(ui::ComboBox& list, int index) {
  // -1 passes as well as every item index. With 3 items, -1 to 2 are accepted and 3 throws.
  if (index < -1 || index >= static_cast<int>(list.items().size())) {
    throw std::out_of_range("Value of '" + std::to_string(index) + "' is not valid for '" +
                            list.name() + "': it has " + std::to_string(list.items().size()) +
                            " choices.");
  }
  list.setSelectedIndex(index);
}

// The risk is pulled into what the set's lot mode allows at today's equity, as the lot is pulled
// into the host's limits: a risk in money saved when the equity was larger must not stop the set
// half way and leave the panel with its construction defaults.
void applyRisk(ui::NumberBox& risk, int lotMode, const Decimal& stored, double equity) {
  // Lot modes 0 and 1 cap the risk at 100. Higher modes cap it at today's equity. For mode 2 with
  // equity 5000 and a stored 8000, the maximum becomes 5000 and setValue meets that range instead
  // of throwing as assignNumber would.
  risk.setRange(risk.minimum(), lotMode < 2 ? Decimal(100) : Decimal::fromDouble(equity));
  risk.setValue(stored);
}

// A run cut short still leaves the set's questions and reports in force; a switch the set cannot
// tell is left asking and reporting, never trading unasked.
void keepNotificationSwitches(frmMainForm& panel, const SettingsValue* chosen) noexcept {
  // Building the reader may throw, so it is made inside the try and left empty on failure.
  std::optional<SettingsSetReader> set;
  try {
    if (chosen) set.emplace(*chosen);
  } catch (...) {
    // No readable set: every switch takes its safe value.
  }
  const auto flagOr = [&set](std::size_t entry, bool safe) {
    try {
      return set ? set->flag(Pos::Info, entry) : safe;
    } catch (...) {
      return safe;
    }
  };
  // Info entries 0, 1 and 2 fall back to false, true and true: one-click off, realization and
  // error reports on.
  panel.setNotificationSwitches(flagOr(0, false), flagOr(1, true), flagOr(2, true));
}

// Decimals and step of the lot box for the lot sizes brokers use; others keep the box's own.
void lotStepFromMinimum(ui::NumberBox& lot, double minLot) {
  // Exact comparisons. A minimum such as 0.01 matches none of them and leaves the box's decimals
  // and increment as they were.
  if (minLot == 0.1) {
    lot.setDecimals(1);
    lot.setIncrement(Decimal::fromDouble(0.1));
  } else if (minLot == 0.05) {
    lot.setDecimals(2);
    lot.setIncrement(Decimal::fromDouble(0.05));
  } else if (minLot == 1) {
    lot.setDecimals(0);
    lot.setIncrement(Decimal(1));
  }
}

}  // namespace

void frmMainForm::chooseSettingsAtOpening() {
  SettingsManager& store = *settingsManager_;
  std::size_t index = 0;
  bool created = false;
  {
    // One access, so two panels opening on an empty store make one "Default", not two.
    auto access = store.access();
    // Reloaded inside the same access, so sets written by other panels count before an index is
    // chosen.
    access.Reload();
    if (access.AllSettingsList().empty()) {
      // Index stays 0, which is the set just created.
      access.setDefaultSettings();
      created = true;
    } else if (!arguments_.currSettingsName.empty()) {
      index = settingsIndex(access.AllSettingsList(), arguments_.currSettingsName);
    } else {
      index = currentSettingsIndex(access.AllSettingsList());
    }
  }
  LoadSettings(index);
  if (!created) store.Save();
}

void frmMainForm::LoadSettings(std::size_t index) {
  // Every step below writes controls, so this runs on the UI thread only.
  assert(life_.onUiThread());
  // Records the last step reached; the failure message prints it with the index, so a report
  // points to the list that broke.
  int counter = 0;
  std::optional<SettingsValue> chosen;
  try {
    if (!settingsManager_) throw std::logic_error("the settings store could not be opened");
    SettingsList sets = settingsManager_->AllSettingsList();
    if (sets.empty()) throw std::out_of_range("the settings store holds no settings set");
    // An index past the end loads the first set. For example, index 5 with 3 sets loads set 0.
    chosen = sets[index < sets.size() ? index : 0];
    const SettingsSetReader set(*chosen);
    ui::Form& f = *form_;
    ui::PanelRows& rows = *rows_;
    const auto check = [&f](std::string_view name) -> ui::CheckBox& {
      return f.get<ui::CheckBox>(name);
    };
    const auto number = [&f](std::string_view name) -> ui::NumberBox& {
      return f.get<ui::NumberBox>(name);
    };
    const auto list = [&f](std::string_view name) -> ui::ComboBox& {
      return f.get<ui::ComboBox>(name);
    };
    const auto text = [&f](std::string_view name) -> ui::TextBox& {
      return f.get<ui::TextBox>(name);
    };
    const bool testing = arguments_.isTesting;
    counter = 1;

    // General list.
    constexpr int W = ui::DisplayPanel::kWindowGroup;
    rows.setRowShown(W, "ClosePending", set.flag(Pos::General, 0));
    rows.setRowShown(W, "CloseOpened", set.flag(Pos::General, 1));
    rows.setRowShown(W, "CloseAll", set.flag(Pos::General, 2));
    rows.setRowShown(W, "AlwaysOnTop", set.flag(Pos::General, 3));
    check("cbAlwaysOnTop").setChecked(set.flag(Pos::General, 4));
    // Topmost is taken from the check box after it is set, so the window and the box agree.
    f.setTopMost(check("cbAlwaysOnTop").checked());
    tbSpeed_->setValue(set.integer(Pos::General, 6));
    // Outside the tester the row stays hidden, but the item keeps the set's check mark so a
    // later save keeps the preference.
    rows.setRowShown(W, "TesterSpeed", set.flag(Pos::General, 5));
    if (!testing) f.get<ui::MenuItem>("showTesterSpeedcmsMain").setVisible(false);
    counter = 2;

    // Tab-1 list.
    inputModes_->liftModeRestrictions(false);
    check("cbPending").setChecked(set.flag(Pos::Tab1, 0));
    rows.setControlEnabled("nudPending", check("cbPending").checked());
    rows.setControlEnabled("cmbPending", check("cbPending").checked());
    // The unit list is chosen and pendingUnitRule runs before the distance is assigned, so the
    // distance is checked against the box as that unit leaves it.
    assignIndex(list("cmbPending"), set.integer(Pos::Tab1, 2));
    inputModes_->pendingUnitRule(false);
    assignNumber(number("nudPending"), set.decimal(Pos::Tab1, 1));

    const double equity = feed().equity;
    const int lotMode = set.integer(Pos::Tab1, 4);
    assignIndex(list("cmbLotMode"), lotMode);
    // Lot mode 0 has no risk to edit. The risk box is enabled only for higher modes.
    rows.setControlEnabled("nudRisk", lotMode > 0);
    applyRisk(number("nudRisk"), lotMode, set.decimal(Pos::Tab1, 5), equity);

    ui::NumberBox& lot = number("nudLot");
    const Decimal minLot = Decimal::fromDouble(arguments_.minLot);
    const Decimal maxLot = Decimal::fromDouble(arguments_.maxLot);
    lot.setRange(minLot, maxLot);
    // The lot is clamped, not checked. With host limits 0.01 to 50, a stored 80 becomes 50.
    lot.setValue(std::clamp(set.decimal(Pos::Tab1, 3), minLot, maxLot));
    lotStepFromMinimum(lot, arguments_.minLot);

    // Each row uses three entries from `first`: switch, value and unit. SL reads 6, 7 and 8; TP
    // reads 9, 10 and 11. The unit list goes in before the value.
    for (auto [box, value, unit, first] :
         {std::tuple{"cbSL", "nudSL", "cmbSL", std::size_t{6}},
          std::tuple{"cbTP", "nudTP", "cmbTP", std::size_t{9}}}) {
      check(box).setChecked(set.flag(Pos::Tab1, first));
      rows.setControlEnabled(value, check(box).checked());
      rows.setControlEnabled(unit, check(box).checked());
      assignIndex(list(unit), set.integer(Pos::Tab1, first + 2));
      assignNumber(number(value), set.decimal(Pos::Tab1, first + 1));
    }
    // Two entries each: slippage reads 12 and 13, max spread reads 14 and 15.
    for (auto [box, value, first] : {std::tuple{"cbSlippage", "nudSlippage", std::size_t{12}},
                                     std::tuple{"cbMaxSpread", "nudMaxSpread", std::size_t{14}}}) {
      check(box).setChecked(set.flag(Pos::Tab1, first));
      rows.setControlEnabled(value, check(box).checked());
      assignNumber(number(value), set.decimal(Pos::Tab1, first + 1));
    }
    inputModes_->imposeModeRestrictions(false);

    // Entries 16 to 21 give the visibility of the six rows, in the order listed.
    std::size_t entry = 16;
    for (const char* row : {"Pending", "Lot", "SL", "TP", "Slippage", "MaxSpread"})
      rows.setRowShown(0, row, set.flag(Pos::Tab1, entry++));
    // A set without entry 22 shows the preview row, unchecked.
    if (set.has(Pos::Tab1, 22)) {
      rows.setRowShown(0, "Preview", set.flag(Pos::Tab1, 22));
      check("cbPreview").setChecked(set.flag(Pos::Tab1, 23));
    } else {
      rows.setRowShown(0, "Preview", true);
      check("cbPreview").setChecked(false);
    }
    // A set without entry 24 hides the comment row and empties the comment.
    if (set.has(Pos::Tab1, 24)) {
      rows.setRowShown(0, "Comment", set.flag(Pos::Tab1, 24));
      check("cbComment").setChecked(set.flag(Pos::Tab1, 25));
      text("tbComment").setText(set.text(Pos::Tab1, 26));
    } else {
      rows.setRowShown(0, "Comment", false);
      check("cbComment").setChecked(false);
      text("tbComment").setText("");
    }
    // Set after both branches, so the text box follows the check box whichever branch ran.
    rows.setControlEnabled("tbComment", check("cbComment").checked());
    counter = 3;

    // Column list.
    if (ui::OrderTableModel* table = mirror_.table()) {
      ui::ColumnFlags flags{};
      for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = set.flag(Pos::Columns, i);
      table->LoadColumnFlags(flags);
    }
    counter = 4;

    // Current flags: by the set chosen in step 1, wherever other panels have moved it since.
    {
      auto access = settingsManager_->access();
      // The current list is read again under the access, and sameSetIn finds the loaded set in it.
      // When the index was out of range and set 0 was loaded instead, no set is flagged.
      access.flagCurrent(index < sets.size() ? sameSetIn(access.AllSettingsList(), sets, index)
                                             : std::nullopt);
      access.Save();
    }

    sltpManagement.replace(SLTPManagement::fromSettings(set));
    lPartialClose.replace(partialClosesFromSettings(set));
    counter = 5;

    // Shortcut list; the counter marks each binding read and each added.
    lShortcuts.clear();
    counter = 6;
    const SettingsValue& bindings = set.list(Pos::Shortcuts);
    // Entry 0's first item is the master switch, stored as the "useShortcuts" binding.
    lShortcuts.emplace_back(bindings.at(0).at(0).toFlag(), "useShortcuts", 0, "");
    for (std::size_t i = 1; i < bindings.size(); ++i) {
      // Binding i raises the counter to 6 + 2i before it is added. A failure with counter 9 means
      // binding 2 could not be fetched; a failure with counter 10 means its fields could not be
      // read.
      ++counter;
      const SettingsValue& binding = bindings.at(i);
      ++counter;
      try {
        lShortcuts.emplace_back(binding.at(0).toFlag(), "ActionName", binding.at(1).toInt32(),
                                binding.at(2).toText());
      } catch (const SettingsReadError& e) {
        // Rethrown with the binding's position, so the message names which binding broke.
        throw SettingsReadError(settingsPositionText(Pos::Shortcuts, i) + ": " + e.what());
      }
    }
    ++counter;

    timeManagement.replace(TimeManagement::fromSettings(set));
    ++counter;

    // Tab-2 list.
    inputModes_->liftModeRestrictions(true);
    assignIndex(list("cmbPendingTab2"), set.integer(T2::CmbPending));
    check("cbPendingSell").setChecked(set.flag(T2::CbPendingSell));
    assignNumber(number("nudPendingSell"), set.decimal(T2::NudPendingSell));
    check("cbPendingBuy").setChecked(set.flag(T2::CbPendingBuy));
    assignNumber(number("nudPendingBuy"), set.decimal(T2::NudPendingBuy));
    assignNumber(number("nudLotSell"), set.decimal(T2::NudLotSell));
    assignNumber(number("nudLotBuy"), set.decimal(T2::NudLotBuy));
    const int lotModeSell = set.integer(T2::LotModeSell);
    assignIndex(list("cmbLotModeSell"), lotModeSell);
    applyRisk(number("nudRiskSell"), lotModeSell, set.decimal(T2::NudRiskSell), equity);
    const int lotModeBuy = set.integer(T2::LotModeBuy);
    assignIndex(list("cmbLotModeBuy"), lotModeBuy);
    applyRisk(number("nudRiskBuy"), lotModeBuy, set.decimal(T2::NudRiskBuy), equity);
    check("cbSLSell").setChecked(set.flag(T2::CbSlSell));
    assignIndex(list("cmbSLTab2"), set.integer(T2::CmbSl));
    assignNumber(number("nudSLSell"), set.decimal(T2::NudSlSell));
    check("cbSLBuy").setChecked(set.flag(T2::CbSlBuy));
    assignNumber(number("nudSLBuy"), set.decimal(T2::NudSlBuy));
    check("cbTPSell").setChecked(set.flag(T2::CbTpSell));
    assignIndex(list("cmbTPTab2"), set.integer(T2::CmbTp));
    assignNumber(number("nudTPSell"), set.decimal(T2::NudTpSell));
    check("cbTPBuy").setChecked(set.flag(T2::CbTpBuy));
    assignNumber(number("nudTPBuy"), set.decimal(T2::NudTpBuy));
    check("cbSlippageSell").setChecked(set.flag(T2::CbSlippageSell));
    assignNumber(number("nudSlippageSell"), set.decimal(T2::NudSlippageSell));
    check("cbSlippageBuy").setChecked(set.flag(T2::CbSlippageBuy));
    assignNumber(number("nudSlippageBuy"), set.decimal(T2::NudSlippageBuy));
    check("cbMaxSpreadSell").setChecked(set.flag(T2::CbMaxSpreadSell));
    assignNumber(number("nudMaxSpreadSell"), set.decimal(T2::NudMaxSpreadSell));
    check("cbMaxSpreadBuy").setChecked(set.flag(T2::CbMaxSpreadBuy));
    assignNumber(number("nudMaxSpreadBuy"), set.decimal(T2::NudMaxSpreadBuy));
    inputModes_->imposeModeRestrictions(true);

    // Group 1 holds the second tab's rows; group 0 holds the first tab's.
    rows.setRowShown(1, "Pending", set.flag(T2::ShowPendingPanel));
    rows.setRowShown(1, "Lot", set.flag(T2::ShowLotPanel));
    rows.setRowShown(1, "Risk", set.flag(T2::ShowRiskPanel));
    rows.setRowShown(1, "SL", set.flag(T2::ShowSlPanel));
    rows.setRowShown(1, "TP", set.flag(T2::ShowTpPanel));
    rows.setRowShown(1, "Slippage", set.flag(T2::ShowSlippagePanel));
    rows.setRowShown(1, "MaxSpread", set.flag(T2::ShowMaxSpreadPanel));
    if (set.has(T2::ShowPreviewPanel)) {
      rows.setRowShown(1, "Preview", set.flag(T2::ShowPreviewPanel));
      check("cbPreviewBuyTab2").setChecked(set.flag(T2::CbPreviewBuy));
      check("cbPreviewSellTab2").setChecked(set.flag(T2::CbPreviewSell));
    } else {
      rows.setRowShown(1, "Preview", true);
      check("cbPreviewBuyTab2").setChecked(false);
      check("cbPreviewSellTab2").setChecked(false);
    }
    if (set.has(T2::ShowCommentPanel)) {
      rows.setRowShown(1, "Comment", set.flag(T2::ShowCommentPanel));
      check("cbCommentBuy").setChecked(set.flag(T2::cbCommentBuy));
      check("cbCommentSell").setChecked(set.flag(T2::cbCommentSell));
      text("tbCommentBuy").setText(set.text(T2::tbCommentBuy));
      text("tbCommentSell").setText(set.text(T2::tbCommentSell));
    } else {
      rows.setRowShown(1, "Comment", false);
      check("cbCommentBuy").setChecked(false);
      check("cbCommentSell").setChecked(false);
      text("tbCommentBuy").setText("");
      text("tbCommentSell").setText("");
    }
    ++counter;

    // Info list.
    const bool oneClick = set.flag(Pos::Info, 0);
    const bool realization = set.flag(Pos::Info, 1);
    const bool error = set.flag(Pos::Info, 2);
    setNotificationSwitches(oneClick, realization, error);
    // A set without entry 3 gets screenshots on, the default folder and the "ZTM" prefix.
    if (set.has(Pos::Info, 3)) {
      Screenshot = ScreenshotManagement(set.flag(Pos::Info, 3), set.text(Pos::Info, 4),
                                        set.text(Pos::Info, 5));
    } else {
      std::string folder;
      try {
        folder = defaultScreenshotFolder(platform_.folders);
      } catch (...) {
        // A failed folder lookup is reported but does not stop loading; the screenshot settings
        // then get an empty folder.
        showFailure("LoadSettings", describeFailure(std::current_exception(), "LoadSettings"));
      }
      Screenshot = ScreenshotManagement(true, folder, "ZTM");
    }
    // Sets without entry 6 convert CFDs.
    setConvertCFD(set.has(Pos::Info, 6) ? set.flag(Pos::Info, 6) : true);
    ++counter;

    // One redraw after every row change.
    rows.windowRedraw();
    ++counter;
  } catch (...) {
    // Before the box: the panel stays usable while it is open.
    keepNotificationSwitches(*this, chosen ? &*chosen : nullptr);
    // For example, counter 3 means the column list failed, because tab 1 finished and the columns
    // did not.
    showFailure("LoadSettings", "LoadSettings: " + std::to_string(counter) + "  " + std::to_string(index) + " " +
                describeFailure(std::current_exception(), "LoadSettings"));
  }
}

}  // namespace ztm
