// The view of each control kind. A kind's view lives in its own file and is made only here.

#include "ui/controls/win32/ControlView.h"

namespace ztm::win32 {

using ViewMaker = std::unique_ptr<ControlView> (*)(ViewHost&, ui::Control&, ViewIds);

// Each maker has the ViewMaker signature, so makerOf can hand out its address; a new kind that
// gets a view needs a declaration here and a case in makerOf.
std::unique_ptr<ControlView> makeButtonView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeCheckBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeLabelView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeTextBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeNumberBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeComboBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeSliderView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeTabControlView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeTabPageView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeGroupBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeRadioButtonView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeGridView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeDatePickerView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeHourBoxView(ViewHost&, ui::Control&, ViewIds);
std::unique_ptr<ControlView> makeKeyBoxView(ViewHost&, ui::Control&, ViewIds);

namespace {

// Picks the maker for a kind through a switch with no default: Form, ContextMenu and MenuItem
// return null on purpose, and a value outside the listed enumerators falls through to the final
// null.
ViewMaker makerOf(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::Button: return &makeButtonView;
    case ui::ControlKind::CheckBox: return &makeCheckBoxView;
    case ui::ControlKind::Label: return &makeLabelView;
    case ui::ControlKind::TextBox: return &makeTextBoxView;
    case ui::ControlKind::NumberBox: return &makeNumberBoxView;
    case ui::ControlKind::ComboBox: return &makeComboBoxView;
    case ui::ControlKind::Slider: return &makeSliderView;
    case ui::ControlKind::TabControl: return &makeTabControlView;
    case ui::ControlKind::TabPage: return &makeTabPageView;
    case ui::ControlKind::GroupBox: return &makeGroupBoxView;
    case ui::ControlKind::RadioButton: return &makeRadioButtonView;
    case ui::ControlKind::Grid: return &makeGridView;
    case ui::ControlKind::DatePicker: return &makeDatePickerView;
    case ui::ControlKind::HourBox: return &makeHourBoxView;
    case ui::ControlKind::KeyBox: return &makeKeyBoxView;
    // The form's view is its window's (FormView); menus are made when they are shown.
    case ui::ControlKind::Form:
    case ui::ControlKind::ContextMenu:
    case ui::ControlKind::MenuItem:
      return nullptr;
  }
  // Reached only by a kind value that no case lists, such as an integer cast to ui::ControlKind.
  return nullptr;
}

}  // namespace

// The single entry point for building a view, and the caller owns the result; it is null when the
// model's kind has no view made here, so callers must check before using it.
std::unique_ptr<ControlView> makeView(ViewHost& host, ui::Control& model, ViewIds ids) {
  ViewMaker maker = makerOf(model.kind());
  // A null maker is never called, so a kind without a view yields an empty pointer rather than a
  // crash.
  return maker ? maker(host, model, ids) : nullptr;
}

}  // namespace ztm::win32
