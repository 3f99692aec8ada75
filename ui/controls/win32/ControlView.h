#pragma once
// The Win32 view of one control kind: it makes the control's windows, mirrors the model's
// changes into them and turns their messages into the model's "the user did this" calls. The
// FormBinder routes every message to the view of the control that sent it; a kind's view is the
// only code that knows its window class.

#include "platform/win32/OwnedHandles.h"
#include "ui/controls/Control.h"
#include "ui/controls/win32/GdiResources.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {
class Form;
}

namespace ztm::win32 {

class ControlView;

// What a view asks of the binder that holds it; on the window's thread only.
class ViewHost {
 public:
  virtual Scale scale() const = 0;
  virtual HFONT font(const ui::Font& font) const = 0;
  // The view of a control by Name; null for none.
  virtual ControlView* viewOf(std::string_view name) const = 0;
  // The views of a tab control's pages, in order, made or not.
  virtual std::vector<ControlView*> pagesOf(const ui::Control& tabs) const = 0;
  // Makes the controls of a page now, unless they are made already.
  virtual void buildPage(ControlView& page) = 0;
  // Offered the messages of a window that holds controls (a tab page) first; true when handled.
  virtual bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) = 0;
  virtual std::string formName() const = 0;

  // True while the binder itself changes a control, so the notification it causes is no input.
  bool updating() const { return updating_ > 0; }
  class Quiet {
   public:
    explicit Quiet(ViewHost& host) : host_(host) { ++host_.updating_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    ~Quiet() { --host_.updating_; }

   private:
    ViewHost& host_;
  };

 protected:
  ~ViewHost() = default;

 private:
  int updating_ = 0;
};

// The control ids a view's windows carry: the control's, and a second one for a companion
// window (a number box's arrows), so the binder finds the view from either.
struct ViewIds {
  int control = 0;
  int companion = 0;
};

class ControlView {
 public:
  ControlView(ViewHost& host, ui::Control& model, ViewIds ids)
      : host_(host), model_(model), ids_(ids) {}
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;
  // Its windows go with it, companions first.
  virtual ~ControlView();

  ui::Control& model() const { return model_; }
  // The control's window; null before it is made.
  virtual HWND window() const;
  // A window beside it that is part of the control (a number box's arrows); null for most.
  HWND companion() const;
  // The windows the view made itself, whose messages pass the form's key preview.
  std::vector<HWND> parts() const;
  bool owns(HWND window) const;

  // Makes the windows, hidden, inside `parent`.
  virtual void create(HWND parent) = 0;
  // Once made, the whole model: first its state, then its place and visibility.
  void applyState();
  void applyLayout();
  // One property the model reports changed.
  virtual void apply(ui::Property property);
  // Moves the windows to the model's bounds.
  virtual void place();
  // The model's font; `redraw` when the control is on screen already.
  void applyFont(bool redraw);
  // Once the controls a window shows first are all made and placed.
  virtual void afterBuild() {}

  // Messages from the control; each true when handled.
  virtual bool command(int code);
  virtual bool notify(const NMHDR& header, LRESULT& result);
  // WM_HSCROLL from the control.
  virtual bool scroll();
  // WM_DRAWITEM of an owner-drawn control.
  virtual bool draw(const DRAWITEMSTRUCT& item);
  // WM_CTLCOLOR*: the model's colours; a transparent back shows its container's.
  virtual bool color(HDC dc, LRESULT& result);
  // A key message on its way to the control; true when the view has taken it.
  virtual bool key(UINT message, WPARAM key);

 protected:
  // A child of `parent` at the model's bounds (`height` when given) with the common styles; it
  // becomes one of the view's parts. Throws WindowServiceError when it cannot be made.
  HWND make(HWND parent, DWORD exStyle, const wchar_t* windowClass, DWORD style, int height = -1);
  // Takes a window made otherwise as a part (a companion after the control).
  HWND adopt(HWND window);

  // The state beyond text and enabled (a check, items, a selection).
  virtual void applyOwnState() {}
  virtual void applyText();
  virtual void applyVisible();
  void applyEnabled();
  // Shows the model's text unless the window shows it already; true when it changed.
  bool showText();
  // The model's bounds in screen pixels of its container.
  RECT area() const;
  void moveTo(int width, int height);
  // The model's text measured in its font with DrawText's `format`.
  RECT measureText(UINT format) const;
  // The model's back colour, or its container's where the model's is transparent.
  ui::Color shownBackColor() const;

  ViewHost& host_;
  ui::Control& model_;
  const ViewIds ids_;

 private:
  std::vector<OwnedWindow> parts_;
};

// A window's text.
std::wstring windowText(HWND window);

// The view of a control by its kind; null for kinds without windows of their own (menus, whose
// windows are made when shown) and kinds whose views come with the windows that use them.
std::unique_ptr<ControlView> makeView(ViewHost& host, ui::Control& model, ViewIds ids);
// The view of the form itself, on the window its owner made.
std::unique_ptr<ControlView> makeFormView(ViewHost& host, ui::Form& form, HWND window);

}  // namespace ztm::win32
