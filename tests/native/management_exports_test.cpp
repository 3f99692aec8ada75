// The management values and the partial-close bookkeeping through the host's exports.

#include "base/Utf.h"
#include "support/HostFixture.h"

namespace ztm::testing {
namespace {

using ManagementExports = HostFixture;

// The panel's record is replaced whole and every export answers from it. Type 0 gives a rule's on
// flag as 1 or 0, so with TP off getGlobalTPValue type 0 returns 0.0, while SL type 1 still
// reports -250.5. An unknown type such as 99 answers 0.
TEST_F(ManagementExports, ValuesFollowTheLiveRecordReplacedWhole) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  panel()->sltpManagement.replace(SLTPManagement(true, 120, 80, 5, true, 40, 3, true, -250.5, false, 300));
  EXPECT_EQ(::getTSValue(s, 1, 0), 1);
  EXPECT_EQ(::getTSValue(s, 1, 1), 120);
  EXPECT_EQ(::getTSValue(s, 1, 3), 5);
  EXPECT_EQ(::getBEValue(s, 1, 2), 3);
  EXPECT_EQ(::getGlobalSLValue(s, 1, 1), -250.5);
  EXPECT_EQ(::getGlobalTPValue(s, 1, 0), 0.0);
  EXPECT_EQ(::getTSValue(s, 1, 99), 0);
  EXPECT_TRUE(messages().empty());
  close();
}

// Moving 880001 to 880002 with level 1, then on to 880003 with level 2, leaves one entry under
// 880003 that reads "1;2". Removing it brings back the ticket list read at the start.
TEST_F(ManagementExports, TicketBookkeepingIsKeptInTheStore) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  const std::string before = takeText(::getPartialCloseTicketsList(s, 1));
  ::addCompletedPartialClose(s, 1, 880001, 880002, 1, 1);
  ::addCompletedPartialClose(s, 1, 880002, 880003, 2, 1);
  EXPECT_EQ(takeText(::getCompletedPartialClose(s, 1, 880003)), "1;2");
  EXPECT_EQ(takeText(::getCompletedPartialClose(s, 1, 880001)), "");
  EXPECT_NE(takeText(::getPartialCloseTicketsList(s, 1)).find("880003"), std::string::npos);
  ::removeTicketFromPartialCloseList(s, 1, 880003);
  EXPECT_EQ(takeText(::getPartialCloseTicketsList(s, 1)), before);
  EXPECT_TRUE(messages().empty());
  close();
}

}  // namespace
}  // namespace ztm::testing
