#pragma once
// The three menu buttons of the panel's top strip.

#include "ui/controls/Form.h"

namespace ztm::ui {

// Clicking `btnView`, `btnTools` or `btnHelp` shows `cmsMain`, `cmsTools` or `cmsHelp` under it.
// The connections live as long as the form.
void connectPanelMenus(Form& form);

}  // namespace ztm::ui
