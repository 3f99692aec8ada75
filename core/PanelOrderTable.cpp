// The order table's window, from the Tools menu.

#include "core/frmMainForm.h"
#include "ui/ordertable/OrderTableModel.h"
#include "ui/ordertable/frmOrderForm.h"

namespace ztm {

// The table is made only on the first open; later calls just show it again. While the panel is
// closing nothing is made or shown. With instrument EURUSD and magic 42, the title is "Order
// Table, EURUSD - 42".
void frmMainForm::openOrderTable() {
  if (life_.closing()) return;
  ui::OrderTableModel* table = mirror_.table();
  if (!table) {
    table = &mirror_.makeTable("Order Table, " + arguments_.instrument + " - " +
                               std::to_string(arguments_.magic));
    if (form_) table->window().setTopMost(form_->topMost());
    // Without a form the table is made but gets no order form and no window of its own.
    if (form_) orderForm_ = std::make_unique<ui::frmOrderForm>(orderTableHost(), *table);
    mirror_.startMirroring();
    PanelView* view = life_.view();
    if (view && orderForm_) {
      // Hidden until made, so the window's first show is the one below.
      table->window().setVisible(false);
      // The close box goes to the order form's userClose, which the view leaves the window to.
      view->openTable(orderForm_->window(), [this] {
        if (orderForm_) orderForm_->userClose();
      });
      if (hasChart() && form_->get<ui::CheckBox>("cbPin").checked()) {
        platform_.pinning.pinBelow(view->tableHandle(), windowHandle(), chartHandle());
      }
    }
  }
  table->window().setVisible(true);
}

void frmMainForm::tableHidden() {
  form_->get<ui::MenuItem>("orderTableToolStripMenuItem").setChecked(false);
}

// Shows the table when there is none yet or it is hidden. The menu check is read again afterwards,
// as openOrderTable may have made nothing while the panel was closing.
void frmMainForm::toggleOrderTable() {
  ui::OrderTableModel* table = mirror_.table();
  const bool show = !table || !table->window().visible();
  if (show) openOrderTable();
  else table->window().setVisible(false);
  if (form_) {
    table = mirror_.table();
    form_->get<ui::MenuItem>("orderTableToolStripMenuItem")
        .setChecked(table && table->window().visible());
  }
}

}  // namespace ztm
