// The order table's window on a real panel: opened from the Tools menu under the panel and
// pinned with it, its grid showing the rows of a synchronisation pass, a click on a row's Close
// cell queuing the close after the question, the keys of the grid, the column menu, the close
// box hiding it, thousands of cell changes at once, and the host closing it under a box.

#include "support/ChartPanel.h"
#include "support/DialogWatcher.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/controls/SimpleControls.h"
#include "ui/ordertable/frmOrderForm.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>
#include <utility>
#include <string>

using namespace ztm;
using namespace std::chrono_literals;

namespace {

using ztm::testing::pumpUntil;

class OrderTableWindow : public ::testing::Test, protected ztm::testing::ChartPanel {
 protected:
  void SetUp() override {
    // A plain top-level window stands in for the chart.
    chart = CreateWindowExW(0, L"STATIC", L"EURUSD,H1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                            1000, 800, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    openPanel(chart);
  }
  void TearDown() override {
    if (panel) closePanel();
    DestroyWindow(chart);
  }

  ui::MenuItem& toolsItem() { return panel->form().get<ui::MenuItem>("orderTableToolStripMenuItem"); }
  // The item's work is posted in turn: settled twice, it has run.
  void clickToolsItem() {
    onUi([this] { toolsItem().userClick(); });
    settle();
  }
  // Top-level, or pinned in the chart.
  HWND table() const {
    const wchar_t* title = L"Order Table, EURUSD - 7";
    HWND top = FindWindowW(L"ZelvanTradeManagerForm", title);
    return top ? top : FindWindowExW(chart, nullptr, L"ZelvanTradeManagerForm", title);
  }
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

  // A window's top-left corner in the chart's client area.
  POINT placeInChart(HWND window) const {
    RECT outer = {};
    GetWindowRect(window, &outer);
    POINT corner = {outer.left, outer.top};
    MapWindowPoints(HWND_DESKTOP, chart, &corner, 1);
    return corner;
  }
  std::optional<std::pair<int, int>> currentCell() {
    std::optional<std::pair<int, int>> current;
    onUi([&] { current = panel->orderForm()->grid().currentCell(); });
    return current;
  }
  // The grid's shown headers, as its text gives them.
  std::vector<std::wstring> shownHeaders(const hostsim::GridHands& grid) {
    const auto lines = grid.content();
    return lines.empty() ? std::vector<std::wstring>{} : lines[0];
  }

  ztm::testing::DialogWatcher watcher{IDYES};
  HWND chart = nullptr;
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

  HWND grid = hostsim::GridHands(window).grid();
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
  HWND grid = hostsim::GridHands(table()).grid();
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
  HWND grid = hostsim::GridHands(table()).grid();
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
  closePanel();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(OrderTableWindow, PinnedUnderThePanelInTheChartAndMovedWithItByThePinBox) {
  clickToolsItem();
  HWND window = table();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetAncestor(window, GA_PARENT), chart) << "made while Pin is ticked";
  RECT panelRect = {};
  GetWindowRect(panelWindow(), &panelRect);
  const int panelHeight = panelRect.bottom - panelRect.top;
  EXPECT_EQ(placeInChart(window).x, 0);
  EXPECT_EQ(placeInChart(window).y, panelHeight);

  // Unpinned, each window's corner goes where its title bar's was.
  TITLEBARINFO titleBar = {};
  titleBar.cbSize = sizeof titleBar;
  ASSERT_TRUE(GetTitleBarInfo(window, &titleBar));
  auto& pin = panel->form().get<ui::CheckBox>("cbPin");
  onUi([&] { pin.userClick(); });
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(panelWindow(), GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsWindowVisible(window));
  RECT unpinned = {};
  GetWindowRect(window, &unpinned);
  EXPECT_EQ(unpinned.left, titleBar.rcTitleBar.left);
  EXPECT_EQ(unpinned.top, titleBar.rcTitleBar.top);

  // Moved away meanwhile: pinning again puts it right under the panel at the chart's corner.
  SetWindowPos(window, nullptr, 500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  onUi([&] { pin.userClick(); });
  EXPECT_EQ(GetAncestor(window, GA_PARENT), chart);
  EXPECT_EQ(placeInChart(panelWindow()).y, 0);
  EXPECT_EQ(placeInChart(window).x, 0);
  EXPECT_EQ(placeInChart(window).y, panelHeight);
  EXPECT_TRUE(watcher.seen().empty());
}

TEST_F(OrderTableWindow, ShowsThePanelsIcon) {
  clickToolsItem();
  HWND window = table();
  ASSERT_NE(window, nullptr);
  auto panelIcon = SendMessageW(panelWindow(), WM_GETICON, ICON_BIG, 0);
  if (!panelIcon) panelIcon = static_cast<LRESULT>(GetClassLongPtrW(panelWindow(), GCLP_HICON));
  ASSERT_NE(panelIcon, 0);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), panelIcon);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), panelIcon);
}

// Each case is chosen from the grid's right-click menu after the one before; the menu lists
// Ticket, Type, Price, Reverse, Lot, Open Price, SL/TP, Break Even, Partial Close, Close.
TEST_F(OrderTableWindow, TheColumnMenuHidesAndShowsGroupsAndTheEditColumnFollows) {
  clickToolsItem();
  hostsim::GridHands grid(table());
  ASSERT_NE(grid.grid(), nullptr);
  const std::vector<std::wstring> all = {
      L"Ticket", L"Type", L"Reverse", L"Lot", L"Price", L"Edit", L"Open Price", L"Stop Loss",
      L"Take Profit", L"SL Gain", L"Set SL", L"% to PC", L"PC", L"Close"};
  const auto without = [&all](std::initializer_list<const wchar_t*> hidden) {
    std::vector<std::wstring> shown;
    for (const auto& header : all) {
      if (std::find(hidden.begin(), hidden.end(), header) == hidden.end()) shown.push_back(header);
    }
    return shown;
  };
  EXPECT_EQ(shownHeaders(grid), all);
  struct Case {
    int position;
    const char* item;
    bool checked;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      {6, "stopLossToolStripMenuItem", false, without({L"Stop Loss", L"Take Profit"})},
      {5, "openPriceToolStripMenuItem", false,
       without({L"Stop Loss", L"Take Profit", L"Open Price", L"Edit"})},
      {6, "stopLossToolStripMenuItem", true, without({L"Open Price"})},
      {5, "openPriceToolStripMenuItem", true, all},
      {0, "ticketToolStripMenuItem", false, without({L"Ticket"})},
      {7, "breakEvenToolStripMenuItem", false, without({L"Ticket", L"SL Gain", L"Set SL"})},
  };
  const DWORD uiThread = GetWindowThreadProcessId(grid.grid(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    RECT rect = {};
    GetWindowRect(grid.grid(), &rect);
    PostMessageW(grid.grid(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.grid()),
                 MAKELPARAM(rect.left + 20, rect.top + 40));
    ASSERT_TRUE(hostsim::chooseFromMenu(uiThread, c.position));
    EXPECT_TRUE(pumpUntil([&] { return shownHeaders(grid) == c.shown; }));
    EXPECT_EQ(shownHeaders(grid), c.shown);
    bool checked = !c.checked;
    onUi([&] { checked = panel->orderForm()->window().get<ui::MenuItem>(c.item).checked(); });
    EXPECT_EQ(checked, c.checked);
  }
  EXPECT_TRUE(watcher.seen().empty());
}

// The keys reach the grid as they do from the keyboard; each is handled when it returns.
TEST_F(OrderTableWindow, ArrowsTabHomeAndEndMoveTheCurrentCellAndSpacePressesAButton) {
  panel->setNotificationSwitches(false, true, true);  // Close asks first
  clickToolsItem();
  pass({101, 102});
  hostsim::GridHands grid(table());
  ASSERT_NE(grid.grid(), nullptr);
  using C = ui::OrderColumn;
  struct Case {
    WPARAM key;
    int ticket;
    C column;
  };
  const Case cases[] = {
      {VK_DOWN, 101, C::Ticket},  // no current cell yet: the first
      {VK_RIGHT, 101, C::Type},  {VK_TAB, 101, C::Rev},     {VK_END, 101, C::Close},
      {VK_TAB, 102, C::Ticket},  {VK_LEFT, 102, C::Ticket}, {VK_UP, 101, C::Ticket},
      {VK_END, 101, C::Close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    grid.key(c.key);
    EXPECT_EQ(currentCell(), std::make_pair(c.ticket, static_cast<int>(c.column)));
  }
  grid.key(VK_SPACE);
  ASSERT_TRUE(pumpUntil([&] { return !panel->getAction().empty(); }));
  EXPECT_EQ(panel->getAction(), "101;PC;100");
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, L"Do you want to CLOSE order with ticket: 101?");
}

// SL Gain is edited as soon as it is current; once Enter has ended that edit, a digit starts
// the next with the digit typed, and Tab in the editor commits and moves on.
TEST_F(OrderTableWindow, ADigitOnTheCurrentNumericCellStartsItsEditAndTabCommitsIt) {
  clickToolsItem();
  pass({101});
  hostsim::GridHands grid(table());
  ASSERT_NE(grid.grid(), nullptr);
  grid.key(VK_DOWN);
  const int slGain = grid.columnOf(L"SL Gain");
  ASSERT_GT(slGain, 0);
  for (int i = 0; i < slGain; ++i) grid.key(VK_RIGHT);
  HWND editor = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (editor = grid.editor()) != nullptr; }));
  SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_TRUE(pumpUntil([&] { return grid.editor() == nullptr; }));
  EXPECT_EQ(currentCell(), std::make_pair(101, static_cast<int>(ui::OrderColumn::BreakEven)));

  grid.key('7');
  ASSERT_TRUE(pumpUntil([&] { return (editor = grid.editor()) != nullptr; }));
  wchar_t text[16] = {};
  GetWindowTextW(editor, text, 16);
  EXPECT_STREQ(text, L"7");
  SendMessageW(editor, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(currentCell(), std::make_pair(101, static_cast<int>(ui::OrderColumn::BreakEvenButton)));
  std::string shown;
  onUi([&] { shown = panel->orderForm()->grid().displayText(101, static_cast<int>(ui::OrderColumn::BreakEven)); });
  EXPECT_EQ(shown, "7");
}

struct TipSearch {
  HWND grid;
  std::vector<std::wstring> tips;
};

// The tips that tool-tip windows of the grid's thread hold for the grid.
BOOL CALLBACK collectTips(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TipSearch*>(data);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
  const auto count = SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0);
  for (int i = 0; i < count; ++i) {
    wchar_t text[80] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    if (SendMessageW(window, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)) &&
        tool.hwnd == search->grid) {
      search->tips.push_back(text);
    }
  }
  return TRUE;
}

std::vector<std::wstring> headerTips(const hostsim::GridHands& grid) {
  TipSearch search{grid.grid(), {}};
  EnumThreadWindows(GetWindowThreadProcessId(grid.grid(), nullptr), &collectTips,
                    reinterpret_cast<LPARAM>(&search));
  std::sort(search.tips.begin(), search.tips.end());
  return search.tips;
}

TEST_F(OrderTableWindow, HeadersOfTheColumnsWithATipShowIt) {
  clickToolsItem();
  hostsim::GridHands grid(table());
  ASSERT_NE(grid.grid(), nullptr);
  EXPECT_EQ(headerTips(grid), (std::vector<std::wstring>{
                                  L"Click to reverse position", L"Distance to open price",
                                  L"Set SL on SL Gain"}));
  onUi([&] { panel->orderForm()->window().get<ui::MenuItem>("breakEvenToolStripMenuItem").userClick(); });
  EXPECT_TRUE(pumpUntil([&] { return headerTips(grid).size() == 1; }));
  EXPECT_EQ(headerTips(grid), std::vector<std::wstring>{L"Click to reverse position"})
      << "hidden columns show no tip";
}

// Dragged from the first header to the last, Ticket goes to the end; released where it was
// pressed, a header sorts instead.
TEST_F(OrderTableWindow, AHeaderDraggedOntoAnotherMovesItsColumnThere) {
  clickToolsItem();
  pass({101, 102});
  hostsim::GridHands grid(table());
  ASSERT_NE(grid.grid(), nullptr);
  RECT client = {};
  GetClientRect(grid.grid(), &client);
  const auto drag = [&](int from, int to) {
    SendMessageW(grid.grid(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 4));
    SendMessageW(grid.grid(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from + to) / 2, 4));
    SendMessageW(grid.grid(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 4));
    SendMessageW(grid.grid(), WM_LBUTTONUP, 0, MAKELPARAM(to, 4));
  };
  drag(4, client.right - 4);
  ASSERT_TRUE(pumpUntil([&] { return shownHeaders(grid).back() == L"Ticket"; }));
  const auto headers = shownHeaders(grid);
  EXPECT_EQ(headers.front(), L"Type");
  EXPECT_EQ(headers[headers.size() - 2], L"Close");
  std::string line;
  onUi([&] { line = panel->orderForm()->grid().toString(); });
  EXPECT_EQ(line.find("sorted"), std::string::npos) << "a drag does not sort: " << line;

  drag(4, 4);  // Type, pressed and released in place
  onUi([&] { line = panel->orderForm()->grid().toString(); });
  EXPECT_NE(line.find("sorted columnType asc"), std::string::npos) << line;
  EXPECT_EQ(shownHeaders(grid).front(), L"Type");
}

// Passes applied while the UI thread was busy change every shown cell many times over: the grid
// takes them as one batch, however many, so none is lost to the thread's limit of posted
// messages (10,000 by default) and every changed cell is repainted.
TEST_F(OrderTableWindow, ThousandsOfCellChangesReachTheGridAsOneBatch) {
  clickToolsItem();
  const HWND grid = hostsim::GridHands(table()).grid();
  ASSERT_NE(grid, nullptr);
  constexpr int kRows = 1000, kPasses = 12;
  const auto passWithProfit = [this](double profit) {
    panel->startSynchronize();
    for (int ticket = 1; ticket <= kRows; ++ticket) {
      panel->actualizeOrder(ticket, 0, 0.1, 1.09, 1.08, 1.12, profit, 10);
    }
    panel->endSynchronize();
  };
  passWithProfit(0);
  settle();
  ASSERT_EQ(gridRows(), kRows);

  std::promise<void> go;
  panel->post([busy = go.get_future().share()] { busy.wait(); });
  for (int pass = 1; pass <= kPasses; ++pass) passWithProfit(pass);
  // Runs after the passes are applied and before the grid's window has had a message.
  auto looked = std::make_shared<std::promise<std::pair<int, bool>>>();
  auto seen = looked->get_future();
  panel->post([grid, looked] {
    int messages = 0;
    MSG message;
    while (PeekMessageW(&message, grid, WM_APP, WM_APP + 0x3F, PM_REMOVE)) {
      ++messages;
      DispatchMessageW(&message);
    }
    RECT dirty = {};
    looked->set_value({messages, GetUpdateRect(grid, &dirty, FALSE) != 0});
  });
  go.set_value();
  ASSERT_TRUE(pumpUntil([&] { return seen.wait_for(0s) == std::future_status::ready; }));
  const auto [messages, repainting] = seen.get();
  EXPECT_LE(messages, 2) << kRows * kPasses << " cells changed";
  EXPECT_TRUE(repainting);
  EXPECT_TRUE(watcher.seen().empty());
}

// The host closes the panel (its advisor removed, the timeframe changed) while a failure box of
// the table is up on the UI thread: the code that showed the box still has its table when the
// box goes, and the panel closes after it.
TEST_F(OrderTableWindow, ClosedWhileATableBoxIsUpItClosesOnceTheCodeBelowTheBoxIsDone) {
  clickToolsItem();
  pass({512});
  watcher.answerWith([this](const ztm::testing::SeenDialog&) {
    panel->closeWindow();
    return IDOK;
  });
  const HWND window = panelWindow();
  bool tableAfterTheBox = false;
  int rowsAfterTheBox = -1;
  onUi([&] {
    panel->orderForm()->LoadOrderTableSettings(999);  // no such set: the table's failure box
    tableAfterTheBox = panel->orderForm() != nullptr;
    if (tableAfterTheBox) rowsAfterTheBox = panel->orderForm()->grid().rowCount();
  });
  EXPECT_TRUE(tableAfterTheBox);
  EXPECT_EQ(rowsAfterTheBox, 1);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(window); })) << "closed once the box went";
  const auto seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L"999"), std::wstring::npos);
}

}  // namespace
