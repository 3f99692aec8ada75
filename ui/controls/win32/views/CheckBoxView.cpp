// A check box; one that sizes itself is as wide as its text in the font really used.

#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

// The button style does not toggle on a click: the click only reaches the model through command,
// and the shown mark changes only when the Checked property is applied through BM_SETCHECK.
class CheckBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override { make(parent, 0, WC_BUTTONW, BS_CHECKBOX); }

  void apply(ui::Property property) override {
    if (property != ui::Property::Checked) return ControlView::apply(property);
    SendMessageW(window(), BM_SETCHECK, box().checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  void place() override {
    if (!box().autoSize) return ControlView::place();
    const RECT area = this->area();
    // A self-sizing box is as wide as its single-line text plus 22 scaled units and keeps its
    // laid-out height; text measuring 80 px at scale 1 gives a width of 102.
    moveTo(measureText(DT_SINGLELINE).right + host_.scale()(22), area.bottom - area.top);
  }

  bool command(int code) override {
    if (code != BN_CLICKED) return false;
    box().userClick();
    return true;
  }

 protected:
  void applyOwnState() override { apply(ui::Property::Checked); }
  void applyText() override {
    // New text moves the box only when it sizes itself and shows its text.
    if (showText() && box().autoSize) place();
  }

 private:
  ui::CheckBox& box() const { return static_cast<ui::CheckBox&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeCheckBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<CheckBoxView>(host, model, ids);
}

}  // namespace ztm::win32
