// The real library as the terminal meets it: LoadLibrary, every export by name with its exact
// signature, string results copied and never freed, message boxes answered by a watcher.

#include "support/DialogWatcher.h"
#include "tools/ztm-host/LoadedLibrary.h"
#include "tools/ztm-host/ProcessThreads.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using ztm::hostsim::LoadedLibrary;
using ztm::hostsim::takeResult;
using ztm::hostsim::threadsStartedIn;
using ztm::testing::DialogWatcher;

namespace {

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

LoadedLibrary& library() {
  static LoadedLibrary dll(besideThisProgram(L"ZelvanTradeManager.dll"));
  return dll;
}

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// A chart window on a thread of its own that keeps answering messages, as the terminal's does:
// pinning a panel into it talks to that thread.
class ChartWindow {
 public:
  ChartWindow() {
    std::promise<HWND> made;
    std::future<HWND> future = made.get_future();
    thread_ = std::thread([this, &made] {
      WNDCLASSW chartClass = {};
      chartClass.lpfnWndProc = &chartProc;
      chartClass.hInstance = GetModuleHandleW(nullptr);
      chartClass.lpszClassName = L"ZtmDllTestChart";
      RegisterClassW(&chartClass);
      HWND window = CreateWindowExW(0, chartClass.lpszClassName, L"chart",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                    nullptr, chartClass.hInstance, nullptr);
      threadId_ = GetCurrentThreadId();
      made.set_value(window);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      DestroyWindow(window);
    });
    window_ = future.get();
  }
  ChartWindow(const ChartWindow&) = delete;
  ChartWindow& operator=(const ChartWindow&) = delete;
  ~ChartWindow() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  int handle() const { return static_cast<int>(reinterpret_cast<std::intptr_t>(window_)); }
  // The panel window pinned in this chart with exactly this title.
  HWND pinnedPanel(const wchar_t* title) const {
    return FindWindowExW(window_, nullptr, nullptr, title);
  }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

bool eventually(const std::function<bool()>& predicate) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

BOOL CALLBACK countBox(HWND window, LPARAM counted) {
  wchar_t name[16] = {};
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770") {
    ++*reinterpret_cast<int*>(counted);
  }
  return TRUE;
}

// Message boxes of this process on screen now, answered or not.
int openBoxes() {
  int count = 0;
  EnumWindows(&countBox, reinterpret_cast<LPARAM>(&count));
  return count;
}


// The watcher holds every box until release(), as a trader away from the screen does.
class HeldBoxes {
 public:
  explicit HeldBoxes(DialogWatcher& watcher) {
    watcher.answerWith([answered = answered_](const ztm::testing::SeenDialog&) {
      answered.wait();
      return IDOK;
    });
  }
  ~HeldBoxes() { release(); }
  void release() {
    if (!released_) released_ = (answer_.set_value(), true);
  }

 private:
  std::promise<void> answer_;
  std::shared_future<void> answered_ = answer_.get_future().share();
  bool released_ = false;
};

int open(const char16_t* symbol, int magic, const ChartWindow& chart) {
  return library().initialize(symbol, magic, 5, 0.00001, 0.01, 100.0, 0, 1.0, chart.handle(), u"",
                              1.1, 1.1002, 1000.0);
}

class Dll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library().loaded()) << "ZelvanTradeManager.dll did not load";
    ASSERT_TRUE(library().missing().empty()) << library().missing().front();
  }
  // A closed panel's UI thread and an answered box's worker end by themselves, shortly after.
  // They must: a thread the library leaves running would still be inside it when the terminal
  // ends. They are told by where they started: the process's thread count moves with the
  // system's own threads too.
  void TearDown() override {
    EXPECT_TRUE(eventually([] { return libraryThreads() == 0; }))
        << "threads the library started still run: " << libraryThreads();
  }
  static int libraryThreads() {
    return threadsStartedIn(GetModuleHandleW(L"ZelvanTradeManager.dll"));
  }
  DialogWatcher watcher;
  ChartWindow chart;
};

TEST_F(Dll, EveryExportAnswersItsDefaultForAKeyNeverOpened) {
  auto& d = library();
  const char16_t* s = u"NEVER";
  const int m = 1;
  EXPECT_EQ(d.checkClose(s, m), 0);
  EXPECT_EQ(d.testerSpeed(s, m), 1);
  d.closeWindow(s, m);
  d.setData(s, m, 1, 2, u"t", 0, 0, 0, 0, 0, 0);
  d.startSynchronize(s, m);
  d.actualizeOrder(s, m, 1, 0, 0.1, 1, 0, 0, 0, 0);
  d.endSynchronize(s, m);
  EXPECT_EQ(takeResult(d.getAction(s, m)), "");
  d.deleteAction(s, m);
  EXPECT_EQ(d.getButtonActionValue(s, m, 0), 0);
  d.setButtonActionValue(s, m, 0, 1);
  EXPECT_EQ(d.checkPending(s, m, 0), 0.0);
  EXPECT_EQ(d.checkPriceType(s, m, 0), -1);
  EXPECT_EQ(d.getSL(s, m, 0), 0.0);
  EXPECT_EQ(d.getTP(s, m, 0), 0.0);
  EXPECT_EQ(d.getSLMode(s, m), 0);
  EXPECT_EQ(d.getTPMode(s, m), 0);
  EXPECT_EQ(d.getSlippage(s, m, 0), 0);
  EXPECT_EQ(d.getMaxSpread(s, m, 0), 0);
  EXPECT_EQ(takeResult(d.getComment(s, m, 0)), "");
  EXPECT_EQ(d.getLotSize(s, m, 10, 1000, 1, 0), 0.0);
  EXPECT_EQ(d.getLotMode(s, m, 0), -1);
  EXPECT_EQ(d.getRisk(s, m, 0), 0.0);
  EXPECT_EQ(d.getTSValue(s, m, 0), 0);
  EXPECT_EQ(d.getBEValue(s, m, 0), 0);
  EXPECT_EQ(d.getGlobalSLValue(s, m, 0), 0.0);
  EXPECT_EQ(d.getGlobalTPValue(s, m, 0), 0.0);
  EXPECT_EQ(takeResult(d.getTimeToCloseBuySell(s, m, 0)), "");
  EXPECT_EQ(takeResult(d.getPartialCloseList(s, m)), "");
  d.addCompletedPartialClose(s, m, 1, 2, 1, 1);
  EXPECT_EQ(takeResult(d.getCompletedPartialClose(s, m, 1)), "");
  EXPECT_EQ(takeResult(d.getPartialCloseTicketsList(s, m)), "");
  d.removeTicketFromPartialCloseList(s, m, 1);
  d.showInfo(s, m, u"text", u"title", 0);
  EXPECT_EQ(d.getInfoRealization(s, m), 0);
  EXPECT_EQ(takeResult(d.getCurrentSettingsName(s, m)), "");
  EXPECT_TRUE(watcher.seen().empty()) << "no message for a key without a panel";
}

TEST_F(Dll, APanelOpensPinnedInItsChartAndClosesTwiceForOneKeyFromAHostThread) {
  std::thread host([this] {
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(open(u"HOSTTHREAD", 7, chart), 1);
      EXPECT_TRUE(eventually([this] { return chart.pinnedPanel(L"HOSTTHREAD - 7") != nullptr; }))
          << "the panel window, titled symbol - magic, is pinned in the chart";
      EXPECT_GE(libraryThreads(), 1) << "the panel's own thread, started in the library";
      EXPECT_EQ(library().checkClose(u"HOSTTHREAD", 7), 0);
      library().closeWindow(u"HOSTTHREAD", 7);
      EXPECT_EQ(library().checkClose(u"HOSTTHREAD", 7), 1);
      EXPECT_TRUE(eventually([this] { return chart.pinnedPanel(L"HOSTTHREAD - 7") == nullptr; }));
    }
  });
  host.join();
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(Dll, FailuresAndRefusalsAreToldInAMessageBox) {
  ASSERT_EQ(open(u"FRAME", 3, chart), 1);
  EXPECT_EQ(open(u"FRAME", 3, chart), -1);
  auto refused = watcher.waitForDialog(10s);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->text.find(L"Zelvan Trade Manager is already opened on symbol FRAME and with magic number 3."),
            std::wstring::npos);

  EXPECT_EQ(library().getButtonActionValue(u"FRAME", 3, 8), 0);
  auto failure = watcher.waitForDialog(10s);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->text.rfind(L"problem :", 0), 0u);
  EXPECT_NE(failure->text.find(L"slot 8"), std::wstring::npos);

  const double nan = std::nan("");
  library().setData(u"FRAME", 3, nan, nan, nullptr, nan, 0, nan, 0, nan, nan);
  library().closeWindow(u"FRAME", 3);
  EXPECT_EQ(library().checkClose(u"FRAME", 3), 1);
}

// An export that fails returns its default at once while its box is up, and the same failure
// on every following tick opens no second box.
TEST_F(Dll, AFailingExportDoesNotWaitForItsBoxWhichOpensOnce) {
  ASSERT_EQ(open(u"BOXES", 4, chart), 1);
  HeldBoxes held(watcher);
  auto ticks = std::async(std::launch::async, [] {
    for (int tick = 0; tick < 5; ++tick) {
      EXPECT_EQ(library().getButtonActionValue(u"BOXES", 4, 8), 0);
    }
  });
  EXPECT_EQ(ticks.wait_for(10s), std::future_status::ready) << "a tick waited for the box";
  EXPECT_TRUE(eventually([] { return openBoxes() == 1; }));
  held.release();
  ticks.wait();
  EXPECT_TRUE(eventually([] { return openBoxes() == 0; }));
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L"slot 8"), std::wstring::npos);
  library().closeWindow(u"BOXES", 4);
}

// Reports the advisor sends while earlier ones are up: one box per text, three open at most, and
// the next box to open counts what did not fit.
TEST_F(Dll, ReportsOpenOncePerTextThreeAtATimeAndTheRestAreCounted) {
  ASSERT_EQ(open(u"REPORTS", 5, chart), 1);
  HeldBoxes held(watcher);
  // The panel's own thread, which may start just after the panel's key is taken.
  ASSERT_TRUE(eventually([] { return libraryThreads() > 0; }));
  const int threadsBefore = libraryThreads();
  for (int tick = 0; tick < 4; ++tick) {
    library().showInfo(u"REPORTS", 5, u"Trailing stop refused", u"Trailing stop", 1);
  }
  // Failures all: the factory settings show those and keep executions to themselves.
  for (const char16_t* text : {u"B", u"C", u"D", u"E"}) {
    library().showInfo(u"REPORTS", 5, text, u"Report", 1);
  }
  EXPECT_TRUE(eventually([] { return openBoxes() == 3; }));
  held.release();
  EXPECT_TRUE(eventually([] { return openBoxes() == 0; }));
  // A box's worker forgets its box only after the box is gone from the screen; back to the count
  // from before the boxes, every worker has.
  EXPECT_TRUE(eventually([&] { return libraryThreads() <= threadsBefore; }))
      << "the boxes' workers have ended";
  library().showInfo(u"REPORTS", 5, u"F", u"Report", 1);
  EXPECT_TRUE(eventually([this] { return watcher.seen().size() == 4; }));
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[3].text.find(L"F\n\n(2 more messages were not shown while others were open.)"),
            std::wstring::npos);
  library().closeWindow(u"REPORTS", 5);
}

}  // namespace

// The process ends at once when its tests are done, as the simulated terminals end theirs. Under
// Wine a normal exit of this program now and then never finishes once the library has shown
// panels and boxes here: its one thread waits for good inside the process's last steps, with no
// thread of the library left, and the run would hang with every test passed.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(failed));
  return failed;
}
