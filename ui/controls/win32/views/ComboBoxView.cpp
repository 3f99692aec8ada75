// A drop-down list: its window reaches below the selection field to hold the open list.

#include "platform/win32/WideText.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

// Extra height of the window below its selection field, at design size.
constexpr int kDropDownHeight = 160;

class ComboBoxView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    const RECT area = this->area();
    make(parent, 0, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL,
         area.bottom - area.top + host_.scale()(kDropDownHeight));
  }

  void apply(ui::Property property) override {
    switch (property) {
      case ui::Property::Items: {
        SendMessageW(window(), CB_RESETCONTENT, 0, 0);
        for (const std::string& item : list().items()) {
          std::wstring text = wide(item);
          SendMessageW(window(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        select();
        break;
      }
      case ui::Property::SelectedIndex: select(); break;
      default: ControlView::apply(property); break;
    }
  }

  void place() override {
    const RECT area = this->area();
    const int height = area.bottom - area.top;
    // The selection field itself keeps the design height.
    SendMessageW(window(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max<LPARAM>(1, height - host_.scale()(6)));
    moveTo(area.right - area.left, height + host_.scale()(kDropDownHeight));
  }

  bool command(int code) override {
    if (code != CBN_SELCHANGE || host_.updating()) return false;
    list().userSelect(static_cast<int>(SendMessageW(window(), CB_GETCURSEL, 0, 0)));
    return true;
  }

 protected:
  void applyOwnState() override {
    apply(ui::Property::Items);
    apply(ui::Property::SelectedIndex);
  }
  // The list shows its selected entry, not a text of its own.
  void applyText() override {}

 private:
  void select() {
    SendMessageW(window(), CB_SETCURSEL, static_cast<WPARAM>(list().selectedIndex()), 0);
  }
  ui::ComboBox& list() const { return static_cast<ui::ComboBox&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeComboBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<ComboBoxView>(host, model, ids);
}

}  // namespace ztm::win32
