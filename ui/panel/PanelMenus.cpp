/*
 * Connects each top-strip menu button's click to showing its context menu under that button. The
 * lambda copies both names into strings and holds the form by reference.
 */
#include "ui/panel/PanelMenus.h"

#include "ui/controls/SimpleControls.h"

#include <string>
#include <utility>

namespace ztm::ui {

void connectPanelMenus(Form& form) {
  static constexpr std::pair<const char*, const char*> kMenus[] = {
      {"btnView", "cmsMain"}, {"btnTools", "cmsTools"}, {"btnHelp", "cmsHelp"}};
  for (const auto& [button, menu] : kMenus) {
    form.get<Button>(button).clicked.connect(
        [&form, button = std::string(button), menu = std::string(menu)] {
          form.showMenuUnder(menu, button);
        });
  }
}

}  // namespace ztm::ui
