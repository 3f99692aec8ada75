// The order parameters the host reads before opening an order, through its exports.

#include "support/HostFixture.h"
#include "support/PanelInputs.h"

#include <atomic>
#include <thread>

namespace ztm::testing {
namespace {

using OrderQueries = HostFixture;

// Distinct values on each side, so an answer tells which inputs it came from.
void fillAllSides(PanelInputs& in) {
  struct Side { std::string suffix; int base; };
  const Side sides[] = {{"", 10}, {"Sell", 20}, {"Buy", 30}};
  for (const auto& [n, base] : sides) {
    const std::string b = std::to_string(base);
    in.set("nudPending" + n, b + ".5").set("nudSL" + n, b + ".25").set("nudTP" + n, b + ".75");
    in.set("nudSlippage" + n, b + ".9").set("nudMaxSpread" + n, b + ".4");
    in.text("tbComment" + n, "comment " + b);
    for (const char* sw : {"cbPending", "cbSL", "cbTP", "cbSlippage", "cbMaxSpread", "cbComment"})
      in.check(sw + n);
  }
}

// Every switch is ticked first, so no query falls back to its off value and each answer comes from
// the boxes.
TEST_F(OrderQueries, EachPageAndSideReadsItsOwnInputs) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  fillAllSides(in);
  const char16_t* s = symbol().c_str();

  // base names the inputs an answer must come from: page 0 answers with 10 whatever buySell is,
  // while page 1 answers with 20 only for buySell 0 and with 30 for 1, -1 or 7.
  struct Case { int page; int buySell; int base; };
  const Case cases[] = {
      {0, 0, 10}, {0, 1, 10}, {0, -1, 10}, {0, 7, 10},  // Default ignores the side
      {1, 0, 20},                                       // Both sides: 0 is the sell column
      {1, 1, 30}, {1, -1, 30}, {1, 7, 30},              // any other value the buy column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " buySell " << c.buySell);
    in.page(c.page);
    EXPECT_EQ(checkPending(s, 1, c.buySell), c.base + 0.5);
    EXPECT_EQ(getSL(s, 1, c.buySell), c.base + 0.25);
    EXPECT_EQ(getTP(s, 1, c.buySell), c.base + 0.75);
    // The slippage box holds base.9, so getting base back (20 from 20.9) shows the fraction is cut
    // off rather than rounded.
    EXPECT_EQ(getSlippage(s, 1, c.buySell), c.base) << "the fraction is dropped";
    // The max spread box holds base.4, which cutting and rounding both turn into base; the 0.99
    // case further on tells them apart.
    EXPECT_EQ(getMaxSpread(s, 1, c.buySell), c.base);
    EXPECT_EQ(takeText(getComment(s, 1, c.buySell)), "comment " + std::to_string(c.base));
  }
  // None of these reads is expected to raise a message.
  EXPECT_TRUE(messages().empty());
  close();
}

// With a switch unticked the answers are 0.0 for pending, stop loss and take profit, 9999 for
// slippage and max spread, and an empty comment, while the boxes still hold their filled values.
TEST_F(OrderQueries, ASwitchOffGivesTheOffValueWhateverTheInputHolds) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  fillAllSides(in);
  const char16_t* s = symbol().c_str();
  struct Case { int page; int buySell; const char* suffix; };
  // buySell -1 on page 1 is read from the Buy column, so it reuses the switches the case before it
  // turned off.
  const Case cases[] = {{0, 0, ""}, {0, 1, ""}, {1, 0, "Sell"}, {1, 1, "Buy"}, {1, -1, "Buy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.page << " buySell " << c.buySell);
    in.page(c.page);
    // Only this case's own column is unticked; earlier cases' switches stay off, so after the last
    // case every column is off.
    for (const char* sw : {"cbPending", "cbSL", "cbTP", "cbSlippage", "cbMaxSpread", "cbComment"})
      in.check(sw + std::string(c.suffix), false);
    EXPECT_EQ(checkPending(s, 1, c.buySell), 0.0);
    EXPECT_EQ(getSL(s, 1, c.buySell), 0.0);
    EXPECT_EQ(getTP(s, 1, c.buySell), 0.0);
    EXPECT_EQ(getSlippage(s, 1, c.buySell), 9999);
    EXPECT_EQ(getMaxSpread(s, 1, c.buySell), 9999);
    EXPECT_EQ(takeText(getComment(s, 1, c.buySell)), "");
  }
  // The other column's switches stay on: only its own side went off.
  in.page(1);
  // Ticking only the Sell stop loss again brings back 20.25, the value its box kept while off,
  // while the Buy column, still unticked, answers 0.
  in.check("cbSLSell");
  EXPECT_EQ(getSL(s, 1, 0), 20.25);
  EXPECT_EQ(getSL(s, 1, 1), 0.0);
  close();
}

TEST_F(OrderQueries, ValuesComeAsKeptNotAsShown) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  const char16_t* s = symbol().c_str();
  in.check("cbPending").check("cbSlippage").check("cbMaxSpread").check("cbSL").check("cbComment");
  // The pending distance is negative with six places, and a max spread of 0.99 would come back as
  // 1 if it were rounded.
  in.set("nudPending", "-12.123456").set("nudSlippage", "3").set("nudMaxSpread", "0.99");
  in.set("nudSL", "1.234567");
  // The comment switch stays ticked while its text is empty.
  in.text("tbComment", "");
  EXPECT_EQ(checkPending(s, 1, 0), -12.123456) << "negative pending distances pass unchanged";
  EXPECT_EQ(getSlippage(s, 1, 0), 3);
  EXPECT_EQ(getMaxSpread(s, 1, 0), 0) << "toward zero, not rounded";
  EXPECT_EQ(getSL(s, 1, 0), 1.234567) << "not the 5 places the box shows";
  EXPECT_EQ(takeText(getComment(s, 1, 0)), "") << "ticked and empty is still empty";
  // Punctuation and non-ASCII letters are expected back unchanged.
  in.text("tbComment", "scalp #1; ąę");
  EXPECT_EQ(takeText(getComment(s, 1, 0)), "scalp #1; ąę");
  close();
}

TEST_F(OrderQueries, PriceTypeIsCodedByTheVisiblePagesUnitText) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  const char16_t* s = symbol().c_str();
  // The other page's lists are set to something else, so reading them would show.
  in.select("cmbPending", 0).select("cmbSL", 1).select("cmbTP", 2);
  in.select("cmbPendingTab2", 1).select("cmbSLTab2", 2).select("cmbTPTab2", 0);
  struct Case { int page; int type; int code; };
  // Type 0 reads the pending list, 1 the stop loss list and 2 the take profit list; index 0 codes
  // 2, index 1 codes 1 and index 2 codes 3, so {0, 2, 3} is cmbTP at index 2 and {1, 1, 3} is
  // cmbSLTab2 at index 2; types 3, 5 and -1 have no list and give -1.
  const Case cases[] = {
      {0, 0, 2}, {0, 1, 1}, {0, 2, 3}, {0, 3, -1}, {0, 5, -1}, {0, -1, -1},
      {1, 0, 1}, {1, 1, 3}, {1, 2, 2}, {1, 5, -1},
  };
  for (const auto& c : cases) {
    in.page(c.page);
    EXPECT_EQ(checkPriceType(s, 1, c.type), c.code) << "page " << c.page << " type " << c.type;
  }
  // Coded by text, not by index: with "Cash" gone, a list's index 2 no longer exists.
  in.page(0);
  // The shortened list puts "Cash" at index 1, which as an index would code 1; getting 3 shows the
  // item's text is what is coded.
  in.list("cmbSL").setItems({"Points", "Cash"});
  in.select("cmbSL", 1);
  EXPECT_EQ(checkPriceType(s, 1, 1), 3);
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(OrderQueries, PriceTypeWithNoUnitSelectedIsAFailureOfTheExport) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  const char16_t* s = symbol().c_str();
  // Only the stop loss list has nothing selected, so only type 1 fails.
  in.select("cmbPending", 0).select("cmbTP", 1).select("cmbSL", -1);
  EXPECT_EQ(checkPriceType(s, 1, 1), -1);
  // Waits up to five seconds for the dialog instead of checking right after the call returns.
  ASSERT_TRUE(env().dialogs.waitFor(1, 5s));
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("problem :", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("stop loss unit list"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].title, "");
  EXPECT_EQ(boxes[0].owner, 0u) << "the frame's messages belong to no window";
  EXPECT_EQ(boxes[0].icon, MessageIcon::None);

  EXPECT_EQ(checkPriceType(s, 1, 0), 2) << "the other lists still answer";
  EXPECT_EQ(checkPriceType(s, 1, 2), 1);
  EXPECT_EQ(checkPriceType(s, 1, 4), -1) << "an unknown type needs no list";
  // The failure went to the dialog, not into messages().
  EXPECT_TRUE(messages().empty());
  close();
}

// The mode is the plain selected index of the visible page's list, -1 when nothing is selected,
// with no coding by text as in checkPriceType.
TEST_F(OrderQueries, StopLossAndTakeProfitModesAreTheVisibleListsIndex) {
  ASSERT_EQ(open(), 1);
  PanelInputs in(panel()->form());
  const char16_t* s = symbol().c_str();
  EXPECT_EQ(getSLMode(s, 1), 0) << "the factory set's points";
  EXPECT_EQ(getTPMode(s, 1), 0);
  in.select("cmbSL", -1).select("cmbTP", -1);
  EXPECT_EQ(getSLMode(s, 1), -1) << "nothing chosen";
  EXPECT_EQ(getTPMode(s, 1), -1);
  // The Tab2 lists get other indices, so reading the wrong page would show.
  in.select("cmbSL", 2).select("cmbTP", 0).select("cmbSLTab2", 1).select("cmbTPTab2", 2);
  EXPECT_EQ(getSLMode(s, 1), 2);
  EXPECT_EQ(getTPMode(s, 1), 0);
  in.page(1);
  // One shared list, whichever side the host is about to trade.
  EXPECT_EQ(getSLMode(s, 1), 1);
  EXPECT_EQ(getTPMode(s, 1), 2);
  // Ticking the Sell column's switches does not make page 1 read a list of its own for that side.
  in.check("cbPendingSell").check("cbSLSell");
  EXPECT_EQ(getSLMode(s, 1), 1);
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(OrderQueries, PriceOfAnOrderTypeIsTheSideOfTheMarketItMeets) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  // setData's first two prices, 1.2345 and 1.2351, are the tick's bid and ask.
  setData(symbol().c_str(), 1, 1.2345, 1.2351, u"t", 0, 0, 0, 0, 1000, 1);
  struct Case { OrderType type; double price; };
  // Buy, SellLimit and SellStop are priced at 1.2345; Sell, BuyLimit and BuyStop at 1.2351.
  const Case cases[] = {
      {OrderType::Buy, 1.2345},      {OrderType::Sell, 1.2351},    {OrderType::BuyLimit, 1.2351},
      {OrderType::SellLimit, 1.2345}, {OrderType::BuyStop, 1.2351}, {OrderType::SellStop, 1.2345},
  };
  for (const auto& c : cases) EXPECT_EQ(p->price(c.type), c.price) << static_cast<int>(c.type);
  // 6 is past the six defined types and is rejected with std::invalid_argument.
  EXPECT_THROW(p->price(static_cast<OrderType>(6)), std::invalid_argument);
  close();
}

// No open() is called, so this key matches no panel; these defaults differ from the off values:
// slippage and max spread are 0, not 9999, the modes are 0, and checkPriceType gives -1 without a
// dialog.
TEST_F(OrderQueries, AKeyWithoutAPanelGetsTheDefaults) {
  const char16_t* s = u"never opened";
  EXPECT_EQ(checkPending(s, 1, 0), 0.0);
  EXPECT_EQ(checkPriceType(s, 1, 0), -1);
  EXPECT_EQ(getSL(s, 1, 0), 0.0);
  EXPECT_EQ(getTP(s, 1, 0), 0.0);
  EXPECT_EQ(getSLMode(s, 1), 0);
  EXPECT_EQ(getTPMode(s, 1), 0);
  EXPECT_EQ(getSlippage(s, 1, 0), 0);
  EXPECT_EQ(getMaxSpread(s, 1, 0), 0);
  EXPECT_EQ(takeText(getComment(s, 1, 0)), "");
  EXPECT_TRUE(messages().empty());
}

// The page and the values it selects change together on the UI thread; a host query taken in
// the middle would mix the two states.
TEST_F(OrderQueries, AQueryReadsOneConsistentState) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  PanelInputs in(p->form());
  // Whole states read 100 on page 0 (the Default stop loss) and 200 on page 1 (the Sell column,
  // asked for with buySell 0); the writer puts 999 into whichever box is hidden, so a query that
  // reads one page with the other page's values gets 999.
  in.check("cbSL").check("cbSLSell").set("nudSL", "100").set("nudSLSell", "999");
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    bool both = false;
    while (!stop.load()) {
      // The writer holds the form's state lock across the page switch and both writes, so a query
      // taking the same lock sees either the whole old state or the whole new one.
      auto guard = p->form().lockState();
      both = !both;
      in.page(both ? 1 : 0);
      in.set("nudSLSell", both ? "200" : "999");
      in.set("nudSL", both ? "999" : "100");
    }
  });
  const char16_t* s = symbol().c_str();
  int mixed = 0;
  // 20000 reads give the writer many chances to be halfway through a flip.
  for (int i = 0; i < 20000; ++i) {
    const double sl = getSL(s, 1, 0);
    if (sl != 100 && sl != 200) ++mixed;
  }
  stop.store(true);
  writer.join();
  EXPECT_EQ(mixed, 0);
  close();
}

}  // namespace
}  // namespace ztm::testing
