// A tab control: the headers, and the page of the selected one shown above the others (its
// controls made when it is first shown).

#include "ui/controls/Form.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

// How far the selected header stands out on each side.
constexpr int kSelectedOverhang = 2;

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
  // Equal headers keep the height the font gives them. They stay narrow enough to fit beside
  // the selected header's overhang, or the control would scroll them.
  void sizeHeaders() {
    const int count = TabCtrl_GetItemCount(window());
    if (tabs().fixedTabWidth <= 0 || count == 0) return;
    RECT header = {}, client = {};
    const int height = TabCtrl_GetItemRect(window(), 0, &header) ? header.bottom - header.top
                                                                 : host_.scale()(20);
    GetClientRect(window(), &client);
    const int fitting = (client.right - 2 * kSelectedOverhang) / count;
    TabCtrl_SetItemSize(window(), std::min(host_.scale()(tabs().fixedTabWidth), fitting), height);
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
    if (!shown) return;
    SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Controls of the same container added after the tab control and lying over the page (a
    // button bar along its lower edge) stay in front of it, in their order.
    RECT page = {};
    GetWindowRect(shown, &page);
    const auto& controls = model_.form().controls();
    for (auto it = controls.rbegin(); it != controls.rend() && it->get() != &model_; ++it) {
      if ((*it)->parent() != model_.parent()) continue;
      ControlView* view = host_.viewOf((*it)->name());
      RECT area = {}, overlap = {};
      if (!view || !view->window() || !GetWindowRect(view->window(), &area) ||
          !IntersectRect(&overlap, &area, &page)) {
        continue;
      }
      SetWindowPos(view->window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  ui::TabControl& tabs() const { return static_cast<ui::TabControl&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeTabControlView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<TabControlView>(host, model, ids);
}

}  // namespace ztm::win32
