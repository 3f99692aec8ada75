// The trade and close buttons: their questions and the slots the host polls.

#include "support/HostFixture.h"
#include "support/PanelInputs.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>

namespace ztm::testing {
namespace {

using Request = void (frmMainForm::*)();

// Drives the panel's request methods as button clicks and watches two outputs: the questions
// recorded by env().dialogs, and the eight action slots that the host reads for magic 1.
class TradeRequests : public HostFixture {
 protected:
  // As the button's click: on the UI thread, which returns at once.
  void click(Request request) {
    auto p = panel();
    // The call goes through the member pointer on the UI thread. drainUi returns once the click's
    // UI work has run, but the question it starts may still be open on a worker.
    p->post([p, request] { ((*p).*request)(); });
    drainUi(*p);
  }
  // Until every question is answered and its slot written.
  void settle() {
    auto p = panel();
    // drainUi cannot see the questions because they run on workers, so this waits until the panel
    // counts no running requests.
    ASSERT_TRUE(eventually([&] { return p->runningRequests() == 0; }));
  }
  // From the cases below, slot 0 is sell, 1 buy, 2 close all, 3 close sell, 4 close buy, 5 pending
  // sell and 6 pending buy; a trade writes 1 and a preview writes -1.
  int slot(int index) { return getButtonActionValue(symbol().c_str(), 1, index); }
  std::vector<int> slots() {
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(slot(i));
    return values;
  }
  void resetSlots() {
    // Writes 0 to every slot, as the host does after acting on one, so each stage starts from all
    // zeros.
    for (int i = 0; i < 8; ++i) setButtonActionValue(symbol().c_str(), 1, i, 0);
  }
  // The first switch off makes each request ask; the tests turn it on for one-click trading.
  void askQuestions() { panel()->setNotificationSwitches(false, true, true); }
  void answer(MessageAnswer answer) {
    // Every box shown afterwards gets this answer until the handler is replaced.
    env().dialogs.answerWith([answer](const MessageRequest&) { return answer; });
  }
  void expectQuestion(const MessageRequest& box, const std::string& text,
                      const std::string& title) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::Question);
    // A nonzero owner that equals the panel's window handle shows the question is parented to the
    // panel.
    EXPECT_NE(box.owner, 0u);
    EXPECT_EQ(box.owner, panel()->windowHandle()) << "owned by the panel";
  }
};

// For example, only(2, 1) gives {0, 0, 1, 0, 0, 0, 0, 0}.
std::vector<int> only(int index, int value) {
  std::vector<int> values(8, 0);
  values[index] = value;
  return values;
}

TEST_F(TradeRequests, CloseButtonsAskThenSetTheirSlot) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  struct Case { const char* name; Request request; const char* text; const char* title; int slot; };
  const Case cases[] = {
      {"all", &frmMainForm::requestCloseAll, "Do you want to CLOSE ALL orders?",
       "Close all orders", 2},
      {"sells", &frmMainForm::requestCloseSell, "Do you want to CLOSE ALL SELL orders?",
       "Close sell orders", 3},
      {"buys", &frmMainForm::requestCloseBuy, "Do you want to CLOSE ALL BUY orders?",
       "Close buy orders", 4},
      {"pending sells", &frmMainForm::requestClosePendingSell,
       "Do you want to CLOSE ALL PENDING SELL orders?", "Close pending sell orders", 5},
      {"pending buys", &frmMainForm::requestClosePendingBuy,
       "Do you want to CLOSE ALL PENDING BUY orders?", "Close pending buy orders", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case repeats the same three steps on one close button: answer No, answer Yes, then
    // one-click trading.
    askQuestions();
    answer(MessageAnswer::No);
    click(c.request);
    settle();
    auto boxes = env().dialogs.take();
    ASSERT_EQ(boxes.size(), 1u);
    expectQuestion(boxes[0], c.text, c.title);
    // With No, all eight slots stay zero.
    EXPECT_EQ(slots(), std::vector<int>(8, 0)) << "No changes nothing";

    answer(MessageAnswer::Yes);
    click(c.request);
    settle();
    ASSERT_EQ(env().dialogs.take().size(), 1u);
    EXPECT_EQ(slots(), only(c.slot, 1));
    resetSlots();

    // The first switch on is one-click trading, so the same click should write the slot without
    // asking.
    panel()->setNotificationSwitches(true, true, true);
    click(c.request);
    settle();
    // messages() waits for the exports' failure boxes before taking, so an empty result means no
    // question was shown.
    EXPECT_TRUE(messages().empty()) << "one-click trading asks nothing";
    EXPECT_EQ(slots(), only(c.slot, 1));
    resetSlots();
  }
  close();
}

TEST_F(TradeRequests, SellAndBuyQuestionsOnBothPages) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  PanelInputs in(panel()->form());
  in.set("nudLot", "0.1").set("nudLotSell", "0.2").set("nudLotBuy", "0.35");
  struct Case {
    const char* name;
    int page;
    bool sell;
    std::function<void()> setUp;
    const char* text;
    int value;
  };
  // A market or pending order writes 1 to its side's slot, and a preview writes -1.
  const Case cases[] = {
      {"default market", 0, true, [] {}, "Do you want to open (0.1 lots) SELL order at market?", 1},
      {"default preview", 0, true, [&] { in.check("cbPreview"); },
       "Do you want to open (0.1 lots) SELL order at market in preview mode?", -1},
      {"default pending", 0, false, [&] { in.check("cbPending").set("nudPending", "15"); },
       "Do you want to open (0.1 lots) BUY pending order?", 1},
      {"default pending preview", 0, false,
       [&] { in.check("cbPending").set("nudPending", "-15").check("cbPreview"); },
       "Do you want to open (0.1 lots) BUY pending order in preview mode?", -1},
      {"pending ticked at 0 is a market order", 0, false,
       [&] { in.check("cbPending").set("nudPending", "0"); },
       "Do you want to open (0.1 lots) BUY order at market?", 1},
      {"pending value with its switch off", 0, true,
       [&] { in.check("cbPending", false).set("nudPending", "15"); },
       "Do you want to open (0.1 lots) SELL order at market?", 1},
      {"exact lot, not as shown", 0, true, [&] { in.set("nudLot", "0.125"); },
       "Do you want to open (0.125 lots) SELL order at market?", 1},
      // On "Both sides" only that page's inputs count; the Default ones are set to mislead.
      {"both, sell at market", 1, true,
       [&] { in.check("cbPreview").check("cbPending").set("nudPending", "5"); },
       "Do you want to open (0.2 lots) SELL order at market?", 1},
      {"both, buy pending", 1, false,
       [&] { in.check("cbPendingBuy").set("nudPendingBuy", "10"); },
       "Do you want to open (0.35 lots) BUY pending order?", 1},
      {"both, sell ignores the buy pending", 1, true,
       [&] { in.check("cbPendingBuy").set("nudPendingBuy", "10"); },
       "Do you want to open (0.2 lots) SELL order at market?", 1},
      {"both, sell preview", 1, true, [&] { in.check("cbPreviewSellTab2"); },
       "Do you want to open (0.2 lots) SELL order at market in preview mode?", -1},
      {"both, buy preview", 1, false, [&] { in.check("cbPreviewBuyTab2"); },
       "Do you want to open (0.35 lots) BUY order at market in preview mode?", -1},
      {"both, buy ignores the sell preview", 1, false, [&] { in.check("cbPreviewSellTab2"); },
       "Do you want to open (0.35 lots) BUY order at market?", 1},
  };
  askQuestions();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ticks set by PanelInputs stay on the form, so every case clears them and resets the lot
    // before its own setUp.
    for (const char* name : {"cbPreview", "cbPending", "cbPendingSell", "cbPendingBuy",
                             "cbPreviewSellTab2", "cbPreviewBuyTab2"})
      in.check(name, false);
    in.set("nudLot", "0.1");
    in.page(c.page);
    c.setUp();
    // Sell writes slot 0 and buy writes slot 1.
    const int index = c.sell ? 0 : 1;
    click(c.sell ? &frmMainForm::requestSell : &frmMainForm::requestBuy);
    settle();
    auto boxes = env().dialogs.take();
    ASSERT_EQ(boxes.size(), 1u);
    expectQuestion(boxes[0], c.text, c.sell ? "Open sell order" : "Open buy order");
    EXPECT_EQ(slots(), only(index, c.value));
    resetSlots();
  }
  close();
}

TEST_F(TradeRequests, AnsweringNoOrOneClickTrading) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  PanelInputs in(panel()->form());
  in.check("cbPreview");
  askQuestions();
  answer(MessageAnswer::No);
  click(&frmMainForm::requestSell);
  click(&frmMainForm::requestBuy);
  settle();
  // Both clicks asked, and the two No answers left every slot at zero.
  EXPECT_EQ(env().dialogs.take().size(), 2u);
  EXPECT_EQ(slots(), std::vector<int>(8, 0));

  panel()->setNotificationSwitches(true, true, true);
  click(&frmMainForm::requestSell);
  settle();
  EXPECT_TRUE(messages().empty());
  // The preview tick still turns the one-click sell into -1.
  EXPECT_EQ(slots(), only(0, -1)) << "preview holds without a question too";
  close();
}

// A key binding starts a request without the focus change a click brings: text typed but not
// committed is what the question shows and what the host reads afterwards.
TEST_F(TradeRequests, TypedTextIsTakenOverBeforeTheRequestReadsItsSide) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  drainUi(*p);
  PanelInputs in(p->form());
  in.set("nudLot", "0.1").check("cbSL").set("nudSL", "100");
  askQuestions();
  const auto type = [&](const char* box, const char* text) {
    // userType is posted to the UI thread ahead of the click, so the text is uncommitted when the
    // request starts, as with a key binding.
    p->post([&in, box, text] { in.number(box).userType(text); });
  };
  type("nudLot", "0.5");
  type("nudSL", "35");
  click(&frmMainForm::requestBuy);
  settle();
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you want to open (0.5 lots) BUY order at market?");
  EXPECT_FALSE(in.number("nudLot").isEditing());
  EXPECT_EQ(getSL(symbol().c_str(), 1, 1), 35);
  // The typed lot 0.5 reaches the host although the box was never left.
  EXPECT_EQ(getLotSize(symbol().c_str(), 1, 35, 1000, 1, 1), 0.5);
  EXPECT_EQ(slots(), only(1, 1));
  resetSlots();

  // Half-typed text is no lot: it gives way to the box's value, which the question then shows.
  type("nudLot", "-");
  click(&frmMainForm::requestSell);
  settle();
  boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you want to open (0.5 lots) SELL order at market?");
  EXPECT_EQ(in.number("nudLot").text(), "0.50");
  resetSlots();

  in.page(1).set("nudLotSell", "0.1").set("nudLotBuy", "0.1");
  type("nudLotSell", "0.7");
  type("nudLotBuy", "0.9");
  click(&frmMainForm::requestOpenBoth);
  settle();
  boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  // On the Both sides page both typed lots are taken over before the single question is built.
  EXPECT_EQ(boxes[0].text,
            "Do you want to open BUY and SELL orders?\nSell position: Lot = 0.7\n"
            "Buy position: Lot = 0.9");
  env().dialogs.answerWith(nullptr);
  close();
}

// A box that could not be shown (its owner gone, no desktop) was never seen: only Yes trades.
TEST_F(TradeRequests, OnlyAnExplicitYesSetsASlot) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  askQuestions();
  const Request requests[] = {&frmMainForm::requestSell, &frmMainForm::requestBuy,
                              &frmMainForm::requestOpenBoth, &frmMainForm::requestCloseAll,
                              &frmMainForm::requestClosePendingBuy};
  // None, Ok and No all count as not Yes.
  for (MessageAnswer given : {MessageAnswer::None, MessageAnswer::Ok, MessageAnswer::No}) {
    SCOPED_TRACE(static_cast<int>(given));
    answer(given);
    for (Request request : requests) click(request);
    settle();
    // Each of the five requests asked once per round.
    EXPECT_EQ(env().dialogs.take().size(), std::size(requests)) << "each request asked";
    EXPECT_EQ(slots(), std::vector<int>(8, 0));
  }
  answer(MessageAnswer::Yes);
  click(&frmMainForm::requestCloseAll);
  settle();
  EXPECT_EQ(slots(), only(2, 1));
  env().dialogs.answerWith(nullptr);
  close();
}

TEST_F(TradeRequests, OpenBothAsksOnceAndSetsBothSlots) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  PanelInputs in(panel()->form());
  // The Both sides page, where only the sell preview box counts for the question below.
  in.page(1).set("nudLotSell", "0.10").set("nudLotBuy", "0.2");
  in.check("cbPreviewSellTab2");
  in.check("cbPreview");  // the Default page's preview has no say here
  askQuestions();
  click(&frmMainForm::requestOpenBoth);
  settle();
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  expectQuestion(boxes[0],
                 "Do you want to open BUY and SELL orders?\nSell position: Lot = 0.10\n"
                 "Buy position: Lot = 0.2",
                 "Open buy and sell orders");
  // Sell previews at -1 and buy trades at 1.
  std::vector<int> expected(8, 0);
  expected[0] = -1;
  expected[1] = 1;
  EXPECT_EQ(slots(), expected) << "only the sell preview is ticked";
  resetSlots();

  answer(MessageAnswer::No);
  click(&frmMainForm::requestOpenBoth);
  settle();
  EXPECT_EQ(env().dialogs.take().size(), 1u);
  EXPECT_EQ(slots(), std::vector<int>(8, 0));

  in.check("cbPreviewSellTab2", false).check("cbPreviewBuyTab2");
  panel()->setNotificationSwitches(true, true, true);
  click(&frmMainForm::requestOpenBoth);
  settle();
  EXPECT_TRUE(messages().empty());
  // With the preview ticks swapped and one-click on, the values swap sides.
  expected[0] = 1;
  expected[1] = -1;
  EXPECT_EQ(slots(), expected);
  close();
}

TEST_F(TradeRequests, LotsAreWrittenInTheUsersLocale) {
  // The culture is comma-decimal only while the panel opens; the questions below still use the
  // comma after it is set back.
  env().culture.set("pl-PL", NumberFormat{",", "-"});
  const int opened = open();
  env().culture.set("en-GB", NumberFormat{});
  ASSERT_EQ(opened, 1);
  drainUi(*panel());
  PanelInputs in(panel()->form());
  in.set("nudLot", "0.10").set("nudLotSell", "1.50").set("nudLotBuy", "0.05");
  askQuestions();
  click(&frmMainForm::requestBuy);
  in.page(1);
  click(&frmMainForm::requestOpenBoth);
  settle();
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  // The questions run on threads of their own, so they may come in either order.
  if (boxes[0].title != "Open buy order") std::swap(boxes[0], boxes[1]);
  EXPECT_EQ(boxes[0].text, "Do you want to open (0,1 lots) BUY order at market?");
  EXPECT_EQ(boxes[1].text,
            "Do you want to open BUY and SELL orders?\nSell position: Lot = 1,50\n"
            "Buy position: Lot = 0,05");
  close();
}

TEST_F(TradeRequests, ASlotIsAFlagNotACounter) {
  ASSERT_EQ(open(), 1);
  drainUi(*panel());
  askQuestions();
  click(&frmMainForm::requestSell);
  click(&frmMainForm::requestSell);
  settle();
  EXPECT_EQ(env().dialogs.take().size(), 2u) << "each click asks";
  // The second confirmation writes 1 again, not 2.
  EXPECT_EQ(slot(0), 1) << "two confirmed Sells before the host polls reach it once";
  setButtonActionValue(symbol().c_str(), 1, 0, 0);
  EXPECT_EQ(slot(0), 0);
  click(&frmMainForm::requestSell);
  settle();
  EXPECT_EQ(slot(0), 1);
  close();
}

// The user may leave questions open and go on using the panel; each is what was true at its
// click, and only its answer writes the slot.
TEST_F(TradeRequests, QuestionsWaitOnWorkersWithTheInputsOfTheirClick) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  drainUi(*p);
  PanelInputs in(p->form());
  in.set("nudLot", "0.1");
  askQuestions();
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  // The handler blocks every worker until release is set, so both questions stay open together.
  env().dialogs.answerWith([&](const MessageRequest&) {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return MessageAnswer::Yes;
  });
  click(&frmMainForm::requestSell);
  // The UI thread is free again while the question is open.
  in.set("nudLot", "0.5").check("cbPreview");
  click(&frmMainForm::requestCloseAll);
  // Returns once two boxes have been requested, which proves the second click was not held up by
  // the first question.
  ASSERT_TRUE(env().dialogs.waitFor(2, 5s));
  EXPECT_EQ(slots(), std::vector<int>(8, 0)) << "nothing is written before the answer";
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  settle();
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 2u);
  if (boxes[0].title != "Open sell order") std::swap(boxes[0], boxes[1]);
  EXPECT_EQ(boxes[0].text, "Do you want to open (0.1 lots) SELL order at market?");
  std::vector<int> expected(8, 0);
  expected[0] = 1;
  expected[2] = 1;
  // The sell slot is 1, not -1, and the close all slot is 2.
  EXPECT_EQ(slots(), expected) << "the preview ticked after the click does not count";
  env().dialogs.answerWith(nullptr);
  close();
}

// The host trades with what the trader confirmed: the values the question showed, or the panel's
// at a one-click press, not what the inputs hold by its next tick. Once it resets the slot it
// reads the inputs again.
TEST_F(TradeRequests, TheHostReadsTheConfirmedValuesUntilItResetsTheSlot) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  drainUi(*p);
  const char16_t* s = symbol().c_str();
  PanelInputs in(p->form());
  // clicked sets the inputs before the press; later changes them afterwards, either during the
  // question or after it.
  const auto clicked = [&] {
    in.set("nudLot", "0.1").check("cbSL").set("nudSL", "20").check("cbPending", false);
    in.check("cbComment").text("tbComment", "at the click");
    in.check("cbSlippage").set("nudSlippage", "3");
  };
  const auto later = [&] {
    in.set("nudLot", "0.5").set("nudSL", "30").check("cbPending").set("nudPending", "15");
    in.text("tbComment", "typed later").check("cbSlippage", false);
  };
  struct Host {
    double lot, sl, pending;
    std::string comment;
    int slippage;
    bool operator==(const Host&) const = default;
  };
  const auto host = [&] {
    return Host{getLotSize(s, 1, 10, 500, 1, 1), getSL(s, 1, 1), checkPending(s, 1, 1),
                takeText(getComment(s, 1, 1)), getSlippage(s, 1, 1)};
  };
  const Host confirmed{0.1, 20, 0, "at the click", 3};
  // These are the values later() leaves on the form, which the host should read once the slot is
  // reset.
  const Host current{0.5, 30, 15, "typed later", 9999};

  for (bool ask : {false, true}) {
    SCOPED_TRACE(ask ? "asked" : "one click");
    clicked();
    // ask false turns one-click on, so the answer handler below is called only in the asked round.
    p->setNotificationSwitches(!ask, true, true);
    // Asked: the trader changes the inputs while the question is open, then says Yes.
    env().dialogs.answerWith([&](const MessageRequest&) {
      later();
      return MessageAnswer::Yes;
    });
    click(&frmMainForm::requestBuy);
    settle();
    later();
    ASSERT_EQ(slot(1), 1);
    // While slot 1 is still set, the host reads what was on the form at the click, not what
    // later() left.
    EXPECT_EQ(host(), confirmed);
    setButtonActionValue(s, 1, 1, 0);
    // After the host resets the slot, the getters read the form again.
    EXPECT_EQ(host(), current);
  }
  env().dialogs.answerWith(nullptr);

  // A lot from risk goes as shown at the press, whatever the risk or the market gives later.
  p->setNotificationSwitches(true, true, true);
  // Lot mode 1 with risk 2; the lot shown at the press is 0.37.
  in.select("cmbLotMode", 1).set("nudRisk", "2").set("nudLot", "0.37");
  click(&frmMainForm::requestBuy);
  settle();
  in.set("nudRisk", "3");
  EXPECT_DOUBLE_EQ(getLotSize(s, 1, 10, 500, 1, 1), 0.37);
  EXPECT_EQ(getLotMode(s, 1, 0), 1);
  EXPECT_DOUBLE_EQ(getRisk(s, 1, 0), 2);
  setButtonActionValue(s, 1, 1, 0);
  // After the reset, the risk is read live as 3 and the lot is no longer the one frozen at the
  // press.
  EXPECT_DOUBLE_EQ(getRisk(s, 1, 0), 3);
  EXPECT_NE(getLotSize(s, 1, 10, 500, 1, 1), 0.37);
  close();
}

// The advisor that would read the slots has gone with the panel: the trader must not believe the
// order is on its way.
TEST_F(TradeRequests, AYesAfterThePanelClosedTellsThatNothingWasSent) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  drainUi(*p);
  askQuestions();
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  env().dialogs.answerWith([released](const MessageRequest& box) {
    // Only the Yes/No questions block; Ok boxes, such as the notices checked below, return at
    // once.
    if (box.buttons == MessageButtons::YesNo) released.wait();
    return MessageAnswer::Yes;
  });
  click(&frmMainForm::requestBuy);
  click(&frmMainForm::requestCloseAll);
  ASSERT_TRUE(env().dialogs.waitFor(2, 5s));
  // The panel closes while both questions are still waiting for their answers.
  close();
  release->set_value();
  settle();
  // The Yes answers come after the close and write no slot.
  EXPECT_EQ(slots(), std::vector<int>(8, 0));
  std::vector<std::pair<std::string, std::string>> told;
  for (const auto& box : env().dialogs.take()) {
    // The Ok boxes are the notices the workers show after the late Yes. They are sorted because
    // the workers may finish in either order.
    if (box.buttons == MessageButtons::Ok) told.emplace_back(box.title, box.text);
  }
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{
                      {"Close all orders", ::ztm::TradeRequests::kNothingSent},
                      {"Open buy order", ::ztm::TradeRequests::kNothingSent}}));
  env().dialogs.answerWith(nullptr);
}

}  // namespace
}  // namespace ztm::testing
