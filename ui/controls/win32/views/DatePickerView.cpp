// A calendar date: the system's date picker with its drop-down calendar. The time of day of the
// model's moment is not shown; the model keeps it.

#include "ui/controls/DatePicker.h"
#include "ui/controls/win32/ControlView.h"

#include <commctrl.h>

namespace ztm::win32 {

namespace {

class DatePickerView : public ControlView {
 public:
  using ControlView::ControlView;

  void create(HWND parent) override { make(parent, 0, DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT); }

  void apply(ui::Property property) override {
    if (property != ui::Property::Date) return ControlView::apply(property);
    // Only year, month and day are copied; the SYSTEMTIME's time fields stay zero, so the picker's
    // own time is not the model's.
    const LocalDateTime value = picker().value();
    SYSTEMTIME shown = {};
    shown.wYear = static_cast<WORD>(value.year);
    shown.wMonth = static_cast<WORD>(value.month);
    shown.wDay = static_cast<WORD>(value.day);
    DateTime_SetSystemtime(window(), GDT_VALID, &shown);
  }

  bool notify(const NMHDR& header, LRESULT& result) override {
    // While the host is updating, the notification is left unhandled and nothing reaches the
    // model.
    if (header.code != DTN_DATETIMECHANGE || host_.updating()) return false;
    const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
    // Any flag other than GDT_VALID passes nothing to the model, yet the notification still counts
    // as handled.
    if (change.dwFlags == GDT_VALID) {
      picker().userPickDate(change.st.wYear, change.st.wMonth, change.st.wDay);
    }
    // The picker gets zero back for each change it reports, whatever the flag.
    result = 0;
    return true;
  }

 protected:
  void applyOwnState() override { apply(ui::Property::Date); }
  // Empty, as the picker shows its date and has no caption to apply.
  void applyText() override {}

 private:
  ui::DatePicker& picker() const { return static_cast<ui::DatePicker&>(model_); }
};

}  // namespace

std::unique_ptr<ControlView> makeDatePickerView(ViewHost& host, ui::Control& model, ViewIds ids) {
  return std::make_unique<DatePickerView>(host, model, ids);
}

}  // namespace ztm::win32
