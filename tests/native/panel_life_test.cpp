// The panel's life on its own: its UI thread's posts, and its closing reached by several roads.

#include "core/PanelLife.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace ztm::testing {
namespace {

using namespace std::chrono_literals;

// Stands for the panel: a token the parts' work holds or watches, and the turns of the window's
// life counted.
struct Owner : KeepAlive, PanelLife::Steps {
  std::shared_ptr<int> token = std::make_shared<int>(0);
  std::atomic<int> viewsMade{0}, shownCount{0}, closedCount{0};
  PanelLife* life = nullptr;

  std::shared_ptr<const void> hold() const override {
    if (!token) throw std::bad_weak_ptr();
    return token;
  }
  std::weak_ptr<const void> watch() const override { return token; }

  // As the close box: the closing step, then the loop ends.
  struct View : PanelView {
    PanelLife& life;
    UiLoop& loop;
    View(PanelLife& l, UiLoop& lp) : life(l), loop(lp) {}
    void setTitle(const std::string&) override {}
    void show() override {}
    void close() override {
      life.closingStep();
      loop.quit();
    }
    WindowHandle handle() const override { return 42; }
    void repaint() override {}
    void showModal(ui::Form&, const std::function<void(WindowHandle)>&) override {}
    void openTable(ui::Form&, std::function<void()>) override {}
    void closeTable() override {}
    WindowHandle tableHandle() const override { return 0; }
  };
  std::unique_ptr<PanelView> makeView(UiLoop& loop) override {
    ++viewsMade;
    return std::make_unique<View>(*life, loop);
  }
  void shown() override { ++shownCount; }
  void closed() override { ++closedCount; }
};

struct PanelLifeTest : ::testing::Test {
  headless::HeadlessPlatform os;
  FailureBoxes failures{os.dialogs};
  Owner owner;
  PanelLife life{os.clock, failures, owner, owner};
  std::unique_ptr<UiThread> thread;
  std::atomic<int> notified{0};

  PanelLifeTest() { owner.life = &life; }

  void start() {
    life.onClosed([this] { ++notified; });
    thread = os.uiThreads.start([this](UiLoop& loop) { life.run(loop); });
    life.attachLoop(thread->loop());
  }
  // Runs on the UI thread, past the panel's lifetime checks, and waits for it.
  void onLoop(std::function<void()> work) {
    std::promise<void> done;
    thread->loop()->post([&] {
      work();
      done.set_value();
    });
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
  }
  void waitFinished() {
    for (int i = 0; i < 500 && !thread->finished(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(thread->finished());
  }
};

TEST_F(PanelLifeTest, PostedWorkRunsOnlyWhileThePanelLives) {
  EXPECT_FALSE(life.post([] { ADD_FAILURE() << "no loop yet"; }));
  start();
  std::promise<bool> ran;
  ASSERT_TRUE(life.post([&] { ran.set_value(life.onUiThread()); }));
  auto answer = ran.get_future();
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(answer.get()) << "posted work runs on the UI thread";
  EXPECT_FALSE(life.onUiThread());
  EXPECT_EQ(life.windowHandle(), 42);

  owner.token.reset();  // the panel has gone while its thread still runs
  std::atomic<bool> lateRan{false};
  life.post([&] { lateRan = true; });
  onLoop([] {});
  EXPECT_FALSE(lateRan) << "work posted for a panel that has gone must not reach its parts";

  onLoop([this] { life.view()->close(); });
  waitFinished();
  EXPECT_EQ(owner.closedCount, 1);
}

TEST_F(PanelLifeTest, ClosingRunsOnceWhicheverRoadsReachIt) {
  start();
  onLoop([] {});
  ASSERT_EQ(owner.shownCount, 1);
  os.clock.takePauses();
  // closeWindow (the host) reaches the view's close box, which runs the closing step; the
  // thread's end runs it again.
  life.closeWindow();
  waitFinished();
  life.closingStep();
  EXPECT_TRUE(life.closeRequested());
  EXPECT_TRUE(life.closing());
  EXPECT_EQ(owner.closedCount, 1);
  EXPECT_EQ(notified, 1) << "the registry hears of the closing once";
  EXPECT_EQ(os.clock.takePauses(),
            std::vector<std::chrono::milliseconds>{PanelLife::kClosingPause});
  EXPECT_EQ(life.windowHandle(), 0);
}

}  // namespace
}  // namespace ztm::testing
