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

// Posted, so that the box's loop never runs inside the click's own handlers, whose window may
// go while the box is open.
void frmMainForm::showAbout() {
  life_.post([this] {
    PanelView* view = life_.view();
    if (!view) return;
    std::unique_ptr<ui::Form> about = ui::buildAboutForm();
    about->setTopMost(form_->topMost());
    const Platform& platform = platform_;
    about->get<ui::Label>("linkLabel2").clicked.connect([&platform] {
      platform.browser.open(productPageAddress(platform.culture.name()));
    });
    about->get<ui::Label>("linkLabel1").clicked.connect([&platform] {
      platform.browser.open(homePageAddress(platform.culture.name()));
    });
    view->showModal(*about, {});
  });
}

}  // namespace ztm
