// A static text that reports clicks (a link label); one that sizes itself fits its text.

#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

class LabelView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    make(parent, 0, WC_STATICW, SS_NOTIFY | SS_NOPREFIX | (label().centred ? SS_CENTER : 0));
  }

  void place() override {
    if (!label().autoSize) return ControlView::place();
    // Sized to the text in the font really used, so a substitute font never cuts a text off.
    const RECT area = this->area();
    const RECT measured = measureText(0);
    int height = area.bottom - area.top;
    // A label of several lines grows to show them all; one line keeps its design height.
    if (label().text().find('\n') != std::string::npos) {
      height = std::max(height, static_cast<int>(measured.bottom));
    }
    moveTo(measured.right + host_.scale()(3), height);
  }

  bool command(int code) override {
    if (code != STN_CLICKED) return false;
    label().userClick();
    return true;
  }

 protected:
  void applyText() override {
    if (showText() && label().autoSize) place();
  }

 private:
  ui::Label& label() const { return static_cast<ui::Label&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeLabelView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<LabelView>(host, model, ids);
}

}  // namespace ztm::win32
