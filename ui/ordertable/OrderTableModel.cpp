/*
 * Implements the order table model: rows in a list in adding order, a ticket-to-iterator map for
 * lookup, the column flags and a listener list. Every change to a row, to the set of rows or to
 * the flags ends in notify, which calls each listener synchronously with what changed, so a view
 * can mirror the model. OrderRow setters go through assign, which skips unchanged values, and the
 * user flags decide which prices followHost may overwrite.
 */
#include "ui/ordertable/OrderTableModel.h"

#include "base/NumberFormat.h"

#include <stdexcept>

namespace ztm::ui {

const char* columnName(OrderColumn column) {
  // Indexed by OrderColumn, so the names must stay in enum order; a value outside 0 to 13 gives
  // "".
  static constexpr const char* names[kOrderColumnCount] = {
      "columnTicket",    "columnType",          "columnRev",
      "columnLot",       "columnPrice",         "columnEdit",
      "columnOpenPrice", "columnStopLoss",      "columnTakeProfit",
      "columnBreakEven", "columnBreakEvenButton", "columnPartialClosePercent",
      "columnPartialClose", "columnClose"};
  const auto index = static_cast<int>(column);
  return index >= 0 && index < kOrderColumnCount ? names[index] : "";
}

// PC starts from profitPips and Close from profit; SL Gain starts at 0 and % to PC at 50 from the
// field initialisers.
OrderRow::OrderRow(OrderTableModel& table, const OrderRowValues& values)
    : table_(table), ticket_(values.ticket), type_(values.type), lot_(values.lot),
      price_(values.price), openPrice_(values.openPrice), stopLoss_(values.stopLoss),
      takeProfit_(values.takeProfit), partialClose_(values.profitPips), close_(values.profit) {}

template <class T, class U>
bool OrderRow::assign(T& cell, const U& value, OrderColumn column) {
  // An equal value returns false and notifies nothing; otherwise the cell is written before
  // listeners run, so they read the new value.
  if (cell == value) return false;
  cell = value;
  table_.notify({OrderTableChange::Kind::CellChanged, ticket_, column});
  return true;
}

bool OrderRow::setType(OrderType value) { return assign(type_, value, OrderColumn::Type); }
bool OrderRow::setPrice(double value) { return assign(price_, value, OrderColumn::Price); }
bool OrderRow::setOpenPrice(const Decimal& value) {
  return assign(openPrice_, value, OrderColumn::OpenPrice);
}
bool OrderRow::setStopLoss(const Decimal& value) {
  return assign(stopLoss_, value, OrderColumn::StopLoss);
}
bool OrderRow::setTakeProfit(const Decimal& value) {
  return assign(takeProfit_, value, OrderColumn::TakeProfit);
}
bool OrderRow::setBreakEven(const Decimal& value) {
  return assign(breakEven_, value, OrderColumn::BreakEven);
}
bool OrderRow::setPartialClosePercent(const Decimal& value) {
  return assign(partialClosePercent_, value, OrderColumn::PartialClosePercent);
}
bool OrderRow::setPartialClose(int value) {
  return assign(partialClose_, value, OrderColumn::PartialClose);
}
bool OrderRow::setClose(double value) { return assign(close_, value, OrderColumn::Close); }
bool OrderRow::setEditing(bool value) {
  if (editing_ == value) return false;
  // Only an actual change clears the three user flags, on entering and leaving editing alike, so
  // each editing session starts with every price following the host.
  userOpenPrice_ = userStopLoss_ = userTakeProfit_ = false;
  return assign(editing_, value, OrderColumn::Edit);
}

bool OrderRow::userSetPrice(OrderColumn column, const Decimal& value) {
  switch (column) {
    // The flag is set before the setter, so a typed value equal to the current one returns false
    // yet is still kept from the host.
    case OrderColumn::OpenPrice: userOpenPrice_ = true; return setOpenPrice(value);
    case OrderColumn::StopLoss: userStopLoss_ = true; return setStopLoss(value);
    case OrderColumn::TakeProfit: userTakeProfit_ = true; return setTakeProfit(value);
    default: throw std::logic_error(std::string(columnName(column)) + " holds no price");
  }
}

void OrderRow::followHost(const Decimal& openPrice, const Decimal& stopLoss,
                          const Decimal& takeProfit) {
  // A price is overwritten only when the trader has not set it since editing last changed;
  // listeners see the changes in the order Stop Loss, Take Profit, Open Price.
  if (!userStopLoss_) setStopLoss(stopLoss);
  if (!userTakeProfit_) setTakeProfit(takeProfit);
  if (!userOpenPrice_) setOpenPrice(openPrice);
}

std::string OrderRow::toString() const {
  const NumberFormat host = NumberFormat::hostFormat();
  return "Ticket=" + std::to_string(ticket_) + " Type=" + orderTypeName(type_) +
         " Lot=" + formatGeneral(lot_, host) + " Price=" + formatGeneral(price_, host) +
         " Edit=" + editCaption() + " OpenPrice=" + openPrice_.toString() +
         " StopLoss=" + stopLoss_.toString() + " TakeProfit=" + takeProfit_.toString() +
         " SLGain=" + breakEven_.toString() +
         " PCPercent=" + partialClosePercent_.toString() +
         " PC=" + std::to_string(partialClose_) + " Close=" + formatGeneral(close_, host);
}

OrderTableModel::OrderTableModel(std::string title) : window_("frmOrderForm") {
  window_.setText(std::move(title));
  // Every column group starts shown.
  columnFlags_.fill(true);
}

void OrderTableModel::LoadColumnFlags(const ColumnFlags& flags) {
  // The flags are replaced whole, and repaint tells the view to apply them.
  columnFlags_ = flags;
  repaint();
}

bool OrderTableModel::columnVisible(OrderColumn column) const {
  const auto shown = [this](ColumnGroup group) { return columnFlags_[static_cast<int>(group)]; };
  switch (column) {
    case OrderColumn::Ticket: return shown(ColumnGroup::Ticket);
    case OrderColumn::Type: return shown(ColumnGroup::Type);
    case OrderColumn::Rev: return shown(ColumnGroup::Reverse);
    case OrderColumn::Lot: return shown(ColumnGroup::Lot);
    case OrderColumn::Price: return shown(ColumnGroup::Price);
    case OrderColumn::Edit:
      return shown(ColumnGroup::StopLossTakeProfit) || shown(ColumnGroup::OpenPrice);
    case OrderColumn::OpenPrice: return shown(ColumnGroup::OpenPrice);
    case OrderColumn::StopLoss:
    case OrderColumn::TakeProfit: return shown(ColumnGroup::StopLossTakeProfit);
    case OrderColumn::BreakEven:
    case OrderColumn::BreakEvenButton: return shown(ColumnGroup::BreakEven);
    case OrderColumn::PartialClosePercent:
    case OrderColumn::PartialClose: return shown(ColumnGroup::PartialClose);
    case OrderColumn::Close: return shown(ColumnGroup::Close);
  }
  // Reached only for a value outside the enum.
  return false;
}

OrderRow* OrderTableModel::findRow(int ticket) {
  auto it = byTicket_.find(ticket);
  // std::list iterators stay valid when other rows are added or removed, so the map's entries
  // remain usable.
  return it == byTicket_.end() ? nullptr : &*it->second;
}

const OrderRow* OrderTableModel::findRow(int ticket) const {
  auto it = byTicket_.find(ticket);
  return it == byTicket_.end() ? nullptr : &*it->second;
}

OrderRow& OrderTableModel::addRow(const OrderRowValues& values) {
  if (byTicket_.contains(values.ticket)) {
    throw std::logic_error("the order table already has a row for ticket " +
                           std::to_string(values.ticket));
  }
  // The row goes into the list first; if the map insert then throws, the list entry is erased so
  // list and map never disagree, and listeners hear RowAdded only after both hold the row.
  rows_.emplace_back(*this, values);
  auto row = std::prev(rows_.end());
  try {
    byTicket_.emplace(values.ticket, row);
  } catch (...) {
    rows_.erase(row);
    throw;
  }
  notify({OrderTableChange::Kind::RowAdded, values.ticket});
  // The reference stays valid until removeRow for this ticket.
  return *row;
}

bool OrderTableModel::removeRow(int ticket) {
  auto it = byTicket_.find(ticket);
  if (it == byTicket_.end()) return false;
  // The list node is erased through the stored iterator before the map entry holding it.
  rows_.erase(it->second);
  byTicket_.erase(it);
  notify({OrderTableChange::Kind::RowRemoved, ticket});
  return true;
}

void OrderTableModel::repaint() { notify({OrderTableChange::Kind::Repaint}); }

int OrderTableModel::subscribe(Listener listener) {
  // Copy-on-write: a new vector replaces listeners_, so a notify already walking the old one is
  // unaffected; ids start at 1 and only increase.
  auto next = std::make_shared<Listeners>(*listeners_);
  const int id = nextListenerId_++;
  next->emplace_back(id, std::move(listener));
  listeners_ = std::move(next);
  return id;
}

void OrderTableModel::unsubscribe(int id) {
  auto next = std::make_shared<Listeners>(*listeners_);
  // An unknown id leaves the listeners as they were, apart from the copy.
  std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
  listeners_ = std::move(next);
}

void OrderTableModel::notify(const OrderTableChange& change) {
  if (listeners_->empty()) return;
  // The local shared_ptr keeps this vector alive even if a listener subscribes or unsubscribes
  // meanwhile; a listener removed during this pass is still called for this change, and one added
  // is not.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : *listeners) listener(change);
}

std::string OrderTableModel::toString() const {
  std::string text;
  for (const auto& row : rows_) {
    // Rows are joined by newlines with none trailing; no rows give "".
    if (!text.empty()) text += '\n';
    text += row.toString();
  }
  return text;
}

}  // namespace ztm::ui
