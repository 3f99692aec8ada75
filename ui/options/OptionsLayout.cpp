/*
 * Builds the options window's control tree at its design values. The form gets a tab control with
 * five pages, each page is filled by a Builder method or the partial-close grid's build, and the
 * Ok and Cancel buttons are added at the top level last. Each control is added by name under a
 * parent added before it; OptionsForm later finds them by these names. Inputs that depend on a
 * check box start disabled.
 */
#include "ui/options/OptionsLayout.h"

#include "ui/controls/ComboBox.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SimpleControls.h"
#include "ui/options/PartialCloseGrid.h"
#include "ui/panel/Shortcuts.h"

#include <string>
#include <utility>
#include <vector>

namespace ztm::ui {

namespace {

// Sizes the pages array and the fixed tab width: 318 / 5 gives 63 pixels per tab.
constexpr int kTabCount = 5;
// With a client height of 407, the bar starts at y 374 and its buttons sit at y 377.
constexpr int kButtonBarHeight = 33;
constexpr Rect kPageBounds{4, 22, 310, 381};
constexpr int kNumberWidth = 72, kNumberHeight = 20;

// Check boxes, radio buttons and labels size themselves to their text; their bounds hold a
// design size that fits it.
Rect textSized(int x, int y, std::string_view text, int extra) {
  // Six pixels per character plus extra, 17 high; "Use" with extra 24 is 3*6+24 = 42 wide.
  return {x, y, static_cast<int>(text.size()) * 6 + extra, 17};
}

class Builder {
 public:
  explicit Builder(Form& form) : form_(form) {}

  void groupBox(const char* name, const char* parent, const char* text, Rect bounds) {
    auto& box = form_.add<GroupBox>(name, parent);
    box.setText(text);
    box.setBounds(bounds);
  }
  CheckBox& checkBox(std::string_view name, std::string_view parent, std::string_view text, int x,
                     int y) {
    auto& box = form_.add<CheckBox>(std::string(name), std::string(parent));
    box.setText(std::string(text));
    box.setBounds(textSized(x, y, text, 24));
    return box;
  }
  void label(const char* name, const char* parent, const char* text, int x, int y) {
    auto& label = form_.add<Label>(name, parent);
    label.autoSize = true;
    label.setText(text);
    label.setBounds(textSized(x, y, text, 0));
  }
  // The range is set before any value, so moneyBox's value is checked against it. The box starts
  // disabled because its check box starts unchecked.
  NumberBox& number(const char* name, const char* parent, int x, int y, int minimum, int maximum) {
    auto& box = form_.add<NumberBox>(name, parent);
    box.setBounds({x, y, kNumberWidth, kNumberHeight});
    box.setRange(minimum, maximum);
    box.setEnabled(false);
    return box;
  }
  Button& button(const char* name, const char* parent, const char* text, Rect bounds) {
    auto& button = form_.add<Button>(name, parent);
    button.setText(text);
    button.setBounds(bounds);
    button.setTabStop(true);
    return button;
  }

  void slTpTab() {
    const char* page = "tpSLManagement";
    groupBox("groupBox1", page, "Trailing Stop", {19, 6, 272, 122});
    checkBox("cbTrailingStop", "groupBox1", "Use", 11, 19);
    label("label1", "groupBox1", "Trailing Start:", 62, 20);
    number("nudTrailingStart", "groupBox1", 186, 18, -999999, 999999);
    label("label2", "groupBox1", "Trailing Distance:", 62, 50);
    number("nudTrailingDistance", "groupBox1", 186, 48, 0, 9999999);
    label("label3", "groupBox1", "Trailing Step:", 62, 85);
    number("nudTrailingStep", "groupBox1", 186, 83, 0, 999999);

    groupBox("groupBox2", page, "Break Even", {19, 138, 272, 85});
    checkBox("cbBreakEven", "groupBox2", "Use", 6, 18);
    label("label5", "groupBox2", "Break Even Start:", 62, 20);
    number("nudBreakEvenStart", "groupBox2", 186, 18, -999999, 999999);
    label("label4", "groupBox2", "Break Even Gain:", 62, 50);
    number("nudBreakEvenDistance", "groupBox2", 186, 50, -999999, 999999);

    groupBox("groupBox3", page, "Global SL/TP (in account currency)", {19, 229, 272, 108});
    checkBox("cbGlobalSL", "groupBox3", "Use Global Stop Loss ", 6, 28);
    // The SL starts at -100 and the TP at 100, with one decimal and a step of 100, inside the
    // ±9999999 range set just before.
    moneyBox(number("nudGlobalSL", "groupBox3", 186, 27, -9999999, 9999999), -100);
    checkBox("cbGlobalTP", "groupBox3", "Use Global Take Profit ", 6, 79);
    moneyBox(number("nudGlobalTP", "groupBox3", 186, 76, -9999999, 9999999), 100);
  }

  void shortcutsTab() {
    const char* page = "tpShortcuts";
    checkBox("cbUseShortcuts", page, "Use Shortcuts", 20, 12);
    // One copy of the names fills every row's list; the index chosen in it is what save stores as
    // the modifier code.
    std::vector<std::string> modifiers(kSpecialKeyNames.begin(), kSpecialKeyNames.end());
    for (const ShortcutRow& row : kShortcutRows) {
      checkBox(row.checkBox, page, row.text, 20, row.checkY);
      auto& list = form_.add<ComboBox>(std::string(row.comboBox), page);
      list.setBounds({144, row.inputY, 115, 21});
      list.setItems(modifiers);
      form_.add<KeyBox>(std::string(row.keyBox), page).setBounds({265, row.inputY, 34, 20});
    }
  }

  void timeTab() {
    const char* page = "tpTimeSettings";
    for (const TimeGroup& group : kTimeGroups) {
      checkBox(group.checkBox, page, group.text, 20, group.y);
      auto& day = form_.add<DatePicker>(std::string(group.datePicker), page);
      // The date picker and hour box sit 23 pixels below their check box and start disabled until
      // it is checked.
      day.setBounds({20, group.y + 23, 132, 20});
      day.setEnabled(false);
      auto& hour = form_.add<HourBox>(std::string(group.hourBox), page);
      hour.setBounds({159, group.y + 23, 61, 20});
      hour.setEnabled(false);
    }
  }

  void infoTab() {
    const char* page = "tpInfo";
    groupBox("groupBox4", page, "Order Settings", {20, 13, 282, 116});
    checkBox("cbOneClick", "groupBox4", "One Click", 23, 19);
    checkBox("cbExecutionInfo", "groupBox4", "Execution Info", 23, 51);
    checkBox("cbErrorInfo", "groupBox4", "Error Info", 23, 85);

    groupBox("gbScreenshot", page, "Screenshot settings", {20, 153, 282, 126});
    // Neither radio is checked at build time; loadScreenshot checks one of them.
    radio("rbScreenshotChart", "Chart", 19, 30);
    radio("rbScreenshotWindow", "Window", 105, 30);
    label("label6", "gbScreenshot", "Name", 20, 61);
    form_.add<TextBox>("tbScreenshotName", "gbScreenshot").setBounds({82, 58, 100, 20});
    label("label7", "gbScreenshot", "Folder", 20, 89);
    form_.add<TextBox>("tbScreenshotFolderName", "gbScreenshot").setBounds({82, 86, 100, 20});
    button("btnChooseScreenshotFolder", "gbScreenshot", "Choose", {201, 84, 75, 23});

    // The tab stop is set on the returned box after its bounds.
    checkBox("cbConvertCFD", page, "Convert account currency price for CFD and Futures", 20, 308)
        .setTabStop(true);
  }

 private:
  static void moneyBox(NumberBox& box, int value) {
    box.setDecimals(1);
    box.setIncrement(100);
    box.setValue(value);
  }
  // Every radio goes into gbScreenshot.
  void radio(const char* name, const char* text, int x, int y) {
    auto& radio = form_.add<RadioButton>(name, "gbScreenshot");
    radio.setText(text);
    radio.setBounds(textSized(x, y, text, 24));
  }

  Form& form_;
};

}  // namespace

std::unique_ptr<Form> buildOptionsForm() {
  auto form = std::make_unique<Form>("OptionsForm");
  form->setText("Options");
  form->setBounds({0, 0, kOptionsClientWidth, kOptionsClientHeight});
  form->resizable = false;
  form->minimizeBox = false;
  form->maximizeBox = false;
  // The named button is the one Escape clicks.
  form->cancelButton = "btnCancel";

  auto& tabs = form->add<TabControl>("tbOptions", "");
  tabs.setBounds({0, 0, kOptionsClientWidth, kOptionsClientHeight});
  tabs.hotTrack = true;
  // Integer division: 318 / 5 = 63.
  tabs.fixedTabWidth = kOptionsClientWidth / kTabCount;
  tabs.setTabStop(true);
  const std::pair<const char*, const char*> pages[kTabCount] = {
      {"tpSLManagement", "SL/TP "},
      {"tpPartialClose", "Partial Close"},
      {"tpShortcuts", "Shortcuts"},
      {"tpTimeSettings", "Time "},
      {"tpInfo", "Info"}};
  // All five pages share the same bounds inside the tab control.
  for (const auto& [name, text] : pages) {
    auto& page = form->add<TabPage>(name, "tbOptions");
    page.setText(text);
    page.setBounds(kPageBounds);
  }

  Builder build(*form);
  build.slTpTab();
  PartialCloseGrid::build(*form, "tpPartialClose");
  build.shortcutsTab();
  build.timeTab();
  build.infoTab();

  // The bar lies over the lower edge of the pages, so its buttons come after the tab control.
  const int barY = kOptionsClientHeight - kButtonBarHeight;
  // The parent "" puts both buttons at the top level beside the tab control, so they are added
  // after it and lie over the pages' lower edge.
  build.button("btnSave", "", "Ok", {4, barY + 3, 75, 23});
  build.button("btnCancel", "", "Cancel", {88, barY + 3, 75, 23});
  return form;
}

}  // namespace ztm::ui
