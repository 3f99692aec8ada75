// Many hosts at once: opening, querying and closing panels with different and equal keys.

#include "support/HostFixture.h"

#include <atomic>
#include <barrier>
#include <future>
#include <thread>

namespace ztm::testing {
namespace {

using HostThreads = HostFixture;

TEST_F(HostThreads, EightHostsOpenQueryAndCloseWithoutLosingAPanel) {
  constexpr int kThreads = 8;
  constexpr int kKeys = 4;  // two hosts per key
  std::atomic<int> opened{0}, refused{0};
  std::barrier sync(kThreads);
  auto host = [&](int id) {
    const int magic = id % kKeys;
    const char16_t* s = symbol().c_str();
    for (int round = 0; round < 2; ++round) {
      sync.arrive_and_wait();
      int result = open(magic);
      (result == 1 ? opened : refused)++;
      sync.arrive_and_wait();
      for (int i = 0; i < 200; ++i) {
        setData(s, magic, 1.1 + i * 1e-5, 1.1002, u"12:00:00", i, i, 0.1, 1, 1000, 1);
        setButtonActionValue(s, magic, id % 8, i);
        getButtonActionValue(s, magic, (id + 1) % 8);
        testerSpeed(s, magic);
        checkClose(s, magic);
      }
      sync.arrive_and_wait();
      closeWindow(s, magic);
      EXPECT_TRUE(checkClose(s, magic));
    }
  };
  std::vector<std::thread> threads;
  for (int id = 0; id < kThreads; ++id) threads.emplace_back(host, id);
  for (auto& thread : threads) thread.join();

  // Each round, exactly one of the two hosts of a key opened it; the other was told.
  EXPECT_EQ(opened.load(), 2 * kKeys);
  EXPECT_EQ(refused.load(), 2 * kKeys);
  auto shown = messages();
  EXPECT_EQ(shown.size(), 2u * kKeys);
  for (const auto& text : shown) EXPECT_EQ(text.rfind("Zelvan Trade Manager is already opened", 0), 0u);
  for (int magic = 0; magic < kKeys; ++magic) {
    auto p = panel(magic);
    ASSERT_NE(p, nullptr) << "panel " << magic << " was lost";
    EXPECT_TRUE(eventually([&] { return p->windowHandle() == 0; }));
  }
}

// Each host thread keeps the panel it found last. What it keeps follows every change of the
// registry, whichever thread made it.
TEST_F(HostThreads, WhatAThreadFoundLastFollowsTheRegistry) {
  const std::u16string& s = symbol();
  auto& registry = hostRegistry();
  EXPECT_EQ(registry.find(s, 31), nullptr);
  ASSERT_EQ(open(31), 1);  // found now, not the remembered "none"
  const auto first = panel(31);
  EXPECT_EQ(registry.find(s, 31), first);
  EXPECT_EQ(registry.find(s + u"3", 1), first) << "the same key split differently";

  std::promise<void> looked, replaced;
  std::thread host([&] {
    EXPECT_EQ(registry.find(s, 31), first);
    looked.set_value();
    replaced.get_future().wait();
    const auto now = registry.find(s, 31);
    EXPECT_NE(now, nullptr);
    EXPECT_NE(now, first) << "another thread replaced the key";
    EXPECT_FALSE(registry.checkClose(s, 31));
  });
  looked.get_future().wait();
  close(31);
  EXPECT_TRUE(registry.checkClose(s, 31));
  ASSERT_EQ(open(31), 1);
  replaced.set_value();
  host.join();

  // A lookup inside another on one thread (a host call from a box's loop) leaves the outer one's.
  ASSERT_EQ(open(32), 1);
  PanelRegistry::Lookup outer(registry, s, 31);
  {
    PanelRegistry::Lookup inner(registry, s, 32);
    EXPECT_EQ(inner.found().panel, panel(32));
  }
  EXPECT_EQ(outer.found().panel, panel(31));
  close(32);
  close(31);
}

// A thread that ends holding the last reference to a replaced panel does not destroy it there
// (a terminal's thread ends under the loader lock, where nothing may be waited for); the next
// initialize does.
TEST_F(HostThreads, APanelLastKeptByAnEndedThreadGoesAtTheNextInitialize) {
  const std::u16string& s = symbol();
  ASSERT_EQ(open(41), 1);
  std::weak_ptr<frmMainForm> old = panel(41);
  std::promise<void> looked, replaced;
  std::thread host([&] {
    EXPECT_NE(hostRegistry().find(s, 41), nullptr);
    looked.set_value();
    replaced.get_future().wait();
  });
  looked.get_future().wait();
  close(41);
  ASSERT_EQ(open(41), 1);
  getButtonActionValue(s.c_str(), 41, 0);  // this thread now keeps the new panel
  replaced.set_value();
  host.join();
  EXPECT_FALSE(old.expired()) << "destroyed as its thread ended";
  ASSERT_EQ(open(42), 1);
  EXPECT_TRUE(eventually([&] { return old.expired(); }));
  close(41);
  close(42);
}

}  // namespace
}  // namespace ztm::testing
