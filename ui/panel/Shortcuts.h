#pragma once
// Keyboard shortcuts of the panel: the binding record, the modifier codes, and what a key press
// in the panel window starts. The Win32 view only forwards key presses.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {

// Modifier codes of `Shortcut::specialKey`; the options window shows kSpecialKeyNames by index.
namespace specialKeys {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t alt = 1;
inline constexpr std::int32_t ctrl = 2;
inline constexpr std::int32_t shift = 3;
inline constexpr std::int32_t ctrlShift = 4;
}  // namespace specialKeys
inline constexpr std::array<std::string_view, 5> kSpecialKeyNames = {"NONE", "ALT", "CTRL", "SHIFT",
                                                                     "CTRL+SHIFT"};

struct Shortcut {
  bool useShortcut = false;  // position 0: the master switch
  std::string actionName;    // informative only: the position decides the action
  std::int32_t specialKey = specialKeys::none;
  std::string key;

  Shortcut() = default;
  Shortcut(bool useShortcut, std::string actionName, std::int32_t specialKey, std::string key)
      : useShortcut(useShortcut),
        actionName(std::move(actionName)),
        specialKey(specialKey),
        key(std::move(key)) {}
  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// What the binding at a list position runs. Position 0 is the master entry, not a binding.
enum class ShortcutAction {
  None,
  OpenBuy,
  OpenSell,
  CloseAll,
  CloseOpenBuy,
  CloseOpenSell,
  ClosePendingBuy,
  ClosePendingSell,
  Screenshot
};
inline constexpr int kShortcutCount = 9;  // master entry and eight bindings

ShortcutAction shortcutActionAt(std::size_t position);
// "OpenBuy" ... "Screenshot"; "" for None.
std::string_view shortcutActionName(ShortcutAction action);
// The panel operation a binding starts, as the button click would: "requestBuy",
// "requestSell", "requestCloseAll", "requestCloseBuy", "requestCloseSell",
// "requestClosePendingBuy", "requestClosePendingSell", "takeScreenshot"; "" for None.
std::string_view shortcutRequestName(ShortcutAction action);
// The button whose click the binding stands for ("btnBuy" ... "btnScreenshot"); "" for None.
std::string_view shortcutButtonName(ShortcutAction action);

// A key press as the platform's key enumeration names it ("D1", "NumPad1", "A", "F5", "Enter"),
// with the modifiers held.
struct KeyPress {
  std::string keyName;
  bool alt = false, control = false, shift = false;
  bool repeat = false;  // the keyboard's auto-repeat while the key is held
};

// A Win32 virtual-key code with the modifier state (GetKeyState of VK_MENU, VK_CONTROL,
// VK_SHIFT) turned into a KeyPress; a code without a name gives an empty keyName.
KeyPress keyPressFromVirtualKey(unsigned virtualKey, bool alt, bool control, bool shift);

// The name a binding's key is compared with: blanks around it removed, and a leading "D"
// dropped from longer names, so D0 to D9 become 0 to 9.
std::string shortcutKeyName(std::string_view keyName);
// Extra modifiers never prevent a fit; codes outside 1 to 4 fit like NONE. CTRL+SHIFT needs Ctrl
// and Shift and ignores Alt, like every other code.
bool modifiersFit(std::int32_t specialKey, bool alt, bool control, bool shift);
// Key and modifiers only; the enabled flags are handleShortcutKey's concern. An empty key never
// matches.
bool shortcutMatches(const Shortcut& binding, const KeyPress& press);

struct ShortcutOutcome {
  std::vector<ShortcutAction> actions;  // every matching binding, in position order
  bool clearFocus = false;              // Enter ends an edit in progress
};

// What one key press in the panel window starts. Bindings run only while the master switch
// (position 0) and their own flag are on: unticked shortcuts must never trade. An auto-repeat runs
// none: holding a key must not send one order per repeat. The press is never consumed: the
// focused control still receives it.
ShortcutOutcome handleShortcutKey(const std::vector<Shortcut>& lShortcuts, const KeyPress& press);

}  // namespace ztm::ui
