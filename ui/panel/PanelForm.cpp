/*
 * Builds the panel window from one constant table. Each row names a control, its kind, its parent
 * and its design values. buildPanelForm walks the rows in order, adds each control to the form
 * through create, and then sets it up through apply. The window is the first row and is applied to
 * the form made for it rather than created. apply sets what every control has, then uses the
 * control's dynamic type to set the few fields only that kind has, reading flags, ranges and list
 * texts from the row. A bad row, such as a kind with no case or a step that does not parse, throws
 * std::logic_error while the form is being built.
 */
#include "ui/panel/PanelForm.h"

#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {
namespace {

using K = ControlKind;

// Bits of Row::flags, combined with |. apply reads each bit only for the kinds noted beside it,
// except TabStop, which it passes to every control. A bit set on any other kind is ignored.
enum Flag : unsigned {
  Checked = 1 << 0,   // check box, menu item
  AutoSize = 1 << 1,  // check box, label: sizes itself to its text from the design size
  Centred = 1 << 2,   // label
  Flat = 1 << 3,      // button: flat, no frame
  TabStop = 1 << 4,
  HotTrack = 1 << 5,  // tab control
  TopMost = 1 << 6,   // form
  KeyPreview = 1 << 7,  // form
  // apply also clears the form's resizable flag from this same bit.
  FixedDialog = 1 << 8,  // form: fixed single border, no minimise or maximise box
};

// Number boxes and sliders; a number box the design gives no range keeps these.
struct Range {
  // The bounds are whole numbers. A number box holds fractions only through a finer step and more
  // decimals, as kLot does with 0.01 and 2.
  int minimum = 0;
  int maximum = 100;
  // Kept as text and parsed by decimal() when applied, so a number box gets a Decimal built from
  // the text rather than a double.
  std::string_view step = "1";  // a slider's small change
  // The digits after the point that a number box shows. apply never passes this to a slider.
  int decimals = 0;
};

// One control at its design values. apply reads only the fields that matter for the row's kind, so
// range matters only to number boxes and sliders.
struct Row {
  std::string_view name;
  // Chooses the class that create adds, and through that class, which branch of apply runs.
  ControlKind kind;
  std::string_view parent;
  std::string_view text;  // a list's entries, separated by '|'
  Rect bounds;
  // Zero leaves every bit off. For a check box or menu item that means unchecked, and for a form
  // it means resizable with both boxes.
  unsigned flags = 0;
  Range range;
  int value = 0;        // slider
  int largeChange = 0;  // slider
  Font font;
  Color back = colors::control;
  std::string_view toolTip;
  std::string_view menu;  // opened by a right click
};

// Size and bold flag for the spread labels, the sum labels, and lblLastTick and btnOpenBoth.
constexpr Font kSpreadFont{12, false};
constexpr Font kSumFont{8.25, true};
constexpr Font kStrongFont{9, true};
// Start ranges shared by rows of the same meaning. kPoints is for the stop-loss, take-profit and
// Default-page pending inputs, and kPendingBoth for the Both-sides pending inputs. kLot is for lot
// sizes, kRisk for each risk input beside a lot-mode list, and kWhole for slippage and maximum
// spread. InputModes later changes a risk input's range, decimals and step when its lot mode
// changes.
constexpr Range kPoints{0, 99999, "1", 5};
constexpr Range kPendingBoth{0, 100, "1", 5};
constexpr Range kLot{0, 100, "0.01", 2};
constexpr Range kRisk{0, 100, "0.1", 1};
constexpr Range kWhole{0, 9999, "1", 0};
// entries() splits these on '|', one entry per part. The pending lists get no Cash entry, while
// the stop-loss and take-profit lists do, and InputModes keeps risk lot modes off while a page's
// stop loss or take profit is in Cash.
constexpr std::string_view kUnits = "Points|Price";
constexpr std::string_view kUnitsCash = "Points|Price|Cash";
constexpr std::string_view kLotModes = "Constant|Percent|Cash";
// Tool tips shared by the matching labels of both pages.
constexpr std::string_view kSpreadTip = "Spread";
constexpr std::string_view kProfitTip = "Profit in currency (in points)";
constexpr std::string_view kLotsTip = "Sum lots (nr of opened positions)";

// The first row is the window itself; a parent comes before its children. A row leaves out
// what keeps its default, which GCC 12 would flag field by field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr Row kRows[] = {
    {.name = "frmMainForm", .kind = K::Form, .parent = "", .text = "MainForm",
     .bounds = {0, 0, kPanelDesignWidth, kPanelDesignHeight},
     .flags = TopMost | KeyPreview | FixedDialog, .menu = "cmsMain"},

    // On the window
    {.name = "btnView", .kind = K::Button, .parent = "", .text = "View", .bounds = {0, 0, 50, 23},
     .flags = Flat | TabStop, .menu = "cmsMain"},
    {.name = "btnTools", .kind = K::Button, .parent = "", .text = "Tools",
     .bounds = {50, 0, 50, 23}, .flags = Flat | TabStop},
    {.name = "btnHelp", .kind = K::Button, .parent = "", .text = "Help",
     .bounds = {100, 0, 50, 23}, .flags = Flat | TabStop},
    {.name = "btnScreenshot", .kind = K::Button, .parent = "", .text = "Screenshot",
     .bounds = {145, 0, 73, 23}, .flags = Flat | TabStop},
    {.name = "tcMain", .kind = K::TabControl, .parent = "", .text = "",
     .bounds = {5, 25, 362, 388}, .flags = HotTrack, .menu = "cmsTab2"},
    {.name = "btnCloseSell", .kind = K::Button, .parent = "", .text = "Close Shorts",
     .bounds = {16, 419, 92, 23}},
    {.name = "btnCloseBuy", .kind = K::Button, .parent = "", .text = "Close Longs",
     .bounds = {114, 419, 90, 23}},
    {.name = "btnClosePendingSell", .kind = K::Button, .parent = "", .text = "Close Pending S",
     .bounds = {16, 448, 92, 23}},
    {.name = "btnClosePendingBuy", .kind = K::Button, .parent = "", .text = "Close Pending L",
     .bounds = {114, 448, 90, 23}},
    {.name = "btnCloseAll", .kind = K::Button, .parent = "", .text = "Close All",
     .bounds = {14, 477, 190, 36}},
    {.name = "cbAlwaysOnTop", .kind = K::CheckBox, .parent = "", .text = "On top",
     .bounds = {14, 519, 58, 17}, .flags = AutoSize | Checked},
    {.name = "cbPin", .kind = K::CheckBox, .parent = "", .text = "Pin", .bounds = {74, 519, 41, 17},
     .flags = AutoSize | Checked | TabStop},
    {.name = "lblLastTick", .kind = K::Label, .parent = "", .text = "00:00:00",
     .bounds = {146, 521, 63, 15}, .font = kStrongFont},
    {.name = "lblSpeed", .kind = K::Label, .parent = "", .text = "Tester speed",
     .bounds = {9, 543, 69, 13}, .flags = AutoSize},
    {.name = "tbSpeed", .kind = K::Slider, .parent = "", .text = "", .bounds = {81, 539, 130, 45},
     .range = {0, 10, "1", 0}, .value = 5, .largeChange = 5},

    // Pages of tcMain, by index
    {.name = "tp2", .kind = K::TabPage, .parent = "tcMain", .text = "Default",
     .bounds = {4, 22, 354, 362}, .menu = "contextMenuStrip1"},
    {.name = "tp1", .kind = K::TabPage, .parent = "tcMain", .text = "Both sides",
     .bounds = {4, 22, 354, 362}},

    // Page "Default"
    {.name = "lblSpread", .kind = K::Label, .parent = "tp2", .text = "12",
     .bounds = {3, 4, 199, 20}, .flags = Centred, .font = kSpreadFont,
     .back = colors::transparentWhite, .toolTip = kSpreadTip},
    {.name = "btnSell", .kind = K::Button, .parent = "tp2", .text = "", .bounds = {3, 27, 97, 60},
     .back = colors::tomato},
    {.name = "btnBuy", .kind = K::Button, .parent = "tp2", .text = "",
     .bounds = {105, 27, 97, 60}, .back = colors::springGreen},
    {.name = "lblSumPL", .kind = K::Label, .parent = "tp2", .text = "0 (0)",
     .bounds = {3, 90, 97, 13}, .flags = Centred, .font = kSumFont, .toolTip = kProfitTip},
    {.name = "lblSumLots", .kind = K::Label, .parent = "tp2", .text = "0 (0)",
     .bounds = {105, 90, 97, 13}, .flags = Centred, .font = kSumFont, .toolTip = kLotsTip},
    {.name = "cbPreview", .kind = K::CheckBox, .parent = "tp2", .text = "Preview",
     .bounds = {3, 119, 64, 17}, .flags = AutoSize | TabStop},
    {.name = "cbPending", .kind = K::CheckBox, .parent = "tp2", .text = "Pending",
     .bounds = {3, 142, 65, 17}, .flags = AutoSize},
    {.name = "nudPending", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {70, 142, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cmbPending", .kind = K::ComboBox, .parent = "tp2", .text = kUnits,
     .bounds = {141, 140, 55, 21}},
    {.name = "lblLot", .kind = K::Label, .parent = "tp2", .text = "Lot", .bounds = {3, 168, 22, 13},
     .flags = AutoSize},
    {.name = "nudLot", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {27, 165, 49, 20}, .flags = TabStop, .range = kLot},
    {.name = "cmbLotMode", .kind = K::ComboBox, .parent = "tp2", .text = kLotModes,
     .bounds = {80, 164, 55, 21}, .flags = TabStop},
    {.name = "nudRisk", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {141, 165, 55, 20}, .flags = TabStop, .range = kRisk},
    {.name = "cbSL", .kind = K::CheckBox, .parent = "tp2", .text = "SL", .bounds = {3, 188, 39, 17},
     .flags = AutoSize},
    {.name = "nudSL", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {70, 188, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cmbSL", .kind = K::ComboBox, .parent = "tp2", .text = kUnitsCash,
     .bounds = {141, 188, 55, 21}},
    {.name = "cbTP", .kind = K::CheckBox, .parent = "tp2", .text = "TP", .bounds = {3, 211, 40, 17},
     .flags = AutoSize},
    {.name = "nudTP", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {70, 211, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cmbTP", .kind = K::ComboBox, .parent = "tp2", .text = kUnitsCash,
     .bounds = {141, 211, 55, 21}},
    {.name = "cbSlippage", .kind = K::CheckBox, .parent = "tp2", .text = "Slippage",
     .bounds = {3, 234, 67, 17}, .flags = AutoSize},
    {.name = "nudSlippage", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {88, 233, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbMaxSpread", .kind = K::CheckBox, .parent = "tp2", .text = "Max Spread",
     .bounds = {3, 257, 83, 17}, .flags = AutoSize},
    {.name = "nudMaxSpread", .kind = K::NumberBox, .parent = "tp2", .text = "",
     .bounds = {88, 257, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbComment", .kind = K::CheckBox, .parent = "tp2", .text = "Comment",
     .bounds = {3, 280, 70, 17}, .flags = AutoSize},
    {.name = "tbComment", .kind = K::TextBox, .parent = "tp2", .text = "",
     .bounds = {88, 278, 112, 20}, .flags = TabStop},

    // Page "Both sides": Sell on the left, shared unit lists in the middle, Buy on the right
    {.name = "lblSpreadTab2", .kind = K::Label, .parent = "tp1", .text = "12",
     .bounds = {7, 5, 328, 20}, .flags = Centred, .font = kSpreadFont,
     .back = colors::transparentWhite, .toolTip = kSpreadTip},
    {.name = "btnSellTab2", .kind = K::Button, .parent = "tp1", .text = "",
     .bounds = {7, 28, 97, 60}, .back = colors::tomato},
    {.name = "btnOpenBoth", .kind = K::Button, .parent = "tp1", .text = "Open Both",
     .bounds = {124, 29, 97, 60}, .font = kStrongFont, .back = colors::gold},
    {.name = "btnBuyTab2", .kind = K::Button, .parent = "tp1", .text = "",
     .bounds = {241, 29, 97, 60}, .back = colors::springGreen},
    {.name = "lblSumPLTab2", .kind = K::Label, .parent = "tp1", .text = "0 (0)",
     .bounds = {8, 91, 160, 13}, .flags = Centred, .font = kSumFont, .toolTip = kProfitTip},
    {.name = "lblSumLotsTab2", .kind = K::Label, .parent = "tp1", .text = "0 (0)",
     .bounds = {174, 91, 161, 13}, .flags = Centred, .font = kSumFont, .toolTip = kLotsTip},
    {.name = "cbPreviewSellTab2", .kind = K::CheckBox, .parent = "tp1", .text = "Preview",
     .bounds = {3, 119, 64, 17}, .flags = AutoSize | TabStop},
    {.name = "cbPreviewBuyTab2", .kind = K::CheckBox, .parent = "tp1", .text = "Preview",
     .bounds = {209, 119, 64, 17}, .flags = AutoSize | TabStop},
    {.name = "cbPendingSell", .kind = K::CheckBox, .parent = "tp1", .text = "Pending",
     .bounds = {3, 152, 65, 17}, .flags = AutoSize},
    {.name = "nudPendingSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {69, 150, 65, 20}, .flags = TabStop, .range = kPendingBoth},
    {.name = "cmbPendingTab2", .kind = K::ComboBox, .parent = "tp1", .text = kUnits,
     .bounds = {139, 150, 62, 21}},
    {.name = "cbPendingBuy", .kind = K::CheckBox, .parent = "tp1", .text = "Pending",
     .bounds = {209, 150, 65, 17}, .flags = AutoSize},
    {.name = "nudPendingBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {274, 149, 65, 20}, .flags = TabStop, .range = kPendingBoth},
    {.name = "lblLotSell", .kind = K::Label, .parent = "tp1", .text = "Lot",
     .bounds = {22, 176, 22, 13}, .flags = AutoSize},
    {.name = "nudLotSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {85, 174, 49, 20}, .flags = TabStop, .range = kLot},
    {.name = "lblLotBuy", .kind = K::Label, .parent = "tp1", .text = "Lot",
     .bounds = {226, 176, 22, 13}, .flags = AutoSize},
    {.name = "nudLotBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {290, 174, 49, 20}, .flags = TabStop, .range = kLot},
    {.name = "cmbLotModeSell", .kind = K::ComboBox, .parent = "tp1", .text = kLotModes,
     .bounds = {3, 197, 62, 21}},
    {.name = "nudRiskSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {85, 199, 49, 20}, .flags = TabStop, .range = kRisk},
    {.name = "cmbLotModeBuy", .kind = K::ComboBox, .parent = "tp1", .text = kLotModes,
     .bounds = {209, 197, 62, 21}},
    {.name = "nudRiskBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {289, 198, 49, 20}, .flags = TabStop, .range = kRisk},
    {.name = "cbSLSell", .kind = K::CheckBox, .parent = "tp1", .text = "SL",
     .bounds = {3, 236, 39, 17}, .flags = AutoSize},
    {.name = "nudSLSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {69, 232, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cmbSLTab2", .kind = K::ComboBox, .parent = "tp1", .text = kUnitsCash,
     .bounds = {139, 230, 62, 21}},
    {.name = "cbSLBuy", .kind = K::CheckBox, .parent = "tp1", .text = "SL",
     .bounds = {209, 232, 39, 17}, .flags = AutoSize},
    {.name = "nudSLBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {274, 231, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cbTPSell", .kind = K::CheckBox, .parent = "tp1", .text = "TP",
     .bounds = {3, 259, 40, 17}, .flags = AutoSize},
    {.name = "nudTPSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {69, 257, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cmbTPTab2", .kind = K::ComboBox, .parent = "tp1", .text = kUnitsCash,
     .bounds = {139, 256, 62, 21}},
    {.name = "cbTPBuy", .kind = K::CheckBox, .parent = "tp1", .text = "TP",
     .bounds = {209, 257, 40, 17}, .flags = AutoSize},
    {.name = "nudTPBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {274, 258, 65, 20}, .flags = TabStop, .range = kPoints},
    {.name = "cbSlippageSell", .kind = K::CheckBox, .parent = "tp1", .text = "Slippage",
     .bounds = {3, 281, 67, 17}, .flags = AutoSize},
    {.name = "nudSlippageSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {87, 280, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbSlippageBuy", .kind = K::CheckBox, .parent = "tp1", .text = "Slippage",
     .bounds = {209, 281, 67, 17}, .flags = AutoSize},
    {.name = "nudSlippageBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {292, 280, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbMaxSpreadSell", .kind = K::CheckBox, .parent = "tp1", .text = "Max Spread",
     .bounds = {3, 303, 83, 17}, .flags = AutoSize},
    {.name = "nudMaxSpreadSell", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {87, 304, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbMaxSpreadBuy", .kind = K::CheckBox, .parent = "tp1", .text = "Max Spread",
     .bounds = {209, 303, 83, 17}, .flags = AutoSize},
    {.name = "nudMaxSpreadBuy", .kind = K::NumberBox, .parent = "tp1", .text = "",
     .bounds = {292, 302, 47, 20}, .flags = TabStop, .range = kWhole},
    {.name = "cbCommentSell", .kind = K::CheckBox, .parent = "tp1", .text = "Comment",
     .bounds = {3, 327, 70, 17}, .flags = AutoSize},
    {.name = "tbCommentSell", .kind = K::TextBox, .parent = "tp1", .text = "",
     .bounds = {87, 324, 47, 20}, .flags = TabStop},
    {.name = "cbCommentBuy", .kind = K::CheckBox, .parent = "tp1", .text = "Comment",
     .bounds = {209, 327, 70, 17}, .flags = AutoSize},
    {.name = "tbCommentBuy", .kind = K::TextBox, .parent = "tp1", .text = "",
     .bounds = {292, 324, 47, 20}, .flags = TabStop},

    // Context menus and their items, in order; no item checks itself on a click
    {.name = "cmsMain", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "showClosePendingcmsMain", .kind = K::MenuItem, .parent = "cmsMain",
     .text = "Show Close Pending"},
    {.name = "showCloseMarketcmsMain", .kind = K::MenuItem, .parent = "cmsMain",
     .text = "Show Close Market"},
    {.name = "showCloseAllcmsMain", .kind = K::MenuItem, .parent = "cmsMain",
     .text = "Show Close All"},
    {.name = "showAlwaysOnTopcmsMain", .kind = K::MenuItem, .parent = "cmsMain",
     .text = "Show Always On Top"},
    {.name = "showTesterSpeedcmsMain", .kind = K::MenuItem, .parent = "cmsMain",
     .text = "Show  Tester Speed"},

    {.name = "contextMenuStrip1", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "tsmiShowPreview", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Preview", .flags = Checked},
    {.name = "tsmiShowPending", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Pending", .flags = Checked},
    {.name = "tsmiShowLot", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Lot", .flags = Checked},
    {.name = "tsmiShowSL", .kind = K::MenuItem, .parent = "contextMenuStrip1", .text = "Show SL",
     .flags = Checked},
    {.name = "tsmiShowTP", .kind = K::MenuItem, .parent = "contextMenuStrip1", .text = "Show TP",
     .flags = Checked},
    {.name = "tsmiShowSlippage", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Slippage", .flags = Checked},
    {.name = "tsmiShowMaxSpread", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Max Spread", .flags = Checked},
    {.name = "tsmiShowComment", .kind = K::MenuItem, .parent = "contextMenuStrip1",
     .text = "Show Comment", .flags = Checked},

    {.name = "cmsTab2", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "showPreviewToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Preview", .flags = Checked},
    {.name = "showPendingToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Pending", .flags = Checked},
    {.name = "showLotToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Lot", .flags = Checked},
    {.name = "showRiskToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Risk", .flags = Checked},
    {.name = "showSLToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show SL", .flags = Checked},
    {.name = "showTPToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show TP", .flags = Checked},
    {.name = "showSlippageToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Slippage", .flags = Checked},
    {.name = "showMaxSpreadToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Max Spread", .flags = Checked},
    {.name = "showCommentToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTab2",
     .text = "Show Comment", .flags = Checked},

    {.name = "cmsTools", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "orderTableToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTools",
     .text = "Order Table"},
    {.name = "tradeOptionsToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTools",
     .text = "Trade Options"},
    {.name = "presetsToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsTools",
     .text = "Presets"},

    {.name = "cmsHelp", .kind = K::ContextMenu, .parent = "", .text = ""},
    {.name = "userManualToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsHelp",
     .text = "User Manual"},
    {.name = "sampleVideoToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsHelp",
     .text = "Sample Video"},
    {.name = "aboutToolStripMenuItem", .kind = K::MenuItem, .parent = "cmsHelp", .text = "About"},
};
#pragma GCC diagnostic pop

// Splits a list's text on '|'. An empty text gives no entries, not one empty entry. An empty part
// between two bars, or after a trailing bar, is kept as an empty entry. For "Points|Price|Cash"
// the bars are found at 6 and 12, giving "Points" (from 0, length 6) and "Price" (from 7, length
// 5). With no bar left, substr(13, npos - 13) gives "Cash".
std::vector<std::string> entries(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (size_t start = 0;;) {
    size_t end = text.find('|', start);
    // When end is npos, end - start is still huge, and substr clips it to the rest of the text, so
    // the last entry needs no separate case.
    out.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// Parses a Range step. The table is fixed at compile time, so a step that does not parse throws
// std::logic_error naming the text instead of falling back to some default step.
Decimal decimal(std::string_view text) {
  auto value = Decimal::parse(text);
  if (!value) throw std::logic_error("bad step in the panel table: " + std::string(text));
  return *value;
}

// Adds the row's control by kind under its parent's name. ControlKind::Form has no case, so a Form
// row anywhere but first reaches the throw, as does any kind added without a case here.
// buildPanelForm passes the returned reference straight to apply.
Control& create(Form& form, const Row& row) {
  std::string name(row.name);
  std::string parent(row.parent);
  switch (row.kind) {
    case K::Button: return form.add<Button>(name, parent);
    case K::Label: return form.add<Label>(name, parent);
    case K::CheckBox: return form.add<CheckBox>(name, parent);
    case K::TextBox: return form.add<TextBox>(name, parent);
    case K::NumberBox: return form.add<NumberBox>(name, parent);
    case K::ComboBox: return form.add<ComboBox>(name, parent);
    case K::Slider: return form.add<Slider>(name, parent);
    case K::TabControl: return form.add<TabControl>(name, parent);
    case K::TabPage: return form.add<TabPage>(name, parent);
    case K::ContextMenu: return form.add<ContextMenu>(name, parent);
    case K::MenuItem: return form.add<MenuItem>(name, parent);
    default: break;
  }
  throw std::logic_error("the panel table has no control of this kind: " + name);
}

// Sets a control in two stages: first what every control has, then, through the first dynamic_cast
// that succeeds, what only that kind has. Only one branch runs, so a new kind that an earlier cast
// also matches never reaches a later branch.
void apply(Control& control, const Row& row) {
  auto has = [&](unsigned flag) { return (row.flags & flag) != 0; };
  control.setBounds(row.bounds);
  control.setFont(row.font);
  control.setBackColor(row.back);
  control.setToolTip(std::string(row.toolTip));
  control.setContextMenu(std::string(row.menu));
  // Set for every row, so a row without TabStop sets tab stop to false rather than leaving the
  // control's own default.
  control.setTabStop(has(TabStop));
  // A list takes its text as entries. Every other kind, the form and menu items included, takes it
  // as its text, and an empty row text sets an empty one.
  if (auto* list = dynamic_cast<ComboBox*>(&control)) {
    list->setItems(entries(row.text));
  } else {
    control.setText(std::string(row.text));
  }
  if (auto* label = dynamic_cast<Label*>(&control)) {
    label->centred = has(Centred);
    label->autoSize = has(AutoSize);
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    // A flat button's frame is fully transparent white so that it shows none.
    button->flat = has(Flat);
    // Only flat buttons have their border changed here; the rest keep the border the button starts
    // with.
    if (button->flat) {
      button->borderSize = 0;
      button->setBorderColor(colors::transparentWhite);
    }
  } else if (auto* check = dynamic_cast<CheckBox*>(&control)) {
    check->autoSize = has(AutoSize);
    // The Checked bit is the only start state a check box gets, so cbAlwaysOnTop and cbPin start
    // ticked and every other check box starts clear.
    check->setChecked(has(Checked));
  } else if (auto* item = dynamic_cast<MenuItem*>(&control)) {
    // Design check marks. PanelRows::loadPanelSettings later overwrites the marks of the
    // row-toggle items from its row flags.
    item->setChecked(has(Checked));
  } else if (auto* number = dynamic_cast<NumberBox*>(&control)) {
    number->setRange(row.range.minimum, row.range.maximum);
    number->setIncrement(decimal(row.range.step));
    number->setDecimals(row.range.decimals);
  } else if (auto* slider = dynamic_cast<Slider*>(&control)) {
    slider->setRange(row.range.minimum, row.range.maximum);
    // The step goes through the same parser and is then truncated, so tbSpeed's "1" gives a small
    // change of 1. A fractional step would lose its fraction here.
    slider->smallChange = decimal(row.range.step).toIntTruncated();
    slider->largeChange = row.largeChange;
    // Fixed at one for every slider; no row field sets it.
    slider->tickFrequency = 1;
    // Set after the range, so tbSpeed's value of 5 is applied against 0 to 10.
    slider->setValue(row.value);
  } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    tabs->hotTrack = has(HotTrack);
  } else if (auto* form = dynamic_cast<Form*>(&control)) {
    // One FixedDialog bit drives the three settings below. A form row without it would be
    // resizable and would keep both boxes.
    form->setTopMost(has(TopMost));
    form->keyPreview = has(KeyPreview);
    form->resizable = !has(FixedDialog);
    form->minimizeBox = !has(FixedDialog);
    form->maximizeBox = !has(FixedDialog);
  }
}

}  // namespace

// Makes the form from the first row and applies that row to it. It then creates and applies every
// other row in table order, so a row naming a parent must come after that parent's row. create and
// decimal throw std::logic_error out of here for a bad row. On success the caller owns the
// returned form.
std::unique_ptr<Form> buildPanelForm() {
  // Row 0 must be the window, checked at compile time, because it is the one row not passed to
  // create, which throws for a Form.
  static_assert(kRows[0].kind == ControlKind::Form);
  auto form = std::make_unique<Form>(std::string(kRows[0].name));
  apply(*form, kRows[0]);
  // Each control gets its design values as soon as it is added, before the next row is created.
  for (const Row& row : std::span(kRows).subspan(1)) apply(create(*form, row), row);
  return form;
}

}  // namespace ztm::ui
