// The values the host reads for its own position management, and the partial-close ticket
// bookkeeping kept in the store.

#include "management/LiveRecord.h"
#include "management/PartialClose.h"
#include "management/PartialCloseTickets.h"
#include "management/SLTPManagement.h"
#include "management/TimeManagement.h"
#include "settings/SettingsDefaults.h"
#include "support/StoreFixture.h"

#include <thread>

namespace ztm::testing {
namespace {

// The same moment builds the factory set and TimeManagement::factoryDefaults, so a record read
// from the set can equal the defaults.
const LocalDateTime kMade{2024, 1, 2, 10, 30, 0};

SettingsValue factorySet() { return buildDefaultSettingsSet(kMade, "C:\\Docs\\ZelvanTradeManager"); }

// The factory record has every rule off, so type 0 answers 0 for each value. Types in range still
// report the stored numbers: trailing 100, 100 and 1, break-even 50 and 0, SL -100, TP 100. Any
// type outside a value's range, down to INT_MIN, gives 0.
TEST(SLTPManagement, FactorySetGivesTheFactoryAnswers) {
  const SettingsValue set = factorySet();
  const SLTPManagement record = SLTPManagement::fromSettings(SettingsSetReader(set));
  EXPECT_EQ(record, SLTPManagement::factoryDefaults());

  struct Case { int type; int ts; int be; double sl; double tp; };
  const Case cases[] = {
      {0, 0, 0, 0.0, 0.0},       {1, 100, 50, -100.0, 100.0}, {2, 100, 0, 0.0, 0.0},
      {3, 1, 0, 0.0, 0.0},       {4, 0, 0, 0.0, 0.0},         {-1, 0, 0, 0.0, 0.0},
      {-2147483647 - 1, 0, 0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getTSValue(record, c.type), c.ts) << c.type;
    EXPECT_EQ(getBEValue(record, c.type), c.be) << c.type;
    EXPECT_EQ(getGlobalSLValue(record, c.type), c.sl) << c.type;
    EXPECT_EQ(getGlobalTPValue(record, c.type), c.tp) << c.type;
  }
}

// Types follow the constructor's arguments in order. Trailing has its flag as type 0 and three
// numbers as types 1 to 3, break-even has its flag and two numbers, and SL and TP each have a flag
// and one value.
TEST(SLTPManagement, ValuesAreReportedWhetherOrNotTheirRuleIsOn) {
  const SLTPManagement on(true, 120, 80, 5, true, 60, 10, true, -250.5, true, 300.25);
  EXPECT_EQ(getTSValue(on, 0), 1);
  EXPECT_EQ(getTSValue(on, 1), 120);
  EXPECT_EQ(getTSValue(on, 2), 80);
  EXPECT_EQ(getTSValue(on, 3), 5);
  EXPECT_EQ(getBEValue(on, 0), 1);
  EXPECT_EQ(getBEValue(on, 1), 60);
  EXPECT_EQ(getBEValue(on, 2), 10);
  EXPECT_EQ(getGlobalSLValue(on, 0), 1.0);
  EXPECT_EQ(getGlobalSLValue(on, 1), -250.5);
  EXPECT_EQ(getGlobalTPValue(on, 0), 1.0);
  EXPECT_EQ(getGlobalTPValue(on, 1), 300.25);

  SLTPManagement off = on;
  off.TSon = off.BEon = off.GlobalSLon = off.GlobalTPon = false;
  EXPECT_EQ(getTSValue(off, 0), 0);
  EXPECT_EQ(getTSValue(off, 1), 120) << "trailing off still reports its start";
  EXPECT_EQ(getGlobalSLValue(off, 0), 0.0);
  EXPECT_EQ(getGlobalSLValue(off, 1), -250.5);
  EXPECT_EQ(SLTPManagement(), SLTPManagement(false, 0, 0, 0, false, 0, 0, false, 0, false, 0));
}

// The record sits at index 5 of the set as an eleven-element list in constructor order, with
// integers printed with i and decimals with f.
TEST(SLTPManagement, ListWrittenAndReadBackWithPresetDecimals) {
  const SLTPManagement record(true, 120, 80, 5, false, 60, 10, true, -250.5, false, 300.25);
  SettingsValue set = factorySet();
  set.at(5) = record.toSettingsList();
  EXPECT_EQ(set.at(5).ToString(),
            "[true, 120i, 80i, 5i, false, 60i, 10i, true, -250.5f, false, 300.25f]");
  EXPECT_EQ(SLTPManagement::fromSettings(SettingsSetReader(set)), record);

  // A set whose numbers are the decimals of number boxes reads the same.
  set.at(5) = SettingsList{true, *Decimal::parse("120"), *Decimal::parse("80.0"), 5, false,
                           60, 10, 1, *Decimal::parse("-250.50"), 0, *Decimal::parse("300.25")};
  // The decimals 120, 80.0, -250.50 and 300.25 and the flags given as 1 and 0 read back as the
  // same record.
  EXPECT_EQ(SLTPManagement::fromSettings(SettingsSetReader(set)), record);

  // Text in a number's place is not converted: "80" makes the read throw SettingsReadError.
  set.at(5).at(2) = "80";
  EXPECT_THROW(SLTPManagement::fromSettings(SettingsSetReader(set)), SettingsReadError);
}

TimeManagement timed(LocalDateTime day, std::string hour) {
  return {true, day, hour, true, day, hour, true, day, hour};
}

// The factory set keeps every closing time off, so each type answers empty, including 3 and -1.
TEST(TimeManagement, FactorySetReportsNothing) {
  const SettingsValue set = factorySet();
  const TimeManagement record = TimeManagement::fromSettings(SettingsSetReader(set));
  EXPECT_EQ(record, TimeManagement::factoryDefaults(kMade));
  for (int type : {0, 1, 2, 3, -1}) EXPECT_EQ(getTimeToCloseBuySell(record, type), "") << type;
}

TEST(TimeManagement, MomentIsTheDayShiftedByTheHourText) {
  struct Case { LocalDateTime day; const char* hour; const char* moment; };
  // The moment is the day plus the hour text as a duration, printed as YYYY.MM.DD HH:MM:SS with
  // zero padding. A one-digit hour with no seconds and surrounding spaces are accepted. 2024.12.31
  // 13:00 plus 12 hours gives 2025.01.01 01:00:00, and 28 February 23:00 plus one hour gives the
  // 29th in 2024 but 1 March in 2023.
  const Case cases[] = {
      {{2024, 12, 31, 0, 0, 0}, "23:59:59", "2024.12.31 23:59:59"},
      {{2024, 6, 1, 0, 0, 0}, "00:00:00", "2024.06.01 00:00:00"},
      {{2024, 6, 1, 0, 0, 0}, "07:30:00", "2024.06.01 07:30:00"},
      {{2024, 6, 1, 0, 0, 0}, "7:30", "2024.06.01 07:30:00"},
      {{2024, 6, 1, 0, 0, 0}, " 07:30:05 ", "2024.06.01 07:30:05"},
      // A day that carries a time of day is shifted by the whole duration.
      {{2024, 1, 2, 10, 30, 0}, "12:00:00", "2024.01.02 22:30:00"},
      {{2024, 12, 31, 13, 0, 0}, "12:00:00", "2025.01.01 01:00:00"},
      {{2024, 2, 28, 23, 0, 0}, "01:00:00", "2024.02.29 00:00:00"},
      {{2023, 2, 28, 23, 0, 0}, "01:00:00", "2023.03.01 00:00:00"},
      {{1, 1, 1, 0, 0, 0}, "00:00:01", "0001.01.01 00:00:01"},
  };
  for (const auto& c : cases) {
    const TimeManagement record = timed(c.day, c.hour);
    for (int type : {0, 1, 2}) {
      EXPECT_EQ(getTimeToCloseBuySell(record, type), c.moment) << c.hour << " type " << type;
    }
    EXPECT_EQ(getTimeToCloseBuySell(record, 3), "");
    EXPECT_EQ(getTimeToCloseBuySell(record, -1), "");
  }
}

// Type 1's flag is off, so it answers empty even though its day and hour are valid. Types 0 and 2
// each use only their own day and hour.
TEST(TimeManagement, EachTypeTakesItsOwnFlagDayAndHour) {
  const TimeManagement record(true, {2024, 3, 1, 0, 0, 0}, "01:00:00", false,
                              {2024, 3, 2, 0, 0, 0}, "02:00:00", true, {2024, 3, 3, 0, 0, 0},
                              "03:00:00");
  EXPECT_EQ(getTimeToCloseBuySell(record, 0), "2024.03.01 01:00:00");
  EXPECT_EQ(getTimeToCloseBuySell(record, 1), "");
  EXPECT_EQ(getTimeToCloseBuySell(record, 2), "2024.03.03 03:00:00");
}

TEST(TimeManagement, UnreadableHoursAndDaysFail) {
  // Each of these is refused with invalid_argument, including one-digit minutes or seconds and a
  // three-digit hour. A one-digit hour, as in "7:30", is still accepted.
  const char* hours[] = {"", "12", "24:00:00", "12:60:00", "12:00:60", "12:0:00",
                         "12:00:0", "ab:cd:ef", "-1:00:00", "12:00:00:00", "123:00:00"};
  for (const char* hour : hours) {
    EXPECT_THROW(getTimeToCloseBuySell(timed({2024, 6, 1, 0, 0, 0}, hour), 0), std::invalid_argument)
        << hour;
  }
  // 30 February is no real day, and 9999.12.31 23:00 plus one hour runs past year 9999. Both throw
  // out_of_range.
  EXPECT_THROW(getTimeToCloseBuySell(timed({2024, 2, 30, 0, 0, 0}, "00:00:00"), 1), std::out_of_range);
  EXPECT_THROW(getTimeToCloseBuySell(timed({9999, 12, 31, 23, 0, 0}, "01:00:00"), 2),
               std::out_of_range);
  // With every flag off, no hour text is read, so the default record's absent hours raise nothing.
  EXPECT_EQ(getTimeToCloseBuySell(TimeManagement(), 0), "") << "the empty record is off";
  // Setting only openBuyOn makes type 1 read its absent hour text, which throws, so type 1 follows
  // openBuyOn.
  TimeManagement emptyButOn;
  emptyButOn.openBuyOn = true;
  EXPECT_THROW(getTimeToCloseBuySell(emptyButOn, 1), std::invalid_argument)
      << "an absent hour text cannot be read";
}

// Stored at index 8 as nine elements: the flag, day and hour of each type in turn.
TEST(TimeManagement, ListWrittenAndReadBack) {
  const TimeManagement record(true, {2024, 3, 1, 0, 0, 0}, "01:00:00", false,
                              {2024, 3, 2, 0, 0, 0}, "02:00:00", true, {2024, 3, 3, 0, 0, 0},
                              "03:00:00");
  SettingsValue set = factorySet();
  set.at(8) = record.toSettingsList();
  EXPECT_EQ(TimeManagement::fromSettings(SettingsSetReader(set)), record);
  // A day given as ISO text is refused with SettingsReadError.
  set.at(8).at(1) = "2024-03-01T00:00:00";
  EXPECT_THROW(TimeManagement::fromSettings(SettingsSetReader(set)), SettingsReadError);
}

// The factory pair, TP at 100 and SL at -100 with 50 percent each, is off, so its text is empty,
// like that of no levels.
TEST(PartialClose, LevelTexts) {
  EXPECT_EQ(factoryPartialCloses(),
            PartialCloseList({PartialClose(false, "TP", 100, 50), PartialClose(false, "SL", -100, 50)}));
  EXPECT_EQ(getPartialCloseList(factoryPartialCloses()), "");
  EXPECT_EQ(getPartialCloseList({}), "");

  // Each level that is on gives pips:percent, joined by ";" in list order. Off levels are skipped
  // wherever they stand, the side never appears, and numbers print as 12.5:33.25.
  struct Case { PartialCloseList levels; const char* text; };
  const Case cases[] = {
      {{PartialClose(true, "TP", 100, 50), PartialClose(false, "SL", -100, 50),
        PartialClose(true, "SL", -200, 25)},
       "100:50;-200:25"},
      {{PartialClose(false, "TP", 1, 1), PartialClose(true, "TP", 30, 10)}, "30:10"},
      {{PartialClose(true, "TP", 30, 10), PartialClose(false, "TP", 1, 1)}, "30:10"},
      {{PartialClose(false, "TP", 1, 1), PartialClose(true, "SL", 0, 100),
        PartialClose(false, "TP", 1, 1), PartialClose(true, "TP", 12.5, 33.25)},
       "0:100;12.5:33.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(getPartialCloseList(c.levels), c.text);

  // ToString gives True or False, then the percent, then the pips, which is the reverse of the
  // pips:percent text.
  EXPECT_EQ(PartialClose(true, "TP", 100, 50).ToString(), "True 50 100");
  EXPECT_EQ(PartialClose(false, "SL", -100, 50).ToString(), "False 50 -100");
  EXPECT_EQ(PartialClose(true, "SL", -100, 50).getMt4StringFormat(), "-100:50");
  EXPECT_EQ(PartialClose(false, "SL", -100, 50).getMt4StringFormat(), "");
  const PartialClose level(true, "TP", 40, 60);
  EXPECT_EQ(level.pips, 40);
  EXPECT_EQ(level.percent, 60) << "the constructor takes points before percent";
}

// Levels live at index 6 as [flag, side, pips, percent], and the integer arguments 100 and 50 are
// stored as decimals.
TEST(PartialClose, ListWrittenAndReadBack) {
  const SettingsValue factory = factorySet();
  EXPECT_EQ(partialClosesFromSettings(SettingsSetReader(factory)), factoryPartialCloses());

  const PartialCloseList levels{PartialClose(true, "TP", 100, 50),
                                PartialClose(true, "SL", -200, 25)};
  SettingsValue set = factorySet();
  set.at(6) = partialClosesToSettingsList(levels);
  EXPECT_EQ(set.at(6).ToString(), "[[true, \"TP\", 100f, 50f], [true, \"SL\", -200f, 25f]]");
  EXPECT_EQ(partialClosesFromSettings(SettingsSetReader(set)), levels);

  set.at(6) = SettingsList{};
  EXPECT_TRUE(partialClosesFromSettings(SettingsSetReader(set)).empty()) << "no level at all";

  set.at(6) = partialClosesToSettingsList(levels);
  // A number in the second level's side slot fails the read, and the message starts with the path
  // to it: set index 6, level 1.
  set.at(6).at(1).at(1) = 5;
  try {
    partialClosesFromSettings(SettingsSetReader(set));
    ADD_FAILURE() << "a number was read as the side text";
  } catch (const SettingsReadError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("[6][1]: ")) << e.what();
  }
}

// get returns a handle that keeps the record current at the time of the call. After replace, the
// old handle still shows the empty record, while a new get shows the factory trailing start of
// 100.
TEST(LiveRecord, ReadersKeepTheWholeRecordTheyTook) {
  LiveRecord<SLTPManagement> live;
  EXPECT_EQ(*live.get(), SLTPManagement()) << "starts as the empty record";
  auto before = live.get();
  live.replace(SLTPManagement::factoryDefaults());
  EXPECT_EQ(*before, SLTPManagement()) << "a snapshot outlives a replace";
  EXPECT_EQ(getTSValue(*live.get(), 1), 100);
}

TEST(LiveRecord, ReplacedWholeWhileRead) {
  // Two records whose fields all differ: a reader must never see a mix.
  const SLTPManagement a(false, 1, 1, 1, false, 1, 1, false, 1, false, 1);
  const SLTPManagement b(true, 2, 2, 2, true, 2, 2, true, 2, true, 2);
  LiveRecord<SLTPManagement> live(a);
  std::atomic<bool> stop{false};
  // The writer alternates b and a 2000 times and then sets stop. The reader takes snapshots until
  // stop is set and counts any snapshot equal to neither record.
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) live.replace(i % 2 ? a : b);
    stop = true;
  });
  int mixed = 0;
  while (!stop) {
    auto snapshot = live.get();
    if (!(*snapshot == a) && !(*snapshot == b)) ++mixed;
  }
  writer.join();
  EXPECT_EQ(mixed, 0);
}

using Tickets = StoreFixture;

// An entry is a ticket followed by its completed levels. No entry for 100 exists yet, so the add
// creates [101, 0].
TEST_F(Tickets, AnEntryFollowsItsPositionFromTicketToTicket) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  EXPECT_EQ(getPartialCloseTicketsList(*store), "");

  ASSERT_TRUE(addCompletedPartialClose(*store, 100, 101, 0, true));
  EXPECT_EQ(SettingsValue(store->TicketPartialCloseList()).ToString(), "[[101i, 0i]]");
  EXPECT_EQ(SettingsValue(reloaded()->TicketPartialCloseList()).ToString(), "[[101i, 0i]]")
      << "written at once";

  // The entry is renamed to 102 and gains level 1, so 101 no longer answers.
  ASSERT_TRUE(addCompletedPartialClose(*store, 101, 102, 1, true));
  EXPECT_EQ(SettingsValue(reloaded()->TicketPartialCloseList()).ToString(), "[[102i, 0i, 1i]]");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 102), "0;1");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 101), "");
  EXPECT_EQ(getPartialCloseTicketsList(*store), "102");

  // With the flag false the entry moves to 103, but level 7 is not added.
  ASSERT_TRUE(addCompletedPartialClose(*store, 102, 103, 7, false));
  EXPECT_EQ(getCompletedPartialCloseList(*store, 103), "0;1") << "moved without a level";
  EXPECT_TRUE(messages().empty());
}

TEST_F(Tickets, AMoveWithoutALevelMakesAnEmptyEntry) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(addCompletedPartialClose(*store, 5, 6, 3, false));
  EXPECT_EQ(SettingsValue(reloaded()->TicketPartialCloseList()).ToString(), "[[6i]]");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 6), "");
  EXPECT_EQ(getPartialCloseTicketsList(*store), "6");
}

// The entry made for 501 came first and keeps its place when renamed to 510, so 510 is listed
// before 503.
TEST_F(Tickets, TicketsListedInTheOrderTheirEntriesWereMade) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(addCompletedPartialClose(*store, 500, 501, 0, true));
  ASSERT_TRUE(addCompletedPartialClose(*store, 600, 503, 2, true));
  ASSERT_TRUE(addCompletedPartialClose(*store, 501, 510, 1, true));
  EXPECT_EQ(getPartialCloseTicketsList(*store), "510;503");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 510), "0;1");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 503), "2");
  EXPECT_EQ(getCompletedPartialCloseList(*store, -1), "");
}

TEST_F(Tickets, RemovingDropsTheEntryAndSaves) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(addCompletedPartialClose(*store, 1, 501, 0, true));
  ASSERT_TRUE(addCompletedPartialClose(*store, 2, 503, 1, true));
  ASSERT_TRUE(removeTicketFromPartialCloseList(*store, 501));
  EXPECT_EQ(getPartialCloseTicketsList(*store), "503");
  EXPECT_EQ(SettingsValue(reloaded()->TicketPartialCloseList()).ToString(), "[[503i, 1i]]");
}

TEST_F(Tickets, RemovingAnUnknownTicketWritesNothing) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(addCompletedPartialClose(*store, 1, 501, 0, true));
  // A save would keep this unreadable file aside and say so; nothing must happen to it.
  writeBytes(file_, "not a settings file");
  // No entry has ticket 999, so the call returns false and no save is tried. That is why the bytes
  // stay unchanged, no message appears and no .corrupt copy is made.
  EXPECT_FALSE(removeTicketFromPartialCloseList(*store, 999));
  EXPECT_EQ(readBytes(file_), "not a settings file");
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(filesStartingWith(file_.parent_path(), "settings.json.corrupt").empty());
  EXPECT_EQ(getPartialCloseTicketsList(*store), "501");
}

// With the directory gone, both reads answer from memory and create nothing on disk.
TEST_F(Tickets, ReadingNeverTouchesTheFile) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  ASSERT_TRUE(addCompletedPartialClose(*store, 1, 501, 4, true));
  std::filesystem::remove_all(file_.parent_path());
  EXPECT_EQ(getPartialCloseTicketsList(*store), "501");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 501), "4");
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(std::filesystem::exists(file_.parent_path()));
}

// Two entries share ticket 7. Each operation uses only the first: the read gives "1", and the add
// renames it to 8 and appends 3 in place, leaving [7, 2] to answer next. The remove likewise drops
// only the first.
TEST_F(Tickets, EveryOperationActsOnTheFirstOfTwoEntriesWithOneTicket) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  store->setTicketPartialCloseList({SettingsList{7, 1}, SettingsList{7, 2}});
  EXPECT_EQ(getCompletedPartialCloseList(*store, 7), "1");
  ASSERT_TRUE(addCompletedPartialClose(*store, 7, 8, 3, true));
  EXPECT_EQ(SettingsValue(store->TicketPartialCloseList()).ToString(), "[[8i, 1i, 3i], [7i, 2i]]");
  EXPECT_EQ(getCompletedPartialCloseList(*store, 7), "2");
  store->setTicketPartialCloseList({SettingsList{7, 1}, SettingsList{7, 2}});
  ASSERT_TRUE(removeTicketFromPartialCloseList(*store, 7));
  EXPECT_EQ(SettingsValue(store->TicketPartialCloseList()).ToString(), "[[7i, 2i]]");
}

// The save fails because the directory is gone. The add returns false and reports one message, yet
// the change stays in memory.
TEST_F(Tickets, AFailedSaveIsReportedAndTheChangeKept) {
  auto store = SettingsManager::forFile(file_, platform());
  store->Reload();
  std::filesystem::remove_all(file_.parent_path());
  EXPECT_FALSE(addCompletedPartialClose(*store, 1, 2, 0, true));
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(getCompletedPartialCloseList(*store, 2), "0");

  // The next successful save writes the whole list, including the change whose save failed.
  std::filesystem::create_directories(file_.parent_path());
  ASSERT_TRUE(addCompletedPartialClose(*store, 2, 3, 1, true));
  EXPECT_EQ(SettingsValue(reloaded()->TicketPartialCloseList()).ToString(), "[[3i, 0i, 1i]]");
}

// The first store is destroyed here, so the entry reaches the later store only through the file.
TEST_F(Tickets, APanelOpenedLaterSeesTheBookkeeping) {
  {
    auto first = SettingsManager::forFile(file_, platform());
    first->Reload();
    ASSERT_TRUE(addCompletedPartialClose(*first, 100, 101, 0, true));
  }
  // The first panel's store object is gone; a later panel reads the file.
  auto later = SettingsManager::forFile(file_, platform());
  later->Reload();
  EXPECT_EQ(getCompletedPartialCloseList(*later, 101), "0");
}

// A ticket stored as the decimal 7.0 instead of an integer makes both readers throw rather than
// match 7.
TEST_F(Tickets, AStoredTicketOfAnotherKindIsReported) {
  auto store = SettingsManager::forFile(file_, platform());
  store->setTicketPartialCloseList({SettingsValue(SettingsList{7.0, 1})});
  EXPECT_THROW(getPartialCloseTicketsList(*store), SettingsReadError);
  EXPECT_THROW(getCompletedPartialCloseList(*store, 7), SettingsReadError);
}

}  // namespace
}  // namespace ztm::testing
