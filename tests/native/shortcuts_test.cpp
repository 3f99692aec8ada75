/*
 * Tests cover the panel's keyboard shortcuts: naming a virtual key, reducing that name to the form
 * a binding stores, fitting a binding's modifier code against the held modifiers, mapping list
 * positions to actions, and handleShortcutKey. That last function takes a shortcut list and one
 * KeyPress and returns the actions to run, plus whether the focus should be cleared. The lists
 * follow the shape shortcutList builds: position 0 is the master switch and positions 1 to 8 are
 * bindings in the order of the actions. The matching tests switch a few positions on with
 * setBinding and compare whole action vectors, so the order of the results is checked too.
 */
#include "ui/panel/Shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ztm::ui {
namespace {

using A = ShortcutAction;
namespace sk = specialKeys;

// The table test shows keyPressFromVirtualKey names this code "Enter".
constexpr unsigned kVkReturn = 0x0D;

// This builds a KeyPress from a name directly, bypassing the virtual-key table, so tests can feed
// names that table never gives, such as "Return", " Enter " or blanks.
KeyPress press(std::string name, bool alt = false, bool control = false, bool shift = false) {
  return KeyPress{std::move(name), alt, control, shift};
}

// Nine entries, master on, every binding switched off and keyless until a test sets it.
std::vector<Shortcut> shortcutList(bool master = true) {
  // The master entry is on by default, so a test only has to switch on the bindings it needs. With
  // master false, nothing may run.
  std::vector<Shortcut> list{Shortcut(master, "useShortcuts", sk::none, "")};
  for (int position = 1; position < kShortcutCount; ++position) {
    list.emplace_back(false, "ActionName", sk::none, "");
  }
  return list;
}

void setBinding(std::vector<Shortcut>& list, int position, std::int32_t specialKey,
                std::string key) {
  // This replaces the whole entry and switches it on. position indexes the vector unchecked, so it
  // must lie below the list size.
  list[static_cast<std::size_t>(position)] =
      Shortcut(true, "ActionName", specialKey, std::move(key));
}

TEST(ShortcutKeyName, TheDRuleAndBlanks) {
  struct Case {
    const char* platformName;
    const char* expected;
  };
  // Blanks are trimmed first, then a leading "D" is dropped when anything follows it, so "  D5 "
  // gives "5" and "D" stays "D". The same rule turns "Delete" into "elete" and "Down" into "own",
  // so those names never equal a binding spelled in full.
  const Case cases[] = {
      {"D0", "0"},
      {"D1", "1"},
      {"D9", "9"},
      {"D", "D"},
      {"A", "A"},
      {"Z", "Z"},
      {"F1", "F1"},
      {"F24", "F24"},
      {"  D5 ", "5"},
      {" S ", "S"},
      {"NumPad1", "NumPad1"},
      {"Delete", "elete"},
      {"Down", "own"},
      {"Decimal", "ecimal"},
      {"Divide", "ivide"},
      {"Enter", "Enter"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortcutKeyName(c.platformName), c.expected) << '"' << c.platformName << '"';
  }
}

TEST(ShortcutKeys, VirtualKeysGetTheirPlatformNames) {
  struct Case {
    unsigned virtualKey;
    const char* name;
  };
  // Codes with no entry, such as 0x00, 0xFF and 0x1234, give an empty name.
  const Case cases[] = {
      {0x30, "D0"},        {0x31, "D1"},      {0x39, "D9"},      {0x41, "A"},       {0x53, "S"},
      {0x5A, "Z"},         {0x60, "NumPad0"}, {0x61, "NumPad1"}, {0x69, "NumPad9"}, {0x70, "F1"},
      {0x7B, "F12"},       {0x87, "F24"},     {0x0D, "Enter"},   {0x1B, "Escape"},  {0x20, "Space"},
      {0x2E, "Delete"},    {0x28, "Down"},    {0x6E, "Decimal"}, {0x6B, "Add"},     {0x12, "Menu"},
      {0xBE, "OemPeriod"}, {0x00, ""},        {0xFF, ""},        {0x1234, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyPressFromVirtualKey(c.virtualKey, false, false, false).keyName, c.name)
        << std::hex << c.virtualKey;
  }
}

TEST(ShortcutKeys, ModifierStateIsCarried) {
  // The three bits walk all eight alt, control and shift combinations.
  for (int bits = 0; bits < 8; ++bits) {
    const bool alt = bits & 1, control = bits & 2, shift = bits & 4;
    const KeyPress result = keyPressFromVirtualKey(0x42, alt, control, shift);
    EXPECT_EQ(result.keyName, "B");
    EXPECT_EQ(result.alt, alt);
    EXPECT_EQ(result.control, control);
    EXPECT_EQ(result.shift, shift);
  }
}

// Over every virtual key: only the main-keyboard digits can equal a digit binding and only the
// letter keys a letter binding; keypad keys never equal either.
TEST(ShortcutKeys, OnlyMainDigitsAndLettersGiveOneCharacterNames) {
  for (unsigned vk = 0; vk < 256; ++vk) {
    const std::string name =
        shortcutKeyName(keyPressFromVirtualKey(vk, false, false, false).keyName);
    if (vk >= 0x30 && vk <= 0x39) {
      EXPECT_EQ(name, std::string(1, static_cast<char>('0' + vk - 0x30)));
    } else if (vk >= 0x41 && vk <= 0x5A) {
      EXPECT_EQ(name, std::string(1, static_cast<char>('A' + vk - 0x41)));
    } else {
      // Every other name, including the empty name of an unmapped code, must not be one character
      // long, or it could collide with a digit or letter binding.
      EXPECT_NE(name.size(), 1u) << std::hex << vk << " " << name;
    }
  }
}

TEST(ShortcutModifiers, EveryCodeAgainstEveryCombination) {
  // Bits of the expected mask: combination alt + 2*control + 4*shift fits.
  struct Case {
    std::int32_t code;
    unsigned fitsMask;
  };
  // Bit n of the mask stands for the combination n = alt + 2*control + 4*shift. For example, alt's
  // 0b10101010 sets every odd n, which is every combination with alt held whatever else is down,
  // and ctrlShift's 0b11000000 sets n=6 and n=7. Codes outside the named ones (-1, 5, 1000) fit
  // everything, like none.
  const Case cases[] = {
      {sk::none, 0xFF},
      {sk::alt, 0b10101010},        // alt held
      {sk::ctrl, 0b11001100},       // control held
      {sk::shift, 0b11110000},      // shift held
      {sk::ctrlShift, 0b11000000},  // control and shift, alt or not
      {-1, 0xFF},
      {5, 0xFF},
      {1000, 0xFF},
  };
  for (const Case& c : cases) {
    for (unsigned combination = 0; combination < 8; ++combination) {
      const bool expected = (c.fitsMask >> combination) & 1;
      EXPECT_EQ(modifiersFit(c.code, combination & 1, combination & 2, combination & 4), expected)
          << "code " << c.code << " alt " << (combination & 1) << " ctrl "
          << ((combination >> 1) & 1) << " shift " << ((combination >> 2) & 1);
    }
  }
}

TEST(ShortcutModifiers, NamesByIndex) {
  // The names are indexed by the code itself, so the order of the codes must match the table.
  EXPECT_EQ(kSpecialKeyNames[sk::none], "NONE");
  EXPECT_EQ(kSpecialKeyNames[sk::alt], "ALT");
  EXPECT_EQ(kSpecialKeyNames[sk::ctrl], "CTRL");
  EXPECT_EQ(kSpecialKeyNames[sk::shift], "SHIFT");
  EXPECT_EQ(kSpecialKeyNames[sk::ctrlShift], "CTRL+SHIFT");
}

TEST(ShortcutActions, PositionsNamesAndRequests) {
  struct Case {
    std::size_t position;
    ShortcutAction action;
    const char* name;
    const char* request;
    const char* button;
  };
  // Position 0 is the master switch and has no action. Positions 9 and 1000 fall past the table
  // and map to None with empty names.
  const Case cases[] = {
      {0, A::None, "", "", ""},
      {1, A::OpenBuy, "OpenBuy", "requestBuy", "btnBuy"},
      {2, A::OpenSell, "OpenSell", "requestSell", "btnSell"},
      {3, A::CloseAll, "CloseAll", "requestCloseAll", "btnCloseAll"},
      {4, A::CloseOpenBuy, "CloseOpenBuy", "requestCloseBuy", "btnCloseBuy"},
      {5, A::CloseOpenSell, "CloseOpenSell", "requestCloseSell", "btnCloseSell"},
      {6, A::ClosePendingBuy, "ClosePendingBuy", "requestClosePendingBuy", "btnClosePendingBuy"},
      {7, A::ClosePendingSell, "ClosePendingSell", "requestClosePendingSell",
       "btnClosePendingSell"},
      {8, A::Screenshot, "Screenshot", "takeScreenshot", "btnScreenshot"},
      {9, A::None, "", "", ""},
      {1000, A::None, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortcutActionAt(c.position), c.action) << c.position;
    EXPECT_EQ(shortcutActionName(c.action), c.name) << c.position;
    EXPECT_EQ(shortcutRequestName(c.action), c.request) << c.position;
    EXPECT_EQ(shortcutButtonName(c.action), c.button) << c.position;
  }
}

TEST(ShortcutRecord, ConstructorTakesFieldsInOrder) {
  const Shortcut shortcut(true, "OpenBuy", sk::alt, "1");
  EXPECT_TRUE(shortcut.useShortcut);
  EXPECT_EQ(shortcut.actionName, "OpenBuy");
  EXPECT_EQ(shortcut.specialKey, 1);
  EXPECT_EQ(shortcut.key, "1");
}

TEST(ShortcutMatching, AltOneOpensBuyOnTheMainKeyboardOnly) {
  auto list = shortcutList();
  setBinding(list, 1, sk::alt, "1");
  struct Case {
    KeyPress key;
    std::vector<ShortcutAction> actions;
  };
  // The alt code still fits when control and shift are held as well. Keypad 1 is named "NumPad1",
  // so it never equals the binding "1".
  const Case cases[] = {
      {keyPressFromVirtualKey(0x31, true, false, false), {A::OpenBuy}},
      {keyPressFromVirtualKey(0x31, false, false, false), {}},
      {keyPressFromVirtualKey(0x31, false, true, true), {}},
      {keyPressFromVirtualKey(0x61, true, false, false), {}},  // keypad 1
      {keyPressFromVirtualKey(0x32, true, false, false), {}},
      {keyPressFromVirtualKey(0x31, true, true, true), {A::OpenBuy}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handleShortcutKey(list, c.key).actions, c.actions)
        << c.key.keyName << " alt " << c.key.alt << " ctrl " << c.key.control << " shift "
        << c.key.shift;
  }
}

// Holding Alt+1 with one-click trading on must open one order, not one per repeat.
TEST(ShortcutMatching, AnAutoRepeatRunsNoBindingButEnterStillEndsTheEdit) {
  // Position 3 has no modifier, so it also fits Alt+1, and both run in position order. A repeated
  // press then runs neither.
  auto list = shortcutList();
  setBinding(list, 1, sk::alt, "1");
  setBinding(list, 3, sk::none, "1");
  setBinding(list, 4, sk::none, "Enter");
  KeyPress held = keyPressFromVirtualKey(0x31, true, false, false);
  EXPECT_EQ(handleShortcutKey(list, held).actions,
            (std::vector<ShortcutAction>{A::OpenBuy, A::CloseAll}));
  held.repeat = true;
  EXPECT_TRUE(handleShortcutKey(list, held).actions.empty());

  // A repeated Enter runs no binding but still asks for the focus to be cleared.
  KeyPress enter = keyPressFromVirtualKey(kVkReturn, false, false, false);
  enter.repeat = true;
  const ShortcutOutcome outcome = handleShortcutKey(list, enter);
  EXPECT_TRUE(outcome.actions.empty());
  EXPECT_TRUE(outcome.clearFocus);
}

TEST(ShortcutMatching, NoneFitsWhateverIsHeld) {
  auto list = shortcutList();
  setBinding(list, 2, sk::none, "1");
  for (int bits = 0; bits < 8; ++bits) {
    // A none binding fits all eight modifier combinations, but the keypad 1 key still does not
    // match it.
    EXPECT_EQ(handleShortcutKey(list, press("D1", bits & 1, bits & 2, bits & 4)).actions,
              std::vector<ShortcutAction>{A::OpenSell})
        << bits;
  }
  EXPECT_TRUE(handleShortcutKey(list, press("NumPad1")).actions.empty());
}

TEST(ShortcutMatching, EveryMatchRunsInPositionOrder) {
  auto list = shortcutList();
  // The bindings are set out of order, yet the results come back in position order: 2 then 7, and
  // with control held, 2, 5 and 7.
  setBinding(list, 7, sk::none, "B");
  setBinding(list, 2, sk::none, "B");
  setBinding(list, 5, sk::ctrl, "B");
  setBinding(list, 4, sk::none, "C");
  EXPECT_EQ(handleShortcutKey(list, press("B")).actions,
            (std::vector<ShortcutAction>{A::OpenSell, A::ClosePendingSell}));
  EXPECT_EQ(handleShortcutKey(list, press("B", false, true)).actions,
            (std::vector<ShortcutAction>{A::OpenSell, A::CloseOpenSell, A::ClosePendingSell}));
}

TEST(ShortcutMatching, CtrlAltBFitsCtrlAndAltBindings) {
  auto list = shortcutList();
  // Holding control and alt fits the ctrl and alt bindings but not shift or ctrlShift. Adding
  // shift makes all four fit.
  setBinding(list, 3, sk::ctrl, "B");
  setBinding(list, 6, sk::alt, "B");
  setBinding(list, 1, sk::shift, "B");
  setBinding(list, 8, sk::ctrlShift, "B");
  EXPECT_EQ(handleShortcutKey(list, keyPressFromVirtualKey(0x42, true, true, false)).actions,
            (std::vector<ShortcutAction>{A::CloseAll, A::ClosePendingBuy}));
  EXPECT_EQ(
      handleShortcutKey(list, keyPressFromVirtualKey(0x42, true, true, true)).actions,
      (std::vector<ShortcutAction>{A::OpenBuy, A::CloseAll, A::ClosePendingBuy, A::Screenshot}));
}

TEST(ShortcutMatching, KeysCompareExactly) {
  // The binding's key is compared as stored: "b" does not match "B", "OWN" does not match "own"
  // from Down, and " S" keeps its blank, so it misses the trimmed "S". F5 is not touched by the D
  // rule, so it matches.
  auto list = shortcutList();
  setBinding(list, 1, sk::none, "b");
  setBinding(list, 2, sk::none, "F5");
  setBinding(list, 3, sk::none, "OWN");
  setBinding(list, 4, sk::none, " S");
  EXPECT_TRUE(handleShortcutKey(list, press("B")).actions.empty());
  EXPECT_EQ(handleShortcutKey(list, keyPressFromVirtualKey(0x74, false, false, false)).actions,
            std::vector<ShortcutAction>{A::OpenSell});
  EXPECT_TRUE(handleShortcutKey(list, keyPressFromVirtualKey(0x28, false, false, false))
                  .actions.empty());  // Down
  EXPECT_TRUE(handleShortcutKey(list, press("S")).actions.empty());
}

TEST(ShortcutMatching, AnEmptyKeyNeverMatches) {
  // An empty binding key never matches, even when the pressed name is empty because the code is
  // unmapped or because the name was only blanks.
  auto list = shortcutList();
  setBinding(list, 1, sk::none, "");
  EXPECT_TRUE(
      handleShortcutKey(list, keyPressFromVirtualKey(0xFF, false, false, false)).actions.empty());
  EXPECT_TRUE(handleShortcutKey(list, press("")).actions.empty());
  EXPECT_TRUE(handleShortcutKey(list, press("  ")).actions.empty());
}

TEST(ShortcutMatching, ScreenshotBindingTakesAScreenshot) {
  auto list = shortcutList();
  setBinding(list, 8, sk::alt, "S");
  EXPECT_EQ(handleShortcutKey(list, press("S", true)).actions,
            std::vector<ShortcutAction>{A::Screenshot});
}

TEST(ShortcutFlags, MasterSwitchAndOwnFlagGateTheBindings) {
  struct Case {
    bool master;
    bool own;
    bool runs;
  };
  // A binding runs only when both the master entry and its own flag are on. All eight positions
  // share Alt+K, so in the case where they run, they all run in order.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                        Case{false, false, false}}) {
    auto list = shortcutList(c.master);
    for (int position = 1; position < kShortcutCount; ++position) {
      setBinding(list, position, sk::alt, "K");
      list[static_cast<std::size_t>(position)].useShortcut = c.own;
    }
    const auto actions = handleShortcutKey(list, press("K", true)).actions;
    if (c.runs) {
      EXPECT_EQ(actions,
                (std::vector<ShortcutAction>{A::OpenBuy, A::OpenSell, A::CloseAll, A::CloseOpenBuy,
                                             A::CloseOpenSell, A::ClosePendingBuy,
                                             A::ClosePendingSell, A::Screenshot}));
    } else {
      EXPECT_TRUE(actions.empty()) << "master " << c.master << " own " << c.own;
    }
  }
}

TEST(ShortcutFlags, OneBindingOffLeavesTheOthers) {
  auto list = shortcutList();
  setBinding(list, 1, sk::none, "X");
  setBinding(list, 2, sk::none, "X");
  setBinding(list, 3, sk::none, "X");
  list[2].useShortcut = false;
  EXPECT_EQ(handleShortcutKey(list, press("X")).actions,
            (std::vector<ShortcutAction>{A::OpenBuy, A::CloseAll}));
}

// The stored defaults: master off, Alt+1 buy switched on. Off must mean off.
TEST(ShortcutFlags, DefaultSetDoesNotTradeUntilShortcutsAreTicked) {
  // Here the alt code is written as the literal 1. With master off, Alt+1 runs nothing. With it
  // on, only position 1 runs, since positions 2 and 3 are bound to "2" and "4".
  std::vector<Shortcut> list{
      {false, "useShortcuts", 0, ""}, {true, "ActionName", 1, "1"},  {true, "ActionName", 1, "2"},
      {true, "ActionName", 1, "4"},   {false, "ActionName", 1, "5"}, {false, "ActionName", 1, "6"},
      {false, "ActionName", 1, "7"},  {false, "ActionName", 1, "8"}, {false, "ActionName", 1, "S"},
  };
  const KeyPress altOne = keyPressFromVirtualKey(0x31, true, false, false);
  EXPECT_TRUE(handleShortcutKey(list, altOne).actions.empty());
  list[0].useShortcut = true;
  EXPECT_EQ(handleShortcutKey(list, altOne).actions, std::vector<ShortcutAction>{A::OpenBuy});
}

TEST(ShortcutLists, ShortOrLongListsAreSafe) {
  // An empty list has no master entry, so nothing runs and nothing faults.
  EXPECT_TRUE(handleShortcutKey({}, press("D1", true)).actions.empty());

  // A list shorter than nine entries still runs the positions it has.
  std::vector<Shortcut> shortList{
      {true, "useShortcuts", 0, ""}, {true, "ActionName", 0, "Q"}, {true, "ActionName", 0, "Q"}};
  EXPECT_EQ(handleShortcutKey(shortList, press("Q")).actions,
            (std::vector<ShortcutAction>{A::OpenBuy, A::OpenSell}));

  auto longList = shortcutList();
  setBinding(longList, 8, sk::none, "Q");
  // Entries past position 8 are ignored even when they are on and match, so only Screenshot runs.
  longList.emplace_back(true, "Extra", sk::none, "Q");
  longList.emplace_back(true, "Extra", sk::none, "Q");
  EXPECT_EQ(handleShortcutKey(longList, press("Q")).actions,
            std::vector<ShortcutAction>{A::Screenshot});

  // Position 0 is the master entry, never a binding, even when it carries a key.
  std::vector<Shortcut> masterWithKey{{true, "useShortcuts", 0, "Q"}};
  EXPECT_TRUE(handleShortcutKey(masterWithKey, press("Q")).actions.empty());
}

TEST(ShortcutEnter, EnterClearsTheFocusWhetherOrNotABindingRan) {
  auto list = shortcutList();
  setBinding(list, 1, sk::none, "1");
  struct Case {
    std::vector<Shortcut> shortcuts;
    KeyPress key;
    bool clearFocus;
  };
  // Enter clears the focus regardless of modifiers, with master off, with an empty list, and when
  // named "Return" or padded with blanks. Other keys, including Escape and the name "E", leave the
  // focus alone.
  const Case cases[] = {
      {list, keyPressFromVirtualKey(kVkReturn, false, false, false), true},
      {list, keyPressFromVirtualKey(kVkReturn, true, true, true), true},
      {shortcutList(false), keyPressFromVirtualKey(kVkReturn, false, false, false), true},
      {{}, keyPressFromVirtualKey(kVkReturn, false, false, false), true},
      {list, press("Return"), true},
      {list, press(" Enter "), true},
      {list, keyPressFromVirtualKey(0x31, false, false, false), false},
      {list, keyPressFromVirtualKey(0x1B, false, false, false), false},
      {list, press("E"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handleShortcutKey(c.shortcuts, c.key).clearFocus, c.clearFocus)
        << '"' << c.key.keyName << '"';
  }
  // A non-Enter key that matches a binding still runs it without clearing the focus.
  EXPECT_EQ(handleShortcutKey(list, keyPressFromVirtualKey(0x31, false, false, false)).actions,
            std::vector<ShortcutAction>{A::OpenBuy});
}

// A binding on Enter itself runs and still ends the edit.
TEST(ShortcutEnter, ABindingOnEnterRunsAndClearsTheFocus) {
  auto list = shortcutList();
  // Binding a key to Enter does not stop Enter from ending the edit, and the bound action runs as
  // well.
  setBinding(list, 3, sk::none, "Enter");
  const auto outcome =
      handleShortcutKey(list, keyPressFromVirtualKey(kVkReturn, false, false, false));
  EXPECT_EQ(outcome.actions, std::vector<ShortcutAction>{A::CloseAll});
  EXPECT_TRUE(outcome.clearFocus);
}

}  // namespace
}  // namespace ztm::ui
