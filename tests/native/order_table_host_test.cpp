// The order table's window alone, against a fake host: the row buttons' questions and the
// commands they queue, the edit's confirmation, the close box.

#include "base/HostContract.h"
#include "host/headless/HeadlessHost.h"
#include "ui/ordertable/frmOrderForm.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace ztm::testing {
namespace {

using ui::OrderColumn;

class FakeTableHost : public ui::OrderTableHost, private KeepAlive {
 public:
  explicit FakeTableHost(ui::OrderTableModel& table)
      : platform_(headless::environment().platform()), table_(table) {}

  const KeepAlive& keepAlive() const override { return *this; }
  const Platform& platform() const override { return platform_; }
  WindowHandle windowHandle() const override { return 0; }
  // Fixed to 5 digits and a point of 0.00001, so any price text the table builds is formatted to
  // five decimals.
  const NumberFormat& userNumbers() const override { return numbers_; }
  int priceDigits() const override { return 5; }
  double pricePoint() const override { return 0.00001; }
  const std::shared_ptr<SettingsManager>& settingsManager() const override { return store_; }
  void tableHidden() override { ++hidden; }
  // Stores the command's string form, such as "512;PC;40", so the tests compare plain strings
  // rather than OrderAction values.
  void queueAction(OrderAction action) override { queued.push_back(action.actionsToString()); }
  // Guarded by the mutex because the question can be asked from a worker thread; it records the
  // (title, text) pair and returns whatever the test put in answer.
  bool oneClickConfirmationBox(const std::string& text, const std::string& title) override {
    std::lock_guard guard(mutex_);
    asked.emplace_back(title, text);
    return answer;
  }
  // Work is only stored here; nothing runs until settle, which lets a test change the table
  // between the question and the UI-thread step that follows it.
  void post(std::function<void()> work) override {
    std::lock_guard guard(mutex_);
    posted_.push_back(std::move(work));
  }
  ui::OrderTableModel* orderTable() override { return &table_; }

  // Lets the workers finish, then runs what they posted, as the UI thread would.
  void settle() {
    // Waiting first means every worker has already posted its work, so the swap below cannot miss
    // a late item.
    ASSERT_TRUE(platform_.workers.waitIdle(std::chrono::seconds(10)));
    std::vector<std::function<void()>> work;
    {
      std::lock_guard guard(mutex_);
      work.swap(posted_);
    }
    for (auto& item : work) item();
  }

  bool answer = true;
  int hidden = 0;
  std::vector<std::pair<std::string, std::string>> asked;
  std::vector<std::string> queued;

 private:
  // hold and watch both hand out token_, which lives as long as the fake, so any liveness check
  // made through them always finds the host alive.
  std::shared_ptr<const void> hold() const override { return token_; }
  std::weak_ptr<const void> watch() const override { return token_; }

  Platform platform_;
  ui::OrderTableModel& table_;
  NumberFormat numbers_;
  std::shared_ptr<SettingsManager> store_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

class OrderTableAlone : public ::testing::Test {
 protected:
  // One buy row, ticket 512, with 40 percent for partial close and 15 for break even; these
  // numbers reappear in the expected "512;PC;40" and "512;BE;15".
  OrderTableAlone() {
    ui::OrderRowValues values;
    values.ticket = 512;
    values.type = OrderType::Buy;
    values.lot = 0.5;
    values.openPrice = Decimal::fromDouble(1.2345);
    ui::OrderRow& row = table_.addRow(values);
    row.setPartialClosePercent(Decimal(40));
    row.setBreakEven(Decimal(15));
  }
  // Returns only after the question has been asked and the posted follow-up has run, so asked and
  // queued are complete.
  void click(OrderColumn column) {
    form_.grid().userClickCell(512, static_cast<int>(column));
    host_.settle();
  }

  // Declared in this order because host_ keeps a reference to table_ and form_ takes both, and
  // members are built top to bottom.
  ui::OrderTableModel table_{"Order Table, EURUSD - 1"};
  FakeTableHost host_{table_};
  ui::frmOrderForm form_{host_, table_};
};

TEST_F(OrderTableAlone, EachRowButtonAsksAndQueuesItsCommandOnlyOnYes) {
  struct Case {
    OrderColumn column;
    bool answer;
    const char* title;
    const char* queued;  // "" when nothing may be queued
  };
  // Close is expected as a partial close of 100, and Rev carries 0 as its value.
  const Case cases[] = {
      {OrderColumn::Close, true, "Close order", "512;PC;100"},
      {OrderColumn::PartialClose, true, "Order Partial Close", "512;PC;40"},
      {OrderColumn::BreakEvenButton, true, "Set new Stop Loss", "512;BE;15"},
      {OrderColumn::Rev, true, "Reverse order", "512;REV;0"},
      {OrderColumn::Close, false, "Close order", ""},
      {OrderColumn::Rev, false, "Reverse order", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + std::string(c.answer ? " yes" : " no"));
    host_.asked.clear();
    host_.queued.clear();
    host_.answer = c.answer;
    click(c.column);
    // Exactly one question per click, whether the answer is yes or no.
    ASSERT_EQ(host_.asked.size(), 1u);
    EXPECT_EQ(host_.asked[0].first, c.title);
    EXPECT_THAT(host_.asked[0].second, ::testing::HasSubstr("ticket: 512?"));
    // The first character of queued tells the cases that expect a command from those that expect
    // none.
    if (*c.queued) EXPECT_THAT(host_.queued, ::testing::ElementsAre(c.queued));
    else EXPECT_TRUE(host_.queued.empty());
  }
}

// The percent typed while the question was up is the one sent; a row gone meanwhile sends the
// value it had at the click.
TEST_F(OrderTableAlone, ThePartialCloseSendsTheRowsValueWhenTheAnswerComes) {
  form_.grid().userClickCell(512, static_cast<int>(OrderColumn::PartialClose));
  // The question has been answered here, but the posted step has not run yet, so the change to 60
  // comes between the answer and the send.
  ASSERT_TRUE(host_.platform().workers.waitIdle(std::chrono::seconds(10)));
  table_.findRow(512)->setPartialClosePercent(Decimal(60));
  host_.settle();
  form_.grid().userClickCell(512, static_cast<int>(OrderColumn::PartialClose));
  ASSERT_TRUE(host_.platform().workers.waitIdle(std::chrono::seconds(10)));
  // The row is gone before the posted step runs, yet the command still carries 60, the percent it
  // had when it was clicked.
  table_.removeRow(512);
  host_.settle();
  EXPECT_THAT(host_.queued, ::testing::ElementsAre("512;PC;60", "512;PC;60"));
}

TEST_F(OrderTableAlone, EditThenConfirmQueuesTheRowsPricesAtOnceWithoutAsking) {
  // The first Edit click only puts the row in edit mode; the second one confirms the edit.
  click(OrderColumn::Edit);
  EXPECT_TRUE(table_.findRow(512)->editing());
  table_.findRow(512)->userSetPrice(OrderColumn::StopLoss, Decimal::fromDouble(1.2));
  click(OrderColumn::Edit);
  EXPECT_TRUE(host_.asked.empty());
  // SL is the typed 1.2, TP stays 0 because it was never set, and OP is the row's open price,
  // 1.2345.
  EXPECT_THAT(host_.queued, ::testing::ElementsAre("512;SL;1.2;TP;0;OP;1.2345"));
  EXPECT_FALSE(table_.findRow(512)->editing());
}

TEST_F(OrderTableAlone, TheCloseBoxHidesTheWindowAndTellsTheHost) {
  // Made visible first, so that a false reading afterwards can only come from userClose.
  form_.window().setVisible(true);
  form_.userClose();
  EXPECT_FALSE(form_.window().visible());
  EXPECT_EQ(host_.hidden, 1);
}

}  // namespace
}  // namespace ztm::testing
