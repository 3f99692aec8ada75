#pragma once
// The Win32 view of any Form: makes a view per control (ControlView, by kind), routes each
// message to the view of the control that sent it, and carries the model's changes made on
// other threads to the window's thread. It knows no control kind but the tab page, whose
// controls it makes when the page is first shown, so every window of the product
// (panel, options, order table, presets) binds its Form the same way; it holds no rule of any
// window.

#include "platform/win32/OwnedHandles.h"
#include "ui/controls/Form.h"
#include "ui/controls/win32/ControlView.h"
#include "ui/controls/win32/GdiResources.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::win32 {

// How long each phase of building a window's controls took, in order, in milliseconds.
struct BuildTimes {
  std::vector<std::pair<const char*, double>> phases;
};

// Adds the time since the previous lap (or its making) as a phase.
class PhaseClock {
 public:
  explicit PhaseClock(BuildTimes& times);
  void lap(const char* phase);

 private:
  BuildTimes& times_;
  LARGE_INTEGER last_;
};

class FormBinder : private ViewHost {
 public:
  // Builds the controls of `form` inside `window`, whose client area is the form; on the
  // window's thread, which is the only thread that touches the controls afterwards. The
  // controls of tab pages not shown yet, and the tool tips, follow once the thread is back in
  // its message loop, or at once when their page is chosen. While `stopBuilding` answers true,
  // building stops where it is.
  FormBinder(ui::Form& form, HWND window, Scale scale, std::function<bool()> stopBuilding = {});
  FormBinder(const FormBinder&) = delete;
  FormBinder& operator=(const FormBinder&) = delete;
  ~FormBinder();

  // The window made for a control by Name (a number box: its edit); null for menus and unknown
  // names.
  HWND handleOf(std::string_view name) const;
  // The control a window belongs to (a part of it, or a window inside one); null for none.
  ui::Control* controlAt(HWND window) const;
  // The arrows of a number box; null for other controls.
  HWND arrowsOf(std::string_view name) const;
  // The rectangle a control occupies, in its container's client pixels.
  RECT boundsOf(std::string_view name) const;

  // The owning window offers each of its messages here first; true when handled.
  bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result) override;

  // A Tab key pressed in the form, before it is dispatched: the key preview sees it, then the
  // focus moves to the next tab stop (Shift: the previous one). Other keys, and controls that
  // take Tab themselves, are left to the ordinary dispatch; true when the key was handled.
  bool dialogKey(MSG& message);

  // Shows a ContextMenu of the form with its top-left corner at a screen point; the chosen
  // item's userClick runs once the menu has closed.
  void showMenu(std::string_view menuName, POINT screen);
  // The same, under a control: at its bottom-left corner.
  void showMenuUnder(const std::string& menu, const std::string& control);

  // Runs when the user clicks the bare background of the window or of a container (a page).
  std::function<void()> backgroundClicked;

  Scale scale() const override { return scale_; }
  const BuildTimes& buildTimes() const { return buildTimes_; }
  ui::Form& form() const { return form_; }

  // The window id of the control at `position` in the form's controls(): what another process
  // that has a copy of the form finds a control by Name with.
  static constexpr int controlId(std::size_t position) {
    return kFirstId + 1 + static_cast<int>(position);
  }

 private:
  static constexpr int kFirstId = 1000;
  static constexpr int kFirstArrowsId = 20000;

  struct Bound;
  struct Mailbox;

  // What the views ask of the binder.
  HFONT font(const ui::Font& font) const override { return fonts_.get(font); }
  ControlView* viewOf(std::string_view name) const override;
  std::vector<ControlView*> pagesOf(const ui::Control& tabs) const override;
  void buildPage(ControlView& page) override;
  std::string formName() const override { return form_.name(); }

  static LRESULT CALLBACK previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  static LRESULT previewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR data);

  // Builds `controls` in passes; false when told to stop on the way.
  bool build(const std::vector<Bound*>& controls, PhaseClock* clock);
  void buildPage(Bound& page);
  void buildRest();
  bool pageSelected(const Bound& page) const;
  Bound* pageOf(const ui::Control& control) const;
  void createWindow(Bound& bound);
  HWND containerOf(const ui::Control& control) const;
  void subclass(HWND window);
  void apply(Bound& bound, ui::Property property);
  void applyPending();
  void applyToolTip(Bound& bound);
  bool onContextMenu(HWND clicked, POINT screen);
  void onKeyDown(WPARAM key, LPARAM flags);
  Bound* boundById(int id) const;
  Bound* boundByWindow(HWND window) const;
  Bound* boundByName(std::string_view name) const;

  ui::Form& form_;
  HWND window_;
  Scale scale_;
  FontCache fonts_;
  OwnedWindow toolTip_;
  BuildTimes buildTimes_;
  std::vector<std::unique_ptr<Bound>> bound_;
  std::shared_ptr<Mailbox> mailbox_;
  std::function<bool()> stopBuilding_;
  int focusConnection_ = 0;
  int menuConnection_ = 0;
};

}  // namespace ztm::win32
