#pragma once
// The order table as the program sees it: its window state and one row per ticket. A view
// mirrors it into a grid; synchronisation and the user's edits change it on the panel's UI
// thread only.

#include "base/Decimal.h"
#include "base/Order.h"
#include "ui/controls/Form.h"

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ztm::ui {

// The grid's columns in their initial left-to-right order.
enum class OrderColumn {
  Ticket, Type, Rev, Lot, Price, Edit, OpenPrice, StopLoss, TakeProfit, BreakEven,
  BreakEvenButton, PartialClosePercent, PartialClose, Close
};
inline constexpr int kOrderColumnCount = 14;
// "columnTicket", "columnType", ...
const char* columnName(OrderColumn column);

// The column groups a settings set shows or hides, in the order the set stores their flags.
enum class ColumnGroup {
  Ticket, Type, Lot, StopLossTakeProfit, BreakEven, PartialClose, Close, Reverse, Price, OpenPrice
};
inline constexpr int kColumnGroupCount = 10;
using ColumnFlags = std::array<bool, kColumnGroupCount>;

class OrderTableModel;

// What a new row shows; the fixed cells (Rev, Set, SL Gain 0, % to PC 50) are the row's own.
struct OrderRowValues {
  int ticket = 0;
  OrderType type = OrderType::Buy;
  double lot = 0;
  double price = 0;
  Decimal openPrice = 0;
  Decimal stopLoss = 0;
  Decimal takeProfit = 0;
  int profitPips = 0;  // the PC caption
  double profit = 0;   // the Close caption
};

// One row. Each setter changes its cell only when the value differs, and then tells the table's
// listeners which cell changed.
class OrderRow {
 public:
  OrderRow(OrderTableModel& table, const OrderRowValues& values);
  OrderRow(const OrderRow&) = delete;
  OrderRow& operator=(const OrderRow&) = delete;

  int ticket() const { return ticket_; }
  OrderType type() const { return type_; }
  double lot() const { return lot_; }
  double price() const { return price_; }
  const Decimal& openPrice() const { return openPrice_; }
  const Decimal& stopLoss() const { return stopLoss_; }
  const Decimal& takeProfit() const { return takeProfit_; }
  const Decimal& breakEven() const { return breakEven_; }
  const Decimal& partialClosePercent() const { return partialClosePercent_; }
  int partialClose() const { return partialClose_; }
  double close() const { return close_; }
  // The editing state: the user's Stop Loss, Take Profit and Open Price are kept from the host.
  bool editing() const { return editing_; }
  // "Confirm" while editing, "Edit" otherwise.
  const char* editCaption() const { return editing_ ? "Confirm" : "Edit"; }

  bool setType(OrderType value);
  bool setPrice(double value);
  bool setOpenPrice(const Decimal& value);
  bool setStopLoss(const Decimal& value);
  bool setTakeProfit(const Decimal& value);
  bool setBreakEven(const Decimal& value);
  bool setPartialClosePercent(const Decimal& value);
  bool setPartialClose(int value);
  bool setClose(double value);
  // Entering or leaving the editing state forgets which prices the trader changed.
  bool setEditing(bool value);

  // The trader's committed Open Price, Stop Loss or Take Profit: kept from the host until Confirm.
  // Throws std::logic_error for any other column.
  bool userSetPrice(OrderColumn column, const Decimal& value);
  // The host's latest prices: each one the trader has not changed follows them, while editing
  // too, so Confirm sends the host's current values for those and never puts back a stale one.
  void followHost(const Decimal& openPrice, const Decimal& stopLoss, const Decimal& takeProfit);

  // The whole row on one line, numbers in the host's fixed format.
  std::string toString() const;

 private:
  template <class T, class U>
  bool assign(T& cell, const U& value, OrderColumn column);

  OrderTableModel& table_;
  const int ticket_;
  OrderType type_;
  const double lot_;
  double price_;
  Decimal openPrice_;
  Decimal stopLoss_;
  Decimal takeProfit_;
  Decimal breakEven_ = 0;
  Decimal partialClosePercent_ = 50;
  int partialClose_;
  double close_;
  bool editing_ = false;
  bool userOpenPrice_ = false;
  bool userStopLoss_ = false;
  bool userTakeProfit_ = false;
};

struct OrderTableChange {
  enum class Kind { RowAdded, RowRemoved, CellChanged, Repaint };
  Kind kind;
  int ticket = 0;                         // RowAdded, RowRemoved, CellChanged
  OrderColumn column = OrderColumn::Ticket;  // CellChanged
};

// Rows are kept in the order they were added and found by ticket in constant time; a ticket
// has at most one row.
class OrderTableModel {
 public:
  using Listener = std::function<void(const OrderTableChange&)>;

  // `title` is the window's: "Order Table, " + instrument + " - " + magic.
  explicit OrderTableModel(std::string title);
  OrderTableModel(const OrderTableModel&) = delete;
  OrderTableModel& operator=(const OrderTableModel&) = delete;

  // Title, enabled, visible and always-on-top of the window; hidden still counts as existing.
  Form& window() { return window_; }
  const Form& window() const { return window_; }
  bool enabled() const { return window_.enabled(); }
  void setEnabled(bool enabled) { window_.setEnabled(enabled); }

  size_t rowCount() const { return rows_.size(); }
  OrderRow* findRow(int ticket);
  const OrderRow* findRow(int ticket) const;
  // Throws std::logic_error when the ticket already has a row.
  OrderRow& addRow(const OrderRowValues& values);
  // False when the ticket has no row.
  bool removeRow(int ticket);
  // The rows in order, as a view walks them.
  const std::list<OrderRow>& rows() const { return rows_; }
  // Asks the view to draw the grid again.
  void repaint();

  // Listeners run on the UI thread right after the change.
  int subscribe(Listener listener);
  void unsubscribe(int id);

  // The shown flag of every column group; all shown until a set says otherwise.
  const ColumnFlags& columnFlags() const { return columnFlags_; }
  void LoadColumnFlags(const ColumnFlags& flags);
  // Edit has no flag of its own: it serves the SL/TP and Open Price columns.
  bool columnVisible(OrderColumn column) const;

  // One row per line.
  std::string toString() const;

 private:
  friend class OrderRow;
  void notify(const OrderTableChange& change);

  Form window_;
  ColumnFlags columnFlags_;
  std::list<OrderRow> rows_;
  std::unordered_map<int, std::list<OrderRow>::iterator> byTicket_;
  using Listeners = std::vector<std::pair<int, Listener>>;
  // Replaced, never changed in place, so a listener may unsubscribe while being notified.
  std::shared_ptr<const Listeners> listeners_ = std::make_shared<Listeners>();
  int nextListenerId_ = 1;
};

}  // namespace ztm::ui
