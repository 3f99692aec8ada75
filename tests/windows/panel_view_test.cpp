// The panel's Win32 view against its model: real controls, real messages.

#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"
#include "ui/panel/PriceImage.h"
#include "core/win32/Win32PanelView.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <thread>
#include <vector>

using namespace ztm;

namespace {

using ztm::testing::drainMessages;

// Reads at most 255 characters into a zeroed buffer, so longer text comes back cut short, and a
// failed read returns an empty string.
std::wstring textOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

// Each test gets a fresh model form with its menus connected and a Win32 window built over it at
// scale 1.0. The window is shown and its pending messages are handled before any test looks at it.
class PanelView : public ::testing::Test {
 protected:
  void SetUp() override {
    form = ui::buildPanelForm();
    ui::connectPanelMenus(*form);
    window = std::make_unique<win32::PanelFormWindow>(*form, win32::Scale{1.0});
    ShowWindow(window->handle(), SW_SHOWNORMAL);
    // Handles the messages that creating and showing the window queued, so the controls are in
    // their first state before the binder is checked.
    drainMessages();
    ASSERT_NE(window->binder(), nullptr);
  }
  // The window is dropped explicitly, before the form it was built over, so that the messages its
  // destruction posts can still be handled while that form exists.
  void TearDown() override {
    window.reset();
    drainMessages();
  }

  // Uses EXPECT rather than ASSERT, so a missing name is reported and the test goes on with a null
  // handle.
  HWND handle(const char* name) const {
    HWND found = window->binder()->handleOf(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  RECT boundsOf(const char* name) const { return window->binder()->boundsOf(name); }

  // A left click in the middle of a control, as the mouse sends it.
  void click(HWND target, POINT at) {
    // Both messages are sent, not posted, so the control handles the press at once; `at` is in the
    // target's client coordinates, as WM_LBUTTONDOWN expects. Whatever the handler posts is then
    // handled by the drain.
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    drainMessages();
  }
  // Switches pages through a real mouse click rather than TabCtrl_SetCurSel, because SetCurSel
  // sends no selection-change notice. For example, a header of {10, 2, 60, 22} is clicked at (35,
  // 12).
  void choosePage(int index) {
    HWND tabs = handle("tcMain");
    RECT header = {};
    TabCtrl_GetItemRect(tabs, index, &header);
    click(tabs, {(header.left + header.right) / 2, (header.top + header.bottom) / 2});
  }

  std::unique_ptr<ui::Form> form;
  std::unique_ptr<win32::PanelFormWindow> window;
};

// Width and height are derived as right minus left and bottom minus top. Each failure carries the
// control's name.
void expectRect(const RECT& actual, int x, int y, int width, int height, const char* name) {
  EXPECT_EQ(actual.left, x) << name;
  EXPECT_EQ(actual.top, y) << name;
  EXPECT_EQ(actual.right - actual.left, width) << name;
  EXPECT_EQ(actual.bottom - actual.top, height) << name;
}

TEST_F(PanelView, WindowHasTheFormsClientSizeFixedBorderAndTitle) {
  RECT client;
  GetClientRect(window->handle(), &client);
  EXPECT_EQ(client.right, ui::kPanelDesignWidth);
  EXPECT_EQ(client.bottom, ui::kPanelDesignHeight);
  const LONG_PTR style = GetWindowLongPtrW(window->handle(), GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(GetWindowLongPtrW(window->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(textOf(window->handle()), L"MainForm");

  form->get<ui::CheckBox>("cbAlwaysOnTop");  // the model's own name, not the window text
  form->setTopMost(false);
  // Turning top-most off on the model must clear WS_EX_TOPMOST on the window itself.
  EXPECT_FALSE(GetWindowLongPtrW(window->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(PanelView, ControlsStandAtTheirDesignPlacesOnBothPages) {
  expectRect(boundsOf("btnCloseAll"), 14, 477, 190, 36, "btnCloseAll");
  expectRect(boundsOf("tcMain"), 5, 25, 362, 388, "tcMain");
  expectRect(boundsOf("btnSell"), 3, 27, 97, 60, "btnSell");
  expectRect(boundsOf("nudSL"), 70, 188, 65, 20, "nudSL");
  expectRect(boundsOf("btnOpenBoth"), 124, 29, 97, 60, "btnOpenBoth");
  expectRect(boundsOf("tbCommentBuy"), 292, 324, 47, 20, "tbCommentBuy");
  EXPECT_EQ(textOf(handle("btnClosePendingSell")), L"Close Pending S");
  EXPECT_EQ(textOf(handle("lblSpeed")), L"Tester speed");
  // The lot box shows two decimals and the pending box five; each box keeps its own count of
  // decimals.
  EXPECT_EQ(textOf(handle("nudLot")), L"0.00");
  EXPECT_EQ(textOf(handle("nudPending")), L"0.00000");
  EXPECT_EQ(SendMessageW(handle("cmbSL"), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(handle("cbPin"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(handle("tbSpeed"), TBM_GETPOS, 0, 0), 5);

  EXPECT_TRUE(IsWindowVisible(handle("btnSell")));
  EXPECT_FALSE(IsWindowVisible(handle("btnOpenBoth")));
  // The click must reach the model as well: its selected index changes, and the controls of page 0
  // hide while those of page 1 show.
  choosePage(1);
  EXPECT_EQ(form->get<ui::TabControl>("tcMain").selectedIndex(), 1);
  EXPECT_FALSE(IsWindowVisible(handle("btnSell")));
  EXPECT_TRUE(IsWindowVisible(handle("btnOpenBoth")));
  EXPECT_EQ(TabCtrl_GetCurSel(handle("tcMain")), 1);
  choosePage(0);
  EXPECT_EQ(form->get<ui::TabControl>("tcMain").selectedIndex(), 0);
  EXPECT_TRUE(IsWindowVisible(handle("btnSell")));
}

// No messages are drained between the model setters and the checks, so changes made on the
// window's own thread reach the controls at once.
TEST_F(PanelView, ModelChangesReachTheControls) {
  form->get<ui::Control>("cbPreview").setVisible(false);
  form->get<ui::Control>("nudSL").setEnabled(false);
  form->get<ui::Control>("btnCloseAll").setBounds({14, 400, 190, 36});
  // Shown with the box's two decimals, 0.256 becomes "0.26".
  form->get<ui::NumberBox>("nudLot").setValue(Decimal::parse("0.256").value());
  form->get<ui::ComboBox>("cmbLotMode").setSelectedIndex(2);
  EXPECT_FALSE(IsWindowVisible(handle("cbPreview")));
  EXPECT_FALSE(IsWindowEnabled(handle("nudSL")));
  // Disabling a number box disables its arrows as well.
  EXPECT_FALSE(IsWindowEnabled(window->binder()->arrowsOf("nudSL")));
  expectRect(boundsOf("btnCloseAll"), 14, 400, 190, 36, "btnCloseAll");
  EXPECT_EQ(textOf(handle("nudLot")), L"0.26");
  EXPECT_EQ(SendMessageW(handle("cmbLotMode"), CB_GETCURSEL, 0, 0), 2);

  // The form's height of 480 becomes the window's client height.
  form->setBounds({0, 0, 367, 480});
  RECT client;
  GetClientRect(window->handle(), &client);
  EXPECT_EQ(client.bottom, 480);
}

TEST_F(PanelView, ChangesFromAnotherThreadArriveAsOneBatch) {
  // The 500 label changes, then the three others, all come from another thread. The last tick is
  // 499 % 60 = 19, so the label must end on "12:00:19".
  std::thread host([this] {
    for (int tick = 0; tick < 500; ++tick) {
      form->get<ui::Label>("lblLastTick").setText("12:00:" + std::to_string(tick % 60));
    }
    form->get<ui::Label>("lblSumPL").setText("-3.5 (-35)");
    form->get<ui::CheckBox>("cbPending").setChecked(true);
    form->get<ui::Control>("cbComment").setVisible(false);
  });
  host.join();
  // Not applied on the host thread: the window's own thread has not run yet.
  EXPECT_EQ(textOf(handle("lblSumPL")), L"0 (0)");
  MSG message;
  int batches = 0;
  // Only this window's messages in the application range WM_APP to 0xBFFF are removed, so paint
  // and input messages do not inflate the count. All the queued changes must come as exactly one
  // message.
  while (PeekMessageW(&message, window->handle(), WM_APP, 0xBFFF, PM_REMOVE)) {
    ++batches;
    DispatchMessageW(&message);
  }
  EXPECT_EQ(batches, 1);
  EXPECT_EQ(textOf(handle("lblLastTick")), L"12:00:19");
  EXPECT_EQ(textOf(handle("lblSumPL")), L"-3.5 (-35)");
  EXPECT_EQ(SendMessageW(handle("cbPending"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowVisible(handle("cbComment")));
}

TEST_F(PanelView, ClicksAndChoicesBecomeModelChanges) {
  auto& sl = form->get<ui::CheckBox>("cbSL");
  // BM_CLICK toggles the check box the way a click does, and the model must follow it each time.
  SendMessageW(handle("cbSL"), BM_CLICK, 0, 0);
  drainMessages();
  EXPECT_TRUE(sl.checked());
  EXPECT_EQ(SendMessageW(handle("cbSL"), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(handle("cbSL"), BM_CLICK, 0, 0);
  drainMessages();
  EXPECT_FALSE(sl.checked());
  EXPECT_EQ(SendMessageW(handle("cbSL"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // A list choice as the list reports it to its container.
  HWND list = handle("cmbTP");
  // CB_SETCURSEL does not notify by itself, so the test sends the container the CBN_SELCHANGE
  // command that a user's choice would raise. Index 1 must read back as "Price".
  SendMessageW(list, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(form->get<ui::ComboBox>("cmbTP").selectedItem(), "Price");

  int closes = 0;
  form->get<ui::Button>("btnCloseAll").clicked.connect([&closes] { ++closes; });
  SendMessageW(handle("btnCloseAll"), BM_CLICK, 0, 0);
  drainMessages();
  EXPECT_EQ(closes, 1);

  // A label tells its clicks, as a link label needs.
  int labelClicks = 0;
  form->get<ui::Label>("lblSpeed").clicked.connect([&labelClicks] { ++labelClicks; });
  // (2, 2) is in the label's client coordinates, just inside its corner.
  click(handle("lblSpeed"), {2, 2});
  EXPECT_EQ(labelClicks, 1);

  HWND slider = handle("tbSpeed");
  // One right-arrow key moves the slider by one step, from 5 to 6.
  SendMessageW(slider, WM_KEYDOWN, VK_RIGHT, 0);
  drainMessages();
  EXPECT_EQ(form->get<ui::Slider>("tbSpeed").value(), 6);
}

TEST_F(PanelView, TypedNumberIsTakenWhenTheBackgroundIsClicked) {
  HWND edit = handle("nudSL");
  SetFocus(edit);
  // While the box is being edited, the model holds the raw text "12,5" and keeps its value at 0.
  SetWindowTextW(edit, L"12,5");
  auto& sl = form->get<ui::NumberBox>("nudSL");
  EXPECT_TRUE(sl.isEditing());
  EXPECT_EQ(sl.text(), "12,5");
  EXPECT_EQ(sl.value(), Decimal(0));

  // Clicking the page's background moves the focus to the main window. That ends the edit: the
  // comma is read as a decimal point, and 12.5 is shown with five decimals.
  click(window->binder()->handleOf("tp2"), {300, 340});
  EXPECT_EQ(GetFocus(), window->handle());
  EXPECT_FALSE(sl.isEditing());
  EXPECT_EQ(sl.value(), Decimal::parse("12.5").value());
  EXPECT_EQ(textOf(edit), L"12.50000");

  // The arrows step by the model's increment.
  HWND arrows = window->binder()->arrowsOf("nudLot");
  // Builds the UDN_DELTAPOS notice an up-down control sends its parent. Three steps from 0 ending
  // at 0.03 means each step adds 0.01.
  NMUPDOWN step = {};
  step.hdr = {arrows, static_cast<UINT_PTR>(GetDlgCtrlID(arrows)), UDN_DELTAPOS};
  step.iDelta = 3;
  SendMessageW(GetParent(arrows), WM_NOTIFY, step.hdr.idFrom, reinterpret_cast<LPARAM>(&step));
  EXPECT_EQ(form->get<ui::NumberBox>("nudLot").value(), Decimal::parse("0.03").value());
  EXPECT_EQ(textOf(handle("nudLot")), L"0.03");
}

TEST_F(PanelView, KeysReachTheFormFirstAndEnterCommitsAnEdit) {
  std::vector<unsigned> keys;
  std::vector<bool> repeats;
  form->keyDown.connect([&](const ui::KeyInput& key) {
    keys.push_back(key.virtualKey);
    repeats.push_back(key.repeat);
  });
  // The low word is a repeat count of 1.
  constexpr LPARAM kHeld = 0x40000001;  // bit 30: the key was already down
  HWND edit = handle("nudRisk");
  SetFocus(edit);
  SetWindowTextW(edit, L"2.5");
  SendMessageW(edit, WM_KEYDOWN, 'B', 1);
  SendMessageW(edit, WM_KEYDOWN, 'B', kHeld);
  SendMessageW(handle("cmbSL"), WM_KEYDOWN, VK_F5, 0);
  // The Alt bit (bit 29) makes this a system key. It must still reach the form as F5, marked as a
  // repeat because of bit 30.
  SendMessageW(window->handle(), WM_SYSKEYDOWN, VK_F5, kHeld | (LPARAM{1} << 29));
  // Enter alone must commit "2.5" to the model, with no change of focus.
  SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(keys, (std::vector<unsigned>{'B', 'B', VK_F5, VK_F5, VK_RETURN}));
  EXPECT_EQ(repeats, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(form->get<ui::NumberBox>("nudRisk").value(), Decimal::parse("2.5").value());

  // Clearing the focus on the model hands it to the main window.
  form->clearFocus();
  EXPECT_EQ(GetFocus(), window->handle());
}

// Tab goes through the tab stops of the window and of the shown page in the order of the design
// table, skipping every other control and the hidden page; Shift+Tab goes back. The key
// preview still sees each key once.
TEST_F(PanelView, TabMovesThroughTheTabStopsInDesignOrder) {
  std::vector<unsigned> keys;
  form->keyDown.connect([&](const ui::KeyInput& key) { keys.push_back(key.virtualKey); });
  // Shift is set in the thread's keyboard state for one key, then cleared, so later keys are
  // unshifted. The Tab is posted rather than sent, so it travels through the queue that
  // drainMessages pumps.
  auto pressTab = [](bool shift) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    drainMessages();
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  };
  // The list ends where it begins, so the last Tab checks the wrap from cbPin back to btnView.
  const char* const order[] = {"btnView",    "btnTools", "btnHelp",     "btnScreenshot",
                               "cbPreview",  "nudPending", "nudLot",    "cmbLotMode",
                               "nudRisk",    "nudSL",    "nudTP",       "nudSlippage",
                               "nudMaxSpread", "tbComment", "cbPin",    "btnView"};
  SetFocus(handle(order[0]));
  for (std::size_t i = 1; i < std::size(order); ++i) {
    pressTab(false);
    EXPECT_EQ(GetFocus(), handle(order[i])) << "Tab from " << order[i - 1];
  }
  // Counts down from the second-to-last entry to 0: with 16 entries that is 15 Shift+Tab presses,
  // mirroring the 15 Tab presses.
  for (std::size_t i = std::size(order) - 1; i-- > 0;) {
    pressTab(true);
    EXPECT_EQ(GetFocus(), handle(order[i])) << "Shift+Tab to " << order[i];
  }
  PostMessageW(GetFocus(), WM_KEYDOWN, 'B', 1);
  drainMessages();
  // Thirty Tab keys followed by 'B': the form saw each key exactly once.
  std::vector<unsigned> expected(2 * (std::size(order) - 1), VK_TAB);
  expected.push_back('B');
  EXPECT_EQ(keys, expected);
}

// A key binding takes typed text over while the box keeps the focus: the next key typed lands
// where the caret was, not in front of the number.
TEST_F(PanelView, TypedTextTakenOverKeepsTheCaret) {
  HWND edit = handle("nudLot");
  SetFocus(edit);
  SetWindowTextW(edit, L"0.5");
  // The caret sits at 3, after the "5".
  SendMessageW(edit, EM_SETSEL, 3, 3);
  auto& lot = form->get<ui::NumberBox>("nudLot");
  ASSERT_TRUE(lot.isEditing());
  // Committing while the box keeps the focus reformats "0.5" to "0.50" but must leave the caret at
  // 3. The next character then goes after the "5", giving "0.570".
  lot.commitEdit();
  EXPECT_EQ(lot.value(), Decimal::parse("0.5").value());
  EXPECT_EQ(textOf(edit), L"0.50");
  DWORD caret = 0;
  // With wParam 0, only the end of the selection is written, through lParam.
  SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(caret, 3u);
  SendMessageW(edit, WM_CHAR, L'7', 1);
  EXPECT_EQ(textOf(edit), L"0.570");
}

TEST_F(PanelView, PriceButtonsShowTheirPictures) {
  // Of the two prices, the big digits "47" come from 1.08471.
  ui::refreshPriceButtons(*form, 1.08456, 1.08471, 5, NumberFormat{}, window->measurer());
  drainMessages();
  const ui::Picture buy = form->get<ui::Button>("btnBuy").picture();
  ASSERT_EQ(buy.texts.size(), 4u);
  EXPECT_EQ(buy.texts[1].text, "47");
  // GDI joins the head and the big digits without a gap or an overlap.
  const ui::TextSize head = window->measurer().measure(buy.texts[0].text, buy.texts[0].font.size,
                                                       true);
  // The big digits must start exactly where the measured width of the head text ends.
  EXPECT_EQ(buy.texts[1].x, buy.texts[0].x + static_cast<int>(head.width));

  // What the screen shows of the button: its picture's background and black digits.
  HWND button = handle("btnBuy");
  RECT rect;
  GetClientRect(button, &rect);
  HDC screen = GetDC(button);
  // Reads the screen through the button's own DC. The corner must show the picture's background
  // colour, and the scan over 20 columns from the big digits' left edge, rows 4 to 34, stops at
  // the first black pixel.
  const COLORREF corner = GetPixel(screen, 2, 2);
  bool sawBlack = false;
  for (int x = buy.texts[1].x; x < buy.texts[1].x + 20 && !sawBlack; ++x) {
    for (int y = 4; y < 35 && !sawBlack; ++y) sawBlack = GetPixel(screen, x, y) == RGB(0, 0, 0);
  }
  ReleaseDC(button, screen);
  EXPECT_EQ(corner, RGB(0, 255, 127));
  EXPECT_TRUE(sawBlack);
}

// Keys the open menu's own loop reads: down `downs` times, then Enter.
void queueMenuChoice(HWND window, int downs) {
  // Posted before the menu opens: the menu's modal loop runs inside the click that opens it, and
  // reads these keys from the thread's queue.
  for (int i = 0; i < downs; ++i) PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(PanelView, RightClicksOpenTheMenuOfWhatWasClicked) {
  std::vector<std::string> chosen;
  for (const auto& control : form->controls()) {
    if (auto* item = dynamic_cast<ui::MenuItem*>(control.get())) {
      // Captures `item` itself, so each handler records its own item's name.
      item->clicked.connect([&chosen, item] { chosen.push_back(item->name()); });
    }
  }
  auto rightClick = [this](HWND clicked) {
    RECT rect;
    GetWindowRect(clicked, &rect);
    // WM_CONTEXTMENU takes screen coordinates, which is why the window rectangle is used, 5 pixels
    // inside its corner.
    SendMessageW(clicked, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(clicked),
                 MAKELPARAM(rect.left + 5, rect.top + 5));
    drainMessages();
  };
  // Each menu choice is queued before the click that opens that menu. The expected list below
  // follows the same order of clicks.
  queueMenuChoice(window->handle(), 2);
  rightClick(window->binder()->handleOf("tp2"));
  queueMenuChoice(window->handle(), 1);
  rightClick(handle("cbSL"));  // no menu of its own: its page's
  queueMenuChoice(window->handle(), 5);
  rightClick(window->handle());
  // The tab control's menu is reached through tp1 only after page 1 is shown.
  choosePage(1);
  queueMenuChoice(window->handle(), 4);
  rightClick(window->binder()->handleOf("tp1"));  // none of its own: the tab control's
  queueMenuChoice(window->handle(), 3);
  // The Tools button opens its menu on a plain click, and that menu reads the last queued choice.
  SendMessageW(handle("btnTools"), BM_CLICK, 0, 0);
  drainMessages();
  EXPECT_EQ(chosen, (std::vector<std::string>{
                        "tsmiShowPending", "tsmiShowPreview", "showTesterSpeedcmsMain",
                        "showRiskToolStripMenuItem", "presetsToolStripMenuItem"}));
}

}  // namespace
