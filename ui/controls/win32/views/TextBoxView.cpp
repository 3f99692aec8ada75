// A single-line edit of free text.

#include "platform/win32/WideText.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

class TextBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override { make(parent, WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL); }

  bool command(int code) override {
    if (code != EN_CHANGE || host_.updating()) return false;
    static_cast<ui::TextBox&>(model_).userType(narrow(windowText(window())));
    return true;
  }

  // A single-line edit beeps at Enter, which has nothing to do in it.
  bool key(UINT message, WPARAM key) override { return message == WM_CHAR && key == L'\r'; }
};

}  // namespace

std::unique_ptr<ControlView> makeTextBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<TextBoxView>(host, model, ids);
}

}  // namespace ztm::win32
