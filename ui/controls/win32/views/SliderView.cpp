// A horizontal track bar of whole values with tick marks.

#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

#include <algorithm>

namespace ztm::win32 {

namespace {

// Shows a model's whole value on a horizontal trackbar. Line and page steps are set once when it
// is made, range, tick spacing and value are pushed from the model, and each scroll the user makes
// is read back from the bar into the model, except while the host is updating.
class SliderView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override {
    HWND bar = make(parent, 0, TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM);
    SendMessageW(bar, TBM_SETLINESIZE, 0, slider().smallChange);
    SendMessageW(bar, TBM_SETPAGESIZE, 0, slider().largeChange);
  }

  void apply(ui::Property property) override {
    const ui::Slider& slider = this->slider();
    switch (property) {
      case ui::Property::Value: SendMessageW(window(), TBM_SETPOS, TRUE, slider.value()); break;
      case ui::Property::Range:
        SendMessageW(window(), TBM_SETRANGEMIN, FALSE, slider.minimum());
        SendMessageW(window(), TBM_SETRANGEMAX, TRUE, slider.maximum());
        // A tick frequency of 0 or below becomes 1, a tick at every value.
        SendMessageW(window(), TBM_SETTICFREQ, std::max(1, slider.tickFrequency), 0);
        // The value is sent again after the range so the thumb shows the model's value within the
        // new bounds.
        SendMessageW(window(), TBM_SETPOS, TRUE, slider.value());
        break;
      default: ControlView::apply(property); break;
    }
  }

  bool scroll() override {
    if (host_.updating()) return false;
    slider().userSetValue(static_cast<int>(SendMessageW(window(), TBM_GETPOS, 0, 0)));
    return true;
  }

 protected:
  // Range goes first, so the value is not set against the bar's old bounds.
  void applyOwnState() override {
    apply(ui::Property::Range);
    apply(ui::Property::Value);
  }
  // A track bar shows no text.
  void applyText() override {}

 private:
  ui::Slider& slider() const { return static_cast<ui::Slider&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeSliderView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<SliderView>(host, model, ids);
}

}  // namespace ztm::win32
