// The panel's rows and input rules, joined to the panel's figures.

#include "core/frmMainForm.h"

namespace ztm {

void frmMainForm::connectInputRules() {
  rows_ = std::make_unique<ui::PanelRows>(
      *form_, arguments_.isTesting,
      [this](const std::string& text) { showFailure("PanelRows", text); });
  ui::InputModes::Hooks hooks;
  hooks.figures = [this] {
    const FeedData snapshot = feed();
    return ui::MarketFigures{arguments_.point,  arguments_.digits, arguments_.pointValue,
                             snapshot.bid,      snapshot.ask,      snapshot.equity,
                             snapshot.getBaseCurrencyTicker(convertCFD())};
  };
  hooks.report = [this](const std::string& text) { showFailure("InputModes", text); };
  inputModes_ = std::make_unique<ui::InputModes>(*form_, *rows_, std::move(hooks));
}

void frmMainForm::buildRows() {
  rows_->loadPanelSettings();
  rows_->windowRedraw();
  rows_->followPageChanges();
  // A show/hide item toggles its row when the user chooses it; other items toggle nothing.
  for (const auto& control : form_->controls()) {
    if (auto* item = dynamic_cast<ui::MenuItem*>(control.get())) {
      item->clicked.connect([this, name = item->name()] { toggleRow(name); });
    }
  }
}

void frmMainForm::setFrameSize(int width, int height) {
  if (rows_) rows_->setFrameSize({width, height});
}

bool frmMainForm::toggleRow(std::string_view menuItem) {
  return rows_ && rows_->toggleRow(menuItem);
}

}  // namespace ztm
