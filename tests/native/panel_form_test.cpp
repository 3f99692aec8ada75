/*
 * These tests check the panel window that buildPanelForm returns against its design. Each
 * control's toString line is compared in form order with the tables below, grouped by parent.
 * Other tests walk form.controls() to check that the names match the tables exactly, that names
 * are unique, that each parent and context menu exists and has the right kind, and that menu items
 * appear in order. Further tests pin number box ranges, fonts, colours, tool tips, tab stops and
 * the starting state. A final test shows that separate builds share no state.
 */
#include "ui/panel/PanelForm.h"

#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ztm;
using namespace ztm::ui;

// The design tables of the panel, one line per control as Control::toString() writes it.

const char* const kWindowControls = R"table(
btnView Button "View" 0,0 50x23 menu cmsMain tabstop flat border 0 bordercolor 255,255,255,0
btnTools Button "Tools" 50,0 50x23 tabstop flat border 0 bordercolor 255,255,255,0
btnHelp Button "Help" 100,0 50x23 tabstop flat border 0 bordercolor 255,255,255,0
btnScreenshot Button "Screenshot" 145,0 73x23 tabstop flat border 0 bordercolor 255,255,255,0
tcMain TabControl "" 5,25 362x388 menu cmsTab2 page 0 hottrack
btnCloseSell Button "Close Shorts" 16,419 92x23
btnCloseBuy Button "Close Longs" 114,419 90x23
btnClosePendingSell Button "Close Pending S" 16,448 92x23
btnClosePendingBuy Button "Close Pending L" 114,448 90x23
btnCloseAll Button "Close All" 14,477 190x36
cbAlwaysOnTop CheckBox "On top" 14,519 58x17 checked autosize
cbPin CheckBox "Pin" 74,519 41x17 tabstop checked autosize
lblLastTick Label "00:00:00" 146,521 63x15 font 9 bold
lblSpeed Label "Tester speed" 9,543 69x13 autosize
tbSpeed Slider "" 81,539 130x45 value 5 range 0..10 step 1/5 ticks 1
)table";

// The order here is the page order inside tcMain: "Default" comes first, so selected index 0 is
// tp2.
const char* const kPages = R"table(
tp2 TabPage "Default" 4,22 354x362 menu contextMenuStrip1 padding 3
tp1 TabPage "Both sides" 4,22 354x362 padding 3
)table";

// There are 25 lines, one for each control whose parent is tp2, listed in the form's own order.
const char* const kPageDefault = R"table(
lblSpread Label "12" 3,4 199x20 back 255,255,255,0 font 12 tip "Spread" centred
btnSell Button "" 3,27 97x60 back 255,99,71
btnBuy Button "" 105,27 97x60 back 0,255,127
lblSumPL Label "0 (0)" 3,90 97x13 font 8.25 bold tip "Profit in currency (in points)" centred
lblSumLots Label "0 (0)" 105,90 97x13 font 8.25 bold tip "Sum lots (nr of opened positions)" centred
cbPreview CheckBox "Preview" 3,119 64x17 tabstop unchecked autosize
cbPending CheckBox "Pending" 3,142 65x17 unchecked autosize
nudPending NumberBox "0.00000" 70,142 65x20 tabstop value 0 range 0..99999 step 1 places 5
cmbPending ComboBox "" 141,140 55x21 [Points|Price]
lblLot Label "Lot" 3,168 22x13 autosize
nudLot NumberBox "0.00" 27,165 49x20 tabstop value 0 range 0..100 step 0.01 places 2
cmbLotMode ComboBox "" 80,164 55x21 tabstop [Constant|Percent|Cash]
nudRisk NumberBox "0.0" 141,165 55x20 tabstop value 0 range 0..100 step 0.1 places 1
cbSL CheckBox "SL" 3,188 39x17 unchecked autosize
nudSL NumberBox "0.00000" 70,188 65x20 tabstop value 0 range 0..99999 step 1 places 5
cmbSL ComboBox "" 141,188 55x21 [Points|Price|Cash]
cbTP CheckBox "TP" 3,211 40x17 unchecked autosize
nudTP NumberBox "0.00000" 70,211 65x20 tabstop value 0 range 0..99999 step 1 places 5
cmbTP ComboBox "" 141,211 55x21 [Points|Price|Cash]
cbSlippage CheckBox "Slippage" 3,234 67x17 unchecked autosize
nudSlippage NumberBox "0" 88,233 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbMaxSpread CheckBox "Max Spread" 3,257 83x17 unchecked autosize
nudMaxSpread NumberBox "0" 88,257 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbComment CheckBox "Comment" 3,280 70x17 unchecked autosize
tbComment TextBox "" 88,278 112x20 tabstop
)table";

// There are 43 lines for tp1. Here the two pending boxes allow 0..100, unlike the 0..99999 range
// on the default page.
const char* const kPageBothSides = R"table(
lblSpreadTab2 Label "12" 7,5 328x20 back 255,255,255,0 font 12 tip "Spread" centred
btnSellTab2 Button "" 7,28 97x60 back 255,99,71
btnOpenBoth Button "Open Both" 124,29 97x60 back 255,215,0 font 9 bold
btnBuyTab2 Button "" 241,29 97x60 back 0,255,127
lblSumPLTab2 Label "0 (0)" 8,91 160x13 font 8.25 bold tip "Profit in currency (in points)" centred
lblSumLotsTab2 Label "0 (0)" 174,91 161x13 font 8.25 bold tip "Sum lots (nr of opened positions)" centred
cbPreviewSellTab2 CheckBox "Preview" 3,119 64x17 tabstop unchecked autosize
cbPreviewBuyTab2 CheckBox "Preview" 209,119 64x17 tabstop unchecked autosize
cbPendingSell CheckBox "Pending" 3,152 65x17 unchecked autosize
nudPendingSell NumberBox "0.00000" 69,150 65x20 tabstop value 0 range 0..100 step 1 places 5
cmbPendingTab2 ComboBox "" 139,150 62x21 [Points|Price]
cbPendingBuy CheckBox "Pending" 209,150 65x17 unchecked autosize
nudPendingBuy NumberBox "0.00000" 274,149 65x20 tabstop value 0 range 0..100 step 1 places 5
lblLotSell Label "Lot" 22,176 22x13 autosize
nudLotSell NumberBox "0.00" 85,174 49x20 tabstop value 0 range 0..100 step 0.01 places 2
lblLotBuy Label "Lot" 226,176 22x13 autosize
nudLotBuy NumberBox "0.00" 290,174 49x20 tabstop value 0 range 0..100 step 0.01 places 2
cmbLotModeSell ComboBox "" 3,197 62x21 [Constant|Percent|Cash]
nudRiskSell NumberBox "0.0" 85,199 49x20 tabstop value 0 range 0..100 step 0.1 places 1
cmbLotModeBuy ComboBox "" 209,197 62x21 [Constant|Percent|Cash]
nudRiskBuy NumberBox "0.0" 289,198 49x20 tabstop value 0 range 0..100 step 0.1 places 1
cbSLSell CheckBox "SL" 3,236 39x17 unchecked autosize
nudSLSell NumberBox "0.00000" 69,232 65x20 tabstop value 0 range 0..99999 step 1 places 5
cmbSLTab2 ComboBox "" 139,230 62x21 [Points|Price|Cash]
cbSLBuy CheckBox "SL" 209,232 39x17 unchecked autosize
nudSLBuy NumberBox "0.00000" 274,231 65x20 tabstop value 0 range 0..99999 step 1 places 5
cbTPSell CheckBox "TP" 3,259 40x17 unchecked autosize
nudTPSell NumberBox "0.00000" 69,257 65x20 tabstop value 0 range 0..99999 step 1 places 5
cmbTPTab2 ComboBox "" 139,256 62x21 [Points|Price|Cash]
cbTPBuy CheckBox "TP" 209,257 40x17 unchecked autosize
nudTPBuy NumberBox "0.00000" 274,258 65x20 tabstop value 0 range 0..99999 step 1 places 5
cbSlippageSell CheckBox "Slippage" 3,281 67x17 unchecked autosize
nudSlippageSell NumberBox "0" 87,280 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbSlippageBuy CheckBox "Slippage" 209,281 67x17 unchecked autosize
nudSlippageBuy NumberBox "0" 292,280 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbMaxSpreadSell CheckBox "Max Spread" 3,303 83x17 unchecked autosize
nudMaxSpreadSell NumberBox "0" 87,304 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbMaxSpreadBuy CheckBox "Max Spread" 209,303 83x17 unchecked autosize
nudMaxSpreadBuy NumberBox "0" 292,302 47x20 tabstop value 0 range 0..9999 step 1 places 0
cbCommentSell CheckBox "Comment" 3,327 70x17 unchecked autosize
tbCommentSell TextBox "" 87,324 47x20 tabstop
cbCommentBuy CheckBox "Comment" 209,327 70x17 unchecked autosize
tbCommentBuy TextBox "" 292,324 47x20 tabstop
)table";

// One expected menu item: the menu it sits in, its name, its caption and whether it starts
// checked.
struct MenuRow {
  const char* menu;
  const char* item;
  const char* text;
  bool checked;
};

// The rows are grouped by menu in the order the menus appear in the form, with items in form
// order. The 28 rows span five menus: 5, 8, 9, 3 and 3 items.
const MenuRow kMenus[] = {
    {"cmsMain", "showClosePendingcmsMain", "Show Close Pending", false},
    {"cmsMain", "showCloseMarketcmsMain", "Show Close Market", false},
    {"cmsMain", "showCloseAllcmsMain", "Show Close All", false},
    {"cmsMain", "showAlwaysOnTopcmsMain", "Show Always On Top", false},
    {"cmsMain", "showTesterSpeedcmsMain", "Show  Tester Speed", false},
    {"contextMenuStrip1", "tsmiShowPreview", "Show Preview", true},
    {"contextMenuStrip1", "tsmiShowPending", "Show Pending", true},
    {"contextMenuStrip1", "tsmiShowLot", "Show Lot", true},
    {"contextMenuStrip1", "tsmiShowSL", "Show SL", true},
    {"contextMenuStrip1", "tsmiShowTP", "Show TP", true},
    {"contextMenuStrip1", "tsmiShowSlippage", "Show Slippage", true},
    {"contextMenuStrip1", "tsmiShowMaxSpread", "Show Max Spread", true},
    {"contextMenuStrip1", "tsmiShowComment", "Show Comment", true},
    {"cmsTab2", "showPreviewToolStripMenuItem", "Show Preview", true},
    {"cmsTab2", "showPendingToolStripMenuItem", "Show Pending", true},
    {"cmsTab2", "showLotToolStripMenuItem", "Show Lot", true},
    {"cmsTab2", "showRiskToolStripMenuItem", "Show Risk", true},
    {"cmsTab2", "showSLToolStripMenuItem", "Show SL", true},
    {"cmsTab2", "showTPToolStripMenuItem", "Show TP", true},
    {"cmsTab2", "showSlippageToolStripMenuItem", "Show Slippage", true},
    {"cmsTab2", "showMaxSpreadToolStripMenuItem", "Show Max Spread", true},
    {"cmsTab2", "showCommentToolStripMenuItem", "Show Comment", true},
    {"cmsTools", "orderTableToolStripMenuItem", "Order Table", false},
    {"cmsTools", "tradeOptionsToolStripMenuItem", "Trade Options", false},
    {"cmsTools", "presetsToolStripMenuItem", "Presets", false},
    {"cmsHelp", "userManualToolStripMenuItem", "User Manual", false},
    {"cmsHelp", "sampleVideoToolStripMenuItem", "Sample Video", false},
    {"cmsHelp", "aboutToolStripMenuItem", "About", false},
};

// Blank lines are dropped, so the newlines that open and close each raw string table yield no
// entries.
std::vector<std::string> lines(const char* text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// This collects the controls whose parent is exactly the given name, in form order, where "" means
// directly on the window. Context menus also have the parent "", so they are skipped unless
// includeMenus is set, which keeps them out of the window table.
std::vector<std::string> linesOf(const Form& form, const std::string& parent,
                                  bool includeMenus = false) {
  std::vector<std::string> out;
  for (const auto& control : form.controls()) {
    if (control->parent() != parent) continue;
    if (!includeMenus && control->kind() == ControlKind::ContextMenu) continue;
    out.push_back(control->toString());
  }
  return out;
}

// Line by line, so a failure names the control that differs rather than printing two blobs.
void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // The loop runs to the longer list and fills the short side with a placeholder, so an extra or
  // missing control fails on its own line.
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(i < actual.size() ? actual[i] : "(missing)",
              i < expected.size() ? expected[i] : "(none expected)")
        << "line " << i;
  }
}

// Each test gets a fresh form. The panel member is declared before form so that it is built first
// and the reference never dangles.
class PanelForm : public testing::Test {
 protected:
  std::unique_ptr<Form> panel = buildPanelForm();
  Form& form = *panel;
};

// The whole window line is checked, then each property on its own, so a failure points at the
// property that differs.
TEST_F(PanelForm, WindowHasItsDesignProperties) {
  EXPECT_EQ(form.toString(),
            "frmMainForm Form \"MainForm\" 0,0 367x564 menu cmsMain topmost keypreview fixed "
            "nominimize nomaximize");
  EXPECT_EQ(form.name(), "frmMainForm");
  EXPECT_EQ(form.text(), "MainForm");
  EXPECT_EQ(form.bounds(), (Rect{0, 0, 367, 564}));
  // The design size constants must agree with the form's actual bounds of 367 by 564.
  EXPECT_EQ(form.bounds().width, kPanelDesignWidth);
  EXPECT_EQ(form.bounds().height, kPanelDesignHeight);
  EXPECT_TRUE(form.topMost());
  EXPECT_TRUE(form.keyPreview);
  EXPECT_FALSE(form.resizable);
  EXPECT_FALSE(form.minimizeBox);
  EXPECT_FALSE(form.maximizeBox);
  EXPECT_EQ(form.contextMenu(), "cmsMain");
}

TEST_F(PanelForm, ControlsOnTheWindowMatchTheDesignTable) {
  expectLines(linesOf(form, ""), lines(kWindowControls));
}

// Selected index 0 is tp2, the "Default" page, and tp1 has no context menu, shown by the empty
// string.
TEST_F(PanelForm, TabControlHasTwoPagesDefaultFirst) {
  expectLines(linesOf(form, "tcMain"), lines(kPages));
  const auto& tabs = form.get<TabControl>("tcMain");
  EXPECT_EQ(tabs.pageCount(), 2);
  EXPECT_EQ(tabs.selectedIndex(), 0);
  EXPECT_EQ(form.get<TabPage>("tp2").padding, 3);
  EXPECT_EQ(form.get<TabPage>("tp1").contextMenu(), "");
}

TEST_F(PanelForm, PageDefaultMatchesTheDesignTable) {
  expectLines(linesOf(form, "tp2"), lines(kPageDefault));
}

TEST_F(PanelForm, PageBothSidesMatchesTheDesignTable) {
  expectLines(linesOf(form, "tp1"), lines(kPageBothSides));
}

// The menus are collected in form order, so this pins their sequence as well as their names.
TEST_F(PanelForm, MenusHoldTheirItemsInOrder) {
  std::vector<std::string> menus;
  for (const auto& control : form.controls())
    if (control->kind() == ControlKind::ContextMenu) menus.push_back(control->name());
  EXPECT_EQ(menus, (std::vector<std::string>{"cmsMain", "contextMenuStrip1", "cmsTab2", "cmsTools",
                                             "cmsHelp"}));

  std::vector<std::string> actual;
  for (const std::string& menu : menus) {
    // Every menu sits directly on the window, which is why linesOf drops them by kind rather than
    // by parent.
    EXPECT_EQ(form.get<ContextMenu>(menu).parent(), "");
    for (const auto& control : form.controls()) {
      if (control->parent() != menu) continue;
      const auto& item = form.get<MenuItem>(control->name());
      // The row format matches the one built from kMenus below, so the two lists compare line by
      // line.
      actual.push_back(menu + " " + item.name() + " \"" + item.text() + "\" " +
                       (item.checked() ? "on" : "off"));
    }
  }
  std::vector<std::string> expected;
  for (const MenuRow& row : kMenus)
    expected.push_back(std::string(row.menu) + " " + row.item + " \"" + row.text + "\" " +
                       (row.checked ? "on" : "off"));
  expectLines(actual, expected);
  // The caption has two spaces between its words, and this is checked verbatim.
  EXPECT_EQ(form.get<MenuItem>("showTesterSpeedcmsMain").text(), "Show  Tester Speed");
}

// Every control of the window is one of the tables above: nothing more, nothing less.
TEST_F(PanelForm, HoldsExactlyTheDesignedControls) {
  // A multiset makes a duplicated name count twice instead of collapsing. Each table line gives
  // its control name, the text up to the first space.
  std::multiset<std::string> expected;
  for (const char* table : {kWindowControls, kPages, kPageDefault, kPageBothSides})
    for (const std::string& line : lines(table)) expected.insert(line.substr(0, line.find(' ')));
  // A set so each menu name is added once, although several rows share it.
  std::set<std::string> menus;
  for (const MenuRow& row : kMenus) {
    menus.insert(row.menu);
    expected.insert(row.item);
  }
  expected.insert(menus.begin(), menus.end());
  std::multiset<std::string> actual;
  for (const auto& control : form.controls()) actual.insert(control->name());
  EXPECT_EQ(actual, expected);
  // 15 window controls, 2 pages, 25 and 43 page controls, 5 menus and 28 items make 118.
  EXPECT_EQ(form.controls().size(), 15u + 2u + 25u + 43u + 5u + 28u);
}

TEST_F(PanelForm, NamesAreUniqueAndEveryParentAndMenuExists) {
  // The form's own name is put in first, so no control may reuse it.
  std::set<std::string> names{form.name()};
  for (const auto& control : form.controls()) {
    const std::string& name = control->name();
    EXPECT_TRUE(names.insert(name).second) << "two controls named " << name;
    // A lookup by name must return this very control, not another one with the same name.
    EXPECT_EQ(form.find(name), control.get()) << name;
    // What each kind of control may sit in.
    ControlKind container = ControlKind::Form;
    if (!control->parent().empty()) {
      const Control* parent = form.find(control->parent());
      ASSERT_NE(parent, nullptr) << name << " in " << control->parent();
      container = parent->kind();
    }
    // Pages must sit in a TabControl, items in a ContextMenu, and menus and the TabControl
    // directly on the window. Every other kind sits on the window or a page.
    switch (control->kind()) {
      case ControlKind::TabPage: EXPECT_EQ(container, ControlKind::TabControl) << name; break;
      case ControlKind::MenuItem: EXPECT_EQ(container, ControlKind::ContextMenu) << name; break;
      case ControlKind::ContextMenu:
      case ControlKind::TabControl: EXPECT_EQ(container, ControlKind::Form) << name; break;
      default:
        EXPECT_TRUE(container == ControlKind::Form || container == ControlKind::TabPage) << name;
    }
  }
  // The list includes the form itself, so the window's own cmsMain reference is checked along with
  // the controls'.
  for (const Control* control : [&] {
         std::vector<const Control*> all{&form};
         for (const auto& c : form.controls()) all.push_back(c.get());
         return all;
       }()) {
    if (control->contextMenu().empty()) continue;
    const Control* menu = form.find(control->contextMenu());
    ASSERT_NE(menu, nullptr) << control->name();
    EXPECT_EQ(menu->kind(), ControlKind::ContextMenu) << control->name();
  }
}

// The step is given as text and parsed with Decimal::parse, so for example 0.01 is compared as a
// Decimal.
struct NumberSpot {
  const char* name;
  int minimum;
  int maximum;
  const char* step;
  int decimals;
  const char* text;
};

TEST_F(PanelForm, NumberBoxesHaveTheirRangesStepsAndDecimals) {
  // A sample of boxes from both pages covers each range, step and decimals pattern found in the
  // tables.
  const NumberSpot spots[] = {
      {"nudPending", 0, 99999, "1", 5, "0.00000"},   {"nudLot", 0, 100, "0.01", 2, "0.00"},
      {"nudRisk", 0, 100, "0.1", 1, "0.0"},          {"nudSL", 0, 99999, "1", 5, "0.00000"},
      {"nudSlippage", 0, 9999, "1", 0, "0"},         {"nudMaxSpread", 0, 9999, "1", 0, "0"},
      {"nudPendingSell", 0, 100, "1", 5, "0.00000"}, {"nudPendingBuy", 0, 100, "1", 5, "0.00000"},
      {"nudLotBuy", 0, 100, "0.01", 2, "0.00"},      {"nudRiskSell", 0, 100, "0.1", 1, "0.0"},
      {"nudTPBuy", 0, 99999, "1", 5, "0.00000"},     {"nudMaxSpreadSell", 0, 9999, "1", 0, "0"},
  };
  for (const auto& spot : spots) {
    SCOPED_TRACE(spot.name);
    const auto& box = form.get<NumberBox>(spot.name);
    EXPECT_EQ(box.minimum(), Decimal(spot.minimum));
    EXPECT_EQ(box.maximum(), Decimal(spot.maximum));
    EXPECT_EQ(box.increment(), *Decimal::parse(spot.step));
    EXPECT_EQ(box.decimals(), spot.decimals);
    EXPECT_TRUE(box.value().isZero());
    // The text shows the value with the box's decimals, so two places give "0.00".
    EXPECT_EQ(box.text(), spot.text);
    // No box may start in edit mode.
    EXPECT_FALSE(box.isEditing());
  }
}

TEST_F(PanelForm, FontsColoursAndToolTips) {
  struct FontSpot {
    const char* name;
    double size;
    bool bold;
  };
  for (const auto& spot : std::initializer_list<FontSpot>{
           {"lblLastTick", 9, true}, {"btnOpenBoth", 9, true}, {"lblSpread", 12, false},
           {"lblSpreadTab2", 12, false}, {"lblSumPL", 8.25, true}, {"lblSumLots", 8.25, true},
           {"lblSumPLTab2", 8.25, true}, {"lblSumLotsTab2", 8.25, true}, {"btnCloseAll", 8.25, false},
           {"cbPin", 8.25, false}}) {
    // Controls with no font in their table line, such as btnCloseAll and cbPin, read 8.25 and not
    // bold.
    EXPECT_EQ(form.get<Control>(spot.name).font(), (Font{spot.size, spot.bold})) << spot.name;
  }

  struct ColourSpot {
    const char* name;
    Color back;
  };
  for (const auto& spot : std::initializer_list<ColourSpot>{
           {"btnSell", {255, 99, 71, 255}}, {"btnSellTab2", {255, 99, 71, 255}},
           {"btnBuy", {0, 255, 127, 255}}, {"btnBuyTab2", {0, 255, 127, 255}},
           {"btnOpenBoth", {255, 215, 0, 255}}, {"lblSpread", {255, 255, 255, 0}},
           {"lblSpreadTab2", {255, 255, 255, 0}}}) {
    // A three-part colour in a table line reads back with 255 as its fourth part, while the spread
    // labels carry an explicit 0.
    EXPECT_EQ(form.get<Control>(spot.name).backColor(), spot.back) << spot.name;
  }

  // The four header buttons are flat with a zero-width border, while btnCloseAll keeps the normal
  // style.
  for (const char* name : {"btnView", "btnTools", "btnHelp", "btnScreenshot"}) {
    const auto& button = form.get<Button>(name);
    EXPECT_TRUE(button.flat) << name;
    EXPECT_EQ(button.borderSize, 0) << name;
    EXPECT_EQ(button.borderColor(), (Color{255, 255, 255, 0})) << name;
  }
  EXPECT_FALSE(form.get<Button>("btnCloseAll").flat);

  // Only controls with a non-empty tip are collected, so the map must hold exactly these six.
  std::map<std::string, std::string> tips;
  for (const auto& control : form.controls())
    if (!control->toolTip().empty()) tips[control->name()] = control->toolTip();
  EXPECT_EQ(tips, (std::map<std::string, std::string>{
                      {"lblSpread", "Spread"},
                      {"lblSpreadTab2", "Spread"},
                      {"lblSumPL", "Profit in currency (in points)"},
                      {"lblSumPLTab2", "Profit in currency (in points)"},
                      {"lblSumLots", "Sum lots (nr of opened positions)"},
                      {"lblSumLotsTab2", "Sum lots (nr of opened positions)"},
                  }));
}

TEST_F(PanelForm, OnlyTheDesignedControlsAreTabStops) {
  std::set<std::string> stops;
  for (const auto& control : form.controls())
    if (control->tabStop()) stops.insert(control->name());
  // The set is exact: 21 number boxes, 3 text boxes, cmbLotMode, the three Preview check boxes,
  // cbPin and the four header buttons.
  EXPECT_EQ(stops, (std::set<std::string>{
                       "nudPending", "nudLot", "nudRisk", "nudSL", "nudTP", "nudSlippage",
                       "nudMaxSpread", "nudPendingSell", "nudPendingBuy", "nudLotSell",
                       "nudLotBuy", "nudRiskSell", "nudRiskBuy", "nudSLSell", "nudSLBuy",
                       "nudTPSell", "nudTPBuy", "nudSlippageSell", "nudSlippageBuy",
                       "nudMaxSpreadSell", "nudMaxSpreadBuy", "tbComment", "tbCommentSell",
                       "tbCommentBuy", "cmbLotMode", "cbPreview", "cbPreviewSellTab2",
                       "cbPreviewBuyTab2", "cbPin", "btnView", "btnTools", "btnHelp",
                       "btnScreenshot"}));
}

TEST_F(PanelForm, StartsWithNothingSelectedAndOnlyTheWindowCheckBoxesChecked) {
  for (const auto& control : form.controls()) {
    // No combo box starts with a selection, which the index -1 shows.
    if (auto* list = dynamic_cast<const ComboBox*>(control.get())) {
      EXPECT_EQ(list->selectedIndex(), -1) << list->name();
    }
    if (auto* check = dynamic_cast<const CheckBox*>(control.get())) {
      // Only the two window check boxes start checked, and every check box has autoSize on.
      bool expected = check->name() == "cbAlwaysOnTop" || check->name() == "cbPin";
      EXPECT_EQ(check->checked(), expected) << check->name();
      EXPECT_TRUE(check->autoSize) << check->name();
    }
    // Every control starts visible and enabled, whatever its kind.
    EXPECT_TRUE(control->visible()) << control->name();
    EXPECT_TRUE(control->enabled()) << control->name();
  }
  // The table's "step 1/5" sets the small change to 1 and the large change to 5.
  const auto& speed = form.get<Slider>("tbSpeed");
  EXPECT_EQ(speed.value(), 5);
  EXPECT_EQ(speed.minimum(), 0);
  EXPECT_EQ(speed.maximum(), 10);
  EXPECT_EQ(speed.smallChange, 1);
  EXPECT_EQ(speed.largeChange, 5);
  EXPECT_EQ(speed.tickFrequency, 1);
  EXPECT_EQ(form.get<ComboBox>("cmbSLTab2").items(),
            (std::vector<std::string>{"Points", "Price", "Cash"}));
}

// Panels of different charts live side by side: each build is a world of its own.
TEST(PanelFormBuild, EachBuildIsIndependent) {
  // The second form is built before the first is changed and the third after, so neither order may
  // leak changes from the first.
  auto first = buildPanelForm();
  auto second = buildPanelForm();
  first->get<NumberBox>("nudLot").setValue(*Decimal::parse("0.25"));
  first->get<TabControl>("tcMain").setSelectedIndex(1);
  first->get<MenuItem>("tsmiShowLot").setChecked(false);
  auto third = buildPanelForm();
  for (const Form* form : {second.get(), third.get()}) {
    EXPECT_EQ(form->get<NumberBox>("nudLot").text(), "0.00");
    EXPECT_EQ(form->get<TabControl>("tcMain").selectedIndex(), 0);
    EXPECT_TRUE(form->get<MenuItem>("tsmiShowLot").checked());
  }
  EXPECT_EQ(first->get<NumberBox>("nudLot").text(), "0.25");
  EXPECT_EQ(first->get<TabControl>("tcMain").selectedIndex(), 1);
}

}  // namespace
