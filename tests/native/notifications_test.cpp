// Questions before trading and the host's reports.

#include "support/HostFixture.h"
#include "support/PanelInputs.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <limits>

namespace ztm::testing {
namespace {

using Notifications = HostFixture;

TEST_F(Notifications, OneClickTradingAsksNothingOtherwiseAYesNoQuestion) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  EXPECT_TRUE(p->oneClickConfirmationBox("Do you?", "Title"));
  EXPECT_TRUE(messages().empty());

  p->setNotificationSwitches(false, true, true);
  env().dialogs.answerWith([](const MessageRequest&) { return MessageAnswer::No; });
  EXPECT_FALSE(p->oneClickConfirmationBox("Do you?", "Title"));
  env().dialogs.answerWith(nullptr);
  EXPECT_TRUE(p->oneClickConfirmationBox("Do you?", "Title"));
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Do you?");
  EXPECT_EQ(boxes[0].title, "Title");
  EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(boxes[0].icon, MessageIcon::Question);
  close();
}

TEST_F(Notifications, ReportsAreShownOnlyWhenWantedAndNeverBlockTheHost) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  auto p = panel();
  EXPECT_FALSE(getInfoRealization(s, 1)) << "the factory set reports no fills";

  p->setNotificationSwitches(true, true, false);
  EXPECT_TRUE(getInfoRealization(s, 1));
  showInfo(s, 1, u"failed", u"Error", 1);
  p->setNotificationSwitches(true, false, true);
  EXPECT_FALSE(getInfoRealization(s, 1));
  showInfo(s, 1, u"done", u"Execution", 0);
  EXPECT_TRUE(messages().empty());

  // Both boxes stay open at once, on the platform's workers, while the host has long returned.
  struct Gate {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
  };
  auto gate = std::make_shared<Gate>();
  env().dialogs.answerWith([gate](const MessageRequest&) {
    std::unique_lock lock(gate->mutex);
    gate->released.wait(lock, [&] { return gate->release; });
    return MessageAnswer::Ok;
  });
  p->setNotificationSwitches(true, true, true);
  showInfo(s, 1, u"Order 1 opened", u"Execution", 0);
  showInfo(s, 1, u"Order 2 failed", u"Error", 1);
  EXPECT_TRUE(env().dialogs.waitFor(2, 5s));
  EXPECT_EQ(env().workers.running(), 2);
  {
    std::lock_guard lock(gate->mutex);
    gate->release = true;
  }
  gate->released.notify_all();
  EXPECT_TRUE(env().workers.waitIdle(5s));
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
  }
  env().dialogs.answerWith(nullptr);
  close();
}

// An execution report or a fault at every tick opens one box per text, and few at all: each box
// holds a thread of a 32-bit terminal.
TEST_F(Notifications, ReportsAreBoundedAndWhatDidNotFitIsCounted) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  panel()->setNotificationSwitches(true, true, true);
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  env().dialogs.answerWith([released](const MessageRequest&) {
    released.wait();
    return MessageAnswer::Ok;
  });
  for (int tick = 0; tick < 50; ++tick) showInfo(s, 1, u"Buy failed, error 134", u"Error", 1);
  showInfo(s, 1, u"Buy failed, error 134", u"Execution", 0);
  for (const char16_t* text : {u"Sell failed", u"Close failed", u"Modify failed"}) {
    showInfo(s, 1, text, u"Error", 1);
  }
  ASSERT_TRUE(env().dialogs.waitFor(TradeRequests::kOpenReports, 5s));
  EXPECT_EQ(env().workers.running(), TradeRequests::kOpenReports);
  release->set_value();
  ASSERT_TRUE(env().workers.waitIdle(5s));
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& box : env().dialogs.take()) shown.emplace_back(box.title, box.text);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"Error", "Buy failed, error 134"},
                       {"Error", "Sell failed"},
                       {"Execution", "Buy failed, error 134"}}));

  env().dialogs.answerWith(nullptr);
  showInfo(s, 1, u"Buy #7 opened", u"Execution", 0);
  ASSERT_TRUE(env().workers.waitIdle(5s));
  auto next = env().dialogs.take();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].text,
            "Buy #7 opened\n\n(2 more messages were not shown while others were open.)");
  close();
}

// A failure that comes back on every tick: while its box is open, the box's own loop runs the
// next ticks' work on the panel's thread, which must not open a box inside the box.
TEST_F(Notifications, ARepeatingFailureShowsOneBoxAtATime) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  auto p = panel();
  drainUi(*p);
  // A lot from risk with the stop given as a price: NaN prices cannot be measured.
  PanelInputs(p->form()).select("cmbLotMode", 1).check("cbSL").select("cmbSL", 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int depth = 0, deepest = 0;
  bool looped = false;
  env().dialogs.answerWith([&](const MessageRequest&) {
    deepest = std::max(deepest, ++depth);
    if (!looped) {
      looped = true;
      for (int tick = 0; tick < 3; ++tick) p->calculateLotFromRisk(nan, nan, 1000);
    }
    --depth;
    return MessageAnswer::Ok;
  });
  setData(s, 1, nan, nan, u"", 0, 0, 0, 0, 1000, 1);
  drainUi(*p);
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("(calculateLotFromRisk)"), std::string::npos) << shown[0];
  EXPECT_EQ(deepest, 1) << "no box opened inside the open one";

  // Dismissed, the failure is told again at the next tick.
  setData(s, 1, nan, nan, u"", 0, 0, 0, 0, 1000, 1);
  drainUi(*p);
  EXPECT_EQ(messages().size(), 1u);
  env().dialogs.answerWith(nullptr);
  close();
}

}  // namespace
}  // namespace ztm::testing
