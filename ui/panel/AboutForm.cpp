#include "ui/panel/AboutForm.h"

#include "ui/controls/SimpleControls.h"

#include <string>

namespace ztm::ui {

namespace {

constexpr Color kLinkBlue{0, 0, 255};
constexpr Color kLogoNavy{16, 42, 84};

// Drawn by the program: the product carries no image file.
Picture logo() {
  Picture picture;
  picture.width = 146;
  picture.height = 92;
  picture.background = kLogoNavy;
  picture.texts = {{"ZTM", Font{30, true}, 22, 6, colors::white},
                   {"ZELVAN", Font{10, true}, 46, 64, colors::gold}};
  return picture;
}

}  // namespace

std::string_view productVersion() { return ZTM_VERSION; }

std::unique_ptr<Form> buildAboutForm() {
  auto form = std::make_unique<Form>("AboutForm");
  form->setText("About");
  form->setBounds({0, 0, 186, 218});
  form->resizable = false;
  form->minimizeBox = false;
  form->maximizeBox = false;

  // The logo is shown at its own size and takes no input.
  const Picture image = logo();
  auto& picture = form->add<Button>("pictureBox1", "");
  picture.flat = true;
  picture.borderSize = 0;
  picture.setPicture(image);
  picture.setBounds({20, 12, image.width, image.height});
  picture.setEnabled(false);

  auto& product = form->add<Label>("linkLabel2", "");
  product.autoSize = true;
  product.setText("Zelvan Trade Manager\r\n\r\nVersion " + std::string(productVersion()));
  product.setBounds({37, 114, 110, 39});
  product.setForeColor(kLinkBlue);

  auto& home = form->add<Label>("linkLabel1", "");
  home.autoSize = true;
  home.setText("www.zelvan.example");
  home.setBounds({35, 167, 110, 13});
  home.setForeColor(kLinkBlue);

  auto& notice = form->add<Label>("label3", "");
  notice.autoSize = true;
  notice.setText("Copyright \xC2\xA9 Zelvan");
  notice.setBounds({34, 195, 100, 13});
  return form;
}

}  // namespace ztm::ui
