// The order table window on a real panel: its grid and menu, row content and states across
// synchronisation passes, the commands each row button queues, column groups, and the close box.

#include "core/SettingsFromPanel.h"
#include "support/HostFixture.h"
#include "support/HostOrder.h"
#include "support/PanelStoreFixture.h"
#include "ui/ordertable/frmOrderForm.h"

#include <gmock/gmock.h>

#include <future>
#include <limits>
#include <optional>

namespace ztm::testing {
namespace {

using ui::frmOrderForm;
using ui::Grid;
using ui::MenuItem;
using ui::OrderColumn;

// Grid calls take a column index, so the enum value is used as that index directly.
int col(OrderColumn column) { return static_cast<int>(column); }

class OrderForm : public PanelStoreFixture {
 protected:
  // Exactly one panel must open; the messages it raised while starting are taken away so that
  // later take() checks see only this test's boxes.
  void SetUp() override {
    ASSERT_EQ(open(), 1);
    panel_ = panel();
    ASSERT_TRUE(panel_);
    env().dialogs.take();
  }
  void TearDown() override {
    // Removes any answer function a test installed, such as one that blocks on a future, so it
    // cannot answer boxes raised while closing or in later tests.
    env().dialogs.answerWith(nullptr);
    close();
  }

  frmMainForm& p() { return *panel_; }
  void openTable() { onUiThread([](frmMainForm& p) { p.openOrderTable(); }); }
  // Mimics one host synchronisation: every order listed is reported between start and end, and an
  // order left out loses its row. Draining the UI afterwards makes the posted grid updates visible
  // before the test reads any rows.
  void pass(const std::vector<HostOrder>& orders) {
    p().startSynchronize();
    for (const auto& o : orders) {
      p().actualizeOrder(o.ticket, o.type, o.lot, o.openPrice, o.stopLoss, o.takeProfit, o.profit,
                         o.profitPips);
    }
    p().endSynchronize();
    drainUi(p());
  }
  template <class Work>
  auto onUi(Work work) {
    // The result is made on this thread and filled on the UI thread; reading it afterwards relies
    // on onUiThread returning only once the work has run.
    decltype(work(std::declval<frmOrderForm&>())) result{};
    onUiThread([&](frmMainForm& panel) { result = work(*panel.orderForm()); });
    return result;
  }
  // Gives a marker instead of failing when the ticket has no row, so a test can check that a row
  // is gone.
  std::string row(int ticket) {
    return onUi([ticket](frmOrderForm& f) {
      return f.grid().hasRow(ticket) ? f.grid().rowString(ticket) : std::string("<no row>");
    });
  }
  void click(int ticket, OrderColumn column) {
    onUiThread([=](frmMainForm& panel) {
      panel.orderForm()->grid().userClickCell(ticket, col(column));
    });
  }
  void clickMenu(const std::string& item) {
    onUiThread([=](frmMainForm& panel) {
      panel.orderForm()->window().get<MenuItem>(item).userClick();
    });
  }
  // Every command queued so far, oldest first; taking them empties the queue.
  std::vector<std::string> takeActions() {
    std::vector<std::string> actions;
    // An empty string means the queue is empty; each command read is deleted so the next getAction
    // returns the one after it.
    for (std::string a = p().getAction(); !a.empty(); a = p().getAction()) {
      actions.push_back(a);
      p().deleteAction();
    }
    return actions;
  }
  // Headers of the visible columns in grid order, each followed by a comma.
  std::string visibleColumns() {
    return onUi([](frmOrderForm& f) {
      std::string shown;
      for (int i = 0; i < f.grid().columnCount(); ++i) {
        if (f.grid().column(i).visible) shown += f.grid().column(i).header + ",";
      }
      return shown;
    });
  }
  // Goes through every control of the window and keeps only the menu items that are checked, in
  // the order the window lists them.
  std::string checkedItems() {
    return onUi([](frmOrderForm& f) {
      std::string checked;
      for (const auto& control : f.window().controls()) {
        if (auto* item = dynamic_cast<MenuItem*>(control.get()); item && item->checked()) {
          checked += item->text() + ",";
        }
      }
      return checked;
    });
  }

  std::shared_ptr<frmMainForm> panel_;
};

// Suffixes of the row text: kRo marks a read-only cell with its grey back colour, and kGreen and
// kRed are the fore colours the rows give non-negative and negative profit values.
const std::string kRo = " [ro] [back 191,205,219]";
const std::string kGreen = " [fore 0,128,0]";
const std::string kRed = " [fore 255,0,0]";

// Checks the table's layout against its design: title, size, grid flags, each column's kind,
// range, step and decimals, and which menu groups start checked.
TEST_F(OrderForm, WindowGridAndMenuAsDesigned) {
  openTable();
  onUiThread([](frmMainForm& panel) {
    frmOrderForm& f = *panel.orderForm();
    EXPECT_EQ(f.window().text(), "Order Table, " + panel.arguments().instrument + " - 1");
    EXPECT_EQ(f.window().bounds(), (ui::Rect{0, 0, 888, 192}));
    EXPECT_TRUE(f.window().visible());
    EXPECT_EQ(f.grid().bounds(), (ui::Rect{0, 0, 888, 192}));
    EXPECT_TRUE(f.grid().editOnEnter);
    EXPECT_FALSE(f.grid().allowUserToAddRows);
    EXPECT_FALSE(f.grid().allowUserToDeleteRows);
    EXPECT_EQ(
        f.grid().toString(),
        "dgvOrders Grid \"\" 0,0 888x192 back 255,255,255 menu contextMenuStrip1 tabstop columns"
        " [columnTicket \"Ticket\" text] [columnType \"Type\" text]"
        " [columnRev \"Reverse\" button tip \"Click to reverse position\"]"
        " [columnLot \"Lot\" text] [columnPrice \"Price\" text]"
        " [columnEdit \"Edit\" button nosort]"
        " [columnOpenPrice \"Open Price\" numeric w130 0..999999 step 0.00001 places 5]"
        " [columnStopLoss \"Stop Loss\" numeric 0..999999 step 0.00001 places 5]"
        " [columnTakeProfit \"Take Profit\" numeric 0..999999 step 0.00001 places 5]"
        " [columnBreakEven \"SL Gain\" numeric tip \"Distance to open price\" -9999..9999 step 1"
        " places 0]"
        " [columnBreakEvenButton \"Set SL\" button nosort tip \"Set SL on SL Gain\"]"
        " [columnPartialClosePercent \"% to PC\" numeric 0..100 step 5 places 0]"
        " [columnPartialClose \"PC\" button] [columnClose \"Close\" button] rows 0");
  });
  EXPECT_EQ(checkedItems(),
            "Ticket,Type,Price,Reverse,Lot,Open Price,SL/TP,Break Even,Partial Close,Close,");
}

TEST_F(OrderForm, RowsFollowThePassesAndTheEditingStateKeepsWhatWasTyped) {
  openTable();
  // Fields left out take HostOrder's defaults, which the rows show as a Buy of lot 0.1 with open
  // 1.09, stop 1.08 and take 1.12; type 3 shows as SellLimit.
  pass({{.ticket = 512}, {.ticket = 513, .type = 3, .openPrice = 1.2, .profit = -4, .profitPips = -3}});
  EXPECT_EQ(row(512), "512 | Buy | Rev | 0.1 | 1.1 | Edit | 1.09000" + kRo + " | 1.08000" + kRo +
                          " | 1.12000" + kRo + " | 0 | Set | 50 | 10" + kGreen + " | 2.5" + kGreen);
  EXPECT_EQ(row(513), "513 | SellLimit | Rev | 0.1 | 1.1 | Edit | 1.20000" + kRo + " | 1.08000" +
                          kRo + " | 1.12000" + kRo + " | 0 | Set | 50 | -3" + kRed + " | -4" + kRed);

  // Edit turns into Confirm and unlocks stop loss and take profit; the open price unlocks only for
  // 513, the pending order.
  click(512, OrderColumn::Edit);
  click(513, OrderColumn::Edit);
  EXPECT_EQ(row(512), "512 | Buy | Rev | 0.1 | 1.1 | Confirm | 1.09000" + kRo +
                          " | 1.08000 | 1.12000 | 0 | Set | 50 | 10" + kGreen + " | 2.5" + kGreen)
      << "a position's open price stays read-only";
  EXPECT_EQ(row(513), "513 | SellLimit | Rev | 0.1 | 1.1 | Confirm | 1.20000 | 1.08000 | "
                      "1.12000 | 0 | Set | 50 | -3" + kRed + " | -4" + kRed);

  // The trader types a stop loss; the host still reports the old one and a new profit.
  onUiThread([](frmMainForm& panel) {
    Grid& grid = panel.orderForm()->grid();
    grid.setCurrentCell(512, col(OrderColumn::StopLoss));
    grid.editor()->type("1.0755");
  });
  // Moves the quote, which the Price column of 512 then shows as 1.2.
  p().setData(1.2, 1.2002, u"", 0, 0, 0, 0, 1000, 1);
  // The host reports a new open price, a new stop loss and a new profit for 512 while its
  // stop-loss editor is still open.
  pass({{.ticket = 512, .openPrice = 1.3, .stopLoss = 1.01, .profit = -1, .profitPips = -2},
        {.ticket = 513, .type = 3, .openPrice = 1.2}});
  // The typed value is still in the open editor; the prices not changed follow the host.
  EXPECT_EQ(row(512), "512 | Buy | Rev | 0.1 | 1.2 | Confirm | 1.30000" + kRo +
                          " | 1.01000 | 1.12000 | 0 | Set | 50 | -2" + kRed + " | -1" + kRed);
  // The editor's own text survives the pass even though the cell behind it now shows the host's
  // 1.01.
  EXPECT_EQ(onUi([](frmOrderForm& f) { return f.grid().editor()->text(); }), "1.0755");

  click(512, OrderColumn::Edit);  // Confirm: the click ends the edit, keeping what was typed
  // The command has the form ticket;SL;value;TP;value;OP;value: the typed 1.0755 with the host's
  // latest take profit 1.12 and open price 1.3.
  EXPECT_THAT(takeActions(), ::testing::ElementsAre("512;SL;1.0755;TP;1.12;OP;1.3"));
  // This pass leaves out profits, so the defaults return and the profit cells show 10 and 2.5 in
  // green again.
  pass({{.ticket = 512, .openPrice = 1.3, .stopLoss = 1.01}, {.ticket = 513, .type = 3}});
  EXPECT_EQ(row(512), "512 | Buy | Rev | 0.1 | 1.2 | Edit | 1.30000" + kRo + " | 1.01000" + kRo +
                          " | 1.12000" + kRo + " | 0 | Set | 50 | 10" + kGreen + " | 2.5" + kGreen)
      << "after Confirm the host's values show again";

  // A pass without 512 removes its row and leaves only 513.
  pass({{.ticket = 513, .type = 3}});
  EXPECT_EQ(row(512), "<no row>");
  EXPECT_EQ(onUi([](frmOrderForm& f) { return f.grid().rowKeys(); }), std::vector<int>{513});
  EXPECT_TRUE(env().dialogs.take().empty());
}

TEST_F(OrderForm, ConfirmWithoutChangesQueuesTheShownValues) {
  openTable();
  pass({{.ticket = 7, .type = 4, .openPrice = 1.25, .stopLoss = 0, .takeProfit = 1.5}});
  click(7, OrderColumn::Edit);
  // The second click on the same button is Confirm, sent with the values the row shows even though
  // nothing was typed.
  click(7, OrderColumn::Edit);
  EXPECT_THAT(takeActions(), ::testing::ElementsAre("7;SL;0;TP;1.5;OP;1.25"));
  EXPECT_THAT(row(7), ::testing::HasSubstr("| Edit |"));
}

// The host moves every price of a pending order while the trader edits one (a trailing stop,
// a change made in the terminal): Confirm sends the trader's change and the host's latest rest.
TEST_F(OrderForm, ConfirmSendsTheTradersChangeAndTheHostsLatestValuesForTheRest) {
  // One way of editing per case; committedBeforeThePass says whether the edit is ended before the
  // host's next pass or is still open during it.
  struct Case {
    const char* what;
    std::optional<OrderColumn> edited;
    const char* typed;
    bool committedBeforeThePass;
    const char* queued;
  };
  const Case cases[] = {
      {"nothing changed", std::nullopt, "", true, "7;SL;1.21;TP;1.31;OP;1.26"},
      {"stop loss typed", OrderColumn::StopLoss, "1.19", true, "7;SL;1.19;TP;1.31;OP;1.26"},
      {"take profit typed", OrderColumn::TakeProfit, "1.4", true, "7;SL;1.21;TP;1.4;OP;1.26"},
      {"open price typed", OrderColumn::OpenPrice, "1.24", true, "7;SL;1.21;TP;1.31;OP;1.24"},
      {"typed, still in the editor", OrderColumn::StopLoss, "1.19", false,
       "7;SL;1.19;TP;1.31;OP;1.26"},
      // The open editor shows the host's new value, which is what Confirm then sends.
      {"editor open, nothing typed", OrderColumn::StopLoss, "", false,
       "7;SL;1.21;TP;1.31;OP;1.26"},
  };
  // Each case starts from open 1.25, stop 1.2 and take 1.3, and the host then moves them to 1.26,
  // 1.21 and 1.31; the queued command keeps the typed value and takes the host's latest for every
  // other field.
  openTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pass({{.ticket = 7, .type = 4, .openPrice = 1.25, .stopLoss = 1.2, .takeProfit = 1.3}});
    click(7, OrderColumn::Edit);
    onUiThread([&c](frmMainForm& panel) {
      Grid& grid = panel.orderForm()->grid();
      if (!c.edited) return;
      grid.setCurrentCell(7, col(*c.edited));
      if (*c.typed) grid.editor()->type(c.typed);
      // Moving the current cell to Ticket ends the edit, so the typed value is in the cell before
      // the pass.
      if (c.committedBeforeThePass) grid.setCurrentCell(7, col(OrderColumn::Ticket));
    });
    pass({{.ticket = 7, .type = 4, .openPrice = 1.26, .stopLoss = 1.21, .takeProfit = 1.31}});
    // Only when the editor was opened and left empty does it show the host's new stop loss,
    // formatted to five places.
    if (c.edited && !c.committedBeforeThePass && !*c.typed) {
      EXPECT_EQ(onUi([](frmOrderForm& f) { return f.grid().editor()->text(); }), "1.21000");
    }
    click(7, OrderColumn::Edit);
    EXPECT_THAT(takeActions(), ::testing::ElementsAre(c.queued));
  }
  EXPECT_TRUE(env().dialogs.take().empty());
}

// Confirm clicked while the stop loss is still being typed: the click commits the edit, and only
// when the cell then holds the number typed does it send it. Otherwise the trader first sees
// what the cell holds (told why when the text was no number), and the next Confirm sends that.
TEST_F(OrderForm, ConfirmSendsOnlyAStopLossTheTraderHasSeen) {
  // One typed text per case; atOnce says whether the first Confirm already sends a command.
  struct Case {
    const char* typed;
    const char* shown;    // the cell after the commit
    const char* message;  // nullptr: none
    const char* queued;   // by the first Confirm, else by the second
    bool atOnce;
  };
  // The stop-loss cell allows 0 to 999999 with five places: 1.234567 is shown as 1.23457 and
  // 1000000 as 999999.00000, while text that is no number leaves 1.20000 and raises a DataError.
  // Only 1.0795, which is shown as typed, is sent by the first click.
  const Case cases[] = {
      {"1.0795", "1.07950", nullptr, "7;SL;1.0795;TP;1.3;OP;1.25", true},
      {"1.07.5", "1.20000", "DataError: \"1.07.5\" is not a number; the cell keeps 1.20000.",
       "7;SL;1.2;TP;1.3;OP;1.25", false},
      {"", "1.20000", "DataError: \"\" is not a number; the cell keeps 1.20000.",
       "7;SL;1.2;TP;1.3;OP;1.25", false},
      {"1.234567", "1.23457", nullptr, "7;SL;1.23457;TP;1.3;OP;1.25", false},
      {"1000000", "999999.00000", nullptr, "7;SL;999999;TP;1.3;OP;1.25", false},
  };
  openTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    pass({{.ticket = 7, .type = 4, .openPrice = 1.25, .stopLoss = 1.2, .takeProfit = 1.3}});
    click(7, OrderColumn::Edit);
    onUiThread([&c](frmMainForm& panel) {
      Grid& grid = panel.orderForm()->grid();
      grid.setCurrentCell(7, col(OrderColumn::StopLoss));
      grid.editor()->type(c.typed);
    });
    // This Confirm first commits the open editor; the cell checked next holds what the commit made
    // of the text.
    click(7, OrderColumn::Edit);
    EXPECT_EQ(onUi([](frmOrderForm& f) {
                return f.grid().displayText(7, col(OrderColumn::StopLoss));
              }),
              c.shown);
    std::vector<std::string> messages;
    for (const auto& box : env().dialogs.take()) messages.push_back(box.text);
    EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // When the cell shows something other than what was typed, the first click only commits, and
    // the second sends what is now shown.
    if (!c.atOnce) {
      EXPECT_TRUE(takeActions().empty()) << "the first click only commits";
      click(7, OrderColumn::Edit);
    }
    EXPECT_THAT(takeActions(), ::testing::ElementsAre(c.queued));
    EXPECT_THAT(row(7), ::testing::HasSubstr("| Edit |"));
  }
}

TEST_F(OrderForm, NumbersNoDecimalCanHoldStillShowTheirRow) {
  openTable();
  // A NaN lot and a profit of 1e30 must neither stop the row nor raise a message: the cells show
  // NaN and 1E+30.
  pass({{.ticket = 5, .lot = std::numeric_limits<double>::quiet_NaN(), .profit = 1e30}});
  EXPECT_EQ(row(5), "5 | Buy | Rev | NaN | 1.1 | Edit | 1.09000" + kRo + " | 1.08000" + kRo +
                        " | 1.12000" + kRo + " | 0 | Set | 50 | 10" + kGreen + " | 1E+30" + kGreen);
  EXPECT_TRUE(env().dialogs.take().empty());
}

// One row button: the question and title it asks with, and the command it is expected to queue.
struct ButtonCase {
  OrderColumn column;
  const char* question;
  const char* title;
  const char* queued;
};

// Each of the four buttons is clicked with one-click on and off and with both answers, sixteen
// rounds on one row; a question is asked only when one-click is off.
TEST_F(OrderForm, EachButtonAsksAndQueuesItsPairWithOneClickOnAndOffAndYesAndNo) {
  const ButtonCase cases[] = {
      {OrderColumn::Close, "Do you want to CLOSE order with ticket: 512?", "Close order",
       "512;PC;100"},
      {OrderColumn::PartialClose, "Do you want to PARTIALLY CLOSE order with ticket: 512?",
       "Order Partial Close", "512;PC;35"},
      {OrderColumn::BreakEvenButton,
       "Do you want to set NEW STOP LOSS for order with ticket: 512?", "Set new Stop Loss",
       "512;BE;-120"},
      {OrderColumn::Rev, "Do you want to REVERSE order with ticket: 512?", "Reverse order",
       "512;REV;0"},
  };
  openTable();
  pass({{.ticket = 512}});
  onUiThread([](frmMainForm& panel) {
    Grid& grid = panel.orderForm()->grid();
    // Both values are committed by moving the current cell to Ticket, so every button below sees
    // 37 in % to PC and -120 in SL Gain.
    grid.setCurrentCell(512, col(OrderColumn::PartialClosePercent));
    grid.editor()->type("37");  // between the steps: kept as typed, then written back
    grid.setCurrentCell(512, col(OrderColumn::BreakEven));
    grid.editor()->type("-120");
    grid.setCurrentCell(512, col(OrderColumn::Ticket));
  });

  for (const auto& c : cases) {
    for (bool oneClick : {true, false}) {
      for (auto answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        SCOPED_TRACE(std::string(c.title) + (oneClick ? " one-click" : " asking") +
                     (answer == MessageAnswer::Yes ? " yes" : " no"));
        // Sets one-click trading for this round.
        p().setNotificationSwitches(oneClick, true, true);
        env().dialogs.answerWith([answer](const MessageRequest&) { return answer; });
        click(512, c.column);
        // With one-click on, the command is queued without a question, whatever the answer
        // function would say.
        const bool queued = oneClick || answer == MessageAnswer::Yes;
        if (!oneClick) {
          ASSERT_TRUE(env().dialogs.waitFor(1, 5s));
          auto boxes = env().dialogs.take();
          ASSERT_EQ(boxes.size(), 1u);
          EXPECT_EQ(boxes[0].text, c.question);
          EXPECT_EQ(boxes[0].title, c.title);
          EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
        }
        if (queued) {
          // The command is queued by posted work, so it is polled for until it shows; when nothing
          // is expected, draining the UI makes sure no late command is missed.
          ASSERT_TRUE(eventually([&] { return !p().getAction().empty(); }));
        } else {
          drainUi(p());
        }
        std::string expected = c.queued;
        // Partial close sends the % to PC the row holds, 37, rather than the case's value.
        if (c.column == OrderColumn::PartialClose) expected = "512;PC;37";
        EXPECT_EQ(takeActions(), queued ? std::vector<std::string>{expected}
                                        : std::vector<std::string>{});
      }
    }
  }
  EXPECT_TRUE(env().dialogs.take().empty());
}

// Two questions stay open while the table changes under them; each answer must still queue the
// clicked ticket.
TEST_F(OrderForm, ARowThatChangesOrGoesWhileItsQuestionIsOpenQueuesTheClickedTicket) {
  openTable();
  pass({{.ticket = 1}, {.ticket = 2}});
  p().setNotificationSwitches(false, true, true);
  // The answer function waits on this shared future, so both questions stay open until release is
  // set.
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  env().dialogs.answerWith([released](const MessageRequest&) {
    released.wait();
    return MessageAnswer::Yes;
  });

  // Ticket 1: its row is re-sorted and its % to PC changed while asked; the row's value counts.
  click(1, OrderColumn::PartialClose);
  // Ticket 2: its row is gone by the answer; the value shown at the click counts.
  click(2, OrderColumn::PartialClose);
  ASSERT_TRUE(env().dialogs.waitFor(2, 5s));
  onUiThread([](frmMainForm& panel) {
    // Two header clicks re-sort the grid while the questions are open.
    panel.orderForm()->grid().userClickHeader(col(OrderColumn::Ticket));
    panel.orderForm()->grid().userClickHeader(col(OrderColumn::Ticket));
    // Changes ticket 1's % to PC in the table behind the grid, not through a cell.
    panel.orderTable()->findRow(1)->setPartialClosePercent(80);
  });
  // A pass without ticket 2 removes its row before its question is answered.
  pass({{.ticket = 1}});
  EXPECT_EQ(row(2), "<no row>");
  release->set_value();
  std::vector<std::string> actions;
  ASSERT_TRUE(eventually([&] {
    for (auto& action : takeActions()) actions.push_back(action);
    return actions.size() >= 2;
  }));
  // The two answers may queue in either order, so the commands are sorted before comparing.
  std::sort(actions.begin(), actions.end());
  EXPECT_EQ(actions, (std::vector<std::string>{"1;PC;80", "2;PC;50"}));
  // Exactly the two questions were shown; any error box would make the count larger.
  EXPECT_EQ(env().dialogs.take().size(), 2u) << "the two questions, nothing failed";
}

// Clicking a menu item toggles its column group. Edit is hidden only when both the stop-loss and
// open-price groups are hidden, because it serves both.
TEST_F(OrderForm, ColumnGroupsFollowTheMenuAndTheEditColumnServesSLTPAndOpenPrice) {
  openTable();
  const std::string all =
      "Ticket,Type,Reverse,Lot,Price,Edit,Open Price,Stop Loss,Take Profit,SL Gain,Set SL,"
      "% to PC,PC,Close,";
  EXPECT_EQ(visibleColumns(), all);
  clickMenu("stopLossToolStripMenuItem");
  EXPECT_EQ(visibleColumns(),
            "Ticket,Type,Reverse,Lot,Price,Edit,Open Price,SL Gain,Set SL,% to PC,PC,Close,")
      << "Edit stays for the open price";
  clickMenu("openPriceToolStripMenuItem");
  EXPECT_EQ(visibleColumns(), "Ticket,Type,Reverse,Lot,Price,SL Gain,Set SL,% to PC,PC,Close,");
  EXPECT_EQ(checkedItems(), "Ticket,Type,Price,Reverse,Lot,Break Even,Partial Close,Close,");
  clickMenu("stopLossToolStripMenuItem");
  EXPECT_EQ(visibleColumns(),
            "Ticket,Type,Reverse,Lot,Price,Edit,Stop Loss,Take Profit,SL Gain,Set SL,% to PC,PC,"
            "Close,");
  clickMenu("breakEvenToolStripMenuItem");
  clickMenu("partialCloseToolStripMenuItem");
  clickMenu("ticketToolStripMenuItem");
  EXPECT_EQ(visibleColumns(), "Type,Reverse,Lot,Price,Edit,Stop Loss,Take Profit,Close,");
  EXPECT_EQ(checkedItems(), "Type,Price,Reverse,Lot,SL/TP,Close,");

  // What the user chose is what a saved preset keeps.
  SettingsValue saved;
  onUiThread([&](frmMainForm& panel) { saved = columnSettingsOf(panel, SettingsValue()); });
  std::vector<bool> flags;
  for (const auto& flag : saved.list()) flags.push_back(flag.toFlag());
  // One flag per column group, in the order columnSettingsOf writes them, reflecting the groups
  // hidden above.
  EXPECT_EQ(flags, (std::vector<bool>{false, true, true, true, false, false, true, true, true,
                                      false}));
}

// The panel is reopened so that the stored sets are read at creation; the first set, with Price
// and Open Price off, already decides the columns.
TEST_F(OrderForm, ASetsFlagsAreAppliedAtCreationAndWhenASetIsLoaded) {
  SettingsValue hiding = markedSet("Hiding", true);
  hiding.at(3).at(8) = false;  // Price
  hiding.at(3).at(9) = false;  // Open Price
  SettingsValue showing = markedSet("Showing");
  storeSets({hiding, showing});
  close();
  ASSERT_EQ(open(), 1);
  panel_ = panel();
  openTable();
  EXPECT_EQ(visibleColumns(),
            "Ticket,Type,Reverse,Lot,Edit,Stop Loss,Take Profit,SL Gain,Set SL,% to PC,PC,Close,");
  EXPECT_EQ(checkedItems(), "Ticket,Type,Reverse,Lot,SL/TP,Break Even,Partial Close,Close,");
  // Loading set 1 checks every group again, and loading set 0 into the table alone hides Price and
  // Open Price once more.
  onUiThread([](frmMainForm& panel) { panel.LoadSettings(1); });
  EXPECT_EQ(checkedItems(),
            "Ticket,Type,Price,Reverse,Lot,Open Price,SL/TP,Break Even,Partial Close,Close,");
  onUiThread([](frmMainForm& panel) { panel.orderForm()->LoadOrderTableSettings(0); });
  EXPECT_EQ(checkedItems(), "Ticket,Type,Reverse,Lot,SL/TP,Break Even,Partial Close,Close,");
}

TEST_F(OrderForm, AnIncompleteColumnListIsToldAndAppliesWhatItHas) {
  SettingsValue shortSet = markedSet("Short");
  // The column list keeps only two flags, both off.
  shortSet.at(3) = SettingsList{false, false};
  storeSets({markedSet("Full", true), shortSet});
  close();
  ASSERT_EQ(open(), 1);
  panel_ = panel();
  openTable();
  onUiThread([](frmMainForm& panel) { panel.orderForm()->LoadOrderTableSettings(1); });
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  // The missing entry is reported in a message box rather than failing silently.
  EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("entry 2 is missing"));
  // The two flags present were applied, so Ticket and Type are unchecked and the list starts at
  // Price.
  EXPECT_EQ(checkedItems().substr(0, 6), "Price,") << "Ticket and Type were applied";
}

// Closing by the close box only hides the window; the table keeps taking passes while hidden, and
// the Tools item shows the same window again.
TEST_F(OrderForm, TheCloseBoxHidesAndTheToolsItemShowsTheSameRowsAgain) {
  auto& item = p().form().get<MenuItem>("orderTableToolStripMenuItem");
  // The item's work is posted: it has run once the UI thread has drained.
  const auto clickItem = [&] {
    onUiThread([&](frmMainForm&) { item.userClick(); });
    drainUi(p());
  };
  clickItem();
  ASSERT_NE(p().orderForm(), nullptr);
  EXPECT_TRUE(item.checked());
  pass({{.ticket = 9}});
  onUiThread([](frmMainForm& panel) { panel.orderForm()->userClose(); });
  EXPECT_FALSE(item.checked());
  EXPECT_FALSE(onUi([](frmOrderForm& f) { return f.window().visible(); }));
  pass({{.ticket = 9, .profit = -1}});
  clickItem();
  EXPECT_TRUE(item.checked());
  EXPECT_TRUE(onUi([](frmOrderForm& f) { return f.window().visible(); }));
  EXPECT_THAT(row(9), ::testing::EndsWith("| -1" + kRed)) << "a hidden table kept updating";
  clickItem();
  EXPECT_FALSE(item.checked());
}

TEST_F(OrderForm, ThePanelsViewMakesOneTableWindowWhoseCloseBoxHidesItAndWhichGoesWithIt) {
  auto& item = p().form().get<MenuItem>("orderTableToolStripMenuItem");
  const auto clickItem = [&] {
    onUiThread([&](frmMainForm&) { item.userClick(); });
    drainUi(p());
  };
  // The view list is checked before the first click, so any table in it would have been made
  // without the item.
  EXPECT_THAT(env().views.openTables(), ::testing::IsEmpty()) << "made before the item was used";
  clickItem();
  const std::string title = onUi([](frmOrderForm& f) { return f.window().text(); });
  // Two more clicks hide and show the table again, yet the view still lists one window under the
  // same title.
  clickItem();
  clickItem();
  EXPECT_EQ(env().views.openTables(), std::vector<std::string>{title});
  ASSERT_TRUE(env().views.userCloseTable(title));
  drainUi(p());
  EXPECT_FALSE(item.checked());
  EXPECT_FALSE(onUi([](frmOrderForm& f) { return f.window().visible(); }));
  EXPECT_EQ(env().views.openTables(), std::vector<std::string>{title}) << "the close box destroyed it";
  // Closing the panel takes the table window with it.
  close();
  EXPECT_THAT(env().views.openTables(), ::testing::IsEmpty());
}

// The number format in force when the panel opens is the one the rows use.
TEST_F(OrderForm, NumbersShowInTheUsersLocale) {
  close();
  env().culture.set("pl-PL", NumberFormat{",", "-", " "});
  ASSERT_EQ(open(), 1);
  panel_ = panel();
  // The culture is switched back before the table opens, yet the rows still use a comma, so the
  // panel keeps the format it read at creation.
  env().culture.set("en-GB", NumberFormat{});
  openTable();
  pass({{.ticket = 3, .lot = 0.25, .profit = -1.5}});
  EXPECT_EQ(row(3), "3 | Buy | Rev | 0,25 | 1,1 | Edit | 1,09000" + kRo + " | 1,08000" + kRo +
                        " | 1,12000" + kRo + " | 0 | Set | 50 | 10" + kGreen + " | -1,5" + kRed);
}

}  // namespace
}  // namespace ztm::testing
