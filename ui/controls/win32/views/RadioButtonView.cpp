// One choice of a group: a radio button whose check the model sets, so a rule may refuse it.

#include "ui/controls/RadioButton.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

class RadioButtonView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override { make(parent, 0, WC_BUTTONW, BS_RADIOBUTTON); }

  void apply(ui::Property property) override {
    if (property != ui::Property::Checked) return ControlView::apply(property);
    SendMessageW(window(), BM_SETCHECK, radio().checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  bool command(int code) override {
    if (code != BN_CLICKED) return false;
    radio().userClick();
    return true;
  }

 protected:
  void applyOwnState() override { apply(ui::Property::Checked); }

 private:
  ui::RadioButton& radio() const { return static_cast<ui::RadioButton&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeRadioButtonView(ViewHost& host, ui::Control& model,
                                                 ViewIds ids) {
  return std::make_unique<RadioButtonView>(host, model, ids);
}

}  // namespace ztm::win32
