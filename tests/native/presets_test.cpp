// The presets window's Load, Save and Delete between the panel and the settings store.

#include "core/SettingsFromPanel.h"
#include "settings/SettingsDefaults.h"
#include "support/HostFixture.h"
#include "support/PanelInputs.h"
#include "support/PanelStoreFixture.h"
#include "ui/ordertable/OrderTableModel.h"
#include "ui/presets/Presets.h"

#include <gmock/gmock.h>

namespace ztm::testing {
namespace {

// Drives a real panel through its UI thread and a Presets window built from the panel's own
// presetsHost(). The helpers act on that window's controls the way a user would. The fixture's
// storedNames, currentFlags and storedSets then check what the store holds.
class PresetsWindow : public PanelStoreFixture {
 protected:
  void openPresets() {
    // Built on the UI thread and kept in presets_, so every later helper acts on the same window.
    onUiThread([this](frmMainForm& p) { presets_ = std::make_unique<Presets>(p.presetsHost()); });
  }
  ui::ComboBox& list() { return presets_->form().get<ui::ComboBox>("cmbLoadSettings"); }
  void click(std::string_view button) {
    // The name is copied into the lambda, so the UI-thread call does not read through the caller's
    // string_view.
    onUiThread([this, name = std::string(button)](frmMainForm&) {
      presets_->form().get<ui::Button>(name).userClick();
    });
  }
  // Selection is by shown text, so tests name sets rather than their places in the list.
  void select(const std::string& name) { list().setSelectedIndex(list().indexOf(name)); }
  void typeName(std::string name) {
    presets_->form().get<ui::TextBox>("tbSaveSettings").setText(std::move(name));
  }
  // Everything a set takes from the panel, as the panel stands.
  SettingsList panelState() {
    // All nine parts are read in one UI-thread call, in the order the store keeps them, so two
    // snapshots compare with ==. The columns are read with a ten-entry list of true passed in.
    SettingsList state;
    onUiThread([&](frmMainForm& p) {
      state = {generalSettingsOf(p),
               tab1SettingsOf(p),
               columnSettingsOf(p, SettingsList(10, SettingsValue(true))),
               p.sltpManagement.get()->toSettingsList(),
               partialClosesToSettingsList(*p.lPartialClose.get()),
               shortcutSettingsOf(p.lShortcuts),
               p.timeManagement.get()->toSettingsList(),
               tab2SettingsOf(p),
               infoSettingsOf(p)};
    });
    return state;
  }
  // take() hands over the dialogs asked since the last call and clears them. Each check therefore
  // sees only the questions from its own step, which is why a loop can expect exactly one each
  // time.
  std::vector<MessageRequest> boxes() { return env().dialogs.take(); }

  std::unique_ptr<Presets> presets_;
};

TEST_F(PresetsWindow, ASavedSetLoadsBackIntoTheSamePanel) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  // The changes reach both pages and the state outside the input controls: menu rows, slider,
  // shortcuts, screenshot, notifications, CFD conversion, SL/TP and partial closes. The round trip
  // therefore covers every part of a set.
  onUiThread([](frmMainForm& p) {
    PanelInputs in(p.form());
    in.check("cbPending").select("cmbPending", 1).set("nudPending", "1.1234");
    in.select("cmbLotMode", 1).set("nudRisk", "2.5").set("nudLot", "0.37");
    in.select("cmbSL", 1).set("nudSL", "1.0987").check("cbTP", false).set("nudSlippage", "7");
    in.check("cbComment").text("tbComment", "swing").check("cbPreview");
    in.page(1).select("cmbPendingTab2", 1).check("cbPendingBuy").set("nudPendingBuy", "1.2");
    in.select("cmbLotModeSell", 2).set("nudRiskSell", "40").set("nudLotBuy", "0.9");
    in.select("cmbTPTab2", 1).set("nudTPBuy", "1.25").check("cbMaxSpreadSell");
    // page(0) brings the panel back to the first page before the last checkbox is set.
    in.check("cbCommentSell").text("tbCommentSell", "sell side").page(0);
    in.check("cbAlwaysOnTop");
    p.rows().toggleRow("tsmiShowSlippage");
    p.rows().toggleRow("showRiskToolStripMenuItem");
    p.rows().toggleRow("showCloseAllcmsMain");
    p.form().get<ui::Slider>("tbSpeed").setValue(3);
    p.lShortcuts[2].key = "B";
    p.lShortcuts[0].useShortcut = true;
    p.Screenshot = ScreenshotManagement(false, "C:\\shots", "Mine");
    p.setNotificationSwitches(false, true, false);
    p.setConvertCFD(false);
    p.sltpManagement.replace(SLTPManagement(true, 11, 12, 13, true, 14, 15, true, -16.5, true, 17.5));
    p.lPartialClose.replace({PartialClose(true, "TP", 30, 25)});
  });
  // This snapshot is what must come back after the load. No message means none of the changes was
  // refused.
  const SettingsList saved = panelState();
  ASSERT_TRUE(messages().empty());

  openPresets();
  typeName("Mine");
  click("btnSaveSettings");
  EXPECT_TRUE(boxes().empty());
  // Loading Default first makes the later equality prove the load rather than an untouched panel.
  select("Default");
  click("btnLoad");
  ASSERT_NE(panelState(), saved) << "the factory set differs everywhere the test changed";
  select("Mine");
  click("btnLoad");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(panelState(), saved);
  EXPECT_EQ(p->getCurrentSettingsName(), "Mine");
  // The load raises slot 7 to 1, as a save does.
  EXPECT_EQ(p->getButtonActionValue(7), 1);
  close();
}

TEST_F(PresetsWindow, SaveWithANewNameAppendsTheSetAndFlagsOnlyIt) {
  ASSERT_EQ(open(), 1);
  openPresets();
  typeName("Scalp");
  click("btnSaveSettings");
  // A new name is appended after the existing sets and becomes the only one flagged current.
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Default", "Scalp"}));
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
  // The window selects the new set and keeps the typed name in its text box.
  EXPECT_EQ(list().selectedItem(), "Scalp");
  EXPECT_EQ(presets_->form().get<ui::TextBox>("tbSaveSettings").text(), "Scalp");
  EXPECT_EQ(panel()->getCurrentSettingsName(), "Scalp");
  EXPECT_EQ(panel()->getButtonActionValue(7), 1);
  // The list at index 2 is stored whole, with 27 entries; the comment text sits at its index 26,
  // as a later test reads it.
  EXPECT_EQ(storedSets()[1].at(2).size(), 27u) << "full-length lists";
  EXPECT_TRUE(boxes().empty());
  close();
}

TEST_F(PresetsWindow, TheToolsMenuOpensItModalFixedOnTopLikeThePanelOwningItsQuestions) {
  ASSERT_EQ(open(), 1);
  // Clear the modal forms recorded while the panel opened.
  env().views.takeModalForms();
  // With the panel always on top, the Presets window must be topmost too.
  onUiThread([](frmMainForm& p) { p.form().get<ui::CheckBox>("cbAlwaysOnTop").setChecked(true); });
  std::string shown;
  // Runs while the window is modal. It records the window's description, then saves "Scalp" twice;
  // the second click finds the name taken and asks.
  env().views.whileModal([&shown](ui::Form& window) {
    shown = window.toString();
    window.get<ui::TextBox>("tbSaveSettings").setText("Scalp");
    window.get<ui::Button>("btnSaveSettings").userClick();
    window.get<ui::Button>("btnSaveSettings").userClick();  // the same name again: asks first
  });
  // Every question is answered No, so the second save changes nothing.
  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::No; });
  onUiThread([](frmMainForm& p) {
    p.form().get<ui::MenuItem>("presetsToolStripMenuItem").userClick();
  });
  onUiThread([](frmMainForm&) {});  // the window opens once the click has returned
  // Stop driving later modal windows.
  env().views.whileModal(nullptr);
  EXPECT_THAT(shown, ::testing::StartsWith("Presets Form \"Presets\" 0,0 261x153"));
  // The window has a fixed size, no minimise or maximise, and is topmost.
  for (const char* flag : {" fixed", " nominimize", " nomaximize", " topmost"}) {
    EXPECT_NE(shown.find(flag), std::string::npos) << flag << " in " << shown;
  }
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Default", "Scalp"}));
  EXPECT_EQ(panel()->getCurrentSettingsName(), "Scalp");
  const auto asked = boxes();
  ASSERT_EQ(asked.size(), 1u);
  // The question is owned by the modal Presets window, not by the panel.
  EXPECT_EQ(asked[0].owner, headless::HeadlessPanelView::kModalWindowHandle);
  close();
}

TEST_F(PresetsWindow, OverwritingAsksFirstAndMovesTheSetToTheEnd) {
  // Default starts as the current set, with Other after it.
  storeSets({markedSet("Default", true), markedSet("Other")});
  ASSERT_EQ(open(), 1);
  openPresets();
  onUiThread([](frmMainForm& p) { PanelInputs(p.form()).text("tbComment", "changed"); });
  const std::string before = readBytes(file_);
  // None: the question could not be shown, which is no permission either.
  for (MessageAnswer answer : {MessageAnswer::None, MessageAnswer::No, MessageAnswer::Yes}) {
    env().dialogs.answerWith([answer](const MessageRequest&) { return answer; });
    select("Default");
    click("btnSaveSettings");  // the name box is empty: the selected set is meant
    const auto asked = boxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text,
              "Settings with the same name already exists. \nDo you want to overwrite them?");
    EXPECT_EQ(asked[0].title, "Save settings");
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked[0].icon, MessageIcon::Question);
    if (answer != MessageAnswer::Yes) {
      EXPECT_EQ(readBytes(file_), before) << "nothing changed";
    }
  }
  // Overwriting drops the old Default and appends the new one. It therefore ends up after Other
  // and stays the only current set.
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Other", "Default"}));
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
  // The panel's changed comment is what was stored.
  EXPECT_EQ(storedSets()[1].at(2).at(26).toText(), "changed");
  close();
}

TEST_F(PresetsWindow, WithoutTheOrderTableTheColumnsOfTheCurrentSetAreKept) {
  SettingsValue current = markedSet("Default", true);
  // Columns 0 and 9 are switched off, so kept columns differ from a freshly filled list.
  current.at(3).at(0) = false;
  current.at(3).at(9) = false;
  storeSets({current});
  ASSERT_EQ(open(), 1);
  openPresets();
  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::Yes; });
  click("btnSaveSettings");  // overwrites the very set whose columns it keeps
  // Drain the overwrite question.
  boxes();
  ASSERT_EQ(storedNames(), std::vector<std::string>{"Default"});
  // With no order table open, the set's columns come back unchanged.
  EXPECT_EQ(storedSets()[0].at(3), current.at(3));

  // With the table open its own columns are saved, and loading the set gives them back.
  ui::ColumnFlags flags{};
  flags.fill(true);
  // Every column group is visible except SL/TP, so the saved flags can be recognised.
  flags[static_cast<int>(ui::ColumnGroup::StopLossTakeProfit)] = false;
  onUiThread([&](frmMainForm& p) {
    p.openOrderTable();
    p.orderTable()->LoadColumnFlags(flags);
  });
  typeName("Columns");
  click("btnSaveSettings");
  // Empty the table's flags, so only the load can bring them back.
  onUiThread([](frmMainForm& p) { p.orderTable()->LoadColumnFlags({}); });
  select("Columns");
  click("btnLoad");
  onUiThread([&](frmMainForm& p) {
    EXPECT_EQ(p.orderTable()->columnFlags(), flags);
    EXPECT_TRUE(p.orderTable()->columnVisible(ui::OrderColumn::Edit)) << "for the open price";
    // Hidden because the SL/TP group's flag is off.
    EXPECT_FALSE(p.orderTable()->columnVisible(ui::OrderColumn::TakeProfit));
  });
  close();
}

TEST_F(PresetsWindow, SaveOutsideTheTesterKeepsTheTesterSpeedPreference) {
  SettingsValue set = markedSet("Default", true);
  // The flag at index 5 of list 1 is set in the stored set; the new set must carry it over.
  set.at(1).at(5) = true;
  storeSets({set});
  ASSERT_EQ(open({"", 0.01, 100, false}), 1);
  openPresets();
  typeName("Live");
  click("btnSaveSettings");
  // The new set has the same flag the stored set had.
  EXPECT_TRUE(storedSets()[1].at(1).at(5).toFlag());
  close();
}

TEST_F(PresetsWindow, AFailedSaveLeavesTheSetItWouldReplace) {
  SettingsValue broken = markedSet("Default", true);
  broken.at(3) = "no columns";  // the current set's columns are noted before anything else
  storeSets({broken, markedSet("Other")});
  ASSERT_EQ(open(), 1);
  ASSERT_TRUE(boxes().empty()) << "the columns are applied only to an open order table";
  openPresets();
  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::Yes; });
  typeName("Other");
  click("btnSaveSettings");
  const auto shown = boxes();
  // First comes the overwrite question, then the error. Its step is 0, because the current set's
  // columns are noted before anything else.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text.rfind("btnSaveSettings_Click0, ", 0), 0u) << shown[1].text;
  // Neither the store nor the window's list changed.
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Default", "Other"}));
  EXPECT_EQ(list().items(), (std::vector<std::string>{"Default", "Other"}));
  close();
}

TEST_F(PresetsWindow, DeleteAsksForOrdinarySetsAndResetsDefault) {
  // "Default" and "default" differ only in case; the lowercase one is current.
  storeSets({markedSet("Default"), markedSet("default", true), markedSet("Swing")});
  ASSERT_EQ(open({"Swing"}), 1);
  openPresets();
  const std::string before = readBytes(file_);

  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::No; });
  // The lowercase set is an ordinary set: deleting it asks first.
  select("default");
  click("btnDelete");
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Do you really want to delete default presets?");
  EXPECT_EQ(shown[0].title, "Delete settings");
  EXPECT_EQ(shown[0].icon, MessageIcon::Question);
  // Answered No, so the file is untouched.
  EXPECT_EQ(readBytes(file_), before) << "No changes nothing";

  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::Yes; });
  select("Swing");
  click("btnDelete");
  boxes();
  // Deleting the current set leaves none flagged, and both the window and the panel fall back to
  // Default.
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"Default", "default"}));
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, false})) << "the current set is gone";
  EXPECT_EQ(list().selectedItem(), "Default");
  EXPECT_EQ(panel()->getCurrentSettingsName(), "Default");
  EXPECT_EQ(panel()->getButtonActionValue(7), 1);
  // Only the name changes; the panel keeps its values.
  EXPECT_EQ(panel()->form().get<ui::TextBox>("tbComment").text(), "Swing") << "the panel keeps its values";

  // Default cannot be deleted: the window says so and resets it to factory values instead.
  select("Default");
  click("btnDelete");
  shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "You cannot delete Default presets.");
  EXPECT_EQ(shown[0].icon, MessageIcon::Information);
  // The reset Default is appended after the other set and made current.
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"default", "Default"}));
  EXPECT_EQ(currentFlags(), (std::vector<bool>{false, true}));
  // Its comment is empty again, since it now holds factory values.
  EXPECT_EQ(storedSets()[1].at(2).at(26).toText(), "") << "factory values";
  EXPECT_EQ(panel()->getCurrentSettingsName(), "Default");
  close();
}

}  // namespace
}  // namespace ztm::testing
