// The panel's buttons and the key bindings that stand for them.

#include "core/frmMainForm.h"

#include <string_view>

namespace ztm {

namespace {

using Operation = void (frmMainForm::*)();

// Pairs a form control's name with the member it runs. The same member may appear under several
// names.
struct ButtonOperation {
  std::string_view button;
  Operation operation;
};

// One table for clicks and key bindings, so a binding does exactly what its button does.
constexpr ButtonOperation kButtonOperations[] = {
    {"btnSell", &frmMainForm::requestSell},
    {"btnSellTab2", &frmMainForm::requestSell},
    {"btnBuy", &frmMainForm::requestBuy},
    {"btnBuyTab2", &frmMainForm::requestBuy},
    {"btnOpenBoth", &frmMainForm::requestOpenBoth},
    {"btnCloseAll", &frmMainForm::requestCloseAll},
    {"btnCloseSell", &frmMainForm::requestCloseSell},
    {"btnCloseBuy", &frmMainForm::requestCloseBuy},
    {"btnClosePendingSell", &frmMainForm::requestClosePendingSell},
    {"btnClosePendingBuy", &frmMainForm::requestClosePendingBuy},
    {"btnScreenshot", &frmMainForm::takeScreenshot},
};

// Walks the table in order and returns the first entry whose name matches. Returns null for a name
// in no entry, which runShortcuts then skips.
Operation operationOf(std::string_view button) {
  for (const ButtonOperation& entry : kButtonOperations) {
    if (entry.button == button) return entry.operation;
  }
  return nullptr;
}

}  // namespace

void frmMainForm::connectButtons() {
  for (const ButtonOperation& entry : kButtonOperations) {
    // The member pointer is captured by value, so each handler calls its operation directly
    // without looking the name up again.
    form_->get<ui::Button>(entry.button).clicked.connect([this, operation = entry.operation] {
      (this->*operation)();
    });
  }
  form_->keyDown.connect([this](const ui::KeyInput& key) { runShortcuts(key); });
}

void frmMainForm::runShortcuts(const ui::KeyInput& key) {
  // Carries the repeat flag as well, so the shortcut handler can tell a held key from a fresh
  // press.
  ui::KeyPress press = ui::keyPressFromVirtualKey(key.virtualKey, key.alt, key.control, key.shift);
  press.repeat = key.repeat;
  const ui::ShortcutOutcome outcome = ui::handleShortcutKey(lShortcuts, press);
  for (ui::ShortcutAction action : outcome.actions) {
    // An action whose button name matches no table entry does nothing.
    if (Operation operation = operationOf(ui::shortcutButtonName(action))) (this->*operation)();
  }
  if (outcome.clearFocus) form_->clearFocus();
}

}  // namespace ztm
