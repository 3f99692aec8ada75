// A tab control: the headers, and the page of the selected one shown above the others (its
// controls made when it is first shown).

#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

class TabControlView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    // Holds the pages, so Tab goes on through the shown page's controls.
    make(parent, WS_EX_CONTROLPARENT, WC_TABCONTROLW,
         WS_CLIPCHILDREN | (tabs().hotTrack ? TCS_HOTTRACK : 0) |
             (tabs().fixedTabWidth > 0 ? TCS_FIXEDWIDTH : 0));
  }

  void apply(ui::Property property) override {
    if (property != ui::Property::SelectedIndex) return ControlView::apply(property);
    ViewHost::Quiet quiet(host_);
    TabCtrl_SetCurSel(window(), tabs().selectedIndex());
    showPages();
  }

  void place() override {
    ControlView::place();
    sizeHeaders();
    showPages();
  }

  void afterBuild() override {
    sizeHeaders();
    showPages();
  }

  bool notify(const NMHDR& header, LRESULT& result) override {
    if (header.code != TCN_SELCHANGE) return false;
    if (!host_.updating()) tabs().userSelect(TabCtrl_GetCurSel(window()));
    // A rule may refuse the page: the control shows what the model holds.
    apply(ui::Property::SelectedIndex);
    result = 0;
    return true;
  }

 protected:
  void applyOwnState() override { apply(ui::Property::SelectedIndex); }
  void applyText() override {}

 private:
  // Equal headers keep the height the font gives them.
  void sizeHeaders() {
    if (tabs().fixedTabWidth <= 0) return;
    RECT header = {};
    const int height = TabCtrl_GetItemRect(window(), 0, &header) ? header.bottom - header.top
                                                                 : host_.scale()(20);
    TabCtrl_SetItemSize(window(), host_.scale()(tabs().fixedTabWidth), height);
  }
  void showPages() {
    const int selected = tabs().selectedIndex();
    int position = 0;
    HWND shown = nullptr;
    for (ControlView* page : host_.pagesOf(model_)) {
      if (!page->window()) continue;
      if (position++ == selected) {
        host_.buildPage(*page);
        shown = page->window();
      } else {
        ShowWindow(page->window(), SW_HIDE);
      }
    }
    if (shown) {
      SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
  }
  ui::TabControl& tabs() const { return static_cast<ui::TabControl&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeTabControlView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<TabControlView>(host, model, ids);
}

}  // namespace ztm::win32
