// Synchronisation passes through the exports: records and rows of the order table, editing rows,
// removals, failures, closing, and a host thread racing the user's edits. Also the Order record.

#include "base/Order.h"
#include "base/Utf.h"
#include "support/HostFixture.h"
#include "support/HostOrder.h"
#include "ui/ordertable/OrderTableModel.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <thread>

namespace ztm::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using ui::OrderColumn;
using ui::OrderRow;
using ui::OrderTableChange;

// Runs `work` on the panel's UI thread and hands back its result.
template <class Work>
auto onUi(frmMainForm& panel, Work work) {
  using Result = decltype(work());
  // The packaged_task is held by a shared_ptr so the posted lambda only copies a pointer and stays
  // copyable; the future then carries the result, or any exception, back to the calling thread.
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
  auto result = task->get_future();
  panel.post([task] { (*task)(); });
  // A UI thread that has not run the task within five seconds fails the test here.
  EXPECT_EQ(result.wait_for(5s), std::future_status::ready) << "the UI thread did not answer";
  return result.get();
}

// Every test here starts with an open panel and ends by closing it.
class OrderSync : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(open(), 1);
    panel_ = panel();
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    // Lets go of any pauses a test held with holdPauses(true), even when that test stopped early.
    env().clock.holdPauses(false);
    close();
  }

  const char16_t* s() const { return symbol().c_str(); }
  frmMainForm& ui() { return *panel_; }

  // The order table is created on the UI thread; until it exists, passes keep neither records nor
  // rows.
  void openTable() {
    onUi(ui(), [this] { ui().openOrderTable(); });
  }
  // Arguments go in the export's order: ticket, type, lot, open price, stop loss, take profit,
  // profit, profit points.
  void report(const HostOrder& o) {
    actualizeOrder(s(), 1, o.ticket, o.type, o.lot, o.openPrice, o.stopLoss, o.takeProfit,
                   o.profit, o.profitPips);
  }
  // One whole pass as the host makes it, then waits until the UI thread has applied it.
  void pass(const std::vector<HostOrder>& orders) {
    startSynchronize(s(), 1);
    for (const auto& order : orders) report(order);
    endSynchronize(s(), 1);
    // drainUi is needed because the exports return before the UI thread has applied the pass.
    drainUi(ui());
  }
  std::string table() {
    // All table reads run on the UI thread through onUi.
    return onUi(ui(), [this] {
      auto* table = ui().orderTable();
      return table ? table->toString() : std::string("<no table>");
    });
  }
  std::string row(int ticket) {
    return onUi(ui(), [this, ticket] {
      const auto* table = ui().orderTable();
      const auto* found = table ? table->findRow(ticket) : nullptr;
      return found ? found->toString() : std::string("<no row>");
    });
  }
  std::vector<int> rowTickets() {
    return onUi(ui(), [this] {
      std::vector<int> tickets;
      if (auto* table = ui().orderTable()) {
        for (const auto& row : table->rows()) tickets.push_back(row.ticket());
      }
      return tickets;
    });
  }
  bool tableEnabled() {
    return onUi(ui(), [this] { return ui().orderTable()->enabled(); });
  }
  // Records every change of the table, on the UI thread.
  std::shared_ptr<std::vector<OrderTableChange>> watchTable() {
    // The change list is shared, so the subscriber stays valid and the test can read the list
    // after the call returns.
    auto changes = std::make_shared<std::vector<OrderTableChange>>();
    onUi(ui(), [this, changes] {
      return ui().orderTable()->subscribe(
          [changes](const OrderTableChange& change) { changes->push_back(change); });
    });
    return changes;
  }
  std::vector<OrderTableChange> takeChanges(std::shared_ptr<std::vector<OrderTableChange>> changes) {
    // Swapping in an empty vector on the UI thread reads and clears the recorded changes without
    // racing the subscriber.
    return onUi(ui(), [changes] { return std::exchange(*changes, {}); });
  }

  std::shared_ptr<frmMainForm> panel_;
};

// SLGain=0 and PCPercent=50 are a new row's fixed cells; Price is the market price the row is
// valued at, PC the profit points and Close the profit.
std::string rowText(int ticket, const char* type, const char* lot, const char* price,
                    const char* edit, const char* op, const char* sl, const char* tp,
                    const char* pc, const char* close) {
  return "Ticket=" + std::to_string(ticket) + " Type=" + type + " Lot=" + lot + " Price=" + price +
         " Edit=" + edit + " OpenPrice=" + op + " StopLoss=" + sl + " TakeProfit=" + tp +
         " SLGain=0 PCPercent=50 PC=" + pc + " Close=" + close;
}

TEST_F(OrderSync, WithoutTheTablePassesRecordNothingAndShowNothing) {
  // The table was never opened, so even these valid reports leave no record.
  pass({{.ticket = 11}, {.ticket = 12, .type = 1}});
  // Even a report the table could not take is not looked at.
  startSynchronize(s(), 1);
  // Type 9 is outside 0 to 5, yet no failure is shown, because nothing reads the report.
  report({.ticket = 13, .type = 9});
  endSynchronize(s(), 1);
  drainUi(ui());

  EXPECT_EQ(ui().orderCount(), 0u);
  EXPECT_EQ(table(), "<no table>");
  EXPECT_TRUE(messages().empty());
  // No re-enabling pause is requested either.
  EXPECT_TRUE(env().clock.takePauses().empty());
}

TEST_F(OrderSync, ExportsOfAKeyWithoutPanelDoNothing) {
  // The extra letter makes another key with no panel; even the invalid type 9 gives no message.
  const std::u16string other = symbol() + u"X";
  startSynchronize(other.c_str(), 1);
  actualizeOrder(other.c_str(), 1, 5, 9, 1, 1, 1, 1, 1, 1);
  endSynchronize(other.c_str(), 1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(OrderSync, NewTicketsGetARecordAndARowWithTheHostsValues) {
  openTable();
  // Type 0 is Buy and type 2 is BuyLimit.
  pass({{.ticket = 101, .type = 0, .lot = 0.25, .openPrice = 1.0995, .stopLoss = 1.09,
         .takeProfit = 1.11, .profit = 1.005, .profitPips = 5},
        {.ticket = 102, .type = 2, .lot = 1, .openPrice = 1.2, .stopLoss = 0, .takeProfit = 1.15,
         .profit = -3.5, .profitPips = -35}});

  EXPECT_THAT(ui().orderTickets(), ElementsAre(101, 102));
  // The record keeps the profit unrounded: only setting it rounds.
  EXPECT_EQ(ui().ordersToString(),
            "Ticket=101 Type=Buy Lot=0.25 OpenPrice=1.0995 StopLoss=1.09 TakeProfit=1.11 "
            "OpenTime=0 Profit=1.005 ProfitPips=5 BreakEvenPips=0 isClose=0 isEdited=0\n"
            "Ticket=102 Type=BuyLimit Lot=1 OpenPrice=1.2 StopLoss=0 TakeProfit=1.15 "
            "OpenTime=0 Profit=-3.5 ProfitPips=-35 BreakEvenPips=0 isClose=0 isEdited=0");
  // Buy is valued at the bid (1.1), BuyLimit at the ask (1.1002).
  EXPECT_EQ(table(), rowText(101, "Buy", "0.25", "1.1", "Edit", "1.0995", "1.09", "1.11", "5",
                             "1.005") +
                         "\n" +
                         rowText(102, "BuyLimit", "1", "1.1002", "Edit", "1.2", "0", "1.15",
                                 "-35", "-3.5"));
  EXPECT_TRUE(messages().empty());
}

// The pass made before the table existed left nothing behind, so the new table starts empty and
// only the next pass adds the row.
TEST_F(OrderSync, ATableFirstOpenedShowsTheNextPassOnly) {
  pass({{.ticket = 1}});
  openTable();
  EXPECT_EQ(table(), "");
  pass({{.ticket = 1}});
  EXPECT_THAT(rowTickets(), ElementsAre(1));
}

TEST_F(OrderSync, AHiddenTableKeepsAddingUpdatingAndRemovingRows) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}});
  // Hiding the window changes only the view; the model goes on taking passes.
  onUi(ui(), [this] {
    ui().orderTable()->window().setVisible(false);
    return 0;
  });
  // Ticket 1 is not reported, so its row and record go, while 2 is updated and 3 added.
  pass({{.ticket = 2, .profit = 7.25}, {.ticket = 3}});
  EXPECT_THAT(rowTickets(), ElementsAre(2, 3));
  EXPECT_THAT(ui().orderTickets(), ElementsAre(2, 3));
  EXPECT_THAT(row(2), HasSubstr(" Close=7.25"));
  EXPECT_FALSE(onUi(ui(), [this] { return ui().orderTable()->window().visible(); }));

  // Opening it again shows the same table.
  openTable();
  EXPECT_THAT(rowTickets(), ElementsAre(2, 3));
}

// Which cells a second report changes, when only one thing differs from the first.
struct CellCase {
  // Labels the case in failure output, through PrintTo.
  const char* what;
  HostOrder second;
  double bid;  // of the tick before the second pass
  // The columns expected to change, in the order their notifications come.
  std::vector<OrderColumn> changed;
};

// Lets googletest print the case by its label instead of dumping its bytes.
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.what; }

class OrderSyncCells : public OrderSync, public ::testing::WithParamInterface<CellCase> {};

TEST_P(OrderSyncCells, EachCellChangesOnlyWhenItsValueDiffers) {
  const CellCase& c = GetParam();
  openTable();
  pass({HostOrder{.ticket = 5}});
  // Subscribing after the first pass keeps that pass's RowAdded out of the changes.
  auto changes = watchTable();
  // Only the bid varies between cases; the ask stays 1.1002.
  setData(s(), 1, c.bid, 1.1002, u"t", 0, 0, 0, 0, 1000, 1);
  pass({c.second});

  std::vector<OrderColumn> columns;
  for (const auto& change : takeChanges(changes)) {
    // A second report of a known ticket is expected to change cells only, never to add or remove a
    // row.
    ASSERT_EQ(change.kind, OrderTableChange::Kind::CellChanged) << c.what;
    EXPECT_EQ(change.ticket, 5) << c.what;
    columns.push_back(change.column);
  }
  EXPECT_EQ(columns, c.changed) << c.what;
  EXPECT_THAT(ui().orderTickets(), ElementsAre(5)) << c.what;
}

// Each case changes one input from the first report: a bid of 1.0999 moves the Buy row's Price;
// Sell is valued at the ask, so Type and Price both change; SellStop is valued at the bid like
// Buy, so only Type changes; profit maps to Close and profit points to PartialClose; a new lot is
// never shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderSyncCells,
    ::testing::Values(
        CellCase{"nothing", {.ticket = 5}, 1.1, {}},
        CellCase{"bid", {.ticket = 5}, 1.0999, {OrderColumn::Price}},
        CellCase{"type Buy to Sell, valued at the ask", {.ticket = 5, .type = 1}, 1.1,
                 {OrderColumn::Type, OrderColumn::Price}},
        CellCase{"type Buy to SellStop, still the bid", {.ticket = 5, .type = 5}, 1.1,
                 {OrderColumn::Type}},
        CellCase{"profit", {.ticket = 5, .profit = 3}, 1.1, {OrderColumn::Close}},
        CellCase{"profit points", {.ticket = 5, .profitPips = 11}, 1.1,
                 {OrderColumn::PartialClose}},
        CellCase{"stop loss", {.ticket = 5, .stopLoss = 1.085}, 1.1, {OrderColumn::StopLoss}},
        CellCase{"take profit", {.ticket = 5, .takeProfit = 1.13}, 1.1,
                 {OrderColumn::TakeProfit}},
        CellCase{"open price", {.ticket = 5, .openPrice = 1.091}, 1.1, {OrderColumn::OpenPrice}},
        CellCase{"lot is never changed", {.ticket = 5, .lot = 0.05}, 1.1, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(OrderSync, ConsecutiveUnreportedOrdersAllGoInOnePassWhileTheTableIsDisabled) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}, {.ticket = 3}, {.ticket = 4}, {.ticket = 5}});
  // A second subscriber records whether the table was enabled at each row removal.
  auto enabledWhileRemoving = std::make_shared<std::vector<bool>>();
  auto changes = watchTable();
  onUi(ui(), [this, enabledWhileRemoving] {
    auto* table = ui().orderTable();
    return table->subscribe([table, enabledWhileRemoving](const OrderTableChange& change) {
      if (change.kind == OrderTableChange::Kind::RowRemoved) {
        enabledWhileRemoving->push_back(table->enabled());
      }
    });
  });
  // Clears the pauses earlier passes recorded, then holds new ones so the table stays disabled
  // where the test can see it.
  env().clock.takePauses();
  env().clock.holdPauses(true);

  // Tickets 2, 3 and 5 are missing from this pass and all go within it, in row order, with the
  // table disabled throughout.
  pass({{.ticket = 1}, {.ticket = 4}});

  EXPECT_THAT(ui().orderTickets(), ElementsAre(1, 4));
  EXPECT_THAT(rowTickets(), ElementsAre(1, 4));
  std::vector<int> removed;
  for (const auto& change : takeChanges(changes)) {
    if (change.kind == OrderTableChange::Kind::RowRemoved) removed.push_back(change.ticket);
  }
  EXPECT_THAT(removed, ElementsAre(2, 3, 5));
  EXPECT_EQ(*enabledWhileRemoving, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(tableEnabled()) << "still disabled until the pause has passed";

  // The pause is requested some time after the pass; it is released only once it has been
  // recorded.
  ASSERT_TRUE(eventually([&] { return !env().clock.takePauses().empty(); }));
  env().clock.holdPauses(false);
  ASSERT_TRUE(eventually([&] { return tableEnabled(); }));
  const auto after = takeChanges(changes);
  // Re-enabling yields exactly one Repaint and no other change.
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].kind, OrderTableChange::Kind::Repaint);
  EXPECT_TRUE(messages().empty());
}

// Long enough for a person to see the rows move before a click counts again.
TEST_F(OrderSync, TheReenablingPauseIsFourHundredMilliseconds) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}});
  env().clock.takePauses();
  pass({{.ticket = 2}});
  // The table is enabled again only once the pause has passed, so by now the pause has been
  // recorded.
  ASSERT_TRUE(eventually([&] { return tableEnabled(); }));
  // Removing ticket 1 requested exactly one pause, of 400 ms.
  EXPECT_EQ(env().clock.takePauses(), std::vector<std::chrono::milliseconds>{400ms});

  // A pass that removes nothing leaves the table alone.
  pass({{.ticket = 2}});
  // The extra drain makes sure any late pause would already have been recorded.
  drainUi(ui());
  EXPECT_TRUE(env().clock.takePauses().empty());
}

TEST_F(OrderSync, AnEditingRowKeepsThePricesTheTraderChangedWhileTheRestFollowsTheHost) {
  openTable();
  pass({{.ticket = 8, .type = 2, .openPrice = 1.095, .stopLoss = 1.09, .takeProfit = 1.1,
         .profit = 1, .profitPips = 3}});
  // The trader puts row 8 into editing and types a stop loss of 1.0912.
  onUi(ui(), [this] {
    auto* row = ui().orderTable()->findRow(8);
    row->setEditing(true);
    return row->userSetPrice(ui::OrderColumn::StopLoss, *Decimal::parse("1.0912"));
  });

  // A new tick whose ask, 1.2003, is what the BuyStop row (type 4) is valued at.
  setData(s(), 1, 1.2, 1.2003, u"t", 0, 0, 0, 0, 1000, 1);
  pass({{.ticket = 8, .type = 4, .openPrice = 1.097, .stopLoss = 1.08, .takeProfit = 1.3,
         .profit = -2, .profitPips = -6}});
  // Only the stop loss the trader typed is kept; type, price, open price, take profit and profit
  // follow the host, and the Edit cell reads Confirm while editing.
  EXPECT_EQ(row(8), rowText(8, "BuyStop", "0.1", "1.2003", "Confirm", "1.097", "1.0912", "1.3",
                            "-6", "-2"));

  // Once confirmed, the host's values come back.
  onUi(ui(), [this] { return ui().orderTable()->findRow(8)->setEditing(false); });
  // The same report again now overwrites the kept 1.0912 with the host's 1.08.
  pass({{.ticket = 8, .type = 4, .openPrice = 1.097, .stopLoss = 1.08, .takeProfit = 1.3,
         .profit = -2, .profitPips = -6}});
  EXPECT_EQ(row(8), rowText(8, "BuyStop", "0.1", "1.2003", "Edit", "1.097", "1.08", "1.3", "-6",
                            "-2"));
}

TEST_F(OrderSync, ATicketReportedTwiceInAPassGetsOneRecordAndOneRow) {
  openTable();
  pass({{.ticket = 7, .profit = 1}, {.ticket = 7, .profit = 2}});
  EXPECT_THAT(ui().orderTickets(), ElementsAre(7));
  EXPECT_THAT(rowTickets(), ElementsAre(7));
  // The row takes the last report's profit.
  EXPECT_THAT(row(7), HasSubstr(" Close=2"));
  // The record keeps the first report's profit.
  EXPECT_THAT(ui().ordersToString(), HasSubstr(" Profit=1 "));
}

TEST_F(OrderSync, ATicketReportedByPassesTheUiThreadHasNotReachedYetGetsOneRow) {
  openTable();
  // The UI thread is busy while the host makes two passes that both report a new ticket.
  std::promise<void> release;
  auto busy = release.get_future().share();
  // The posted task blocks the UI thread until release is set, so both passes queue up behind it.
  ui().post([busy] { busy.wait(); });
  startSynchronize(s(), 1);
  report({.ticket = 9, .profit = 1});
  report({.ticket = 9, .profit = 2});
  endSynchronize(s(), 1);
  startSynchronize(s(), 1);
  report({.ticket = 9, .profit = 3});
  endSynchronize(s(), 1);
  // No record exists yet: the exports returned before any part of either pass was applied.
  EXPECT_EQ(ui().orderCount(), 0u) << "the host's calls do not wait for the UI thread";
  release.set_value();
  drainUi(ui());

  EXPECT_THAT(ui().orderTickets(), ElementsAre(9));
  EXPECT_THAT(rowTickets(), ElementsAre(9));
  // The queued passes are applied in order, so the row ends with the last profit, 3.
  EXPECT_THAT(row(9), HasSubstr(" Close=3"));
}

TEST_F(OrderSync, WithoutStartSynchronizeNothingIsMarkedSoNothingGoes) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}, {.ticket = 3}});
  // This report has no startSynchronize before it, so no ticket is marked as seen and the end
  // removes none of 1, 2 or 3.
  report({.ticket = 2});
  endSynchronize(s(), 1);
  drainUi(ui());
  EXPECT_THAT(ui().orderTickets(), ElementsAre(1, 2, 3));
  EXPECT_THAT(rowTickets(), ElementsAre(1, 2, 3));

  // An orphan end after a full pass removes nothing either.
  pass({{.ticket = 1}});
  // The pass's own end already removed 2 and 3; this extra end leaves ticket 1 in place.
  endSynchronize(s(), 1);
  drainUi(ui());
  EXPECT_THAT(ui().orderTickets(), ElementsAre(1));
}

TEST_F(OrderSync, AnOrderReportedDuringThePassSurvivesItsEnd) {
  openTable();
  pass({{.ticket = 1}});
  // Only ticket 2 is reported, so it stays and ticket 1 goes.
  pass({{.ticket = 2}});
  EXPECT_THAT(ui().orderTickets(), ElementsAre(2));
  // An empty pass marks nothing and removes every record and row.
  pass({});
  EXPECT_TRUE(ui().orderTickets().empty());
  EXPECT_EQ(table(), "");
}

TEST_F(OrderSync, ClosingEmptiesTheOrdersAndDestroysTheTable) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}});
  ASSERT_EQ(ui().orderCount(), 2u);
  close();
  // Closing drops every record and the table itself.
  EXPECT_EQ(ui().orderCount(), 0u);
  EXPECT_EQ(ui().orderTable(), nullptr);
  // The host may still call the closed panel: nothing comes back.
  startSynchronize(s(), 1);
  report({.ticket = 3});
  endSynchronize(s(), 1);
  // Reports made after close leave no record.
  EXPECT_EQ(ui().orderCount(), 0u);
  EXPECT_TRUE(messages().empty());
}

// In the tester most ticks change nothing the table shows: such a pass must not cost a post (a
// thread switch) per tick, and a changed one must still arrive.
TEST_F(OrderSync, APassEqualToTheLastPostsNothing) {
  openTable();
  const std::vector<HostOrder> orders{{.ticket = 1, .profit = 1}, {.ticket = 2}};
  pass(orders);
  // posts() counts work posted to UI threads; it must not grow across 100 identical passes.
  const long long before = env().uiThreads.posts();
  for (int tick = 0; tick < 100; ++tick) {
    startSynchronize(s(), 1);
    for (const auto& order : orders) report(order);
    endSynchronize(s(), 1);
  }
  EXPECT_EQ(env().uiThreads.posts(), before);

  // A pass that differs in one profit still posts and reaches the row.
  pass({{.ticket = 1, .profit = 2}, {.ticket = 2}});
  EXPECT_THAT(row(1), HasSubstr(" Close=2"));

  // A stop the trader confirmed and the broker refused is put right by the next pass, though
  // the host reports the same as before.
  onUi(ui(), [this] {
    // The trader sets ticket 2's stop loss to 1.05 and confirms it, while the host keeps reporting
    // its own stop loss.
    OrderRow& edited = *ui().orderTable()->findRow(2);
    edited.setEditing(true);
    edited.userSetPrice(OrderColumn::StopLoss, Decimal::fromDouble(1.05));
    edited.setEditing(false);
  });
  EXPECT_THAT(row(2), HasSubstr(" StopLoss=1.05 "));
  // This pass equals the one before, yet the row now differs from the host's report, so the pass
  // must still reach the table and put back 1.08.
  pass({{.ticket = 1, .profit = 2}, {.ticket = 2}});
  EXPECT_THAT(row(2), HasSubstr(" StopLoss=1.08 "));
}

TEST_F(OrderSync, AnUnknownOrderTypeIsTheExportsFailureAndTheNextReportGoesOn) {
  openTable();
  startSynchronize(s(), 1);
  // Types 6 and -1 are outside 0 to 5 and fail; type 5 is SellStop and is taken.
  report({.ticket = 1, .type = 6});
  report({.ticket = 2, .type = -1});
  report({.ticket = 3, .type = 5});
  endSynchronize(s(), 1);
  drainUi(ui());
  // The export's failures are told on workers, so in either order.
  EXPECT_THAT(messages(),
              UnorderedElementsAre(
                  "Actualize Order, problem :std::invalid_argument: order type 6 is none of 0 to "
                  "5 (actualizeOrder)",
                  StartsWith("Actualize Order, problem :std::invalid_argument: order type -1")));
  // Failed reports leave neither a record nor a row, and the pass still ends normally for ticket
  // 3.
  EXPECT_THAT(ui().orderTickets(), ElementsAre(3));
  EXPECT_THAT(rowTickets(), ElementsAre(3));
}

TEST_F(OrderSync, AValueTheGridCannotHoldDropsTheWholeReport) {
  openTable();
  pass({{.ticket = 1, .profit = 1}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Ticket 1's NaN stop loss drops its whole report, the new profit included, and ticket 2's NaN
  // take profit drops its report; ticket 3 has no NaN.
  pass({{.ticket = 1, .stopLoss = nan, .profit = 2}, {.ticket = 2, .takeProfit = nan}, {.ticket = 3}});
  const auto shown = messages();
  // One std::domain_error message for each dropped report.
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& text : shown) {
    EXPECT_THAT(text, StartsWith("Actualize Order, problem :std::domain_error: "));
  }
  // Ticket 1 was not reported successfully, so it is gone; 2 never came; 3 did.
  EXPECT_THAT(ui().orderTickets(), ElementsAre(3));
  EXPECT_THAT(rowTickets(), ElementsAre(3));
}

TEST_F(OrderSync, FailuresWhileUpdatingARowAreShownByKindAndTheNextReportGoesOn) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}, {.ticket = 3}});
  onUi(ui(), [this] {
    // The subscriber throws from inside the cell updates of tickets 1 and 2.
    return ui().orderTable()->subscribe([](const OrderTableChange& change) {
      if (change.kind != OrderTableChange::Kind::CellChanged) return;
      if (change.ticket == 1) throw std::out_of_range("row 7 of 3");
      if (change.ticket == 2) throw std::runtime_error("grid is busy");
    });
  });
  pass({{.ticket = 1, .profit = 9}, {.ticket = 2, .profit = 9}, {.ticket = 3, .profit = 9}});
  // std::out_of_range is shown with its own IndexOutOfRangeException prefix, other exceptions with
  // the Actualize Order prefix, and both name actualizeOrder as where they came from.
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "IndexOutOfRangeException: std::out_of_range: row 7 of 3 (actualizeOrder)",
                "Actualize Order, problem :std::runtime_error: grid is busy (actualizeOrder)"}));
  // Ticket 3, reported after both failures, is still updated.
  EXPECT_THAT(row(3), HasSubstr(" Close=9"));
  // The tickets whose updates failed keep their records.
  EXPECT_THAT(ui().orderTickets(), ElementsAre(1, 2, 3));
}

TEST_F(OrderSync, AFailureWhileRemovingStopsThePassButNeverLeavesTheTableDisabled) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}, {.ticket = 3}});
  onUi(ui(), [this] {
    return ui().orderTable()->subscribe([](const OrderTableChange& change) {
      // Throwing on the first removal, ticket 1, breaks off the end of the pass.
      if (change.kind == OrderTableChange::Kind::RowRemoved && change.ticket == 1) {
        throw std::runtime_error("view lost the row");
      }
    });
  });
  pass({{.ticket = 3}});
  // Failures at the end of a pass are tagged endSynchro and endSynchronize.
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "endSynchro: std::runtime_error: view lost the row (endSynchronize)"});
  // Ticket 1 went with its record; the pass stopped before ticket 2, whose pair stays whole.
  EXPECT_THAT(ui().orderTickets(), ElementsAre(2, 3));
  EXPECT_THAT(rowTickets(), ElementsAre(2, 3));
  // The table is enabled again despite the failure.
  EXPECT_TRUE(eventually([&] { return tableEnabled(); }));

  // The next pass finishes removing ticket 2.
  pass({{.ticket = 3}});
  EXPECT_THAT(ui().orderTickets(), ElementsAre(3));
  EXPECT_THAT(rowTickets(), ElementsAre(3));
}

// The host drives passes as fast as it can while the user edits rows on the UI thread and
// another thread reads the order list.
TEST_F(OrderSync, HostPassesRaceTheUsersEditsWithoutHarm) {
  openTable();
  constexpr int kPasses = 300;
  std::atomic<bool> hostDone{false};
  std::thread host([&] {
    for (int p = 0; p < kPasses; ++p) {
      startSynchronize(s(), 1);
      // A window of tickets that moves on every 10 passes, some reported twice.
      for (int t = p / 10; t < p / 10 + 20; ++t) {
        // t % 6 cycles through all six valid order types.
        report({.ticket = t, .type = t % 6, .stopLoss = 1.0 + p * 0.001, .profit = p * 0.5,
                .profitPips = p});
        // Each ticket divisible by 7 is reported a second time in the same pass, with another
        // profit.
        if (t % 7 == 0) report({.ticket = t, .profit = p * 0.25});
      }
      endSynchronize(s(), 1);
    }
    hostDone = true;
  });
  std::thread reader([&] {
    // Reads the record list off the UI thread for the whole race; no ticket may ever appear twice.
    while (!hostDone) {
      auto tickets = ui().orderTickets();
      std::set<int> unique(tickets.begin(), tickets.end());
      EXPECT_EQ(unique.size(), tickets.size());
    }
  });
  int edits = 0;
  while (!hostDone) {
    // edits is captured by value, so each posted task turns editing on or off by its own count and
    // writes that count as the first row's stop loss.
    ui().post([this, edits] {
      auto* table = ui().orderTable();
      // An early task may run before the table has any rows.
      if (!table || table->rows().empty()) return;
      auto* row = table->findRow(table->rows().front().ticket());
      row->setEditing(edits % 2 == 0);
      row->setStopLoss(Decimal(edits));
    });
    ++edits;
    std::this_thread::yield();
  }
  host.join();
  reader.join();
  // Editing is switched off on every row so the final pass's values are not held back.
  onUi(ui(), [this] {
    auto* table = ui().orderTable();
    for (const auto& row : table->rows()) table->findRow(row.ticket())->setEditing(false);
    return 0;
  });

  // One last pass settles everything: rows and records agree, one each per ticket.
  pass({{.ticket = 100, .stopLoss = 1.5}, {.ticket = 30}, {.ticket = 31}});
  EXPECT_THAT(ui().orderTickets(), ElementsAre(30, 31, 100));
  EXPECT_THAT(rowTickets(), ElementsAre(30, 31, 100));
  EXPECT_THAT(row(100), HasSubstr(" StopLoss=1.5 "));
  EXPECT_TRUE(messages().empty());
}

// --- the Order record ---

TEST(OrderRecord, CreationStoresTheValuesUnchanged) {
  // The constructor takes ticket, type, lot, open price, stop loss, take profit, open time, profit
  // and profit points; profit 1.005 keeps three places because only setProfit rounds.
  Order order(42, OrderType::SellStop, 0.3, 1.25, 1.3, 1.2, OrderTime{}, 1.005, -7);
  EXPECT_EQ(order.toString(),
            "Ticket=42 Type=SellStop Lot=0.3 OpenPrice=1.25 StopLoss=1.3 TakeProfit=1.2 "
            "OpenTime=0 Profit=1.005 ProfitPips=-7 BreakEvenPips=0 isClose=0 isEdited=0");
  // A default Order is all zero, with type Buy.
  EXPECT_EQ(Order().toString(),
            "Ticket=0 Type=Buy Lot=0 OpenPrice=0 StopLoss=0 TakeProfit=0 OpenTime=0 Profit=0 "
            "ProfitPips=0 BreakEvenPips=0 isClose=0 isEdited=0");
}

// set changes one property, name is the property name its notification must carry, and stored
// checks the new value.
struct NotificationCase {
  std::function<void(Order&)> set;
  const char* name;
  std::function<bool(const Order&)> stored;
};

TEST(OrderRecord, EverySetterStoresThenNotifiesWithItsName) {
  const std::vector<NotificationCase> cases = {
      {[](Order& o) { o.setTicket(5); }, "Ticket", [](const Order& o) { return o.Ticket() == 5; }},
      {[](Order& o) { o.setType(OrderType::BuyStop); }, "OrderType",
       [](const Order& o) { return o.Type() == OrderType::BuyStop; }},
      {[](Order& o) { o.setLot(0.7); }, "Lot", [](const Order& o) { return o.Lot() == 0.7; }},
      {[](Order& o) { o.setOpenPrice(1.5); }, "OpenPrice",
       [](const Order& o) { return o.OpenPrice() == 1.5; }},
      {[](Order& o) { o.setStopLoss(1.4); }, "StopLoss",
       [](const Order& o) { return o.StopLoss() == 1.4; }},
      {[](Order& o) { o.setTakeProfit(1.6); }, "TakeProfit",
       [](const Order& o) { return o.TakeProfit() == 1.6; }},
      {[](Order& o) { o.setOpenTime(OrderTime{99}); }, "OpenTime",
       [](const Order& o) { return o.OpenTime() == OrderTime{99}; }},
      {[](Order& o) { o.setProfit(3.25); }, "Profit",
       [](const Order& o) { return o.Profit() == 3.25; }},
      {[](Order& o) { o.setProfitPips(12); }, "ProfitPips",
       [](const Order& o) { return o.ProfitPips() == 12; }},
      {[](Order& o) { o.setBreakEvenPips(4); }, "BreakEvenPips",
       [](const Order& o) { return o.BreakEvenPips() == 4; }},
  };
  for (const auto& c : cases) {
    Order order;
    std::vector<std::string> names;
    bool storedBeforeNotified = false;
    // The listener checks the stored value at the moment it is notified, so a setter that notified
    // before storing would fail.
    order.addPropertyChanged([&](const Order& o, const std::string& name) {
      names.push_back(name);
      storedBeforeNotified = c.stored(o);
    });
    c.set(order);
    // Each setter sends exactly one notification; setType's name is "OrderType", not "Type".
    EXPECT_EQ(names, std::vector<std::string>{c.name});
    EXPECT_TRUE(storedBeforeNotified) << c.name;
    // Setting the same value again still notifies.
    c.set(order);
    EXPECT_EQ(names.size(), 2u) << c.name;
  }
}

TEST(OrderRecord, StopLossIsStoredButSilentWhileEdited) {
  Order order;
  std::vector<std::string> names;
  order.addPropertyChanged([&](const Order&, const std::string& name) { names.push_back(name); });
  // isEdited is a plain public field.
  order.isEdited = true;
  order.setStopLoss(1.2);
  order.setTakeProfit(1.3);
  EXPECT_EQ(order.StopLoss(), 1.2);
  // While isEdited is set, setStopLoss stores 1.2 without notifying, and setTakeProfit still
  // notifies.
  EXPECT_EQ(names, std::vector<std::string>{"TakeProfit"});
  order.isEdited = false;
  order.setStopLoss(1.1);
  // Clearing isEdited brings stop loss notifications back.
  EXPECT_EQ(names, (std::vector<std::string>{"TakeProfit", "StopLoss"}));
}

TEST(OrderRecord, RemovedListenersHearNothingMore) {
  Order order;
  int first = 0, second = 0;
  const int id = order.addPropertyChanged([&](const Order&, const std::string&) { ++first; });
  order.addPropertyChanged([&](const Order&, const std::string&) { ++second; });
  order.setLot(1);
  order.removePropertyChanged(id);
  // An id that was never handed out is ignored.
  order.removePropertyChanged(id + 100);
  order.setLot(2);
  // The first listener heard only the set made before its removal.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(OrderRecord, ListenersComeAndGoFromManyThreads) {
  Order order;
  std::atomic<int> heard{0};
  std::vector<std::thread> threads;
  // Four threads each add and remove a listener 200 times while this thread sets a value 200
  // times.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        int id = order.addPropertyChanged([&](const Order&, const std::string&) { ++heard; });
        order.removePropertyChanged(id);
      }
    });
  }
  const int kept = order.addPropertyChanged([&](const Order&, const std::string&) { ++heard; });
  for (int i = 0; i < 200; ++i) order.setProfitPips(i);
  for (auto& thread : threads) thread.join();
  order.removePropertyChanged(kept);
  // The kept listener hears all 200 sets, and listeners from other threads may add more, so only a
  // lower bound holds.
  EXPECT_GE(heard.load(), 200);
}

TEST(OrderRecord, ProfitIsRoundedToCentsHalvesAwayFromZero) {
  // Halves go away from zero, 2.675 included although its double is just below 2.675; -0.001
  // rounds to zero, and values as large as 1e20 or -1e30 come back unchanged.
  const std::vector<std::pair<double, double>> cases = {
      {1.005, 1.01},   {-1.005, -1.01}, {2.675, 2.68},   {-2.675, -2.68}, {1.004, 1.0},
      {1.0049999, 1.0}, {0.125, 0.13},  {-0.125, -0.13}, {0.015, 0.02},   {1234567.895, 1234567.9},
      {100, 100},      {0.1, 0.1},      {-0.001, 0},     {1e20, 1e20},    {-1e30, -1e30},
  };
  for (auto [value, expected] : cases) {
    Order order;
    order.setProfit(value);
    EXPECT_EQ(order.Profit(), expected) << "setProfit(" << value << ")";
  }
  Order order;
  // NaN and infinity pass through unchanged.
  order.setProfit(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(order.Profit()));
  order.setProfit(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(order.Profit(), -std::numeric_limits<double>::infinity());
}

// --- the table model on its own ---

TEST(OrderTableModel, RowsAreFoundByTicketAndATicketHasOneRow) {
  // The constructor's text becomes the window's text.
  ui::OrderTableModel table("Order Table, EURUSD - 1");
  EXPECT_EQ(table.window().text(), "Order Table, EURUSD - 1");
  table.addRow({.ticket = 3});
  table.addRow({.ticket = 1});
  // A second row for ticket 3 throws std::logic_error and leaves the count at two.
  EXPECT_THROW(table.addRow({.ticket = 3}), std::logic_error);
  EXPECT_EQ(table.rowCount(), 2u);
  ASSERT_NE(table.findRow(1), nullptr);
  EXPECT_EQ(table.findRow(1)->ticket(), 1);
  EXPECT_EQ(table.findRow(2), nullptr);
  EXPECT_TRUE(table.removeRow(3));
  // Removing an absent ticket returns false instead of throwing.
  EXPECT_FALSE(table.removeRow(3));
  EXPECT_EQ(table.findRow(3), nullptr);
  EXPECT_EQ(table.rowCount(), 1u);
}

TEST(OrderTableModel, ANewRowStartsViewingWithItsFixedCells) {
  ui::OrderTableModel table("t");
  auto& row = table.addRow({.ticket = 4, .type = OrderType::Sell, .lot = 0.5, .price = 1.5,
                            .openPrice = *Decimal::parse("1.40"), .stopLoss = 0,
                            .takeProfit = *Decimal::parse("1.3"), .profitPips = -2,
                            .profit = -0.5});
  EXPECT_FALSE(row.editing());
  EXPECT_STREQ(row.editCaption(), "Edit");
  // A new row's fixed cells: break even 0 and partial close 50 percent, as rowText writes them.
  EXPECT_EQ(row.breakEven(), Decimal(0));
  EXPECT_EQ(row.partialClosePercent(), Decimal(50));
  // OpenPrice prints as 1.40, keeping the parsed Decimal's trailing zero, while StopLoss 0 prints
  // as 0.
  EXPECT_EQ(row.toString(), rowText(4, "Sell", "0.5", "1.5", "Edit", "1.40", "0", "1.3", "-2", "-0.5"));
  row.setEditing(true);
  EXPECT_STREQ(row.editCaption(), "Confirm");
}

TEST(OrderTableModel, ACellNotifiesOnlyWhenItsValueChanges) {
  ui::OrderTableModel table("t");
  std::vector<OrderTableChange> changes;
  const int id = table.subscribe([&](const OrderTableChange& change) { changes.push_back(change); });
  auto& row = table.addRow({.ticket = 4, .stopLoss = *Decimal::parse("1.10")});
  // Each setter returns whether the cell changed, and only a change is published.
  EXPECT_FALSE(row.setStopLoss(*Decimal::parse("1.1"))) << "0.10 and 0.1 are one value";
  EXPECT_TRUE(row.setStopLoss(*Decimal::parse("1.2")));
  // A new row's price is 0 here, so setting 0 is no change.
  EXPECT_FALSE(row.setPrice(0));
  // Entering editing changes the Edit column.
  EXPECT_TRUE(row.setEditing(true));
  table.unsubscribe(id);
  // After unsubscribe the Close change is not recorded.
  row.setClose(5);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].kind, OrderTableChange::Kind::RowAdded);
  EXPECT_EQ(changes[1].column, OrderColumn::StopLoss);
  EXPECT_EQ(changes[2].column, OrderColumn::Edit);
  // Column names are "column" followed by the column's name.
  EXPECT_STREQ(ui::columnName(OrderColumn::PartialClosePercent), "columnPartialClosePercent");
  EXPECT_STREQ(ui::columnName(OrderColumn::Close), "columnClose");
}

}  // namespace
}  // namespace ztm::testing
