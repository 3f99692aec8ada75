// A framed caption whose controls are its child windows. A group box, unlike a dialog, passes
// nothing of its children up, so their messages are handed to the binder here.

#include "platform/win32/ThreadFailure.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

constexpr UINT_PTR kForwardSubclass = 0x5A18;

class GroupBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  ~GroupBoxView() override {
    if (IsWindow(window())) {
      RemoveWindowSubclass(window(), &GroupBoxView::forward, kForwardSubclass);
    }
  }

  void create(HWND parent) override {
    HWND box = make(parent, WS_EX_CONTROLPARENT, WC_BUTTONW, BS_GROUPBOX | WS_CLIPCHILDREN);
    SetWindowSubclass(box, &GroupBoxView::forward, kForwardSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
  }

 private:
  static LRESULT CALLBACK forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<GroupBoxView*>(data);
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(window, &GroupBoxView::forward, kForwardSubclass);
      return DefSubclassProc(window, message, wParam, lParam);
    }
    if (message == WM_ERASEBKGND) {
      // A group box paints its frame and caption only; its inside is the container's colour.
      RECT inside = {};
      GetClientRect(window, &inside);
      FillRect(reinterpret_cast<HDC>(wParam), &inside,
               sharedBrush(colorRef(self->shownBackColor())));
      return TRUE;
    }
    try {
      LRESULT result = 0;
      if (self->host_.handleMessage(window, message, wParam, lParam, result)) return result;
    } catch (...) {
      showUncaughtFailure(self->host_.formName() + ": ");
      return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }
};

}  // namespace

std::unique_ptr<ControlView> makeGroupBoxView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<GroupBoxView>(host, model, ids);
}

}  // namespace ztm::win32
