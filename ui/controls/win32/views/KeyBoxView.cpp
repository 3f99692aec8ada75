// A key's name: an edit that shows upper case and takes at most three characters as typed.

#include "platform/win32/WideText.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

class KeyBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    HWND edit = make(parent, WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL | ES_UPPERCASE);
    SendMessageW(edit, EM_LIMITTEXT, ui::KeyBox::kMaxLength, 0);
  }

  bool command(int code) override {
    if (code != EN_CHANGE || host_.updating()) return false;
    static_cast<ui::KeyBox&>(model_).userType(narrow(windowText(window())));
    return true;
  }

  bool key(UINT message, WPARAM key) override { return message == WM_CHAR && key == L'\r'; }
};

}  // namespace

std::unique_ptr<ControlView> makeKeyBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<KeyBoxView>(host, model, ids);
}

}  // namespace ztm::win32
