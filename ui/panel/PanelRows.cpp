/*
 * Keeps the panel's rows: named groups of controls that are shown, hidden, stacked and enabled
 * together, one group per tab page and one for the window area below tcMain. loadPanelSettings
 * fills the row list and must run before rows are looked up. toggleRow and setRowShown change a
 * row's show flag and its menu item's mark. windowRedraw then stacks every row of the current page
 * and of the window under the shown row before it. It also sizes tcMain, its pages and the window,
 * and lines up the window's buttons under the page's Sell and Buy buttons. Failures go to the
 * reporter as text instead of leaving a redraw.
 */
#include "ui/panel/PanelRows.h"

#include "base/Failure.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/RowToggles.h"

#include <algorithm>
#include <stdexcept>

namespace ztm::ui {
namespace {

// Gap under a row's first control, and the allowance under the last row of tcMain and of the
// window.
constexpr int kRowGap = 8;
constexpr int kBottomAllowance = 30;

// The start rows. Within a group, number orders the rows, and a downward search that meets a
// missing number is reported. The first control of a row is the one whose bottom places the next
// row. The enabled flag is what placeRow reapplies at each redraw, which is why inputs beside a
// check box start disabled. The last field is the group: 0 for the Default page, 1 for Both sides,
// W for the window.
std::vector<DisplayPanel> fixedRows() {
  using C = controlEnabled;
  constexpr int W = DisplayPanel::kWindowGroup;
  return {
      {0, "SumPL", true, {C("lblSumPL", true), C("lblSumLots", true)}, 0},
      {1, "Preview", true, {C("cbPreview", true)}, 0},
      {2, "Pending", true,
       {C("cbPending", true), C("nudPending", false), C("cmbPending", false)}, 0},
      {3, "Lot", true,
       {C("lblLot", true), C("nudLot", true), C("cmbLotMode", true), C("nudRisk", false)}, 0},
      {4, "SL", true, {C("cbSL", true), C("nudSL", false), C("cmbSL", false)}, 0},
      {5, "TP", true, {C("cbTP", true), C("nudTP", false), C("cmbTP", false)}, 0},
      {6, "Slippage", true, {C("cbSlippage", true), C("nudSlippage", false)}, 0},
      {7, "MaxSpread", true, {C("cbMaxSpread", true), C("nudMaxSpread", false)}, 0},
      {8, "Comment", true, {C("cbComment", true), C("tbComment", false)}, 0},
      {0, "TcMain", true, {C("tcMain", true)}, W},
      {1, "CloseOpened", false, {C("btnCloseBuy", true), C("btnCloseSell", true)}, W},
      {2, "ClosePending", false,
       {C("btnClosePendingBuy", true), C("btnClosePendingSell", true)}, W},
      {3, "CloseAll", true, {C("btnCloseAll", true)}, W},
      {4, "AlwaysOnTop", false,
       {C("cbAlwaysOnTop", true), C("cbPin", true), C("lblLastTick", true)}, W},
      {5, "TesterSpeed", true, {C("lblSpeed", true), C("tbSpeed", true)}, W},
      {0, "SumPL", true, {C("lblSumPLTab2", true), C("lblSumLotsTab2", true)}, 1},
      {1, "Preview", true, {C("cbPreviewBuyTab2", true), C("cbPreviewSellTab2", true)}, 1},
      {2, "Pending", true,
       {C("cbPendingSell", true), C("nudPendingSell", false), C("cmbPendingTab2", false),
        C("cbPendingBuy", true), C("nudPendingBuy", false)},
       1},
      {3, "Lot", true,
       {C("lblLotSell", true), C("nudLotSell", true), C("lblLotBuy", true), C("nudLotBuy", true)},
       1},
      {4, "Risk", true,
       {C("cmbLotModeSell", true), C("nudRiskSell", false), C("cmbLotModeBuy", true),
        C("nudRiskBuy", false)},
       1},
      {5, "SL", true,
       {C("cbSLSell", true), C("nudSLSell", false), C("cmbSLTab2", false), C("cbSLBuy", true),
        C("nudSLBuy", false)},
       1},
      {6, "TP", true,
       {C("cbTPSell", true), C("nudTPSell", false), C("cmbTPTab2", false), C("cbTPBuy", true),
        C("nudTPBuy", false)},
       1},
      {7, "Slippage", true,
       {C("cbSlippageSell", true), C("nudSlippageSell", false), C("cbSlippageBuy", true),
        C("nudSlippageBuy", false)},
       1},
      {8, "MaxSpread", true,
       {C("cbMaxSpreadSell", true), C("nudMaxSpreadSell", false), C("cbMaxSpreadBuy", true),
        C("nudMaxSpreadBuy", false)},
       1},
      {9, "Comment", true,
       {C("cbCommentSell", true), C("tbCommentSell", false), C("cbCommentBuy", true),
        C("tbCommentBuy", false)},
       1},
  };
}

constexpr std::string_view kTesterSpeedRow = "TesterSpeed";

// Moves a control sideways and sets its width, leaving y and height to placeRow.
void setX(Control& control, int x, int width) {
  Rect r = control.bounds();
  r.x = x;
  r.width = width;
  control.setBounds(r);
}

}  // namespace

PanelRows::PanelRows(Form& form, bool isTesting, Reporter report)
    : form_(form), isTesting_(isTesting), report_(std::move(report)) {}

// Removes the listener that followPageChanges left on tcMain, whose lambda holds this. The form
// must still be alive here, because tcMain is looked up through it.
PanelRows::~PanelRows() {
  if (pageListener_) form_.get<TabControl>("tcMain").unsubscribe(pageListener_);
}

// Starts the rows over from fixedRows. Shown flags and enabled states set since the last load are
// lost, and pointers from findRow or group stop pointing at the current rows.
void PanelRows::loadPanelSettings() {
  panelSettings_ = fixedRows();
  // Outside the tester the speed row and its menu item are hidden. toggleRow skips hidden items,
  // so that row cannot be shown again from the menu.
  if (!isTesting_) {
    findRow(DisplayPanel::kWindowGroup, kTesterSpeedRow)->show = false;
    form_.get<MenuItem>(toggleOfRow(DisplayPanel::kWindowGroup, kTesterSpeedRow)->item)
        .setVisible(false);
  }
  // The design check marks of the window's menu disagree with the rows' start flags; the
  // rows win, so that the first click on an item does what its check mark promises.
  for (const RowToggle& toggle : rowToggles()) {
    const DisplayPanel* row = findRow(toggle.tabNumber, toggle.row);
    // Outside the tester the hidden speed item still gets a check mark although its row is off.
    // Every other item's mark is its row's flag; CloseOpened, for example, starts unchecked.
    const bool show = row->show || (toggle.row == kTesterSpeedRow && !isTesting_);
    form_.get<MenuItem>(toggle.item).setChecked(show);
  }
}

// Linear search in which the first row with this group and name wins. It returns null when there
// is none, which includes every lookup before loadPanelSettings.
DisplayPanel* PanelRows::findRow(int tabNumber, std::string_view name) {
  for (DisplayPanel& row : panelSettings_) {
    if (row.tabNumber == tabNumber && row.name == name) return &row;
  }
  return nullptr;
}

const DisplayPanel* PanelRows::row(int tabNumber, std::string_view name) const {
  return const_cast<PanelRows*>(this)->findRow(tabNumber, name);
}

// A group's rows in the comparer's order; stable_sort keeps table order among rows it ranks equal.
std::vector<const DisplayPanel*> PanelRows::group(int tabNumber) const {
  std::vector<const DisplayPanel*> rows;
  for (const DisplayPanel& row : panelSettings_) {
    if (row.tabNumber == tabNumber) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const DisplayPanel* a, const DisplayPanel* b) {
    return DisplayPanelComparer{}.Compare(a, b) < 0;
  });
  return rows;
}

// Returns the y just below the nearest shown row at or below the start number: the bottom of that
// row's first control plus kRowGap. current starts at dp's own number; otherwise the search starts
// one below. Example: placing SL (4) on the Default page with Lot (3) hidden skips n = 3 and finds
// Pending at n = 2. With cbPending at y 142 and height 17, that gives 142 + 17 + 8 = 167. If no
// row down to 0 is shown, the result is -1 without a report. A missing number or a row with no
// controls is reported with the n reached and also gives -1.
int PanelRows::locationOfPreviousPanelInList(const std::vector<const DisplayPanel*>& list,
                                             const DisplayPanel& dp, bool current) const {
  int n = current ? dp.number : dp.number - 1;
  try {
    for (; n >= 0; --n) {
      auto it = std::find_if(list.begin(), list.end(),
                             [n](const DisplayPanel* row) { return row && row->number == n; });
      if (it == list.end()) throw std::out_of_range("no row with this number in its group");
      const DisplayPanel& row = **it;
      if (!row.show) continue;
      if (row.controls.empty()) throw std::out_of_range("row " + row.name + " has no control");
      const Rect bounds = form_.get<Control>(row.controls.front().name).bounds();
      return bounds.y + bounds.height + kRowGap;
    }
  } catch (...) {
    if (report_) {
      report_(describeFailure(std::current_exception(), "") + ", " + std::to_string(n));
    }
  }
  return -1;
}

// A y of zero or below, which is what a failed or empty search returns, leaves the row where it
// is. Otherwise every control moves to y, hidden rows included, and takes its visibility from the
// row and its enabled state from the stored entry.
void PanelRows::placeRow(const DisplayPanel& row, int y) {
  if (y <= 0) return;
  for (const controlEnabled& entry : row.controls) {
    Control& control = form_.get<Control>(entry.name);
    Rect bounds = control.bounds();
    bounds.y = y;
    control.setBounds(bounds);
    control.setVisible(row.show);
    control.setEnabled(entry.enabled);
  }
}

// Rows are placed top down, each under the bounds its predecessor has just been given, so the
// order of these steps is what makes the stacking work.
void PanelRows::windowRedraw() {
  try {
    auto& tabs = form_.get<TabControl>("tcMain");
    const int page = tabs.selectedIndex();
    const auto rows = group(page);
    const auto windowRows = group(DisplayPanel::kWindowGroup);

    // The top row of a page ("SumPL") keeps its design place.
    for (size_t i = 1; i < rows.size(); ++i) {
      placeRow(*rows[i], locationOfPreviousPanelInList(rows, *rows[i], false));
    }
    for (const DisplayPanel* row : windowRows) {
      if (row->name != "TcMain") {
        placeRow(*row, locationOfPreviousPanelInList(windowRows, *row, false));
        continue;
      }
      if (rows.empty()) continue;
      // tcMain's height follows the bottom of the page's last shown row, counting the last row
      // itself, plus kBottomAllowance. A bottom of 300 gives a height of 330.
      const int bottom = locationOfPreviousPanelInList(rows, *rows.back(), true);
      if (bottom <= 0) continue;
      Rect bounds = tabs.bounds();
      bounds.height = bottom + kBottomAllowance;
      tabs.setBounds(bounds);
    }

    // Outer width: the margin M right of tcMain is measured from the window as it stands, so a
    // first round settles it at 3 × L and the second gives the width for good.
    const int left = tabs.bounds().x;
    const bool bothSides = page == 1;
    const Rect sell = form_.get<Control>(bothSides ? "btnSellTab2" : "btnSell").bounds();
    const Rect buy = form_.get<Control>(bothSides ? "btnBuyTab2" : "btnBuy").bounds();
    Rect client = form_.bounds();
    int outerWidth = client.width + frame_.width;
    // Example for the Default page with tcMain at x 5. btnBuy ends at 105 + 97 = 202 and btnSell
    // starts at 3. The second round gives outerWidth 2·5 + 202 + 3 + 15 = 230 and a tcMain width
    // of 230 − 15 = 215.
    for (int round = 0; round < 2; ++round) {
      const int margin = outerWidth - tabs.bounds().width;
      outerWidth = 2 * left + buy.x + buy.width + sell.x + margin;
      Rect bounds = tabs.bounds();
      bounds.width = outerWidth - 3 * left;
      tabs.setBounds(bounds);
    }
    // Pages fill the tab control less its header and border, as they do at design.
    for (const auto& control : form_.controls()) {
      if (control->kind() != ControlKind::TabPage || control->parent() != tabs.name()) continue;
      Rect bounds = control->bounds();
      // With tcMain 215 wide and a page at x 4, y 22, the page becomes 207 wide and 26 less than
      // tcMain's height.
      bounds.width = tabs.bounds().width - 2 * bounds.x;
      bounds.height = tabs.bounds().height - bounds.y - bounds.x;
      control->setBounds(bounds);
    }
    // The client size is the outer size less the frame that setFrameSize recorded.
    client.width = outerWidth - frame_.width;
    if (!windowRows.empty()) {
      const int bottom = locationOfPreviousPanelInList(windowRows, *windowRows.back(), true);
      if (bottom > 0) client.height = bottom + kBottomAllowance - frame_.height;
    }
    form_.setBounds(client);

    // Runs last, because it reads tcMain's x and the page buttons after the resizing above.
    placeUnderTabControl(page);
  } catch (...) {
    if (report_) report_("windowRedraw: " + describeFailure(std::current_exception(), ""));
  }
}

// Lines the window's close buttons, cbAlwaysOnTop and lblSpeed up with the page's Sell and Buy
// buttons, adding tcMain's x to their page x. On Both sides Close All spans from btnSellTab2 at 7
// to btnBuyTab2's end at 338, so it is 331 wide. On Default it is two Sell widths plus 5, which is
// 199. lblLastTick is right-aligned to the Buy button's end.
void PanelRows::placeUnderTabControl(int page) {
  const bool bothSides = page == 1;
  const int left = form_.get<Control>("tcMain").bounds().x;
  const Rect s = form_.get<Control>(bothSides ? "btnSellTab2" : "btnSell").bounds();
  const Rect b = form_.get<Control>(bothSides ? "btnBuyTab2" : "btnBuy").bounds();
  const int sellX = s.x + left;
  const int buyX = b.x + left;

  setX(form_.get<Control>("btnCloseSell"), sellX, s.width);
  setX(form_.get<Control>("btnCloseBuy"), buyX, b.width);
  setX(form_.get<Control>("btnClosePendingSell"), sellX, s.width);
  setX(form_.get<Control>("btnClosePendingBuy"), buyX, b.width);
  setX(form_.get<Control>("btnCloseAll"), sellX,
       bothSides ? b.x + b.width - s.x : 2 * s.width + 5);
  auto& onTop = form_.get<Control>("cbAlwaysOnTop");
  setX(onTop, sellX, onTop.bounds().width);
  auto& lastTick = form_.get<Control>("lblLastTick");
  setX(lastTick, b.x + b.width + left - lastTick.bounds().width, lastTick.bounds().width);
  auto& speed = form_.get<Control>("lblSpeed");
  setX(speed, sellX, speed.bounds().width);
}

void PanelRows::followPageChanges() {
  // Subscribes at most once; a second call keeps the first listener.
  if (pageListener_) return;
  pageListener_ = form_.get<TabControl>("tcMain").subscribe([this](Control&, Property property) {
    if (property == Property::SelectedIndex) windowRedraw();
  });
}

// Returns false for an item that toggles no row, or one that is hidden. Items do not check
// themselves on a click, so the mark read here is still the state before the click, and the row
// takes its opposite.
bool PanelRows::toggleRow(std::string_view menuItem) {
  const RowToggle* toggle = toggleOfItem(menuItem);
  if (!toggle) return false;
  auto& item = form_.get<MenuItem>(toggle->item);
  if (!item.visible()) return false;
  const bool show = !item.checked();
  setRowShown(toggle->tabNumber, toggle->row, show);
  windowRedraw();
  return true;
}

void PanelRows::setRowShown(int tabNumber, std::string_view name, bool show) {
  if (const RowToggle* toggle = toggleOfRow(tabNumber, name)) {
    form_.get<MenuItem>(toggle->item).setChecked(show);
  }
  DisplayPanel* row = findRow(tabNumber, name);
  if (!row) return;
  // The tester-speed row stays off outside the tester even when its mark above was set to show.
  const bool testerOnly = tabNumber == DisplayPanel::kWindowGroup && name == kTesterSpeedRow;
  row->show = show && (isTesting_ || !testerOnly);
}

// Updates the control and every stored entry of that name; otherwise placeRow would restore the
// old state at the next redraw.
void PanelRows::setControlEnabled(std::string_view control, bool enabled) {
  form_.get<Control>(control).setEnabled(enabled);
  for (DisplayPanel& row : panelSettings_) {
    for (controlEnabled& entry : row.controls) {
      if (entry.name == control) entry.enabled = enabled;
    }
  }
}

PixelSize PanelRows::windowSize() const {
  const Rect client = form_.bounds();
  return {client.width + frame_.width, client.height + frame_.height};
}

// Keeps the outer size and moves the change in frame into the client area. For example, an outer
// size of 383 by 603 with a new frame of 16 by 39 gives a client of 367 by 564.
void PanelRows::setFrameSize(PixelSize frame) {
  const PixelSize outer = windowSize();
  frame_ = frame;
  Rect client = form_.bounds();
  client.width = outer.width - frame.width;
  client.height = outer.height - frame.height;
  form_.setBounds(client);
}

}  // namespace ztm::ui
