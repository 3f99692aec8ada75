// The exports as a host meets them: keys, defaults, the failure frame and a panel's life.

#include "base/Failure.h"
#include "base/Utf.h"
#include "core/PanelKey.h"
#include "core/PanelView.h"
#include "core/TesterPacing.h"
#include "support/HostFixture.h"
#include "ui/controls/SimpleControls.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <thread>

namespace ztm::testing {
namespace {

using HostApi = HostFixture;

// A key that was never initialised gets the defaults: false from checkClose, 1 from testerSpeed
// and 0 from a slot read. The setters and closeWindow leave no trace, so the test clock records no
// pause and no message box is shown.
TEST_F(HostApi, NeverInitialisedKeyAnswersDefaultsSilently) {
  const char16_t* s = symbol().c_str();
  EXPECT_FALSE(checkClose(s, 1));
  EXPECT_EQ(testerSpeed(s, 1), 1);
  EXPECT_EQ(getButtonActionValue(s, 1, 0), 0);
  setButtonActionValue(s, 1, 0, 5);
  setData(s, 1, 1, 2, u"t", 0, 0, 0, 0, 0, 0);
  closeWindow(s, 1);
  EXPECT_TRUE(env().clock.takePauses().empty()) << "testerSpeed must not pause without a panel";
  EXPECT_TRUE(messages().empty());
}

// The second open of symbol plus 42 returns -1 and shows exactly one message, which names the
// symbol and the magic number.
TEST_F(HostApi, SecondInitializeForAnOpenKeyIsRefusedAndLeavesTheFirstPanel) {
  ASSERT_EQ(open(42), 1);
  setButtonActionValue(symbol().c_str(), 42, 3, 1);
  EXPECT_EQ(open(42), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Zelvan Trade Manager is already opened on symbol " + toUtf8(symbol()) +
                            " and with magic number 42.\nPlease select different symbol or magic number."});
  // Slot 3 still holds the 1 written before the refused open, so the refusal neither replaced the
  // first panel nor reset it.
  EXPECT_EQ(getButtonActionValue(symbol().c_str(), 42, 3), 1);
  close(42);
}

// The key is the symbol text followed by the magic number in decimal, with nothing between them.
// So "AB1" with 2 and "AB" with 12 both give the key ending in "AB12".
TEST_F(HostApi, KeyJoinsSymbolAndMagicWithoutSeparatorAndIsCaseSensitive) {
  std::u16string ab1 = symbol() + u"AB1", ab = symbol() + u"AB";
  ASSERT_EQ(initialize(ab1.c_str(), 2, 5, 0.00001, 0.01, 100, 0, 1, 0, u"", 1, 1, 1), 1);
  // This is the same key as the panel already open, so initialize returns -1, and its one message
  // is counted below.
  EXPECT_EQ(initialize(ab.c_str(), 12, 5, 0.00001, 0.01, 100, 0, 1, 0, u"", 1, 1, 1), -1);
  setButtonActionValue(ab.c_str(), 12, 0, 7);
  // The value is written through AB/12 and read back through AB1/2, which proves both pairs reach
  // one registry entry.
  EXPECT_EQ(getButtonActionValue(ab1.c_str(), 2, 0), 7) << "AB1+2 and AB+12 are one panel";
  ASSERT_EQ(messages().size(), 1u);

  std::u16string lower = symbol() + u"eurusd", upper = symbol() + u"EURUSD";
  // Lower and upper case symbols give different keys, so both opens succeed.
  EXPECT_EQ(initialize(lower.c_str(), 1, 5, 0.00001, 0.01, 100, 0, 1, 0, u"", 1, 1, 1), 1);
  EXPECT_EQ(initialize(upper.c_str(), 1, 5, 0.00001, 0.01, 100, 0, 1, 0, u"", 1, 1, 1), 1);

  // A negative magic number keeps its sign in the key, giving upper + "-5", which is distinct from
  // upper + "1".
  EXPECT_EQ(initialize(upper.c_str(), -5, 5, 0.00001, 0.01, 100, 0, 1, 0, u"", 1, 1, 1), 1);
  EXPECT_NE(hostRegistry().find(upper + u"-5"), nullptr);
  // messages() returns only what was shown since its last call. The refusal was already taken
  // above, and none of these later opens adds a message.
  EXPECT_TRUE(messages().empty());
  // AB/12 is not listed because it is the same panel as AB1/2. Each distinct key is closed once.
  for (auto [text, magic] : {std::pair{ab1, 2}, {lower, 1}, {upper, 1}, {upper, -5}}) {
    closeWindow(text.c_str(), magic);
  }
}

// The key view is the symbol followed by the magic number in decimal. INT_MIN keeps its full
// "-2147483648", and an empty symbol leaves only the digits.
TEST(PanelKey, LongSymbolsAndExtremeMagicNumbers) {
  std::u16string longSymbol(100, u'X');
  EXPECT_EQ(PanelKey(longSymbol, 7).view(), longSymbol + u"7");
  EXPECT_EQ(PanelKey(u"A", std::numeric_limits<int>::min()).view(), u"A-2147483648");
  EXPECT_EQ(PanelKey(u"", 0).view(), u"0");
}

// Slots 0 to 7 are valid. Slot 8 and slot -1 each show their own message and change nothing.
TEST_F(HostApi, SlotOutsideZeroToSevenIsReportedAndChangesNothing) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  // Reading an out-of-range slot still answers 0.
  EXPECT_EQ(getButtonActionValue(s, 1, 8), 0);
  setButtonActionValue(s, 1, -1, 5);
  auto shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  // Each on a worker of its own, so in either order.
  if (shown[0].find("slot 8") == std::string::npos) std::swap(shown[0], shown[1]);
  // rfind(prefix, 0) == 0 means the text starts with the prefix. The prefix is the exception type
  // followed by its message.
  EXPECT_EQ(shown[0].rfind("problem :std::out_of_range: button-action slot 8 is outside 0 to 7", 0), 0u)
      << shown[0];
  EXPECT_NE(shown[1].find("slot -1"), std::string::npos) << shown[1];
  // All eight slots are still 0, so the write to slot -1 landed nowhere.
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(getButtonActionValue(s, 1, slot), 0);
  close();
}

// A fault at every tick must neither stop the host's tick behind a box nor pile up boxes.
TEST_F(HostApi, AFailureIsShownOffTheHostThreadOnceWhileItsBoxIsOpen) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  // The dialog stub blocks every box until release is set. This keeps the boxes open while the
  // host goes on calling.
  env().dialogs.answerWith([released](const MessageRequest&) {
    released.wait();
    return MessageAnswer::Ok;
  });
  // The host's tick runs on its own thread. It makes 20 identical slot-8 faults, then one slot-9
  // fault.
  auto tick = std::async(std::launch::async, [s] {
    for (int call = 0; call < 20; ++call) getButtonActionValue(s, 1, 8);
    setButtonActionValue(s, 1, 9, 1);
  });
  // The tick must finish within 5 s even though every box is blocked. The failures are therefore
  // shown without the calling thread waiting on them.
  ASSERT_EQ(tick.wait_for(5s), std::future_status::ready) << "the host waited for a box";
  ASSERT_TRUE(env().dialogs.waitFor(2, 5s));
  // Only two boxes are open: the 20 repeats of the slot-8 fault share one box, and the slot-9
  // fault adds the second.
  EXPECT_EQ(hostRegistry().failureBoxes().open(), 2);
  release->set_value();
  auto shown = messages();
  ASSERT_EQ(shown.size(), 2u) << "one box per message while it is open";
  // The boxes arrive in either order. After sorting, "slot 8" comes before "slot 9".
  std::sort(shown.begin(), shown.end());
  EXPECT_NE(shown[0].find("slot 8"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("slot 9"), std::string::npos) << shown[1];

  // Dismissed, the same fault is told again.
  env().dialogs.answerWith(nullptr);
  // The earlier box has been answered, so this repeat of the slot-8 fault shows a new message.
  getButtonActionValue(s, 1, 8);
  EXPECT_EQ(messages().size(), 1u);
  close();
}

TEST_F(HostApi, NullTextsAreEmptyAndOddNumbersAreStored) {
  // A null symbol reads as empty text, so the key is "" + "9001" = "9001".
  ASSERT_EQ(initialize(nullptr, 9001, 5, 0.00001, 0.01, 100, 0, 1, 0, nullptr, 1, 1, 1), 1);
  EXPECT_NE(hostRegistry().find(u"9001"), nullptr);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN and infinite figures are stored as given, not refused, and no message results.
  setData(nullptr, 9001, nan, inf, nullptr, -inf, 0, nan, 0, inf, nan);
  auto panel = hostRegistry().find(u"9001");
  // drainUi lets the panel's UI thread apply the queued data before the feed and labels are read.
  drainUi(*panel);
  auto fd = panel->feed();
  EXPECT_TRUE(std::isnan(fd.bid));
  EXPECT_TRUE(std::isinf(fd.ask));
  EXPECT_EQ(fd.time, "");
  EXPECT_EQ(panel->form().get<ui::Label>("lblSpread").text(), "-");
  EXPECT_EQ(panel->form().get<ui::Label>("lblSumPL").text(), "-Infinity (0)");
  EXPECT_TRUE(messages().empty());
  closeWindow(nullptr, 9001);
  // closeWindow and checkClose with a null symbol reach the same "9001" entry.
  EXPECT_TRUE(checkClose(nullptr, 9001));
}

// A text result is the library's: the host copies it before its thread's next text result and
// never frees it. Each thread's results share one buffer, so a long test leaves nothing behind,
// and another thread's results never touch it.
TEST_F(HostApi, TextResultsShareOneBufferPerThreadValidUntilItsNextTextResult) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  // Action code 512 with one pair PC=100 comes back from getAction as "512;PC;100".
  panel()->queueAction({512, {{"PC", 100}}});
  const char16_t* command = getAction(s, 1);
  ASSERT_NE(command, nullptr);
  // The host copies the text at once, because the pointer stays valid only until this thread's
  // next text result.
  const std::u16string copied = command;
  EXPECT_EQ(copied, u"512;PC;100");
  deleteAction(s, 1);

  // Neither of these calls returns text, so the buffer behind command is left as it was.
  getButtonActionValue(s, 1, 2);
  setData(s, 1, 1.1, 1.1002, u"10:00:00", 0, 0, 0, 0, 1000, 1);
  // This thread's 1001 text results use that thread's own buffer and never overwrite command.
  std::thread other([s] {
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(takeText(::getPartialCloseTicketsList(s, 1)), "");
    EXPECT_EQ(takeText(getAction(u"NEVER", 5)), "");
  });
  other.join();
  EXPECT_EQ(std::u16string(command), copied) << "still valid: no text result on this thread since";

  const char16_t* last = nullptr;
  // Each of the 100000 results points at the same address as command, so the buffer is reused
  // rather than grown. After deleteAction the queue is empty and the text is "".
  for (int tick = 0; tick < 100000; ++tick) last = getAction(s, 1);
  EXPECT_EQ(last, command) << "every result in the same buffer";
  EXPECT_EQ(std::u16string(last), u"");
  EXPECT_EQ(takeText(getCurrentSettingsName(u"NEVER", 5)), "") << "a missing panel's text too";
  close();
}

TEST_F(HostApi, PanelWindowIsTitledWithSymbolAndMagic) {
  ASSERT_EQ(open(1234), 1);
  // The title is the symbol, " - " and the magic number. eventually polls because the window is
  // shown on the panel's UI thread.
  std::string title = toUtf8(symbol()) + " - 1234";
  EXPECT_TRUE(eventually([&] {
    auto titles = env().views.shownTitles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  }));
  close(1234);
}

TEST_F(HostApi, ClosedPanelKeepsAnsweringUntilInitializeReplacesIt) {
  ASSERT_EQ(open(), 1);
  const char16_t* s = symbol().c_str();
  setButtonActionValue(s, 1, 2, 1);
  EXPECT_FALSE(checkClose(s, 1));
  close();
  // Closing records a single 700 ms pause and leaves the panel with no orders.
  EXPECT_EQ(env().clock.takePauses(), std::vector<std::chrono::milliseconds>{700ms});
  EXPECT_EQ(panel()->orderCount(), 0u);
  EXPECT_EQ(getButtonActionValue(s, 1, 2), 1) << "a closed panel still answers";
  closeWindow(s, 1);
  // A second closeWindow on a closed entry records no pause, because the closing step runs once
  // per panel.
  EXPECT_TRUE(env().clock.takePauses().empty()) << "closing twice runs the closing step once";

  // An open on a closed key replaces the entry with a fresh panel. That panel reads false from
  // checkClose and 0 in slot 2.
  ASSERT_EQ(open(), 1) << "a closed entry is replaced";
  EXPECT_FALSE(checkClose(s, 1));
  EXPECT_EQ(getButtonActionValue(s, 1, 2), 0);
  EXPECT_TRUE(messages().empty());
  close();
}

TEST_F(HostApi, UserCloseMarksTheEntryClosedBeforeTheClosingPauseEnds) {
  ASSERT_EQ(open(5), 1);
  std::string title = toUtf8(symbol()) + " - 5";
  // userClose closes the window with this title. It succeeds only once the window exists, hence
  // the polling.
  ASSERT_TRUE(eventually([&] { return env().views.userClose(title); }));
  env().clock.holdPauses(true);
  // While the closing step sits in its pause, the host already sees the panel closed.
  EXPECT_TRUE(eventually([&] { return checkClose(symbol().c_str(), 5) != 0; }));
  env().clock.holdPauses(false);
  // Once pauses run again, the closing step finishes and the window handle becomes 0.
  EXPECT_TRUE(eventually([&] { return panel(5)->windowHandle() == 0; }));
}

TEST_F(HostApi, CloseBeforeTheWindowExistsClosesWithoutShowing) {
  auto& e = env();
  PanelArguments arguments;
  arguments.instrument = toUtf8(symbol());
  arguments.magic = 77;
  auto panel = std::make_shared<frmMainForm>(e.platform(), e.views, arguments);
  // closeWindow runs before showMyForm. The UI thread still finishes, records the 700 ms closing
  // pause and never shows a titled window.
  panel->closeWindow();
  auto thread = e.uiThreads.start([panel](UiLoop& loop) { panel->showMyForm(loop); });
  ASSERT_TRUE(eventually([&] { return thread->finished(); }));
  EXPECT_EQ(e.clock.takePauses(), std::vector<std::chrono::milliseconds>{700ms});
  auto titles = e.views.shownTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), arguments.instrument + " - 77"), 0);
}

// The panel's window could not be made: the failure is told, and the panel ends closed with its
// UI thread finished, rather than the thread waiting in a loop for a window that does not exist.
TEST_F(HostApi, AWindowThatCannotBeMadeIsToldAndEndsThePanel) {
  struct FailingViews : PanelViewFactory {
    std::unique_ptr<PanelView> create(frmMainForm&, UiLoop&) override {
      // Every attempt to create the view throws, so showMyForm cannot make a window.
      throw WindowServiceError("The panel's window could not be made: no more windows.");
    }
  } views;
  auto& e = env();
  PanelArguments arguments;
  arguments.instrument = toUtf8(symbol());
  arguments.magic = 78;
  auto panel = std::make_shared<frmMainForm>(e.platform(), views, arguments);
  std::atomic<bool> closed{false};
  panel->onClosed([&closed] { closed = true; });
  auto thread = e.uiThreads.start([panel](UiLoop& loop) { panel->showMyForm(loop); });
  ASSERT_TRUE(eventually([&] { return thread->finished(); }));
  EXPECT_TRUE(closed);
  EXPECT_EQ(panel->windowHandle(), 0);
  // The message reads "showMyForm: ", then the qualified exception type, ": ", the text and "
  // (showMyForm)".
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "showMyForm: ztm::WindowServiceError: The panel's window could not be "
                            "made: no more windows. (showMyForm)"});
  e.clock.takePauses();
}

// The terminal ends an advisor whose deinitialisation lasts too long: closeWindow must come back
// even when the panel's UI thread cannot answer, and the key must be free again at once.
TEST_F(HostApi, CloseWindowReturnsWhileTheUiThreadCannotAnswer) {
  ASSERT_EQ(open(8), 1);
  const char16_t* s = symbol().c_str();
  auto old = panel(8);
  // The test waits for the window, so the UI thread is running before it is blocked.
  ASSERT_TRUE(eventually([&] { return old->windowHandle() != 0; }));
  env().clock.takePauses();
  env().clock.holdPauses(true);
  // Unticking Pin pauses on the UI thread; held, the thread answers nothing.
  old->post([old] { old->form().get<ui::CheckBox>("cbPin").userClick(); });
  closeWindow(s, 8);
  EXPECT_TRUE(checkClose(s, 8)) << "closed at once, while the UI thread is still busy";
  // The key is free at once, and the new panel is a different object from old.
  ASSERT_EQ(open(8), 1) << "the key opens again";
  EXPECT_FALSE(checkClose(s, 8));
  env().clock.holdPauses(false);
  EXPECT_TRUE(eventually([&] { return old->windowHandle() == 0; }))
      << "the old panel finishes closing on its own thread";
  EXPECT_EQ(old->orderCount(), 0u);
  // The old panel's late closing touches only itself, not the entry that now holds the new panel.
  EXPECT_FALSE(checkClose(s, 8)) << "the old panel's closing leaves the new one open";
  EXPECT_TRUE(messages().empty());
  close(8);
}

TEST(TesterPacing, PauseTable) {
  // The table maps speeds 0 to 10 to pause milliseconds: 0 gives 100, 5 gives 10 and 10 gives 0.
  // Any speed outside 0..10 gives 0.
  const int expected[] = {100, 50, 25, 16, 12, 10, 8, 5, 3, 1, 0};
  for (int speed = 0; speed <= 10; ++speed) EXPECT_EQ(testerPauseMs(speed), expected[speed]) << speed;
  EXPECT_EQ(testerPauseMs(-1), 0);
  EXPECT_EQ(testerPauseMs(11), 0);
}

TEST_F(HostApi, TesterSpeedPausesTheHostByTheControlsValue) {
  ASSERT_EQ(open(), 1);
  auto& slider = panel()->form().get<ui::Slider>("tbSpeed");
  // testerSpeed returns the slider's value and pauses the host for the table's time for that
  // value.
  EXPECT_EQ(testerSpeed(symbol().c_str(), 1), 5) << "the control starts at 5";
  for (int speed : {0, 3, 7, 10}) {
    slider.setValue(speed);
    EXPECT_EQ(testerSpeed(symbol().c_str(), 1), speed);
  }
  // Speeds 5, 0, 3 and 7 give 10, 100, 16 and 5 ms. Speed 10 gives 0 ms, which records no pause,
  // so five calls leave four pauses.
  EXPECT_EQ(env().clock.takePauses(),
            (std::vector<std::chrono::milliseconds>{10ms, 100ms, 16ms, 5ms}));
  close();
}

}  // namespace
}  // namespace ztm::testing
