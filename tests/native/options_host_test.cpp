// The options window alone, against a fake host: which ends of the window change the host, and
// the folder chooser once the host has gone.

#include "host/headless/HeadlessHost.h"
#include "ui/controls/SimpleControls.h"
#include "ui/options/OptionsForm.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <optional>

namespace ztm::testing {
namespace {

// Stands in for the panel behind the options window: fixed answers for the flags and feed, real
// records the form can replace, and counters that show which host calls the form made. Being its
// own KeepAlive lets the test end the host's lifetime with leave().
class FakeOptionsHost : public OptionsHost, private KeepAlive {
 public:
  FakeOptionsHost() : platform_(headless::environment().platform()), shortcuts_(kShortcutCountOf) {}

  const KeepAlive& keepAlive() const override { return *this; }
  const Platform& platform() const override { return platform_; }
  // Runs the work at once, under the lock, and counts it, so a count of zero proves no result was
  // ever handed back to the host.
  void post(std::function<void()> work) override {
    std::lock_guard guard(mutex_);
    ++posts;
    work();
  }
  bool panelTopMost() const override { return false; }
  LiveRecord<SLTPManagement>& sltpRecord() override { return sltp_; }
  LiveRecord<TimeManagement>& timeRecord() override { return time_; }
  LiveRecord<PartialCloseList>& partialCloseRecord() override { return partialCloses_; }
  std::vector<ui::Shortcut>& shortcuts() override { return shortcuts_; }
  ScreenshotManagement& screenshot() override { return screenshot_; }
  bool oneClickTrading() const override { return false; }
  bool getInfoRealization() const override { return false; }
  bool infoError() const override { return false; }
  // Only the one-click switch is recorded; one entry per call lets the test count how many times
  // saving set the switches.
  void setNotificationSwitches(bool oneClick, bool, bool) override { switchesSet.push_back(oneClick); }
  bool convertCFD() const override { return true; }
  void setConvertCFD(bool) override {}
  FeedData feed() const override { return {}; }
  void calculateLotFromRisk(double, double, double) override { ++lotsSized; }

  // The panel goes: work it watches is dropped from now on.
  void leave() { token_.reset(); }

  int posts = 0;
  int lotsSized = 0;
  std::vector<bool> switchesSet;

 private:
  static constexpr std::size_t kShortcutCountOf = ui::kShortcutCount;
  // While token_ lives, hold and watch share it; after leave() hold returns an empty pointer and
  // every watcher sees it expired.
  std::shared_ptr<const void> hold() const override { return token_; }
  std::weak_ptr<const void> watch() const override { return token_; }

  Platform platform_;
  LiveRecord<SLTPManagement> sltp_;
  LiveRecord<TimeManagement> time_;
  LiveRecord<PartialCloseList> partialCloses_;
  std::vector<ui::Shortcut> shortcuts_;
  ScreenshotManagement screenshot_{true, "C:\\shots", "Chart"};
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::mutex mutex_;
};

// One fresh host and form per way of leaving the window, so no case sees a record that another
// case replaced.
TEST(OptionsAlone, OnlyOkChangesTheHost) {
  struct Case {
    const char* end;
    bool changes;
  };
  for (const Case& c : {Case{"btnSave", true}, Case{"btnCancel", false}, Case{"close box", false}}) {
    SCOPED_TRACE(c.end);
    FakeOptionsHost host;
    const auto sltpBefore = host.sltpRecord().get();
    OptionsForm options(host);
    // Building the form must raise no message box, which shows that every step of loading
    // succeeded.
    EXPECT_TRUE(headless::environment().dialogs.take().empty()) << "every step loads";
    options.form().get<ui::CheckBox>("cbTrailingStop").setChecked(true);
    options.form().get<ui::TextBox>("tbScreenshotFolderName").setText("D:\\mine");
    // The close box has no named control, so it goes through closeBox rather than a button click.
    if (std::string_view(c.end) == "close box") options.closeBox();
    else options.form().get<ui::Button>(c.end).userClick();

    EXPECT_NE(options.outcome(), OptionsForm::Outcome::Open);
    EXPECT_EQ(host.sltpRecord().get()->TSon, c.changes);
    // The record is compared by pointer: saving puts in a new record rather than editing the old
    // one, and the other ends leave the very same pointer.
    EXPECT_EQ(host.sltpRecord().get() != sltpBefore, c.changes) << "a record is replaced whole";
    EXPECT_EQ(host.screenshot().Path, c.changes ? "D:\\mine" : "C:\\shots");
    EXPECT_EQ(host.switchesSet.size(), c.changes ? 1u : 0u);
    EXPECT_EQ(host.lotsSized, c.changes ? 1 : 0);
  }
}

// The chooser ends the host before it returns a folder, so the late answer must neither reach post
// nor show in the text box.
TEST(OptionsAlone, AFolderChosenAfterTheHostHasGoneIsDropped) {
  auto& env = headless::environment();
  FakeOptionsHost host;
  OptionsForm options(host);
  env.dialogs.chooseFolderWith([&host] {
    host.leave();
    return std::optional<std::string>("E:\\late");
  });
  options.chooseScreenshotFolder();
  // The chooser runs on a worker thread; waiting for all workers makes the checks below see its
  // final effect.
  ASSERT_TRUE(env.workers.waitIdle(std::chrono::seconds(10)));
  // Clears the chooser so no later test runs this lambda, which holds a reference to a host that
  // is about to be destroyed.
  env.dialogs.chooseFolderWith(nullptr);
  EXPECT_EQ(host.posts, 0);
  EXPECT_EQ(options.form().get<ui::TextBox>("tbScreenshotFolderName").text(), "C:\\shots");
}

}  // namespace
}  // namespace ztm::testing
