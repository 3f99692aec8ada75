// Unit and lot-mode lists and the check boxes that enable their rows.

#include "ui/panel/InputModes.h"

#include "support/HostFixture.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/UnitConversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ztm {
// Failures show decimals as text.
void PrintTo(const Decimal& value, std::ostream* out) { *out << value.toString(); }
}  // namespace ztm

namespace ztm::testing {
namespace {

using ui::InputModes;

// A text that does not parse fails the test but still returns a default Decimal, so the case runs
// to its end.
Decimal dec(const char* text) {
  auto value = Decimal::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : Decimal();
}

// A panel window with its rows and rules, on figures the test sets: five-digit prices,
// point value 1, factor 1, equity 400.
struct Modes {
  // Members are built in declaration order: figures and reports exist before the form, rows and
  // modes that capture this. Loading the settings afterwards runs on the finished wiring.
  Modes()
      : form(ui::buildPanelForm()),
        rows(*form, true, [this](const std::string& text) { reports.push_back(text); }),
        modes(*form, rows, hooks()) {
    rows.loadPanelSettings();
  }

  // Both hooks read through this when called, not when built. A test can change m.figures after
  // construction, as the price and equity tests do, and the next rule sees the new numbers.
  InputModes::Hooks hooks() {
    InputModes::Hooks h;
    h.figures = [this] { return figures; };
    h.report = [this](const std::string& text) { reports.push_back(text); };
    return h;
  }

  ui::NumberBox& number(const std::string& name) const {
    return form->get<ui::NumberBox>(name);
  }
  ui::ComboBox& list(const std::string& name) const { return form->get<ui::ComboBox>(name); }
  ui::CheckBox& check(const std::string& name) const { return form->get<ui::CheckBox>(name); }
  // If the entry is missing, ASSERT_GE fails and returns from the helper before any selection.
  // Otherwise setSelectedIndex fires the list's rules exactly as a user choice would.
  void select(const std::string& name, const std::string& entry) const {
    const int index = list(name).indexOf(entry);
    ASSERT_GE(index, 0) << entry << " is not in " << list(name).toString();
    list(name).setSelectedIndex(index);
  }
  // "[*Points|Price]": the entries, the selected one starred.
  std::string entries(const std::string& name) const {
    // toString starts with other state. The text is cut at the first '[' so only the entry list
    // remains.
    const std::string line = list(name).toString();
    return line.substr(line.find('['));
  }
  // The flag the row model keeps for a control.
  bool rowFlag(const std::string& control) const {
    for (const auto& row : rows.panelSettings()) {
      for (const auto& entry : row.controls) {
        if (entry.name == control) return entry.enabled;
      }
    }
    ADD_FAILURE() << control << " is in no row";
    return false;
  }

  // The tests change point, digits, bid and equity directly. The hooks pick up the changes on
  // their next call.
  ui::MarketFigures figures{0.00001, 5, 1.0, 1.10000, 1.10020, 400, 1.0};
  std::vector<std::string> reports;
  std::unique_ptr<ui::Form> form;
  ui::PanelRows rows;
  InputModes modes;
};

TEST(UnitConversion, ExactFiguresWithoutAnswerWhereThereIsNone) {
  using namespace ui::units;
  // exact turns a double into its shortest decimal text, and NaN has no decimal.
  EXPECT_EQ(exact(1.1002), dec("1.1002"));
  EXPECT_EQ(exact(0.00001)->toString(), "0.00001");
  EXPECT_FALSE(exact(std::numeric_limits<double>::quiet_NaN()));
  // 0.1 × 3.0 as a double is 0.30000000000000004. Rounded to 15 significant digits it becomes 0.3.
  EXPECT_EQ(moneyPerPoint(0.1, 3.0), dec("0.3")) << "the double product, as 15 digits";

  // Points are the price difference over the point: (1.1005 - 1.1) / 0.00001 = 50. Swapping the
  // prices gives -50, and 59.9 drops its fraction to 59.
  EXPECT_EQ(pointsBetween(dec("1.1"), dec("1.1005"), dec("0.00001")), 50);
  EXPECT_EQ(pointsBetween(dec("1.1005"), dec("1.1"), dec("0.00001")), -50);
  EXPECT_EQ(pointsBetween(dec("1.1"), dec("1.100599"), dec("0.00001")), 59);
  // A zero point has no answer rather than a division by zero.
  EXPECT_FALSE(pointsBetween(dec("1.1"), dec("1.2"), 0));

  // 100 points × 1 × 0.1 gives 10 in cash. pointsFromCash divides back, 10 / (1 × 0.1) = 100, and
  // keeps 12.5 unrounded.
  EXPECT_EQ(cashFromPoints(100, 1, dec("0.1")), 10);
  EXPECT_EQ(pointsFromCash(10, 1, dec("0.1")), 100);
  EXPECT_EQ(pointsFromCash(dec("1.25"), 1, dec("0.1")), dec("12.5"));
  // A zero factor on either side of the divisor gives no answer.
  EXPECT_FALSE(pointsFromCash(10, 1, 0));
  EXPECT_FALSE(pointsFromCash(10, 0, dec("0.1")));
  // 2.5 percent of equity 400 is 10, and 10 / 400 × 100 = 2.5. Equity 0 gives no percent.
  EXPECT_EQ(cashFromPercent(dec("2.5"), 400), 10);
  EXPECT_EQ(percentFromCash(10, 400), dec("2.5"));
  EXPECT_FALSE(percentFromCash(10, 0));
}

// One change of a stop-loss or take-profit unit: the list goes to `from`, the inputs get their
// values, then the list goes to `to`.
struct Conversion {
  const char* title;
  const char* list;
  // An empty from leaves the list as built, with nothing selected, so the move to `to` is its
  // first choice.
  const char* from;
  std::vector<std::pair<const char*, const char*>> before;
  const char* to;
  // decimals is the number of places the box shows after the change. It is 0 after Points and 5
  // when coming from Price or from no choice.
  struct Expect { const char* box; const char* value; int decimals; };
  std::vector<Expect> after;
};

TEST(InputModes, UnitConversionsBothWaysOnBothPages) {
  // bid 1.10000, ask 1.10020, point 0.00001, money per point-lot 1, lots 0.1 (buy side 0.2).
  const Conversion cases[] = {
      {"SL 100 points to cash", "cmbSL", "Points", {{"nudSL", "100"}}, "Cash",
       {{"nudSL", "10", 0}}},
      {"SL 10 cash to points", "cmbSL", "Cash", {{"nudSL", "10"}}, "Points",
       {{"nudSL", "100", 0}}},
      {"SL cash to 12.5 points, kept unrounded", "cmbSL", "Cash", {{"nudSL", "1.25"}}, "Points",
       {{"nudSL", "12.5", 0}}},
      {"SL price 50 points above the bid", "cmbSL", "Price", {{"nudSL", "1.1005"}}, "Points",
       {{"nudSL", "50", 0}}},
      {"SL price 70 points below the ask", "cmbSL", "Price", {{"nudSL", "1.0995"}}, "Points",
       {{"nudSL", "70", 0}}},
      {"SL price to cash through its distance", "cmbSL", "Price", {{"nudSL", "1.1005"}},
       "Cash", {{"nudSL", "5", 5}}},
      {"SL first choice of cash reads points", "cmbSL", "", {{"nudSL", "100"}}, "Cash",
       {{"nudSL", "10", 5}}},
      {"SL to price is the bid", "cmbSL", "Points", {{"nudSL", "100"}}, "Price",
       {{"nudSL", "1.1", 5}}},
      {"SL cash beyond the range is pulled in", "cmbSL", "Points",
       {{"nudLot", "100"}, {"nudSL", "99999"}}, "Cash", {{"nudSL", "99999", 0}}},
      {"SL cash with lot 0 stays", "cmbSL", "Cash", {{"nudLot", "0"}, {"nudSL", "10"}},
       "Points", {{"nudSL", "10", 0}}},
      {"TP 250 points to cash", "cmbTP", "Points", {{"nudTP", "250"}}, "Cash",
       {{"nudTP", "25", 0}}},
      {"TP 10 cash to points", "cmbTP", "Cash", {{"nudTP", "10"}}, "Points",
       {{"nudTP", "100", 0}}},
      {"TP price above the ask", "cmbTP", "Price", {{"nudTP", "1.1007"}}, "Points",
       {{"nudTP", "50", 0}}},
      {"TP price below the bid", "cmbTP", "Price", {{"nudTP", "1.0995"}}, "Points",
       {{"nudTP", "50", 0}}},
      {"TP price inside the spread is pulled to 0", "cmbTP", "Price", {{"nudTP", "1.1001"}},
       "Points", {{"nudTP", "0", 0}}},
      {"TP to price is the bid", "cmbTP", "Points", {{"nudTP", "7"}}, "Price",
       {{"nudTP", "1.1", 5}}},
      {"both sides SL points to cash, each with its lot", "cmbSLTab2", "Points",
       {{"nudSLSell", "100"}, {"nudSLBuy", "100"}}, "Cash",
       {{"nudSLSell", "10", 0}, {"nudSLBuy", "20", 0}}},
      {"both sides SL cash to points", "cmbSLTab2", "Cash",
       {{"nudSLSell", "10"}, {"nudSLBuy", "20"}}, "Points",
       {{"nudSLSell", "100", 0}, {"nudSLBuy", "100", 0}}},
      {"both sides SL cash to 12.5 points", "cmbSLTab2", "Cash",
       {{"nudSLSell", "1.25"}, {"nudSLBuy", "2.5"}}, "Points",
       {{"nudSLSell", "12.5", 0}, {"nudSLBuy", "12.5", 0}}},
      {"both sides SL prices to points", "cmbSLTab2", "Price",
       {{"nudSLSell", "1.1007"}, {"nudSLBuy", "1.0995"}}, "Points",
       {{"nudSLSell", "50", 0}, {"nudSLBuy", "50", 0}}},
      {"both sides SL prices to cash", "cmbSLTab2", "Price",
       {{"nudSLSell", "1.1007"}, {"nudSLBuy", "1.1005"}}, "Cash",
       {{"nudSLSell", "5", 5}, {"nudSLBuy", "10", 5}}},
      {"both sides SL price: ask for the sell, bid for the buy", "cmbSLTab2", "Points",
       {{"nudSLSell", "100"}, {"nudSLBuy", "100"}}, "Price",
       {{"nudSLSell", "1.1002", 5}, {"nudSLBuy", "1.1", 5}}},
      {"both sides TP points to cash", "cmbTPTab2", "Points",
       {{"nudTPSell", "250"}, {"nudTPBuy", "250"}}, "Cash",
       {{"nudTPSell", "25", 0}, {"nudTPBuy", "50", 0}}},
      {"both sides TP cash to points", "cmbTPTab2", "Cash",
       {{"nudTPSell", "25"}, {"nudTPBuy", "50"}}, "Points",
       {{"nudTPSell", "250", 0}, {"nudTPBuy", "250", 0}}},
      {"both sides TP prices to points", "cmbTPTab2", "Price",
       {{"nudTPSell", "1.0997"}, {"nudTPBuy", "1.1005"}}, "Points",
       {{"nudTPSell", "50", 0}, {"nudTPBuy", "50", 0}}},
      {"both sides TP price is the bid", "cmbTPTab2", "Points",
       {{"nudTPSell", "9"}, {"nudTPBuy", "9"}}, "Price",
       {{"nudTPSell", "1.1", 5}, {"nudTPBuy", "1.1", 5}}},
  };
  // Each case gets a fresh Modes. Only the lots are set first: 0.1 for default and sell, 0.2 for
  // buy.
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.title);
    Modes m;
    m.number("nudLot").setValue(dec("0.1"));
    m.number("nudLotSell").setValue(dec("0.1"));
    m.number("nudLotBuy").setValue(dec("0.2"));
    // Values are entered after the from unit is chosen, so choosing from does not convert them.
    if (*c.from) m.select(c.list, c.from);
    for (auto [box, value] : c.before) m.number(box).setValue(dec(value));
    m.select(c.list, c.to);
    for (const auto& e : c.after) {
      EXPECT_EQ(m.number(e.box).value(), dec(e.value))
          << e.box << " holds " << m.number(e.box).value().toString();
      EXPECT_EQ(m.number(e.box).decimals(), e.decimals) << e.box;
    }
    // A conversion that has an answer reports nothing.
    EXPECT_TRUE(m.reports.empty());
  }
}

TEST(InputModes, ConversionsThereAndBackRestoreTheValue) {
  struct Case { const char* list; const char* box; const char* value; const char* via; };
  const Case cases[] = {
      {"cmbSL", "nudSL", "100", "Cash"},         {"cmbTP", "nudTP", "100", "Cash"},
      {"cmbSLTab2", "nudSLSell", "100", "Cash"}, {"cmbSLTab2", "nudSLBuy", "37", "Cash"},
      {"cmbTPTab2", "nudTPSell", "100", "Cash"}, {"cmbTPTab2", "nudTPBuy", "3", "Cash"},
  };
  for (const Case& c : cases) {
    Modes m;
    // All lots are 0.1, so a value in cash is a tenth of its points, for example 37 points gives
    // 3.7.
    for (const char* lot : {"nudLot", "nudLotSell", "nudLotBuy"}) m.number(lot).setValue(dec("0.1"));
    m.select(c.list, "Points");
    m.number(c.box).setValue(dec(c.value));
    m.select(c.list, c.via);
    // The value must differ after the first move, so the round trip proves a real conversion
    // rather than a kept value.
    EXPECT_NE(m.number(c.box).value(), dec(c.value)) << c.box << " converted";
    m.select(c.list, "Points");
    EXPECT_EQ(m.number(c.box).value(), dec(c.value)) << c.box;
  }
}

TEST(InputModes, PointsToPriceSetsDigitsAndPointStep) {
  Modes m;
  // These figures are read at the next selection, and Price then shows their bid with their
  // digits.
  m.figures.digits = 3;
  m.figures.point = 0.001;
  m.figures.bid = 151.234;
  m.select("cmbSL", "Price");
  EXPECT_EQ(m.number("nudSL").toString().substr(m.number("nudSL").toString().find("value")),
            "value 151.234 range 0..99999 step 0.001 places 3");
  m.select("cmbSL", "Points");
  // Back in Points, the box has 0 places and a step of 1.
  EXPECT_EQ(m.number("nudSL").decimals(), 0);
  EXPECT_EQ(m.number("nudSL").increment(), 1);
}

TEST(InputModes, PendingUnitResetsTheValueOnBothPages) {
  struct Case { const char* list; std::vector<const char*> boxes; };
  const Case cases[] = {{"cmbPending", {"nudPending"}},
                        {"cmbPendingTab2", {"nudPendingSell", "nudPendingBuy"}}};
  for (const Case& c : cases) {
    Modes m;
    m.select(c.list, "Price");
    for (const char* box : c.boxes) {
      // Price starts the box at the bid, 1.1, with a step of one point and 5 places.
      EXPECT_EQ(m.number(box).toString().substr(m.number(box).toString().find("value")),
                "value 1.1 range 0..99999 step 0.00001 places 5")
          << box;
      m.number(box).setValue(dec("1.2"));
    }
    m.select(c.list, "Points");
    for (const char* box : c.boxes) {
      // Points does not convert from price. It resets the box to 0 and widens the range to -99999
      // so that negative distances fit.
      EXPECT_EQ(m.number(box).toString().substr(m.number(box).toString().find("value")),
                "value 0 range -99999..99999 step 1 places 0")
          << box;
      m.number(box).setValue(-250);
      EXPECT_EQ(m.number(box).value(), -250) << "points may be negative";
    }
    // Settings loading runs the rule once more without a change of the list.
    m.modes.pendingUnitRule(std::string(c.list) == "cmbPendingTab2");
    for (const char* box : c.boxes) EXPECT_EQ(m.number(box).value(), 0) << box;
  }
}

TEST(InputModes, RiskPercentAndCashConvertAtTheEquity) {
  struct Case { const char* list; const char* risk; };
  const Case cases[] = {{"cmbLotMode", "nudRisk"},
                        {"cmbLotModeSell", "nudRiskSell"},
                        {"cmbLotModeBuy", "nudRiskBuy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Modes m;
    ui::NumberBox& risk = m.number(c.risk);
    m.select(c.list, "Percent");
    risk.setValue(dec("2.5"));
    m.select(c.list, "Cash");
    // 2.5 percent of equity 400 is 10.
    EXPECT_EQ(risk.value(), 10);
    // In Cash the range tops out at the equity, with a step of 10 and no places.
    EXPECT_EQ(risk.toString().substr(risk.toString().find("range")),
              "range 0..400 step 10 places 0");
    m.select(c.list, "Percent");
    // 10 / 400 × 100 gives back 2.5, with a range of 0..100, a step of 0.1 and 1 place.
    EXPECT_EQ(risk.value(), dec("2.5"));
    EXPECT_EQ(risk.toString().substr(risk.toString().find("range")),
              "range 0..100 step 0.1 places 1");

    // Constant leaves the risk as it is; Percent from Constant converts nothing.
    m.select(c.list, "Constant");
    m.select(c.list, "Percent");
    // Constant leaves the risk box as it was. Moving from Constant to Percent converts nothing, so
    // 2.5 remains.
    EXPECT_EQ(risk.value(), dec("2.5"));
    EXPECT_TRUE(m.reports.empty());
  }
}

TEST(InputModes, RiskConversionsAtTheEdgesOfTheRange) {
  struct Case {
    const char* title;
    double equityBefore;
    const char* first;
    const char* value;
    double equity;
    const char* then;
    const char* expected;
  };
  // Cash 50 at equity 50 is 100 percent. 80 percent of equity 50 is 40. Cash 400 at equity 100
  // would be 400 percent, so it stops at 100. 100 percent of 100 is 100. At equity 0 the percent
  // has no answer, so 10 stays, and 10 percent of 0 is 0.
  const Case cases[] = {
      {"cash equal to a small equity is 100 percent", 50, "Cash", "50", 50, "Percent", "100"},
      {"percent of a small equity", 400, "Percent", "80", 50, "Cash", "40"},
      {"cash above the new equity stops at 100 percent", 400, "Cash", "400", 100, "Percent",
       "100"},
      {"cash beyond the new equity stops at it", 400, "Percent", "100", 100, "Cash", "100"},
      {"equity 0 leaves the cash amount as it was", 400, "Cash", "10", 0, "Percent", "10"},
      {"equity 0 gives cash 0", 400, "Percent", "10", 0, "Cash", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Modes m;
    // The starting equity is set before the first choice, so the first unit's range is built from
    // it when the value is entered.
    m.figures.equity = c.equityBefore;
    m.select("cmbLotMode", c.first);
    m.number("nudRisk").setValue(dec(c.value));
    // The equity changes between the two choices, and the conversion uses the new one.
    m.figures.equity = c.equity;
    m.select("cmbLotMode", c.then);
    EXPECT_EQ(m.number("nudRisk").value(), dec(c.expected))
        << m.number("nudRisk").value().toString();
    EXPECT_TRUE(m.reports.empty());
  }
}

TEST(InputModes, LotModeEnablesEitherTheRiskOrTheLot) {
  struct Case { const char* list; const char* risk; const char* lot; const char* untouched; };
  const Case cases[] = {{"cmbLotMode", "nudRisk", "nudLot", "nudRiskSell"},
                        {"cmbLotModeSell", "nudRiskSell", "nudLotSell", "nudRiskBuy"},
                        {"cmbLotModeBuy", "nudRiskBuy", "nudLotBuy", "nudRiskSell"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Modes m;
    // The box of another list is read before the changes. It must be the same after them.
    const bool untouched = m.number(c.untouched).enabled();
    for (const char* mode : {"Percent", "Constant", "Cash", "Constant"}) {
      m.select(c.list, mode);
      // Constant enables the lot and disables the risk. Percent and Cash do the reverse, in both
      // the control and the row model.
      const bool risks = std::string(mode) != "Constant";
      EXPECT_EQ(m.number(c.risk).enabled(), risks) << mode;
      EXPECT_EQ(m.rowFlag(c.risk), risks) << mode;
      EXPECT_EQ(m.number(c.lot).enabled(), !risks) << mode;
      EXPECT_EQ(m.rowFlag(c.lot), !risks) << mode;
    }
    EXPECT_EQ(m.number(c.untouched).enabled(), untouched);
  }
}

TEST(InputModes, EntriesLeaveAndReturnOnPageDefault) {
  struct Step { const char* list; const char* entry; const char* lotModes; const char* sl;
                const char* tp; };
  // While the lot mode risks, with Percent or Cash, SL and TP lose Cash. While SL or TP is in
  // Cash, the lot list keeps only Constant. An entry comes back as soon as no list holds the
  // choice that removed it. A list is never left without a selection, because a conflicting entry
  // is removed only from a list that does not have it selected. Lists start with no star because
  // nothing is selected when they are built.
  const Step steps[] = {
      {"cmbLotMode", "Constant", "[*Constant|Percent|Cash]", "[Points|Price|Cash]",
       "[Points|Price|Cash]"},
      {"cmbSL", "Points", "[*Constant|Percent|Cash]", "[*Points|Price|Cash]",
       "[Points|Price|Cash]"},
      {"cmbTP", "Points", "[*Constant|Percent|Cash]", "[*Points|Price|Cash]",
       "[*Points|Price|Cash]"},
      {"cmbLotMode", "Percent", "[Constant|*Percent|Cash]", "[*Points|Price]", "[*Points|Price]"},
      {"cmbLotMode", "Cash", "[Constant|Percent|*Cash]", "[*Points|Price]", "[*Points|Price]"},
      {"cmbLotMode", "Constant", "[*Constant|Percent|Cash]", "[*Points|Price|Cash]",
       "[*Points|Price|Cash]"},
      {"cmbSL", "Cash", "[*Constant]", "[Points|Price|*Cash]", "[*Points|Price|Cash]"},
      {"cmbSL", "Price", "[*Constant|Percent|Cash]", "[Points|*Price|Cash]",
       "[*Points|Price|Cash]"},
      // A take profit in cash keeps the risk modes out as a stop loss in cash does, so that
      // no list can be left without a selection.
      {"cmbTP", "Cash", "[*Constant]", "[Points|*Price|Cash]", "[Points|Price|*Cash]"},
      {"cmbSL", "Points", "[*Constant]", "[*Points|Price|Cash]", "[Points|Price|*Cash]"},
      {"cmbSL", "Cash", "[*Constant]", "[Points|Price|*Cash]", "[Points|Price|*Cash]"},
      {"cmbTP", "Price", "[*Constant]", "[Points|Price|*Cash]", "[Points|*Price|Cash]"},
      {"cmbSL", "Points", "[*Constant|Percent|Cash]", "[*Points|Price|Cash]",
       "[Points|*Price|Cash]"},
  };
  // One Modes runs through every step, so each step starts from the lists the previous step left.
  Modes m;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.list) + " to " + s.entry);
    m.select(s.list, s.entry);
    EXPECT_EQ(m.entries("cmbLotMode"), s.lotModes);
    EXPECT_EQ(m.entries("cmbSL"), s.sl);
    EXPECT_EQ(m.entries("cmbTP"), s.tp);
  }
  // The Both-sides lists are not touched from page Default.
  EXPECT_EQ(m.entries("cmbSLTab2"), "[Points|Price|Cash]");
  EXPECT_EQ(m.entries("cmbLotModeSell"), "[Constant|Percent|Cash]");
}

TEST(InputModes, EntriesLeaveAndReturnOnPageBothSides) {
  struct Step { const char* list; const char* entry; const char* sell; const char* buy;
                const char* sl; const char* tp; };
  // The same rules hold on this page, with both sides counted. Either lot list risking removes
  // Cash from SL and TP. SL or TP in Cash leaves both lot lists with only Constant.
  const Step steps[] = {
      {"cmbLotModeSell", "Constant", "[*Constant|Percent|Cash]", "[Constant|Percent|Cash]",
       "[Points|Price|Cash]", "[Points|Price|Cash]"},
      {"cmbLotModeBuy", "Constant", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[Points|Price|Cash]", "[Points|Price|Cash]"},
      {"cmbSLTab2", "Points", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price|Cash]", "[Points|Price|Cash]"},
      {"cmbTPTab2", "Points", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price|Cash]", "[*Points|Price|Cash]"},
      {"cmbLotModeSell", "Percent", "[Constant|*Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price]", "[*Points|Price]"},
      {"cmbLotModeBuy", "Cash", "[Constant|*Percent|Cash]", "[Constant|Percent|*Cash]",
       "[*Points|Price]", "[*Points|Price]"},
      // One side back to Constant while the other still risks: "Cash" stays out.
      {"cmbLotModeSell", "Constant", "[*Constant|Percent|Cash]", "[Constant|Percent|*Cash]",
       "[*Points|Price]", "[*Points|Price]"},
      {"cmbLotModeBuy", "Constant", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price|Cash]", "[*Points|Price|Cash]"},
      {"cmbLotModeBuy", "Percent", "[*Constant|Percent|Cash]", "[Constant|*Percent|Cash]",
       "[*Points|Price]", "[*Points|Price]"},
      {"cmbLotModeBuy", "Constant", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price|Cash]", "[*Points|Price|Cash]"},
      {"cmbSLTab2", "Cash", "[*Constant]", "[*Constant]", "[Points|Price|*Cash]",
       "[*Points|Price|Cash]"},
      {"cmbSLTab2", "Price", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[Points|*Price|Cash]", "[*Points|Price|Cash]"},
      {"cmbTPTab2", "Cash", "[*Constant]", "[*Constant]", "[Points|*Price|Cash]",
       "[Points|Price|*Cash]"},
      {"cmbSLTab2", "Points", "[*Constant]", "[*Constant]", "[*Points|Price|Cash]",
       "[Points|Price|*Cash]"},
      {"cmbTPTab2", "Points", "[*Constant|Percent|Cash]", "[*Constant|Percent|Cash]",
       "[*Points|Price|Cash]", "[*Points|Price|Cash]"},
  };
  // The steps share one Modes, so every expected list depends on the choices before it.
  Modes m;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.list) + " to " + s.entry);
    m.select(s.list, s.entry);
    EXPECT_EQ(m.entries("cmbLotModeSell"), s.sell);
    EXPECT_EQ(m.entries("cmbLotModeBuy"), s.buy);
    EXPECT_EQ(m.entries("cmbSLTab2"), s.sl);
    EXPECT_EQ(m.entries("cmbTPTab2"), s.tp);
  }
  // Changes on page two leave the Default page's lists as built.
  EXPECT_EQ(m.entries("cmbSL"), "[Points|Price|Cash]");
  EXPECT_EQ(m.entries("cmbLotMode"), "[Constant|Percent|Cash]");
}

TEST(InputModes, PreviousSelectionsFollowEveryChange) {
  Modes m;
  // Every field of Index starts at -1 before any choice.
  EXPECT_EQ(m.modes.index(), InputModes::Index{}) << "all -1 when built";
  // field points at the Index member a list writes, and index is the position of the entry chosen.
  struct Case { const char* list; const char* entry; int InputModes::Index::*field; int index; };
  const Case cases[] = {
      {"cmbLotMode", "Cash", &InputModes::Index::mainTabLotMode, 2},
      {"cmbLotMode", "Constant", &InputModes::Index::mainTabLotMode, 0},
      {"cmbSL", "Price", &InputModes::Index::mainTabSLMode, 1},
      {"cmbTP", "Cash", &InputModes::Index::mainTabTPMode, 2},
      {"cmbLotModeSell", "Percent", &InputModes::Index::tab2LotModeSell, 1},
      {"cmbLotModeBuy", "Percent", &InputModes::Index::tab2LotModeBuy, 1},
      {"cmbSLTab2", "Points", &InputModes::Index::tab2SLMode, 0},
      {"cmbTPTab2", "Price", &InputModes::Index::tab2TPMode, 1},
  };
  InputModes::Index expected;
  for (const Case& c : cases) {
    m.select(c.list, c.entry);
    // Each step updates only its own field, and the fields changed earlier must keep their values.
    expected.*c.field = c.index;
    EXPECT_EQ(m.modes.index(), expected) << c.list << " to " << c.entry;
  }
}

TEST(InputModes, CheckBoxesEnableTheirRowsInputs) {
  struct Case {
    const char* box;
    std::vector<const char*> inputs;
    // A shared control stays enabled while its own box or its twin is ticked, and is disabled only
    // when both are unticked.
    const char* shared;  // enabled while either side is ticked
    const char* twin;
  };
  const Case cases[] = {
      {"cbPending", {"nudPending", "cmbPending"}, "", ""},
      {"cbSL", {"nudSL", "cmbSL"}, "", ""},
      {"cbTP", {"nudTP", "cmbTP"}, "", ""},
      {"cbSlippage", {"nudSlippage"}, "", ""},
      {"cbMaxSpread", {"nudMaxSpread"}, "", ""},
      {"cbComment", {"tbComment"}, "", ""},
      {"cbPendingSell", {"nudPendingSell"}, "cmbPendingTab2", "cbPendingBuy"},
      {"cbPendingBuy", {"nudPendingBuy"}, "cmbPendingTab2", "cbPendingSell"},
      {"cbSLSell", {"nudSLSell"}, "cmbSLTab2", "cbSLBuy"},
      {"cbSLBuy", {"nudSLBuy"}, "cmbSLTab2", "cbSLSell"},
      {"cbTPSell", {"nudTPSell"}, "cmbTPTab2", "cbTPBuy"},
      {"cbTPBuy", {"nudTPBuy"}, "cmbTPTab2", "cbTPSell"},
      {"cbSlippageSell", {"nudSlippageSell"}, "", ""},
      {"cbSlippageBuy", {"nudSlippageBuy"}, "", ""},
      {"cbMaxSpreadSell", {"nudMaxSpreadSell"}, "", ""},
      {"cbMaxSpreadBuy", {"nudMaxSpreadBuy"}, "", ""},
      {"cbCommentSell", {"tbCommentSell"}, "", ""},
      {"cbCommentBuy", {"tbCommentBuy"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Modes m;
    m.rows.windowRedraw();
    for (bool checked : {true, false}) {
      // Ticking enables every input of the row, and unticking disables them, both in the control
      // and in the row model.
      m.check(c.box).setChecked(checked);
      for (const char* input : c.inputs) {
        EXPECT_EQ(m.form->get<ui::Control>(input).enabled(), checked) << input;
        EXPECT_EQ(m.rowFlag(input), checked) << input << " in the row model";
      }
      EXPECT_TRUE(m.check(c.box).enabled()) << "the box itself stays enabled";
    }
    if (!*c.shared) continue;
    auto shared = [&] { return m.form->get<ui::Control>(c.shared).enabled(); };
    // With both sides ticked, unticking one side must leave the shared list enabled.
    m.check(c.box).setChecked(true);
    m.check(c.twin).setChecked(true);
    m.check(c.box).setChecked(false);
    EXPECT_TRUE(shared()) << "the other side still ticked";
    EXPECT_TRUE(m.rowFlag(c.shared));
    m.check(c.twin).setChecked(false);
    EXPECT_FALSE(shared());
    EXPECT_FALSE(m.rowFlag(c.shared));
  }
}

// The rules are attached while the panel is built, and run on its UI thread.
using InputModesWiring = HostFixture;

TEST_F(InputModesWiring, PanelRunsTheRulesOnItsControls) {
  ASSERT_EQ(open(), 1);
  auto p = panel();
  ASSERT_TRUE(p);
  ui::Form& form = p->form();
  // The changes are posted to the panel's UI thread, where the rules run. drainUi waits until they
  // are done.
  p->post([&] {
    form.get<ui::CheckBox>("cbSL").setChecked(false);
    form.get<ui::CheckBox>("cbSL").setChecked(true);
    // Constant comes first so that Cash is still among the SL entries when it is chosen.
    form.get<ui::ComboBox>("cmbLotMode").setSelectedIndex(0);
    form.get<ui::NumberBox>("nudLot").setValue(dec("0.1"));
    form.get<ui::ComboBox>("cmbSL").setSelectedIndex(0);
    form.get<ui::NumberBox>("nudSL").setValue(100);
    form.get<ui::ComboBox>("cmbSL").setSelectedIndex(2);
  });
  drainUi(*p);
  EXPECT_TRUE(form.get<ui::Control>("nudSL").enabled());
  // Cash is 100 points × 1 per point-lot × lot 0.1 = 10. With SL in Cash, the lot list keeps only
  // Constant.
  EXPECT_EQ(form.get<ui::NumberBox>("nudSL").value(), 10) << "point value 1 at lot 0.1";
  EXPECT_EQ(form.get<ui::ComboBox>("cmbLotMode").items(), std::vector<std::string>{"Constant"});
  EXPECT_EQ(p->inputModes().index().mainTabSLMode, 2);

  // The panel's own figures: the bid it was opened with.
  p->post([&] { form.get<ui::ComboBox>("cmbSL").setSelectedIndex(1); });
  drainUi(*p);
  // Price takes the panel's own bid, 1.1, from the data it was opened with.
  EXPECT_EQ(form.get<ui::NumberBox>("nudSL").value(), dec("1.1"));
  close();
  EXPECT_TRUE(messages().empty());
}

TEST_F(InputModesWiring, LotIsRecomputedFromTheConvertedRisk) {
  ASSERT_EQ(open(), 1);  // equity 1000, point value 1
  auto p = panel();
  ASSERT_TRUE(p);
  ui::Form& form = p->form();
  auto& lot = form.get<ui::NumberBox>("nudLot");
  auto& risk = form.get<ui::NumberBox>("nudRisk");
  auto& modes = form.get<ui::ComboBox>("cmbLotMode");
  p->post([&] {
    form.get<ui::CheckBox>("cbSL").setChecked(true);
    form.get<ui::ComboBox>("cmbSL").setSelectedIndex(0);
    form.get<ui::NumberBox>("nudSL").setValue(100);
    modes.setSelectedIndex(1);
    risk.setValue(1);
  });
  drainUi(*p);
  // 1 percent of equity 1000 is 10 in money. Spread over 100 points at 1 per point-lot, that gives
  // a lot of 0.1.
  ASSERT_EQ(lot.value(), dec("0.1")) << "1 percent of 1000 over 100 points";

  // The same risk in money: read before its conversion it would be 1 of 1000, a lot of 0.01.
  p->post([&] { modes.setSelectedIndex(2); });
  drainUi(*p);
  // The risk is converted to 10 before the lot is recomputed, so the lot stays 0.1.
  EXPECT_EQ(risk.value(), 10);
  EXPECT_EQ(lot.value(), dec("0.1"));
  p->post([&] { modes.setSelectedIndex(1); });
  drainUi(*p);
  // Back in Percent, 10 / 1000 × 100 = 1, and the lot again stays 0.1.
  EXPECT_EQ(risk.value(), 1);
  EXPECT_EQ(lot.value(), dec("0.1"));
  close();
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace ztm::testing
