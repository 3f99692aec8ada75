// The Tools menu: the order table, the options window and the presets window.

#include "base/Failure.h"
#include "core/frmMainForm.h"
#include "ui/options/OptionsForm.h"
#include "ui/presets/Presets.h"

namespace ztm {

void frmMainForm::connectToolsMenu() {
  // Posted, as the other windows: the click's own handlers finish before the table changes.
  form_->get<ui::MenuItem>("orderTableToolStripMenuItem").clicked.connect([this] {
    post([self = weak_from_this()] {
      if (auto panel = self.lock()) panel->toggleOrderTable();
    });
  });
  form_->get<ui::MenuItem>("tradeOptionsToolStripMenuItem").clicked.connect([this] {
    showOptions();
  });
  form_->get<ui::MenuItem>("presetsToolStripMenuItem").clicked.connect([this] { showPresets(); });
}

void frmMainForm::showOptions() {
  post([self = weak_from_this()] {
    auto panel = self.lock();
    if (!panel || !panel->view_) return;
    try {
      OptionsForm options(*panel);
      panel->view_->showModal(options.form(),
                              [&options](WindowHandle window) { options.setOwner(window); });
    } catch (...) {
      const std::string failure = describeFailure(std::current_exception(), "OptionsForm");
      panel->showFailure("OptionsForm", "OptionsForm: " + failure);
    }
  });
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
