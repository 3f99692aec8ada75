/*
 * Builds the order table window's grid and column menu and mirrors an OrderTableModel into it in
 * both directions. Model changes arrive through the table subscription in onTableChange and are
 * drawn by addRow, updateCell, showRowState and applyColumnFlags. The trader's edits flow back
 * through onCellEdited into the row; button clicks toggle editing, send prices through
 * confirmEdit, or ask on a worker thread in askAndQueue before a command is queued on the UI
 * thread. Column visibility lives in the model's flags: the menu and settings loading only change
 * those flags and let the Repaint notification update grid and menu ticks. Failures are shown in a
 * dialog rather than thrown.
 */
#include "ui/ordertable/frmOrderForm.h"

#include "base/Failure.h"
#include "base/HostContract.h"
#include "settings/SettingsLayout.h"

#include <array>

namespace ztm::ui {

namespace {

// Static design of one grid column; kColumns holds one per OrderColumn.
struct ColumnDesign {
  const char* header;
  GridCellKind kind;
  const char* toolTip;
  int fillWeight;
  bool sortable;
};

// In OrderColumn order.
constexpr std::array<ColumnDesign, kOrderColumnCount> kColumns{{
    {"Ticket", GridCellKind::Text, "", 100, true},
    {"Type", GridCellKind::Text, "", 100, true},
    {"Reverse", GridCellKind::Button, "Click to reverse position", 100, true},
    {"Lot", GridCellKind::Text, "", 100, true},
    {"Price", GridCellKind::Text, "", 100, true},
    {"Edit", GridCellKind::Button, "", 100, false},
    {"Open Price", GridCellKind::Numeric, "", 130, true},
    {"Stop Loss", GridCellKind::Numeric, "", 100, true},
    {"Take Profit", GridCellKind::Numeric, "", 100, true},
    {"SL Gain", GridCellKind::Numeric, "Distance to open price", 100, true},
    {"Set SL", GridCellKind::Button, "Set SL on SL Gain", 100, false},
    {"% to PC", GridCellKind::Numeric, "", 100, true},
    {"PC", GridCellKind::Button, "", 100, true},
    {"Close", GridCellKind::Button, "", 100, true},
}};

// A column-menu entry: control name, caption and the ColumnGroup flag it toggles. kMenuItems lists
// them in menu order, which differs from ColumnGroup order, so the group field is what links an
// item to its flag.
struct MenuDesign {
  const char* name;
  const char* text;
  ColumnGroup group;
};

// In the order the menu lists them.
constexpr std::array<MenuDesign, kColumnGroupCount> kMenuItems{{
    {"ticketToolStripMenuItem", "Ticket", ColumnGroup::Ticket},
    {"typeToolStripMenuItem", "Type", ColumnGroup::Type},
    {"priceToolStripMenuItem", "Price", ColumnGroup::Price},
    {"reverseToolStripMenuItem", "Reverse", ColumnGroup::Reverse},
    {"lotToolStripMenuItem", "Lot", ColumnGroup::Lot},
    {"openPriceToolStripMenuItem", "Open Price", ColumnGroup::OpenPrice},
    {"stopLossToolStripMenuItem", "SL/TP", ColumnGroup::StopLossTakeProfit},
    {"breakEvenToolStripMenuItem", "Break Even", ColumnGroup::BreakEven},
    {"partialCloseToolStripMenuItem", "Partial Close", ColumnGroup::PartialClose},
    {"closeToolStripMenuItem", "Close", ColumnGroup::Close},
}};

int index(OrderColumn column) { return static_cast<int>(column); }

// Spin-cell settings for decimals, step and range; the price columns get the host's digits and
// point, the others whole numbers.
NumericUpDownSettings numericSettings(int places, const Decimal& increment, int minimum,
                                      int maximum) {
  NumericUpDownSettings settings;
  settings.setDecimalPlaces(places);
  settings.setIncrement(increment);
  settings.setMaximum(maximum);
  settings.setMinimum(minimum);
  return settings;
}

// A number as the host sent it; one no decimal can hold (NaN, beyond the range) is shown as
// text, so a wild report never costs the row.
CellValue received(double value, const NumberFormat& numbers) {
  // Example: a finite 1.2345 becomes a Decimal cell; a NaN lot makes fromDouble throw and is shown
  // as formatted text instead.
  try {
    return Decimal::fromDouble(value);
  } catch (const std::exception&) {
    return formatGeneral(value, numbers);
  }
}

// Zero counts as a gain and is shown green.
Color captionColor(double value) { return value >= 0 ? colors::green : colors::red; }

// Every type other than Buy and Sell counts as pending, which decides whether Open Price can be
// edited.
bool isPending(OrderType type) { return type != OrderType::Buy && type != OrderType::Sell; }

}  // namespace

frmOrderForm::frmOrderForm(OrderTableHost& host, OrderTableModel& table)
    : host_(host), table_(table),
      grid_(table.window().add<Grid>("dgvOrders", "")),
      menu_(table.window().add<ContextMenu>("contextMenuStrip1", "")) {
  // The form and the grid fill the same client area, and the grid shows numbers in the trader's
  // format.
  Form& form = table_.window();
  form.setBounds({0, 0, kClientWidth, kClientHeight});
  grid_.setBounds({0, 0, kClientWidth, kClientHeight});
  grid_.setContextMenu(menu_.name());
  grid_.editOnEnter = true;
  grid_.setNumberFormat(host.userNumbers());

  // Columns are added in OrderColumn order, so a column's grid index equals its enum value, which
  // index() and every cell call rely on.
  for (int i = 0; i < kOrderColumnCount; ++i) {
    const ColumnDesign& design = kColumns[static_cast<std::size_t>(i)];
    GridColumn column;
    column.name = columnName(static_cast<OrderColumn>(i));
    column.header = design.header;
    column.kind = design.kind;
    column.toolTip = design.toolTip;
    column.fillWeight = design.fillWeight;
    column.sortable = design.sortable;
    grid_.addColumn(std::move(column));
  }
  // Prices step by the symbol's point with its digit count from 0 to 999999; SL Gain steps 1
  // between -9999 and 9999; % to PC steps 5 between 0 and 100.
  const Decimal point = Decimal::fromDouble(host.pricePoint());
  for (OrderColumn column : {OrderColumn::OpenPrice, OrderColumn::StopLoss, OrderColumn::TakeProfit}) {
    grid_.setNumericSettings(index(column), numericSettings(host.priceDigits(), point, 0, 999999));
  }
  grid_.setNumericSettings(index(OrderColumn::BreakEven), numericSettings(0, 1, -9999, 9999));
  grid_.setNumericSettings(index(OrderColumn::PartialClosePercent), numericSettings(0, 5, 0, 100));

  // Each menu item starts ticked; applyColumnFlags then sets the ticks from the flags, and a click
  // flips its group's flag.
  for (const MenuDesign& design : kMenuItems) {
    auto& item = form.add<MenuItem>(design.name, menu_.name());
    item.setText(design.text);
    item.setChecked(true);
    item.clicked.connect([this, group = design.group] { toggleGroup(group); });
  }

  grid_.cellContentClick.connect([this](int ticket, int column) { onCellClick(ticket, column); });
  grid_.cellEdited.connect([this](int ticket, int column) { onCellEdited(ticket, column); });
  grid_.dataError.connect([this](const std::string& text) { showProblem("DataError: " + text); });
  // Subscribing before the loop below means rows added later arrive through onTableChange, while
  // rows already in the table are drawn here once.
  tableListener_ = table_.subscribe([this](const OrderTableChange& change) {
    onTableChange(change);
  });
  for (const OrderRow& row : table_.rows()) addRow(row);

  // Without a settings store the flags keep their current values.
  if (auto store = host.settingsManager()) {
    LoadOrderTableSettings(currentSettingsIndex(store->AllSettingsList()));
  }
  // Runs whatever loading did, so grid and menu match the flags even when no store exists or
  // loading stopped early.
  applyColumnFlags();
}

// Stops model notifications before this view goes away.
frmOrderForm::~frmOrderForm() { table_.unsubscribe(tableListener_); }

void frmOrderForm::LoadOrderTableSettings(std::size_t index) {
  // Starts from the current flags, so groups the set does not cover keep their state.
  ColumnFlags flags = table_.columnFlags();
  try {
    auto store = host_.settingsManager();
    if (!store) throw std::logic_error("the settings store could not be opened");
    const SettingsList sets = store->AllSettingsList();
    if (index >= sets.size()) throw std::out_of_range("no settings set " + std::to_string(index));
    // Entry by entry, so a short list still applies the flags it has.
    const SettingsValue& columns =
        sets[index].at(static_cast<std::size_t>(SettingsPosition::Columns));
    for (std::size_t i = 0; i < flags.size(); ++i) {
      flags[i] = columns.at(i).toFlag();
      // Each flag reaches the table as soon as it is read, and each push repaints. Example: a list
      // of 6 entries applies groups 0 to 5, at(6) throws, the problem is shown, and groups 6 to 9
      // keep their earlier flags.
      table_.LoadColumnFlags(flags);
    }
  } catch (...) {
    // Any failure, including a missing store or set, becomes a dialog instead of leaving the call.
    showProblem(describeFailure(std::current_exception(), "LoadOrderTableSettings"));
  }
}

// The close box only hides the window, which still exists, and tells the host so its Tools menu
// item loses its tick.
void frmOrderForm::userClose() {
  try {
    window().setVisible(false);
    host_.tableHidden();
  } catch (...) {
    showProblem("FormClosing problem: " + describeFailure(std::current_exception(), "FormClosing"));
  }
}

void frmOrderForm::onTableChange(const OrderTableChange& change) {
  switch (change.kind) {
    case OrderTableChange::Kind::RowAdded:
      // A ticket with no row by the time this runs is skipped.
      if (const OrderRow* row = table_.findRow(change.ticket)) addRow(*row);
      break;
    case OrderTableChange::Kind::RowRemoved:
      // Grid rows are keyed by ticket, as addRow adds them.
      grid_.removeRow(change.ticket);
      break;
    case OrderTableChange::Kind::CellChanged:
      if (const OrderRow* row = table_.findRow(change.ticket)) updateCell(*row, change.column);
      break;
    case OrderTableChange::Kind::Repaint:
      applyColumnFlags();
      break;
  }
}

void frmOrderForm::addRow(const OrderRow& row) {
  const NumberFormat& numbers = grid_.numberFormat();
  // One cell per column, built in full before the grid sees the row.
  std::vector<GridCell> cells(kOrderColumnCount);
  const auto set = [&cells](OrderColumn column, CellValue value) {
    cells[static_cast<std::size_t>(column)].value = std::move(value);
  };
  set(OrderColumn::Ticket, Decimal(row.ticket()));
  set(OrderColumn::Type, std::string(orderTypeName(row.type())));
  set(OrderColumn::Rev, std::string("Rev"));
  set(OrderColumn::Lot, received(row.lot(), numbers));
  set(OrderColumn::Price, received(row.price(), numbers));
  set(OrderColumn::Edit, std::string(row.editCaption()));
  set(OrderColumn::OpenPrice, row.openPrice());
  set(OrderColumn::StopLoss, row.stopLoss());
  set(OrderColumn::TakeProfit, row.takeProfit());
  set(OrderColumn::BreakEven, row.breakEven());
  set(OrderColumn::BreakEvenButton, std::string("Set"));
  set(OrderColumn::PartialClosePercent, row.partialClosePercent());
  set(OrderColumn::PartialClose, Decimal(row.partialClose()));
  set(OrderColumn::Close, received(row.close(), numbers));
  // PC and Close show gains green and losses red.
  cells[static_cast<std::size_t>(OrderColumn::PartialClose)].foreColor =
      captionColor(row.partialClose());
  cells[static_cast<std::size_t>(OrderColumn::Close)].foreColor = captionColor(row.close());
  // Price cells start read-only; showRowState below opens them when the row is editing.
  for (OrderColumn column : {OrderColumn::OpenPrice, OrderColumn::StopLoss, OrderColumn::TakeProfit}) {
    cells[static_cast<std::size_t>(column)].readOnly = true;
    cells[static_cast<std::size_t>(column)].backColor = kReadOnlyColor;
  }
  grid_.addRow(row.ticket(), std::move(cells));
  // A failure here is reported, and the grid keeps the row as added.
  try {
    showRowState(row);
  } catch (...) {
    showProblem("RowStateChanged problem: " +
                describeFailure(std::current_exception(), "RowStateChanged"));
  }
}

void frmOrderForm::updateCell(const OrderRow& row, OrderColumn column) {
  const int ticket = row.ticket();
  // A row whose adding failed half-way comes in whole with its next change.
  if (!grid_.hasRow(ticket)) return addRow(row);
  const NumberFormat& numbers = grid_.numberFormat();
  switch (column) {
    // Type and Edit also decide which prices are editable, so the row state is shown again.
    case OrderColumn::Type:
      grid_.setCellValue(ticket, index(column), std::string(orderTypeName(row.type())));
      showRowState(row);
      break;
    case OrderColumn::Price:
      grid_.setCellValue(ticket, index(column), received(row.price(), numbers));
      break;
    case OrderColumn::Edit:
      grid_.setCellValue(ticket, index(column), std::string(row.editCaption()));
      showRowState(row);
      break;
    case OrderColumn::OpenPrice:
      grid_.setCellValue(ticket, index(column), row.openPrice());
      break;
    case OrderColumn::StopLoss:
      grid_.setCellValue(ticket, index(column), row.stopLoss());
      break;
    case OrderColumn::TakeProfit:
      grid_.setCellValue(ticket, index(column), row.takeProfit());
      break;
    case OrderColumn::BreakEven:
      grid_.setCellValue(ticket, index(column), row.breakEven());
      break;
    case OrderColumn::PartialClosePercent:
      grid_.setCellValue(ticket, index(column), row.partialClosePercent());
      break;
    case OrderColumn::PartialClose:
      grid_.setCellValue(ticket, index(column), Decimal(row.partialClose()));
      grid_.setCellForeColor(ticket, index(column), captionColor(row.partialClose()));
      break;
    case OrderColumn::Close:
      grid_.setCellValue(ticket, index(column), received(row.close(), numbers));
      grid_.setCellForeColor(ticket, index(column), captionColor(row.close()));
      break;
    // Ticket and Lot never change in a row, and the model never reports Rev or Set SL, whose
    // captions are fixed.
    default:
      break;
  }
}

void frmOrderForm::showRowState(const OrderRow& row) {
  // An editable cell loses the read-only back colour (nullopt); a locked one gets kReadOnlyColor.
  const auto show = [this, &row](OrderColumn column, bool editable) {
    grid_.setCellReadOnly(row.ticket(), index(column), !editable);
    grid_.setCellBackColor(row.ticket(), index(column),
                           editable ? std::nullopt : std::optional(kReadOnlyColor));
  };
  // Stop Loss and Take Profit open while editing; Open Price only while editing a pending order,
  // so an edited Buy keeps Open Price locked.
  show(OrderColumn::StopLoss, row.editing());
  show(OrderColumn::TakeProfit, row.editing());
  show(OrderColumn::OpenPrice, row.editing() && isPending(row.type()));
}

void frmOrderForm::applyColumnFlags() {
  // Visibility comes from columnVisible, so Edit shows while either SL/TP or Open Price is shown.
  for (int i = 0; i < kOrderColumnCount; ++i) {
    grid_.setColumnVisible(i, table_.columnVisible(static_cast<OrderColumn>(i)));
  }
  const ColumnFlags& flags = table_.columnFlags();
  Form& form = table_.window();
  // Ticks are set by group, independent of menu order.
  for (const MenuDesign& design : kMenuItems) {
    form.get<MenuItem>(design.name).setChecked(flags[static_cast<std::size_t>(design.group)]);
  }
}

void frmOrderForm::toggleGroup(ColumnGroup group) {
  ColumnFlags flags = table_.columnFlags();
  auto& shown = flags[static_cast<std::size_t>(group)];
  shown = !shown;
  // Only the flag changes here; LoadColumnFlags repaints, and the Repaint notification reaches
  // applyColumnFlags through the subscription.
  table_.LoadColumnFlags(flags);
}

void frmOrderForm::onCellClick(int ticket, int column) {
  try {
    OrderRow* row = table_.findRow(ticket);
    // A click on a ticket the table no longer has does nothing.
    if (!row) return;
    const std::string number = std::to_string(ticket);
    switch (static_cast<OrderColumn>(column)) {
      case OrderColumn::Edit:
        // Edit toggles: the first click starts editing, the second sends the prices and ends it.
        if (row->editing()) confirmEdit(*row);
        else row->setEditing(true);
        break;
      case OrderColumn::Close:
        // Close is sent as a partial close of 100 percent; valueColumn Close is not re-read later,
        // so 100 stays.
        askAndQueue(ticket, "Do you want to CLOSE order with ticket: " + number + "?",
                    "Close order", commandKey::kPartialClose, OrderColumn::Close, 100);
        break;
      case OrderColumn::PartialClose:
        // The whole part of % to PC is passed, and re-read from the row once the trader confirms.
        askAndQueue(ticket, "Do you want to PARTIALLY CLOSE order with ticket: " + number + "?",
                    "Order Partial Close", commandKey::kPartialClose,
                    OrderColumn::PartialClosePercent,
                    row->partialClosePercent().toIntTruncated());
        break;
      case OrderColumn::BreakEvenButton:
        // The whole part of SL Gain is passed, and likewise re-read once the trader confirms.
        askAndQueue(ticket,
                    "Do you want to set NEW STOP LOSS for order with ticket: " + number + "?",
                    "Set new Stop Loss", commandKey::kBreakEven, OrderColumn::BreakEven,
                    row->breakEven().toIntTruncated());
        break;
      case OrderColumn::Rev:
        // Reverse carries 0, which is never re-read.
        askAndQueue(ticket, "Do you want to REVERSE order with ticket: " + number + "?",
                    "Reverse order", commandKey::kReverse, OrderColumn::Rev, 0);
        break;
      default:
        break;
    }
  } catch (...) {
    showProblem("CellContentClick problem: " +
                describeFailure(std::current_exception(), "CellContentClick"));
  }
}

// What the trader typed reaches the row, so Confirm and the next pass see it.
void frmOrderForm::onCellEdited(int ticket, int column) {
  OrderRow* row = table_.findRow(ticket);
  if (!row) return;
  const GridCell cell = grid_.cell(ticket, column);
  const auto* value = std::get_if<Decimal>(&cell.value);
  // Only Decimal values are passed on; a cell holding anything else, such as an empty one, leaves
  // the row unchanged.
  if (!value) return;
  switch (static_cast<OrderColumn>(column)) {
    case OrderColumn::OpenPrice:
    case OrderColumn::StopLoss:
    // Price edits go through userSetPrice so followHost stops overwriting them until editing ends.
    case OrderColumn::TakeProfit: row->userSetPrice(static_cast<OrderColumn>(column), *value); break;
    case OrderColumn::BreakEven: row->setBreakEven(*value); break;
    case OrderColumn::PartialClosePercent: row->setPartialClosePercent(*value); break;
    default: break;
  }
}

void frmOrderForm::confirmEdit(OrderRow& row) {
  OrderAction action;
  action.ticket = row.ticket();
  // All three prices are sent as doubles for this ticket, those the trader typed and those that
  // followed the host.
  action.actions = {{std::string(commandKey::kStopLoss), row.stopLoss().toDouble()},
                    {std::string(commandKey::kTakeProfit), row.takeProfit().toDouble()},
                    {std::string(commandKey::kOpenPrice), row.openPrice().toDouble()}};
  host_.queueAction(std::move(action));
  // Leaving editing clears the user flags, so the row follows the host again, and the Edit change
  // relocks the price cells through updateCell.
  row.setEditing(false);
}

void frmOrderForm::askAndQueue(int ticket, std::string text, std::string title,
                               std::string_view key,
                               OrderColumn valueColumn, double valueAtClick) {
  // The worker holds the panel, so the host stays valid until it ends.
  host_.platform().workers.start([keep = host_.keepAlive().hold(), &host = host_, ticket,
                                   text = std::move(text), title = std::move(title),
                                   key, valueColumn, valueAtClick] {
    try {
      // The confirmation box blocks this worker thread, not the UI; a No ends the work with
      // nothing queued.
      if (!host.oneClickConfirmationBox(text, title)) return;
      // The row may have moved or gone meanwhile: the ticket is the click's, the value the
      // row's now when it still exists.
      host.post([&host, ticket, key, valueColumn, valueAtClick] {
        // Example: the trader clicks PC at 50, changes % to PC to 30, then answers Yes: the row
        // still exists, so 30 is sent. With the table or row gone, the click's value is used.
        double value = valueAtClick;
        if (OrderTableModel* table = host.orderTable()) {
          if (const OrderRow* row = table->findRow(ticket)) {
            if (valueColumn == OrderColumn::PartialClosePercent) {
              value = row->partialClosePercent().toIntTruncated();
            } else if (valueColumn == OrderColumn::BreakEven) {
              value = row->breakEven().toIntTruncated();
            }
          }
        }
        OrderAction action;
        action.ticket = ticket;
        action.actions = {{std::string(key), value}};
        // Queued from the UI thread with this single key and value.
        host.queueAction(std::move(action));
      });
    } catch (...) {
      try {
        // A failure on the worker is shown in a dialog owned by the host's window.
        host.platform().dialogs.show(
            {"CellContentClick problem: " +
                 describeFailure(std::current_exception(), "CellContentClick"),
             "", MessageButtons::Ok, MessageIcon::None, host.windowHandle()});
      } catch (...) {
        // A worker must not end the process; nothing is left to tell the user with.
      }
    }
  });
}

void frmOrderForm::showProblem(const std::string& text) {
  // Every failure this view reports uses this OK dialog, owned by the host's window, which is 0
  // while the panel has no window.
  host_.platform().dialogs.show(
      {text, "", MessageButtons::Ok, MessageIcon::None, host_.windowHandle()});
}

}  // namespace ztm::ui
