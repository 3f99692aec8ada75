/*
 * Drives a panel and its order table from outside, through the messages their windows already
 * answer. FormControls turns a control's Name into its window: it finds the control's index in a
 * model built the same way, then searches the window's children for the id FormBinder gives that
 * index. Each action then sends the control's parent the notification a real click or edit would
 * send. PanelControls chooses menu items by posting the button's click and pressing keys in the
 * popup that appears. GridHands finds the grid inside the table, reads its text as rows of
 * tab-separated cells, moves between cells with arrow keys, clicks the cell the caret marks, and
 * types into the in-place editor.
 */
#include "tools/ztm-host/TraderHands.h"

#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/FormBinder.h"
#include "ui/panel/PanelForm.h"

#include <commctrl.h>

#include <chrono>
#include <thread>

namespace ztm::hostsim {

namespace {

using namespace std::chrono_literals;

struct IdSearch {
  int id;
  HWND found;
};

// Returning FALSE ends the enumeration at the first window with the id. EnumChildWindows also
// visits grandchildren, so nested controls are found too.
BOOL CALLBACK matchId(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<IdSearch*>(search);
  if (GetDlgCtrlID(window) != wanted->id) return TRUE;
  wanted->found = window;
  return FALSE;
}

// Polls every 20 ms and checks the predicate before the deadline. So the predicate runs at least
// once even with a timeout of 0, and the result is false only if it never held before the deadline
// passed.
template <class Predicate>
bool waitFor(Predicate done, DWORD timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

struct MenuSearch {
  DWORD thread;
  HWND found;
};

// The popup menu a thread shows has the system's menu class.
BOOL CALLBACK matchMenu(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<MenuSearch*>(search);
  // Sixteen characters hold "#32768"; a longer class name is truncated and cannot equal it.
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (wcscmp(name, L"#32768") != 0 || !IsWindowVisible(window) ||
      GetWindowThreadProcessId(window, nullptr) != wanted->thread) {
    return TRUE;
  }
  wanted->found = window;
  return FALSE;
}

struct WindowSearch {
  const wchar_t* windowClass;
  const std::wstring* title;
  HWND found;
};

bool matches(HWND window, const WindowSearch& search) {
  // A title longer than 255 characters is cut short here, so it never matches.
  wchar_t name[64] = {}, text[256] = {};
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, text, 256);
  return wcscmp(name, search.windowClass) == 0 && *search.title == text &&
         IsWindowVisible(window);
}

BOOL CALLBACK matchChild(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<WindowSearch*>(search);
  if (!matches(window, *wanted)) return TRUE;
  wanted->found = window;
  return FALSE;
}

BOOL CALLBACK matchTopLevel(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<WindowSearch*>(search);
  if (matches(window, *wanted)) {
    wanted->found = window;
    return FALSE;
  }
  // A top-level window that does not match itself is searched through all its descendants. The
  // outer enumeration stops as soon as either search finds a window.
  EnumChildWindows(window, &matchChild, search);
  return wanted->found ? FALSE : TRUE;
}

BOOL CALLBACK matchGrid(HWND window, LPARAM found) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  // Only the first grid found is kept.
  if (wcscmp(name, L"ZelvanTradeManagerGrid") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

FormControls::FormControls(HWND window, std::unique_ptr<ui::Form> model)
    : window_(window), model_(std::move(model)) {}

PanelControls::PanelControls(HWND panel) : FormControls(panel, ui::buildPanelForm()) {}

// Only the first model control with this Name counts. The result is null when the Name is not in
// the model or no child carries the id.
HWND FormControls::find(const std::string& name) const {
  const auto& controls = model_->controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i]->name() != name) continue;
    IdSearch search{win32::FormBinder::controlId(i), nullptr};
    EnumChildWindows(window_, &matchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  return nullptr;
}

void FormControls::click(const std::string& name) const { command(name, BN_CLICKED); }

void FormControls::post(const std::string& name) const {
  HWND control = find(name);
  // Posting returns at once, before the parent has handled the click.
  PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
}

std::wstring FormControls::text(const std::string& name) const {
  // Text longer than 255 characters comes back truncated.
  wchar_t shown[256] = {};
  SendMessageW(find(name), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(shown));
  return shown;
}

bool FormControls::checked(const std::string& name) const {
  return SendMessageW(find(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormControls::tick(const std::string& name, bool on) const {
  HWND box = find(name);
  // A click is sent only when the box's state differs from `on`, so asking for the current state
  // does nothing.
  if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) command(name, BN_CLICKED);
}

void FormControls::select(const std::string& name, int index) const {
  // CB_SETCURSEL notifies no one, so the selection change is sent to the parent by hand.
  SendMessageW(find(name), CB_SETCURSEL, index, 0);
  command(name, CBN_SELCHANGE);
}

void FormControls::type(const std::string& name, const wchar_t* text) const {
  SendMessageW(find(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  // EN_KILLFOCUS makes the form take the new text, as it would when the trader leaves the field.
  command(name, EN_KILLFOCUS);
}

void FormControls::slide(const std::string& name, int position) const {
  HWND slider = find(name);
  // TBM_SETPOS only moves the thumb and redraws it; the parent learns of the move from the
  // WM_HSCROLL sent next.
  SendMessageW(slider, TBM_SETPOS, TRUE, position);
  SendMessageW(GetParent(slider), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
               reinterpret_cast<LPARAM>(slider));
}

bool PanelControls::chooseMenuItem(const std::string& button, const std::string& menu,
                                   const std::string& item, DWORD timeoutMs) const {
  // The menu lists the shown items of its Name in the model's order.
  int steps = 0;
  bool listed = false;
  for (const auto& control : model_->controls()) {
    auto* entry = dynamic_cast<ui::MenuItem*>(control.get());
    if (!entry || entry->parent() != menu || !entry->visible()) continue;
    // Hidden items are not counted. With A shown, B hidden and C shown, choosing C gives steps 2,
    // which becomes position 1.
    ++steps;
    if (entry->name() == item) {
      listed = true;
      break;
    }
  }
  // An item that is missing or hidden returns false before anything is clicked.
  if (!listed) return false;
  // Posted: the menu runs its own loop inside the click, which a sent click would wait for.
  post(button);
  return chooseFromMenu(GetWindowThreadProcessId(window_, nullptr), steps - 1, timeoutMs);
}

bool chooseFromMenu(DWORD thread, int position, DWORD timeoutMs) {
  MenuSearch search{thread, nullptr};
  if (!waitFor([&] {
        EnumWindows(&matchMenu, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      }, timeoutMs)) {
    return false;
  }
  // The menu's loop reads the keys of its thread, whichever of its windows they are for; the
  // first Down selects the first item.
  for (int i = 0; i <= position; ++i) PostMessageW(search.found, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(search.found, WM_KEYDOWN, VK_RETURN, 1);
  return true;
}

void FormControls::command(const std::string& name, int code) const {
  // Sent, so the control's handler has run by the time this returns.
  HWND control = find(name);
  SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

HWND findShownWindow(const wchar_t* windowClass, const std::wstring& title) {
  WindowSearch search{windowClass, &title, nullptr};
  EnumWindows(&matchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A null table leaves grid_ null, and content then returns no lines.
GridHands::GridHands(HWND table) : grid_(nullptr) {
  if (table) EnumChildWindows(table, &matchGrid, reinterpret_cast<LPARAM>(&grid_));
}

std::vector<std::vector<std::wstring>> GridHands::content() const {
  std::vector<std::vector<std::wstring>> lines;
  if (!grid_) return lines;
  const auto length = SendMessageW(grid_, WM_GETTEXTLENGTH, 0, 0);
  // One extra character gives WM_GETTEXT room for its terminating null. The resize to the copied
  // length drops that null again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(grid_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  std::size_t start = 0;
  // "A\tB\r\n1\t2" reads as [[A,B],[1,2]]. Because of `<=`, text ending in "\r\n" yields a final
  // line holding one empty cell.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(L"\r\n", start), text.size());
    std::vector<std::wstring> cells;
    std::size_t cell = start;
    while (true) {
      const std::size_t tab = text.find(L'\t', cell);
      // A tab past the line's end belongs to a later line, so this line's last cell runs to `end`.
      if (tab == std::wstring::npos || tab >= end) {
        cells.push_back(text.substr(cell, end - cell));
        break;
      }
      cells.push_back(text.substr(cell, tab - cell));
      cell = tab + 1;
    }
    lines.push_back(std::move(cells));
    start = end + 2;
  }
  return lines;
}

int GridHands::rowOf(const std::wstring& ticket) const {
  const auto lines = content();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == ticket) return static_cast<int>(i) - 1;
  }
  return -1;
}

int GridHands::columnOf(const std::wstring& header) const {
  const auto lines = content();
  if (lines.empty()) return -1;
  for (std::size_t i = 0; i < lines[0].size(); ++i) {
    if (lines[0][i] == header) return static_cast<int>(i);
  }
  return -1;
}

void GridHands::focus() const {
  RECT client = {};
  GetClientRect(grid_, &client);
  // The point sits 2 pixels in from the left and 2 pixels above the bottom of the client area.
  const LPARAM bare = MAKELPARAM(2, client.bottom - 2);
  SendMessageW(grid_, WM_LBUTTONDOWN, MK_LBUTTON, bare);
  SendMessageW(grid_, WM_LBUTTONUP, 0, bare);
}

void GridHands::key(WPARAM virtualKey) const {
  // Sent, not posted: each key has been handled when the call returns.
  SendMessageW(grid_, WM_KEYDOWN, virtualKey, 1);
  // Bits 30 and 31 of lParam mark the key as having been down and now released, as in a real
  // key-up.
  SendMessageW(grid_, WM_KEYUP, virtualKey, 1 | (LPARAM{3} << 30));
}

void GridHands::moveTo(int row, int column) const {
  const auto lines = content();
  // Up to the first row, to its first cell, then down and right.
  for (std::size_t i = 0; i < lines.size(); ++i) key(VK_UP);
  key(VK_HOME);
  for (int i = 0; i < row; ++i) key(VK_DOWN);
  for (int i = 0; i < column; ++i) key(VK_RIGHT);
}

RECT GridHands::currentCell() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  // An empty rectangle also stands for a failed query of the thread's GUI state.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(grid_, nullptr), &info)) return {};
  if (info.hwndCaret == grid_) return info.rcCaret;
  // An editable cell is edited once current: its editor lies over it and has the caret.
  if (!info.hwndCaret || GetParent(info.hwndCaret) != grid_) return {};
  RECT editor = {};
  GetWindowRect(info.hwndCaret, &editor);
  // The editor's screen rectangle is converted, both corners at once, to the grid's client
  // coordinates, where the caret's rectangle lies too.
  MapWindowPoints(HWND_DESKTOP, grid_, reinterpret_cast<POINT*>(&editor), 2);
  return editor;
}

bool GridHands::clickCurrent() const {
  // The keys are handled when they return, but the grid follows an editable cell passed over on
  // a message it posts itself: until it has, the caret may be that cell's editor. Settled once
  // the caret has stayed put for half a second.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  RECT cell = currentCell();
  auto since = Clock::now();
  // Waits while the rectangle is empty or has not stayed the same for 500 ms. Any change restarts
  // that wait, and after 10 seconds it gives up with false.
  while (cell.right <= cell.left || Clock::now() - since < std::chrono::milliseconds(500)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const RECT now = currentCell();
    if (!EqualRect(&now, &cell)) {
      cell = now;
      since = Clock::now();
    }
  }
  // A cell from left 100 to right 180 and top 40 to bottom 60 is clicked at (140, 50).
  const LPARAM middle = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  // Posted, so a click that opens an editor or a modal window does not hold up the caller.
  PostMessageW(grid_, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(grid_, WM_LBUTTONUP, 0, middle);
  return true;
}

HWND GridHands::editor() const {
  // Only the grid's first Edit child is looked at, and a hidden one counts as none.
  HWND editor = FindWindowExW(grid_, nullptr, L"Edit", nullptr);
  return editor && IsWindowVisible(editor) ? editor : nullptr;
}

void GridHands::typeInEditor(HWND editor, const std::wstring& text) const {
  // Selecting all makes the typed characters replace the old text. The posts reach the editor's
  // queue in order, so Enter arrives last.
  PostMessageW(editor, EM_SETSEL, 0, -1);
  for (wchar_t typed : text) PostMessageW(editor, WM_CHAR, typed, 1);
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
}

}  // namespace ztm::hostsim
