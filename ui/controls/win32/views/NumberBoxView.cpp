// A number box: an edit with up-down arrows inside its border. The arrows only report clicks;
// the value, its steps and its text live in the model.

#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

// Width of the arrows at design size.
constexpr int kArrowsWidth = 16;

class NumberBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    make(parent, WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL);
    HWND arrows = adopt(requireWindow(
        CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_CLIPSIBLINGS | UDS_NOTHOUSANDS, 0, 0,
                        0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids_.companion)),
                        static_cast<HINSTANCE>(thisModule()), nullptr),
        "The arrows of " + model_.name()));
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
    SendMessageW(arrows, UDM_SETPOS32, 0, 0);
  }

  void place() override {
    const RECT area = this->area();
    const int width = area.right - area.left, height = area.bottom - area.top;
    moveTo(width, height);
    // Inside the edit's border, over a margin the text keeps clear of, as a number box looks.
    const Scale scale = host_.scale();
    const int border = GetSystemMetrics(SM_CXEDGE);
    const int arrowsWidth = scale(kArrowsWidth);
    SendMessageW(window(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(scale(1), arrowsWidth + scale(1)));
    SetWindowPos(companion(), HWND_TOP, area.left + width - border - arrowsWidth,
                 area.top + border, arrowsWidth, height - 2 * border, SWP_NOACTIVATE);
  }

  bool command(int code) override {
    if (code == EN_CHANGE && !host_.updating()) {
      number().userType(narrow(windowText(window())));
      return true;
    }
    if (code == EN_KILLFOCUS) {
      number().commitEdit();
      return true;
    }
    return false;
  }

  bool notify(const NMHDR& header, LRESULT& result) override {
    if (header.code != UDN_DELTAPOS || header.hwndFrom != companion()) return false;
    number().userStep(reinterpret_cast<const NMUPDOWN&>(header).iDelta);
    result = TRUE;  // the arrows keep no position of their own
    return true;
  }

  bool key(UINT message, WPARAM key) override {
    if (message == WM_KEYDOWN && key == VK_RETURN) {
      number().commitEdit();
      return true;
    }
    if (message == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN)) {
      number().userStep(key == VK_UP ? 1 : -1);
      return true;
    }
    // A single-line edit beeps at Enter; the press has done its work above.
    return message == WM_CHAR && key == L'\r';
  }

 protected:
  void applyText() override {
    // An edit being typed in keeps its caret where it was when the program takes its text over
    // (a key binding commits it), so the key that follows lands where the user expects.
    const bool typing = GetFocus() == window();
    DWORD caret = 0;
    if (typing) SendMessageW(window(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    if (!showText() || !typing) return;
    const auto position = std::min<std::size_t>(caret, wide(model_.text()).size());
    SendMessageW(window(), EM_SETSEL, position, position);
  }

 private:
  ui::NumberBox& number() const { return static_cast<ui::NumberBox&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeNumberBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<NumberBoxView>(host, model, ids);
}

}  // namespace ztm::win32
