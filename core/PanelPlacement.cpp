// Where the panel window stands: pinned into the chart or free, on top of others or not.

#include "core/frmMainForm.h"
#include "ui/ordertable/OrderTableModel.h"

#include <cstdint>

namespace ztm {

namespace {

constexpr auto kUnpinPause = std::chrono::milliseconds(100);

}  // namespace

WindowHandle frmMainForm::chartHandle() const {
  // Sign-extended, as Windows widens a 32-bit handle.
  return static_cast<WindowHandle>(static_cast<std::intptr_t>(arguments_.handle));
}

bool frmMainForm::hasChart() const { return chartHandle() != 0 || !arguments_.isTesting; }

void frmMainForm::pinToChart() {
  if (hasChart()) platform_.pinning.pinWindows(windowHandle(), tableWindowHandle(), chartHandle());
}

WindowHandle frmMainForm::tableWindowHandle() const {
  const PanelView* view = life_.view();
  return view ? view->tableHandle() : 0;
}

void frmMainForm::connectPlacement() {
  auto& pin = form_->get<ui::CheckBox>("cbPin");
  pin.subscribe([this, &pin](ui::Control&, ui::Property property) {
    // Before the first show there is nothing to move; the first show pins anyway.
    if (property != ui::Property::Checked || windowHandle() == 0) return;
    if (pin.checked()) {
      pinToChart();
      return;
    }
    platform_.pinning.unpinWindows(windowHandle(), tableWindowHandle());
    platform_.clock.sleepFor(kUnpinPause);
    if (PanelView* view = life_.view()) view->repaint();
  });
  auto& onTop = form_->get<ui::CheckBox>("cbAlwaysOnTop");
  onTop.subscribe([this, &onTop](ui::Control&, ui::Property property) {
    if (property != ui::Property::Checked) return;
    form_->setTopMost(onTop.checked());
    if (ui::OrderTableModel* table = mirror_.table()) table->window().setTopMost(onTop.checked());
  });
}

}  // namespace ztm
