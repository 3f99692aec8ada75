// The Tools menu: the order table, the options window and the presets window.

#include "base/Failure.h"
#include "core/frmMainForm.h"
#include "ui/options/OptionsForm.h"
#include "ui/presets/Presets.h"

namespace ztm {

void frmMainForm::connectToolsMenu() {
  // Posted, as the other windows: the click's own handlers finish before the table changes.
  form_->get<ui::MenuItem>("orderTableToolStripMenuItem").clicked.connect([this] {
    life_.post([this] { toggleOrderTable(); });
  });
  form_->get<ui::MenuItem>("tradeOptionsToolStripMenuItem").clicked.connect([this] {
    showOptions();
  });
  form_->get<ui::MenuItem>("presetsToolStripMenuItem").clicked.connect([this] { showPresets(); });
}

void frmMainForm::showOptions() {
  life_.post([this] {
    PanelView* view = life_.view();
    if (!view) return;
    try {
      OptionsForm options(*this);
      view->showModal(options.form(),
                      [&options](WindowHandle window) { options.setOwner(window); });
    } catch (...) {
      const std::string failure = describeFailure(std::current_exception(), "OptionsForm");
      showFailure("OptionsForm", "OptionsForm: " + failure);
    }
  });
}

void frmMainForm::showPresets() {
  life_.post([this] {
    PanelView* view = life_.view();
    if (!view) return;
    try {
      Presets presets(*this);
      view->showModal(presets.form(),
                      [&presets](WindowHandle window) { presets.setOwner(window); });
    } catch (...) {
      showFailure("Presets", "Presets: " + describeFailure(std::current_exception(), "Presets"));
    }
  });
}

}  // namespace ztm
