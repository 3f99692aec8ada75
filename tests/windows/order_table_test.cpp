// The order table's window on a real panel: opened from the Tools menu under the panel, its
// grid showing the rows of a synchronisation pass, a click on a row's Close cell queuing the
// close after the question, and the close box hiding it.

#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "support/DialogWatcher.h"
#include "ui/controls/SimpleControls.h"
#include "ui/ordertable/frmOrderForm.h"
#include "ui/panel/win32/PanelWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <string>

using namespace ztm;
using namespace std::chrono_literals;

namespace {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

BOOL CALLBACK findGrid(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) != L"ZelvanTradeManagerGrid") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

class OrderTableWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain top-level window stands in for the chart.
    chart = CreateWindowExW(0, L"STATIC", L"EURUSD,H1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                            900, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    PanelArguments arguments;
    arguments.instrument = "EURUSD";
    arguments.magic = 7;
    arguments.isTesting = false;
    arguments.bid = 1.1;
    arguments.ask = 1.1002;
    arguments.equity = 1000;
    arguments.digits = 5;
    arguments.point = 0.00001;
    arguments.handle = static_cast<int>(reinterpret_cast<std::intptr_t>(chart));
    panel = std::make_shared<frmMainForm>(environment().platform(), views, arguments);
    thread = environment().uiThreads.start([p = panel](UiLoop& loop) { p->showMyForm(loop); });
    panel->attachLoop(thread->loop());
    ASSERT_TRUE(pumpUntil([&] { return panel->windowHandle() != 0; }));
    settle();
  }
  void TearDown() override {
    if (panel) {
      auto closed = std::async(std::launch::async, [p = panel] { p->closeWindow(); });
      EXPECT_TRUE(pumpUntil([&] { return closed.wait_for(0s) == std::future_status::ready &&
                                         thread->finished(); }));
      panel.reset();
    }
    DestroyWindow(chart);
  }

  void onUi(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    panel->post([work = std::move(work), done] {
      work();
      done->set_value();
    });
    ASSERT_TRUE(pumpUntil([&] { return future.wait_for(0s) == std::future_status::ready; }));
  }
  void settle() { onUi([] {}); }

  ui::MenuItem& toolsItem() { return panel->form().get<ui::MenuItem>("orderTableToolStripMenuItem"); }
  // The item's work is posted in turn: settled twice, it has run.
  void clickToolsItem() {
    onUi([this] { toolsItem().userClick(); });
    settle();
  }
  HWND table() const { return FindWindowW(L"ZelvanTradeManagerForm", L"Order Table, EURUSD - 7"); }
  int gridRows() {
    int rows = -1;
    onUi([&] { rows = panel->orderForm()->grid().rowCount(); });
    return rows;
  }
  void pass(std::initializer_list<int> tickets) {
    panel->startSynchronize();
    for (int ticket : tickets) {
      panel->actualizeOrder(ticket, 0, 0.1, 1.09, 1.08, 1.12, 2.5, 10);
    }
    panel->endSynchronize();
    settle();
  }

  static win32::Win32Environment& environment() {
    static auto* instance = new win32::Win32Environment;
    return *instance;
  }

  ztm::testing::DialogWatcher watcher{IDYES};
  win32::PanelWindows views;
  HWND chart = nullptr;
  std::shared_ptr<frmMainForm> panel;
  std::unique_ptr<UiThread> thread;
};

TEST_F(OrderTableWindow, OpenedFromTheToolsMenuUnderThePanelWithTheRowsOfAPass) {
  ASSERT_EQ(table(), nullptr);
  clickToolsItem();
  HWND window = table();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(toolsItem().checked());
  const HWND panelWindow = reinterpret_cast<HWND>(panel->windowHandle());
  const HWND owner = GetWindow(window, GW_OWNER);
  EXPECT_TRUE(owner == panelWindow || owner == GetAncestor(panelWindow, GA_ROOT))
      << owner << " panel " << panelWindow << " chart " << chart;
  RECT panelRect = {}, tableRect = {}, client = {};
  GetWindowRect(reinterpret_cast<HWND>(panel->windowHandle()), &panelRect);
  GetWindowRect(window, &tableRect);
  EXPECT_EQ(tableRect.top, panelRect.bottom) << "first shown under the panel";
  EXPECT_EQ(tableRect.left, panelRect.left);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, win32::screenScale()(ui::frmOrderForm::kClientWidth));

  HWND grid = nullptr;
  EnumChildWindows(window, &findGrid, reinterpret_cast<LPARAM>(&grid));
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(IsWindowVisible(grid));
  pass({101, 102});
  EXPECT_EQ(gridRows(), 2);
  pass({102});
  EXPECT_EQ(gridRows(), 1);
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(OrderTableWindow, AClickOnARowsCloseCellQueuesTheCloseAfterTheQuestion) {
  panel->setNotificationSwitches(false, true, true);  // one-click off: the row asks first
  clickToolsItem();
  pass({512});
  HWND grid = nullptr;
  EnumChildWindows(table(), &findGrid, reinterpret_cast<LPARAM>(&grid));
  ASSERT_NE(grid, nullptr);
  RECT client = {};
  GetClientRect(grid, &client);
  // Down the last column (Close) from the top until a click lands on the row, which makes its
  // cell current: the header only sorts the one row.
  const auto rowClicked = [this] {
    bool current = false;
    onUi([&] { current = panel->orderForm()->grid().currentCell().has_value(); });
    return current;
  };
  const int x = client.right - 10;
  for (int y = 2; y < client.bottom && !rowClicked(); y += 4) {
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  const std::pair<int, int> closeCell{512, static_cast<int>(ui::OrderColumn::Close)};
  std::optional<std::pair<int, int>> current;
  onUi([&] { current = panel->orderForm()->grid().currentCell(); });
  EXPECT_EQ(current, closeCell);
  ASSERT_TRUE(pumpUntil([&] { return !panel->getAction().empty(); }));
  EXPECT_EQ(panel->getAction(), "512;PC;100");
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, L"Close order");
  EXPECT_EQ(seen[0].text, L"Do you want to CLOSE order with ticket: 512?");
}

TEST_F(OrderTableWindow, EditTypeInTheCellsEditorAndConfirmQueuesTheTypedStopLossRounded) {
  clickToolsItem();
  pass({512});
  HWND grid = nullptr;
  EnumChildWindows(table(), &findGrid, reinterpret_cast<LPARAM>(&grid));
  ASSERT_NE(grid, nullptr);
  const auto clickCell = [this](ui::OrderColumn column) {
    onUi([this, column] {
      panel->orderForm()->grid().userClickCell(512, static_cast<int>(column));
    });
    settle();
  };
  clickCell(ui::OrderColumn::Edit);
  clickCell(ui::OrderColumn::StopLoss);
  HWND editor = FindWindowExW(grid, nullptr, L"Edit", nullptr);
  ASSERT_NE(editor, nullptr) << "no editor once an editable cell is current";
  EXPECT_TRUE(IsWindowVisible(editor));
  PostMessageW(editor, EM_SETSEL, 0, -1);
  for (wchar_t typed : std::wstring(L"1.075512")) PostMessageW(editor, WM_CHAR, typed, 1);
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
  settle();
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(editor); })) << "Enter ends the edit";
  clickCell(ui::OrderColumn::Edit);  // Confirm
  ASSERT_TRUE(pumpUntil([&] { return !panel->getAction().empty(); }));
  EXPECT_EQ(panel->getAction(), "512;SL;1.07551;TP;1.12;OP;1.09");
}

TEST_F(OrderTableWindow, TheCloseBoxHidesItAndUnticksTheItemWhichShowsItAgain) {
  clickToolsItem();
  HWND window = table();
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(window); }));
  settle();
  EXPECT_TRUE(IsWindow(window)) << "hidden, not destroyed";
  EXPECT_FALSE(toolsItem().checked());
  clickToolsItem();
  EXPECT_EQ(table(), window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(toolsItem().checked());
}

TEST_F(OrderTableWindow, DestroyedWithItsPanel) {
  clickToolsItem();
  HWND window = table();
  ASSERT_NE(window, nullptr);
  auto closed = std::async(std::launch::async, [p = panel] { p->closeWindow(); });
  ASSERT_TRUE(pumpUntil([&] { return closed.wait_for(0s) == std::future_status::ready &&
                                     thread->finished(); }));
  panel.reset();
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
