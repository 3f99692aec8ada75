/*
 * Turns key presses into panel shortcut actions. keyPressFromVirtualKey names a Win32 virtual key
 * the way the .NET Keys enumeration does and records the modifier states. handleShortcutKey checks
 * that press against the bound shortcuts. Position 0 of the binding list is the master switch, and
 * positions 1 to 8 map through kActionsByPosition to one action each. Each action then has an
 * action name, a request name and a button name. Every binding that matches adds its action, so
 * one press can yield several, and Enter asks for focus to be cleared.
 */
#include "ui/panel/Shortcuts.h"

namespace ztm::ui {

namespace {

// Indexed by position in the shortcut list. Position 0 is None because that entry is the master
// switch that handleShortcutKey reads.
constexpr std::array<ShortcutAction, kShortcutCount> kActionsByPosition = {
    ShortcutAction::None,
    ShortcutAction::OpenBuy,
    ShortcutAction::OpenSell,
    ShortcutAction::CloseAll,
    ShortcutAction::CloseOpenBuy,
    ShortcutAction::CloseOpenSell,
    ShortcutAction::ClosePendingBuy,
    ShortcutAction::ClosePendingSell,
    ShortcutAction::Screenshot};

struct NamedKey {
  unsigned code;
  std::string_view name;
};

// Win32 virtual-key codes with the names .NET's Keys enumeration gives them (same numbers).
// Letters, digits, keypad digits and function keys are ranges, handled in code.
constexpr NamedKey kNamedKeys[] = {
    {0x03, "Cancel"},
    {0x08, "Back"},
    {0x09, "Tab"},
    {0x0C, "Clear"},
    {0x0D, "Enter"},
    {0x10, "ShiftKey"},
    {0x11, "ControlKey"},
    {0x12, "Menu"},
    {0x13, "Pause"},
    {0x14, "Capital"},
    {0x15, "KanaMode"},
    {0x17, "JunjaMode"},
    {0x18, "FinalMode"},
    {0x19, "HanjaMode"},
    {0x1B, "Escape"},
    {0x1C, "IMEConvert"},
    {0x1D, "IMENonconvert"},
    {0x1E, "IMEAccept"},
    {0x1F, "IMEModeChange"},
    {0x20, "Space"},
    {0x21, "PageUp"},
    {0x22, "PageDown"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x29, "Select"},
    {0x2A, "Print"},
    {0x2B, "Execute"},
    {0x2C, "PrintScreen"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x2F, "Help"},
    {0x5B, "LWin"},
    {0x5C, "RWin"},
    {0x5D, "Apps"},
    {0x5F, "Sleep"},
    {0x6A, "Multiply"},
    {0x6B, "Add"},
    {0x6C, "Separator"},
    {0x6D, "Subtract"},
    {0x6E, "Decimal"},
    {0x6F, "Divide"},
    {0x90, "NumLock"},
    {0x91, "Scroll"},
    {0xA0, "LShiftKey"},
    {0xA1, "RShiftKey"},
    {0xA2, "LControlKey"},
    {0xA3, "RControlKey"},
    {0xA4, "LMenu"},
    {0xA5, "RMenu"},
    {0xA6, "BrowserBack"},
    {0xA7, "BrowserForward"},
    {0xA8, "BrowserRefresh"},
    {0xA9, "BrowserStop"},
    {0xAA, "BrowserSearch"},
    {0xAB, "BrowserFavorites"},
    {0xAC, "BrowserHome"},
    {0xAD, "VolumeMute"},
    {0xAE, "VolumeDown"},
    {0xAF, "VolumeUp"},
    {0xB0, "MediaNextTrack"},
    {0xB1, "MediaPreviousTrack"},
    {0xB2, "MediaStop"},
    {0xB3, "MediaPlayPause"},
    {0xB4, "LaunchMail"},
    {0xB5, "SelectMedia"},
    {0xB6, "LaunchApplication1"},
    {0xB7, "LaunchApplication2"},
    {0xBA, "OemSemicolon"},
    {0xBB, "Oemplus"},
    {0xBC, "Oemcomma"},
    {0xBD, "OemMinus"},
    {0xBE, "OemPeriod"},
    {0xBF, "OemQuestion"},
    {0xC0, "Oemtilde"},
    {0xDB, "OemOpenBrackets"},
    {0xDC, "OemPipe"},
    {0xDD, "OemCloseBrackets"},
    {0xDE, "OemQuotes"},
    {0xDF, "Oem8"},
    {0xE2, "OemBackslash"},
    {0xE5, "ProcessKey"},
    {0xF6, "Attn"},
    {0xF7, "Crsel"},
    {0xF8, "Exsel"},
    {0xF9, "EraseEof"},
    {0xFA, "Play"},
    {0xFB, "Zoom"},
    {0xFD, "Pa1"},
    {0xFE, "OemClear"},
};

// Uses the same six characters as isspace in the C locale.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Accepts both names, so a press called "Return" also clears focus.
bool isEnter(std::string_view keyName) { return keyName == "Enter" || keyName == "Return"; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Positions past the table, for example a longer saved list, give None, and handleShortcutKey
// skips those.
ShortcutAction shortcutActionAt(std::size_t position) {
  return position < kActionsByPosition.size() ? kActionsByPosition[position] : ShortcutAction::None;
}

// None, and any value outside the enumerators, falls through to an empty name. The same holds for
// the two functions below.
std::string_view shortcutActionName(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::None:
      return "";
    case ShortcutAction::OpenBuy:
      return "OpenBuy";
    case ShortcutAction::OpenSell:
      return "OpenSell";
    case ShortcutAction::CloseAll:
      return "CloseAll";
    case ShortcutAction::CloseOpenBuy:
      return "CloseOpenBuy";
    case ShortcutAction::CloseOpenSell:
      return "CloseOpenSell";
    case ShortcutAction::ClosePendingBuy:
      return "ClosePendingBuy";
    case ShortcutAction::ClosePendingSell:
      return "ClosePendingSell";
    case ShortcutAction::Screenshot:
      return "Screenshot";
  }
  return "";
}

std::string_view shortcutRequestName(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::None:
      return "";
    case ShortcutAction::OpenBuy:
      return "requestBuy";
    case ShortcutAction::OpenSell:
      return "requestSell";
    case ShortcutAction::CloseAll:
      return "requestCloseAll";
    case ShortcutAction::CloseOpenBuy:
      return "requestCloseBuy";
    case ShortcutAction::CloseOpenSell:
      return "requestCloseSell";
    case ShortcutAction::ClosePendingBuy:
      return "requestClosePendingBuy";
    case ShortcutAction::ClosePendingSell:
      return "requestClosePendingSell";
    case ShortcutAction::Screenshot:
      return "takeScreenshot";
  }
  return "";
}

std::string_view shortcutButtonName(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::None:
      return "";
    case ShortcutAction::OpenBuy:
      return "btnBuy";
    case ShortcutAction::OpenSell:
      return "btnSell";
    case ShortcutAction::CloseAll:
      return "btnCloseAll";
    case ShortcutAction::CloseOpenBuy:
      return "btnCloseBuy";
    case ShortcutAction::CloseOpenSell:
      return "btnCloseSell";
    case ShortcutAction::ClosePendingBuy:
      return "btnClosePendingBuy";
    case ShortcutAction::ClosePendingSell:
      return "btnClosePendingSell";
    case ShortcutAction::Screenshot:
      return "btnScreenshot";
  }
  return "";
}

KeyPress keyPressFromVirtualKey(unsigned virtualKey, bool alt, bool control, bool shift) {
  KeyPress press;
  press.alt = alt;
  press.control = control;
  press.shift = shift;
  // Each range is converted arithmetically. For example, 0x35 becomes "D5", 0x43 "C", 0x63
  // "NumPad3", and 0x70 to 0x87 become "F1" to "F24".
  if (virtualKey >= 0x30 && virtualKey <= 0x39) {
    press.keyName = "D" + std::string(1, static_cast<char>('0' + (virtualKey - 0x30)));
  } else if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
    press.keyName = std::string(1, static_cast<char>('A' + (virtualKey - 0x41)));
  } else if (virtualKey >= 0x60 && virtualKey <= 0x69) {
    press.keyName = "NumPad" + std::to_string(virtualKey - 0x60);
  } else if (virtualKey >= 0x70 && virtualKey <= 0x87) {
    press.keyName = "F" + std::to_string(virtualKey - 0x70 + 1);
  } else {
    // Linear scan of the named keys. A code found in no range and not in the table leaves keyName
    // unassigned.
    for (const NamedKey& named : kNamedKeys) {
      if (named.code == virtualKey) {
        press.keyName = std::string(named.name);
        break;
      }
    }
  }
  return press;
}

std::string shortcutKeyName(std::string_view keyName) {
  std::string_view name = trimmed(keyName);
  // Drops a leading 'D' from names longer than one character, so "D5" compares equal to a binding
  // stored as "5". A lone "D" stays "D".
  if (name.size() > 1 && name.front() == 'D') name.remove_prefix(1);
  return std::string(name);
}

// Only the named modifiers are required, and extra ones held down do not prevent a match. For
// example, an Alt binding still fits when Ctrl is also pressed. Any other specialKey value fits
// every modifier state.
bool modifiersFit(std::int32_t specialKey, bool alt, bool control, bool shift) {
  switch (specialKey) {
    case specialKeys::alt:
      return alt;
    case specialKeys::ctrl:
      return control;
    case specialKeys::shift:
      return shift;
    case specialKeys::ctrlShift:
      return control && shift;
    default:
      return true;
  }
}

bool shortcutMatches(const Shortcut& binding, const KeyPress& press) {
  // An empty key is an unbound slot and never matches, even when the press has no name.
  if (binding.key.empty()) return false;
  return shortcutKeyName(press.keyName) == binding.key &&
         modifiersFit(binding.specialKey, press.alt, press.control, press.shift);
}

ShortcutOutcome handleShortcutKey(const std::vector<Shortcut>& lShortcuts, const KeyPress& press) {
  ShortcutOutcome outcome;
  // Ticked off in the options window means off: the master switch and each binding's own flag.
  const bool enabled = !press.repeat && !lShortcuts.empty() && lShortcuts.front().useShortcut;
  if (enabled) {
    // The loop starts at 1 to skip the master switch. Matching actions are collected in position
    // order, so two bindings on the same key both run.
    for (std::size_t position = 1; position < lShortcuts.size(); ++position) {
      const ShortcutAction action = shortcutActionAt(position);
      const Shortcut& binding = lShortcuts[position];
      // Screenshot runs like btnScreenshot: a trader who bound a key to it expects a picture.
      if (action != ShortcutAction::None && binding.useShortcut &&
          shortcutMatches(binding, press)) {
        outcome.actions.push_back(action);
      }
    }
  }
  // Computed even when shortcuts are disabled or the press repeats, so Enter always asks for focus
  // to be cleared.
  outcome.clearFocus = isEnter(trimmed(press.keyName));
  return outcome;
}

}  // namespace ztm::ui
