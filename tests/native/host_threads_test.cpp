// Many hosts at once: opening, querying and closing panels with different and equal keys.

#include "support/HostFixture.h"

#include <atomic>
#include <barrier>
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

}  // namespace
}  // namespace ztm::testing
