#include "core/OrderMirror.h"

#include "base/Failure.h"
#include "ui/ordertable/OrderTableModel.h"

#include <cassert>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace ztm {

namespace {

// A host that never ends its pass still has its reports applied, in parts of this size.
constexpr size_t kMaxOpenSteps = 1 << 16;

constexpr std::string_view kActualizeProblem = "Actualize Order, problem :";
constexpr std::string_view kIndexProblem = "IndexOutOfRangeException: ";
constexpr std::string_view kEndProblem = "endSynchro: ";

std::string failureText(std::string_view prefix, std::string_view origin) {
  return std::string(prefix) + describeFailure(std::current_exception(), origin);
}

}  // namespace

OrderMirror::OrderMirror(PanelLife& life, FailureBoxes& failures, PriceOf priceOf)
    : life_(life), failures_(failures), priceOf_(std::move(priceOf)) {}

OrderMirror::~OrderMirror() = default;

// lOrders is empty whenever the table does not exist, so there is nothing to mark then.
void OrderMirror::startSynchronize() {
  if (!mirroring_.load()) return;
  SyncStep step;
  step.kind = SyncStep::Kind::Start;
  record(step);
}

void OrderMirror::actualizeOrder(int ticket, int type, double lot, double openPrice,
                                 double stopLoss, double takeProfit, double profit,
                                 int profitPips) {
  if (!mirroring_.load()) return;
  if (type < 0 || type > 5) {
    throw std::invalid_argument("order type " + std::to_string(type) + " is none of 0 to 5");
  }
  SyncStep step;
  step.kind = SyncStep::Kind::Report;
  step.type = static_cast<OrderType>(type);
  step.ticket = ticket;
  step.profitPips = profitPips;
  step.lot = lot;
  step.openPrice = openPrice;
  step.stopLoss = stopLoss;
  step.takeProfit = takeProfit;
  step.profit = profit;
  // The price of the tick the host is reporting on, not of whenever the UI thread gets to it.
  step.price = priceOf_(step.type);
  record(step);
}

void OrderMirror::endSynchronize() {
  if (!mirroring_.load()) return;
  SyncStep step;
  step.kind = SyncStep::Kind::End;
  record(step);
}

// One post carries every pass that ends before the UI thread gets to it.
void OrderMirror::record(const SyncStep& step) {
  bool post = false;
  {
    std::lock_guard guard(syncMutex_);
    openPass_.push_back(step);
    if (step.kind != SyncStep::Kind::End && openPass_.size() < kMaxOpenSteps) return;
    if (step.kind == SyncStep::Kind::End) {
      // A pass split into parts is never whole here, so it never matches.
      const bool whole = openPass_.front().kind == SyncStep::Kind::Start;
      if (whole && openPass_ == lastPass_) {
        openPass_.clear();
        return;
      }
      if (whole) {
        lastPass_ = openPass_;
      } else {
        lastPass_.clear();
      }
    } else {
      lastPass_.clear();
    }
    if (readyPasses_.empty()) {
      openPass_.swap(readyPasses_);
    } else {
      readyPasses_.insert(readyPasses_.end(), openPass_.begin(), openPass_.end());
      openPass_.clear();
    }
    post = !std::exchange(syncPostPending_, true);
  }
  if (post) life_.post([this] { applySynchronisation(); });
}

// A view's message box inside a batch runs a nested loop, which may bring this back before the
// batch is done: the inner call leaves its passes to the outer one, so they still come after.
void OrderMirror::applySynchronisation() {
  assert(life_.onUiThread());
  if (applyingSync_) {
    syncReentered_ = true;
    return;
  }
  struct Applying {
    OrderMirror& mirror;
    explicit Applying(OrderMirror& m) : mirror(m) { mirror.applyingSync_ = true; }
    ~Applying() {
      mirror.applying_.clear();
      mirror.applyingSync_ = false;
    }
  };
  // Shown once everything is applied, for the same reason.
  std::vector<std::string> failures;
  {
    Applying applying(*this);
    do {
      syncReentered_ = false;
      {
        std::lock_guard guard(syncMutex_);
        applying_.swap(readyPasses_);
        syncPostPending_ = false;
      }
      applyPasses(failures);
      applying_.clear();
    } while (syncReentered_);
  }
  // The table may now differ from the last pass, so the same pass again must be applied.
  if (!failures.empty()) forgetLastPass();
  for (const std::string& text : failures) failures_.show("endSynchronize", text);
}

void OrderMirror::applyPasses(std::vector<std::string>& failures) {
  for (const SyncStep& step : applying_) {
    if (!table_) return;
    switch (step.kind) {
      case SyncStep::Kind::Start: {
        std::lock_guard guard(ordersMutex_);
        for (Order& order : lOrders_) order.isClose = true;
        break;
      }
      case SyncStep::Kind::Report:
        try {
          applyReport(step);
        } catch (const std::out_of_range&) {
          failures.push_back(failureText(kIndexProblem, "actualizeOrder"));
        } catch (...) {
          failures.push_back(failureText(kActualizeProblem, "actualizeOrder"));
        }
        break;
      case SyncStep::Kind::End:
        try {
          applyEnd();
        } catch (...) {
          failures.push_back(failureText(kEndProblem, "endSynchronize"));
        }
        break;
    }
  }
}

void OrderMirror::applyReport(const SyncStep& step) {
  ui::OrderTableModel& table = *table_;
  ui::OrderRow* row = table.findRow(step.ticket);
  // Converted before anything changes, so a value the grid cannot hold drops the whole report.
  const Decimal openPrice = Decimal::fromDouble(step.openPrice);
  const Decimal stopLoss = Decimal::fromDouble(step.stopLoss);
  const Decimal takeProfit = Decimal::fromDouble(step.takeProfit);

  if (row) {
    {
      std::lock_guard guard(ordersMutex_);
      if (auto it = ordersByTicket_.find(step.ticket); it != ordersByTicket_.end()) {
        it->second->isClose = false;
      }
    }
    row->setType(step.type);
    row->setPrice(step.price);
    row->setClose(step.profit);
    row->setPartialClose(step.profitPips);
    row->followHost(openPrice, stopLoss, takeProfit);
    return;
  }

  {
    std::lock_guard guard(ordersMutex_);
    lOrders_.emplace_back(step.ticket, step.type, step.lot, step.openPrice, step.stopLoss,
                          step.takeProfit, OrderTime{}, step.profit, step.profitPips);
    try {
      ordersByTicket_.emplace(step.ticket, std::prev(lOrders_.end()));
    } catch (...) {
      lOrders_.pop_back();
      throw;
    }
  }
  ui::OrderRowValues values;
  values.ticket = step.ticket;
  values.type = step.type;
  values.lot = step.lot;
  values.price = step.price;
  values.openPrice = openPrice;
  values.stopLoss = stopLoss;
  values.takeProfit = takeProfit;
  values.profitPips = step.profitPips;
  values.profit = step.profit;
  try {
    table.addRow(values);
  } catch (...) {
    // A record never lives without its row; a row added before a listener failed keeps it.
    if (!table.findRow(step.ticket)) {
      std::lock_guard guard(ordersMutex_);
      if (auto it = ordersByTicket_.find(step.ticket); it != ordersByTicket_.end()) {
        lOrders_.erase(it->second);
        ordersByTicket_.erase(it);
      }
    }
    throw;
  }
}

void OrderMirror::applyEnd() {
  goneTickets_.clear();
  {
    std::lock_guard guard(ordersMutex_);
    for (const Order& order : lOrders_) {
      if (order.isClose) goneTickets_.push_back(order.Ticket());
    }
  }
  if (goneTickets_.empty()) return;
  ui::OrderTableModel& table = *table_;
  table.setEnabled(false);
  // Before the removals, so a failure among them cannot leave the table disabled; the enabling
  // step cannot run before this batch is done anyway.
  enableTableLater();
  for (int ticket : goneTickets_) {
    // Record first: the row's listeners may fail, and the pair must go together regardless.
    {
      std::lock_guard guard(ordersMutex_);
      if (auto it = ordersByTicket_.find(ticket); it != ordersByTicket_.end()) {
        lOrders_.erase(it->second);
        ordersByTicket_.erase(it);
      }
    }
    table.removeRow(ticket);
  }
}

// The table keeps handling messages meanwhile, so clicks during the pause are refused rather
// than queued for rows that have moved. Only the latest removal's step enables it.
void OrderMirror::enableTableLater() {
  const unsigned generation = ++tableDisableGeneration_;
  auto enable = [this, generation] { enableTable(generation); };
  try {
    life_.postAfter(kTableEnableDelay, enable);
  } catch (const std::system_error&) {
    life_.post(enable);  // no timer for the pause: better enabled early than never
  }
}

void OrderMirror::enableTable(unsigned generation) {
  if (!table_ || generation != tableDisableGeneration_) return;
  table_->setEnabled(true);
  table_->repaint();
}

ui::OrderTableModel& OrderMirror::makeTable(std::string title) {
  if (!table_) {
    table_ = std::make_unique<ui::OrderTableModel>(std::move(title));
    // A row the trader changed (an edit confirmed, then refused by the broker) is put right only
    // by the next pass, even one equal to the last.
    table_->subscribe([this](const ui::OrderTableChange&) {
      if (!applyingSync_) forgetLastPass();
    });
  }
  return *table_;
}

void OrderMirror::startMirroring() {
  forgetLastPass();
  mirroring_.store(true);
}

void OrderMirror::forgetLastPass() {
  std::lock_guard guard(syncMutex_);
  lastPass_.clear();
}

void OrderMirror::stop() {
  forgetLastPass();
  {
    std::lock_guard guard(ordersMutex_);
    lOrders_.clear();
    ordersByTicket_.clear();
  }
  mirroring_.store(false);
}

void OrderMirror::dropTable() {
  table_.reset();
  std::lock_guard guard(syncMutex_);
  openPass_.clear();
  readyPasses_.clear();
  lastPass_.clear();
}

size_t OrderMirror::orderCount() const {
  std::lock_guard guard(ordersMutex_);
  return lOrders_.size();
}

std::vector<int> OrderMirror::orderTickets() const {
  std::lock_guard guard(ordersMutex_);
  std::vector<int> tickets;
  tickets.reserve(lOrders_.size());
  for (const Order& order : lOrders_) tickets.push_back(order.Ticket());
  return tickets;
}

std::string OrderMirror::ordersToString() const {
  std::lock_guard guard(ordersMutex_);
  std::string text;
  for (const Order& order : lOrders_) {
    if (!text.empty()) text += '\n';
    text += order.toString();
  }
  return text;
}

}  // namespace ztm
