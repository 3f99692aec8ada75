/*
 * Binds a ui::Form and its controls to Win32 windows on one thread: the constructor makes a view
 * per control, subscribes to every model, builds what the window shows first and posts kBuildRest
 * to build the unselected tab pages and the tool tips later. Model changes on the window's thread
 * are applied at once; those from other threads are batched in a shared mailbox and applied when
 * kSyncMessage arrives. handleMessage routes command, notify, scroll, colour, draw and
 * context-menu messages to the owning view by control id or window, and a subclass on every part
 * feeds key presses to the form's key preview. Listeners hold the mailbox only weakly, and the
 * destructor clears its binder pointer before unsubscribing.
 */
#include "ui/controls/win32/FormBinder.h"

#include "platform/ModalLoops.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/ThreadFailure.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/PostedMailbox.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cassert>
#include <cstdint>
#include <mutex>

namespace ztm::win32 {

namespace {

// Changes made on other threads reach the window's thread as one message per batch.
constexpr UINT kSyncMessage = WM_APP + 0x5A1;
// Posted at the end of building: what the first sight of the window does not need.
constexpr UINT kBuildRest = WM_APP + 0x5A2;
// Together with previewProc this id names the subclass; removing it needs the same pair.
constexpr UINT_PTR kPreviewSubclass = 0x5A17;

// One bit per Property, so a property whose value is 3 gives 0x8; applyPending reads back only
// bits 0 to 31.
std::uint32_t bit(ui::Property property) { return 1u << static_cast<unsigned>(property); }

void initCommonControls() {
  static std::once_flag done;
  std::call_once(done, [] {
    // The tab, bar, up-down and date classes, among others, must be registered before
    // CreateWindowExW can make those controls.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                  ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                  ICC_DATE_CLASSES};
    InitCommonControlsEx(&init);
  });
}

}  // namespace

// The first lap measures from construction.
PhaseClock::PhaseClock(BuildTimes& times) : times_(times) { QueryPerformanceCounter(&last_); }

void PhaseClock::lap(const char* phase) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // Milliseconds are ticks times 1000 over the counter's frequency: 30000 ticks at 10000000 per
  // second give 3 ms.
  times_.phases.emplace_back(phase, (now.QuadPart - last_.QuadPart) * 1000.0 / frequency.QuadPart);
  last_ = now;
}

// --- the parts of a binder ---

struct FormBinder::Bound {
  ui::Control* model = nullptr;
  // Position in bound_: 0 for the form, i + 1 for the form's i-th control; the view's ids are
  // kFirstId and kFirstArrowsId plus this.
  int index = 0;
  std::unique_ptr<ControlView> view;  // null for kinds without windows of their own
  Bound* page = nullptr;  // the tab page the control stands on, if any
  bool pageBuilt = false;  // a tab page: its controls exist
  // The token from subscribe, handed back to unsubscribe by the destructor.
  int subscription = 0;
  HWND window() const { return view ? view->window() : nullptr; }
};

namespace {

// What other threads' changes leave for the window's thread.
struct Changes {
  // Grows on demand: marking index 7 in an empty vector makes eight entries, only the last
  // non-zero.
  std::vector<std::uint32_t> dirty;  // property bits by control index, 0 the form itself
  bool clearFocus = false;
  std::vector<std::pair<std::string, std::string>> menus;  // menu, control under which

  // Bits are ORed, so repeated changes to one property before the message arrives apply once.
  void mark(int index, std::uint32_t bits) {
    const auto at = static_cast<std::size_t>(index);
    if (at >= dirty.size()) dirty.resize(at + 1, 0);
    dirty[at] |= bits;
  }
};

}  // namespace

// Shared with the model's listeners, which may run on any thread and outlive the binder by the
// time they take to return.
struct FormBinder::Mailbox : PostedMailbox<Changes> {
  Mailbox() : PostedMailbox(kSyncMessage) {}
  // The window's thread; each listener compares its own thread with it to apply now or post.
  DWORD thread = 0;
  FormBinder* binder = nullptr;  // the window's thread only
};

// --- building ---

FormBinder::FormBinder(ui::Form& form, HWND window, Scale scale,
                       std::function<bool()> stopBuilding)
    : form_(form), window_(window), scale_(scale), fonts_(scale),
      mailbox_(std::make_shared<Mailbox>()), stopBuilding_(std::move(stopBuilding)) {
  initCommonControls();
  // thread and binder are set before any subscription, because a listener reads both the moment it
  // fires.
  mailbox_->thread = GetCurrentThreadId();
  mailbox_->binder = this;
  mailbox_->attach(window);

  // Subscribed before the controls are read, so no change can fall between reading and
  // listening; a change that comes in meanwhile is applied twice, which is harmless.
  const auto& controls = form.controls();
  auto listen = [this](ui::Control& control, int index) {
    auto bound = std::make_unique<Bound>();
    bound->model = &control;
    bound->index = index;
    ViewHost& host = *this;
    // The form's view wraps the form's own window; the third control, index 3, gets ids kFirstId +
    // 3 and kFirstArrowsId + 3.
    bound->view = index == 0 ? makeFormView(host, form_, window_)
                             : makeView(host, control, {kFirstId + index, kFirstArrowsId + index});
    std::weak_ptr<Mailbox> weak = mailbox_;
    // The listener captures the index, not the Bound, and reaches the binder only through the weak
    // mailbox.
    bound->subscription = control.subscribe([weak, index](ui::Control&, ui::Property property) {
      auto mailbox = weak.lock();
      if (!mailbox) return;
      if (GetCurrentThreadId() == mailbox->thread) {
        if (FormBinder* binder = mailbox->binder) binder->apply(*binder->bound_[index], property);
        return;
      }
      // Only the property's bit crosses threads; its value is read from the model on the window's
      // thread, so the latest state is what shows.
      mailbox->add([index, property](Changes& changes) { changes.mark(index, bit(property)); });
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
    mailbox->add([](Changes& changes) { changes.clearFocus = true; });
  });
  menuConnection_ = form.menuShown.connect([weak](const std::string& menu,
                                                  const std::string& control) {
    auto mailbox = weak.lock();
    if (!mailbox) return;
    if (GetCurrentThreadId() == mailbox->thread) {
      if (mailbox->binder) mailbox->binder->showMenuUnder(menu, control);
      return;
    }
    mailbox->add([&](Changes& changes) { changes.menus.emplace_back(menu, control); });
  });

  // Pages are resolved after every Bound exists, because pageOf looks containers up by name in
  // bound_.
  for (auto& bound : bound_) bound->page = pageOf(*bound->model);
  // Only what the window shows first: the form's own controls and the selected pages'.
  std::vector<Bound*> shownFirst;
  for (size_t i = 1; i < bound_.size(); ++i) {
    Bound& bound = *bound_[i];
    // A tab page counts as built when its tab control selects it, so its controls join the first
    // build; the others wait for kBuildRest.
    if (bound.model->kind() == ui::ControlKind::TabPage) bound.pageBuilt = pageSelected(bound);
    if (!bound.page || bound.page->pageBuilt) shownFirst.push_back(&bound);
  }
  PhaseClock clock(buildTimes_);
  // When building was stopped, neither afterBuild nor the rest of the build follows.
  if (!build(shownFirst, &clock)) return;
  for (auto& bound : bound_) {
    if (bound->window()) bound->view->afterBuild();
  }
  // Posted, not done now, so the rest waits until the window's thread is back in its message loop.
  PostMessageW(window_, kBuildRest, 0, 0);
}

FormBinder::~FormBinder() {
  // Cleared first, so a listener firing on this thread during teardown finds no binder to call.
  mailbox_->binder = nullptr;
  mailbox_->detach();
  form_.focusCleared.disconnect(focusConnection_);
  form_.menuShown.disconnect(menuConnection_);
  for (auto& bound : bound_) bound->model->unsubscribe(bound->subscription);
  // Children first, so no control outlives the binder its subclass points to.
  for (auto it = bound_.rbegin(); it != bound_.rend(); ++it) {
    Bound& bound = **it;
    // The form's view is skipped: no subclass was put on its window, which its owner made.
    if (bound.index == 0 || !bound.view) continue;
    for (HWND part : bound.view->parts()) {
      // IsWindow because a part may already be gone, its subclass removed at WM_NCDESTROY.
      if (IsWindow(part)) RemoveWindowSubclass(part, &FormBinder::previewProc, kPreviewSubclass);
    }
    bound.view.reset();
  }
}

HWND FormBinder::containerOf(const ui::Control& control) const {
  // No parent name means the form's window; a name that finds no control, or one whose window is
  // not made, falls back to it too.
  if (control.parent().empty()) return window_;
  Bound* parent = boundByName(control.parent());
  return parent ? parent->window() : window_;
}

// Pass by pass rather than control by control: every window exists before fonts, and state and
// fonts are in before layout, which may measure text. Tool tips are added here only once the tool
// tip window exists.
bool FormBinder::build(const std::vector<Bound*>& controls, PhaseClock* clock) {
  auto lap = [clock](const char* phase) {
    if (clock) clock->lap(phase);
  };
  for (Bound* bound : controls) {
    if (stopBuilding_ && stopBuilding_()) return false;
    createWindow(*bound);
  }
  lap("building the controls");
  for (Bound* bound : controls) {
    if (bound->window()) bound->view->applyFont(false);
  }
  lap("fonts");
  for (Bound* bound : controls) {
    if (!bound->window()) continue;
    // One Quiet per control, so the notifications its own updates raise are not taken as input.
    Quiet quiet(*this);
    bound->view->applyState();
  }
  lap("applying the set to the controls");
  for (Bound* bound : controls) {
    if (bound->window()) bound->view->applyLayout();
  }
  lap("first layout of the controls");
  if (toolTip_) {
    for (Bound* bound : controls) applyToolTip(*bound);
  }
  return !(stopBuilding_ && stopBuilding_());
}

void FormBinder::buildPage(Bound& page) {
  if (page.pageBuilt) return;
  // Marked before building, so a repeated or nested call returns at once.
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
  // The tool tip window is made once, and not at all when building was stopped.
  if (toolTip_ || (stopBuilding_ && stopBuilding_())) return;
  toolTip_.reset(requireWindow(
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                      static_cast<HINSTANCE>(thisModule()), nullptr),
      "The tool tips"));
  // Every control gets its tip, the pages just built included.
  for (size_t i = 1; i < bound_.size(); ++i) applyToolTip(*bound_[i]);
}

FormBinder::Bound* FormBinder::pageOf(const ui::Control& control) const {
  // Walks the parent names up to the nearest tab page: a button in a group box on a page yields
  // that page; an unknown name ends the walk with null.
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
  // A page whose parent is not a tab control is treated as selected and built at once.
  if (!control) return true;
  // Counts earlier pages of the same tab control in bound_ order, so selectedIndex 1 matches the
  // second such page.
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
  // Kinds without a view of their own get no window.
  if (!bound.view) return;
  {
    Quiet quiet(*this);
    bound.view->create(containerOf(*bound.model));
  }
  // Every part is subclassed, companions included, so key presses in either reach the preview.
  for (HWND part : bound.view->parts()) subclass(part);
}

void FormBinder::subclass(HWND window) {
  SetWindowSubclass(window, &FormBinder::previewProc, kPreviewSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
}

// --- mirroring the model ---

void FormBinder::apply(Bound& bound, ui::Property property) {
  assert(GetCurrentThreadId() == mailbox_->thread);  // others go through the mailbox
  // A control not yet made drops the change; its build applies the whole model later.
  if (!bound.window()) return;
  if (property == ui::Property::ToolTip) {
    // Tool tips are kept by the binder, not the view; a tip set on the form itself is ignored.
    if (bound.index != 0) applyToolTip(bound);
    return;
  }
  Quiet quiet(*this);
  bound.view->apply(property);
}

void FormBinder::applyPending() {
  // take empties the mailbox, so changes arriving during this pass wait for the next message.
  auto [dirty, clearFocus, menus] = mailbox_->take();
  for (size_t index = 0; index < dirty.size() && index < bound_.size(); ++index) {
    // An entry without bits is skipped at once; otherwise each set bit is applied in ascending
    // property order.
    for (unsigned property = 0; dirty[index] != 0 && property < 32; ++property) {
      if (dirty[index] & (1u << property)) {
        apply(*bound_[index], static_cast<ui::Property>(property));
      }
    }
  }
  if (clearFocus) SetFocus(window_);
  for (const auto& [menu, control] : menus) showMenuUnder(menu, control);
}

void FormBinder::applyToolTip(Bound& bound) {
  HWND control = bound.window();
  if (!toolTip_ || !control) return;
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  // Tools are keyed by the control's parent and handle; deleting first lets a changed tip replace
  // the old one and an empty tip remove it.
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageW(toolTip_.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  std::string tip = bound.model->toolTip();
  if (tip.empty()) return;
  std::wstring text = wide(tip);
  // TTF_SUBCLASS lets the tool tip watch the control's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.lpszText = text.data();
  SendMessageW(toolTip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// --- user input ---

bool FormBinder::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result) {
  switch (message) {
    case kSyncMessage:
      // These are posted only to the form's window; the same numbers at a container are left
      // alone.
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
      // Notifications from controls carry the sender's handle in lParam; the low word is its id,
      // the high word the code.
      if (lParam == 0) return false;  // menus and accelerators
      Bound* bound = boundById(LOWORD(wParam));
      if (!bound || !bound->window()) return false;
      result = 0;
      return bound->view->command(HIWORD(wParam));
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      Bound* bound = boundById(static_cast<int>(header.idFrom));
      if (!bound) return false;
      if (header.code == NM_RCLICK) {
        // Not every tab control turns a right click into WM_CONTEXTMENU; this one does it itself.
        const DWORD position = GetMessagePos();
        // GetMessagePos packs screen coordinates like lParam, so the same macros unpack it.
        result = onContextMenu(header.hwndFrom, {GET_X_LPARAM(position), GET_Y_LPARAM(position)});
        return result != 0;
      }
      return bound->window() && bound->view->notify(header, result);
    }
    case WM_HSCROLL: {
      // A null lParam means the window's own scroll bar, not a control.
      Bound* bound = lParam ? boundByWindow(reinterpret_cast<HWND>(lParam)) : nullptr;
      if (!bound || !bound->view->scroll()) return false;
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Bound* bound = boundByWindow(reinterpret_cast<HWND>(lParam));
      if (!bound) return false;
      return bound->view->color(reinterpret_cast<HDC>(wParam), result);
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Bound* bound = boundById(static_cast<int>(item.CtlID));
      if (!bound || !bound->window() || !bound->view->draw(item)) return false;
      // TRUE tells Windows the item is drawn.
      result = TRUE;
      return true;
    }
    case WM_CONTEXTMENU: {
      POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      HWND clicked = reinterpret_cast<HWND>(wParam);
      // lParam -1 means the menu came from the keyboard, so it opens at the clicked window's
      // top-left corner.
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
      // Returns false so the click still gets default processing.
      if (backgroundClicked) backgroundClicked();
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Only the form's own window; children's keys come through previewProc.
      if (window == window_) onKeyDown(wParam, lParam);
      return false;
    default:
      return false;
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
    // A parent name that finds no control ends the walk with no menu.
    control = control->parent().empty() ? &form_ : form_.find(control->parent());
  }
  return false;
}

void FormBinder::showMenuUnder(const std::string& menu, const std::string& control) {
  HWND anchor = handleOf(control);
  RECT rect = {};
  if (anchor) GetWindowRect(anchor, &rect);
  else GetWindowRect(window_, &rect);
  // The menu opens at the control's bottom-left; for an unknown control, at the form's top-left.
  showMenu(menu, {rect.left, anchor ? rect.bottom : rect.top});
}

void FormBinder::showMenu(std::string_view menuName, POINT screen) {
  // Built from the model each time, so texts and check marks are always the model's.
  OwnedMenu menu(CreatePopupMenu());
  // The item at items[i] gets menu id i + 1, since TrackPopupMenuEx returns 0 when nothing was
  // chosen.
  std::vector<ui::MenuItem*> items;
  for (const auto& control : form_.controls()) {
    auto* item = dynamic_cast<ui::MenuItem*>(control.get());
    // Only visible items whose parent is this menu, in the form's order.
    if (!item || item->parent() != menuName || !item->visible()) continue;
    items.push_back(item);
    std::wstring text = wide(item->text());
    UINT flags = MF_STRING | (item->checked() ? MF_CHECKED : 0) |
                 (item->enabled() ? 0 : MF_GRAYED);
    AppendMenuW(menu.get(), flags, items.size(), text.c_str());
  }
  UINT chosen = 0;
  if (!items.empty()) {
    // The menu's window must be foreground for a click elsewhere to close the menu.
    SetForegroundWindow(window_);
    ModalLoopScope nested;
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; choosing the second item
    // returns 2, which selects items[1].
    chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
        screen.y, window_, nullptr));
  }
  // The menu goes before the chosen item's work, which may show another.
  menu.reset();
  if (chosen >= 1 && chosen <= items.size()) items[chosen - 1]->userClick();
}

void FormBinder::onKeyDown(WPARAM key, LPARAM flags) {
  if (!form_.keyPreview) return;
  // Bit 30: the key was already down, so this is the keyboard's auto-repeat.
  form_.userKeyDown({static_cast<unsigned>(key), GetKeyState(VK_MENU) < 0,
                     GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                     (flags & (LPARAM{1} << 30)) != 0});
}

// Only Tab goes to the dialog manager: it would also take Enter, Escape and the arrows, which
// stay with the focused control and the key preview.
bool FormBinder::dialogKey(MSG& message) {
  // Only a Tab key press, and only within the form.
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  const HWND form = window_;
  if (message.hwnd != form && !IsChild(form, message.hwnd)) return false;
  // WM_GETDLGCODE asks the control whether it takes Tab itself; if so the key stays with it.
  const LRESULT wanted = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                      reinterpret_cast<LPARAM>(&message));
  if (wanted & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) return false;
  // The key preview sees Tab before the dialog manager moves the focus.
  onKeyDown(message.wParam, message.lParam);
  // A binding may have closed the window, and the binder with it.
  if (IsWindow(form)) IsDialogMessageW(form, &message);
  // True tells the caller the message is used up.
  return true;
}

// Every child passes its key presses through here first: the form's key preview, and the
// keys a number box takes for itself.
LRESULT CALLBACK FormBinder::previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data) {
  try {
    // Any exception is caught here, so none unwinds through the system's calls to the window
    // procedure.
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
    // The subclass goes as its window does, so no message reaches previewMessage after that.
    RemoveWindowSubclass(window, &FormBinder::previewProc, kPreviewSubclass);
  } else if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR) {
    if (message != WM_CHAR) {
      // WM_CHAR skips the preview and goes only to the view.
      binder->onKeyDown(wParam, lParam);
      // A binding run by the preview may have destroyed the window; then nothing more is done.
      if (!IsWindow(window)) return 0;
    }
    Bound* bound = binder->boundByWindow(window);
    // A view that takes the key swallows it: DefSubclassProc never sees it.
    if (bound && bound->view->key(message, wParam)) return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// --- lookups ---

FormBinder::Bound* FormBinder::boundById(int id) const {
  // Ids at or above kFirstArrowsId are companions; kFirstId + 4 and kFirstArrowsId + 4 both give
  // index 4. Index 0, the form, has no id.
  int index = id >= kFirstArrowsId ? id - kFirstArrowsId : id - kFirstId;
  if (index <= 0 || index >= static_cast<int>(bound_.size())) return nullptr;
  return bound_[index].get();
}

FormBinder::Bound* FormBinder::boundByWindow(HWND window) const {
  if (!window) return nullptr;
  if (window == window_) return bound_[0].get();
  Bound* bound = boundById(GetDlgCtrlID(window));
  // owns confirms the id, so a window that merely carries a matching id is not taken for the
  // control.
  if (bound && bound->view && bound->view->owns(window)) return bound;
  return nullptr;
}

FormBinder::Bound* FormBinder::boundByName(std::string_view name) const {
  for (const auto& bound : bound_) {
    // The first control with that name wins.
    if (bound->model->name() == name) return bound.get();
  }
  return nullptr;
}

HWND FormBinder::handleOf(std::string_view name) const {
  Bound* bound = boundByName(name);
  return bound ? bound->window() : nullptr;
}

ui::Control* FormBinder::controlAt(HWND window) const {
  // Climbs parents to the nearest bound window; reaching the form gives the form, and a window
  // outside it gives null.
  for (; window && window != window_; window = GetParent(window)) {
    if (Bound* bound = boundByWindow(window)) return bound->model;
  }
  return window ? &form_ : nullptr;
}

HWND FormBinder::arrowsOf(std::string_view name) const {
  Bound* bound = boundByName(name);
  return bound && bound->view ? bound->view->companion() : nullptr;
}

RECT FormBinder::boundsOf(std::string_view name) const {
  RECT rect = {};
  HWND window = handleOf(name);
  if (!window) return rect;
  GetWindowRect(window, &rect);
  // Two points map the rectangle into the parent's client coordinates.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  if (HWND arrows = arrowsOf(name)) {
    RECT outer;
    GetWindowRect(arrows, &outer);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&outer), 2);
    // A number box's bounds stretch right over its arrows.
    rect.right = std::max(rect.right, outer.right);
  }
  return rect;
}

ControlView* FormBinder::viewOf(std::string_view name) const {
  Bound* bound = boundByName(name);
  return bound ? bound->view.get() : nullptr;
}

std::vector<ControlView*> FormBinder::pagesOf(const ui::Control& tabs) const {
  std::vector<ControlView*> pages;
  // Pages come in bound_ order, the same order pageSelected counts them in.
  for (const auto& bound : bound_) {
    if (bound->model->kind() == ui::ControlKind::TabPage && bound->model->parent() == tabs.name() &&
        bound->view) {
      pages.push_back(bound->view.get());
    }
  }
  return pages;
}

void FormBinder::buildPage(ControlView& page) {
  for (const auto& bound : bound_) {
    // A view the binder does not hold is ignored.
    if (bound->view.get() == &page) return buildPage(*bound);
  }
}

}  // namespace ztm::win32
