// The panel's trading buttons and the key bindings that stand for them.

#include "support/HostFixture.h"

#include "ui/controls/SimpleControls.h"
#include "ui/panel/Shortcuts.h"

namespace ztm::testing {
namespace {

// Win32 virtual-key codes.
constexpr unsigned kKey1 = 0x31, kKeyB = 0x42, kNumPad1 = 0x61, kEnter = 0x0D, kF5 = 0x74;

// One panel is opened per test and closed in TearDown; the slots record which trading action a
// click or key asked for.
class PanelButtons : public HostFixture {
 protected:
  void SetUp() override {
    // open must report exactly one panel.
    ASSERT_EQ(open(), 1);
    p = panel();
    drainUi(*p);
    // Screenshots taken while opening are discarded, so the screenshot test counts only its own.
    env().screens.take();
  }
  void TearDown() override { close(); }

  // As the user does it: on the panel's UI thread; then until every request has set its slot.
  void onUi(std::function<void()> action) {
    p->post(std::move(action));
    drainUi(*p);
    // Draining the UI thread is not enough: requests set their slots asynchronously, so this waits
    // until none is still running.
    ASSERT_TRUE(eventually([&] { return p->runningRequests() == 0; }));
  }
  // Reading a slot also resets it to 0, so each case starts clean and no result carries into the
  // next one.
  std::vector<int> takeSlots() {
    std::vector<int> values;
    for (int i = 0; i < frmMainForm::kSlotCount; ++i) {
      values.push_back(p->getButtonActionValue(i));
      p->setButtonActionValue(i, 0);
    }
    return values;
  }
  // Builds the expected slot vector, for example only({0, 1}) is 1 in slots 0 and 1 and 0
  // everywhere else; only({}) is all zeros.
  static std::vector<int> only(std::initializer_list<int> slots) {
    std::vector<int> values(frmMainForm::kSlotCount, 0);
    for (int slot : slots) values[slot] = 1;
    return values;
  }
  void press(unsigned key, bool alt = false, bool control = false, bool shift = false,
             bool repeat = false) {
    // The lambda captures by reference, which holds only because onUi runs it before returning.
    onUi([&] { p->form().userKeyDown({key, alt, control, shift, repeat}); });
  }
  // The master switch on and the given bindings; the others empty.
  void bind(std::vector<std::pair<int, ui::Shortcut>> bindings) {
    onUi([&] {
      // Each entry is switched on with no key; the entry at position 0 is the master switch that
      // the last case of the modifiers test turns off.
      p->lShortcuts.assign(ui::kShortcutCount, ui::Shortcut{true, "ActionName", 0, ""});
      for (auto& [position, binding] : bindings) p->lShortcuts[position] = binding;
    });
  }

  std::shared_ptr<frmMainForm> p;
};

TEST_F(PanelButtons, EachTradingButtonSetsItsSlotWithOneClickTrading) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"btnSell", only({0})},         {"btnSellTab2", only({0})},
      {"btnBuy", only({1})},          {"btnBuyTab2", only({1})},
      {"btnOpenBoth", only({0, 1})},  {"btnCloseAll", only({2})},
      {"btnCloseSell", only({3})},    {"btnCloseBuy", only({4})},
      {"btnClosePendingSell", only({5})}, {"btnClosePendingBuy", only({6})},
  };
  for (const auto& [button, slots] : cases) {
    SCOPED_TRACE(button);
    onUi([&] { p->form().get<ui::Button>(button).userClick(); });
    EXPECT_EQ(takeSlots(), slots);
  }
  // One-click trading is on, so no button raises a message.
  EXPECT_TRUE(messages().empty());
}

TEST_F(PanelButtons, ABoundKeyDoesWhatItsButtonDoes) {
  const ui::Shortcut key1{true, "ActionName", ui::specialKeys::none, "1"};
  for (int position = 1; position <= 7; ++position) {
    SCOPED_TRACE(position);
    bind({{position, key1}});
    // The button that each position stands for is found through its action, so the key press and
    // the click can be compared directly.
    const std::string button(ui::shortcutButtonName(ui::shortcutActionAt(position)));
    onUi([&] { p->form().get<ui::Button>(button).userClick(); });
    const std::vector<int> byClick = takeSlots();
    press(kKey1);
    EXPECT_EQ(takeSlots(), byClick);
    // Keeps the test from passing when both the click and the key set nothing.
    EXPECT_NE(byClick, only({}));
  }
}

TEST_F(PanelButtons, ModifiersKeypadAndSwitchesDecideWhetherABindingRuns) {
  const ui::Shortcut altB{true, "ActionName", ui::specialKeys::alt, "B"};
  const ui::Shortcut ctrlB{true, "ActionName", ui::specialKeys::ctrl, "B"};
  const ui::Shortcut plain1{true, "ActionName", ui::specialKeys::none, "1"};
  struct Case {
    const char* name;
    std::vector<std::pair<int, ui::Shortcut>> bindings;
    unsigned key;
    bool alt, control, shift;
    std::vector<int> slots;
  };
  // The extra modifiers are held while pressing: a binding needs its own modifier held, and
  // further ones such as Shift, or Ctrl next to Alt, do not stop it from running.
  const Case cases[] = {
      {"Alt+B runs the Alt binding", {{1, altB}}, kKeyB, true, false, false, only({1})},
      {"B alone does not", {{1, altB}}, kKeyB, false, false, false, only({})},
      {"Ctrl+Alt+B runs both", {{1, altB}, {2, ctrlB}}, kKeyB, true, true, false, only({0, 1})},
      {"the keypad 1 is not 1", {{3, plain1}}, kNumPad1, false, false, false, only({})},
      {"1 with Shift held still fits NONE", {{3, plain1}}, kKey1, false, false, true, only({2})},
      {"a binding switched off", {{3, {false, "ActionName", 0, "1"}}}, kKey1, false, false,
       false, only({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bind(c.bindings);
    press(c.key, c.alt, c.control, c.shift);
    EXPECT_EQ(takeSlots(), c.slots);
  }
  bind({{3, plain1}});
  // The binding itself stays on; only the switch at position 0 is turned off.
  onUi([&] { p->lShortcuts[0].useShortcut = false; });
  press(kKey1);
  EXPECT_EQ(takeSlots(), only({})) << "the master switch is off";
}

// The host resets the slot after each order: every repeat reaching a binding would open another.
TEST_F(PanelButtons, HoldingABoundKeyRunsItsBindingOnce) {
  bind({{1, {true, "ActionName", ui::specialKeys::alt, "1"}}});
  press(kKey1, true);
  EXPECT_EQ(takeSlots(), only({1}));
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The fifth argument marks an auto-repeat, which must not run the binding again.
    press(kKey1, true, false, false, true);
    EXPECT_EQ(takeSlots(), only({})) << repeat;
  }
}

TEST_F(PanelButtons, TheScreenshotBindingTakesAPicture) {
  // Position 8 is the screenshot binding: one picture and no trading slot.
  bind({{8, {true, "ActionName", ui::specialKeys::none, "F5"}}});
  press(kF5);
  EXPECT_EQ(env().screens.take().size(), 1u);
  EXPECT_EQ(takeSlots(), only({}));
}

TEST_F(PanelButtons, EnterClearsTheFocusWhetherOrNotABindingMatched) {
  int cleared = 0;
  // Counts how often the focus is cleared, to separate the Enter handling from the binding lookup.
  p->form().focusCleared.connect([&cleared] { ++cleared; });
  bind({});
  press(kEnter);
  EXPECT_EQ(cleared, 1);
  // A key other than Enter leaves the focus alone.
  press(kKey1);
  EXPECT_EQ(cleared, 1);
  bind({{1, {true, "ActionName", ui::specialKeys::none, "Enter"}}});
  press(kEnter);
  EXPECT_EQ(cleared, 2);
  EXPECT_EQ(takeSlots(), only({1}));
}

}  // namespace
}  // namespace ztm::testing
