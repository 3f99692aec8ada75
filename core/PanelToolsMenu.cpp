// The Tools menu: the order table and the presets window.

#include "base/Failure.h"
#include "core/frmMainForm.h"
#include "ui/presets/Presets.h"

namespace ztm {

void frmMainForm::connectToolsMenu() {
  // Posted, as the other windows: the click's own handlers finish before the table changes.
  form_->get<ui::MenuItem>("orderTableToolStripMenuItem").clicked.connect([this] {
    post([self = weak_from_this()] {
      if (auto panel = self.lock()) panel->toggleOrderTable();
    });
  });
  form_->get<ui::MenuItem>("presetsToolStripMenuItem").clicked.connect([this] { showPresets(); });
}

void frmMainForm::showPresets() {
  post([self = weak_from_this()] {
    auto panel = self.lock();
    if (!panel || !panel->view_) return;
    try {
      Presets presets(*panel);
      panel->view_->showModal(presets.form(),
                              [&presets](WindowHandle window) { presets.setOwner(window); });
    } catch (...) {
      panel->showFailure("Presets",
                         "Presets: " + describeFailure(std::current_exception(), "Presets"));
    }
  });
}

}  // namespace ztm
