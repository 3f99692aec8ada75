/*
 * Base behaviour shared by the Win32 views: owning their windows, pushing the model's text,
 * enabled state, visibility, font and bounds into them, and answering colour messages. parts_
 * holds the control's window first and any companion second, so window() and companion() work by
 * position; make and adopt are the only ways into it. applyState then applyLayout mirror the whole
 * model once, and apply mirrors one property afterwards. The message hooks default to unhandled,
 * so a kind's view overrides only those it uses.
 */
#include "ui/controls/win32/ControlView.h"

#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "ui/controls/Form.h"

#include <algorithm>

namespace ztm::win32 {

ControlView::~ControlView() {
  // Companions before the control, the reverse of their making.
  while (!parts_.empty()) parts_.pop_back();
}

HWND ControlView::window() const { return parts_.empty() ? nullptr : parts_.front().get(); }

HWND ControlView::companion() const { return parts_.size() > 1 ? parts_[1].get() : nullptr; }

std::vector<HWND> ControlView::parts() const {
  std::vector<HWND> windows;
  for (const OwnedWindow& part : parts_) windows.push_back(part.get());
  return windows;
}

bool ControlView::owns(HWND window) const {
  // A null handle is never owned, even by a view with no windows, whose two accessors both return
  // null.
  return window && (window == this->window() || window == companion());
}

void ControlView::applyState() {
  applyText();
  applyOwnState();
  applyEnabled();
}

void ControlView::applyLayout() {
  place();
  applyVisible();
}

void ControlView::apply(ui::Property property) {
  switch (property) {
    case ui::Property::Text: applyText(); break;
    case ui::Property::Enabled: applyEnabled(); break;
    case ui::Property::Visible: applyVisible(); break;
    case ui::Property::Bounds: place(); break;
    // place() runs again after the font because a kind's place may size the control from its text
    // measured in that font.
    case ui::Property::Font:
      applyFont(true);
      place();
      break;
    case ui::Property::ForeColor:
    case ui::Property::BackColor:
    case ui::Property::BorderColor:
    case ui::Property::Image:
      // Colours and pictures are read when painting (color, draw), so invalidating the whole
      // window with erase is enough.
      InvalidateRect(window(), nullptr, TRUE);
      break;
    default: break;
  }
}

void ControlView::place() {
  const RECT area = this->area();
  moveTo(area.right - area.left, area.bottom - area.top);
}

bool ControlView::command(int) { return false; }
bool ControlView::notify(const NMHDR&, LRESULT&) { return false; }
bool ControlView::scroll() { return false; }
bool ControlView::draw(const DRAWITEMSTRUCT&) { return false; }
bool ControlView::key(UINT, WPARAM) { return false; }

ui::Color ControlView::shownBackColor() const {
  ui::Color back = model_.backColor();
  // Alpha 0 means transparent; the container is the parent named by the model, or the form when
  // the name is empty, and a name that finds nothing falls back to the system control colour.
  if (back.a == 0) {
    // Transparent: the container's colour shows through.
    const ui::Control* container =
        model_.parent().empty() ? &model_.form() : model_.form().find(model_.parent());
    back = container ? container->backColor() : ui::colors::control;
  }
  return back;
}

bool ControlView::color(HDC dc, LRESULT& result) {
  const ui::Color back = shownBackColor();
  // A disabled control's text uses the system grey text colour rather than the model's fore
  // colour.
  SetTextColor(dc, model_.enabled() ? colorRef(model_.foreColor()) : GetSysColor(COLOR_GRAYTEXT));
  SetBkColor(dc, colorRef(back));
  SetBkMode(dc, TRANSPARENT);
  // The brush handle is the reply to WM_CTLCOLOR*: Windows paints the control's background with
  // it.
  result = reinterpret_cast<LRESULT>(sharedBrush(colorRef(back)));
  return true;
}

HWND ControlView::make(HWND parent, DWORD exStyle, const wchar_t* windowClass, DWORD style,
                       int height) {
  const RECT area = this->area();
  // No WS_VISIBLE, so every made window starts hidden until applyVisible; WS_TABSTOP only when the
  // model asks for it.
  DWORD common = WS_CHILD | WS_CLIPSIBLINGS;
  if (model_.tabStop()) common |= WS_TABSTOP;
  // A height below 0 (the default -1) takes the bounds' height; a given height overrides only
  // that, never the width. The control id ids_.control is what lets the binder find this view from
  // WM_COMMAND and WM_NOTIFY.
  HWND made = CreateWindowExW(exStyle, windowClass, L"", common | style, area.left, area.top,
                              area.right - area.left, height < 0 ? area.bottom - area.top : height,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids_.control)),
                              static_cast<HINSTANCE>(thisModule()), nullptr);
  // The handle is checked before adopt, so a failed creation throws and never enters parts_.
  return adopt(requireWindow(made, "The control " + model_.name()));
}

HWND ControlView::adopt(HWND window) {
  parts_.emplace_back(window);
  return window;
}

void ControlView::applyText() { showText(); }

void ControlView::applyVisible() {
  // SW_SHOWNA shows the window without activating it.
  const int show = model_.visible() ? SW_SHOWNA : SW_HIDE;
  ShowWindow(window(), show);
  if (HWND second = companion()) ShowWindow(second, show);
}

void ControlView::applyEnabled() {
  EnableWindow(window(), model_.enabled());
  if (HWND second = companion()) EnableWindow(second, model_.enabled());
}

bool ControlView::showText() {
  std::wstring text = wide(model_.text());
  // Rewriting what an edit already shows would move the caret under the user's fingers.
  if (windowText(window()) == text) return false;
  // Quiet marks the change notification SetWindowTextW raises as the binder's own, not the user's
  // typing.
  ViewHost::Quiet quiet(host_);
  SetWindowTextW(window(), text.c_str());
  return true;
}

void ControlView::applyFont(bool redraw) {
  SendMessageW(window(), WM_SETFONT, reinterpret_cast<WPARAM>(host_.font(model_.font())), redraw);
}

RECT ControlView::area() const { return host_.scale().rect(model_.bounds()); }

void ControlView::moveTo(int width, int height) {
  const RECT area = this->area();
  // Position comes from the model's bounds, size from the caller; TRUE repaints at the new place.
  MoveWindow(window(), area.left, area.top, width, height, TRUE);
}

RECT ControlView::measureText(UINT format) const {
  std::wstring text = wide(model_.text());
  WindowDc dc(window());
  SelectedObject font(dc.get(), host_.font(model_.font()));
  RECT measured = {};
  // DT_CALCRECT only measures into the rectangle; DT_NOPREFIX counts an ampersand as a character
  // instead of a mnemonic mark.
  DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &measured,
            DT_CALCRECT | DT_NOPREFIX | format);
  return measured;
}

std::wstring windowText(HWND window) {
  // One extra element for the terminator: for "abc" the length is 3, the buffer 4, the copy 3 and
  // the result is resized to 3; a failed read returns 0 and max keeps the size non-negative.
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return text;
}

}  // namespace ztm::win32
