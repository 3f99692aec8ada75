#include "ui/controls/win32/FormBinder.h"

#include "platform/win32/ThreadFailure.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

namespace ztm::win32 {

namespace {

constexpr int kFirstId = 1000;
constexpr int kFirstArrowsId = 20000;
// Changes made on other threads reach the window's thread as one message per batch.
constexpr UINT kSyncMessage = WM_APP + 0x5A1;
// Posted at the end of building: what the first sight of the window does not need.
constexpr UINT kBuildRest = WM_APP + 0x5A2;
constexpr wchar_t kContainerClass[] = L"ZelvanTradeManagerContainer";
constexpr UINT_PTR kPreviewSubclass = 0x5A17;
// Extra height of a drop-down list's window below its selection field, at design size.
constexpr int kDropDownHeight = 160;
// Width of a number box's arrows at design size.
constexpr int kArrowsWidth = 16;

COLORREF colorRef(const ui::Color& color) {
  // The model's control colour is the system's face colour, whatever the theme makes of it.
  if (color == ui::colors::control) return GetSysColor(COLOR_BTNFACE);
  return RGB(color.r, color.g, color.b);
}

std::uint32_t bit(ui::Property property) { return 1u << static_cast<unsigned>(property); }

void initCommonControls() {
  static std::once_flag done;
  std::call_once(done, [] {
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                  ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&init);
  });
}

int CALLBACK fontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

std::wstring interfaceFontFamily() {
  HDC dc = GetDC(nullptr);
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(wanted.lfFaceName, L"Microsoft Sans Serif");
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, &fontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found ? L"Microsoft Sans Serif" : L"Tahoma";
}

}  // namespace

int Scale::operator()(int designPixels) const {
  return static_cast<int>(std::lround(designPixels * factor));
}

RECT Scale::rect(const ui::Rect& design) const {
  const Scale& s = *this;
  return {s(design.x), s(design.y), s(design.x + design.width), s(design.y + design.height)};
}

PhaseClock::PhaseClock(BuildTimes& times) : times_(times) { QueryPerformanceCounter(&last_); }

void PhaseClock::lap(const char* phase) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  times_.phases.emplace_back(phase, (now.QuadPart - last_.QuadPart) * 1000.0 / frequency.QuadPart);
  last_ = now;
}

// --- fonts and measuring ---

namespace {

// Process-wide GDI objects, never deleted: windows of any thread may still draw with them.
std::mutex gdiMutex;
std::map<std::tuple<double, double, bool>, HFONT> sharedFonts;
std::map<COLORREF, HBRUSH> sharedBrushes;

}  // namespace

const std::wstring& FontCache::family() {
  static const std::wstring found = interfaceFontFamily();
  return found;
}

HFONT FontCache::get(const ui::Font& font) const {
  const std::wstring& face = family();
  std::lock_guard guard(gdiMutex);
  auto key = std::make_tuple(scale_.factor, font.size, font.bold);
  auto it = sharedFonts.find(key);
  if (it != sharedFonts.end()) return it->second;
  LOGFONTW description = {};
  description.lfHeight = -static_cast<LONG>(std::lround(font.size * 96.0 / 72.0 * scale_.factor));
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = DEFAULT_QUALITY;
  wcsncpy_s(description.lfFaceName, LF_FACESIZE, face.c_str(), _TRUNCATE);
  HFONT made = CreateFontIndirectW(&description);
  sharedFonts.emplace(key, made);
  return made;
}

HBRUSH sharedBrush(COLORREF color) {
  std::lock_guard guard(gdiMutex);
  auto it = sharedBrushes.find(color);
  if (it != sharedBrushes.end()) return it->second;
  HBRUSH made = CreateSolidBrush(color);
  sharedBrushes.emplace(color, made);
  return made;
}

GdiTextMeasurer::GdiTextMeasurer() : dc_(CreateCompatibleDC(nullptr)) {}

GdiTextMeasurer::~GdiTextMeasurer() { DeleteDC(dc_); }

ui::TextSize GdiTextMeasurer::measure(std::string_view text, double fontSizePt, bool bold) {
  if (text.empty()) return {0, 0};
  std::wstring shown = wide(text);
  HGDIOBJ old = SelectObject(dc_, fonts_.get({fontSizePt, bold}));
  SIZE size = {};
  GetTextExtentPoint32W(dc_, shown.c_str(), static_cast<int>(shown.size()), &size);
  SelectObject(dc_, old);
  return {static_cast<double>(size.cx), static_cast<double>(size.cy)};
}

// --- the parts of a binder ---

struct FormBinder::Bound {
  ui::Control* model = nullptr;
  int index = 0;
  HWND window = nullptr;
  HWND arrows = nullptr;  // a number box's up-down
  std::unique_ptr<Container> container;  // a tab page
  Bound* page = nullptr;  // the tab page the control stands on, if any
  bool pageBuilt = false;  // a tab page: its controls exist
  int subscription = 0;
  int id() const { return kFirstId + index; }
};

// Shared with the model's listeners, which may run on any thread and outlive the binder by the
// time they take to return.
struct FormBinder::Mailbox {
  std::mutex mutex;
  DWORD thread = 0;
  HWND window = nullptr;
  FormBinder* binder = nullptr;  // read on the window's thread only
  std::vector<std::uint32_t> dirty;
  bool clearFocus = false;
  std::vector<std::pair<std::string, std::string>> menus;  // menu, control under which
  bool posted = false;

  void mark(int index, std::uint32_t bits, bool focus) {
    std::lock_guard guard(mutex);
    markLocked(index, bits, focus);
  }
  void markLocked(int index, std::uint32_t bits, bool focus) {
    if (index >= 0) dirty[index] |= bits;
    clearFocus = clearFocus || focus;
    if (!posted && window) posted = PostMessageW(window, kSyncMessage, 0, 0) != 0;
  }
};

// A plain child window that holds controls (a tab page) and hands their messages to the binder.
class FormBinder::Container {
 public:
  Container(FormBinder& binder, HWND parent, const RECT& place, int id) : binder_(binder) {
    static std::once_flag registered;
    std::call_once(registered, [] {
      WNDCLASSEXW windowClass = {};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = &Container::windowProc;
      windowClass.hInstance = static_cast<HINSTANCE>(thisModule());
      windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      windowClass.lpszClassName = kContainerClass;
      RegisterClassExW(&windowClass);
    });
    CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"",
                    WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.left, place.top,
                    place.right - place.left, place.bottom - place.top, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                    static_cast<HINSTANCE>(thisModule()), this);
  }
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container() {
    if (window_) DestroyWindow(window_);
  }
  HWND handle() const { return window_; }

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<Container*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      self->window_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Container*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    try {
      if (self && message != WM_NCDESTROY &&
          self->binder_.handleMessage(window, message, wParam, lParam, result)) {
        return result;
      }
    } catch (...) {
      showUncaughtFailure(self->binder_.form().name() + ": ");
      return 0;
    }
    result = DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY && self) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      self->window_ = nullptr;
    }
    return result;
  }

  FormBinder& binder_;
  HWND window_ = nullptr;
};

// --- building ---

FormBinder::FormBinder(ui::Form& form, HWND window, Scale scale,
                       std::function<bool()> stopBuilding)
    : form_(form), window_(window), scale_(scale), fonts_(scale),
      mailbox_(std::make_shared<Mailbox>()), stopBuilding_(std::move(stopBuilding)) {
  initCommonControls();
  mailbox_->thread = GetCurrentThreadId();
  mailbox_->window = window;
  mailbox_->binder = this;

  // Subscribed before the controls are read, so no change can fall between reading and
  // listening; a change that comes in meanwhile is applied twice, which is harmless.
  const auto& controls = form.controls();
  mailbox_->dirty.assign(controls.size() + 1, 0);
  auto listen = [this](ui::Control& control, int index) {
    auto bound = std::make_unique<Bound>();
    bound->model = &control;
    bound->index = index;
    std::weak_ptr<Mailbox> weak = mailbox_;
    bound->subscription = control.subscribe([weak, index](ui::Control&, ui::Property property) {
      auto mailbox = weak.lock();
      if (!mailbox) return;
      if (GetCurrentThreadId() == mailbox->thread) {
        if (FormBinder* binder = mailbox->binder) binder->apply(*binder->bound_[index], property);
        return;
      }
      mailbox->mark(index, bit(property), false);
    });
    bound_.push_back(std::move(bound));
  };
  listen(form, 0);
  for (size_t i = 0; i < controls.size(); ++i) listen(*controls[i], static_cast<int>(i) + 1);

  std::weak_ptr<Mailbox> weak = mailbox_;
  focusConnection_ = form.focusCleared.connect([weak] {
    auto mailbox = weak.lock();
    if (!mailbox) return;
    if (GetCurrentThreadId() == mailbox->thread) {
      if (mailbox->binder) SetFocus(mailbox->binder->window_);
      return;
    }
    mailbox->mark(-1, 0, true);
  });
  menuConnection_ = form.menuShown.connect([weak](const std::string& menu,
                                                  const std::string& control) {
    auto mailbox = weak.lock();
    if (!mailbox) return;
    if (GetCurrentThreadId() == mailbox->thread) {
      if (mailbox->binder) mailbox->binder->showMenuUnder(menu, control);
      return;
    }
    std::lock_guard guard(mailbox->mutex);
    mailbox->menus.emplace_back(menu, control);
    mailbox->markLocked(-1, 0, false);
  });

  bound_[0]->window = window;
  for (auto& bound : bound_) bound->page = pageOf(*bound->model);
  // Only what the window shows first: the form's own controls and the selected pages'.
  std::vector<Bound*> shownFirst;
  for (size_t i = 1; i < bound_.size(); ++i) {
    Bound& bound = *bound_[i];
    if (bound.model->kind() == ui::ControlKind::TabPage) bound.pageBuilt = pageSelected(bound);
    if (!bound.page || bound.page->pageBuilt) shownFirst.push_back(&bound);
  }
  PhaseClock clock(buildTimes_);
  if (!build(shownFirst, &clock)) return;
  for (auto& bound : bound_) {
    if (bound->model->kind() == ui::ControlKind::TabControl) showPages(*bound);
  }
  PostMessageW(window_, kBuildRest, 0, 0);
}

FormBinder::~FormBinder() {
  {
    std::lock_guard guard(mailbox_->mutex);
    mailbox_->binder = nullptr;
    mailbox_->window = nullptr;
  }
  form_.focusCleared.disconnect(focusConnection_);
  form_.menuShown.disconnect(menuConnection_);
  for (auto& bound : bound_) bound->model->unsubscribe(bound->subscription);
  // Children first, so no control outlives the binder its subclass points to.
  for (auto it = bound_.rbegin(); it != bound_.rend(); ++it) {
    Bound& bound = **it;
    if (bound.index == 0) continue;
    for (HWND part : {bound.arrows, bound.window}) {
      if (part && IsWindow(part) && !bound.container) {
        RemoveWindowSubclass(part, &FormBinder::previewProc, kPreviewSubclass);
        DestroyWindow(part);
      }
    }
    bound.container.reset();
  }
  if (toolTip_ && IsWindow(toolTip_)) DestroyWindow(toolTip_);
}

HWND FormBinder::containerOf(const ui::Control& control) const {
  if (control.parent().empty()) return window_;
  Bound* parent = boundByName(control.parent());
  return parent ? parent->window : window_;
}

bool FormBinder::build(const std::vector<Bound*>& controls, PhaseClock* clock) {
  auto lap = [clock](const char* phase) {
    if (clock) clock->lap(phase);
  };
  for (Bound* bound : controls) {
    if (stopBuilding_ && stopBuilding_()) return false;
    createWindow(*bound);
  }
  lap("building the controls");
  for (Bound* bound : controls) applyFont(*bound);
  lap("fonts");
  for (Bound* bound : controls) applyState(*bound);
  lap("applying the set to the controls");
  for (Bound* bound : controls) applyLayout(*bound);
  lap("first layout of the controls");
  if (toolTip_) {
    for (Bound* bound : controls) applyToolTip(*bound);
  }
  return !(stopBuilding_ && stopBuilding_());
}

void FormBinder::buildPage(Bound& page) {
  if (page.pageBuilt) return;
  page.pageBuilt = true;
  std::vector<Bound*> controls;
  for (auto& bound : bound_) {
    if (bound->page == &page) controls.push_back(bound.get());
  }
  build(controls, nullptr);
}

void FormBinder::buildRest() {
  for (auto& bound : bound_) {
    if (bound->model->kind() == ui::ControlKind::TabPage && !bound->pageBuilt) buildPage(*bound);
  }
  if (toolTip_ || (stopBuilding_ && stopBuilding_())) return;
  toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             static_cast<HINSTANCE>(thisModule()), nullptr);
  for (size_t i = 1; i < bound_.size(); ++i) applyToolTip(*bound_[i]);
}

FormBinder::Bound* FormBinder::pageOf(const ui::Control& control) const {
  std::string parent = control.parent();
  while (!parent.empty()) {
    Bound* container = boundByName(parent);
    if (!container) return nullptr;
    if (container->model->kind() == ui::ControlKind::TabPage) return container;
    parent = container->model->parent();
  }
  return nullptr;
}

bool FormBinder::pageSelected(const Bound& page) const {
  const std::string& tabsName = page.model->parent();
  Bound* tabs = boundByName(tabsName);
  auto* control = tabs ? dynamic_cast<ui::TabControl*>(tabs->model) : nullptr;
  if (!control) return true;
  int position = 0;
  for (const auto& other : bound_) {
    if (other.get() == &page) return position == control->selectedIndex();
    if (other->model->kind() == ui::ControlKind::TabPage && other->model->parent() == tabsName) {
      ++position;
    }
  }
  return false;
}

void FormBinder::createWindow(Bound& bound) {
  ui::Control& model = *bound.model;
  HWND parent = containerOf(model);
  const RECT area = scale_.rect(model.bounds());
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (model.tabStop()) style |= WS_TABSTOP;
  const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(bound.id()));
  const HINSTANCE module = static_cast<HINSTANCE>(thisModule());
  auto make = [&](DWORD exStyle, const wchar_t* windowClass, DWORD kindStyle, int h = -1) {
    return CreateWindowExW(exStyle, windowClass, L"", style | kindStyle, area.left, area.top,
                           width, h < 0 ? height : h, parent, id, module, nullptr);
  };

  ++updating_;
  switch (model.kind()) {
    case ui::ControlKind::Button:
      bound.window = make(0, WC_BUTTONW, BS_OWNERDRAW);
      break;
    case ui::ControlKind::CheckBox:
      bound.window = make(0, WC_BUTTONW, BS_CHECKBOX);
      break;
    case ui::ControlKind::Label: {
      auto& label = static_cast<ui::Label&>(model);
      bound.window = make(0, WC_STATICW, SS_NOTIFY | SS_NOPREFIX | (label.centred ? SS_CENTER : 0));
      break;
    }
    case ui::ControlKind::TextBox:
      bound.window = make(WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL);
      break;
    case ui::ControlKind::NumberBox:
      bound.window = make(WS_EX_CLIENTEDGE, WC_EDITW, ES_AUTOHSCROLL);
      bound.arrows = CreateWindowExW(
          0, UPDOWN_CLASSW, L"", WS_CHILD | WS_CLIPSIBLINGS | UDS_NOTHOUSANDS, 0, 0, 0, 0, parent,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstArrowsId + bound.index)), module,
          nullptr);
      // The arrows only report clicks; the value lives in the model.
      SendMessageW(bound.arrows, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
      SendMessageW(bound.arrows, UDM_SETPOS32, 0, 0);
      break;
    case ui::ControlKind::ComboBox:
      bound.window = make(0, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL,
                          height + scale_(kDropDownHeight));
      break;
    case ui::ControlKind::Slider: {
      auto& slider = static_cast<ui::Slider&>(model);
      bound.window = make(0, TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM);
      SendMessageW(bound.window, TBM_SETLINESIZE, 0, slider.smallChange);
      SendMessageW(bound.window, TBM_SETPAGESIZE, 0, slider.largeChange);
      break;
    }
    case ui::ControlKind::TabControl: {
      auto& tabs = static_cast<ui::TabControl&>(model);
      bound.window = make(0, WC_TABCONTROLW, WS_CLIPCHILDREN | (tabs.hotTrack ? TCS_HOTTRACK : 0));
      break;
    }
    case ui::ControlKind::TabPage: {
      Bound* tabs = boundByName(model.parent());
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      std::wstring title = wide(model.text());
      item.pszText = title.data();
      int position = tabs ? TabCtrl_GetItemCount(tabs->window) : 0;
      if (tabs) TabCtrl_InsertItem(tabs->window, position, &item);
      bound.container = std::make_unique<Container>(*this, parent, area, bound.id());
      bound.window = bound.container->handle();
      break;
    }
    case ui::ControlKind::ContextMenu:
    case ui::ControlKind::MenuItem:
    case ui::ControlKind::Form:
    // Views of their own come with the windows that use them.
    case ui::ControlKind::Grid:
    case ui::ControlKind::GroupBox:
    case ui::ControlKind::RadioButton:
    case ui::ControlKind::DatePicker:
    case ui::ControlKind::HourBox:
    case ui::ControlKind::KeyBox:
      break;
  }
  --updating_;
  if (!bound.window) return;

  if (!bound.container) subclass(bound.window);
  if (bound.arrows) subclass(bound.arrows);
}

void FormBinder::applyFont(Bound& bound) {
  if (!bound.window) return;
  SendMessageW(bound.window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(bound.model->font())),
               FALSE);
}

void FormBinder::applyState(Bound& bound) {
  if (!bound.window) return;
  ui::Control& model = *bound.model;
  applyText(bound);
  applyItems(bound);
  if (dynamic_cast<ui::CheckBox*>(&model)) apply(bound, ui::Property::Checked);
  if (model.kind() == ui::ControlKind::Slider) {
    apply(bound, ui::Property::Range);
    apply(bound, ui::Property::Value);
  }
  applySelection(bound);
  EnableWindow(bound.window, model.enabled());
  if (bound.arrows) EnableWindow(bound.arrows, model.enabled());
}

void FormBinder::applyLayout(Bound& bound) {
  if (!bound.window) return;
  ui::Control& model = *bound.model;
  place(bound);
  if (model.kind() != ui::ControlKind::TabPage) {
    const int show = model.visible() ? SW_SHOWNA : SW_HIDE;
    ShowWindow(bound.window, show);
    if (bound.arrows) ShowWindow(bound.arrows, show);
  }
}

void FormBinder::subclass(HWND window) {
  SetWindowSubclass(window, &FormBinder::previewProc, kPreviewSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
}

// --- mirroring the model ---

void FormBinder::apply(Bound& bound, ui::Property property) {
  ui::Control& model = *bound.model;
  if (bound.index == 0) {
    switch (property) {
      case ui::Property::Text: applyText(bound); break;
      case ui::Property::Bounds: applyFormSize(); break;
      case ui::Property::TopMost:
        SetWindowPos(window_, form_.topMost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
      case ui::Property::BackColor: InvalidateRect(window_, nullptr, TRUE); break;
      default: break;
    }
    return;
  }
  if (!bound.window) return;
  ++updating_;
  switch (property) {
    case ui::Property::Text: applyText(bound); break;
    case ui::Property::Enabled:
      EnableWindow(bound.window, model.enabled());
      if (bound.arrows) EnableWindow(bound.arrows, model.enabled());
      break;
    case ui::Property::Visible:
      if (model.kind() != ui::ControlKind::TabPage) {
        const int show = model.visible() ? SW_SHOWNA : SW_HIDE;
        ShowWindow(bound.window, show);
        if (bound.arrows) ShowWindow(bound.arrows, show);
      }
      break;
    case ui::Property::Bounds: place(bound); break;
    case ui::Property::Font:
      SendMessageW(bound.window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(model.font())),
                   TRUE);
      place(bound);
      break;
    case ui::Property::ToolTip: applyToolTip(bound); break;
    case ui::Property::Checked:
      if (auto* check = dynamic_cast<ui::CheckBox*>(&model)) {
        SendMessageW(bound.window, BM_SETCHECK, check->checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case ui::Property::Value:
      if (auto* slider = dynamic_cast<ui::Slider*>(&model)) {
        SendMessageW(bound.window, TBM_SETPOS, TRUE, slider->value());
      }
      break;
    case ui::Property::Range:
      if (auto* slider = dynamic_cast<ui::Slider*>(&model)) {
        SendMessageW(bound.window, TBM_SETRANGEMIN, FALSE, slider->minimum());
        SendMessageW(bound.window, TBM_SETRANGEMAX, TRUE, slider->maximum());
        SendMessageW(bound.window, TBM_SETTICFREQ, std::max(1, slider->tickFrequency), 0);
        SendMessageW(bound.window, TBM_SETPOS, TRUE, slider->value());
      }
      break;
    case ui::Property::Items: applyItems(bound); break;
    case ui::Property::SelectedIndex: applySelection(bound); break;
    case ui::Property::ForeColor:
    case ui::Property::BackColor:
    case ui::Property::BorderColor:
    case ui::Property::Image:
      InvalidateRect(bound.window, nullptr, TRUE);
      break;
    default: break;
  }
  --updating_;
}

void FormBinder::applyPending() {
  std::vector<std::uint32_t> dirty;
  bool clearFocus = false;
  std::vector<std::pair<std::string, std::string>> menus;
  {
    std::lock_guard guard(mailbox_->mutex);
    dirty.assign(mailbox_->dirty.size(), 0);
    dirty.swap(mailbox_->dirty);
    menus.swap(mailbox_->menus);
    clearFocus = mailbox_->clearFocus;
    mailbox_->clearFocus = false;
    mailbox_->posted = false;
  }
  for (size_t index = 0; index < dirty.size() && index < bound_.size(); ++index) {
    for (unsigned property = 0; dirty[index] != 0 && property < 32; ++property) {
      if (dirty[index] & (1u << property)) {
        apply(*bound_[index], static_cast<ui::Property>(property));
      }
    }
  }
  if (clearFocus) SetFocus(window_);
  for (const auto& [menu, control] : menus) showMenuUnder(menu, control);
}

void FormBinder::place(Bound& bound) {
  ui::Control& model = *bound.model;
  RECT area = scale_.rect(model.bounds());
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  const bool autoSizeLabel = model.kind() == ui::ControlKind::Label &&
                             static_cast<ui::Label&>(model).autoSize;
  const bool autoSizeCheck = model.kind() == ui::ControlKind::CheckBox &&
                             static_cast<ui::CheckBox&>(model).autoSize;
  if (autoSizeLabel || autoSizeCheck) {
    // Sized to the text in the font really used, so a substitute font never cuts a text off.
    std::wstring text = wide(model.text());
    HDC dc = GetDC(bound.window);
    HGDIOBJ old = SelectObject(dc, fonts_.get(model.font()));
    RECT measured = {};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_NOPREFIX | (autoSizeCheck ? DT_SINGLELINE : 0));
    SelectObject(dc, old);
    ReleaseDC(bound.window, dc);
    width = measured.right + (autoSizeCheck ? scale_(22) : scale_(3));
    // A label of several lines grows to show them all; one line keeps its design height.
    if (autoSizeLabel && text.find(L'\n') != std::wstring::npos) {
      height = std::max(height, static_cast<int>(measured.bottom));
    }
  }
  if (model.kind() == ui::ControlKind::ComboBox) {
    height += scale_(kDropDownHeight);
    // The selection field itself keeps the design height.
    SendMessageW(bound.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max<LPARAM>(1, (area.bottom - area.top) - scale_(6)));
  }
  MoveWindow(bound.window, area.left, area.top, width, height, TRUE);
  if (bound.arrows) {
    // Inside the edit's border, over a margin the text keeps clear of, as a number box looks.
    const int border = GetSystemMetrics(SM_CXEDGE);
    const int arrowsWidth = scale_(kArrowsWidth);
    SendMessageW(bound.window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(scale_(1), arrowsWidth + scale_(1)));
    SetWindowPos(bound.arrows, HWND_TOP, area.left + width - border - arrowsWidth,
                 area.top + border, arrowsWidth, height - 2 * border, SWP_NOACTIVATE);
  }
  if (model.kind() == ui::ControlKind::TabControl) showPages(bound);
}

void FormBinder::applyText(Bound& bound) {
  ui::Control& model = *bound.model;
  switch (model.kind()) {
    case ui::ControlKind::ComboBox:
    case ui::ControlKind::Slider:
    case ui::ControlKind::TabControl:
    case ui::ControlKind::ContextMenu:
    case ui::ControlKind::MenuItem:
    case ui::ControlKind::Grid:
    case ui::ControlKind::GroupBox:
    case ui::ControlKind::RadioButton:
    case ui::ControlKind::DatePicker:
    case ui::ControlKind::HourBox:
    case ui::ControlKind::KeyBox:
      return;
    case ui::ControlKind::TabPage: {
      Bound* tabs = boundByName(model.parent());
      if (!tabs) return;
      int position = 0;
      for (const auto& other : bound_) {
        if (other.get() == &bound) break;
        if (other->model->kind() == ui::ControlKind::TabPage &&
            other->model->parent() == model.parent()) {
          ++position;
        }
      }
      std::wstring title = wide(model.text());
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = title.data();
      TabCtrl_SetItem(tabs->window, position, &item);
      return;
    }
    default: break;
  }
  std::wstring text = wide(model.text());
  // Rewriting what an edit already shows would move the caret under the user's fingers.
  if (textOf(bound.window) == text) return;
  // An edit being typed in keeps its caret where it was when the program takes its text over
  // (a key binding commits it), so the key that follows lands where the user expects.
  const bool typing = model.kind() == ui::ControlKind::NumberBox && GetFocus() == bound.window;
  DWORD caret = 0;
  if (typing) SendMessageW(bound.window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  ++updating_;
  SetWindowTextW(bound.window, text.c_str());
  --updating_;
  if (typing) {
    const auto position = std::min<std::size_t>(caret, text.size());
    SendMessageW(bound.window, EM_SETSEL, position, position);
  }
  if (model.kind() == ui::ControlKind::Label || model.kind() == ui::ControlKind::CheckBox) {
    auto* label = dynamic_cast<ui::Label*>(&model);
    auto* check = dynamic_cast<ui::CheckBox*>(&model);
    if ((label && label->autoSize) || (check && check->autoSize)) place(bound);
  }
}

void FormBinder::applyToolTip(Bound& bound) {
  if (!toolTip_ || !bound.window) return;
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = GetParent(bound.window);
  tool.uId = reinterpret_cast<UINT_PTR>(bound.window);
  SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  std::string tip = bound.model->toolTip();
  if (tip.empty()) return;
  std::wstring text = wide(tip);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = text.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormBinder::applyItems(Bound& bound) {
  auto* list = dynamic_cast<ui::ComboBox*>(bound.model);
  if (!list) return;
  ++updating_;
  SendMessageW(bound.window, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : list->items()) {
    std::wstring text = wide(item);
    SendMessageW(bound.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(bound.window, CB_SETCURSEL, static_cast<WPARAM>(list->selectedIndex()), 0);
  --updating_;
}

void FormBinder::applySelection(Bound& bound) {
  ++updating_;
  if (auto* list = dynamic_cast<ui::ComboBox*>(bound.model)) {
    SendMessageW(bound.window, CB_SETCURSEL, static_cast<WPARAM>(list->selectedIndex()), 0);
  } else if (auto* tabs = dynamic_cast<ui::TabControl*>(bound.model)) {
    TabCtrl_SetCurSel(bound.window, tabs->selectedIndex());
    showPages(bound);
  }
  --updating_;
}

void FormBinder::showPages(Bound& tabs) {
  const int selected = static_cast<ui::TabControl&>(*tabs.model).selectedIndex();
  int position = 0;
  HWND shown = nullptr;
  for (auto& page : bound_) {
    if (page->model->kind() != ui::ControlKind::TabPage ||
        page->model->parent() != tabs.model->name() || !page->window) {
      continue;
    }
    if (position++ == selected) {
      buildPage(*page);
      shown = page->window;
    } else {
      ShowWindow(page->window, SW_HIDE);
    }
  }
  if (shown) {
    SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  }
}

void FormBinder::applyFormSize() {
  const ui::Rect client = form_.bounds();
  RECT frame = {0, 0, scale_(client.width), scale_(client.height)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- user input ---

bool FormBinder::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result) {
  switch (message) {
    case kSyncMessage:
      if (window != window_) return false;
      applyPending();
      result = 0;
      return true;
    case kBuildRest:
      if (window != window_) return false;
      buildRest();
      result = 0;
      return true;
    case WM_COMMAND: {
      if (lParam == 0) return false;  // menus and accelerators
      Bound* bound = boundById(LOWORD(wParam));
      if (!bound) return false;
      result = 0;
      return onCommand(*bound, HIWORD(wParam));
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      Bound* bound = boundById(static_cast<int>(header.idFrom));
      if (!bound) return false;
      return onNotify(*bound, header, result);
    }
    case WM_HSCROLL: {
      Bound* bound = lParam ? boundByWindow(reinterpret_cast<HWND>(lParam)) : nullptr;
      auto* slider = bound ? dynamic_cast<ui::Slider*>(bound->model) : nullptr;
      if (!slider || updating_) return false;
      slider->userSetValue(static_cast<int>(SendMessageW(bound->window, TBM_GETPOS, 0, 0)));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Bound* bound = boundByWindow(reinterpret_cast<HWND>(lParam));
      if (!bound) return false;
      return onColor(*bound, reinterpret_cast<HDC>(wParam), result);
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Bound* bound = item.CtlType == ODT_BUTTON ? boundById(static_cast<int>(item.CtlID)) : nullptr;
      if (!bound) return false;
      drawButton(*bound, item);
      result = TRUE;
      return true;
    }
    case WM_CONTEXTMENU: {
      POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      HWND clicked = reinterpret_cast<HWND>(wParam);
      if (lParam == -1) {
        RECT rect;
        GetWindowRect(clicked, &rect);
        screen = {rect.left, rect.top};
      }
      if (!onContextMenu(clicked, screen)) return false;
      result = 0;
      return true;
    }
    case WM_LBUTTONDOWN:
      if (backgroundClicked) backgroundClicked();
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (window == window_) onKeyDown(wParam, lParam);
      return false;
    default:
      return false;
  }
}

bool FormBinder::onCommand(Bound& bound, int code) {
  ui::Control& model = *bound.model;
  switch (model.kind()) {
    case ui::ControlKind::Button:
      if (code != BN_CLICKED) return false;
      static_cast<ui::Button&>(model).userClick();
      return true;
    case ui::ControlKind::CheckBox:
      if (code != BN_CLICKED) return false;
      static_cast<ui::CheckBox&>(model).userClick();
      return true;
    case ui::ControlKind::Label:
      if (code != STN_CLICKED) return false;
      static_cast<ui::Label&>(model).userClick();
      return true;
    case ui::ControlKind::ComboBox:
      if (code != CBN_SELCHANGE || updating_) return false;
      static_cast<ui::ComboBox&>(model).userSelect(
          static_cast<int>(SendMessageW(bound.window, CB_GETCURSEL, 0, 0)));
      return true;
    case ui::ControlKind::TextBox:
      if (code != EN_CHANGE || updating_) return false;
      static_cast<ui::TextBox&>(model).userType(narrow(textOf(bound.window)));
      return true;
    case ui::ControlKind::NumberBox: {
      auto& number = static_cast<ui::NumberBox&>(model);
      if (code == EN_CHANGE && !updating_) {
        number.userType(narrow(textOf(bound.window)));
        return true;
      }
      if (code == EN_KILLFOCUS) {
        number.commitEdit();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

bool FormBinder::onNotify(Bound& bound, const NMHDR& header, LRESULT& result) {
  ui::Control& model = *bound.model;
  if (header.code == UDN_DELTAPOS && header.hwndFrom == bound.arrows) {
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    static_cast<ui::NumberBox&>(model).userStep(change.iDelta);
    result = TRUE;  // the arrows keep no position of their own
    return true;
  }
  if (header.code == NM_RCLICK) {
    // Not every tab control turns a right click into WM_CONTEXTMENU; this one does it itself.
    const DWORD position = GetMessagePos();
    result = onContextMenu(header.hwndFrom, {GET_X_LPARAM(position), GET_Y_LPARAM(position)});
    return result != 0;
  }
  if (header.code == TCN_SELCHANGE && model.kind() == ui::ControlKind::TabControl) {
    auto& tabs = static_cast<ui::TabControl&>(model);
    if (!updating_) tabs.userSelect(TabCtrl_GetCurSel(bound.window));
    // A rule may refuse the page: the control shows what the model holds.
    applySelection(bound);
    result = 0;
    return true;
  }
  return false;
}

bool FormBinder::onColor(Bound& bound, HDC dc, LRESULT& result) {
  ui::Control& model = *bound.model;
  ui::Color back = model.backColor();
  if (back.a == 0) {
    // Transparent: the container's colour shows through.
    Bound* container = model.parent().empty() ? bound_[0].get() : boundByName(model.parent());
    back = container ? container->model->backColor() : ui::colors::control;
  }
  SetTextColor(dc, model.enabled() ? colorRef(model.foreColor()) : GetSysColor(COLOR_GRAYTEXT));
  SetBkColor(dc, colorRef(back));
  SetBkMode(dc, TRANSPARENT);
  result = reinterpret_cast<LRESULT>(sharedBrush(colorRef(back)));
  return true;
}

void FormBinder::drawButton(Bound& bound, const DRAWITEMSTRUCT& item) {
  auto& button = static_cast<ui::Button&>(*bound.model);
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  FillRect(dc, &face, sharedBrush(colorRef(button.backColor())));

  const ui::Picture picture = button.picture();
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  if (!picture.empty()) {
    const int width = scale_(picture.width), height = scale_(picture.height);
    const int left = (face.left + face.right - width) / 2 + (pressed ? 1 : 0);
    const int top = (face.top + face.bottom - height) / 2 + (pressed ? 1 : 0);
    RECT area = {left, top, left + width, top + height};
    FillRect(dc, &area, sharedBrush(colorRef(picture.background)));
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (const ui::PictureText& text : picture.texts) {
      std::wstring shown = wide(text.text);
      SelectObject(dc, fonts_.get(text.font));
      SetTextColor(dc, colorRef(text.color));
      TextOutW(dc, left + scale_(text.x), top + scale_(text.y), shown.c_str(),
               static_cast<int>(shown.size()));
    }
  } else {
    std::wstring text = wide(button.text());
    SelectObject(dc, fonts_.get(button.font()));
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : colorRef(button.foreColor()));
    RECT area = face;
    if (pressed) OffsetRect(&area, 1, 1);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  RestoreDC(dc, saved);

  const ui::Color border = button.borderColor();
  if (!button.flat) {
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  } else if (pressed) {
    DrawEdge(dc, &face, BDR_SUNKENOUTER, BF_RECT);
  } else if (button.borderSize > 0 && border.a != 0) {
    HBRUSH frame = sharedBrush(colorRef(border));
    for (int i = 0; i < button.borderSize; ++i) {
      RECT ring = {face.left + i, face.top + i, face.right - i, face.bottom - i};
      FrameRect(dc, &ring, frame);
    }
  }
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = face;
    InflateRect(&focus, -scale_(3), -scale_(3));
    DrawFocusRect(dc, &focus);
  }
}

bool FormBinder::onContextMenu(HWND clicked, POINT screen) {
  Bound* bound = boundByWindow(clicked);
  if (!bound) return false;
  // A control without a menu of its own shows its container's, as a right click passes up.
  const ui::Control* control = bound->model;
  while (control) {
    std::string menu = control->contextMenu();
    if (!menu.empty()) {
      showMenu(menu, screen);
      return true;
    }
    if (control == &form_) break;
    control = control->parent().empty() ? &form_ : form_.find(control->parent());
  }
  return false;
}

void FormBinder::showMenuUnder(const std::string& menu, const std::string& control) {
  HWND anchor = handleOf(control);
  RECT rect = {};
  if (anchor) GetWindowRect(anchor, &rect);
  else GetWindowRect(window_, &rect);
  showMenu(menu, {rect.left, anchor ? rect.bottom : rect.top});
}

void FormBinder::showMenu(std::string_view menuName, POINT screen) {
  // Built from the model each time, so texts and check marks are always the model's.
  HMENU menu = CreatePopupMenu();
  std::vector<ui::MenuItem*> items;
  for (const auto& control : form_.controls()) {
    auto* item = dynamic_cast<ui::MenuItem*>(control.get());
    if (!item || item->parent() != menuName || !item->visible()) continue;
    items.push_back(item);
    std::wstring text = wide(item->text());
    UINT flags = MF_STRING | (item->checked() ? MF_CHECKED : 0) |
                 (item->enabled() ? 0 : MF_GRAYED);
    AppendMenuW(menu, flags, items.size(), text.c_str());
  }
  UINT chosen = 0;
  if (!items.empty()) {
    SetForegroundWindow(window_);
    chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y,
        window_, nullptr));
  }
  DestroyMenu(menu);
  if (chosen >= 1 && chosen <= items.size()) items[chosen - 1]->userClick();
}

void FormBinder::onKeyDown(WPARAM key, LPARAM flags) {
  if (!form_.keyPreview) return;
  // Bit 30: the key was already down, so this is the keyboard's auto-repeat.
  form_.userKeyDown({static_cast<unsigned>(key), GetKeyState(VK_MENU) < 0,
                     GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                     (flags & (LPARAM{1} << 30)) != 0});
}

// Every child passes its key presses through here first: the form's key preview, and the
// keys a number box takes for itself.
LRESULT CALLBACK FormBinder::previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data) {
  try {
    return previewMessage(window, message, wParam, lParam, id, data);
  } catch (...) {
    showUncaughtFailure(reinterpret_cast<FormBinder*>(data)->form().name() + ": ");
    return 0;
  }
}

LRESULT FormBinder::previewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
  auto* binder = reinterpret_cast<FormBinder*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &FormBinder::previewProc, kPreviewSubclass);
  } else if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    binder->onKeyDown(wParam, lParam);
    if (!IsWindow(window)) return 0;
    Bound* bound = binder->boundByWindow(window);
    auto* number = bound ? dynamic_cast<ui::NumberBox*>(bound->model) : nullptr;
    if (number && message == WM_KEYDOWN) {
      if (wParam == VK_RETURN) {
        number->commitEdit();
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        number->userStep(wParam == VK_UP ? 1 : -1);
        return 0;
      }
    }
  } else if (message == WM_CHAR && wParam == L'\r') {
    // A single-line edit beeps at Enter; the press has done its work above.
    Bound* bound = binder->boundByWindow(window);
    if (bound && (bound->model->kind() == ui::ControlKind::NumberBox ||
                  bound->model->kind() == ui::ControlKind::TextBox)) {
      return 0;
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// --- lookups ---

FormBinder::Bound* FormBinder::boundById(int id) const {
  int index = id >= kFirstArrowsId ? id - kFirstArrowsId : id - kFirstId;
  if (index <= 0 || index >= static_cast<int>(bound_.size())) return nullptr;
  return bound_[index].get();
}

FormBinder::Bound* FormBinder::boundByWindow(HWND window) const {
  if (!window) return nullptr;
  if (window == window_) return bound_[0].get();
  Bound* bound = boundById(GetDlgCtrlID(window));
  if (bound && (bound->window == window || bound->arrows == window)) return bound;
  return nullptr;
}

FormBinder::Bound* FormBinder::boundByName(std::string_view name) const {
  for (const auto& bound : bound_) {
    if (bound->model->name() == name) return bound.get();
  }
  return nullptr;
}

HWND FormBinder::handleOf(std::string_view name) const {
  Bound* bound = boundByName(name);
  return bound ? bound->window : nullptr;
}

HWND FormBinder::arrowsOf(std::string_view name) const {
  Bound* bound = boundByName(name);
  return bound ? bound->arrows : nullptr;
}

RECT FormBinder::boundsOf(std::string_view name) const {
  RECT rect = {};
  HWND window = handleOf(name);
  if (!window) return rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  if (HWND arrows = arrowsOf(name)) {
    RECT outer;
    GetWindowRect(arrows, &outer);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&outer), 2);
    rect.right = std::max(rect.right, outer.right);
  }
  return rect;
}

std::wstring FormBinder::textOf(HWND window) const {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return text;
}

}  // namespace ztm::win32
