/*
 * Binds an OrderInputs to the controls of one panel side and reads them. kNames holds one row of
 * control names per side, chosen by the side's numeric value: the single-side tab, then sell, then
 * buy. find looks up each control by name and keeps plain pointers, so the form must outlive the
 * result. commitTyped and values then work through those pointers.
 */
#include "core/OrderInputs.h"

#include <array>
#include <string_view>

namespace ztm {

namespace {

struct InputNames {
  std::string_view preview, pendingSwitch, pending, pendingUnit, lot, lotMode, risk, slSwitch, sl,
      slUnit, tpSwitch, tp, tpUnit, slippageSwitch, slippage, maxSpreadSwitch, maxSpread,
      commentSwitch, comment;
};

// Sell and buy share cmbPendingTab2, cmbSLTab2 and cmbTPTab2, so one unit list serves both sides
// on the second tab.
constexpr std::array<InputNames, 3> kNames{{
    {"cbPreview", "cbPending", "nudPending", "cmbPending", "nudLot", "cmbLotMode", "nudRisk",
     "cbSL", "nudSL", "cmbSL", "cbTP", "nudTP", "cmbTP", "cbSlippage", "nudSlippage",
     "cbMaxSpread", "nudMaxSpread", "cbComment", "tbComment"},
    {"cbPreviewSellTab2", "cbPendingSell", "nudPendingSell", "cmbPendingTab2", "nudLotSell",
     "cmbLotModeSell", "nudRiskSell", "cbSLSell", "nudSLSell", "cmbSLTab2", "cbTPSell",
     "nudTPSell", "cmbTPTab2", "cbSlippageSell", "nudSlippageSell", "cbMaxSpreadSell",
     "nudMaxSpreadSell", "cbCommentSell", "tbCommentSell"},
    {"cbPreviewBuyTab2", "cbPendingBuy", "nudPendingBuy", "cmbPendingTab2", "nudLotBuy",
     "cmbLotModeBuy", "nudRiskBuy", "cbSLBuy", "nudSLBuy", "cmbSLTab2", "cbTPBuy", "nudTPBuy",
     "cmbTPTab2", "cbSlippageBuy", "nudSlippageBuy", "cbMaxSpreadBuy", "nudMaxSpreadBuy",
     "cbCommentBuy", "tbCommentBuy"},
}};

}  // namespace

OrderInputs OrderInputs::find(const ui::Form& form, PanelSide side) {
  const InputNames& n = kNames[static_cast<size_t>(side)];
  OrderInputs in;
  in.preview = &form.get<ui::CheckBox>(n.preview);
  in.pendingSwitch = &form.get<ui::CheckBox>(n.pendingSwitch);
  in.pending = &form.get<ui::NumberBox>(n.pending);
  in.pendingUnit = &form.get<ui::ComboBox>(n.pendingUnit);
  in.lot = &form.get<ui::NumberBox>(n.lot);
  in.lotMode = &form.get<ui::ComboBox>(n.lotMode);
  in.risk = &form.get<ui::NumberBox>(n.risk);
  in.slSwitch = &form.get<ui::CheckBox>(n.slSwitch);
  in.sl = &form.get<ui::NumberBox>(n.sl);
  in.slUnit = &form.get<ui::ComboBox>(n.slUnit);
  in.tpSwitch = &form.get<ui::CheckBox>(n.tpSwitch);
  in.tp = &form.get<ui::NumberBox>(n.tp);
  in.tpUnit = &form.get<ui::ComboBox>(n.tpUnit);
  in.slippageSwitch = &form.get<ui::CheckBox>(n.slippageSwitch);
  in.slippage = &form.get<ui::NumberBox>(n.slippage);
  in.maxSpreadSwitch = &form.get<ui::CheckBox>(n.maxSpreadSwitch);
  in.maxSpread = &form.get<ui::NumberBox>(n.maxSpread);
  in.commentSwitch = &form.get<ui::CheckBox>(n.commentSwitch);
  in.comment = &form.get<ui::TextBox>(n.comment);
  return in;
}

void OrderInputs::commitTyped() const {
  // Only the seven number boxes commit typed text. Lists, check boxes and the comment read as they
  // are.
  for (ui::NumberBox* box : {pending, lot, risk, sl, tp, slippage, maxSpread}) box->commitEdit();
}

OrderValues OrderInputs::values() const {
  // Reads the controls as they stand, so text still being typed is missed unless commitTyped ran
  // first. The SL and TP lists give both their index, as slMode and tpMode, and their item text.
  // The pending list gives only its item.
  return {.pendingOn = pendingSwitch->checked(),
          .pending = pending->value(),
          .pendingUnit = pendingUnit->selectedItem(),
          .lotMode = lotMode->selectedIndex(),
          .lot = lot->value(),
          .risk = risk->value(),
          .slOn = slSwitch->checked(),
          .sl = sl->value(),
          .slMode = slUnit->selectedIndex(),
          .slUnit = slUnit->selectedItem(),
          .tpOn = tpSwitch->checked(),
          .tp = tp->value(),
          .tpMode = tpUnit->selectedIndex(),
          .tpUnit = tpUnit->selectedItem(),
          .slippageOn = slippageSwitch->checked(),
          .slippage = slippage->value(),
          .maxSpreadOn = maxSpreadSwitch->checked(),
          .maxSpread = maxSpread->value(),
          .commentOn = commentSwitch->checked(),
          .comment = comment->text()};
}

}  // namespace ztm
