/*
 * Wraps the host-facing exports for tests, under a symbol built from the running test's suite and
 * name, so that panels opened by different tests never share a registry key. Panels are opened and
 * closed through initialize and closeWindow and found again in the host registry by symbol and
 * magic. The constructor clears dialog answers and taken boxes left by earlier tests. drainUi
 * waits on a marker posted to the panel's UI thread, and eventually polls a predicate every
 * millisecond.
 */
#include "support/HostFixture.h"

#include "base/Utf.h"
#include "core/PanelKey.h"

#include <future>
#include <thread>

namespace ztm::testing {

std::string takeText(const char16_t* result) {
  EXPECT_NE(result, nullptr);
  // A null result records a test failure and returns a placeholder, so the caller still gets a
  // string to compare.
  if (!result) return "<null>";
  return toUtf8(result);
}

void drainUi(frmMainForm& panel) {
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  panel.post([done] { done->set_value(); });
  // The marker is the last task posted, so its promise being set is what drainUi reports; the wait
  // gives up after five seconds.
  future.wait_for(5s);
}

bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!predicate()) {
    // The deadline is checked only after the predicate fails, so the predicate runs at least once
    // even with a zero timeout.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

HostFixture::HostFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // For example, suite "TradeRequests" and test "ASlotIsAFlagNotACounter" give the symbol
  // "TradeRequests.ASlotIsAFlagNotACounter".
  symbol_ = toUtf16(std::string(info->test_suite_name()) + "." + info->name());
  env().dialogs.answerWith(nullptr);
  env().dialogs.take();
  env().clock.takePauses();
}

HostFixture::~HostFixture() {
  env().dialogs.answerWith(nullptr);
  env().clock.holdPauses(false);
}

int HostFixture::open(int magic, bool isTesting, double point) {
  return initialize(symbol_.c_str(), magic, 5, point, 0.01, 100, isTesting ? 1 : 0, 1.0, 0, u"",
                    1.1, 1.1002, 1000);
}

std::shared_ptr<frmMainForm> HostFixture::panel(int magic) const {
  PanelKey key(symbol_, magic);
  return hostRegistry().find(key.view());
}

void HostFixture::close(int magic) {
  closeWindow(symbol_.c_str(), magic);
  // closeWindow alone is not checked; the test fails unless checkClose reports the panel as
  // closed.
  EXPECT_TRUE(checkClose(symbol_.c_str(), magic));
}

std::vector<std::string> HostFixture::messages() {
  // The exports' failure boxes come on workers.
  EXPECT_TRUE(eventually([] { return hostRegistry().failureBoxes().open() == 0; }));
  std::vector<std::string> texts;
  for (auto& box : env().dialogs.take()) texts.push_back(box.text);
  return texts;
}

}  // namespace ztm::testing
