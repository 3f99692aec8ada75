// The typed value tree: the conversions readers use and the kind-tagged JSON of every leaf.

#include "settings/SettingsJson.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsValue.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace ztm::testing {
namespace {

// Tests pin down how a SettingsValue converts to flag, int32, double, decimal, text and date-time,
// how values compare, and how the JSON codec writes and reads each leaf with its kind tag. Each
// conversion is checked through attempt, which turns a SettingsReadError into nullopt, so one case
// table can hold both results and refusals. dec dereferences the result of Decimal::parse, so it
// may only be given text that parses. The JSON tests round-trip every value through toJsonText and
// fromJsonText, then check refused inputs, the nesting bound and the document shape that
// encodeDocument and decodeDocument enforce.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Converting with `read`; nullopt when the reader fails as it must for that kind.
template <class Read>
auto attempt(const SettingsValue& value, Read read) -> std::optional<decltype(read(value))> {
  // Only SettingsReadError is caught, so a reader that throws any other type escapes and fails the
  // test instead of counting as a refusal.
  try {
    return read(value);
  } catch (const SettingsReadError&) {
    return std::nullopt;
  }
}

TEST(SettingsValue, FlagsFromEveryKind) {
  struct Case { SettingsValue value; std::optional<bool> flag; };
  // Zero of every numeric kind reads false and any nonzero reads true, including -3 and -0.01.
  // Text, date-times and lists refuse, even the text "True".
  const Case cases[] = {
      {true, true},          {false, false},         {0, false},           {-3, true},
      {0.0, false},          {0.25, true},           {dec("0.00"), false}, {dec("-0.01"), true},
      {"True", std::nullopt}, {LocalDateTime{}, std::nullopt}, {SettingsList{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(attempt(c.value, [](const SettingsValue& v) { return v.toFlag(); }), c.flag)
        << c.value.ToString();
  }
}

TEST(SettingsValue, IntegersFromEveryKindRoundHalvesToEven) {
  struct Case { SettingsValue value; std::optional<std::int32_t> integer; };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, decimal 0.5 gives
  // 0. 2147483647.5 rounds to the even 2147483648, which lies past the int32 maximum, so it
  // refuses. So do 1e10, NaN, text and lists.
  const Case cases[] = {
      {true, 1},
      {false, 0},
      {-7, -7},
      {100.0, 100},
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {2.4999, 2},
      {dec("100.00"), 100},
      {dec("0.5"), 0},
      {dec("1.5"), 2},
      {dec("-1.5"), -2},
      {2147483647.0, 2147483647},
      {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {2147483647.5, std::nullopt},
      {1e10, std::nullopt},
      {std::nan(""), std::nullopt},
      {dec("2147483648"), std::nullopt},
      {"5", std::nullopt},
      {SettingsList{5}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(attempt(c.value, [](const SettingsValue& v) { return v.toInt32(); }), c.integer)
        << c.value.ToString();
  }
}

TEST(SettingsValue, FloatingAndDecimalFromEveryNumericKind) {
  struct Case { SettingsValue value; std::optional<double> floating; const char* decimal; };
  // Decimals keep their places: dec("0.10") reads back as "0.10", while the double 0.1 gives "0.1"
  // and the doubles and ints at -100 give "-100" with no fraction.
  const Case cases[] = {
      {true, 1.0, "1"},       {false, 0.0, "0"},          {-100, -100.0, "-100"},
      {0.1, 0.1, "0.1"},      {dec("0.10"), 0.1, "0.10"}, {-100.0, -100.0, "-100"},
      {"0.1", std::nullopt, nullptr},
      {LocalDateTime{2024, 1, 2, 0, 0, 0}, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(attempt(c.value, [](const SettingsValue& v) { return v.toDouble(); }), c.floating)
        << c.value.ToString();
    auto decimal = attempt(c.value, [](const SettingsValue& v) { return v.toDecimal().toString(); });
    if (c.decimal) {
      EXPECT_EQ(decimal, std::optional<std::string>(c.decimal)) << c.value.ToString();
    } else {
      EXPECT_FALSE(decimal) << c.value.ToString();
    }
  }
  // Infinity still reads as a double but has no decimal form, so toDecimal refuses it.
  EXPECT_FALSE(attempt(SettingsValue(std::numeric_limits<double>::infinity()),
                       [](const SettingsValue& v) { return v.toDecimal(); }));
}

// Text reads only from text and a date-time only from a date-time. A string written like a
// date-time is not parsed into one.
TEST(SettingsValue, TextsAndDateTimesAreReadOnlyAsThemselves) {
  EXPECT_EQ(SettingsValue("12:00:00").toText(), "12:00:00");
  EXPECT_THROW(SettingsValue(12).toText(), SettingsReadError);
  EXPECT_THROW(SettingsValue(true).toText(), SettingsReadError);
  const LocalDateTime moment{2024, 2, 29, 23, 59, 58};
  EXPECT_EQ(SettingsValue(moment).toDateTime(), moment);
  EXPECT_THROW(SettingsValue("2024-02-29T23:59:58").toDateTime(), SettingsReadError);
}

TEST(SettingsValue, EqualityKeepsKindsAndPlacesApart) {
  EXPECT_EQ(SettingsValue(dec("0.10")), SettingsValue(dec("0.10")));
  EXPECT_NE(SettingsValue(dec("0.10")), SettingsValue(dec("0.1")));
  EXPECT_NE(SettingsValue(1), SettingsValue(1.0));
  EXPECT_NE(SettingsValue(1), SettingsValue(true));
  EXPECT_NE(SettingsValue("1"), SettingsValue(1));
  EXPECT_EQ(SettingsValue(SettingsList{1, "a"}), SettingsValue(SettingsList{1, "a"}));
  EXPECT_NE(SettingsValue(SettingsList{1, "a"}), SettingsValue(SettingsList{1, "a", false}));
}

TEST(SettingsValue, MissingEntriesAreReadErrors) {
  SettingsValue list = SettingsList{1, 2};
  EXPECT_EQ(list.at(1).toInt32(), 2);
  // An index past the end and an index into a non-list both raise a read error, not undefined
  // access.
  EXPECT_THROW(list.at(2), SettingsReadError);
  EXPECT_THROW(SettingsValue(3).at(0), SettingsReadError);
}

TEST(SettingsJson, EveryLeafCarriesItsKind) {
  struct Case { SettingsValue value; const char* json; };
  // Each leaf is an object with its kind under "k" and its value under "v", while lists are bare
  // arrays. The double -100.0 keeps its ".0" so that reading it back gives a double and not an
  // int32. Infinity travels as the string "Infinity".
  const Case cases[] = {
      {true, R"({"k":"flag","v":true})"},
      {-100, R"({"k":"int32","v":-100})"},
      {0.1, R"({"k":"double","v":0.1})"},
      {-100.0, R"({"k":"double","v":-100.0})"},
      {dec("0.10"), R"({"k":"decimal","v":"0.10"})"},
      {"ZTM \"x\"", R"({"k":"text","v":"ZTM \"x\""})"},
      {LocalDateTime{2024, 1, 2, 10, 30, 0}, R"({"k":"datetime","v":"2024-01-02T10:30:00"})"},
      {std::numeric_limits<double>::infinity(), R"({"k":"double","v":"Infinity"})"},
      {SettingsList{false, SettingsList{}}, R"([{"k":"flag","v":false},[]])"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toJsonText(c.value), c.json);
    const SettingsValue back = fromJsonText(c.json);
    EXPECT_EQ(back, c.value) << c.json;
    EXPECT_EQ(back.kind(), c.value.kind()) << c.json;
  }
  // NaN is kept out of the table because a NaN double never equals itself, so its round trip is
  // checked by kind and isnan instead.
  const SettingsValue nan = fromJsonText(toJsonText(std::nan("")));
  ASSERT_EQ(nan.kind(), SettingsKind::Double);
  EXPECT_TRUE(std::isnan(nan.toDouble()));
}

TEST(SettingsJson, LeavesOfTheWrongKindAreRefused) {
  // Each entry must be refused: a value of the wrong JSON type for its kind, an int32 that is
  // fractional or outside the range, a decimal given as a number or in exponent form, a date that
  // does not exist (2023 is not a leap year), a space in place of "T", a missing "v", an extra
  // key, and tops that are neither an object nor an array.
  const char* bad[] = {
      R"({"k":"int32","v":"abc"})",
      R"({"k":"int32","v":1.5})",
      R"({"k":"int32","v":3000000000})",
      R"({"k":"int32","v":-2147483649})",
      R"({"k":"flag","v":1})",
      R"({"k":"double","v":"1.5"})",
      R"({"k":"decimal","v":0.1})",
      R"({"k":"decimal","v":"1e5"})",
      R"({"k":"text","v":5})",
      R"({"k":"datetime","v":"2023-02-29T00:00:00"})",
      R"({"k":"datetime","v":"2024-01-02 10:30:00"})",
      R"({"k":"int32"})",
      R"({"k":"int32","v":1,"x":2})",
      R"(5)",
      R"("text")",
      R"(null)",
  };
  for (const char* json : bad) EXPECT_THROW(fromJsonText(json), SettingsFormatError) << json;
  // A kind only a newer version knows is kept, not refused.
  const SettingsValue kept = fromJsonText(R"({"k":"blob","v":[1,{"a":null}]})");
  // An unknown kind reads as Unknown and is written back exactly as it came, yet reading it as any
  // type fails with a read error rather than a format error.
  EXPECT_EQ(kept.kind(), SettingsKind::Unknown);
  EXPECT_EQ(toJsonText(kept), R"({"k":"blob","v":[1,{"a":null}]})");
  EXPECT_THROW(kept.toFlag(), SettingsReadError);
}

TEST(SettingsJson, NestingIsBounded) {
  // 200 brackets are refused and 10 are accepted, so the depth limit falls between them.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "[";
  for (int i = 0; i < 200; ++i) deep += "]";
  EXPECT_THROW(fromJsonText(deep), SettingsFormatError);
  std::string fine;
  for (int i = 0; i < 10; ++i) fine += "[";
  for (int i = 0; i < 10; ++i) fine += "]";
  EXPECT_NO_THROW(fromJsonText(fine));
  // Also inside a leaf kept for a newer version, which is written back as it came.
  const std::string deepLeaf =
      R"({"k":"blob","v":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_THROW(fromJsonText(deepLeaf), SettingsFormatError);
  EXPECT_THROW(decodeDocument(R"({"AllSettingsList":[[)" + deepLeaf + "]],\"version\":2}"),
               SettingsFormatError);
}

TEST(SettingsJson, DocumentShapeIsChecked) {
  // A list holding one list: spelled out, because {SettingsList{...}} would copy, not nest.
  const SettingsDocument document{
      SettingsList{SettingsValue(SettingsList{"A", dec("1.50")})},
      SettingsList{SettingsValue(SettingsList{101, 0, 2})},
      kSettingsFormatVersion,
      {},
  };
  // The lists are wrapped in SettingsValue so that the comparison uses the kind-and-places
  // equality tested above.
  const SettingsDocument back = decodeDocument(encodeDocument(document));
  EXPECT_EQ(SettingsValue(back.AllSettingsList), SettingsValue(document.AllSettingsList));
  EXPECT_EQ(SettingsValue(back.TicketPartialCloseList),
            SettingsValue(document.TicketPartialCloseList));

  // Missing lists decode as empty.
  EXPECT_EQ(decodeDocument("{}").AllSettingsList.size(), 0u);
  // Refused: a top-level array, a list given as an object, leaves placed where inner lists belong,
  // a ticket entry holding text or nothing, truncated JSON and empty input.
  const char* bad[] = {
      "[]",
      R"({"AllSettingsList":{}})",
      R"({"AllSettingsList":[{"k":"int32","v":1}]})",
      R"({"TicketPartialCloseList":[[{"k":"text","v":"7"}]]})",
      R"({"TicketPartialCloseList":[[]]})",
      R"({"TicketPartialCloseList":[{"k":"int32","v":7}]})",
      R"({"AllSettingsList":[])",
      "",
  };
  for (const char* bytes : bad) EXPECT_THROW(decodeDocument(bytes), SettingsFormatError) << bytes;
  // What could not be read back is not written either.
  SettingsDocument textTicket;
  textTicket.TicketPartialCloseList.push_back(SettingsList{"7"});
  // Encoding applies the same ticket rule as decoding, so a text ticket fails before it is
  // written.
  EXPECT_THROW(encodeDocument(textTicket), SettingsFormatError);
}

}  // namespace
}  // namespace ztm::testing
