// The command queue and its text, as the host reads it.

#include "base/OrderAction.h"
#include "support/HostFixture.h"

#include <atomic>
#include <thread>

namespace ztm::testing {
namespace {

TEST(OrderAction, TextUsesTheHostsFixedNumberFormat) {
  struct Case { OrderAction action; const char* text; };
  // The last case writes a very small number in exponent form, as 1E-05. The case with three keys
  // keeps them in the order given, not sorted.
  const Case cases[] = {
      {{512, {{"PC", 100}}}, "512;PC;100"},
      {{512, {{"SL", 1.25}, {"TP", 1.75}, {"OP", 1.5}}}, "512;SL;1.25;TP;1.75;OP;1.5"},
      {{512, {{"REV", 0}}}, "512;REV;0"},
      {{512, {}}, "512"},
      {{-7, {{"BE", -15}}}, "-7;BE;-15"},
      {{1, {{"SL", 0.00001}}}, "1;SL;1E-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.action.actionsToString(), c.text);
}

TEST(OrderAction, SettingAKeyAgainKeepsItsPlace) {
  OrderAction action{9, {}};
  action.set("SL", 1);
  action.set("TP", 2);
  // Setting SL again replaces its value where it stands, so SL still comes before TP.
  action.set("SL", 3);
  EXPECT_EQ(action.actionsToString(), "9;SL;3;TP;2");
}

using CommandQueue = HostFixture;

TEST_F(CommandQueue, HostReadsTheOldestCommandUntilItDeletesIt) {
  // open runs while a comma-decimal culture is active, and the culture is reset before any check.
  // The later "1.5" therefore shows the host text keeps a point whatever culture was active at
  // open.
  env().culture.set("pl-PL", NumberFormat{",", "-"});
  int opened = open();
  env().culture.set("en-GB", NumberFormat{});
  ASSERT_EQ(opened, 1);
  const char16_t* s = symbol().c_str();
  EXPECT_EQ(takeText(getAction(s, 1)), "");
  deleteAction(s, 1);  // nothing to remove: no failure
  panel()->queueAction({512, {{"PC", 100}}});
  panel()->queueAction({513, {{"SL", 1.5}}});
  EXPECT_EQ(takeText(getAction(s, 1)), "512;PC;100");
  EXPECT_EQ(takeText(getAction(s, 1)), "512;PC;100") << "reading does not remove";
  deleteAction(s, 1);
  EXPECT_EQ(takeText(getAction(s, 1)), "513;SL;1.5") << "a comma locale does not reach the host";
  deleteAction(s, 1);
  EXPECT_EQ(takeText(getAction(s, 1)), "");
  EXPECT_EQ(takeText(getAction(u"never opened", 1)), "") << "an empty result is still a text";
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(CommandQueue, HostDrainsWhileWorkersAppend) {
  ASSERT_EQ(open(), 1);
  // Each of 4 workers appends 250 commands with tickets w*250+i. No two workers share a ticket,
  // and ticket 517 divided by 250 gives worker 2.
  constexpr int kWorkers = 4, kEach = 250;
  auto p = panel();
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([p, w] {
      for (int i = 0; i < kEach; ++i) p->queueAction({w * kEach + i, {{"PC", 100}}});
    });
  }
  std::vector<int> seen;
  std::vector<int> lastPerWorker(kWorkers, -1);
  const char16_t* s = symbol().c_str();
  while (seen.size() < static_cast<size_t>(kWorkers * kEach)) {
    std::string text = takeText(getAction(s, 1));
    // An empty text means the queue is drained for the moment while workers still append, so the
    // loop polls again.
    if (text.empty()) continue;
    int ticket = std::stoi(text);
    int worker = ticket / kEach;
    EXPECT_GT(ticket, lastPerWorker[worker]) << "each producer's commands keep their order";
    lastPerWorker[worker] = ticket;
    seen.push_back(ticket);
    deleteAction(s, 1);
  }
  for (auto& worker : workers) worker.join();
  std::sort(seen.begin(), seen.end());
  // After sorting, the count of 1000 tickets, all from 0 to 999 and with no two equal neighbours,
  // means each ticket came out exactly once.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no command twice";
  EXPECT_EQ(takeText(getAction(s, 1)), "");
  close();
}

}  // namespace
}  // namespace ztm::testing
