#pragma once
// The order-parameter inputs of one side of the panel, found once by Name.

#include "base/Decimal.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <string>

namespace ztm {

// "Default" is the whole Default tab; Sell and Buy are the two columns of "Both sides".
enum class PanelSide { Default = 0, Sell = 1, Buy = 2 };

// What the host reads for an order of one side, as the side's inputs held it at one moment.
// Units are the lists' selected items ("" when none is).
struct OrderValues {
  bool pendingOn = false;
  Decimal pending;
  std::string pendingUnit;
  int lotMode = -1;
  Decimal lot;
  Decimal risk;
  bool slOn = false;
  Decimal sl;
  int slMode = -1;
  std::string slUnit;
  bool tpOn = false;
  Decimal tp;
  int tpMode = -1;
  std::string tpUnit;
  bool slippageOn = false;
  Decimal slippage;
  bool maxSpreadOn = false;
  Decimal maxSpread;
  bool commentOn = false;
  std::string comment;
};

// The unit lists of "Both sides" are shared, so the Sell and Buy sides point at the same ones.
struct OrderInputs {
  ui::CheckBox* preview = nullptr;
  ui::CheckBox* pendingSwitch = nullptr;
  ui::NumberBox* pending = nullptr;
  ui::ComboBox* pendingUnit = nullptr;
  ui::NumberBox* lot = nullptr;
  ui::ComboBox* lotMode = nullptr;
  ui::NumberBox* risk = nullptr;
  ui::CheckBox* slSwitch = nullptr;
  ui::NumberBox* sl = nullptr;
  ui::ComboBox* slUnit = nullptr;
  ui::CheckBox* tpSwitch = nullptr;
  ui::NumberBox* tp = nullptr;
  ui::ComboBox* tpUnit = nullptr;
  ui::CheckBox* slippageSwitch = nullptr;
  ui::NumberBox* slippage = nullptr;
  ui::CheckBox* maxSpreadSwitch = nullptr;
  ui::NumberBox* maxSpread = nullptr;
  ui::CheckBox* commentSwitch = nullptr;
  ui::TextBox* comment = nullptr;

  // Throws when the form lacks one of them.
  static OrderInputs find(const ui::Form& form, PanelSide side);

  // Under the form's lock.
  OrderValues values() const;

  // Takes over text typed but not yet committed in the side's number boxes, as a focus change
  // would; text that is no number gives way to the box's value. UI thread.
  void commitTyped() const;
};

}  // namespace ztm
