// The per-tick snapshot and the figures it puts on the visible tab.

#include "base/FeedData.h"
#include "core/PanelFigures.h"
#include "core/TesterPacing.h"
#include "support/HostFixture.h"

namespace ztm::testing {
namespace {

TEST(FeedData, ConversionFactorFallsBackToOne) {
  FeedData fd;
  EXPECT_EQ(fd.getBaseCurrencyTicker(true), 1.0) << "a new snapshot has no factor";
  fd.baseCurrencyTicker = 0.8;
  EXPECT_EQ(fd.getBaseCurrencyTicker(true), 0.8);
  EXPECT_EQ(fd.getBaseCurrencyTicker(false), 1.0);
}

// Each case divides ask minus bid by the point and rounds half to even: 1.25 / 0.5 = 2.5 gives
// "2", 1.75 / 0.5 = 3.5 gives "4", equal prices give "0", an ask below the bid gives "-2", and a
// zero point gives the text "-".
TEST(PanelFigures, SpreadRoundsHalvesToEven) {
  struct Case { double bid, ask, point; const char* text; };
  const Case cases[] = {
      {1.0, 2.25, 0.5, "2"}, {1.0, 2.75, 0.5, "4"}, {1.1, 1.10015, 0.00001, "15"},
      {1.0, 1.0, 0.5, "0"},  {2.0, 1.0, 0.5, "-2"}, {1.0, 2.0, 0.0, "-"},
  };
  // The empty braces pass a default NumberFormat, and the streamed ask names the failing case.
  for (const auto& c : cases) EXPECT_EQ(spreadText(c.bid, c.ask, c.point, {}), c.text) << c.ask;
}

TEST(PanelFigures, ProfitAndLotsTextsAndColours) {
  // The first field of NumberFormat is the decimal separator and the second is the negative sign,
  // as the comma cases show with "-0,5".
  NumberFormat dot, comma{",", "-"};
  // The money figure comes first and the points follow in brackets.
  EXPECT_EQ(profitText(12.5, 125, dot), "12.5 (125)");
  EXPECT_EQ(profitText(-0.5, -5, comma), "-0,5 (-5)");
  EXPECT_EQ(lotsText(0.3, 2, comma), "0,3 (2)");
  // A lot size this small is printed in exponent form, not with a long run of zeros.
  EXPECT_EQ(lotsText(0.00001, 1, dot), "1E-05 (1)");
  // Whole numbers with the locale's sign too (U+2212 MINUS SIGN).
  const NumberFormat minus{",", "\xE2\x88\x92"};
  EXPECT_EQ(profitText(-0.5, -5, minus), "\xE2\x88\x92" "0,5 (\xE2\x88\x92" "5)");
  EXPECT_EQ(spreadText(2.0, 1.0, 0.5, minus), "\xE2\x88\x92" "2");
  // A zero profit is black, a negative one red and a positive one green.
  EXPECT_EQ(profitColor(0), ui::colors::black);
  EXPECT_EQ(profitColor(-0.5), ui::colors::red);
  EXPECT_EQ(profitColor(12.5), ui::colors::green);
}

// Speeds 0, 6 and -1 are due at the counters tried, while speed 8 refreshes at 30 and not at 1.
// Speed 9 refreshes at 100 but not at 150, speed 10 only when the counter is back at 0, and speed
// 11 not at 500.
TEST(TesterPacing, RefreshIsThinnedByTheSpeed) {
  struct Case { int speed; int counter; bool due; };
  const Case cases[] = {
      {0, 1, true},     {6, 7, true},      {7, 5, true},    {7, 6, false},  {8, 1, false},
      {8, 30, true},    {9, 100, true},    {9, 150, false}, {10, 999, false}, {10, 0, true},
      {11, 500, false}, {-1, 1000, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testerRefreshDue(c.counter, c.speed), c.due) << c.speed << " " << c.counter;
  }
}

using PanelFeed = HostFixture;

// Only the symbol, profit and conversion factor vary. The fixed prices 1.1 and 1.10015 give the
// spread "15" and the other figures give "(125)" and "0.3 (2)" on the labels.
void tick(const std::u16string& symbol, double pl, double ticker = 1.0) {
  setData(symbol.c_str(), 1, 1.1, 1.10015, u"10:30:05", pl, 125, 0.3, 2, 1000, ticker);
}

TEST_F(PanelFeed, OutsideTheTesterEveryTickRefreshesTheVisibleTab) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  tick(symbol(), 12.5);
  // Tick handling reaches the form through the UI thread, so its queued work is drained before the
  // labels are read.
  drainUi(*p);
  auto& form = p->form();
  EXPECT_EQ(form.get<ui::Label>("lblSpread").text(), "15");
  EXPECT_EQ(form.get<ui::Label>("lblSumPL").text(), "12.5 (125)");
  EXPECT_EQ(form.get<ui::Label>("lblSumPL").foreColor(), ui::colors::green);
  EXPECT_EQ(form.get<ui::Label>("lblSumLots").text(), "0.3 (2)");
  EXPECT_EQ(form.get<ui::Label>("lblLastTick").text(), "10:30:05");
  // A zero counter after a tick shows that refreshes outside the tester skip the pacing counter
  // entirely.
  EXPECT_EQ(p->testerTickCounter(), 0) << "the counter moves only in the tester";

  // The hidden tab keeps its old texts.
  const std::string hiddenBefore = form.get<ui::Label>("lblSumPLTab2").text();
  // Selecting the second tab makes its labels the visible ones, so the next tick paints those and
  // leaves the first tab's labels untouched.
  form.get<ui::TabControl>("tcMain").setSelectedIndex(1);
  tick(symbol(), -0.5);
  drainUi(*p);
  EXPECT_EQ(form.get<ui::Label>("lblSumPLTab2").text(), "-0.5 (125)");
  EXPECT_EQ(form.get<ui::Label>("lblSumPLTab2").foreColor(), ui::colors::red);
  // The first tab, now hidden, still shows the figures of the earlier tick.
  EXPECT_EQ(form.get<ui::Label>("lblSumPL").text(), "12.5 (125)");
  EXPECT_NE(hiddenBefore, "-0.5 (125)");
  close();
}

TEST_F(PanelFeed, InTheTesterAtSpeed8OnlyEveryThirtiethTickRefreshes) {
  ASSERT_EQ(open(1, /*isTesting=*/true), 1);
  auto p = panel();
  auto& label = p->form().get<ui::Label>("lblSumPL");
  // The speed is set before the first tick, so every tick below is paced at speed 8.
  p->form().get<ui::Slider>("tbSpeed").setValue(8);
  const std::string initial = label.text();
  tick(symbol(), 1);
  drainUi(*p);
  EXPECT_EQ(p->testerTickCounter(), 1);
  // Counter 1 at speed 8 is not due, so the label keeps its design text.
  EXPECT_EQ(label.text(), initial);
  EXPECT_EQ(p->feed().sumPLinCurrency, 1) << "a skipped refresh still stores the snapshot";
  // These ticks take the counter from 2 to 29, and none of them is due.
  for (int call = 2; call <= 29; ++call) tick(symbol(), call);
  drainUi(*p);
  EXPECT_EQ(label.text(), initial);
  // The thirtieth tick is due and paints the latest profit of 30.
  tick(symbol(), 30);
  drainUi(*p);
  EXPECT_EQ(label.text(), "30 (125)");
  close();
}

TEST_F(PanelFeed, TesterCounterWrapsAfterAThousand) {
  ASSERT_EQ(open(1, true), 1);
  auto p = panel();
  // At speed 10 the counter climbs to 1000 before the refresh is due. The next tick wraps it to 0,
  // which is due again.
  p->form().get<ui::Slider>("tbSpeed").setValue(10);
  for (int call = 1; call <= 1000; ++call) tick(symbol(), call);
  EXPECT_EQ(p->testerTickCounter(), 1000);
  drainUi(*p);
  EXPECT_EQ(p->form().get<ui::Label>("lblSumPL").text(), "1000 (125)");
  tick(symbol(), 1001);
  EXPECT_EQ(p->testerTickCounter(), 0);
  drainUi(*p);
  EXPECT_EQ(p->form().get<ui::Label>("lblSumPL").text(), "1001 (125)") << "wrapping to 0 refreshes";
  close();
}

TEST_F(PanelFeed, ConversionFactorIsStoredOnlyWhenWanted) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  // A factor of 0 is stored as given, but the getter with conversion on falls back to 1.0.
  tick(symbol(), 0, 0.0);
  EXPECT_EQ(p->feed().baseCurrencyTicker, 0.0);
  EXPECT_EQ(p->feed().getBaseCurrencyTicker(true), 1.0);
  // With conversion off, the offered 2.5 is not kept and the stored factor reads 1.0.
  p->setConvertCFD(false);
  tick(symbol(), 0, 2.5);
  EXPECT_EQ(p->feed().baseCurrencyTicker, 1.0);
  close();
}

TEST_F(PanelFeed, FiguresUseTheUsersNumberFormat) {
  // The culture is switched back right after opening, so the comma in the labels proves that the
  // panel keeps the format it captured at open.
  env().culture.set("pl-PL", NumberFormat{",", "-"});
  int opened = open();
  env().culture.set("en-GB", NumberFormat{});
  ASSERT_EQ(opened, 1);
  auto p = panel();
  tick(symbol(), 12.5);
  drainUi(*p);
  EXPECT_EQ(p->form().get<ui::Label>("lblSumPL").text(), "12,5 (125)");
  EXPECT_EQ(p->form().get<ui::Label>("lblSumLots").text(), "0,3 (2)");
  close();
}

TEST_F(PanelFeed, NumberBoxesShowAndReadTheUsersNumberFormat) {
  // The third field is the group separator, and the typed text below places it between the
  // thousands.
  env().culture.set("pl-PL", NumberFormat{",", "-", "\xC2\xA0"});
  int opened = open();
  env().culture.set("en-GB", NumberFormat{});
  ASSERT_EQ(opened, 1);
  auto p = panel();
  auto& lot = p->form().get<ui::NumberBox>("nudLot");
  EXPECT_EQ(lot.text(), "0,10");
  auto& sl = p->form().get<ui::NumberBox>("nudSL");
  // Typing and committing run on the UI thread through a post, so the value is read only after the
  // loop drains.
  p->post([&] {
    sl.userType("1\xC2\xA0" "000");
    sl.commitEdit();
  });
  drainUi(*p);
  EXPECT_EQ(sl.value(), 1000);
  close();
}

}  // namespace
}  // namespace ztm::testing
