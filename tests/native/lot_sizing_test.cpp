// The lot the host asks for, the lots the panel shows from a risk, and the lot-mode queries.

#include "base/Utf.h"
#include "support/HostFixture.h"
#include "support/PanelInputs.h"

#include <cmath>
#include <functional>
#include <limits>

namespace ztm::testing {
namespace {

// Tests, through the host calls initialize, setData, getLotSize, getLotMode and getRisk, how a
// panel turns a lot mode, a risk and a stop loss into a lot. The LotSizing fixture opens a panel
// from a Market, feeds it ticks through setData, and drains the panel's UI queue so queued
// refreshes run before the checks. It can also post calculateLotFromRisk directly. Each test sets
// the panel's inputs by control name through PanelInputs, then compares the lot the host receives,
// or the value and text the lot inputs keep. Dialogs recorded by the environment are taken and
// checked for the stop-loss warnings.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What the host passes to initialize about the symbol and the account.
struct Market {
  // With a point of 0.00001, the default bid 1.1 and ask 1.1002 are 20 points apart.
  double point = 0.00001;
  double pointValue = 1.0;
  double minLot = 0.01;
  double bid = 1.1;
  double ask = 1.1002;
  double equity = 1000;
  bool testing = false;
};

// None means the case expects no dialog at all, not merely no warning dialog.
enum class Warning { None, NegativeStopLoss, StopLossNotSet };

constexpr const char* kNegativeText = "Stop loss cannot be less than 0!";
constexpr const char* kNotSetText =
    "Please define StopLoss or use fixed Lot size. \nTo calculate Lot size from Risk there is "
    "needed to set SL.";

// Indices of the lot-mode combo items and of the stop-loss and pending unit combos; a -1 selection
// stands for nothing chosen.
constexpr int kConstant = 0, kPercent = 1, kCash = 2;
constexpr int kPoints = 0, kPrice = 1, kCashUnit = 2;

class LotSizing : public HostFixture {
 protected:
  // Tests expect 1 back from initialize for a panel that opened; the testing flag is passed as 1
  // or 0.
  int openWith(const Market& m, int magic = 1) {
    return initialize(symbol().c_str(), magic, 5, m.point, m.minLot, 100, m.testing ? 1 : 0,
                      m.pointValue, 0, u"", m.bid, m.ask, m.equity);
  }
  // The host's tick: the snapshot, then the refresh on the UI thread.
  void tick(const Market& m, double factor = 1.0, int magic = 1) {
    // The conversion factor goes in through the snapshot; draining the UI queue afterwards lets
    // the refresh queued by setData run before the caller checks anything.
    setData(symbol().c_str(), magic, m.bid, m.ask, u"t", 0, 0, 0, 0, m.equity, factor);
    drainUi(*panel(magic));
  }
  // As setData's refresh would, on the panel's UI thread.
  void recalculate(const Market& m, int magic = 1) {
    auto p = panel(magic);
    // The call runs through the panel's UI queue rather than on the test thread, so its effects
    // are only visible after the drain.
    p->post([p, m] { p->calculateLotFromRisk(m.bid, m.ask, m.equity); });
    drainUi(*p);
  }
  // Takes every dialog recorded since the last take, so a leftover box from an earlier step makes
  // the count check fail.
  void expectWarning(Warning expected, frmMainForm& p) {
    auto boxes = env().dialogs.take();
    if (expected == Warning::None) {
      // gtest evaluates the streamed message only when the expectation fails, so front() is read
      // only when at least one box exists.
      EXPECT_TRUE(boxes.empty()) << boxes.front().text;
      return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const bool negative = expected == Warning::NegativeStopLoss;
    EXPECT_EQ(boxes[0].text, negative ? kNegativeText : kNotSetText);
    EXPECT_EQ(boxes[0].title, negative ? "Stop loss error" : "Stop loss not set");
    EXPECT_EQ(boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    // A non-zero owner is checked first, so the panel's handle cannot match a zero owner by
    // accident.
    EXPECT_NE(boxes[0].owner, 0u);
    EXPECT_EQ(boxes[0].owner, p.windowHandle()) << "owned by the panel";
  }
};

TEST_F(LotSizing, HostLotFromEachModeWithItsWarnings) {
  ASSERT_EQ(openWith({}), 1);
  auto p = panel();
  drainUi(*p);
  PanelInputs in(p->form());
  const char16_t* s = symbol().c_str();

  // slInPoints, accEquity and pv go to getLotSize. snapshotEquity and factor go to the panel
  // through setData before the call.
  struct Case {
    const char* name;
    int mode;
    const char* risk;
    int slInPoints;
    double accEquity, pv;
    double snapshotEquity = 1000, factor = 1;
    double lot = 0;
    Warning warning = Warning::None;
  };
  // In percent mode the expected lot is risk% of accEquity over stop points times point value,
  // divided by the factor: "percent" gives 2% of 500 = 10, and 10 / (10 × 1) = 1.0. A factor of 2
  // gives 0.5. Cash with a snapshot of 1000 against 500 gives 0.5 where equal equities give 1.0.
  // With pv 1e-310 the lot 10 / (10 × 1e-310) overflows to infinity, and the case expects 0 back.
  const Case cases[] = {
      {"constant, no stop", kConstant, "2", 0, 500, 1, 1000, 1, 0.1},
      {"constant, no point value", kConstant, "2", 250, 500, 0, 1000, 1, 0.1},
      {"nothing chosen reads as constant", -1, "2", 10, 500, 1, 1000, 1, 0.1},
      {"constant, negative stop", kConstant, "2", -5, 500, 1, 1000, 1, 0,
       Warning::NegativeStopLoss},
      {"percent, negative stop", kPercent, "2", -5, 500, 1, 1000, 1, 0, Warning::NegativeStopLoss},
      {"cash, negative stop", kCash, "2", -5, 500, 1, 1000, 1, 0, Warning::NegativeStopLoss},
      {"none, negative stop", -1, "2", -1, 500, 1, 1000, 1, 0, Warning::NegativeStopLoss},
      {"percent", kPercent, "2", 10, 500, 1, 1000, 1, 1.0},
      {"cash", kCash, "5", 5, 500, 1, 500, 1, 1.0},
      {"cash, host equity differs", kCash, "5", 5, 500, 1, 1000, 1, 0.5},
      {"percent, no stop", kPercent, "2", 0, 500, 1, 1000, 1, 0, Warning::StopLossNotSet},
      {"cash, no stop", kCash, "5", 0, 500, 1, 1000, 1, 0, Warning::StopLossNotSet},
      {"percent, no point value", kPercent, "2", 100, 500, 0, 1000, 1, 0},
      {"cash, no snapshot equity", kCash, "5", 10, 500, 1, 0, 1, 0},
      {"cash, negative snapshot equity", kCash, "5", 10, -500, 1, -500, 1, 0},
      {"percent, conversion factor", kPercent, "2", 10, 500, 1, 1000, 2, 0.5},
      {"percent, host factor 0 counts as 1", kPercent, "2", 10, 500, 1, 1000, 0, 1.0},
      {"not rounded", kPercent, "1", 3, 1000, 1, 1000, 1, 10.0 / 3},
      {"not limited to the lot range", kPercent, "100", 1, 1e6, 1, 1000, 1, 1e6},
      {"negative equity", kPercent, "2", 10, -500, 1, 1000, 1, 0},
      {"negative point value", kPercent, "2", 10, 500, -1, 1000, 1, 0},
      {"point value NaN", kPercent, "2", 10, 500, kNaN, 1000, 1, 0},
      {"equity infinite", kPercent, "2", 10, kInf, 1, 1000, 1, 0},
      {"overflow to infinity", kPercent, "2", 10, 500, 1e-310, 1000, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case stores its own snapshot equity and factor before the inputs are set, so cash cases
    // see the case's snapshot.
    setData(s, 1, 1.1, 1.1002, u"t", 0, 0, 0, 0, c.snapshotEquity, c.factor);
    drainUi(*p);
    in.select("cmbLotMode", c.mode).set("nudLot", "0.1").set("nudRisk", c.risk);
    // The messages produced while the inputs change are taken and dropped, so later checks start
    // from an empty queue.
    messages();
    // The trailing 0 is the buySell argument; on page 0 it does not change which column is read.
    const double lot = getLotSize(s, 1, c.slInPoints, c.accEquity, c.pv, 0);
    // Every case, including the NaN, infinite and overflowing inputs, must come back as a finite
    // number; the failing ones expect exactly 0.
    EXPECT_TRUE(std::isfinite(lot));
    EXPECT_DOUBLE_EQ(lot, c.lot);
    expectWarning(c.warning, *p);
  }
  close();
}

// With conversion off, the factor 2 from the tick leaves 2% of 500 over 10 points at 1 as 1.0.
// After conversion is switched on and another tick arrives, the same inputs give 0.5.
TEST_F(LotSizing, WithoutCurrencyConversionTheHostsFactorIsIgnored) {
  ASSERT_EQ(openWith({}), 1);
  auto p = panel();
  p->setConvertCFD(false);
  PanelInputs in(p->form());
  tick({}, 2.0);
  in.select("cmbLotMode", kPercent).set("nudRisk", "2");
  EXPECT_DOUBLE_EQ(getLotSize(symbol().c_str(), 1, 10, 500, 1, 0), 1.0);
  p->setConvertCFD(true);
  tick({}, 2.0);
  EXPECT_DOUBLE_EQ(getLotSize(symbol().c_str(), 1, 10, 500, 1, 0), 0.5);
  close();
}

// The default column holds a constant 0.7. The sell column holds a constant 0.3, and the buy
// column computes 2% of 100 over 10 points, which is 0.2.
TEST_F(LotSizing, HostLotReadsTheSideItAsksFor) {
  ASSERT_EQ(openWith({}), 1);
  auto p = panel();
  drainUi(*p);
  PanelInputs in(p->form());
  in.select("cmbLotMode", kConstant).set("nudLot", "0.7");
  in.select("cmbLotModeSell", kConstant).set("nudLotSell", "0.3");
  in.select("cmbLotModeBuy", kPercent).set("nudRiskBuy", "2");
  const char16_t* s = symbol().c_str();
  struct Case { int page; int buySell; double lot; };
  // Page 0 always answers from the default column. On page 1, buySell 0 reads the sell column, and
  // 1, -1 and 3 all read the buy column.
  const Case cases[] = {{0, 0, 0.7}, {0, 1, 0.7}, {0, -1, 0.7}, {1, 0, 0.3}, {1, 1, 0.2},
                        {1, -1, 0.2}, {1, 3, 0.2}};
  for (const auto& c : cases) {
    in.page(c.page);
    EXPECT_DOUBLE_EQ(getLotSize(s, 1, 10, 100, 1, c.buySell), c.lot)
        << "page " << c.page << " buySell " << c.buySell;
  }
  EXPECT_TRUE(messages().empty());
  // No stop loss matters only to the side computed from a risk.
  in.page(1);
  // A zero stop on the constant sell side still returns its 0.3, while the risk-based buy side
  // returns 0 and raises the not-set warning.
  EXPECT_DOUBLE_EQ(getLotSize(s, 1, 0, 100, 1, 0), 0.3);
  expectWarning(Warning::None, *p);
  EXPECT_EQ(getLotSize(s, 1, 0, 100, 1, 1), 0.0);
  expectWarning(Warning::StopLossNotSet, *p);
  close();
}

TEST_F(LotSizing, LotModeAndRiskChooseTheSideByOrderType) {
  ASSERT_EQ(openWith({}), 1);
  PanelInputs in(panel()->form());
  const char16_t* s = symbol().c_str();
  // Before any input is touched, order type 0 reports lot mode 0.
  EXPECT_EQ(getLotMode(s, 1, 0), 0) << "the factory set's constant lot";
  in.select("cmbLotMode", kCash).set("nudRisk", "7.5");
  in.select("cmbLotModeSell", kPercent).set("nudRiskSell", "1.5");
  in.select("cmbLotModeBuy", kConstant).set("nudRiskBuy", "2.5");
  struct Case { int page; int orderType; int mode; double risk; };
  // On page 0 every order type reads the default column. On page 1, order types 1, 3 and 5 read
  // the sell column, and every other value tried, including -1 and 6, reads the buy column. The
  // buy column's risk is reported even though its mode is constant.
  const Case cases[] = {
      {0, 0, kCash, 7.5},     {0, 1, kCash, 7.5},     {0, 5, kCash, 7.5},
      {1, 1, kPercent, 1.5},  {1, 3, kPercent, 1.5},  {1, 5, kPercent, 1.5},
      // Unlike buySell, 0 is a Buy here.
      {1, 0, kConstant, 2.5}, {1, 2, kConstant, 2.5}, {1, 4, kConstant, 2.5},
      {1, -1, kConstant, 2.5}, {1, 6, kConstant, 2.5},
  };
  for (const auto& c : cases) {
    in.page(c.page);
    EXPECT_EQ(getLotMode(s, 1, c.orderType), c.mode) << c.page << " " << c.orderType;
    EXPECT_EQ(getRisk(s, 1, c.orderType), c.risk) << c.page << " " << c.orderType;
  }
  // A symbol with no open panel gives -1 for the mode and 0 for the risk.
  EXPECT_EQ(getLotMode(u"never opened", 1, 1), -1);
  EXPECT_EQ(getRisk(u"never opened", 1, 1), 0.0);
  EXPECT_TRUE(messages().empty());
  close();
}

// One row of the shown-lot table: the market the panel opens with, the default column's inputs,
// and the expected lot value and text.
struct DisplayCase {
  const char* name;
  Market market;
  int mode;
  const char* risk;
  bool slOn;
  int slUnit;
  const char* sl;
  bool pendingOn;
  int pendingUnit;
  const char* pending;
  double factor;
  const char* lotMaximum;
  double lot;        // what the lot input keeps
  const char* text;  // and shows with its 2 places
};

// With equity 200, a 1% risk is 2; with a stop of 8 points at 0.5 per point that is 2 / 4 = 0.5.
constexpr Market kHalfPoint{0.00001, 0.5, 0.01, 1.1, 1.1002, 200};
// Quarter points make the price distances exact in binary.
constexpr Market kQuarter{0.25, 0.5, 0.01, 1.5, 2.0, 200};

// Fills the sell column with a stop, a risk and percent mode, so the hidden-page check would catch
// any write to nudLotSell.
void setDefaultSide(PanelInputs& in, const DisplayCase& c) {
  // A sell column that would compute if it were read.
  in.check("cbSLSell").set("nudSLSell", "8").set("nudRiskSell", "1");
  in.select("cmbLotModeSell", kPercent);
  // The case's maximum bounds the lot input, and cases that compute a larger lot expect exactly
  // this maximum.
  in.number("nudLot").setRange(0, dec(c.lotMaximum));
  in.set("nudLot", "0.42");
  in.check("cbSL", c.slOn).select("cmbSL", c.slUnit).set("nudSL", c.sl);
  in.check("cbPending", c.pendingOn).select("cmbPending", c.pendingUnit);
  in.set("nudPending", c.pending);
  // The lot mode is selected after nudLot is set to 0.42, so constant and nothing-chosen cases
  // keep that 0.42.
  in.set("nudRisk", c.risk).select("cmbLotMode", c.mode);
}

TEST_F(LotSizing, ShownLotFromTheRisk) {
  const Market zeroEquity{0.00001, 0.5, 0.01, 1.1, 1.1002, 0};
  const Market noPointValue{0.00001, 0.0, 0.01, 1.1, 1.1002, 200};
  const Market noPoint{0.0, 0.5, 0.01, 1.5, 2.0, 200};
  const Market bigMinLot{0.00001, 1.0, 0.1, 1.1, 1.1002, 200};
  const Market large{0.00001, 1.0, 0.01, 1.1, 1.1002, 1000};
  // Worked rows: a stop of 8.4 points counts as 8, and 2.5 and 1.5 both round to 2 points (2 / (2
  // × 0.5) = 2), while 0.5 rounds to 0 and gives the smallest lot 0.01. With kQuarter a price stop
  // of 1.0 is 1.0 below the ask, which is 4 points (2 / 2 = 1). A stop of 3.0 is 1.5 above the
  // bid, which is 6 points (2/3). A stop of 0.7 is 5.2 points, cut to 5 (0.8). A pending distance
  // in points gives the lot maximum.
  const DisplayCase cases[] = {
    // name, market, lot mode, risk, SL on, SL unit, SL, pending on, pending unit, pending,
    // factor, lot maximum; the lot kept and shown
      {"percent, points", kHalfPoint, kPercent, "1", true, kPoints, "8",
        false, kPoints, "0", 1, "100", 0.5, "0.50"},
      {"points rounded", kHalfPoint, kPercent, "1", true, kPoints, "8.4",
        false, kPoints, "0", 1, "100", 0.5, "0.50"},
      {"half to even, down", kHalfPoint, kPercent, "1", true, kPoints, "2.5",
        false, kPoints, "0", 1, "100", 2, "2.00"},
      {"half to even, up", kHalfPoint, kPercent, "1", true, kPoints, "1.5",
        false, kPoints, "0", 1, "100", 2, "2.00"},
      {"half to even, to 0", kHalfPoint, kPercent, "1", true, kPoints, "0.5",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"price below the ask", kQuarter, kPercent, "1", true, kPrice, "1.0",
        false, kPoints, "0", 1, "100", 1, "1.00"},
      {"price above the bid", kQuarter, kPercent, "1", true, kPrice, "3.0",
        false, kPoints, "0", 1, "100", 2.0 / 3, "0.67"},
      {"price at the ask", kQuarter, kPercent, "1", true, kPrice, "2.0",
        false, kPoints, "0", 1, "100", 2, "2.00"},
      {"a price stop exactly 20 points under the ask", kHalfPoint, kPercent, "1", true, kPrice,
        "1.1", false, kPoints, "0", 1, "100", 0.2, "0.20"},
      {"fraction of a point dropped", kQuarter, kPercent, "1", true, kPrice, "0.7",
        false, kPoints, "0", 1, "100", 0.8, "0.80"},
      {"from a pending price above", kQuarter, kPercent, "1", true, kPrice, "1.5",
        true, kPrice, "2.5", 1, "100", 1, "1.00"},
      {"from a pending price below", kQuarter, kPercent, "1", true, kPrice, "2.0",
        true, kPrice, "1.0", 1, "100", 1, "1.00"},
      {"pending in points", kQuarter, kPercent, "1", true, kPrice, "1.0",
        true, kPoints, "10", 1, "50", 50, "50.00"},
      {"pending with no unit", kQuarter, kPercent, "1", true, kPrice, "1.0",
        true, -1, "10", 1, "50", 50, "50.00"},
      {"pending switched off", kQuarter, kPercent, "1", true, kPrice, "1.0",
        false, kPoints, "10", 1, "100", 1, "1.00"},
      {"stop loss off", kHalfPoint, kPercent, "1", false, kPoints, "8",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"no points", kHalfPoint, kPercent, "1", true, kPoints, "0",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"no point value", noPointValue, kPercent, "1", true, kPoints, "8",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"no point size", noPoint, kPercent, "1", true, kPrice, "1.0",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"cash", kHalfPoint, kCash, "5", true, kPoints, "10",
        false, kPoints, "0", 1, "100", 1, "1.00"},
      {"cash, no equity", zeroEquity, kCash, "5", true, kPoints, "10",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"percent, no equity", zeroEquity, kPercent, "1", true, kPoints, "10",
        false, kPoints, "0", 1, "100", 0.01, "0.01"},
      {"above the maximum", kHalfPoint, kPercent, "100", true, kPoints, "1",
        false, kPoints, "0", 1, "5", 5, "5.00"},
      // A smallest lot of 0.1 shows lots with one decimal.
      {"below the smallest lot", bigMinLot, kPercent, "0.1", true, kPoints, "100",
        false, kPoints, "0", 1, "100", 0.1, "0.1"},
      {"conversion factor", kHalfPoint, kPercent, "1", true, kPoints, "8",
        false, kPoints, "0", 2, "100", 0.25, "0.25"},
      {"kept in full, shown rounded", large, kPercent, "1", true, kPoints, "3",
        false, kPoints, "0", 1, "100", 10.0 / 3, "3.33"},
      {"constant leaves the lot", kHalfPoint, kConstant, "1", true, kPoints, "8",
        false, kPoints, "0", 1, "100", 0.42, "0.42"},
      {"nothing chosen leaves the lot", kHalfPoint, -1, "1", true, kPoints, "8",
        false, kPoints, "0", 1, "100", 0.42, "0.42"},
  };
  // Each case opens the panel under its own magic, so no state from an earlier case's panel is
  // reused.
  int magic = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++magic;
    ASSERT_EQ(openWith(c.market, magic), 1);
    auto p = panel(magic);
    tick(c.market, c.factor, magic);
    PanelInputs in(p->form());
    setDefaultSide(in, c);
    // Read before the recalculation, so the later comparison shows whether the sell column was
    // written.
    const Decimal hiddenLot = in.value("nudLotSell");
    recalculate(c.market, magic);
    EXPECT_EQ(in.value("nudLot"), Decimal::fromDouble(c.lot));
    EXPECT_EQ(in.number("nudLot").text(), c.text);
    EXPECT_EQ(in.value("nudLotSell"), hiddenLot) << "the hidden page is not touched";
    EXPECT_TRUE(messages().empty());
    close(magic);
  }
}

TEST_F(LotSizing, BothSidesComputeEachColumnOnItsOwn) {
  // On page 1 the sell and buy columns are computed and the default column is hidden. The sell
  // column takes its stop in price and its pending distance in points. The buy column measures its
  // price stop of 1.0 from the ask of 2.0.
  ASSERT_EQ(openWith(kQuarter), 1);
  auto p = panel();
  PanelInputs in(p->form());
  in.page(1);
  in.set("nudLot", "0.42");
  in.check("cbSL").set("nudSL", "8").set("nudRisk", "1").select("cmbLotMode", kPercent);
  in.number("nudLotSell").setRange(0, 30);
  in.select("cmbSLTab2", kPrice).select("cmbPendingTab2", kPoints);
  in.check("cbPendingSell").set("nudPendingSell", "10");
  in.check("cbSLSell").set("nudSLSell", "3.0").check("cbSLBuy").set("nudSLBuy", "1.0");
  in.set("nudRiskSell", "1").set("nudRiskBuy", "1");
  in.select("cmbLotModeSell", kPercent).select("cmbLotModeBuy", kPercent);
  recalculate(kQuarter);
  // The lot input's range was set to 0..30, so the unmeasurable distance gives that maximum.
  EXPECT_EQ(in.value("nudLotSell"), 30) << "a pending distance in points cannot be measured";
  EXPECT_EQ(in.value("nudLotBuy"), 1) << "4 points from the ask";
  EXPECT_EQ(in.value("nudLot"), dec("0.42")) << "the hidden page is not touched";

  // A constant column keeps its lot while the other follows its risk.
  in.select("cmbLotModeSell", kConstant).set("nudLotSell", "0.05");
  in.set("nudRiskBuy", "2");
  recalculate(kQuarter);
  EXPECT_EQ(in.value("nudLotSell"), dec("0.05"));
  // The buy risk of 2% of 200 is 4, over 4 points at 0.5 per point, which gives 2.
  EXPECT_EQ(in.value("nudLotBuy"), 2);
  EXPECT_TRUE(messages().empty());
  close();
}

// Setting the inputs already computes 0.5 from equity 200. A tick carrying equity 400 doubles the
// risk money to 4, and 4 / (8 × 0.5) gives 1.
TEST_F(LotSizing, TheTicksRefreshRecomputesTheLotWithItsValues) {
  ASSERT_EQ(openWith(kHalfPoint), 1);
  auto p = panel();
  PanelInputs in(p->form());
  in.check("cbSL").select("cmbSL", kPoints).set("nudSL", "8").set("nudRisk", "1");
  in.select("cmbLotMode", kPercent);
  EXPECT_EQ(in.value("nudLot"), dec("0.5"));
  Market richer = kHalfPoint;
  richer.equity = 400;
  tick(richer);
  EXPECT_EQ(in.value("nudLot"), 1);
  close();

  // In the tester at speed 8 the first tick stores the snapshot and skips the refresh.
  Market tester = kHalfPoint;
  tester.testing = true;
  ASSERT_EQ(openWith(tester, 2), 1);
  auto t = panel(2);
  PanelInputs tin(t->form());
  // Speed 8 on the panel's tbSpeed slider is the setting under which the tester's first tick skips
  // the refresh.
  t->form().get<ui::Slider>("tbSpeed").setValue(8);
  tin.check("cbSL").select("cmbSL", kPoints).set("nudSL", "8").set("nudRisk", "1");
  tin.select("cmbLotMode", kPercent);
  tick(richer, 1.0, 2);
  EXPECT_EQ(tin.value("nudLot"), dec("0.5"));
  // The equity is stored while the lot stays at 0.5, computed from the opening equity.
  EXPECT_EQ(t->feed().equity, 400) << "the snapshot is stored all the same";
  close(2);
}

// Each listed input recomputes the lot at once when its text changes, on the changing thread.
TEST_F(LotSizing, InputsThatRecomputeTheLot) {
  ASSERT_EQ(openWith(kQuarter), 1);
  auto p = panel();
  PanelInputs in(p->form());
  in.check("cbPending").select("cmbPending", kPrice).set("nudPending", "2.5");
  in.check("cbSL").select("cmbSL", kPrice).set("nudSL", "1.5").set("nudRisk", "1");
  in.select("cmbLotMode", kPercent);
  // The pending price 2.5 and the stop 1.5 are 1.0 apart, which is 4 points; 2 / (4 × 0.5) = 1.
  EXPECT_EQ(in.value("nudLot"), 1);

  struct Step { const char* name; std::function<void()> change; const char* lot; const char* box; };
  // The lot expectations are decimal strings. Moving the pending price to 3.0 makes the distance 6
  // points, and 2/6 is compared at the 15 significant digits shown. A stop of 2.0 brings it back
  // to 4 points.
  const Step defaultSteps[] = {
      {"nudPending", [&] { in.set("nudPending", "3.0"); }, "0.666666666666667", "nudLot"},
      {"nudSL", [&] { in.set("nudSL", "2.0"); }, "1", "nudLot"},
      {"nudRisk", [&] { in.set("nudRisk", "2"); }, "2", "nudLot"},
      {"cbSL off", [&] { in.check("cbSL", false); }, "0.01", "nudLot"},
      {"cbSL on", [&] { in.check("cbSL"); }, "2", "nudLot"},
      {"to constant", [&] { in.select("cmbLotMode", kConstant).set("nudLot", "0.3"); }, "0.3",
       "nudLot"},
      {"to percent", [&] { in.select("cmbLotMode", kPercent); }, "2", "nudLot"},
      // The risk follows into money (2% of 200 is 4), so the lot stays.
      {"to cash", [&] { in.select("cmbLotMode", kCash); }, "2", "nudLot"},
      {"cash risk", [&] { in.set("nudRisk", "2"); }, "1", "nudLot"},
  };
  for (const auto& step : defaultSteps) {
    step.change();
    EXPECT_EQ(in.value(step.box), dec(step.lot)) << step.name;
  }

  // Page 1 uses cmbSLTab2 as the stop-loss unit for both columns; 1% of 200 over 4 points at 0.5
  // gives each column 1.
  in.page(1);
  in.select("cmbSLTab2", kPoints).check("cbSLSell").check("cbSLBuy");
  in.set("nudSLSell", "4").set("nudSLBuy", "4").set("nudRiskSell", "1").set("nudRiskBuy", "1");
  in.select("cmbLotModeSell", kPercent).select("cmbLotModeBuy", kPercent);
  EXPECT_EQ(in.value("nudLotSell"), 1);
  EXPECT_EQ(in.value("nudLotBuy"), 1);
  // Sell at 8 points gives 2 / 4 = 0.5, and a 2% risk doubles it to 1. Buy at 2 points gives 2,
  // and a 0.5% risk gives 1 / 1 = 1. Switching buy to cash turns 0.5% of 200 into 1 in money, so
  // the lot stays 1. A cash risk of 2 then gives 2.
  const Step bothSteps[] = {
      {"nudSLSell", [&] { in.set("nudSLSell", "8"); }, "0.5", "nudLotSell"},
      {"nudRiskSell", [&] { in.set("nudRiskSell", "2"); }, "1", "nudLotSell"},
      {"nudSLBuy", [&] { in.set("nudSLBuy", "2"); }, "2", "nudLotBuy"},
      {"nudRiskBuy", [&] { in.set("nudRiskBuy", "0.5"); }, "1", "nudLotBuy"},
      {"cbSLSell off", [&] { in.check("cbSLSell", false); }, "0.01", "nudLotSell"},
      {"cbSLBuy off", [&] { in.check("cbSLBuy", false); }, "0.01", "nudLotBuy"},
      {"cbSLBuy on", [&] { in.check("cbSLBuy"); }, "1", "nudLotBuy"},
      {"buy to cash", [&] { in.select("cmbLotModeBuy", kCash); }, "1", "nudLotBuy"},
      {"buy cash risk", [&] { in.set("nudRiskBuy", "2"); }, "2", "nudLotBuy"},
  };
  for (const auto& step : bothSteps) {
    step.change();
    EXPECT_EQ(in.value(step.box), dec(step.lot)) << step.name;
  }

  // The pending inputs of this page wait for the next tick.
  in.select("cmbLotModeBuy", kPercent).select("cmbSLTab2", kPrice).select("cmbPendingTab2", kPrice);
  // The stop 1.0 under the pending price 2.0 is a distance of 4 points.
  in.check("cbPendingBuy").set("nudPendingBuy", "2.0").set("nudSLBuy", "1.0");
  const Decimal before = in.value("nudLotBuy");
  EXPECT_EQ(before, 1) << "1% of 200 over 4 points at 0.5";
  in.set("nudPendingBuy", "3.0");
  EXPECT_EQ(in.value("nudLotBuy"), before) << "editing nudPendingBuy recomputes nothing";
  in.check("cbPendingBuy", false).check("cbPendingBuy");
  EXPECT_EQ(in.value("nudLotBuy"), before) << "nor does its switch";
  tick(kQuarter);
  // The tick recomputes with pending 3.0, 8 points above the stop: 2 / (8 × 0.5) = 0.5.
  EXPECT_EQ(in.value("nudLotBuy"), dec("0.5")) << "8 points once the tick comes";
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(LotSizing, TypingGoesOnWhereTheUserWas) {
  ASSERT_EQ(openWith(kHalfPoint), 1);
  auto p = panel();
  drainUi(*p);
  PanelInputs in(p->form());
  in.check("cbSL").select("cmbSL", kPoints).set("nudSL", "8").set("nudRisk", "1");
  in.select("cmbLotMode", kPercent);
  // The stop box has no decimal places and the risk box has one.
  auto& sl = in.number("nudSL");
  auto& risk = in.number("nudRisk");
  ASSERT_EQ(sl.decimals(), 0);
  ASSERT_EQ(risk.decimals(), 1);
  EXPECT_EQ(in.value("nudLot"), dec("0.5"));

  // The view moves the caret, then reports the text.
  sl.setCaret(2);
  // The typed number is taken over and the caret stays where it was set. The stop of 16 points
  // gives 2 / (16 × 0.5) = 0.25.
  sl.userType("16");
  EXPECT_FALSE(sl.isEditing()) << "the typed number is taken over";
  EXPECT_EQ(sl.value(), 16);
  EXPECT_EQ(sl.text(), "16");
  EXPECT_EQ(sl.caret(), 2);
  EXPECT_EQ(in.value("nudLot"), dec("0.25"));

  // A box cleared to type anew keeps its empty text and the caret.
  sl.setCaret(0);
  // An empty text keeps the box editing with its previous value of 16, so the lot does not change.
  sl.userType("");
  EXPECT_TRUE(sl.isEditing());
  EXPECT_EQ(sl.text(), "");
  EXPECT_EQ(sl.caret(), 0);
  EXPECT_EQ(in.value("nudLot"), dec("0.25")) << "computed from the value still held";
  sl.setCaret(1);
  // With 4 points the lot becomes 2 / (4 × 0.5) = 1.
  sl.userType("4");
  EXPECT_EQ(sl.text(), "4");
  EXPECT_EQ(sl.caret(), 1);
  EXPECT_EQ(in.value("nudLot"), 1);

  // Taken over, the text gains the box's places; the caret stays after the typed digit.
  risk.setCaret(1);
  // A risk of 2% is 4 in money; over 4 points at 0.5 per point that gives 2.
  risk.userType("2");
  EXPECT_EQ(risk.text(), "2.0");
  EXPECT_EQ(risk.caret(), 1);
  EXPECT_EQ(in.value("nudLot"), 2);
  // A comma separator, and a number beyond the range pulled into it.
  risk.setCaret(3);
  // The comma is read as a decimal separator. A 0.5% risk is 1, and 1 / 2 = 0.5.
  risk.userType("0,5");
  EXPECT_EQ(risk.text(), "0.5");
  EXPECT_EQ(risk.caret(), 3);
  EXPECT_EQ(in.value("nudLot"), dec("0.5"));
  risk.setCaret(3);
  // The risk is pulled into its range and becomes 100, which makes 200 in money. The lot of 100
  // equals the lot input's upper bound.
  risk.userType("250");
  EXPECT_EQ(risk.value(), 100);
  EXPECT_EQ(risk.text(), "100.0");
  EXPECT_EQ(risk.caret(), 3);
  EXPECT_EQ(in.value("nudLot"), 100) << "the lot input's maximum";

  // A caret past the end of the shorter text that follows stays inside it.
  sl.setCaret(9);
  // The value keeps every digit while the text shows none of the decimals, and the caret is
  // limited to the one-character text.
  sl.userType("4.1234567");
  EXPECT_EQ(sl.value(), dec("4.1234567"));
  EXPECT_EQ(sl.text(), "4");
  EXPECT_EQ(sl.caret(), 1);

  // In a constant lot mode nothing is read, so the edit stays the user's.
  in.select("cmbLotMode", kConstant);
  sl.setCaret(1);
  // The typed text stays as it is and the box remains in editing, since the constant mode does not
  // recompute the lot.
  sl.userType("9");
  EXPECT_TRUE(sl.isEditing());
  EXPECT_EQ(sl.text(), "9");
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(LotSizing, AFailureIsShownPlainAndLeavesTheInputs) {
  Market broken = kHalfPoint;
  // A NaN smallest lot makes calculateLotFromRisk fail for a case that would otherwise compute a
  // lot.
  broken.minLot = kNaN;
  ASSERT_EQ(openWith(broken), 1);
  auto p = panel();
  PanelInputs in(p->form());
  in.set("nudLot", "0.42").check("cbSL").select("cmbSL", kPoints).set("nudSL", "8");
  in.select("cmbLotMode", kPercent);
  // Discards what the input changes produced before the call under test, so only the failure's
  // dialog is counted.
  messages();
  recalculate(broken);
  auto boxes = env().dialogs.take();
  ASSERT_EQ(boxes.size(), 1u);
  // The failure dialog names calculateLotFromRisk and does not contain the word "problem". It has
  // an empty title and no owner, unlike the stop-loss warnings.
  EXPECT_NE(boxes[0].text.find("(calculateLotFromRisk)"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("problem"), std::string::npos) << "the description alone";
  EXPECT_EQ(boxes[0].title, "");
  EXPECT_EQ(boxes[0].owner, 0u);
  // The lot set before the failure is left as 0.42.
  EXPECT_EQ(in.value("nudLot"), dec("0.42"));
  close();
}

}  // namespace
}  // namespace ztm::testing
