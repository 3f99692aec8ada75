/*
 * Turns the panel's current state into the entries a saved set holds, one SettingsList per
 * SettingsPosition. Most lists are read from the form's controls by name through PanelReader; the
 * management, partial-close, shortcut and time entries come from the panel's own objects.
 * settingsEntry picks the builder for a position. A missing row makes rowShown throw
 * std::out_of_range, and a position with no builder throws std::invalid_argument.
 */
#include "core/SettingsFromPanel.h"

#include "core/frmMainForm.h"
#include "settings/SettingsLayout.h"
#include "ui/ordertable/OrderTableModel.h"

#include <stdexcept>

namespace ztm {

namespace {

// Reads the panel's controls by name in the kinds a set stores them.
class PanelReader {
 public:
  // Holds references to the panel's form and rows, so a reader lives only for the one call that
  // builds a list.
  explicit PanelReader(const frmMainForm& panel) : form_(panel.form()), rows_(panel.rows()) {}

  SettingsValue checked(std::string_view name) const {
    return form_.get<ui::CheckBox>(name).checked();
  }
  SettingsValue number(std::string_view name) const {
    return form_.get<ui::NumberBox>(name).value();
  }
  SettingsValue index(std::string_view name) const {
    // Braced, so the index is stored as a 32-bit integer, and a wider index type would fail to
    // compile rather than narrow silently.
    return std::int32_t{form_.get<ui::ComboBox>(name).selectedIndex()};
  }
  SettingsValue text(std::string_view name) const { return form_.get<ui::TextBox>(name).text(); }
  SettingsValue itemChecked(std::string_view name) const {
    return form_.get<ui::MenuItem>(name).checked();
  }
  // Tab 0 is the first tab and tab 1 the second, as the lists below use them. A missing row throws
  // instead of saving a made-up visibility.
  SettingsValue rowShown(int tabNumber, std::string_view name) const {
    const ui::DisplayPanel* row = rows_.row(tabNumber, name);
    if (!row) throw std::out_of_range("no row " + std::string(name));
    return row->show;
  }

 private:
  const ui::Form& form_;
  const ui::PanelRows& rows_;
};

}  // namespace

SettingsValue generalSettingsOf(const frmMainForm& panel) {
  const PanelReader r(panel);
  // Every list here is read back by position, so an entry added in the middle shifts every later
  // one; new entries belong at the end.
  return SettingsList{r.itemChecked("showClosePendingcmsMain"),
                      r.itemChecked("showCloseMarketcmsMain"),
                      r.itemChecked("showCloseAllcmsMain"),
                      r.itemChecked("showAlwaysOnTopcmsMain"),
                      r.checked("cbAlwaysOnTop"),
                      r.itemChecked("showTesterSpeedcmsMain"),
                      std::int32_t{panel.testerSpeed()}};
}

SettingsValue tab1SettingsOf(const frmMainForm& panel) {
  const PanelReader r(panel);
  // A lot, value or price is stored as the NumberBox value, a unit as its combo index, and a
  // switch as its check state.
  return SettingsList{r.checked("cbPending"),     r.number("nudPending"),
                      r.index("cmbPending"),      r.number("nudLot"),
                      r.index("cmbLotMode"),      r.number("nudRisk"),
                      r.checked("cbSL"),          r.number("nudSL"),
                      r.index("cmbSL"),           r.checked("cbTP"),
                      r.number("nudTP"),          r.index("cmbTP"),
                      r.checked("cbSlippage"),    r.number("nudSlippage"),
                      r.checked("cbMaxSpread"),   r.number("nudMaxSpread"),
                      r.rowShown(0, "Pending"),   r.rowShown(0, "Lot"),
                      r.rowShown(0, "SL"),        r.rowShown(0, "TP"),
                      r.rowShown(0, "Slippage"),  r.rowShown(0, "MaxSpread"),
                      r.rowShown(0, "Preview"),   r.checked("cbPreview"),
                      r.rowShown(0, "Comment"),   r.checked("cbComment"),
                      r.text("tbComment")};
}

// Reads the live table's column flags while the table exists. Otherwise it copies back, flag by
// flag, the columns noted earlier, so a set saved before the table is opened keeps the columns it
// was loaded with.
SettingsValue columnSettingsOf(frmMainForm& panel, const SettingsValue& notedColumns) {
  SettingsList columns;
  if (const ui::OrderTableModel* table = panel.orderTable()) {
    for (bool shown : table->columnFlags()) columns.emplace_back(shown);
  } else {
    for (const SettingsValue& flag : notedColumns.list()) columns.emplace_back(flag.toFlag());
  }
  return columns;
}

SettingsValue shortcutSettingsOf(const std::vector<ui::Shortcut>& shortcuts) {
  SettingsList list;
  for (const ui::Shortcut& s : shortcuts) {
    // Each shortcut becomes a nested three-value list: whether it is used, its special key, then
    // its key.
    list.emplace_back(SettingsList{s.useShortcut, s.specialKey, s.key});
  }
  return list;
}

SettingsValue tab2SettingsOf(const frmMainForm& panel) {
  const PanelReader r(panel);
  // Each second-tab input is read as sell before buy, with the unit combos shared by both sides.
  return SettingsList{
      r.checked("cbPendingSell"),      r.number("nudPendingSell"),   r.index("cmbPendingTab2"),
      r.checked("cbPendingBuy"),       r.number("nudPendingBuy"),    r.number("nudLotSell"),
      r.number("nudLotBuy"),           r.index("cmbLotModeSell"),    r.number("nudRiskSell"),
      r.index("cmbLotModeBuy"),        r.number("nudRiskBuy"),       r.checked("cbSLSell"),
      r.number("nudSLSell"),           r.index("cmbSLTab2"),         r.checked("cbSLBuy"),
      r.number("nudSLBuy"),            r.checked("cbTPSell"),        r.number("nudTPSell"),
      r.index("cmbTPTab2"),            r.checked("cbTPBuy"),         r.number("nudTPBuy"),
      r.checked("cbSlippageSell"),     r.number("nudSlippageSell"),  r.checked("cbSlippageBuy"),
      r.number("nudSlippageBuy"),      r.checked("cbMaxSpreadSell"), r.number("nudMaxSpreadSell"),
      r.checked("cbMaxSpreadBuy"),     r.number("nudMaxSpreadBuy"),  r.rowShown(1, "Pending"),
      r.rowShown(1, "Lot"),            r.rowShown(1, "Risk"),        r.rowShown(1, "SL"),
      r.rowShown(1, "TP"),             r.rowShown(1, "Slippage"),    r.rowShown(1, "MaxSpread"),
      r.rowShown(1, "Preview"),        r.checked("cbPreviewSellTab2"),
      r.checked("cbPreviewBuyTab2"),   r.rowShown(1, "Comment"),     r.checked("cbCommentSell"),
      r.text("tbCommentSell"),         r.checked("cbCommentBuy"),    r.text("tbCommentBuy")};
}

SettingsValue infoSettingsOf(const frmMainForm& panel) {
  // Holds the notification switches, then the screenshot type, folder and prefix, then the CFD
  // conversion flag.
  return SettingsList{panel.oneClickTrading(),  panel.getInfoRealization(),
                      panel.infoError(),        panel.Screenshot.Type,
                      panel.Screenshot.Path,    panel.Screenshot.Name,
                      panel.convertCFD()};
}

SettingsValue frmMainForm::settingsEntry(SettingsPosition position,
                                         const SettingsValue& notedColumns) {
  using P = SettingsPosition;
  // Management and Time serialise their own objects. Name and Current fall through to the throw,
  // as no panel value stands behind them.
  switch (position) {
    case P::General: return generalSettingsOf(*this);
    case P::Tab1: return tab1SettingsOf(*this);
    case P::Columns: return columnSettingsOf(*this, notedColumns);
    case P::Management: return sltpManagement.get()->toSettingsList();
    case P::PartialClose: return partialClosesToSettingsList(*lPartialClose.get());
    case P::Shortcuts: return shortcutSettingsOf(lShortcuts);
    case P::Time: return timeManagement.get()->toSettingsList();
    case P::Tab2: return tab2SettingsOf(*this);
    case P::Info: return infoSettingsOf(*this);
    case P::Name:
    case P::Current: break;
  }
  throw std::invalid_argument("the panel keeps no settings entry " +
                              std::to_string(static_cast<int>(position)));
}

}  // namespace ztm
