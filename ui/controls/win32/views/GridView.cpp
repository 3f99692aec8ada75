// A grid window of our own drawn with GDI rather than a ListView: cells need their own
// read-only back colours, flat coloured button captions and a header whose text wraps, which
// a ListView gives only through custom draw of every part. Changes the model reports on any
// thread are gathered for the window, which repaints only the cells they name.

#include "platform/win32/ObjectWindowProc.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/ThreadFailure.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "ui/controls/Grid.h"
#include "ui/controls/GridGeometry.h"
#include "ui/controls/win32/ControlView.h"
#include "ui/controls/win32/PostedMailbox.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace ztm::win32 {

namespace {

constexpr wchar_t kGridClass[] = L"ZelvanTradeManagerGrid";
// The model changed since the window last looked: what changed waits in the view's mailbox.
constexpr UINT kModelChanged = WM_APP + 1;
constexpr UINT_PTR kEditorSubclass = 1;

constexpr int kRowHeight = 22;
constexpr int kRowHeaderWidth = 20;
constexpr int kCellPadding = 4;
constexpr COLORREF kGridLine = RGB(160, 160, 160);

class GridView;

void registerClass() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &objectWindowProc<GridView>;
    windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kGridClass;
    requireClass(RegisterClassExW(&windowClass), "The grid window class");
  });
}

// What the model's notifications gathered for the window since it last looked: a few passes over
// a thousand rows reach it as one batch. The mailbox is detached before the view goes, so a
// notification racing the view's end posts nowhere.
struct GridBatch {
  std::set<std::pair<int, int>> cells;  // row key, column
  bool relayout = false;  // rows came, went or moved, or a column changed
  bool editor = false;    // an edit started or ended

  void add(const ui::GridChange& change) {
    using Kind = ui::GridChange::Kind;
    if (change.kind == Kind::CellChanged) {
      cells.emplace(change.row, change.column);
    } else if (change.kind == Kind::EditStarted || change.kind == Kind::EditEnded) {
      editor = true;
    } else {
      relayout = true;
    }
  }
};
using Target = PostedMailbox<GridBatch>;

class GridView : public ControlView {
 public:
  GridView(ViewHost& host, ui::Control& model, ViewIds ids)
      : ControlView(host, model, ids), target_(std::make_shared<Target>(kModelChanged)) {}

  ~GridView() override {
    target_->detach();
    grid().changed.disconnect(connection_);
    if (HWND handle = window()) SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
  }

  void create(HWND parent) override {
    registerClass();
    HWND handle = make(parent, WS_EX_CLIENTEDGE, kGridClass, WS_VSCROLL);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    target_->attach(handle);
    tips_ = OwnedWindow(requireWindow(
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, handle, nullptr,
                        static_cast<HINSTANCE>(thisModule()), nullptr),
        "The grid's tool tips"));
    connection_ = grid().changed.connect(
        [target = target_](const ui::GridChange& change) {
          target->add([&change](GridBatch& batch) { batch.add(change); });
        });
    relayout();
  }

  void place() override {
    ControlView::place();
    relayout();
  }

  std::string failureOrigin() const { return "Grid: "; }
  LRESULT failed(UINT) { return 0; }
  void windowGone() {}

  LRESULT handle(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND self = window();
    switch (message) {
      case WM_PAINT: paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_SIZE: relayout(); return 0;
      case kModelChanged: follow(target_->take()); return 0;
      case WM_COMMAND:
        if (editor_ && reinterpret_cast<HWND>(lParam) == editor_.get() &&
            HIWORD(wParam) == EN_CHANGE && !syncing_) {
          typed();
        }
        return 0;
      case WM_LBUTTONDOWN: {
        SetFocus(self);
        press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        placeCaret();
        // The current row may have moved, which the row headers show.
        const RECT headers = {0, 0, rowHeaderWidth(), 0x7FFF};
        if (headers.right > 0) InvalidateRect(self, &headers, FALSE);
        return 0;
      }
      case WM_MOUSEMOVE:
        if (pressedHeader_ && (wParam & MK_LBUTTON) &&
            std::abs(static_cast<short>(LOWORD(lParam)) - pressX_) > GetSystemMetrics(SM_CXDRAG)) {
          dragging_ = true;
        }
        return 0;
      case WM_LBUTTONUP:
        release(static_cast<short>(LOWORD(lParam)));
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != self) pressedHeader_.reset();
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
          deleteCurrentRow();
          return 0;
        }
        if (!gridKey(wParam)) return DefWindowProcW(self, message, wParam, lParam);
        return 0;
      case WM_SETFOCUS:
        // A caret that is never shown, on the current cell: magnifiers and screen readers
        // follow it, as they follow a text caret.
        CreateCaret(self, nullptr, 1, 1);
        placeCaret();
        return 0;
      case WM_KILLFOCUS: DestroyCaret(); return 0;
      case WM_GETTEXTLENGTH: return static_cast<LRESULT>(contentText().size());
      case WM_GETTEXT: {
        // The grid's text is its content, as a copy of every shown cell would give it.
        if (wParam == 0) return 0;
        const std::wstring text = contentText();
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        text.copy(buffer, length);
        buffer[length] = L'\0';
        return static_cast<LRESULT>(length);
      }
      case WM_VSCROLL: scrollBy(scrollRequest(LOWORD(wParam))); return 0;
      case WM_MOUSEWHEEL:
        scrollBy(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
      // Tab moves between the cells, as the arrows do, and leaves the grid past its edge.
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
      default: return DefWindowProcW(self, message, wParam, lParam);
    }
  }

 private:
  using Shown = ui::ShownColumn;

  ui::Grid& grid() const { return static_cast<ui::Grid&>(model_); }
  int rowHeight() const { return host_.scale()(kRowHeight); }
  int rowHeaderWidth() const { return grid().rowHeaders ? host_.scale()(kRowHeaderWidth) : 0; }
  // Whole rows the client area shows under the header, at least one.
  ui::GridRows rows() const { return {headerHeight_, rowHeight(), top_, drawnRows()}; }
  int pageRows(const RECT& client) const { return rows().pageRows(client.bottom); }
  // The drawn row at client height `y`, counted from the first row; meaningless in the header.
  int rowAt(int y) const { return rows().rowAt(y); }
  // The rows drawn: the model's, and the empty new-entry row where the user may add one.
  int drawnRows() const {
    return static_cast<int>(keys_.size()) + (grid().allowUserToAddRows ? 1 : 0);
  }

  void follow(const GridBatch& batch) {
    if (batch.relayout) relayout();
    for (const auto& [key, column] : batch.cells) {
      invalidateCell(key, column);
      // The model gives an untouched editor the cell's new value.
      const ui::NumericUpDownEditor* model = grid().editor();
      if (editor_ && model && std::pair{key, column} == editing_ &&
          narrow(windowText(editor_.get())) != model->text()) {
        showEditorText();
      }
    }
    if (batch.editor) followEditor();
  }

  void deleteCurrentRow() {
    const auto current = grid().currentCell();
    if (current && !grid().editor()) grid().userDeleteRow(current->first);
  }

  // Columns in display order share the width by their fill weights; the header grows until
  // every wrapped header text fits.
  void relayout() {
    HWND self = window();
    if (!self) return;
    RECT client = {};
    GetClientRect(self, &client);
    const int count = grid().columnCount();
    std::vector<ui::GridColumn> columns;
    for (int i = 0; i < count; ++i) columns.push_back(grid().column(i));
    shown_ = ui::layoutColumns(columns, rowHeaderWidth(), client.right);
    headers_.clear();
    for (const auto& column : columns) headers_.push_back(wide(column.header));
    sortColumn_ = grid().sortColumn();
    sortDescending_ = grid().sortDescending();

    WindowDc dc(self);
    SelectedObject font(dc.get(), host_.font(model_.font()));
    int header = rowHeight();
    for (const Shown& column : shown_) {
      RECT text = {0, 0, std::max(1, column.right - column.left - 2 * kCellPadding - 8), 0};
      const std::wstring& caption = headers_[static_cast<std::size_t>(column.index)];
      DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      header = std::max(header, static_cast<int>(text.bottom) + 2 * kCellPadding);
    }
    headerHeight_ = header;
    applyToolTips(columns);

    keys_ = grid().rowKeys();
    rowOf_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) rowOf_[keys_[i]] = static_cast<int>(i);
    const int page = pageRows(client);
    top_ = rows().clampedTop(top_, client.bottom);
    SCROLLINFO scroll = {};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    scroll.nMax = std::max(0, drawnRows() - 1);
    scroll.nPage = static_cast<UINT>(page);
    scroll.nPos = top_;
    SetScrollInfo(self, SB_VERT, &scroll, TRUE);
    InvalidateRect(self, nullptr, FALSE);
    placeEditor();
    placeCaret();
  }

  // The in-place editor: an edit over the cell the model edits, made when the edit starts and
  // gone when it ends; what is typed goes to the model's editor, which rounds at the commit.
  void followEditor() {
    ui::NumericUpDownEditor* model = grid().editor();
    const auto current = grid().currentCell();
    if (!model || !current) {
      if (editor_) {
        const bool focused = GetFocus() == editor_.get();
        editor_ = OwnedWindow();
        if (focused) SetFocus(window());
      }
      return;
    }
    if (!editor_) {
      editor_ = OwnedWindow(requireWindow(
          CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0,
                          window(), nullptr, static_cast<HINSTANCE>(thisModule()), nullptr),
          "The grid's editor"));
      SendMessageW(editor_.get(), WM_SETFONT,
                   reinterpret_cast<WPARAM>(host_.font(model_.font())), FALSE);
      SetWindowSubclass(editor_.get(), &GridView::editorProc, kEditorSubclass,
                        reinterpret_cast<DWORD_PTR>(this));
    }
    editing_ = *current;
    showEditorText();
    placeEditor();
    SetFocus(editor_.get());
  }

  void showEditorText() {
    ui::NumericUpDownEditor* model = grid().editor();
    if (!model || !editor_) return;
    syncing_ = true;
    SetWindowTextW(editor_.get(), wide(model->text()).c_str());
    syncing_ = false;
    SendMessageW(editor_.get(), EM_SETSEL, model->selectionStart(),
                 model->selectionStart() + model->selectionLength());
  }

  void placeEditor() {
    if (!editor_) return;
    auto row = rowOf_.find(editing_.first);
    for (const Shown& shown : shown_) {
      if (row == rowOf_.end() || shown.index != editing_.second || row->second < top_) continue;
      const RECT cell = cellRect(row->second, shown);
      MoveWindow(editor_.get(), cell.left + 1, cell.top + 3, cell.right - cell.left - 3,
                 cell.bottom - cell.top - 6, TRUE);
      ShowWindow(editor_.get(), SW_SHOWNA);
      return;
    }
    ShowWindow(editor_.get(), SW_HIDE);
  }

  // The whole text typed over the model editor's, as if the user had selected all and typed. A
  // text the model refuses (a paste that is no number) goes back to the model's.
  void typed() {
    ui::NumericUpDownEditor* model = grid().editor();
    if (!model) return;
    const std::string text = narrow(windowText(editor_.get()));
    model->select(0, static_cast<int>(model->text().size()));
    model->type(text);
    if (model->text() != text) showEditorText();
  }

  // A typed character the model would refuse never reaches the edit.
  bool refusesCharacter(WPARAM character) const {
    const ui::NumericUpDownEditor* model = grid().editor();
    if (!model || character < 0x20) return false;  // control keys: Backspace, Ctrl+V, ...
    if (character >= 0xD800 && character <= 0xDFFF) return true;  // half of no number's character
    return !model->takes(narrow(std::wstring(1, static_cast<wchar_t>(character))));
  }

  bool editorKey(WPARAM key) {
    ui::NumericUpDownEditor* model = grid().editor();
    if (!model) return false;
    if (isNavigationKey(key)) {
      DWORD start = 0, end = 0;
      SendMessageW(editor_.get(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      model->select(static_cast<int>(start), static_cast<int>(end - start));
      if (!model->keepsKey(static_cast<unsigned>(key))) return gridKey(key);
    }
    switch (key) {
      case VK_RETURN: grid().endEdit(); return true;
      case VK_ESCAPE:
        // Back to the cell's value, which the commit then leaves as it was.
        model->select(0, static_cast<int>(model->text().size()));
        model->type(grid().displayText(editing_.first, editing_.second));
        grid().endEdit();
        return true;
      case VK_UP:
      case VK_DOWN:
        if (key == VK_UP) model->stepUp();
        else model->stepDown();
        showEditorText();
        return true;
      case VK_TAB: return gridKey(key);
      default: return false;
    }
  }

  static bool isNavigationKey(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
           key == VK_HOME || key == VK_END;
  }

  // The grid's own keys: moving the current cell, Space on a button or check box, and the keys
  // that start an edit of a numeric cell. False for a key the grid leaves alone.
  bool gridKey(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    std::optional<ui::GridMove> move;
    switch (key) {
      case VK_LEFT: move = ui::GridMove::Left; break;
      case VK_RIGHT: move = ui::GridMove::Right; break;
      case VK_UP: move = ui::GridMove::Up; break;
      case VK_DOWN: move = ui::GridMove::Down; break;
      case VK_TAB: move = shift ? ui::GridMove::Previous : ui::GridMove::Next; break;
      case VK_HOME: move = control ? ui::GridMove::First : ui::GridMove::RowStart; break;
      case VK_END: move = control ? ui::GridMove::Last : ui::GridMove::RowEnd; break;
      default: break;
    }
    if (move) {
      if (!grid().userMove(*move) && key == VK_TAB) {
        // Past the last cell (before the first with Shift) Tab goes on to the window's next
        // input, as a dialog's Tab does.
        HWND self = window();
        if (HWND next = GetNextDlgTabItem(GetAncestor(self, GA_ROOT), self, shift)) SetFocus(next);
        return true;
      }
      scrollToCurrent();
      placeCaret();
      return true;
    }
    const auto current = grid().currentCell();
    if (!current) return false;
    const ui::GridCellKind kind = grid().column(current->second).kind;
    if (key == VK_SPACE && !grid().editor() &&
        (kind == ui::GridCellKind::Button || kind == ui::GridCellKind::CheckBox)) {
      grid().userClickCell(current->first, current->second);
      return true;
    }
    const ui::KeyInput input{static_cast<unsigned>(key), GetKeyState(VK_MENU) < 0, control, shift};
    if (!grid().editor() && ui::startsNumericEdit(input, grid().numberFormat())) {
      return grid().userStartEdit(startCharacter(static_cast<unsigned>(key)));
    }
    return false;
  }

  // What a key that starts an edit types: its digit, or the locale's negative sign.
  std::string startCharacter(unsigned key) const {
    if (key >= ui::keys::Digit0 && key <= ui::keys::Digit9) {
      return std::string(1, static_cast<char>('0' + (key - ui::keys::Digit0)));
    }
    if (key >= ui::keys::Numpad0 && key <= ui::keys::Numpad9) {
      return std::string(1, static_cast<char>('0' + (key - ui::keys::Numpad0)));
    }
    return grid().numberFormat().negativeSign;
  }

  void scrollToCurrent() {
    const auto current = grid().currentCell();
    if (!current) return;
    auto row = rowOf_.find(current->first);
    if (row == rowOf_.end()) return;
    RECT client = {};
    GetClientRect(window(), &client);
    scrollBy(rows().scrollToShow(row->second, client.bottom));
  }

  void placeCaret() {
    if (GetFocus() != window()) return;
    const auto current = grid().currentCell();
    auto row = current ? rowOf_.find(current->first) : rowOf_.end();
    for (const Shown& shown : shown_) {
      if (row == rowOf_.end() || shown.index != current->second) continue;
      const RECT cell = cellRect(row->second, shown);
      // Sized to the cell, so what follows it sees the whole cell.
      DestroyCaret();
      CreateCaret(window(), nullptr, cell.right - cell.left, cell.bottom - cell.top);
      SetCaretPos(cell.left, cell.top);
      return;
    }
  }

  // Tab-separated lines: the shown headers, then each row's shown cells, in the order shown.
  std::wstring contentText() const {
    std::wstring text;
    for (const Shown& shown : shown_) {
      if (&shown != &shown_.front()) text += L'\t';
      text += headers_[static_cast<std::size_t>(shown.index)];
    }
    for (int key : grid().rowKeys()) {
      text += L"\r\n";
      for (const Shown& shown : shown_) {
        if (&shown != &shown_.front()) text += L'\t';
        try {
          text += wide(grid().displayText(key, shown.index));
        } catch (const std::out_of_range&) {
          // Removed meanwhile; its line ends here.
        }
      }
    }
    return text;
  }

  static LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<GridView*>(data);
    try {
      if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
      if (message == WM_KEYDOWN && self->editorKey(wParam)) return 0;
      // Enter and Escape would beep as characters.
      if (message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
      if (message == WM_CHAR && self->refusesCharacter(wParam)) {
        MessageBeep(MB_OK);
        return 0;
      }
      if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &GridView::editorProc, kEditorSubclass);
      }
    } catch (...) {
      showUncaughtFailure("Grid editor: ");
      return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  int scrollRequest(WORD request) const {
    SCROLLINFO scroll = {};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    GetScrollInfo(window(), SB_VERT, &scroll);
    switch (request) {
      case SB_LINEUP: return -1;
      case SB_LINEDOWN: return 1;
      case SB_PAGEUP: return -static_cast<int>(scroll.nPage);
      case SB_PAGEDOWN: return static_cast<int>(scroll.nPage);
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: return scroll.nTrackPos - top_;
      default: return 0;
    }
  }

  void scrollBy(int rows) {
    if (rows == 0) return;
    top_ += rows;
    relayout();
  }

  RECT cellRect(int row, const Shown& column) const {
    const int top = rows().rowTop(row);
    return {column.left, top, column.right, top + rowHeight()};
  }

  void invalidateCell(int key, int column) {
    auto row = rowOf_.find(key);
    if (row == rowOf_.end() || row->second < top_) return;
    for (const Shown& shown : shown_) {
      if (shown.index != column) continue;
      const RECT cell = cellRect(row->second, shown);
      InvalidateRect(window(), &cell, FALSE);
    }
  }

  const Shown* columnAt(int x) const { return ui::columnAt(shown_, x); }

  // A header pressed is a click when released where it was, a drag to another place once the
  // mouse has moved further than the system's drag distance.
  void press(int x, int y) {
    if (x < rowHeaderWidth()) {
      selectRow(y);
      return;
    }
    const Shown* column = columnAt(x);
    if (!column) return;
    if (y < headerHeight_) {
      pressedHeader_ = column->index;
      pressX_ = x;
      dragging_ = false;
      SetCapture(window());
      return;
    }
    const int row = rowAt(y);
    if (row < 0 || row >= drawnRows()) return;
    if (row == static_cast<int>(keys_.size())) {
      // A click in the new-entry row starts a row there, with the clicked cell current.
      if (const auto added = grid().userAddRow()) grid().userClickCell(*added, column->index);
      return;
    }
    const int key = keys_[static_cast<std::size_t>(row)];
    if (!grid().hasRow(key)) return;
    grid().userClickCell(key, column->index);
  }

  void release(int x) {
    if (!pressedHeader_) return;
    const int column = *pressedHeader_;
    pressedHeader_.reset();
    if (GetCapture() == window()) ReleaseCapture();
    if (!dragging_) {
      // The model keeps Edit and Set SL unsorted.
      grid().userClickHeader(column);
      return;
    }
    if (shown_.empty()) return;
    const Shown* target = columnAt(x);
    if (!target) target = x < shown_.front().left ? &shown_.front() : &shown_.back();
    if (target->index == column) return;
    grid().setColumnDisplayIndex(column, grid().column(target->index).displayIndex);
  }

  // One tool per shown header with a tip, over that header.
  void applyToolTips(const std::vector<ui::GridColumn>& columns) {
    if (!tips_) return;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      tool.uId = i;
      SendMessageW(tips_.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (const Shown& shown : shown_) {
      const auto& column = columns[static_cast<std::size_t>(shown.index)];
      if (column.toolTip.empty()) continue;
      std::wstring text = wide(column.toolTip);
      tool.uFlags = TTF_SUBCLASS;
      tool.uId = static_cast<UINT_PTR>(shown.index);
      tool.rect = {shown.left, 0, shown.right, headerHeight_};
      tool.lpszText = text.data();
      SendMessageW(tips_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }

  // A row header click makes the row's first shown cell current, so Delete removes the row.
  void selectRow(int y) {
    const int row = rowAt(y);
    if (y < headerHeight_ || row < 0 || row >= static_cast<int>(keys_.size()) || shown_.empty())
      return;
    grid().setCurrentCell(keys_[static_cast<std::size_t>(row)], shown_.front().index);
  }

  void paint() {
    HWND self = window();
    PaintDc paintDc(self);
    HDC dc = paintDc.get();
    RECT client = {};
    GetClientRect(self, &client);
    SelectedObject font(dc, host_.font(model_.font()));
    SetBkMode(dc, TRANSPARENT);
    const RECT& dirty = paintDc.dirty();
    if (dirty.top < headerHeight_) paintHeader(dc);
    if (dirty.left < rowHeaderWidth()) paintRowHeaders(dc, client);
    const auto [first, last] = rows().rowsMeeting(dirty.top, dirty.bottom);
    for (int row = first; row <= last; ++row) {
      const bool newEntry = row == static_cast<int>(keys_.size());
      const int key = newEntry ? 0 : keys_[static_cast<std::size_t>(row)];
      for (const Shown& column : shown_) {
        RECT cell = cellRect(row, column);
        RECT overlap;
        if (!IntersectRect(&overlap, &cell, &dirty)) continue;
        if (newEntry) {
          paintEmptyCell(dc, cell);
          continue;
        }
        try {
          paintCell(dc, key, column, cell);
        } catch (const std::out_of_range&) {
          // Removed on another thread; the layout that drops it is on its way.
          FillRect(dc, &cell, sharedBrush(colorRef(model_.backColor())));
        }
      }
    }
    // The bare area right of the columns and under the rows.
    const int rowsEnd = headerHeight_ + std::max(0, last - top_ + 1) * rowHeight();
    const int columnsEnd = shown_.empty() ? 0 : shown_.back().right;
    HBRUSH bare = grid().backgroundColor ? sharedBrush(colorRef(*grid().backgroundColor))
                                         : GetSysColorBrush(COLOR_APPWORKSPACE);
    RECT below = {0, std::max(rowsEnd, headerHeight_), client.right, client.bottom};
    FillRect(dc, &below, bare);
    RECT beside = {columnsEnd, 0, client.right, client.bottom};
    FillRect(dc, &beside, bare);
  }

  void paintHeader(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (const Shown& column : shown_) {
      RECT cell = {column.left, 0, column.right, headerHeight_};
      FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
      cellBorders(dc, cell);
      RECT text = {cell.left + kCellPadding, cell.top + kCellPadding,
                   cell.right - kCellPadding - 8, cell.bottom - kCellPadding};
      const std::wstring& caption = headers_[static_cast<std::size_t>(column.index)];
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_WORDBREAK | DT_NOPREFIX);
      if (column.index == sortColumn_) sortGlyph(dc, cell);
    }
  }

  // The corner over the row headers, then a header per drawn row: a triangle at the current
  // row, a star at the new-entry row.
  void paintRowHeaders(HDC dc, const RECT& client) {
    const int width = rowHeaderWidth();
    if (width == 0) return;
    RECT corner = {0, 0, width, headerHeight_};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    cellBorders(dc, corner);
    const auto current = grid().currentCell();
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int row = top_; row < drawnRows(); ++row) {
      const int top = rows().rowTop(row);
      if (top >= client.bottom) break;
      RECT cell = {0, top, width, top + rowHeight()};
      FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
      cellBorders(dc, cell);
      const bool newEntry = row == static_cast<int>(keys_.size());
      if (newEntry) {
        DrawTextW(dc, L"*", 1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      } else if (current && current->first == keys_[static_cast<std::size_t>(row)]) {
        const int x = width / 2 - 1, y = (cell.top + cell.bottom) / 2;
        POINT glyph[3] = {{x - 2, y - 4}, {x - 2, y + 4}, {x + 2, y}};
        SelectedObject brush(dc, GetSysColorBrush(COLOR_BTNTEXT));
        SelectedObject pen(dc, GetStockObject(NULL_PEN));
        Polygon(dc, glyph, 3);
      }
    }
  }

  void sortGlyph(HDC dc, const RECT& cell) const {
    const int x = cell.right - 9, y = (cell.top + cell.bottom) / 2;
    POINT up[3] = {{x - 3, y + 2}, {x + 3, y + 2}, {x, y - 2}};
    POINT down[3] = {{x - 3, y - 2}, {x + 3, y - 2}, {x, y + 2}};
    SelectedObject brush(dc, GetSysColorBrush(COLOR_BTNSHADOW));
    SelectedObject pen(dc, GetStockObject(NULL_PEN));
    Polygon(dc, sortDescending_ ? down : up, 3);
  }

  void paintEmptyCell(HDC dc, const RECT& cell) {
    FillRect(dc, &cell, sharedBrush(colorRef(model_.backColor())));
    cellBorders(dc, cell);
  }

  void paintCell(HDC dc, int key, const Shown& column, RECT cell) {
    const ui::GridColumn settings = grid().column(column.index);
    const ui::GridCell content = grid().cell(key, column.index);
    const std::wstring text = wide(grid().displayText(key, column.index));
    const COLORREF back = content.backColor ? colorRef(*content.backColor)
                                            : colorRef(model_.backColor());
    FillRect(dc, &cell, sharedBrush(back));
    cellBorders(dc, cell);
    RECT inner = {cell.left, cell.top, cell.right - 1, cell.bottom - 1};
    SetTextColor(dc, content.foreColor ? colorRef(*content.foreColor)
                                       : colorRef(model_.foreColor()));
    switch (settings.kind) {
      case ui::GridCellKind::Button: {
        // Flat: a face with a thin frame, the caption in the cell's colour.
        RECT face = {inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2};
        FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &face,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        break;
      }
      case ui::GridCellKind::CheckBox: {
        const int size = host_.scale()(13);
        const int x = (inner.left + inner.right - size) / 2, y = (inner.top + inner.bottom - size) / 2;
        RECT box = {x, y, x + size, y + size};
        const bool* checked = std::get_if<bool>(&content.value);
        DrawFrameControl(dc, &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (checked && *checked ? DFCS_CHECKED : 0));
        break;
      }
      case ui::GridCellKind::Text:
      case ui::GridCellKind::Numeric: {
        RECT area = {inner.left + kCellPadding, inner.top, inner.right - kCellPadding, inner.bottom};
        // Every cell is left-aligned, numbers too, and their editor with them.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        break;
      }
    }
  }

  static void line(HDC dc, int x1, int y1, int x2, int y2) {
    SelectedObject pen(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, kGridLine);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  }
  // The grid lines a cell owns: its bottom and its right edge.
  static void cellBorders(HDC dc, const RECT& cell) {
    line(dc, cell.left, cell.bottom - 1, cell.right, cell.bottom - 1);
    line(dc, cell.right - 1, cell.top, cell.right - 1, cell.bottom);
  }

  std::shared_ptr<Target> target_;
  int connection_ = 0;
  OwnedWindow editor_;
  OwnedWindow tips_;
  // The header the left button went down on, until it comes up.
  std::optional<int> pressedHeader_;
  int pressX_ = 0;
  bool dragging_ = false;
  std::pair<int, int> editing_;
  bool syncing_ = false;
  std::vector<Shown> shown_;
  std::vector<std::wstring> headers_;
  std::vector<int> keys_;
  std::unordered_map<int, int> rowOf_;
  int headerHeight_ = 0;
  int top_ = 0;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
};

}  // namespace

std::unique_ptr<ControlView> makeGridView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<GridView>(host, model, ids);
}

}  // namespace ztm::win32
