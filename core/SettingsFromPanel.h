#pragma once
// The lists of a settings set taken from a panel as it stands, in the layout a set stores.
// UI thread.

#include "settings/SettingsValue.h"
#include "ui/panel/Shortcuts.h"

#include <vector>

namespace ztm {

class frmMainForm;

SettingsValue generalSettingsOf(const frmMainForm& panel);
SettingsValue tab1SettingsOf(const frmMainForm& panel);
// The order table's column flags; without the table, `notedColumns` entry by entry as flags.
SettingsValue columnSettingsOf(frmMainForm& panel, const SettingsValue& notedColumns);
SettingsValue shortcutSettingsOf(const std::vector<ui::Shortcut>& shortcuts);
SettingsValue tab2SettingsOf(const frmMainForm& panel);
SettingsValue infoSettingsOf(const frmMainForm& panel);

}  // namespace ztm
