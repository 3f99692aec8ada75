// The library's panels against the ends the terminal gives them: a chart window destroyed under
// a pinned panel, and the library freed while a thread of it still shows a box.

#include "support/DialogWatcher.h"
#include "tools/panel-bench/ChartThread.h"
#include "tools/ztm-host/LoadedLibrary.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using ztm::bench::ChartThread;
using ztm::hostsim::LoadedLibrary;
using ztm::testing::DialogWatcher;
using ztm::testing::SeenDialog;

namespace {

constexpr wchar_t kLibrary[] = L"ZelvanTradeManager.dll";

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

bool eventually(const std::function<bool()>& predicate) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

int open(LoadedLibrary& dll, const char16_t* symbol, int magic, const ChartThread& chart) {
  return dll.initialize(symbol, magic, 5, 0.00001, 0.01, 100.0, 0, 1.0, chart.handle(), u"", 1.1,
                        1.1002, 1000.0);
}

// The panel once it is shown and pinned in the chart.
HWND pinnedPanel(const ChartThread& chart, const wchar_t* title) {
  HWND panel = FindWindowExW(chart.window(), nullptr, nullptr, title);
  return panel && IsWindowVisible(panel) ? panel : nullptr;
}

TEST(LibraryLifetime, AChartDestroyedUnderAPinnedPanelClosesItAndFreesItsKey) {
  DialogWatcher watcher;
  LoadedLibrary dll(besideThisProgram(kLibrary));
  ASSERT_TRUE(dll.loaded());
  // Calls from a thread of their own, as the advisor's; the chart answers on its own thread.
  std::thread advisor([&] {
    {
      ChartThread chart;
      ASSERT_EQ(open(dll, u"GONE", 5, chart), 1);
      ASSERT_TRUE(eventually([&] { return pinnedPanel(chart, L"GONE - 5") != nullptr; }));
      EXPECT_EQ(dll.checkClose(u"GONE", 5), 0);
      chart.destroyWindow();
      EXPECT_TRUE(eventually([&] { return dll.checkClose(u"GONE", 5) != 0; }))
          << "the panel went with its chart, so its key is closed";
      // The host keeps ticking a while before it notices; nothing of that may reach a window.
      for (int tick = 0; tick < 50; ++tick) {
        dll.setData(u"GONE", 5, 1.1, 1.1002, u"12:00:00", 0, 0, 0, 0, 1000, 1);
        dll.startSynchronize(u"GONE", 5);
        dll.actualizeOrder(u"GONE", 5, 100 + tick, 0, 0.1, 1.1, 0, 0, 0, 0);
        dll.endSynchronize(u"GONE", 5);
      }
      dll.closeWindow(u"GONE", 5);
    }
    ChartThread another;
    EXPECT_EQ(open(dll, u"GONE", 5, another), 1) << "the key opens again";
    EXPECT_TRUE(eventually([&] { return pinnedPanel(another, L"GONE - 5") != nullptr; }));
    EXPECT_EQ(dll.checkClose(u"GONE", 5), 0);
    dll.closeWindow(u"GONE", 5);
    EXPECT_EQ(dll.checkClose(u"GONE", 5), 1);
  });
  advisor.join();
  for (const SeenDialog& dialog : watcher.seen()) {
    ADD_FAILURE() << "unexpected message: " << std::string(dialog.text.begin(), dialog.text.end());
  }
}

TEST(LibraryLifetime, TheLibraryFreedRightAfterCloseWindowLeavesItsThreadsRunning) {
  // The report box stays open until released, so the library is freed while a thread of it
  // waits in the box; answering it then returns into the library's code.
  std::atomic<bool> release{false};
  DialogWatcher watcher;
  watcher.answerWith([&release](const SeenDialog& dialog) {
    if (dialog.text.find(L"order refused") != std::wstring::npos) {
      while (!release.load()) std::this_thread::sleep_for(10ms);
    }
    return IDOK;
  });
  std::atomic<bool> boxOpen{false};
  std::thread advisor([&] {
    ChartThread chart;
    auto dll = std::make_unique<LoadedLibrary>(besideThisProgram(kLibrary));
    ASSERT_TRUE(dll->loaded());
    ASSERT_EQ(open(*dll, u"FREED", 9, chart), 1);
    ASSERT_TRUE(eventually([&] { return pinnedPanel(chart, L"FREED - 9") != nullptr; }));
    // An error report: the factory set wants those shown.
    dll->showInfo(u"FREED", 9, u"order refused", u"report", 1);
    boxOpen = eventually([] {
      return FindWindowW(L"#32770", L"report") != nullptr;
    });
    dll->closeWindow(u"FREED", 9);
    EXPECT_EQ(dll->checkClose(u"FREED", 9), 1);
    dll.reset();  // FreeLibrary: the advisor has stopped
  });
  advisor.join();
  ASSERT_TRUE(boxOpen) << "the report box was open while the library was freed";
  release = true;
  EXPECT_TRUE(eventually([] { return FindWindowW(L"#32770", L"report") == nullptr; }));
  std::this_thread::sleep_for(500ms);
  EXPECT_NE(GetModuleHandleW(kLibrary), nullptr) << "the library stays for the process";
  // Reaching this line is the point: a thread running freed code would have ended the process.
}

}  // namespace
