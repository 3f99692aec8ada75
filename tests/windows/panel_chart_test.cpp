// The whole panel on its own UI thread inside a chart window this test makes, as the terminal
// does: pinning, key bindings and screenshots through real windows.

#include "platform/win32/PinWindowClass.h"
#include "support/ChartPanel.h"
#include "support/DialogWatcher.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace ztm;
using namespace std::chrono_literals;

namespace {

using ztm::testing::pumpUntil;

// Window class and client size of the chart these tests create: makeChart grows 640 by 480 to an
// outer frame, so the client area keeps exactly these sizes, which the screenshot test later reads
// back from the bitmap.
constexpr wchar_t kChartClass[] = L"ZtmTestChart";
constexpr int kChartWidth = 640, kChartHeight = 480;

// Every message goes to DefWindowProcW, so the chart does nothing of its own and any change the
// panel makes to it, such as a style bit, stays as set.
LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Each fixture calls this: after the first call RegisterClassW fails because the class already
// exists, the result is ignored, and CreateWindowExW still finds the registered class.
HWND makeChart() {
  WNDCLASSW chartClass = {};
  chartClass.lpfnWndProc = &chartProc;
  chartClass.hInstance = GetModuleHandleW(nullptr);
  chartClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  chartClass.lpszClassName = kChartClass;
  RegisterClassW(&chartClass);
  RECT frame = {0, 0, kChartWidth, kChartHeight};
  // Converts the wanted client rectangle into the outer size for WS_OVERLAPPEDWINDOW without a
  // menu, so width and height below are frame-inclusive while the client stays 640 by 480.
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND chart = CreateWindowExW(0, kChartClass, L"EURUSD,H1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                               40, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  // Paints the chart at once, so its black background is drawn before a panel is opened or a
  // screenshot taken.
  UpdateWindow(chart);
  return chart;
}

// The test thread owns the chart: it must keep answering the messages the panel's thread
// sends it (pinning changes the chart's style) while it waits.
BOOL CALLBACK findEdit(HWND window, LPARAM found) {
  // EnumChildWindows callback: a child whose class is not Edit (compared without case) returns
  // TRUE to go on; the first Edit is written through the LPARAM, which points at the caller's
  // HWND, and FALSE stops the walk.
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (_wcsicmp(name, L"Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Fields read back from a saved bitmap: magic from the file header's type word, declaredSize from
// its bfSize, and fileSize from the file system, so a test can check the header against the bytes
// on disk.
struct BitmapHeader {
  std::string magic;
  std::int32_t width = 0, height = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uintmax_t fileSize = 0, declaredSize = 0;
};

BitmapHeader readBitmapHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  BITMAPFILEHEADER fileHeader = {};
  BITMAPINFOHEADER info = {};
  // The two headers are read back to back in file order; bytes that are not read leave the
  // zero-initialised structs unchanged.
  in.read(reinterpret_cast<char*>(&fileHeader), sizeof fileHeader);
  in.read(reinterpret_cast<char*>(&info), sizeof info);
  BitmapHeader header;
  // The two bytes of bfType in their memory order, which for a Windows bitmap read as "BM".
  header.magic = std::string(reinterpret_cast<const char*>(&fileHeader.bfType), 2);
  header.width = info.biWidth;
  header.height = info.biHeight;
  header.bitsPerPixel = info.biBitCount;
  header.compression = info.biCompression;
  header.declaredSize = fileHeader.bfSize;
  header.fileSize = std::filesystem::file_size(file);
  return header;
}

// Lists the folder's entries one level deep, directories included, in no set order;
// directory_iterator throws if the folder does not exist, so callers create it first.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// Each test gets a new chart, made at construction, and a DialogWatcher; because watcher is
// declared first, it exists before the chart does.
class PanelInChart : public ::testing::Test, protected ztm::testing::ChartPanel {
 protected:
  void TearDown() override {
    // The panel is closed before the chart is destroyed: while pinned it is a child of the chart,
    // and destroying the parent first would destroy the panel's window with it.
    if (panel) closePanel();
    if (chart) DestroyWindow(chart);
  }

  // Binds the Buy key to `key`, shows 0.37 in the lot box and returns the box's edit.
  HWND bindBuyKeyAndShowLot(const char* key);

  // Where the panel's outer top-left corner stands in the chart's client area.
  POINT placeInChart() const {
    // GetWindowRect gives screen coordinates; MapWindowPoints from the desktop turns them into the
    // chart's client coordinates, so (0, 0) means the panel's frame touches the client area's
    // top-left corner.
    RECT outer = {};
    GetWindowRect(panelWindow(), &outer);
    POINT corner = {outer.left, outer.top};
    MapWindowPoints(HWND_DESKTOP, chart, &corner, 1);
    return corner;
  }

  ztm::testing::DialogWatcher watcher;
  HWND chart = makeChart();
};

TEST_F(PanelInChart, PinnedAtTheChartsCornerUnpinnedAndPinnedAgainByThePinBox) {
  openPanel(chart);
  // Pinned means parented by the chart, and WS_CLIPCHILDREN on the chart keeps its painting from
  // drawing over the panel.
  EXPECT_EQ(GetAncestor(panelWindow(), GA_PARENT), chart);
  EXPECT_EQ(placeInChart().x, 0);
  EXPECT_EQ(placeInChart().y, 0);
  EXPECT_TRUE(GetWindowLongW(chart, GWL_STYLE) & WS_CLIPCHILDREN);

  // Unpinned, the window's corner goes where its title bar's was: it stays put on the screen
  // but for the frame's thickness.
  TITLEBARINFO titleBar = {};
  // cbSize has to be set before GetTitleBarInfo or the call fails.
  titleBar.cbSize = sizeof titleBar;
  ASSERT_TRUE(GetTitleBarInfo(panelWindow(), &titleBar));
  auto& pin = panel->form().get<ui::CheckBox>("cbPin");
  // The click runs through onUi, on the panel's own thread, where the panel's windows live.
  onUi([&] { pin.userClick(); });
  EXPECT_EQ(GetAncestor(panelWindow(), GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsWindowVisible(panelWindow()));
  RECT unpinned = {};
  GetWindowRect(panelWindow(), &unpinned);
  EXPECT_EQ(unpinned.left, titleBar.rcTitleBar.left);
  EXPECT_EQ(unpinned.top, titleBar.rcTitleBar.top);

  // Moved away meanwhile: pinning again goes back to the corner, not where it was.
  SetWindowPos(panelWindow(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  onUi([&] { pin.userClick(); });
  EXPECT_EQ(GetAncestor(panelWindow(), GA_PARENT), chart);
  EXPECT_EQ(placeInChart().x, 0);
  EXPECT_EQ(placeInChart().y, 0);
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(PanelInChart, AChartHandleOfZeroIsToldAndThePanelStaysTopLevel) {
  openPanel(nullptr);
  // Waits for the first dialog, then settles so that a second one, if any, is also recorded before
  // the count is checked.
  ASSERT_TRUE(pumpUntil([&] { return !watcher.seen().empty(); }));
  settle();
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, L"parent zero :(");
  EXPECT_EQ(GetAncestor(panelWindow(), GA_PARENT), GetDesktopWindow());
}

TEST_F(PanelInChart, ABoundKeyPressedInAControlTradesLikeItsButton) {
  openPanel(chart);
  onUi([&] {
    // Every shortcut slot is reset before slot 1, the Buy slot, is bound to the key "1" without
    // modifiers, so no other binding can answer the key.
    panel->lShortcuts.assign(ui::kShortcutCount, ui::Shortcut{true, "ActionName", 0, ""});
    panel->lShortcuts[1] = ui::Shortcut{true, "OpenBuy", ui::specialKeys::none, "1"};
  });
  HWND edit = nullptr;
  EnumChildWindows(panelWindow(), &findEdit, reinterpret_cast<LPARAM>(&edit));
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(panel->getButtonActionValue(1), 0);
  // An lParam of 1 means a repeat count of one with bit 30 clear, that is, a fresh key press
  // rather than an auto-repeat.
  PostMessageW(edit, WM_KEYDOWN, '1', 1);
  EXPECT_TRUE(pumpUntil([&] { return panel->getButtonActionValue(1) == 1; }));
  EXPECT_EQ(panel->getButtonActionValue(0), 0) << "only the Buy slot";
  EXPECT_TRUE(watcher.seen().empty()) << "one-click trading asks nothing";
}

BOOL CALLBACK findEditShowing(HWND window, LPARAM wanted) {
  // The LPARAM points at a pair: the text wanted and the handle found, which the callback fills in
  // and the caller reads.
  auto& [text, found] = *reinterpret_cast<std::pair<const wchar_t*, HWND>*>(wanted);
  wchar_t name[16] = {}, shown[32] = {};
  GetClassNameW(window, name, 16);
  GetWindowTextW(window, shown, 32);
  // Only an Edit whose whole text equals the wanted text matches; text longer than 31 characters
  // is cut off by the buffer and cannot match a short value.
  if (_wcsicmp(name, L"Edit") != 0 || wcscmp(shown, text) != 0) return TRUE;
  found = window;
  return FALSE;
}

HWND PanelInChart::bindBuyKeyAndShowLot(const char* key) {
  onUi([&] {
    panel->lShortcuts.assign(ui::kShortcutCount, ui::Shortcut{true, "ActionName", 0, ""});
    panel->lShortcuts[1] = ui::Shortcut{true, "OpenBuy", ui::specialKeys::none, key};
    // The lot is set on the panel's thread so the box shows "0.37"; the search below finds it by
    // that exact text, and a box that formats it otherwise gives nullptr.
    panel->form().get<ui::NumberBox>("nudLot").setValue(*Decimal::parse("0.37"));
  });
  std::pair<const wchar_t*, HWND> lotBox{L"0.37", nullptr};
  EnumChildWindows(panelWindow(), &findEditShowing, reinterpret_cast<LPARAM>(&lotBox));
  return lotBox.second;
}

// Typed into the lot box, not committed, then the Buy key: the order goes out with the typed
// lot. Holding the key sends auto-repeats, which open nothing more.
TEST_F(PanelInChart, ABoundKeyTakesTypedTextOverAndItsRepeatsRunNothing) {
  // The lot box's edit is found by the 0.37 that bindBuyKeyAndShowLot wrote into it.
  openPanel(chart);
  HWND edit = bindBuyKeyAndShowLot("F5");
  ASSERT_NE(edit, nullptr);
  onUi([&] {
    // SetFocus works only for windows of the calling thread's input queue, so it runs on the
    // panel's thread together with the typing.
    SetFocus(edit);
    SetWindowTextW(edit, L"0.5");
  });
  // The typed 0.5 is still uncommitted text here; the check below proves the key press took it
  // over before trading.
  ASSERT_TRUE(panel->form().get<ui::NumberBox>("nudLot").isEditing());
  PostMessageW(edit, WM_KEYDOWN, VK_F5, 1);
  EXPECT_TRUE(pumpUntil([&] { return panel->getButtonActionValue(1) == 1; }));
  EXPECT_EQ(panel->getLotSize(0, 1000, 1, 1), 0.5);

  // The Buy slot is cleared so that any repeat that opened an order would show as 1 again.
  panel->setButtonActionValue(1, 0);
  // lParam 0x40000001: repeat count 1 with bit 30 set, which marks the key as already down, as
  // Windows sends while a key is held.
  for (int repeat = 0; repeat < 3; ++repeat) PostMessageW(edit, WM_KEYDOWN, VK_F5, 0x40000001);
  settle();
  // Requests started by the repeats would finish before this wait ends, so a slot left at 0 means
  // none was opened.
  ASSERT_TRUE(pumpUntil([&] { return panel->runningRequests() == 0; }));
  EXPECT_EQ(panel->getButtonActionValue(1), 0) << "auto-repeats open nothing";
  EXPECT_TRUE(watcher.seen().empty());
}

// Through the panel's own loop: Tab moves the focus from the lot box to the lot-mode list beside
// it, and a bound key pressed there still trades.
TEST_F(PanelInChart, TabMovesTheFocusOnAndABoundKeyStillTrades) {
  // The edit is found as in the test above, by the lot 0.37 it shows.
  openPanel(chart);
  HWND edit = bindBuyKeyAndShowLot("1");
  ASSERT_NE(edit, nullptr);
  onUi([&] { SetFocus(edit); });
  // The Tab goes through the panel thread's message loop, which must turn the raw WM_KEYDOWN into
  // a focus move.
  PostMessageW(edit, WM_KEYDOWN, VK_TAB, 1);
  HWND focus = nullptr;
  // GetFocus answers for the calling thread only, so it is read on the panel's thread.
  onUi([&] { focus = GetFocus(); });
  wchar_t name[16] = {};
  GetClassNameW(focus, name, 16);
  EXPECT_EQ(_wcsicmp(name, L"ComboBox"), 0) << "the lot-mode list";
  // Same parent as the lot box means the focus stayed on the same page of controls.
  EXPECT_EQ(GetParent(focus), GetParent(edit)) << "on the same page";

  ASSERT_EQ(panel->getButtonActionValue(1), 0);
  PostMessageW(focus, WM_KEYDOWN, '1', 1);
  EXPECT_TRUE(pumpUntil([&] { return panel->getButtonActionValue(1) == 1; }));
  EXPECT_EQ(panel->getButtonActionValue(0), 0) << "only the Buy slot";
}

// EnumWindows callback counting visible top-level windows of this process whose class is "#32770",
// the system dialog class that message boxes use; it always returns TRUE so every window is
// visited.
BOOL CALLBACK countOwnDialogs(HWND window, LPARAM count) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && wcscmp(name, L"#32770") == 0 && IsWindowVisible(window))
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int openDialogs() {
  int count = 0;
  EnumWindows(&countOwnDialogs, reinterpret_cast<LPARAM>(&count));
  return count;
}

// A failure that repeats on every tick: the open box's own loop runs the next ticks' refreshes,
// which must not open a box inside it.
TEST_F(PanelInChart, ARepeatingFailureShowsOneBoxAtATime) {
  // With the lot mode and stop settings chosen on the panel's thread, every NaN tick below leads
  // to the same failure.
  openPanel(chart);
  onUi([&] {
    // A lot from risk with the stop given as a price: NaN prices cannot be measured.
    auto& form = panel->form();
    form.get<ui::ComboBox>("cmbLotMode").setSelectedIndex(1);
    form.get<ui::CheckBox>("cbSL").setChecked(true);
    form.get<ui::ComboBox>("cmbSL").setSelectedIndex(1);
  });
  std::promise<void> ticked;
  std::shared_future<void> release = ticked.get_future().share();
  // Every box waits on the shared future before answering, so the first box stays open through all
  // five ticks; a shared_future is used because the copy held by the answer function can be waited
  // on by any box.
  watcher.answerWith([release](const ztm::testing::SeenDialog&) {
    release.wait();
    return IDOK;
  });
  {
    // The box is answered however the ticks went, so a failure cannot hang the test.
    struct Release {
      std::promise<void>& ticked;
      // Setting the value in the destructor releases the waiting box when the block ends, whether
      // or not the checks inside passed.
      ~Release() { ticked.set_value(); }
    } answerAfterwards{ticked};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int tick = 0; tick < 5; ++tick) {
      panel->setData(nan, nan, u"", 0, 0, 0, 0, 1000, 1);
      // A condition that is never true makes pumpUntil simply pump messages for 100 ms, letting
      // each tick's refresh run.
      pumpUntil([] { return false; }, 100ms);
    }
    settle();  // inside the innermost box's loop, after every refresh posted before it
    // A box opened by a refresh inside the first box's loop would make this two.
    EXPECT_EQ(openDialogs(), 1);
  }
  // Once released, the box is answered with IDOK; exactly one dialog over the five ticks shows the
  // repeats were not each reported.
  ASSERT_TRUE(pumpUntil([&] { return openDialogs() == 0; }));
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L"(calculateLotFromRisk)"), std::wstring::npos);
}

TEST_F(PanelInChart, AboutBoxIsModalCentredOnThePanelAndOnTopLikeIt) {
  openPanel(chart);
  // Runs the same checks with the always-on-top option set and cleared, since the box's topmost
  // style must follow it.
  for (bool onTop : {true, false}) {
    SCOPED_TRACE(onTop ? "on top" : "not on top");
    onUi([&] { panel->form().get<ui::CheckBox>("cbAlwaysOnTop").setChecked(onTop); });
    // Not waited for: the box's own loop holds the click until it closes.
    panel->post([&] { panel->form().get<ui::MenuItem>("aboutToolStripMenuItem").userClick(); });
    HWND about = nullptr;
    // The box is found by its window class and its "About" title.
    ASSERT_TRUE(pumpUntil([&] {
      about = FindWindowW(L"ZelvanTradeManagerForm", L"About");
      return about && IsWindowVisible(about);
    }));
    RECT client = {}, box = {}, owner = {};
    GetClientRect(about, &client);
    EXPECT_EQ(client.right, 186);
    EXPECT_EQ(client.bottom, 218);
    GetWindowRect(about, &box);
    GetWindowRect(panelWindow(), &owner);
    // Sums of opposite edges are twice the centres, so a difference of at most 1 allows half a
    // pixel of rounding: an owner spanning 100 to 300 sums to 400, and a box spanning 150 to 251
    // sums to 401.
    EXPECT_LE(std::abs((box.left + box.right) - (owner.left + owner.right)), 1);
    EXPECT_LE(std::abs((box.top + box.bottom) - (owner.top + owner.bottom)), 1);
    // A fixed dialog has no sizing frame and no minimise or maximise box.
    EXPECT_FALSE(GetWindowLongW(about, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ((GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop);
    // Modal means the panel window is disabled while the box is open and enabled again once it
    // closes.
    EXPECT_FALSE(IsWindowEnabled(panelWindow())) << "modal";
    PostMessageW(about, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(about); }));
    settle();
    EXPECT_TRUE(IsWindowEnabled(panelWindow()));
  }
}

TEST_F(PanelInChart, PresetsWindowFromTheToolsMenuSavesAndDeletesASet) {
  openPanel(chart);
  // Any box the watcher sees is answered with Yes, which confirms the delete further down.
  watcher.answerWith(IDYES);
  panel->post([&] { panel->form().get<ui::MenuItem>("presetsToolStripMenuItem").userClick(); });
  HWND presets = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    presets = FindWindowW(L"ZelvanTradeManagerForm", L"Presets");
    return presets && IsWindowVisible(presets);
  }));
  RECT client = {}, box = {}, owner = {};
  GetClientRect(presets, &client);
  EXPECT_EQ(client.right, 261);
  EXPECT_EQ(client.bottom, 153);
  GetWindowRect(presets, &box);
  GetWindowRect(panelWindow(), &owner);
  // Only the horizontal centre is compared for this window.
  EXPECT_LE(std::abs((box.left + box.right) - (owner.left + owner.right)), 1);
  EXPECT_FALSE(GetWindowLongW(presets, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_FALSE(IsWindowEnabled(panelWindow())) << "modal";

  // The combo box is a list without an edit field: the one edit is the name box.
  HWND name = FindWindowExW(presets, nullptr, L"Edit", nullptr);
  HWND save = FindWindowExW(presets, nullptr, L"Button", L"Save");
  HWND remove = FindWindowExW(presets, nullptr, L"Button", L"Delete");
  ASSERT_TRUE(name && save && remove);
  SetWindowTextW(name, L"Ztm test set");
  // Clicks are posted so the test thread keeps pumping while the panel's thread handles them.
  PostMessageW(save, BM_CLICK, 0, 0);
  ASSERT_TRUE(pumpUntil([&] { return panel->getCurrentSettingsName() == "Ztm test set"; }));
  // Slot 7 becomes 1 when a set is saved.
  EXPECT_EQ(panel->getButtonActionValue(7), 1);
  EXPECT_TRUE(watcher.seen().empty()) << "a new name asks nothing";

  PostMessageW(remove, BM_CLICK, 0, 0);
  // Deleting the current set changes the current settings name, which ends the wait.
  ASSERT_TRUE(pumpUntil([&] { return panel->getCurrentSettingsName() != "Ztm test set"; }));
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, L"Delete settings");
  EXPECT_EQ(seen[0].text, L"Do you really want to delete Ztm test set presets?");

  PostMessageW(presets, WM_CLOSE, 0, 0);
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(presets); }));
  settle();
  EXPECT_TRUE(IsWindowEnabled(panelWindow()));
}

class Screenshot : public PanelInChart {
 protected:
  // The folder name joins the process id and the tick count so no other run shares it; any
  // leftover is removed, and it is not created here, so a test that needs it makes it itself.
  void SetUp() override {
    // Of this test alone: nothing another test or program made can stand in for it.
    folder = std::filesystem::temp_directory_path() /
             ("ztm-shots-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount64()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    // The panel is closed before the folder is removed.
    PanelInChart::TearDown();
    std::filesystem::remove_all(folder);
  }
  void click() {
    // The panel's screenshot button clicked on the panel's thread.
    onUi([&] { panel->form().get<ui::Button>("btnScreenshot").userClick(); });
  }
  std::filesystem::path folder;
};

TEST_F(Screenshot, OfTheChartIsABitmapOfItsClientArea) {
  std::filesystem::create_directories(folder);
  openPanel(chart);
  // A chart screenshot into the new folder, with the name prefix "ZTM".
  onUi([&] { panel->Screenshot = {false, folder.string(), "ZTM"}; });
  click();
  const auto files = filesIn(folder);
  ASSERT_EQ(files.size(), 1u);
  // rfind with a start position of 0 can only match at the start, so a result of 0 tests that the
  // name begins with the prefix.
  EXPECT_EQ(files[0].filename().string().rfind("ZTM_EURUSD_", 0), 0u) << files[0];
  EXPECT_EQ(files[0].extension(), ".bmp");
  const BitmapHeader header = readBitmapHeader(files[0]);
  EXPECT_EQ(header.magic, "BM");
  // The bitmap has the chart's client size, not its outer window size.
  EXPECT_EQ(header.width, kChartWidth);
  EXPECT_EQ(header.height, kChartHeight);
  EXPECT_EQ(header.bitsPerPixel, 24);
  EXPECT_EQ(header.compression, static_cast<std::uint32_t>(BI_RGB));
  // bfSize has to match the file's real length; with the size below this is 14 + 40 + 921,600 =
  // 921,654 bytes.
  EXPECT_EQ(header.fileSize, header.declaredSize);
  // Three bytes a pixel; rows of 640 pixels need no padding to four bytes.
  EXPECT_EQ(header.fileSize, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) +
                                 3u * kChartWidth * kChartHeight);
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(Screenshot, OfTheScreenHasThePrimaryScreensSize) {
  std::filesystem::create_directories(folder);
  openPanel(chart);
  // A whole-screen capture with an empty prefix, so the file name starts straight at the
  // underscore.
  onUi([&] { panel->Screenshot = {true, folder.string(), ""}; });
  click();
  const auto files = filesIn(folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("_EURUSD_", 0), 0u) << files[0];
  const BitmapHeader header = readBitmapHeader(files[0]);
  EXPECT_EQ(header.magic, "BM");
  // SM_CXSCREEN and SM_CYSCREEN give the primary screen's size.
  EXPECT_EQ(header.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(header.height, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Screenshot, IntoAMissingFolderIsToldAndWritesNothing) {
  openPanel(chart);
  // The folder was removed in SetUp and is not created here, so the screenshot must fail.
  onUi([&] { panel->Screenshot = {false, folder.string(), "ZTM"}; });
  ASSERT_FALSE(std::filesystem::exists(folder));
  click();
  const auto seen = watcher.seen();
  // Exactly one dialog must report the failure; the message says whether the folder existed if it
  // does not.
  ASSERT_EQ(seen.size(), 1u) << "the folder "
                             << (std::filesystem::exists(folder) ? "exists" : "is missing");
  // The system's description of the failure, not a file name.
  EXPECT_NE(seen[0].text, L"");
  // The failure text does not carry the file name, which would start with the prefix.
  EXPECT_EQ(seen[0].text.find(L"ZTM"), std::wstring::npos);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder is never created";
}


// --- the options window ---

struct ChildSearch {
  // Class name to match, a test on each candidate's window and text, and the first match, which
  // stays nullptr if none is found.
  const wchar_t* className;
  std::function<bool(HWND, const std::wstring&)> wanted;
  HWND found = nullptr;
};

BOOL CALLBACK findChild(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<ChildSearch*>(data);
  // Texts longer than 127 characters are cut off before the test sees them.
  wchar_t name[64] = {}, text[128] = {};
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, text, 128);
  // A class mismatch or a refused text goes on with TRUE; the first match is kept and FALSE stops
  // the walk.
  if (_wcsicmp(name, search.className) != 0 || !search.wanted(window, text)) return TRUE;
  search.found = window;
  return FALSE;
}

// The first child of `root`, at any depth in creation order, of the class whose text `wanted`
// accepts.
HWND childOf(HWND root, const wchar_t* className,
             std::function<bool(HWND, const std::wstring&)> wanted) {
  // EnumChildWindows also visits grandchildren, so controls inside group boxes and tab pages are
  // found as well.
  ChildSearch search{className, std::move(wanted)};
  EnumChildWindows(root, &findChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND childWithText(HWND root, const wchar_t* className, const wchar_t* text) {
  // Only an exact match of the whole text counts.
  return childOf(root, className, [text](HWND, const std::wstring& shown) { return shown == text; });
}

// A time of day as the hour box shows it: two digits, ":", two digits, ":", two digits.
bool looksLikeHour(const std::wstring& text) {
  // Only the length and the two colons are checked, not the digits, so "24:00:00" also passes;
  // this is how the hour box is found, not how a time is validated.
  return text.size() == 8 && text[2] == L':' && text[5] == L':';
}

void postClick(HWND window, int x, int y) {
  // Down then up at client coordinates (x in the low word, y in the high word), posted so they go
  // through the receiving thread's queue like real input; no mouse move comes before them.
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class OptionsWindow : public PanelInChart {
 protected:
  // Opens the options window from the Tools menu and waits until it is shown.
  HWND open() {
    // Posted rather than run through onUi: the window's own modal loop keeps the click running
    // until the window closes.
    panel->post([&] { panel->form().get<ui::MenuItem>("tradeOptionsToolStripMenuItem").userClick(); });
    HWND options = nullptr;
    // EXPECT rather than ASSERT because ASSERT macros can only be used in functions returning
    // void; callers check the handle they get.
    EXPECT_TRUE(pumpUntil([&] {
      options = FindWindowW(L"ZelvanTradeManagerForm", L"Options");
      return options && IsWindowVisible(options);
    }));
    settle();
    return options;
  }
  bool waitClosed(HWND options) {
    const bool closed = pumpUntil([&] { return !IsWindow(options); });
    // The settle runs even after a timeout, so late messages are handled before the test goes on.
    settle();
    return closed;
  }
  // Shows the tab at `index` as a click on its header does.
  void selectTab(HWND options, int index) {
    // The item rectangle is in the tab control's client coordinates; a header spanning 0 to 62 by
    // 0 to 20 is clicked at (31, 10).
    HWND tabs = childOf(options, L"SysTabControl32", [](HWND, const std::wstring&) { return true; });
    RECT header = {};
    SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&header));
    postClick(tabs, (header.left + header.right) / 2, (header.top + header.bottom) / 2);
    settle();
  }
  HWND focusOf(HWND window) const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // GetGUIThreadInfo reads the focus of the window's own thread, which GetFocus on the test
    // thread could not report.
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
  }
  static void type(HWND edit, const wchar_t* text) {
    // One posted WM_CHAR per character, in order, with lParam 0.
    for (; *text; ++text) PostMessageW(edit, WM_CHAR, *text, 0);
  }
};

TEST_F(OptionsWindow, OpensFromTheToolsMenuModalFixedCentredWithFiveEqualTabs) {
  openPanel(chart);
  HWND options = open();
  ASSERT_TRUE(options);
  RECT client = {}, box = {}, owner = {};
  GetClientRect(options, &client);
  EXPECT_EQ(client.right, 318);
  EXPECT_EQ(client.bottom, 407);
  GetWindowRect(options, &box);
  GetWindowRect(panelWindow(), &owner);
  EXPECT_LE(std::abs((box.left + box.right) - (owner.left + owner.right)), 1);
  EXPECT_LE(std::abs((box.top + box.bottom) - (owner.top + owner.bottom)), 1);
  EXPECT_FALSE(GetWindowLongW(options, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_FALSE(IsWindowEnabled(panelWindow())) << "modal";

  HWND tabs = childOf(options, L"SysTabControl32", [](HWND, const std::wstring&) { return true; });
  ASSERT_TRUE(tabs);
  // TCS_HOTTRACK highlights the header under the mouse.
  EXPECT_TRUE(GetWindowLongW(tabs, GWL_STYLE) & TCS_HOTTRACK);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 5);
  // Equal headers, as wide as five fit beside the selected one's overhang, and no arrows.
  RECT first = {}, last = {}, control = {};
  SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(tabs, TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&last));
  GetClientRect(tabs, &control);
  EXPECT_EQ(last.right - last.left, first.right - first.left);
  // At least 62 pixels each, and the last header ends 2 pixels or more short of the control's
  // edge, leaving room for the selected header's overhang.
  EXPECT_GE(first.right - first.left, 62);
  EXPECT_LE(last.right + 2, control.right);
  HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
  // Up-down arrows appear when the headers do not all fit; here they must not be visible.
  EXPECT_FALSE(arrows && IsWindowVisible(arrows)) << "the headers scroll";
  // The host goes on reading the panel while the window is open.
  EXPECT_EQ(panel->getTSValue(0), 0);

  PostMessageW(childWithText(options, L"Button", L"Cancel"), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitClosed(options));
  EXPECT_TRUE(IsWindowEnabled(panelWindow()));
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(OptionsWindow, EscapeCancelAndTheCloseBoxChangeNothing) {
  openPanel(chart);
  const std::function<void(HWND)> ways[] = {
      [](HWND options) { PostMessageW(options, WM_KEYDOWN, VK_ESCAPE, 0); },
      [](HWND options) { PostMessageW(childWithText(options, L"Button", L"Cancel"), BM_CLICK, 0, 0); },
      [](HWND options) { PostMessageW(options, WM_CLOSE, 0, 0); },
  };
  for (const auto& cancel : ways) {
    const int trailingOn = panel->getTSValue(0);
    HWND options = open();
    ASSERT_TRUE(options);
    // SendMessageW waits until the click is handled, so the Use box is changed before the window
    // is cancelled.
    SendMessageW(childWithText(options, L"Button", L"Use"), BM_CLICK, 0, 0);
    cancel(options);
    ASSERT_TRUE(waitClosed(options));
    // Whichever way the window closes, the trailing stop setting is the one it had before.
    EXPECT_EQ(panel->getTSValue(0), trailingOn);
  }
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(OptionsWindow, AnHourRefusedKeepsTheFocusAndStopsOkUntilItIsATime) {
  openPanel(chart);
  HWND options = open();
  ASSERT_TRUE(options);
  selectTab(options, 3);
  // The Close orders box is ticked by a synchronous click before the hour box is searched for by
  // its text.
  SendMessageW(childWithText(options, L"Button", L"Close orders"), BM_CLICK, 0, 0);
  HWND hour = childOf(options, L"Edit", [](HWND, const std::wstring& text) { return looksLikeHour(text); });
  ASSERT_TRUE(hour);
  // A click inside the box gives it the focus.
  postClick(hour, 2, 2);
  settle();
  ASSERT_EQ(focusOf(options), hour);
  // The whole text is selected so the typed digits replace it.
  SendMessageW(hour, EM_SETSEL, 0, -1);
  type(hour, L"240000");
  settle();
  wchar_t text[16] = {};
  GetWindowTextW(hour, text, 16);
  // The box adds the colons itself: six digits typed give "24:00:00", which has the form of a time
  // but names no valid hour.
  EXPECT_STREQ(text, L"24:00:00");

  HWND ok = childWithText(options, L"Button", L"Ok");
  postClick(ok, 5, 5);
  // Waits up to 20 seconds for the refusal box, which the watcher answers.
  const auto refusal = watcher.waitForDialog(20s);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->text, L"Not a valid time format ('hh:mm:ss').");
  settle();
  EXPECT_TRUE(IsWindow(options)) << "Ok is not carried out";
  EXPECT_EQ(focusOf(options), hour);
  // EM_GETSEL returns the selection's start in the low word and its end in the high word; 0 to 8
  // covers all eight characters.
  const LRESULT selection = SendMessageW(hour, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 8) << "the whole text selected";
  // The refused time was not stored.
  EXPECT_EQ(panel->getTimeToCloseBuySell(0), "");

  // The selection left by the refusal is replaced by the new digits.
  type(hour, L"235959");
  settle();
  postClick(ok, 5, 5);
  ASSERT_TRUE(waitClosed(options));
  const std::string moment = panel->getTimeToCloseBuySell(0);
  // Only the last eight characters are compared.
  EXPECT_EQ(moment.substr(moment.size() - 8), "23:59:59") << moment;
  // The one dialog seen in the whole test is the refusal.
  EXPECT_EQ(watcher.seen().size(), 1u);
}

TEST_F(OptionsWindow, OkChangesWhatTheHostReadsAtOnce) {
  openPanel(chart);
  // Start values read before the window opens, so the changes can be checked as differences.
  const int start = panel->getTSValue(1);
  const bool executionInfo = panel->getInfoRealization();
  HWND options = open();
  ASSERT_TRUE(options);
  SendMessageW(childWithText(options, L"Button", L"Use"), BM_CLICK, 0, 0);
  HWND trailing = childWithText(options, L"Button", L"Trailing Stop");
  // The first Edit inside the Trailing Stop group is the trailing start box.
  HWND startBox = FindWindowExW(trailing, nullptr, L"Edit", nullptr);
  ASSERT_TRUE(startBox);
  // Three arrow-up presses raise the start by 3 in the check below.
  for (int i = 0; i < 3; ++i) PostMessageW(startBox, WM_KEYDOWN, VK_UP, 0);
  settle();

  selectTab(options, 1);
  HWND grid = childOf(options, L"ZelvanTradeManagerGrid", [](HWND, const std::wstring&) { return true; });
  ASSERT_TRUE(grid);
  // The new-entry row lies under the levels and the header, each one row high: a click on its
  // Use cell, right of the row headers.
  const std::size_t levels = panel->lPartialClose.get()->size();
  // Each row is 22 pixels high with the header row at the top; with 2 levels the new-entry row
  // spans 66 to 88 and the click lands at y = 22 × 3 + 11 = 77, at x = 40, in the Use cell.
  postClick(grid, 40, 22 * static_cast<int>(levels + 1) + 11);
  settle();
  // Ok refuses a used level of 0 points: it gets -1, its points edited once current.
  PostMessageW(grid, WM_KEYDOWN, VK_RIGHT, 0);
  HWND editor = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    editor = FindWindowExW(grid, nullptr, L"Edit", nullptr);
    return editor && IsWindowVisible(editor);
  }));
  PostMessageW(editor, EM_SETSEL, 0, -1);
  // Typed as characters, then Enter commits them to the cell.
  for (wchar_t typed : std::wstring(L"-1")) PostMessageW(editor, WM_CHAR, typed, 1);
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
  settle();

  selectTab(options, 4);
  SendMessageW(childWithText(options, L"Button", L"Execution Info"), BM_CLICK, 0, 0);
  // Posted, since the Ok click closes the window inside its own loop.
  PostMessageW(childWithText(options, L"Button", L"Ok"), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitClosed(options));

  // The Use box ticked in the window is now on.
  EXPECT_EQ(panel->getTSValue(0), 1);
  EXPECT_EQ(panel->getTSValue(1), start + 3);
  EXPECT_EQ(panel->getInfoRealization(), !executionInfo);
  // A level started in the new-entry row with its Use ticked by the same click, then typed.
  const auto after = panel->lPartialClose.get();
  ASSERT_EQ(after->size(), levels + 1);
  // The new row is used, has the kind SL and the percent 50, and keeps the -1 points typed in.
  EXPECT_TRUE(after->back().isUsed);
  EXPECT_EQ(after->back().SLTP, "SL");
  EXPECT_EQ(after->back().pips, -1);
  EXPECT_EQ(after->back().percent, 50);
  const std::string list = panel->getPartialCloseList();
  // The new level comes last in the list string, as points and percent joined by a colon.
  EXPECT_EQ(list.substr(list.size() - 5), "-1:50") << list;
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(OptionsWindow, ARowHeaderClickAndDeleteRemoveALevel) {
  openPanel(chart);
  onUi([&] {
    // Two known levels replace the list, so the result after the delete is known exactly.
    panel->lPartialClose.replace(
        {PartialClose(true, "TP", 150, 50), PartialClose(true, "SL", -80, 30)});
  });
  HWND options = open();
  ASSERT_TRUE(options);
  selectTab(options, 1);
  HWND grid =
      childOf(options, L"ZelvanTradeManagerGrid", [](HWND, const std::wstring&) { return true; });
  ASSERT_TRUE(grid);
  // x = 10 falls in the row headers and y = 33 is the middle of the first level's row, just below
  // the 22-pixel header row.
  postClick(grid, 10, 22 + 11);  // the first level's row header
  PostMessageW(grid, WM_KEYDOWN, VK_DELETE, 0);
  settle();
  PostMessageW(childWithText(options, L"Button", L"Ok"), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitClosed(options));
  // Only the second level is left, and the list string holds it alone.
  EXPECT_EQ(*panel->lPartialClose.get(), (PartialCloseList{PartialClose(true, "SL", -80, 30)}));
  EXPECT_EQ(panel->getPartialCloseList(), "-80:30");
}

TEST_F(PanelInChart, PresetsWindowClosesOnEscapeChangingNothing) {
  openPanel(chart);
  const std::string name = panel->getCurrentSettingsName();
  panel->post([&] { panel->form().get<ui::MenuItem>("presetsToolStripMenuItem").userClick(); });
  HWND presets = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    presets = FindWindowW(L"ZelvanTradeManagerForm", L"Presets");
    return presets && IsWindowVisible(presets);
  }));
  // Escape is posted to the presets window itself.
  PostMessageW(presets, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(presets); }));
  settle();
  EXPECT_TRUE(IsWindowEnabled(panelWindow()));
  EXPECT_EQ(panel->getCurrentSettingsName(), name);
  // Slot 7 stays 0 since nothing was saved.
  EXPECT_EQ(panel->getButtonActionValue(7), 0);
  EXPECT_TRUE(watcher.seen().empty());
}

// A chart closed while its panel is being pinned takes the panel along: a live window is pinned
// without a word, and one that has already gone brings no box about its stale handle.
TEST(Pinning, AWindowGoneWithItsChartIsNoFailureToTell) {
  // Records the text of each message instead of showing it and answers Ok, so the test can check
  // that nothing was reported.
  struct Recorded : Dialogs {
    std::vector<std::string> texts;
    MessageAnswer show(const MessageRequest& request) override {
      texts.push_back(request.text);
      return MessageAnswer::Ok;
    }
    std::optional<std::string> chooseFolder() override { return std::nullopt; }
  } dialogs;
  // Top-level STATIC windows, never shown, owned by the test thread.
  const auto window = [](const wchar_t* title) {
    return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  };
  HWND chart = window(L"chart");
  HWND live = window(L"live");
  // A live window is pinned to the chart and becomes its child.
  win32::PinWindowClass::PinWindow(live, chart, 0, 0, 100, 80, dialogs);
  EXPECT_EQ(GetAncestor(live, GA_PARENT), chart);
  HWND gone = window(L"gone");
  // The handle is stale by the time it is pinned.
  DestroyWindow(gone);
  win32::PinWindowClass::PinWindow(gone, chart, 0, 0, 100, 80, dialogs);
  // The message after << is only evaluated when the check fails, that is when the list is not
  // empty, so front() always has an element.
  EXPECT_TRUE(dialogs.texts.empty()) << dialogs.texts.front();
  // Destroying the chart also destroys the pinned live window, its child.
  DestroyWindow(chart);
}

}  // namespace
