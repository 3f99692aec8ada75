#pragma once
// The Win32 view of any Form: creates the real child controls from the model, mirrors every
// model change into them and turns user input into the model's "the user did this" calls.
// Generic over the control kinds, so every window of the product (panel, options, order table,
// presets) binds its Form the same way; it holds no rule of any window.

#include "ui/controls/Form.h"
#include "ui/panel/PriceImage.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::win32 {

// Design pixels at 96 dpi times one factor for the window's monitor.
struct Scale {
  double factor = 1.0;
  int operator()(int designPixels) const;
  RECT rect(const ui::Rect& design) const;
};

// The interface font at any size: "Microsoft Sans Serif" where the system has it, else Tahoma.
// The fonts are made once per process and shared by every window of every panel; they live as
// long as the process, as the library does once loaded.
class FontCache {
 public:
  explicit FontCache(Scale scale) : scale_(scale) {}
  HFONT get(const ui::Font& font) const;
  static const std::wstring& family();

 private:
  Scale scale_;
};

// A solid brush of `color`, made once per process and shared like the fonts.
HBRUSH sharedBrush(COLORREF color);

// Measures in 96-dpi pixels with GDI, which adds no margins around the text.
class GdiTextMeasurer : public ui::TextMeasurer {
 public:
  GdiTextMeasurer();
  GdiTextMeasurer(const GdiTextMeasurer&) = delete;
  GdiTextMeasurer& operator=(const GdiTextMeasurer&) = delete;
  ~GdiTextMeasurer() override;
  ui::TextSize measure(std::string_view text, double fontSizePt, bool bold) override;
  ui::PriceJoinOffsets joinOffsets() const override { return {2, 2}; }

 private:
  FontCache fonts_{Scale{1.0}};
  HDC dc_;
};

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

class FormBinder {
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
  // The arrows of a number box; null for other controls.
  HWND arrowsOf(std::string_view name) const;
  // The rectangle a control occupies, in its container's client pixels.
  RECT boundsOf(std::string_view name) const;

  // The owning window offers each of its messages here first; true when handled.
  bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Shows a ContextMenu of the form with its top-left corner at a screen point; the chosen
  // item's userClick runs once the menu has closed.
  void showMenu(std::string_view menuName, POINT screen);
  // The same, under a control: at its bottom-left corner.
  void showMenuUnder(const std::string& menu, const std::string& control);

  // Runs when the user clicks the bare background of the window or of a container (a page).
  std::function<void()> backgroundClicked;

  Scale scale() const { return scale_; }
  const BuildTimes& buildTimes() const { return buildTimes_; }
  ui::Form& form() const { return form_; }

 private:
  struct Bound;
  struct Mailbox;
  class Container;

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
  void applyFont(Bound& bound);
  void applyState(Bound& bound);
  void applyLayout(Bound& bound);
  HWND containerOf(const ui::Control& control) const;
  void subclass(HWND window);
  void apply(Bound& bound, ui::Property property);
  void applyPending();
  void place(Bound& bound);
  void applyText(Bound& bound);
  void applyToolTip(Bound& bound);
  void applyItems(Bound& bound);
  void applySelection(Bound& bound);
  void applyFormSize();
  void showPages(Bound& tabs);
  bool onCommand(Bound& bound, int code);
  bool onNotify(Bound& bound, const NMHDR& header, LRESULT& result);
  bool onColor(Bound& bound, HDC dc, LRESULT& result);
  void drawButton(Bound& bound, const DRAWITEMSTRUCT& item);
  bool onContextMenu(HWND clicked, POINT screen);
  void onKeyDown(WPARAM key, LPARAM flags);
  Bound* boundById(int id) const;
  Bound* boundByWindow(HWND window) const;
  Bound* boundByName(std::string_view name) const;
  std::wstring textOf(HWND window) const;

  ui::Form& form_;
  HWND window_;
  Scale scale_;
  FontCache fonts_;
  HWND toolTip_ = nullptr;
  BuildTimes buildTimes_;
  std::vector<std::unique_ptr<Bound>> bound_;
  std::shared_ptr<Mailbox> mailbox_;
  std::function<bool()> stopBuilding_;
  int focusConnection_ = 0;
  int menuConnection_ = 0;
  // Set while the binder itself changes a control, so the notification it causes is no input.
  int updating_ = 0;
};

}  // namespace ztm::win32
