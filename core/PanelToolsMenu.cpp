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

namespace {

// The options and the presets window: made on the UI thread, shown modally, owning their
// questions.
template <class Window, class Host>
void showOwned(Host& host, PanelView& view) {
  Window window(host);
  view.showModal(window.form(), [&window](WindowHandle handle) { window.setOwner(handle); });
}

}  // namespace

void frmMainForm::showOptions() {
  showModalOnUi("OptionsForm", [](frmMainForm& panel, PanelView& view) {
    showOwned<OptionsForm>(panel.optionsHost(), view);
  });
}

void frmMainForm::showPresets() {
  showModalOnUi("Presets", [](frmMainForm& panel, PanelView& view) {
    showOwned<Presets>(panel.presetsHost(), view);
  });
}

void frmMainForm::showModalOnUi(std::string_view source, void (*show)(frmMainForm&, PanelView&)) {
  life_.post([this, source, show] {
    PanelView* view = life_.view();
    if (!view) return;
    try {
      show(*this, *view);
    } catch (...) {
      showFailure(source, std::string(source) + ": " +
                              describeFailure(std::current_exception(), source));
    }
  });
}

}  // namespace ztm
