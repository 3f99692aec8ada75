// The numeric grid column: its settings and their messages, display per locale, the keys that
// start an edit or stay with the editor, stepping, and commit rounding.

#include "ui/controls/NumericUpDown.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ztm::ui {
namespace {

// Dereferences the parsed optional without checking it, so it is only used on literals known to
// parse.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Each format is given as separator, negative sign and group separator, in that order. The Polish
// group separator is two bytes long.
const NumberFormat kEnglish{".", "-", ","};
const NumberFormat kPolish{",", "-", "\xC2\xA0"};  // no-break space between groups
const NumberFormat kGerman{",", "-", "."};

// Builds settings with maximum set before minimum. Because a bound that crosses the other pushes
// it along, the given pair always ends up as given when minimum ≤ maximum. For example, with the
// defaults 0..100, settings(0, "-9999", "9999") goes to 0..9999 and then to -9999..9999.
NumericUpDownSettings settings(int places, const char* minimum, const char* maximum,
                               const char* increment = "1", bool grouped = false) {
  NumericUpDownSettings s;
  s.setDecimalPlaces(places);
  s.setIncrement(dec(increment));
  s.setMaximum(dec(maximum));
  s.setMinimum(dec(minimum));
  s.thousandsSeparator = grouped;
  return s;
}

// Each setter throws std::out_of_range with a fixed message for a refused value and keeps the old
// setting. 99 places and an increment of 0 are the accepted edge values.
TEST(NumericUpDownSettings, DefaultsAndRulesWithTheirMessages) {
  NumericUpDownSettings s;
  EXPECT_EQ(s.decimalPlaces(), 0);
  EXPECT_EQ(s.increment(), 1);
  EXPECT_EQ(s.minimum(), 0);
  EXPECT_EQ(s.maximum(), 100);
  EXPECT_FALSE(s.thousandsSeparator);

  for (int bad : {-1, 100}) {
    try {
      s.setDecimalPlaces(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(),
                   "The DecimalPlaces property cannot be smaller than 0 or larger than 99.");
    }
  }
  s.setDecimalPlaces(99);
  EXPECT_EQ(s.decimalPlaces(), 99);
  try {
    s.setIncrement(dec("-0.1"));
    ADD_FAILURE() << "a negative increment was taken";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "The Increment property cannot be smaller than 0.");
  }
  EXPECT_EQ(s.increment(), 1) << "a refused setting keeps the old one";
  s.setIncrement(0);
  EXPECT_EQ(s.increment(), 0);
}

// Setting minimum 150 above the maximum of 100 raises the maximum to 150. Setting maximum -5
// afterwards then lowers the minimum to -5.
TEST(NumericUpDownSettings, EachBoundPushesTheOther) {
  NumericUpDownSettings s;
  s.setMinimum(150);
  EXPECT_EQ(s.minimum(), 150);
  EXPECT_EQ(s.maximum(), 150);
  s.setMaximum(-5);
  EXPECT_EQ(s.minimum(), -5);
  EXPECT_EQ(s.maximum(), -5);
}

struct DisplayCase {
  const char* value;
  int places;
  bool grouped;
  const NumberFormat* numbers;
  const char* shown;
};

// format rounds half away from zero to exactly the set places and pads with zeros. A value that
// rounds to zero drops its sign, and when thousandsSeparator is on, groups are joined with the
// culture's group separator.
TEST(NumericUpDownSettings, ShowsExactlyItsPlacesInTheUsersFormat) {
  const DisplayCase cases[] = {
      {"1.2", 5, false, &kEnglish, "1.20000"},
      {"1.2", 5, false, &kPolish, "1,20000"},
      {"1.08456", 5, false, &kGerman, "1,08456"},
      {"2.5", 0, false, &kEnglish, "3"},     // half away from zero
      {"-2.5", 0, false, &kEnglish, "-3"},
      {"0.125", 2, false, &kEnglish, "0.13"},
      {"-0.004", 2, false, &kEnglish, "0.00"},  // no sign on a zero
      {"1234567.891", 2, true, &kEnglish, "1,234,567.89"},
      {"1234567.891", 2, true, &kGerman, "1.234.567,89"},
      {"-1234", 0, true, &kPolish, "-1\xC2\xA0" "234"},
      {"123", 0, true, &kEnglish, "123"},
      {"1234", 1, false, &kEnglish, "1234.0"},
      {"1.5", 30, false, &kEnglish, "1.500000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    NumericUpDownSettings s;
    s.setDecimalPlaces(c.places);
    s.thousandsSeparator = c.grouped;
    EXPECT_EQ(s.format(dec(c.value), *c.numbers), c.shown) << c.value << " at " << c.places;
    // Rows with more places than Decimal::kMaxScale are checked for display only, since they
    // cannot read back at that scale.
    if (c.places > Decimal::kMaxScale) continue;
    // What is shown reads back as the same number.
    auto back = parseUserNumber(c.shown, *c.numbers);
    ASSERT_TRUE(back) << c.shown;
    // The read-back must equal the value rounded half away from zero at its places. For example,
    // "0.125" shown at 2 places as "0.13" reads back as 0.13.
    EXPECT_EQ(*back, dec(c.value).rounded(std::min(c.places, 28), Rounding::HalfAwayFromZero));
  }
}

struct CommitCase {
  const char* typed;
  int places;
  const char* minimum;
  const char* maximum;
  const char* committed;
};

// Committing parses the typed text in the editor's format, clamps it to the bounds and rounds it
// half away from zero. The result's scale is always the set places, so "1.2" at 5 places commits
// with scale 5.
TEST(NumericUpDownEditor, CommitsWithinTheRangeRoundedHalfAwayFromZero) {
  const CommitCase cases[] = {
      {"1.084565", 5, "0", "999999", "1.08457"},
      {"1.084575", 5, "0", "999999", "1.08458"},
      {"-12.5", 0, "-9999", "9999", "-13"},
      {"12.5", 0, "-9999", "9999", "13"},
      {"150", 0, "0", "100", "100"},        // above the maximum: the maximum
      {"-3", 0, "0", "100", "0"},           // below the minimum: the minimum
      {"47", 0, "0", "100", "47"},          // between the steps of 5: kept
      {"1.2", 5, "0", "999999", "1.20000"},
      {"12.345,5", 1, "0", "999999", "12345.5"},  // groups read past, in kGerman below
  };
  for (const auto& c : cases) {
    // A comma in the typed text picks kGerman, where "," is the decimal separator and "."
    // separates groups. So "12.345,5" reads as 12345.5.
    const NumberFormat& numbers = std::string(c.typed).find(',') != std::string::npos
                                      ? kGerman : kEnglish;
    NumericUpDownEditor editor(settings(c.places, c.minimum, c.maximum), numbers, "", false);
    editor.type(c.typed);
    EXPECT_TRUE(editor.changed());
    auto value = editor.commitValue();
    ASSERT_TRUE(value) << c.typed;
    EXPECT_EQ(*value, dec(c.committed)) << c.typed;
    EXPECT_EQ(value->scale(), c.places) << c.typed << " keeps exactly its places";
  }
}

TEST(NumericUpDownEditor, TextThatIsNoNumberKeepsTheLastValue) {
  // The last argument chooses whether the initial text starts selected. Here "12.50" is the last
  // value kept when the typed text does not parse.
  NumericUpDownEditor editor(settings(2, "0", "100"), kEnglish, "12.50", true);
  EXPECT_FALSE(editor.changed());
  editor.type("abc");
  EXPECT_FALSE(editor.changed()) << "letters are no change of the number";
  EXPECT_EQ(editor.commitValue(), dec("12.50"));
  // An editor that starts empty and holds no number commits nothing.
  NumericUpDownEditor empty(settings(2, "0", "100"), kEnglish, "", false);
  EXPECT_EQ(empty.commitValue(), std::nullopt);
}

// Stepping adds or takes away the increment and clamps to the bounds: 95 + 5 = 100, and a further
// step up stays at 100. Once at a bound, the arrow pointing past it is no longer kept, so the grid
// gets it. After "3" is typed over the selected "100", stepping down gives 3 − 5, which is clamped
// to 0.
TEST(NumericUpDownEditor, ArrowsStepByTheIncrementAndStopAtTheBounds) {
  NumericUpDownEditor editor(settings(0, "0", "100", "5"), kEnglish, "95", false);
  EXPECT_TRUE(editor.keepsKey(keys::Up));
  editor.stepUp();
  EXPECT_EQ(editor.text(), "100");
  EXPECT_TRUE(editor.changed());
  EXPECT_FALSE(editor.keepsKey(keys::Up)) << "at the maximum Up goes to the grid";
  editor.stepUp();
  EXPECT_EQ(editor.value(), 100);
  editor.select(0, 3);
  editor.type("3");
  editor.stepDown();
  EXPECT_EQ(editor.text(), "0");
  EXPECT_FALSE(editor.keepsKey(keys::Down)) << "at the minimum Down goes to the grid";

  // With an increment of 0.00001 and 5 places, 1.08456 steps up to 1.08457, shown with the Polish
  // comma. Two steps down then give 1.08455.
  NumericUpDownEditor price(settings(5, "0", "999999", "0.00001"), kPolish, "1,08456", false);
  price.stepUp();
  EXPECT_EQ(price.text(), "1,08457");
  price.stepDown();
  price.stepDown();
  EXPECT_EQ(price.commitValue(), dec("1.08455"));
}

TEST(NumericUpDownEditor, NavigationKeysStayOnlyWhereTheyMoveSomething) {
  // keepsKey keeps a navigation key only when it would still move the caret or selection, or
  // delete something.
  NumericUpDownEditor editor(settings(0, "0", "100"), kEnglish, "42", true);
  // All selected.
  EXPECT_TRUE(editor.keepsKey(keys::Left));
  EXPECT_TRUE(editor.keepsKey(keys::Right));
  EXPECT_FALSE(editor.keepsKey(keys::Home));
  EXPECT_FALSE(editor.keepsKey(keys::End));
  EXPECT_TRUE(editor.keepsKey(keys::Delete));
  // Caret at the start.
  editor.select(0, 0);
  EXPECT_FALSE(editor.keepsKey(keys::Left));
  EXPECT_TRUE(editor.keepsKey(keys::Right));
  EXPECT_TRUE(editor.keepsKey(keys::Home));
  EXPECT_TRUE(editor.keepsKey(keys::Delete));
  // The second argument turns on right-to-left, which swaps the sides. With the caret at the
  // start, Left then has room to move and Right does not.
  EXPECT_TRUE(editor.keepsKey(keys::Left, true)) << "right-to-left swaps Left and Right";
  EXPECT_FALSE(editor.keepsKey(keys::Right, true));
  // Caret at the end.
  editor.select(2, 0);
  EXPECT_TRUE(editor.keepsKey(keys::Left));
  EXPECT_FALSE(editor.keepsKey(keys::Right));
  EXPECT_FALSE(editor.keepsKey(keys::Delete));
  EXPECT_TRUE(editor.keepsKey('A')) << "other keys stay with the box";
}

// Starting selected gives start 0 and length 5 over "12.50", and starting unselected puts the
// caret at 5. Typing "1" there gives "12.501", which commits rounded half away from zero at 2
// places to 12.50.
TEST(NumericUpDownEditor, StartsWithTheCellTextSelectedOrTheCaretAtTheEnd) {
  NumericUpDownEditor selected(settings(2, "0", "100"), kEnglish, "12.50", true);
  EXPECT_EQ(selected.selectionStart(), 0);
  EXPECT_EQ(selected.selectionLength(), 5);
  NumericUpDownEditor caret(settings(2, "0", "100"), kEnglish, "12.50", false);
  EXPECT_EQ(caret.selectionStart(), 5);
  EXPECT_EQ(caret.selectionLength(), 0);
  caret.type("1");
  EXPECT_EQ(caret.text(), "12.501");
  EXPECT_EQ(caret.commitValue(), dec("12.50"));
}

// Only plain digits, number-pad digits and the two minus keys start an edit, and only with no
// modifier. The KeyInput fields after the key are Alt, Ctrl and Shift, in that order.
TEST(NumericUpDownKeys, OnlyDigitsAndTheMinusStartAnEditWithoutModifiers) {
  struct Case {
    KeyInput key;
    bool starts;
  } cases[] = {
      {{'0'}, true},
      {{'9'}, true},
      {{keys::Numpad0}, true},
      {{keys::Numpad9}, true},
      {{keys::Subtract}, true},
      {{keys::OemMinus}, true},
      {{'5', false, false, true}, false},  // Shift
      {{'5', true}, false},                // Alt
      {{'5', false, true}, false},         // Ctrl
      {{'A'}, false},
      {{keys::Up}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(startsNumericEdit(c.key, kEnglish), c.starts) << c.key.virtualKey;
  }
  // A minus key starts an edit only when the culture's negative sign is a single character.
  EXPECT_FALSE(startsNumericEdit({keys::OemMinus}, NumberFormat{".", "\xE2\x88\x92"}))
      << "a sign of more than one character has no key of its own";
}

TEST(NumericUpDownDebugText, NamesTheCellAndTheColumn) {
  // The cell text names the column index and then the row index, and the column text names the
  // name and then the index.
  EXPECT_EQ(numericCellDebugText(7, -1), "DataGridViewNumericUpDownCell { ColumnIndex=7, RowIndex=-1 }");
  EXPECT_EQ(numericColumnDebugText("columnStopLoss", 7),
            "DataGridViewNumericUpDownColumn { Name=columnStopLoss, Index=7 }");
}

}  // namespace
}  // namespace ztm::ui
