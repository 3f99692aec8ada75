#pragma once
// The options window's controls at their design values: five tabs, their inputs, and the
// button bar with Ok and Cancel. Inputs start as the window shows them before it loads the panel.

#include "ui/controls/Form.h"

#include <array>
#include <memory>
#include <string_view>

namespace ztm::ui {

inline constexpr int kOptionsClientWidth = 318;
inline constexpr int kOptionsClientHeight = 407;

// One binding row of the Shortcuts tab, at its shortcut-list position (1 to 8).
struct ShortcutRow {
  std::string_view checkBox, text, comboBox, keyBox, actionName;
  int checkY, inputY;
};
inline constexpr std::array<ShortcutRow, 8> kShortcutRows{{
    {"cbOpenBuy", "Open Buy", "cmbOpenBuy", "tbOpenBuy", "OpenBuy", 44, 42},
    {"cbOpenSell", "Open Sell", "cmbOpenSell", "tbOpenSell", "OpenSell", 76, 74},
    {"cbCloseAll", "Close All", "cmbCloseAll", "tbCloseAll", "CloseAll", 108, 106},
    {"cbCloseOpenBuy", "Close Open Buy", "cmbCloseOpenBuy", "tbCloseOpenBuy", "CloseOpenBuy",
     140, 138},
    {"cbCloseOpenSell", "Close Open Sell", "cmbCloseOpenSell", "tbCloseOpenSell", "CloseOpenSell",
     172, 170},
    {"cbClosePendingBuy", "Close Pending Buy", "cmbClosePendingBuy", "tbClosePendingBuy",
     "ClosePendingBuy", 204, 202},
    {"cbClosePendingSell", "Close Pending Sell", "cmbClosePendingSell", "tbClosePendingSell",
     "ClosePendingSell", 236, 234},
    {"cbScreenshot", "Make screenshot", "cmbScreenshot", "tbScreenshot", "Screenshot", 263, 261},
}};

// One timed action of the Time tab: close orders, open buy, open sell, in this order.
struct TimeGroup {
  std::string_view checkBox, text, datePicker, hourBox;
  int y;
};
inline constexpr std::array<TimeGroup, 3> kTimeGroups{{
    {"cbCloseOrders", "Close orders", "dtpCloseOrdersDay", "mtbCloseOrdersHour", 12},
    {"cbTimeOpenBuy", "Open Buy", "dtpOpenBuyDay", "mtbOpenBuyHour", 79},
    {"cbTimeOpenSell", "Open Sell", "dtpOpenSellDay", "mtbOpenSellHour", 146},
}};

// The "OptionsForm" with every control; nothing is connected yet.
std::unique_ptr<Form> buildOptionsForm();

}  // namespace ztm::ui
