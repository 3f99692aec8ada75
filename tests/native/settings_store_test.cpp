// The settings store: the factory set on disk, short lists, unreadable files, failing saves,
// and several panels and processes saving into one file.

#include "settings/SettingsDefaults.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsMerge.h"
#include "settings/StoreFiles.h"
#include "support/StoreFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>

namespace ztm::testing {
namespace {

using Store = StoreFixture;

// A factory set built at a fixed local time and renamed. The marker in Tab1 entry 1 tells two
// versions of one set apart, for example S at 1 on one side and 42 on the other.
SettingsValue namedSet(const std::string& name, int marker = 0) {
  SettingsValue set = buildDefaultSettingsSet({2024, 1, 2, 10, 30, 0}, "");
  set.at(0) = name;
  set.at(2).at(1) = marker;  // nudPending, to tell versions of a set apart
  return set;
}

// A ticket entry is a list of int32 values whose first value is the ticket, which is what
// tickets() reads back.
SettingsValue ticketEntry(std::initializer_list<int> numbers) {
  SettingsList entry;
  for (int n : numbers) entry.push_back(n);
  return entry;
}

// The name of each set, read as text from position 0, in stored order.
std::vector<std::string> names(const SettingsList& sets) {
  std::vector<std::string> result;
  for (const auto& set : sets) result.push_back(set.at(0).toText());
  return result;
}

// The ticket of each entry: its first value, read as a 32-bit integer.
std::vector<int> tickets(const SettingsList& entries) {
  std::vector<int> result;
  for (const auto& entry : entries) result.push_back(entry.at(0).toInt32());
  return result;
}

// Takes the store's lock through access(), appends one ticket entry and saves while still holding
// the lock, which is released when access goes out of scope. Returns false if the save fails.
bool addOneTicket(SettingsManager& store, int ticket) {
  auto access = store.access();
  access.TicketPartialCloseList().push_back(ticketEntry({ticket}));
  return access.Save();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A store whose file does not exist reads as two empty lists, shows no message and creates no
// file.
TEST_F(Store, NothingStoredReadsAsTwoEmptyLists) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  EXPECT_TRUE(store->AllSettingsList().empty());
  EXPECT_TRUE(store->TicketPartialCloseList().empty());
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(std::filesystem::exists(file_)) << "reading writes nothing";
}

// setDefaultSettings builds the factory set at the fixture clock's time, creates the documents
// subfolder for screenshots and saves; each stored leaf is then compared with its ToString text.
TEST_F(Store, FactorySetSurvivesSaveAndReloadLeafByLeaf) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(store->setDefaultSettings());
  EXPECT_TRUE(messages().empty());

  const std::string documents = (folder_ / "documents" / "ZelvanTradeManager").string();
  EXPECT_TRUE(std::filesystem::is_directory(documents));
  const std::string now = "2024-01-02T10:30:00";
  // ToString adds i to an int32 and f to a double, quotes text and writes date-times bare. Each
  // inner vector is one position of the set, holding a single string where that position is a
  // leaf.
  const std::vector<std::vector<std::string>> expected = {
      {"\"Default\""},
      {"false", "false", "true", "true", "true", "true", "5i"},
      {"false", "100i", "0i", "0.1f", "0i", "1i", "true", "100i", "0i", "true", "100i", "0i",
       "false", "50i", "false", "15i", "false", "true", "true", "true", "false", "true", "true",
       "false", "false", "false", "\"\""},
      {"true", "true", "true", "true", "true", "true", "true", "true", "true", "true"},
      {"true"},
      {"false", "100i", "100i", "1i", "false", "50i", "0i", "false", "-100i", "false", "100i"},
      {"[false, \"TP\", 100i, 50i]", "[false, \"SL\", -100i, 50i]"},
      {"[false]", "[true, 1i, \"1\"]", "[true, 1i, \"2\"]", "[true, 1i, \"4\"]",
       "[false, 1i, \"5\"]", "[false, 1i, \"6\"]", "[false, 1i, \"7\"]", "[false, 1i, \"8\"]",
       "[false, 1i, \"S\"]"},
      {"false", now, "\"12:00:00\"", "false", now, "\"12:00:00\"", "false", now, "\"12:00:00\""},
      {"false", "100i", "0i", "false", "100i", "0.1f", "0.1f", "false", "2i", "false", "2i",
       "true", "100i", "0i", "true", "100i", "true", "100i", "0i", "true", "100i", "false", "50i",
       "false", "50i", "false", "15i", "false", "15i", "false", "true", "true", "true", "true",
       "false", "true", "true", "false", "false", "false", "false", "\"\"", "false", "\"\""},
      {"true", "false", "true", "true", "\"" + documents + "\"", "\"ZTM\"", "true"},
  };

  auto fromDisk = reloaded();
  const SettingsList sets = fromDisk->AllSettingsList();
  ASSERT_EQ(sets.size(), 1u);
  const SettingsValue& set = sets[0];
  ASSERT_EQ(set.size(), kSettingsSetLength);
  // Only the positions listed in expected are checked. A leaf is compared with the first string; a
  // list is compared first by length and then entry by entry, with the position in the failure
  // text.
  for (std::size_t position = 0; position < expected.size(); ++position) {
    const SettingsValue& stored = set.at(position);
    if (!stored.isList()) {
      EXPECT_EQ(stored.ToString(), expected[position][0]) << "[" << position << "]";
      continue;
    }
    ASSERT_EQ(stored.size(), expected[position].size()) << "[" << position << "]";
    for (std::size_t entry = 0; entry < stored.size(); ++entry) {
      EXPECT_EQ(stored.at(entry).ToString(), expected[position][entry])
          << "[" << position << "][" << entry << "]";
    }
  }
  // Besides the leaf texts, the reloaded set must equal, as a whole, the set held by the store
  // that saved it.
  EXPECT_EQ(set, store->AllSettingsList()[0]) << "the file holds what was in memory";
  // On disk each leaf is an object with its kind k and its value v; -100 is stored as int32 and
  // 0.1 as double, and on failure the first 200 bytes are printed.
  const std::string bytes = readBytes(file_);
  EXPECT_TRUE(contains(bytes, R"({"k":"int32","v":-100})")) << bytes.substr(0, 200);
  EXPECT_TRUE(contains(bytes, R"({"k":"double","v":0.1})"));
}

// A set written position by position, by name, reads back at the same names; a set with a
// position left out or written twice is never made.
TEST(SettingsSetWriter, EveryPositionReadsBackWhereItWasWritten) {
  using P = SettingsPosition;
  // The nine list positions; the name and the current flag are leaves and are written separately.
  const P lists[] = {P::General,      P::Tab1,      P::Columns, P::Management, P::PartialClose,
                     P::Shortcuts,    P::Time,      P::Tab2,    P::Info};
  // Each list as long as its readers need, every entry its position's number.
  const auto marker = [](P position) {
    // Taking the max with 1 keeps a list from being empty where the shortest accepted length is 0,
    // so every position still carries its own number and a list read from the wrong position fails
    // the comparison.
    const std::size_t length = std::max<std::size_t>(settingsListLength(position).shortest, 1);
    return SettingsList(length, SettingsValue(static_cast<std::int32_t>(position)));
  };
  SettingsSetWriter writer("Written");
  // Written in reverse: the set's order is the positions', not the writer's calls'.
  for (auto it = std::rbegin(lists); it != std::rend(lists); ++it) writer.set(*it, marker(*it));
  writer.set(P::Current, true);
  // finish puts the entries in position order; as shown below, it throws std::logic_error if a
  // position was never written.
  const SettingsValue set = std::move(writer).finish();
  ASSERT_EQ(set.size(), kSettingsSetLength);
  SettingsSetReader reader(set);
  EXPECT_EQ(reader.name(), "Written");
  EXPECT_TRUE(reader.isCurrent());
  for (P position : lists) {
    EXPECT_EQ(reader.list(position), SettingsValue(marker(position)))
        << settingsPositionText(position, 0);
  }

  SettingsSetWriter incomplete("Incomplete");
  for (P position : lists) incomplete.set(position, marker(position));
  // Every list is written but the current flag is not, so finish refuses to make the set.
  EXPECT_THROW(std::move(incomplete).finish(), std::logic_error) << "no current flag";
  SettingsSetWriter twice("Twice");
  twice.set(P::Info, marker(P::Info));
  // Writing a position a second time throws at the second call; the name counts as already
  // written, since the constructor wrote it.
  EXPECT_THROW(twice.set(P::Info, marker(P::Info)), std::logic_error);
  EXPECT_THROW(twice.set(P::Name, "Other"), std::logic_error);
}

// The readers turn stored leaves into the kinds the panel asks for, whatever kind was stored.
TEST_F(Store, FactorySetReadsAsItsReadersNeed) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(store->setDefaultSettings());
  const SettingsList sets = reloaded()->AllSettingsList();
  ASSERT_EQ(sets.size(), 1u);
  SettingsSetReader reader(sets[0]);
  EXPECT_EQ(reader.name(), "Default");
  EXPECT_TRUE(reader.isCurrent());
  // currentSettingsIndex finds the flagged set, which here is the only one.
  EXPECT_EQ(currentSettingsIndex(sets), 0u);

  // Lot modes stored as the flag false read as "Constant".
  EXPECT_EQ(reader.entry(Tab2ControlIndex::LotModeSell).kind(), SettingsKind::Flag);
  EXPECT_EQ(reader.integer(Tab2ControlIndex::LotModeSell), 0);
  EXPECT_EQ(reader.integer(Tab2ControlIndex::LotModeBuy), 0);
  // The global values are stored as integers and read as floating-point numbers.
  EXPECT_EQ(reader.entry(SettingsPosition::Management, 8).kind(), SettingsKind::Int32);
  EXPECT_EQ(reader.floating(SettingsPosition::Management, 8), -100.0);
  EXPECT_EQ(reader.floating(SettingsPosition::Management, 10), 100.0);
  // Numbers read as the exact values a number box takes.
  EXPECT_EQ(reader.decimal(SettingsPosition::Tab1, 3).toString(), "0.1");
  EXPECT_EQ(reader.decimal(Tab2ControlIndex::NudRiskSell).toString(), "2");
  EXPECT_EQ(reader.text(Tab2ControlIndex::tbCommentBuy), "");
  EXPECT_TRUE(reader.flag(Tab2ControlIndex::ShowPreviewPanel));
  EXPECT_EQ(reader.integer(SettingsPosition::General, 6), 5);
  EXPECT_EQ(reader.dateTime(SettingsPosition::Time, 4), (LocalDateTime{2024, 1, 2, 10, 30, 0}));
  // The enum value of tbCommentBuy equals its place in the Tab2 list, 43, which holds the empty
  // text in the factory set.
  EXPECT_EQ(static_cast<int>(Tab2ControlIndex::tbCommentBuy), 43);
}

// setDefaultSettings does not look for an existing Default. Called twice with the clock moved, it
// appends a second Default whose Time entry 1 holds the later time.
TEST_F(Store, SetDefaultSettingsAppendsBesideAnExistingDefault) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(store->setDefaultSettings());
  env().clock.setLocalNow({2025, 6, 1, 8, 0, 0});
  ASSERT_TRUE(store->setDefaultSettings());
  const SettingsList sets = reloaded()->AllSettingsList();
  EXPECT_EQ(names(sets), (std::vector<std::string>{"Default", "Default"}));
  EXPECT_EQ(sets[0].at(8).at(1).toDateTime(), (LocalDateTime{2024, 1, 2, 10, 30, 0}));
  EXPECT_EQ(sets[1].at(8).at(1).toDateTime(), (LocalDateTime{2025, 6, 1, 8, 0, 0}));
}

TEST_F(Store, UnusableDocumentsFolderLeavesTheScreenshotFolderEmpty) {
  // A file where the documents folder should be.
  writeBytes(folder_ / "documents", "not a folder");
  // The factory set is still saved, with an empty screenshot folder in Info entry 4. The one
  // message does not have the "exception: " prefix that the message for a failed save has in the
  // test further down.
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(store->setDefaultSettings());
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].starts_with("exception: ")) << shown[0];
  EXPECT_FALSE(shown[0].empty());
  const SettingsList sets = reloaded()->AllSettingsList();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].at(10).at(4), SettingsValue(""));
}

// Each case gives lengths for Tab1, Tab2 and Info that the reader accepts; lists longer than the
// factory set are filled with true. The lengths survive a reload, has() reports whether an entry
// exists, and the entries before the cut read as usual.
TEST_F(Store, ShortListsOfEarlierVersionsAreAcceptedAndKept) {
  struct Case { std::size_t tab1, tab2, info; };
  const Case cases[] = {{22, 36, 3}, {24, 39, 6}, {27, 44, 7}, {30, 50, 9}};
  for (const auto& c : cases) {
    SettingsValue set = namedSet("Old");
    set.at(2).list().resize(c.tab1, SettingsValue(true));
    set.at(9).list().resize(c.tab2, SettingsValue(true));
    set.at(10).list().resize(c.info, SettingsValue(true));
    auto store = freshStore();
    store->setAllSettingsList({set});
    ASSERT_TRUE(store->Save());

    const SettingsList sets = reloaded()->AllSettingsList();
    ASSERT_EQ(sets.size(), 1u);
    SettingsSetReader reader(sets[0]);
    EXPECT_EQ(reader.list(SettingsPosition::Tab1).size(), c.tab1) << "kept as stored";
    EXPECT_EQ(reader.has(SettingsPosition::Tab1, 22), c.tab1 > 22);
    EXPECT_EQ(reader.has(SettingsPosition::Tab1, 24), c.tab1 > 24);
    EXPECT_EQ(reader.has(Tab2ControlIndex::ShowPreviewPanel), c.tab2 > 36);
    EXPECT_EQ(reader.has(Tab2ControlIndex::ShowCommentPanel), c.tab2 > 39);
    EXPECT_EQ(reader.has(SettingsPosition::Info, 3), c.info > 3);
    EXPECT_EQ(reader.has(SettingsPosition::Info, 6), c.info > 6);
    EXPECT_FALSE(reader.flag(SettingsPosition::Tab1, 20)) << "entries before the tail are read";
    EXPECT_TRUE(reader.flag(SettingsPosition::Tab1, 21));
    // With 22 entries, Tab1 entry 22 is missing, and reading it throws instead of giving a
    // default.
    if (c.tab1 == 22) {
      EXPECT_THROW(reader.flag(SettingsPosition::Tab1, 22), SettingsReadError);
    }
  }
}

// Each length is one short of that position's shortest accepted length. Even entry 0 is refused,
// and the error text starts with the position in brackets.
TEST_F(Store, ListsShorterThanAnyVersionWroteAreRefusedWithTheirPosition) {
  struct Case { SettingsPosition position; std::size_t length; const char* where; };
  const Case cases[] = {
      {SettingsPosition::Tab1, 21, "[2]"},       {SettingsPosition::Tab2, 35, "[9]"},
      {SettingsPosition::Info, 2, "[10]"},       {SettingsPosition::General, 6, "[1]"},
      {SettingsPosition::Management, 10, "[5]"}, {SettingsPosition::Time, 8, "[8]"},
  };
  for (const auto& c : cases) {
    SettingsValue set = namedSet("Broken");
    set.at(static_cast<std::size_t>(c.position)).list().resize(c.length);
    SettingsSetReader reader(set);
    try {
      reader.entry(c.position, 0);
      ADD_FAILURE() << c.where << " of " << c.length << " entries was accepted";
    } catch (const SettingsReadError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.where)) << e.what();
    }
  }
  // A text where Management entry 1 holds an integer is refused with both indexes, [5][1], at the
  // start of the error text.
  SettingsValue set = namedSet("Broken");
  set.at(5).at(1) = "100";
  SettingsSetReader reader(set);
  try {
    reader.integer(SettingsPosition::Management, 1);
    ADD_FAILURE() << "a text was read as a number";
  } catch (const SettingsReadError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("[5][1]: ")) << e.what();
  }
  // A set whose only entry is one leaf is refused as soon as the reader is constructed.
  EXPECT_THROW(SettingsSetReader(SettingsValue(SettingsList{"x"})), SettingsReadError);
}

// Ticket values keep int32 as their kind through a save and a reload, including 0 and a negative
// number.
TEST_F(Store, TicketNumbersKeepTheirKind) {
  auto store = freshStore();
  store->setTicketPartialCloseList({ticketEntry({101, 0, 2}), ticketEntry({-5})});
  ASSERT_TRUE(store->Save());
  const SettingsList entries = reloaded()->TicketPartialCloseList();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], ticketEntry({101, 0, 2}));
  EXPECT_EQ(entries[1], ticketEntry({-5}));
  for (const auto& n : entries[0].list()) EXPECT_EQ(n.kind(), SettingsKind::Int32);
}

// Each case writes damaged bytes. Reload then leaves both lists empty, moves the file aside under
// .corrupt- plus the clock's local time, and shows one message that names both paths in quotes.
TEST_F(Store, UnreadableFilesAreKeptAsideAndTheUserTold) {
  SettingsDocument mine;
  mine.AllSettingsList.push_back(namedSet("Mine"));
  const std::string valid = encodeDocument(mine);
  struct Case { const char* what; std::string bytes; };
  const Case cases[] = {
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"empty", ""},
      {"not JSON", "this is not json at all"},
      {"wrong shape: a list", "[1, 2, 3]"},
      {"wrong shape: sets not a list", R"({"AllSettingsList":{"a":1}})"},
      {"wrong shape: a set that is a leaf", R"({"AllSettingsList":[{"k":"text","v":"Default"}]})"},
      {"wrong kind: int32 holding text", R"({"AllSettingsList":[[{"k":"int32","v":"x"}]]})"},
      {"wrong kind: a ticket as text",
       R"({"TicketPartialCloseList":[[{"k":"text","v":"101"}]]})"},
      {"a leaf with no kind", R"({"AllSettingsList":[[{"v":1}]]})"},
      {"a version that is no number", R"({"version":"two"})"},
  };
  // The suffix comes from the fixture clock, so every case uses this one name; the file is removed
  // at the end of each pass so the next pass can take the name again.
  const std::string aside = file_.string() + ".corrupt-20240102-103000";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file_, c.bytes);
    auto store = freshStore();
    store->Reload();
    EXPECT_TRUE(store->AllSettingsList().empty());
    EXPECT_TRUE(store->TicketPartialCloseList().empty());
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(contains(shown[0], "\"" + file_.string() + "\"")) << shown[0];
    EXPECT_TRUE(contains(shown[0], "\"" + aside + "\"")) << shown[0];
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(readBytes(aside), c.bytes) << "kept as it was";
    // The damaged file is moved aside, not copied, so nothing is left at the store's path.
    EXPECT_FALSE(std::filesystem::exists(file_));

    // The panel then creates the factory set; the kept file stays as it was.
    ASSERT_TRUE(store->setDefaultSettings());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(names(reloaded()->AllSettingsList()), std::vector<std::string>{"Default"});
    EXPECT_EQ(readBytes(aside), c.bytes);
    std::filesystem::remove(aside);
  }
}

// A set as a newer version might write it: an entry of a kind this version does not know, and
// a known kind in a form it never wrote.
std::string setWithNewerLeaves(const std::string& name) {
  std::string set = toJsonText(namedSet(name));
  // pop_back removes the closing bracket of the set's JSON array; the two leaves appended become
  // entries 11 and 12 of the set, and the bracket is written again after them.
  set.pop_back();
  return set + R"(,{"k":"colour","v":{"rgb":[1,2,3]}},{"k":"decimal","v":"0.1","unit":"lot"}])";
}

TEST_F(Store, WhatThisVersionDoesNotKnowIsKeptAndWrittenBackUnchanged) {
  using Json = nlohmann::json;
  struct Case { const char* what; int version; };
  // Both passes read a set holding leaves this version does not know; the pass for version 1
  // checks a smaller file and then skips the rest of the loop.
  for (const Case& c : {Case{"a newer version", 3}, Case{"this version", 1}}) {
    SCOPED_TRACE(c.what);
    const std::string original = R"({"AllSettingsList":[)" + setWithNewerLeaves("Newer") +
                                 R"(],"Layouts":{"grid":[1,2.5,"x"]},)" +
                                 R"("TicketPartialCloseList":[[{"k":"int32","v":7}]],"version":)" +
                                 std::to_string(c.version) + "}";
    if (c.version == 1) {
      // This version wrote only known leaves in their own form; the newer form is damage here.
      const std::string oneUnknown = R"({"AllSettingsList":[[{"k":"text","v":"Newer"},)"
                                     R"({"k":"colour","v":{"rgb":[1,2,3]}}]],"Layouts":1})";
      // The file has no version field, and its set holds one leaf of an unknown kind. It reads
      // without a message, and a save writes back the leaf and Layouts as they were, adding an
      // empty ticket list and version 1.
      writeBytes(file_, oneUnknown);
      auto store = freshStore();
      store->Reload();
      ASSERT_TRUE(store->Save());
      EXPECT_TRUE(messages().empty());
      EXPECT_EQ(Json::parse(readBytes(file_)),
                Json::parse(R"({"AllSettingsList":[[{"k":"text","v":"Newer"},)"
                            R"({"k":"colour","v":{"rgb":[1,2,3]}}]],"Layouts":1,)"
                            R"("TicketPartialCloseList":[],"version":1})"));
      continue;
    }
    // Reload, then a save with one extra ticket, must give back the file as it was apart from that
    // ticket: the unknown leaves, the Layouts key and the version stay, and nothing is set aside.
    writeBytes(file_, original);
    auto store = freshStore();
    store->Reload();
    EXPECT_TRUE(messages().empty());
    const SettingsList sets = store->AllSettingsList();
    ASSERT_EQ(names(sets), std::vector<std::string>{"Newer"});
    EXPECT_EQ(SettingsSetReader(sets[0]).decimal(SettingsPosition::Tab1, 3), Decimal::fromDouble(0.1))
        << "what this version knows reads as ever";
    // The unknown kind is kept as an Unknown leaf; the decimal with an extra unit field is also
    // kept, but reading it as a decimal throws.
    EXPECT_EQ(sets[0].at(11).kind(), SettingsKind::Unknown);
    EXPECT_THROW(sets[0].at(12).toDecimal(), SettingsReadError);

    ASSERT_TRUE(addOneTicket(*store, 8));
    EXPECT_TRUE(messages().empty());
    Json expected = Json::parse(original);
    expected["TicketPartialCloseList"].push_back(Json::parse(R"([{"k":"int32","v":8}])"));
    EXPECT_EQ(Json::parse(readBytes(file_)), expected);
    EXPECT_TRUE(filesStartingWith(folder_, "settings.json.corrupt").empty());
  }
}

// A version 2 file whose set list is an object cannot be kept whole. Reload reports it, and from
// then on every save fails with its own message and leaves the file where it is, byte for byte.
TEST_F(Store, ANewerFileThisVersionCannotKeepWholeIsNeitherMovedNorOverwritten) {
  const std::string newer = R"({"AllSettingsList":{"byId":{}},"version":2})";
  writeBytes(file_, newer);
  auto store = freshStore();
  store->Reload();
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(contains(shown[0], "newer version (file version 2")) << shown[0];
  EXPECT_TRUE(contains(shown[0], "this version saves nothing to it")) << shown[0];

  // The change stays in memory even though the save fails.
  store->access().AllSettingsList().push_back(namedSet("Here"));
  EXPECT_FALSE(store->Save());
  EXPECT_FALSE(addOneTicket(*store, 5));
  shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(contains(shown[0], "newer version")) << shown[0];
  EXPECT_EQ(readBytes(file_), newer);
  EXPECT_TRUE(filesStartingWith(folder_, "settings.json.corrupt").empty());
  EXPECT_EQ(names(store->AllSettingsList()), std::vector<std::string>{"Here"})
      << "kept for a save once the file can be written";
}

// Two damaged files are set aside within one clock second: the second name gets -2 appended, and
// its message names that path.
TEST_F(Store, TwoUnreadableFilesInOneSecondKeepTheirOwnNames) {
  writeBytes(file_, "first");
  freshStore()->Reload();
  writeBytes(file_, "second");
  freshStore()->Reload();
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  const std::string aside = file_.string() + ".corrupt-20240102-103000";
  EXPECT_EQ(readBytes(aside), "first");
  EXPECT_EQ(readBytes(aside + "-2"), "second");
  EXPECT_TRUE(contains(shown[1], "\"" + aside + "-2\"")) << shown[1];
}

// A file damaged between two saves of this store is set aside by the second save, with one
// message, and that save then writes the store's own sets.
TEST_F(Store, AFileDamagedBeforeASaveIsKeptAsideByTheSave) {
  auto store = freshStore();
  store->setAllSettingsList({namedSet("Mine")});
  ASSERT_TRUE(store->Save());
  writeBytes(file_, "{\"AllSettingsList\": [");
  ASSERT_TRUE(store->Save());
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(readBytes(file_.string() + ".corrupt-20240102-103000"), "{\"AllSettingsList\": [");
  EXPECT_EQ(names(reloaded()->AllSettingsList()), std::vector<std::string>{"Mine"});
}

// With the file's folder removed, the save fails with a message naming the file, writes nothing
// and keeps the change; once the folder is back, the same save succeeds.
TEST_F(Store, SaveIntoARemovedFolderFailsAndKeepsTheChange) {
  auto store = freshStore();
  store->Reload();
  store->setAllSettingsList({namedSet("Kept")});
  std::filesystem::remove_all(file_.parent_path());

  EXPECT_FALSE(store->Save());
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(contains(shown[0], "could not be saved")) << shown[0];
  EXPECT_TRUE(contains(shown[0], "\"" + file_.string() + "\"")) << shown[0];
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(names(store->AllSettingsList()), std::vector<std::string>{"Kept"});

  std::filesystem::create_directories(file_.parent_path());
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(names(reloaded()->AllSettingsList()), std::vector<std::string>{"Kept"});
}

// The save prepares the new file at the .tmp name next to the old one. A folder at that name makes
// the save fail and leaves the old file's bytes unchanged.
TEST_F(Store, FailedSaveLeavesThePreviousFileIntact) {
  auto store = freshStore();
  store->setAllSettingsList({namedSet("Before")});
  ASSERT_TRUE(store->Save());
  const std::string before = readBytes(file_);

  // Nothing can be written where the new file is prepared.
  std::filesystem::create_directory(file_.string() + ".tmp");
  store->access().AllSettingsList().push_back(namedSet("After"));
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(readBytes(file_), before);
  ASSERT_EQ(messages().size(), 1u);

  std::filesystem::remove(file_.string() + ".tmp");
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(names(reloaded()->AllSettingsList()), (std::vector<std::string>{"Before", "After"}));
  // A successful save leaves no .tmp file behind.
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp")) << "no temporary file left";
}

// With a folder at the file's path, Reload reports that the file could not be read and sets
// nothing aside; a later save fails with one message and leaves the folder in place.
TEST_F(Store, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
  std::filesystem::create_directory(file_);
  auto store = freshStore();
  store->Reload();
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(contains(shown[0], "could not be read")) << shown[0];
  EXPECT_TRUE(store->AllSettingsList().empty());
  EXPECT_TRUE(filesStartingWith(file_.parent_path(), "settings.json.corrupt").empty());

  store->setAllSettingsList({namedSet("X")});
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file_));
}

// A store holding an unsaved ticket, whose save failed, is reloaded when another panel opens. It
// takes in the sets saved in the meantime and keeps its own ticket, which the next save writes.
TEST_F(Store, ReloadKeepsChangesWhoseSaveFailedAndTakesInTheFile) {
  auto shared = SettingsManager::forFile(file_, platform());
  shared->Reload();
  std::filesystem::remove_all(file_.parent_path());
  ASSERT_FALSE(addOneTicket(*shared, 41));
  // Drains the failed save's message so that later checks start with none.
  messages();
  std::filesystem::create_directories(file_.parent_path());

  // Meanwhile another process saves a set; then another panel of this process opens.
  auto other = freshStore();
  other->setAllSettingsList({namedSet("Elsewhere")});
  ASSERT_TRUE(other->Save());
  // forFile returns the shared object for the same path, so this Reload is the one that reaches
  // shared.
  SettingsManager::forFile(file_, platform())->Reload();

  EXPECT_EQ(names(shared->AllSettingsList()), std::vector<std::string>{"Elsewhere"});
  EXPECT_EQ(tickets(shared->TicketPartialCloseList()), std::vector<int>{41}) << "not lost";
  ASSERT_TRUE(shared->Save());
  auto fromDisk = reloaded();
  EXPECT_EQ(names(fromDisk->AllSettingsList()), std::vector<std::string>{"Elsewhere"});
  EXPECT_EQ(tickets(fromDisk->TicketPartialCloseList()), std::vector<int>{41});
}

// With nothing unsaved, Reload takes the file's order and contents as they are: both the swap and
// the edit made through the other store show up.
TEST_F(Store, ReloadWithoutChangesTakesTheFileAsItIs) {
  auto mine = freshStore();
  mine->setAllSettingsList({namedSet("S"), namedSet("T")});
  ASSERT_TRUE(mine->Save());
  auto other = reloaded();
  {
    auto access = other->access();
    std::swap(access.AllSettingsList()[0], access.AllSettingsList()[1]);
    access.AllSettingsList()[0].at(2).at(1) = 7;
    ASSERT_TRUE(access.Save());
  }
  mine->Reload();
  const SettingsList sets = mine->AllSettingsList();
  EXPECT_EQ(names(sets), (std::vector<std::string>{"T", "S"}));
  EXPECT_EQ(sets[0].at(2).at(1), SettingsValue(7));
}

// A factory set whose save fails stays in memory as Default, and its message starts with
// "exception: ".
TEST_F(Store, FactorySetWhoseSaveFailsStaysInMemory) {
  auto store = freshStore();
  store->Reload();
  std::filesystem::remove_all(file_.parent_path());
  EXPECT_FALSE(store->setDefaultSettings());
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("exception: ")) << shown[0];
  EXPECT_EQ(names(store->AllSettingsList()), std::vector<std::string>{"Default"});
}

// The dialog handler tries to take the lock. The test expects the one message to arrive only after
// Reload has released the lock, so the handler finds the store free.
TEST_F(Store, MessagesWaitUntilTheLockIsReleased) {
  auto store = freshStore();
  std::vector<bool> storeFreeDuringMessage;
  env().dialogs.answerWith([&](const MessageRequest&) {
    try {
      store->access();
      storeFreeDuringMessage.push_back(true);
    } catch (const std::logic_error&) {
      storeFreeDuringMessage.push_back(false);
    }
    return MessageAnswer::Ok;
  });
  writeBytes(file_, "garbage");
  store->Reload();
  EXPECT_EQ(storeFreeDuringMessage, std::vector<bool>{true});
  env().dialogs.answerWith(nullptr);
}

// Save takes the lock itself, so calling it while this thread holds an access throws
// std::logic_error instead of waiting.
TEST_F(Store, OneThreadCannotLockTheStoreTwice) {
  auto store = freshStore();
  auto access = store->access();
  EXPECT_THROW(store->Save(), std::logic_error);
}

// forFile returns one object per file: a path with a "." component gives the same object, and
// another file gives a different one. forUser returns the settings.json object once the folders'
// root is the fixture folder.
TEST_F(Store, EveryPanelOfAProcessSharesOneStoreObjectPerFile) {
  auto first = SettingsManager::forFile(file_, platform());
  auto second = SettingsManager::forFile(file_.parent_path() / "." / "settings.json", platform());
  auto other = SettingsManager::forFile(file_.parent_path() / "other.json", platform());
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);

  first->Reload();
  first->access().AllSettingsList().push_back(namedSet("Shared"));
  EXPECT_EQ(names(second->AllSettingsList()), std::vector<std::string>{"Shared"});

  env().folders.setRoot(folder_);
  EXPECT_EQ(SettingsManager::forUser(platform()), first) << "the user's file is settings.json";
}

// Four threads each use the object forFile returns for the same file. Two add 20 sets each, two
// add 20 ticket entries each, and each saves after every addition; all 40 names and all 40 tickets
// must be on disk exactly once.
TEST_F(Store, PanelsSavingAtOnceInOneProcessLoseNothing) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  constexpr int kEach = 20;
  auto sets = [&](const std::string& prefix) {
    auto mine = SettingsManager::forFile(file_, platform());
    for (int i = 0; i < kEach; ++i) {
      auto access = mine->access();
      access.AllSettingsList().push_back(namedSet(prefix + std::to_string(i)));
      EXPECT_TRUE(access.Save());
    }
  };
  auto entries = [&](int first) {
    auto mine = SettingsManager::forFile(file_, platform());
    for (int i = 0; i < kEach; ++i) {
      auto access = mine->access();
      access.TicketPartialCloseList().push_back(ticketEntry({first + i, i}));
      EXPECT_TRUE(access.Save());
    }
  };
  std::thread a(sets, "a"), b(sets, "b"), c(entries, 1000), d(entries, 2000);
  a.join();
  b.join();
  c.join();
  d.join();

  auto fromDisk = reloaded();
  const auto storedNames = names(fromDisk->AllSettingsList());
  const auto storedTickets = tickets(fromDisk->TicketPartialCloseList());
  EXPECT_EQ(storedNames.size(), 2u * kEach);
  EXPECT_EQ(std::set<std::string>(storedNames.begin(), storedNames.end()).size(), 2u * kEach);
  EXPECT_EQ(std::set<int>(storedTickets.begin(), storedTickets.end()).size(), 2u * kEach);
  EXPECT_EQ(storedTickets.size(), 2u * kEach);
  EXPECT_TRUE(messages().empty());
}

// Each process adds its own sets and ticket entries, saving after every one.
int addAndSave(const std::filesystem::path& file, const Platform& platform,
               const std::string& prefix, int firstTicket, int count) {
  // Returns 1 at the first failed save and 0 otherwise, so the result can serve as a process exit
  // code.
  auto store = SettingsManager::forFile(file, platform);
  store->Reload();
  for (int i = 0; i < count; ++i) {
    auto access = store->access();
    access.AllSettingsList().push_back(namedSet(prefix + std::to_string(i)));
    access.TicketPartialCloseList().push_back(ticketEntry({firstTicket + i, i % 3}));
    if (!access.Save()) return 1;
  }
  return 0;
}

TEST_F(Store, TwoProcessesSavingAtOnceLoseNothing) {
  constexpr int kEach = 25;
  // fork gives a second process on the same file; the child and the parent then add their own sets
  // and tickets at the same time.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // In the child, fork returned 0; _exit ends it at once, without running the test framework's
  // teardown or exit handlers in the copy.
  if (child == 0) {
    // No gtest in the child: its verdict is its exit code.
    ::_exit(addAndSave(file_, platform(), "child-", 5000, kEach));
  }
  const int parentResult = addAndSave(file_, platform(), "parent-", 7000, kEach);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save failed in the child";
  EXPECT_EQ(parentResult, 0);

  auto fromDisk = reloaded();
  const auto storedNames = names(fromDisk->AllSettingsList());
  const auto storedTickets = tickets(fromDisk->TicketPartialCloseList());
  std::set<std::string> expectedNames;
  std::set<int> expectedTickets;
  // The expected contents: child-0 to child-24 with tickets 5000 to 5024, and parent-0 to
  // parent-24 with 7000 to 7024.
  for (int i = 0; i < kEach; ++i) {
    expectedNames.insert("child-" + std::to_string(i));
    expectedNames.insert("parent-" + std::to_string(i));
    expectedTickets.insert(5000 + i);
    expectedTickets.insert(7000 + i);
  }
  EXPECT_EQ(storedNames.size(), expectedNames.size()) << "no set twice";
  EXPECT_EQ(std::set<std::string>(storedNames.begin(), storedNames.end()), expectedNames);
  EXPECT_EQ(storedTickets.size(), expectedTickets.size()) << "no entry twice";
  EXPECT_EQ(std::set<int>(storedTickets.begin(), storedTickets.end()), expectedTickets);
}

// Two store objects on one file stand for two processes, one step at a time.
class Merge : public StoreFixture {
 protected:
  // Seeds the file with S and T, both with marker 1, and ticket 7, then reloads two separate
  // objects from it. Each test changes one, saves it, then works with the other, which has not
  // seen that change.
  void SetUp() override {
    auto seed = freshStore();
    seed->setAllSettingsList({namedSet("S", 1), namedSet("T", 1)});
    seed->setTicketPartialCloseList({ticketEntry({7, 0})});
    ASSERT_TRUE(seed->Save());
    a_ = reloaded();
    b_ = reloaded();
  }
  std::shared_ptr<SettingsManager> a_, b_;
};

// Both sides add a set and a ticket. B saves later and ends with S, T, then its own Y, then A's X;
// among the tickets, its own 2 comes before A's 1, after the shared 7.
TEST_F(Merge, AdditionsOnBothSidesAreKept) {
  {
    auto access = a_->access();
    access.AllSettingsList().push_back(namedSet("X"));
    access.TicketPartialCloseList().push_back(ticketEntry({1}));
    ASSERT_TRUE(access.Save());
  }
  {
    auto access = b_->access();
    access.AllSettingsList().push_back(namedSet("Y"));
    access.TicketPartialCloseList().push_back(ticketEntry({2, 4}));
    ASSERT_TRUE(access.Save());
    EXPECT_EQ(names(access.AllSettingsList()), (std::vector<std::string>{"S", "T", "Y", "X"}))
        << "the saving side sees the other's sets from then on";
  }
  auto fromDisk = reloaded();
  EXPECT_EQ(names(fromDisk->AllSettingsList()), (std::vector<std::string>{"S", "T", "Y", "X"}));
  EXPECT_EQ(tickets(fromDisk->TicketPartialCloseList()), (std::vector<int>{7, 2, 1}));
}

// A deletes S and clears the tickets; B, which still holds both, adds Y. The deletions stay,
// because B changed neither S nor ticket 7.
TEST_F(Merge, DeletionsStayDeleted) {
  {
    auto access = a_->access();
    access.AllSettingsList().erase(access.AllSettingsList().begin());
    access.TicketPartialCloseList().clear();
    ASSERT_TRUE(access.Save());
  }
  b_->access().AllSettingsList().push_back(namedSet("Y"));
  ASSERT_TRUE(b_->Save());
  auto fromDisk = reloaded();
  EXPECT_EQ(names(fromDisk->AllSettingsList()), (std::vector<std::string>{"T", "Y"}));
  EXPECT_TRUE(fromDisk->TicketPartialCloseList().empty());
}

TEST_F(Merge, ApplyingASetElsewhereKeepsTheOtherSidesEdits) {
  // A edits S's contents; B then applies T, which rewrites every current flag.
  a_->access().AllSettingsList()[0].at(2).at(1) = 42;
  ASSERT_TRUE(a_->Save());
  {
    // B's save writes a flag on every set but changes no other entry of S, so A's edit to S stays
    // while B's flags are taken.
    auto access = b_->access();
    access.AllSettingsList()[0].at(4) = false;
    access.AllSettingsList()[1].at(4) = true;
    ASSERT_TRUE(access.Save());
  }
  const SettingsList sets = reloaded()->AllSettingsList();
  ASSERT_EQ(names(sets), (std::vector<std::string>{"S", "T"}));
  EXPECT_EQ(sets[0].at(2).at(1), SettingsValue(42)) << "A's edit survives";
  EXPECT_EQ(sets[0].at(4), SettingsValue(false)) << "B's flags win";
  EXPECT_EQ(sets[1].at(4), SettingsValue(true));
  EXPECT_EQ(currentSettingsIndex(sets), 1u);
}

TEST_F(Merge, TheSetChosenLastIsTheOnlyOneFlagged) {
  // Each step: which side chooses which set (by name), and the flags on disk afterwards.
  struct Step { char side; const char* chosen; std::vector<bool> flagsAfter; };
  const Step steps[] = {
      {'a', "T", {false, true}},
      {'b', "S", {true, false}},   // b never saw a's choice
      {'a', "T", {false, true}},   // a chooses again what it chose before
      {'b', "T", {false, true}},
      {'a', "S", {true, false}},
  };
  // Each step takes the lock on one side, flags the named set through flagCurrent and saves; the
  // flags on disk must follow the latest choice, whatever that side saw before.
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(1, step.side) + " chooses " + step.chosen);
    auto& store = step.side == 'a' ? a_ : b_;
    auto access = store->access();
    // settingsIndex finds the set by name in this side's own list.
    access.flagCurrent(settingsIndex(access.AllSettingsList(), step.chosen));
    ASSERT_TRUE(access.Save());
    std::vector<bool> flags;
    for (const auto& set : reloaded()->AllSettingsList()) flags.push_back(set.at(4).toFlag());
    EXPECT_EQ(flags, step.flagsAfter);
  }
}

// A adds New and flags it; B, which never saw New, flags S. B's choice is the later one, so New
// loses its flag, as T does.
TEST_F(Merge, ASetAddedElsewhereLosesItsFlagToTheSetChosenHere) {
  {
    auto access = a_->access();
    access.AllSettingsList().push_back(namedSet("New"));
    access.flagCurrent(2);
    ASSERT_TRUE(access.Save());
  }
  {
    auto access = b_->access();
    access.flagCurrent(0);
    ASSERT_TRUE(access.Save());
  }
  const SettingsList sets = reloaded()->AllSettingsList();
  ASSERT_EQ(names(sets), (std::vector<std::string>{"S", "T", "New"}));
  EXPECT_EQ(sets[0].at(4), SettingsValue(true));
  EXPECT_EQ(sets[1].at(4), SettingsValue(false));
  EXPECT_EQ(sets[2].at(4), SettingsValue(false));
}

// Both sides change T's marker; the later save, B's 20, is the one kept.
TEST_F(Merge, ASetChangedOnBothSidesTakesTheSavingSidesVersion) {
  a_->access().AllSettingsList()[1].at(2).at(1) = 10;
  ASSERT_TRUE(a_->Save());
  b_->access().AllSettingsList()[1].at(2).at(1) = 20;
  ASSERT_TRUE(b_->Save());
  EXPECT_EQ(reloaded()->AllSettingsList()[1].at(2).at(1), SettingsValue(20));
}

// A deletes S; B, not knowing this, changes S's marker. The changed S survives, at its old place
// at the front.
TEST_F(Merge, ASetChangedHereSurvivesItsDeletionThere) {
  {
    auto access = a_->access();
    access.AllSettingsList().erase(access.AllSettingsList().begin());
    ASSERT_TRUE(access.Save());
  }
  b_->access().AllSettingsList()[0].at(2).at(1) = 99;
  ASSERT_TRUE(b_->Save());
  const SettingsList sets = reloaded()->AllSettingsList();
  ASSERT_EQ(names(sets), (std::vector<std::string>{"S", "T"}));
  EXPECT_EQ(sets[0].at(2).at(1), SettingsValue(99));
}

// A replaces the entry for ticket 7 with one for ticket 8; B, which still has 7, adds 20. The
// result holds 20 and the replacement once each, and B's copy of 7 does not come back.
TEST_F(Merge, AMovedTicketEntryIsNotDuplicated) {
  {
    auto access = a_->access();
    access.TicketPartialCloseList()[0] = ticketEntry({8, 0, 1});
    ASSERT_TRUE(access.Save());
  }
  b_->access().TicketPartialCloseList().push_back(ticketEntry({20}));
  ASSERT_TRUE(b_->Save());
  const SettingsList entries = reloaded()->TicketPartialCloseList();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], ticketEntry({20}));
  EXPECT_EQ(entries[1], ticketEntry({8, 0, 1}));
}

// Both stores see an empty file and both create the factory set. The file ends with one Default,
// the one from the later save, which its Time entry identifies.
TEST_F(Store, TwoProcessesOpeningAnEmptyStoreCreateOneDefault) {
  auto a = freshStore();
  auto b = freshStore();
  a->Reload();
  b->Reload();
  ASSERT_TRUE(a->AllSettingsList().empty() && b->AllSettingsList().empty());
  ASSERT_TRUE(a->setDefaultSettings());
  env().clock.setLocalNow({2024, 1, 2, 10, 31, 0});
  ASSERT_TRUE(b->setDefaultSettings());
  const SettingsList sets = reloaded()->AllSettingsList();
  EXPECT_EQ(names(sets), std::vector<std::string>{"Default"});
  EXPECT_EQ(sets[0].at(8).at(1).toDateTime(), (LocalDateTime{2024, 1, 2, 10, 31, 0}))
      << "the later save's set";
}

// A message box that throws does not end Reload: the message is still counted, and the store goes
// on to save.
TEST_F(Store, AFailingMessageBoxDoesNotEscapeTheStore) {
  env().dialogs.answerWith([](const MessageRequest&) -> MessageAnswer {
    throw std::runtime_error("no desktop");
  });
  writeBytes(file_, "garbage");
  auto store = freshStore();
  EXPECT_NO_THROW(store->Reload());
  env().dialogs.answerWith(nullptr);
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_TRUE(store->Save()) << "the store goes on working";
}

// With the other side equal to base, the merge returns mine unchanged: a deletion, an addition, a
// cleared flag and an extra ticket value, even though base holds two sets named A and two entries
// for ticket 1.
TEST(SettingsMerge, WithNoOtherWriterTheResultIsExactlyMine) {
  const SettingsDocument base{SettingsList{namedSet("A"), namedSet("B"), namedSet("A", 2)},
                              SettingsList{ticketEntry({1, 0}), ticketEntry({1, 5})},
                              kSettingsFormatVersion,
                              {}};
  SettingsDocument mine = base;
  mine.AllSettingsList.erase(mine.AllSettingsList.begin());
  mine.AllSettingsList.push_back(namedSet("C"));
  mine.AllSettingsList[0].at(4) = false;
  mine.TicketPartialCloseList[1].list().push_back(6);
  const SettingsDocument merged = mergeSettings(base, mine, base);
  EXPECT_EQ(SettingsValue(merged.AllSettingsList), SettingsValue(mine.AllSettingsList));
  EXPECT_EQ(SettingsValue(merged.TicketPartialCloseList),
            SettingsValue(mine.TicketPartialCloseList));
}

}  // namespace
}  // namespace ztm::testing
