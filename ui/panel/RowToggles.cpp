/*
 * Maps context-menu item names to the panel row each one shows and hides, identified by its group
 * number and row name. A fixed static table is searched linearly in either direction. Each lookup
 * returns a pointer into that table, or null when nothing matches.
 */
#include "ui/panel/RowToggles.h"

#include <algorithm>

namespace ztm::ui {
namespace {

// The same row name appears in groups 0 and 1, so a row is identified only by name and group
// together. Entries with group -1 belong to the rows outside the two tab groups.
constexpr RowToggle kToggles[] = {
    {"tsmiShowPreview", 0, "Preview"},
    {"tsmiShowPending", 0, "Pending"},
    {"tsmiShowLot", 0, "Lot"},
    {"tsmiShowSL", 0, "SL"},
    {"tsmiShowTP", 0, "TP"},
    {"tsmiShowSlippage", 0, "Slippage"},
    {"tsmiShowMaxSpread", 0, "MaxSpread"},
    {"tsmiShowComment", 0, "Comment"},
    {"showPreviewToolStripMenuItem", 1, "Preview"},
    {"showPendingToolStripMenuItem", 1, "Pending"},
    {"showLotToolStripMenuItem", 1, "Lot"},
    {"showRiskToolStripMenuItem", 1, "Risk"},
    {"showSLToolStripMenuItem", 1, "SL"},
    {"showTPToolStripMenuItem", 1, "TP"},
    {"showSlippageToolStripMenuItem", 1, "Slippage"},
    {"showMaxSpreadToolStripMenuItem", 1, "MaxSpread"},
    {"showCommentToolStripMenuItem", 1, "Comment"},
    {"showCloseMarketcmsMain", -1, "CloseOpened"},
    {"showClosePendingcmsMain", -1, "ClosePending"},
    {"showCloseAllcmsMain", -1, "CloseAll"},
    {"showAlwaysOnTopcmsMain", -1, "AlwaysOnTop"},
    {"showTesterSpeedcmsMain", -1, "TesterSpeed"},
};

}  // namespace

std::span<const RowToggle> rowToggles() { return kToggles; }

const RowToggle* toggleOfItem(std::string_view item) {
  // The first matching entry wins. The returned pointer points into static storage, so it stays
  // valid for the program's lifetime.
  auto it = std::find_if(std::begin(kToggles), std::end(kToggles),
                         [&](const RowToggle& t) { return t.item == item; });
  return it == std::end(kToggles) ? nullptr : &*it;
}

const RowToggle* toggleOfRow(int tabNumber, std::string_view row) {
  // Both fields must match. For example, "Preview" finds a different menu item in group 0 than in
  // group 1.
  auto it = std::find_if(std::begin(kToggles), std::end(kToggles), [&](const RowToggle& t) {
    return t.tabNumber == tabNumber && t.row == row;
  });
  return it == std::end(kToggles) ? nullptr : &*it;
}

}  // namespace ztm::ui
