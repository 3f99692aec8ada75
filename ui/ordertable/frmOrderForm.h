#pragma once
// The order table window: the grid dgvOrders and its column menu on the table's window, the
// rows mirrored from OrderTableModel, and the row buttons that queue commands for the host.

#include "ui/controls/Grid.h"
#include "ui/controls/SimpleControls.h"
#include "ui/ordertable/OrderTableHost.h"
#include "ui/ordertable/OrderTableModel.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ztm::ui {

class frmOrderForm {
 public:
  // The system's colour of inactive window captions: cells that cannot be edited.
  static constexpr Color kReadOnlyColor{191, 205, 219};
  static constexpr int kClientWidth = 888;
  static constexpr int kClientHeight = 192;

  // Builds the grid and menu, applies the current set's column flags and the panel's price
  // places. UI thread; the host and the table outlive the form.
  frmOrderForm(OrderTableHost& host, OrderTableModel& table);
  frmOrderForm(const frmOrderForm&) = delete;
  frmOrderForm& operator=(const frmOrderForm&) = delete;
  ~frmOrderForm();

  Form& window() { return table_.window(); }
  Grid& grid() { return grid_; }

  // The ten column flags of settings set `index`, applied one by one; a failure is shown and
  // leaves the flags not yet applied as they were.
  void LoadOrderTableSettings(std::size_t index);
  // The close box: hides the window and tells the host.
  void userClose();

 private:
  void onTableChange(const OrderTableChange& change);
  void addRow(const OrderRow& row);
  void updateCell(const OrderRow& row, OrderColumn column);
  void showRowState(const OrderRow& row);
  void showCaption(const OrderRow& row, OrderColumn column);
  void applyColumnFlags();
  void toggleGroup(ColumnGroup group);
  void onCellClick(int ticket, int column);
  void onCellEdited(int ticket, int column);
  void confirmEdit(OrderRow& row);
  // Asks on a worker thread; once confirmed, queues `key` with the row's value read on the UI
  // thread, or `valueAtClick` when the row has gone.
  // `key` is one of the command keys, which live as long as the program.
  void askAndQueue(int ticket, std::string text, std::string title, std::string_view key,
                   OrderColumn valueColumn, double valueAtClick);
  void showProblem(const std::string& text);

  OrderTableHost& host_;
  OrderTableModel& table_;
  Grid& grid_;
  ContextMenu& menu_;
  int tableListener_ = 0;
};

}  // namespace ztm::ui
