/*
 * Builds the About dialog from a constant table of control rows through buildForm, then gives the
 * logo button a picture drawn in code. productVersion and the version label both read the
 * ZTM_VERSION macro, so the dialog and any caller report the same version text.
 */
#include "ui/panel/AboutForm.h"

#include "ui/controls/FormTable.h"
#include "ui/controls/SimpleControls.h"

namespace ztm::ui {

namespace {

using K = ControlKind;
using namespace design;

constexpr Color kLinkBlue{0, 0, 255};
constexpr Color kLogoNavy{16, 42, 84};
// Shared by logo() and the pictureBox1 row's bounds, so the drawn picture and the button that
// shows it are always the same size.
constexpr int kLogoWidth = 146;
constexpr int kLogoHeight = 92;

// Drawn by the program: the product carries no image file.
Picture logo() {
  Picture picture;
  picture.width = kLogoWidth;
  picture.height = kLogoHeight;
  picture.background = kLogoNavy;
  // Two text items on the navy background; the two numbers after each font place that text inside
  // the picture.
  picture.texts = {{"ZTM", Font{30, true}, 22, 6, colors::white},
                   {"ZELVAN", Font{10, true}, 46, 64, colors::gold}};
  return picture;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr Row kRows[] = {
    {.name = "AboutForm", .kind = K::Form, .parent = "", .text = "About",
     .bounds = {0, 0, 186, 218}, .flags = FixedDialog},
    // The logo is shown at its own size and takes no input.
    {.name = "pictureBox1", .kind = K::Button, .parent = "", .text = "",
     .bounds = {20, 12, kLogoWidth, kLogoHeight}, .flags = Flat | Disabled},
    {.name = "linkLabel2", .kind = K::Label, .parent = "",
     .text = "Zelvan Trade Manager\r\n\r\nVersion " ZTM_VERSION, .bounds = {37, 114, 110, 39},
     .flags = AutoSize, .fore = kLinkBlue},
    {.name = "linkLabel1", .kind = K::Label, .parent = "", .text = "www.zelvan.example",
     .bounds = {35, 167, 110, 13}, .flags = AutoSize, .fore = kLinkBlue},
    {.name = "label3", .kind = K::Label, .parent = "", .text = "Copyright \xC2\xA9 Zelvan",
     .bounds = {34, 195, 100, 13}, .flags = AutoSize},
};
#pragma GCC diagnostic pop

}  // namespace

std::string_view productVersion() { return ZTM_VERSION; }

std::unique_ptr<Form> buildAboutForm() {
  auto form = buildForm(kRows);
  // The row declares pictureBox1 as a Button, so it is looked up as one; the picture is set after
  // building because rows carry no image.
  form->get<Button>("pictureBox1").setPicture(logo());
  return form;
}

}  // namespace ztm::ui
