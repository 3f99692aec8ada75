#pragma once
// The form's own window, made by its owner (FormWindow): the view mirrors the form's title,
// client size, on-top state, colour, enabled and visible into it and never destroys it.

#include "ui/controls/Form.h"
#include "ui/controls/win32/ControlView.h"

namespace ztm::win32 {

class FormView : public ControlView {
 public:
  FormView(ViewHost& host, ui::Form& form, HWND window);
  HWND window() const override { return window_; }
  void create(HWND) override {}
  void apply(ui::Property property) override;

 private:
  void applySize();

  ui::Form& form_;
  HWND window_;
};

}  // namespace ztm::win32
