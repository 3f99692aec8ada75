// Views of control kinds the panel does not use, and the making of a form's window.

#include "base/Failure.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/win32/FormWindow.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

using namespace ztm;

namespace {

using ztm::testing::drainMessages;

// A left click in the middle of a control, as the mouse sends it.
void click(HWND target) {
  // The midpoint is taken from the client rectangle because mouse messages carry client-area
  // coordinates.
  RECT client = {};
  GetClientRect(target, &client);
  const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
  // SendMessageW delivers the down and up synchronously to the control's procedure; drainMessages
  // then runs whatever those posted before the test reads the model.
  SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(target, WM_LBUTTONUP, 0, middle);
  drainMessages();
}

class ChoiceViews : public ::testing::Test {
 protected:
  // The group box and both radio buttons, with rbPoints checked, exist in the model before the
  // window is made, so the views start from that state.
  ChoiceViews() : form("frmChoices") {
    form.setBounds({0, 0, 260, 160});
    // The second argument of add names the parent: an empty one places the control on the form,
    // "gbUnits" places it inside the group box.
    auto& box = form.add<ui::GroupBox>("gbUnits", "");
    box.setBounds({10, 10, 200, 100});
    box.setText("Units");
    form.add<ui::RadioButton>("rbPoints", "gbUnits").setBounds({8, 20, 120, 20});
    form.add<ui::RadioButton>("rbPrice", "gbUnits").setBounds({8, 44, 120, 20});
    form.get<ui::RadioButton>("rbPoints").setText("Points");
    form.get<ui::RadioButton>("rbPoints").setChecked(true);
    form.get<ui::RadioButton>("rbPrice").setText("Price");
    // A scale of 1.0 lets the bounds test compare native rectangles with the model's numbers
    // directly.
    window = std::make_unique<win32::FormWindow>(form, win32::Scale{1.0});
    // Draining after showing lets creation and paint messages run before any test reads window
    // state.
    ShowWindow(window->handle(), SW_SHOWNORMAL);
    drainMessages();
  }
  ~ChoiceViews() override {
    // The window is reset explicitly so its destruction messages can be drained while the form
    // still exists.
    window.reset();
    drainMessages();
  }
  HWND handle(const char* name) const { return window->binder()->handleOf(name); }
  bool shownChecked(const char* name) const {
    // BM_GETCHECK reports what the native button shows, independent of the model.
    return SendMessageW(handle(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  ui::Form form;
  std::unique_ptr<win32::FormWindow> window;
};

TEST_F(ChoiceViews, AGroupBoxHoldsItsRadioButtonsAtTheirPlacesInsideIt) {
  HWND box = handle("gbUnits");
  ASSERT_NE(box, nullptr);
  // BS_TYPEMASK isolates the button kind from the other style bits.
  EXPECT_EQ(GetWindowLongPtrW(box, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
  wchar_t caption[32] = {};
  GetWindowTextW(box, caption, 32);
  EXPECT_STREQ(caption, L"Units");
  for (const char* name : {"rbPoints", "rbPrice"}) {
    ASSERT_NE(handle(name), nullptr) << name;
    // Radio buttons are children of the group box window, not of the form.
    EXPECT_EQ(GetParent(handle(name)), box) << name;
    EXPECT_EQ(GetWindowLongPtrW(handle(name), GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON) << name;
  }
  // The rectangle is in the group box's coordinates, matching the model's {8, 44, 120, 20}: left
  // 8, top 44, width 120, height 20.
  const RECT price = window->binder()->boundsOf("rbPrice");
  EXPECT_EQ(price.left, 8);
  EXPECT_EQ(price.top, 44);
  EXPECT_EQ(price.right - price.left, 120);
  EXPECT_EQ(price.bottom - price.top, 20);
}

TEST_F(ChoiceViews, RadioChecksFollowTheModelBothWays) {
  EXPECT_TRUE(shownChecked("rbPoints"));
  EXPECT_FALSE(shownChecked("rbPrice"));

  click(handle("rbPrice"));  // its click reaches the model through the group box
  // Checking rbPrice unchecks rbPoints in the model, and both native checks follow.
  EXPECT_TRUE(form.get<ui::RadioButton>("rbPrice").checked());
  EXPECT_FALSE(form.get<ui::RadioButton>("rbPoints").checked());
  EXPECT_TRUE(shownChecked("rbPrice"));
  EXPECT_FALSE(shownChecked("rbPoints"));

  // Model to view: setting the model alone updates both native checks, with no message sent by the
  // test.
  form.get<ui::RadioButton>("rbPoints").setChecked(true);
  EXPECT_TRUE(shownChecked("rbPoints"));
  EXPECT_FALSE(shownChecked("rbPrice"));
}

TEST_F(ChoiceViews, TheFormsEnabledAndVisibleAreItsWindows) {
  // The form's enabled and visible states map onto its top-level window itself.
  form.setEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(window->handle()));
  form.setEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
  form.setVisible(false);
  EXPECT_FALSE(IsWindowVisible(window->handle()));
  form.setVisible(true);
  EXPECT_TRUE(IsWindowVisible(window->handle()));
}

// The inputs of the options window: a key box, a masked hour box, a date picker and a fixed list.
class EntryViews : public ::testing::Test {
 protected:
  EntryViews() : form("frmEntries") {
    form.setBounds({0, 0, 300, 140});
    form.add<ui::KeyBox>("tbKey", "").setBounds({10, 10, 34, 20});
    form.add<ui::HourBox>("mtbHour", "").setBounds({60, 10, 61, 20});
    form.add<ui::DatePicker>("dtpDay", "").setBounds({10, 40, 132, 20});
    // Starting at 15:20:30 lets the later day change show that the time of day survives.
    form.get<ui::DatePicker>("dtpDay").setValue({2024, 6, 10, 15, 20, 30});
    auto& list = form.add<ui::ComboBox>("cmbModifier", "");
    list.setBounds({10, 70, 115, 21});
    list.setItems({"NONE", "ALT", "CTRL"});
    window = std::make_unique<win32::FormWindow>(form, win32::Scale{1.0});
    ShowWindow(window->handle(), SW_SHOWNORMAL);
    drainMessages();
  }
  ~EntryViews() override {
    window.reset();
    drainMessages();
  }
  HWND handle(const char* name) const { return window->binder()->handleOf(name); }
  void type(const char* name, const wchar_t* keys) const {
    // Characters go in one WM_CHAR at a time, as typed keys arrive, so the control filters each
    // one.
    for (; *keys; ++keys) SendMessageW(handle(name), WM_CHAR, *keys, 0);
    drainMessages();
  }
  std::wstring shown(const char* name) const {
    wchar_t text[32] = {};
    // The 32-character buffer holds 31 characters plus the terminator, enough for these short
    // fields.
    GetWindowTextW(handle(name), text, 32);
    return text;
  }
  // Equal start and end give an empty selection, which places the caret.
  void caretAt(const char* name, int at) const { SendMessageW(handle(name), EM_SETSEL, at, at); }

  ui::Form form;
  std::unique_ptr<win32::FormWindow> window;
};

TEST_F(EntryViews, AKeyBoxTakesThreeCharactersInUpperCase) {
  EXPECT_TRUE(GetWindowLongPtrW(handle("tbKey"), GWL_STYLE) & ES_UPPERCASE);
  type("tbKey", L"f1x9");
  // "f1x9" becomes F1X: letters are uppercased and the fourth character is dropped by the
  // three-character limit.
  EXPECT_EQ(shown("tbKey"), L"F1X");
  EXPECT_EQ(form.get<ui::KeyBox>("tbKey").text(), "F1X");
}

// What each key leaves in the box, from a box showing "12:30:  " with the caret at `caret`.
TEST_F(EntryViews, AnHourBoxFillsItsTwoDigitPlacesAroundFixedColons) {
  // An empty hour box shows spaces in all six digit places around the fixed colons.
  EXPECT_EQ(shown("mtbHour"), L"  :  :  ");
  struct Case {
    int caret;
    const wchar_t* keys;
    const char* model;
    const wchar_t* window;
  };
  // The model's text keeps the literals and drops trailing empty places.
  for (const Case& c : {Case{0, L"0815", "08:15:", L"08:15:  "},
                        Case{5, L"45", "12:30:45", L"12:30:45"},  // over the literal
                        Case{5, L":4", "12:30:4", L"12:30:4 "},   // ":" steps over it
                        Case{3, L"x-", "12:30:", L"12:30:  "},    // no digit: refused
                        Case{5, L"\b", "12:3 :", L"12:3 :  "},
                        Case{8, L"7", "12:30:", L"12:30:  "}}) {  // no place left
    // Each case starts from the same user-typed "12:30", shown as "12:30:  ".
    form.get<ui::HourBox>("mtbHour").userType("12:30");
    caretAt("mtbHour", c.caret);
    type("mtbHour", c.keys);
    // For example, caret 0 with "0815" fills four places and passes over the colon after 08, while
    // a backspace at caret 5 clears the 0 at place 4, leaving "12:3 :".
    EXPECT_EQ(form.get<ui::HourBox>("mtbHour").text(), c.model) << c.caret;
    EXPECT_EQ(shown("mtbHour"), c.window) << c.caret;
  }
  form.get<ui::HourBox>("mtbHour").setText("7:05:09");
  // setText pads the one-digit hour, so "7:05:09" is shown as "07:05:09".
  EXPECT_EQ(shown("mtbHour"), L"07:05:09");
  form.get<ui::HourBox>("mtbHour").selectAll();
  // EM_GETSEL packs the start into the low word and the end into the high word; 0 to 8 covers
  // every character.
  const LRESULT selection = SendMessageW(handle("mtbHour"), EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 8);
  type("mtbHour", L"2");  // over a whole selection: the first place, the others empty
  // Only trailing empty places are dropped, so the inner empty places stay as spaces.
  EXPECT_EQ(form.get<ui::HourBox>("mtbHour").text(), "2 :  :");
}

TEST_F(EntryViews, ADatePickerShowsTheDayAndAPickedDayKeepsTheTimeOfDay) {
  SYSTEMTIME day = {};
  ASSERT_EQ(SendMessageW(handle("dtpDay"), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day)),
            GDT_VALID);
  EXPECT_EQ(day.wYear, 2024);
  EXPECT_EQ(day.wMonth, 6);
  EXPECT_EQ(day.wDay, 10);

  // The test builds the DTN_DATETIMECHANGE notification the control sends and delivers it to the
  // form window, which handles its children's notifications.
  NMDATETIMECHANGE change = {};
  change.nmhdr.hwndFrom = handle("dtpDay");
  change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(handle("dtpDay")));
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.dwFlags = GDT_VALID;
  change.st = day;
  // Only wDay changes, to 21; the model is then expected to keep 15:20:30.
  change.st.wDay = 21;
  SendMessageW(window->handle(), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(form.get<ui::DatePicker>("dtpDay").value(), (LocalDateTime{2024, 6, 21, 15, 20, 30}));

  // Model to view: a new value reaches the native control.
  form.get<ui::DatePicker>("dtpDay").setValue({2025, 1, 2, 0, 0, 0});
  SendMessageW(handle("dtpDay"), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day));
  EXPECT_EQ(day.wYear, 2025);
  EXPECT_EQ(day.wDay, 2);
}

TEST_F(EntryViews, AModifierListIsAFixedList) {
  // A combo box keeps its kind in the low two style bits; CBS_DROPDOWNLIST means the text cannot
  // be edited.
  EXPECT_EQ(GetWindowLongPtrW(handle("cmbModifier"), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageW(handle("cmbModifier"), CB_GETCOUNT, 0, 0), 3);
}

// A window that cannot be made is the window-service failure, never a window object without a
// window whose thread would then wait in its loop for messages that cannot come.
TEST(FormWindowMaking, AWindowThatCannotBeMadeIsTheWindowServiceFailure) {
  ui::Form form("frmRefused");
  form.setBounds({0, 0, 120, 80});
  // Answering WM_NCCREATE with FALSE makes window creation fail; returning true reports the
  // message as handled with that result, while every other message returns false and proceeds as
  // usual.
  auto refuse = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_NCCREATE) return false;
    result = FALSE;
    return true;
  };
  try {
    // The constructor must throw here, so reaching the next line means a window object was made.
    win32::FormWindow window(form, win32::Scale{1.0}, refuse);
    ADD_FAILURE() << "a window was made";
  } catch (const WindowServiceError& failure) {
    // rfind at position 0 checks that the message begins with the fixed prefix naming the form.
    EXPECT_EQ(std::string(failure.what()).rfind("The window frmRefused could not be made: ", 0), 0u)
        << failure.what();
  }
}

}  // namespace
