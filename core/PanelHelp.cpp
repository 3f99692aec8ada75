// The Help menu and the About box.

#include "core/WebPages.h"
#include "core/frmMainForm.h"
#include "ui/panel/AboutForm.h"

namespace ztm {

void frmMainForm::connectHelpMenu() {
  form_->get<ui::MenuItem>("userManualToolStripMenuItem").clicked.connect([this] {
    platform_.browser.open(userManualAddress(platform_.culture.name()));
  });
  form_->get<ui::MenuItem>("sampleVideoToolStripMenuItem").clicked.connect([this] {
    platform_.browser.open(sampleVideoAddress());
  });
  form_->get<ui::MenuItem>("aboutToolStripMenuItem").clicked.connect([this] { showAbout(); });
}

void frmMainForm::showAbout() {
  if (!view_) return;
  std::unique_ptr<ui::Form> about = ui::buildAboutForm();
  about->setTopMost(form_->topMost());
  about->get<ui::Label>("linkLabel2").clicked.connect([this] {
    platform_.browser.open(productPageAddress(platform_.culture.name()));
  });
  about->get<ui::Label>("linkLabel1").clicked.connect([this] {
    platform_.browser.open(homePageAddress(platform_.culture.name()));
  });
  view_->showModal(*about);
}

}  // namespace ztm
