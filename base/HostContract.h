#pragma once
// What the panel and the advisor agree on besides the exports' signatures: the button-action
// slots the advisor polls, and the keys of the order table's commands ("512;PC;100"). The
// advisor's header defines the same names (mql4/Include/ZelvanTradeManager.mqh, ZTM_SLOT_* and
// ZTM_KEY_*); the header's test holds the two together.

#include <string_view>

namespace ztm {

enum ButtonSlot : int {
  kSlotSell = 0,  // the trade slots: 1 opens, -1 previews
  kSlotBuy = 1,
  kSlotCloseAll = 2,
  kSlotCloseSells = 3,
  kSlotCloseBuys = 4,
  kSlotDeletePendingSells = 5,
  kSlotDeletePendingBuys = 6,
  kSlotSettingsChanged = 7,  // another settings set was loaded: the advisor reads its values anew
  kSlotCount = 8,
};

namespace commandKey {
inline constexpr std::string_view kStopLoss = "SL";
inline constexpr std::string_view kTakeProfit = "TP";
inline constexpr std::string_view kOpenPrice = "OP";
inline constexpr std::string_view kPartialClose = "PC";  // percent of the lots; 100 closes
inline constexpr std::string_view kBreakEven = "BE";     // points above the open price
inline constexpr std::string_view kReverse = "REV";
}  // namespace commandKey

}  // namespace ztm
