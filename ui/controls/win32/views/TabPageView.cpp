// A tab page: a header in its tab control and a container window for its controls, which the
// tab control shows and hides.

#include "platform/win32/WideText.h"
#include "ui/controls/win32/ContainerWindow.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

class TabPageView : public ControlView {
 public:
  using ControlView::ControlView;

  HWND window() const override { return container_ ? container_->handle() : nullptr; }

  void create(HWND parent) override {
    if (ControlView* tabs = host_.viewOf(model_.parent())) {
      std::wstring title = wide(model_.text());
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = title.data();
      TabCtrl_InsertItem(tabs->window(), TabCtrl_GetItemCount(tabs->window()), &item);
    }
    container_ = std::make_unique<ContainerWindow>(host_, parent, area(), ids_.control);
  }

 protected:
  void applyText() override {
    ControlView* tabs = host_.viewOf(model_.parent());
    if (!tabs) return;
    const std::vector<ControlView*> pages = host_.pagesOf(tabs->model());
    const auto position = std::find(pages.begin(), pages.end(), this) - pages.begin();
    std::wstring title = wide(model_.text());
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    TabCtrl_SetItem(tabs->window(), static_cast<int>(position), &item);
  }
  // Its tab control shows the selected page only.
  void applyVisible() override {}

 private:
  std::unique_ptr<ContainerWindow> container_;
};

}  // namespace

std::unique_ptr<ControlView> makeTabPageView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<TabPageView>(host, model, ids);
}

}  // namespace ztm::win32
