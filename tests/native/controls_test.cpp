/*
 * Exercises the UI control model through a Sample form that holds one control of each kind and is
 * built fresh for every case. Parameterised tables describe a change and what it must produce, and
 * gtest runs each entry as its own test named after it. Recorder subscribes to every control and
 * logs each notification as "name.Property". The tables can then pin which properties fire, in
 * which order, and that repeating the same change fires nothing. Further tables cover Form lookups
 * and refused adds, ComboBox selection, NumberBox clamping, rounding, typing and stepping, Slider
 * and TabControl ranges, and each control's one-line toString.
 */
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ztm::ui {
// Declared in ztm::ui so gtest finds it by argument-dependent lookup and prints a failing Property
// by name rather than as raw bytes.
void PrintTo(Property property, std::ostream* out) { *out << propertyName(property); }
}  // namespace ztm::ui

namespace {

using namespace ztm;
using namespace ztm::ui;

// Decimal::parse yields an optional. Throwing on an empty one turns a mistyped table entry into a
// clear test error.
Decimal dec(std::string_view text) {
  auto value = Decimal::parse(text);
  if (!value) throw std::invalid_argument("bad decimal in test: " + std::string(text));
  return *value;
}

// One control of every kind on one form.
struct Sample {
  // Members initialise in declaration order, so the form exists before any add, and the controls
  // enter it in exactly this order, which KeepsControlsInTheOrderAdded checks.
  Form form{"frmTest"};
  Label& label = form.add<Label>("lblInfo", "");
  Button& button = form.add<Button>("btnGo", "");
  CheckBox& check = form.add<CheckBox>("cbFlag", "");
  TextBox& textBox = form.add<TextBox>("tbNote", "");
  NumberBox& number = form.add<NumberBox>("nudAmount", "");
  ComboBox& combo = form.add<ComboBox>("cmbUnit", "");
  Slider& slider = form.add<Slider>("tbSpeed", "");
  TabControl& tabs = form.add<TabControl>("tcPages", "");
  // The second argument names the parent, which must already be on the form: tcPages is added
  // above, and an unknown parent is refused.
  TabPage& first = form.add<TabPage>("tpFirst", "tcPages");
  TabPage& second = form.add<TabPage>("tpSecond", "tcPages");
  ContextMenu& menu = form.add<ContextMenu>("cmsMenu", "");
  MenuItem& item = form.add<MenuItem>("miItem", "cmsMenu");
};

// The form comes first, then its controls in the order added, so recorders and state dumps also
// cover the form's own properties.
std::vector<Control*> allControls(Form& form) {
  std::vector<Control*> all{&form};
  for (const auto& control : form.controls()) all.push_back(control.get());
  return all;
}

// Whether a thread other than the caller could take the form's lock right now.
bool lockFreeForOtherThreads(const Form& form) {
  // The form's mutex is recursive, so a try_lock from the calling thread would succeed even while
  // that thread holds it. Only another thread can show whether it is really free. join makes the
  // result visible before it is read.
  std::recursive_mutex* mutex = form.lockState().mutex();
  bool free = false;
  std::thread other([&] {
    free = mutex->try_lock();
    if (free) mutex->unlock();
  });
  other.join();
  return free;
}

// Every notification of every control of a form, as "name.Property".
class Recorder {
 public:
  using Hook = std::function<void(Control&, Property)>;
  // Each control gets one listener that captures this, so a Recorder must outlive the changes it
  // watches and stay where it was built. The event is logged before the hook runs, so in a hook's
  // i-th call events[i] names the notification that triggered it.
  explicit Recorder(Form& form, Hook hook = {}) : hook_(std::move(hook)) {
    for (Control* control : allControls(form)) {
      control->subscribe([this](Control& source, Property property) {
        events.push_back(source.name() + "." + propertyName(property));
        if (hook_) hook_(source, property);
      });
    }
  }
  std::vector<std::string> events;

 private:
  Hook hook_;
};

// --- Notifications ------------------------------------------------------------------------

struct ChangeCase {
  friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::function<void(Sample&)> prepare;
  std::function<void(Sample&)> change;
  std::vector<std::string> expected;
  // Doing the change a second time sets what is already there.
  bool repeatable;
};

const ChangeCase kChangeCases[] = {
    {"Text", {}, [](Sample& s) { s.label.setText("Ready"); }, {"lblInfo.Text"}, true},
    {"FormTitle", {}, [](Sample& s) { s.form.setText("EURUSD - 7"); }, {"frmTest.Text"}, true},
    {"Enabled", {}, [](Sample& s) { s.button.setEnabled(false); }, {"btnGo.Enabled"}, true},
    {"Visible", {}, [](Sample& s) { s.textBox.setVisible(false); }, {"tbNote.Visible"}, true},
    {"Bounds", {}, [](Sample& s) { s.label.setBounds({1, 2, 30, 40}); }, {"lblInfo.Bounds"}, true},
    {"ForeColor", {}, [](Sample& s) { s.label.setForeColor(colors::red); }, {"lblInfo.ForeColor"},
     true},
    {"BackColor", {}, [](Sample& s) { s.button.setBackColor(colors::tomato); }, {"btnGo.BackColor"},
     true},
    {"Font", {}, [](Sample& s) { s.label.setFont({12, false}); }, {"lblInfo.Font"}, true},
    {"ToolTip", {}, [](Sample& s) { s.label.setToolTip("Spread"); }, {"lblInfo.ToolTip"}, true},
    {"TopMost", {}, [](Sample& s) { s.form.setTopMost(true); }, {"frmTest.TopMost"}, true},
    {"BorderColor", {}, [](Sample& s) { s.button.setBorderColor(colors::transparentWhite); },
     {"btnGo.BorderColor"}, true},
    {"DefaultValueAgain", {}, [](Sample& s) { s.label.setEnabled(true); s.number.setValue(0); },
     {}, true},
    {"CheckBox", {}, [](Sample& s) { s.check.setChecked(true); }, {"cbFlag.Checked"}, true},
    {"MenuItem", {}, [](Sample& s) { s.item.setChecked(true); }, {"miItem.Checked"}, true},
    {"TabPage", {}, [](Sample& s) { s.tabs.setSelectedIndex(1); }, {"tcPages.SelectedIndex"}, true},
    {"TabPageBeyondThePages", {}, [](Sample& s) { s.tabs.setSelectedIndex(2); }, {}, true},
    {"TabPageNegative", {}, [](Sample& s) { s.tabs.setSelectedIndex(-1); }, {}, true},
    {"SliderValue", {}, [](Sample& s) { s.slider.setValue(7); }, {"tbSpeed.Value"}, true},
    {"SliderValueClamped", {}, [](Sample& s) { s.slider.setValue(40); }, {"tbSpeed.Value"}, true},
    {"SliderRangeKeepsValue", [](Sample& s) { s.slider.setValue(5); },
     [](Sample& s) { s.slider.setRange(2, 8); }, {"tbSpeed.Range"}, true},
    {"SliderRangeMovesValue", [](Sample& s) { s.slider.setValue(9); },
     [](Sample& s) { s.slider.setRange(2, 8); }, {"tbSpeed.Range", "tbSpeed.Value"}, true},
    {"SliderRangeBackwards", {}, [](Sample& s) { s.slider.setRange(4, 1); },
     {"tbSpeed.Range", "tbSpeed.Value"}, true},
    {"ListEntries", {}, [](Sample& s) { s.combo.setItems({"Points", "Price"}); },
     {"cmbUnit.Items"}, true},
    {"ListEntriesClearSelection",
     [](Sample& s) { s.combo.setItems({"Points", "Price"}); s.combo.setSelectedIndex(1); },
     [](Sample& s) { s.combo.setItems({"Points", "Price", "Cash"}); },
     {"cmbUnit.Items", "cmbUnit.SelectedIndex"}, true},
    {"ListSelection", [](Sample& s) { s.combo.setItems({"Points", "Price"}); },
     [](Sample& s) { s.combo.setSelectedIndex(1); }, {"cmbUnit.SelectedIndex"}, true},
    {"ListSelectionOutsideEntries",
     [](Sample& s) { s.combo.setItems({"Points", "Price"}); s.combo.setSelectedIndex(1); },
     [](Sample& s) { s.combo.setSelectedIndex(2); }, {"cmbUnit.SelectedIndex"}, true},
    {"ListInsertBeforeSelection",
     [](Sample& s) { s.combo.setItems({"Points", "Price"}); s.combo.setSelectedIndex(1); },
     [](Sample& s) { s.combo.insertItem(0, "Cash"); }, {"cmbUnit.Items", "cmbUnit.SelectedIndex"},
     false},
    {"ListInsertAfterSelection",
     [](Sample& s) { s.combo.setItems({"Points", "Price"}); s.combo.setSelectedIndex(0); },
     [](Sample& s) { s.combo.insertItem(1, "Cash"); }, {"cmbUnit.Items"}, false},
    {"ListRemoveSelected",
     [](Sample& s) { s.combo.setItems({"Points", "Price"}); s.combo.setSelectedIndex(0); },
     [](Sample& s) { s.combo.removeItem("Points"); }, {"cmbUnit.Items", "cmbUnit.SelectedIndex"},
     true},
    {"ListRemoveUnknown", [](Sample& s) { s.combo.setItems({"Points", "Price"}); },
     [](Sample& s) { s.combo.removeItem("Cash"); }, {}, true},
    {"NumberValue", {}, [](Sample& s) { s.number.setValue(5); },
     {"nudAmount.Value", "nudAmount.Text"}, true},
    {"NumberValueClamped", {}, [](Sample& s) { s.number.setValue(500); },
     {"nudAmount.Value", "nudAmount.Text"}, true},
    {"NumberValueWithinShownPlaces", [](Sample& s) { s.number.setDecimals(2); },
     [](Sample& s) { s.number.setValue(dec("1.234")); }, {"nudAmount.Value", "nudAmount.Text"},
     true},
    {"NumberValueBelowShownPlaces",
     [](Sample& s) { s.number.setDecimals(2); s.number.setValue(dec("1.234")); },
     [](Sample& s) { s.number.setValue(dec("1.231")); }, {"nudAmount.Value"}, true},
    {"NumberSameValueMorePlaces",
     [](Sample& s) { s.number.setDecimals(2); s.number.setValue(dec("0.1")); },
     [](Sample& s) { s.number.setValue(dec("0.10")); }, {"nudAmount.Value"}, true},
    {"NumberDecimals", [](Sample& s) { s.number.setValue(dec("1.5")); },
     [](Sample& s) { s.number.setDecimals(2); }, {"nudAmount.Range", "nudAmount.Text"}, true},
    {"NumberRangeKeepsValue", [](Sample& s) { s.number.setValue(5); },
     [](Sample& s) { s.number.setRange(0, 50); }, {"nudAmount.Range"}, true},
    {"NumberRangeMovesValue", [](Sample& s) { s.number.setValue(5); },
     [](Sample& s) { s.number.setRange(10, 20); },
     {"nudAmount.Range", "nudAmount.Value", "nudAmount.Text"}, true},
    {"NumberRangeBackwards", [](Sample& s) { s.number.setValue(5); },
     [](Sample& s) { s.number.setRange(20, 10); },
     {"nudAmount.Range", "nudAmount.Value", "nudAmount.Text"}, true},
    {"NumberIncrement", {}, [](Sample& s) { s.number.setIncrement(dec("0.5")); },
     {"nudAmount.Range"}, true},
    {"NumberCaret", {}, [](Sample& s) { s.number.setCaret(2); }, {"nudAmount.Caret"}, true},
    {"Typing", {}, [](Sample& s) { s.number.userType("12"); }, {"nudAmount.Text"}, true},
    {"TypingCommitted", [](Sample& s) { s.number.userType("12"); },
     [](Sample& s) { s.number.commitEdit(); }, {"nudAmount.Value"}, true},
    {"TypingCommittedReformatted",
     [](Sample& s) { s.number.setDecimals(2); s.number.userType("7,5"); },
     [](Sample& s) { s.number.commitEdit(); }, {"nudAmount.Value", "nudAmount.Text"}, true},
    {"TypingInvalidRestored", [](Sample& s) { s.number.userType("abc"); },
     [](Sample& s) { s.number.commitEdit(); }, {"nudAmount.Text"}, true},
    {"ArrowStep", {}, [](Sample& s) { s.number.userStep(1); },
     {"nudAmount.Value", "nudAmount.Text"}, false},
    {"ArrowStepAtMaximum", [](Sample& s) { s.number.setValue(100); },
     [](Sample& s) { s.number.userStep(1); }, {}, true},
    {"ArrowStepWhileTyping", [](Sample& s) { s.number.userType("20"); },
     [](Sample& s) { s.number.userStep(-1); }, {"nudAmount.Value", "nudAmount.Text"}, false},
};

class ChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTest, NotifiesEachChangedPropertyOnceAndNothingForTheSameValue) {
  const ChangeCase& c = GetParam();
  Sample s;
  // Preparation happens before recording starts, so only the change itself is measured.
  if (c.prepare) c.prepare(s);
  Recorder recorder(s.form);
  c.change(s);
  EXPECT_EQ(recorder.events, c.expected);
  // A repeated change finds its values already in place: SliderValueClamped sets 40 again onto a
  // value already clamped to 10, so nothing may fire.
  if (c.repeatable) {
    recorder.events.clear();
    c.change(s);
    EXPECT_EQ(recorder.events, std::vector<std::string>{}) << "the same change again";
  }
}

// A listener may read any control, and another thread may read meanwhile; what it reads is the
// state after the whole change, not a half-done one.
INSTANTIATE_TEST_SUITE_P(Controls, ChangeTest, testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps only the cases that fire at least one event. Without an event the hook never runs, and the
// per-event checks below would prove nothing.
std::vector<ChangeCase> notifyingCases() {
  std::vector<ChangeCase> cases;
  for (const auto& c : kChangeCases)
    if (!c.expected.empty()) cases.push_back(c);
  return cases;
}

class ListenerStateTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ListenerStateTest, ListenersRunUnlockedAndSeeTheFinishedChange) {
  const ChangeCase& c = GetParam();
  Sample s;
  if (c.prepare) c.prepare(s);
  std::vector<std::string> seen;
  std::vector<std::string> locked;
  // At each notification the hook snapshots every control's toString and probes the form's lock
  // from another thread. Each snapshot must equal the state after the change returns. For example,
  // in SliderRangeMovesValue the Range notification already sees the value at 8, not 9.
  Recorder recorder(s.form, [&](Control& source, Property property) {
    std::string state;
    for (Control* control : allControls(s.form)) state += control->toString() + "\n";
    seen.push_back(state);
    if (!lockFreeForOtherThreads(s.form))
      locked.push_back(source.name() + "." + propertyName(property));
  });
  c.change(s);
  std::string finalState;
  for (Control* control : allControls(s.form)) finalState += control->toString() + "\n";
  // One snapshot per expected event; a different count means a notification was missed or
  // repeated.
  ASSERT_EQ(seen.size(), c.expected.size());
  // recorder.events[i] names the notification whose snapshot differed.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], finalState) << recorder.events[i];
  EXPECT_EQ(locked, std::vector<std::string>{}) << "notified while holding the form's lock";
}

INSTANTIATE_TEST_SUITE_P(Controls, ListenerStateTest, testing::ValuesIn(notifyingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Listeners, UnsubscribedListenerHearsNothingOthersStillHear) {
  Sample s;
  std::vector<std::string> heard;
  // Listeners are notified in the order they subscribed, and each subscribe returns its own id.
  int first = s.label.subscribe([&](Control&, Property) { heard.push_back("first"); });
  int second = s.label.subscribe([&](Control&, Property) { heard.push_back("second"); });
  int third = s.label.subscribe([&](Control&, Property) { heard.push_back("third"); });
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  s.label.setText("a");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));

  heard.clear();
  s.label.unsubscribe(second);
  // Unsubscribing an id a second time, or an id never handed out, changes nothing and throws
  // nothing.
  s.label.unsubscribe(second);
  s.label.unsubscribe(12345);
  s.label.setText("b");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));

  heard.clear();
  s.label.unsubscribe(first);
  s.label.unsubscribe(third);
  s.label.setText("c");
  EXPECT_EQ(heard, std::vector<std::string>{});
}

TEST(Listeners, IdsOfDifferentControlsDoNotCancelEachOther) {
  Sample s;
  int heard = 0;
  int onLabel = s.label.subscribe([&](Control&, Property) { ++heard; });
  s.button.subscribe([&](Control&, Property) { ++heard; });
  // An id counts only on the control that issued it. The label's id removes nothing from the
  // button, so the button's listener hears its own setText once, and the label, left unchanged,
  // fires nothing.
  s.button.unsubscribe(onLabel);
  s.button.setText("Go");
  EXPECT_EQ(heard, 1);
}

TEST(Listeners, ListenerMayUnsubscribeItselfWhileNotified) {
  Sample s;
  int heard = 0;
  int id = 0;
  id = s.check.subscribe([&](Control& control, Property) {
    ++heard;
    // id is captured by reference and assigned when subscribe returns, before any notification, so
    // the listener removes itself. The second setChecked is then not heard.
    control.unsubscribe(id);
  });
  s.check.setChecked(true);
  s.check.setChecked(false);
  EXPECT_EQ(heard, 1);
}

// A rule reacting to one control reads and changes others from inside its listener.
TEST(Listeners, ListenerMayReadAndChangeOtherControls) {
  Sample s;
  s.combo.setItems({"Points", "Price"});
  Recorder recorder(s.form);
  std::vector<std::string> read;
  // The combo's change comes before this listener subscribes and does not trigger it, so the list
  // read holds one entry, "0 Price". The setValue made inside the listener fires Value and Text
  // after cbFlag.Checked, as the recorder's order shows.
  s.check.subscribe([&](Control&, Property) {
    read.push_back(s.number.text() + " " + s.combo.selectedItem());
    s.number.setValue(s.check.checked() ? 7 : 0);
  });
  s.combo.setSelectedIndex(1);
  s.check.setChecked(true);
  EXPECT_EQ(read, std::vector<std::string>{"0 Price"});
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"cmbUnit.SelectedIndex", "cbFlag.Checked", "nudAmount.Value",
                                      "nudAmount.Text"}));
  EXPECT_EQ(s.number.text(), "7");
}

// --- Form ---------------------------------------------------------------------------------

enum class Lookup { Found, Unknown, WrongKind };

struct LookupCase {
  friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::function<Control&(const Form&)> get;
  const char* controlName;
  Lookup expected;
};

// Names match exactly: "LBLINFO" and "" are unknown. The form can be looked up by its own name. A
// CheckBox and a MenuItem both have Checked, yet neither can be asked for as the other.
// controlName is empty where no control is expected.
const LookupCase kLookupCases[] = {
    {"NumberBoxByName", [](const Form& f) -> Control& { return f.get<NumberBox>("nudAmount"); },
     "nudAmount", Lookup::Found},
    {"AnyControl", [](const Form& f) -> Control& { return f.get<Control>("lblInfo"); }, "lblInfo",
     Lookup::Found},
    {"PageOfTabControl", [](const Form& f) -> Control& { return f.get<TabPage>("tpSecond"); },
     "tpSecond", Lookup::Found},
    {"MenuItem", [](const Form& f) -> Control& { return f.get<MenuItem>("miItem"); }, "miItem",
     Lookup::Found},
    {"TheFormItself", [](const Form& f) -> Control& { return f.get<Form>("frmTest"); }, "frmTest",
     Lookup::Found},
    {"UnknownName", [](const Form& f) -> Control& { return f.get<Label>("lblMissing"); }, "",
     Lookup::Unknown},
    {"NameInOtherCase", [](const Form& f) -> Control& { return f.get<Label>("LBLINFO"); }, "",
     Lookup::Unknown},
    {"EmptyName", [](const Form& f) -> Control& { return f.get<Control>(""); }, "",
     Lookup::Unknown},
    {"LabelAskedAsNumberBox", [](const Form& f) -> Control& { return f.get<NumberBox>("lblInfo"); },
     "lblInfo", Lookup::WrongKind},
    {"CheckBoxAskedAsMenuItem", [](const Form& f) -> Control& { return f.get<MenuItem>("cbFlag"); },
     "cbFlag", Lookup::WrongKind},
    {"MenuItemAskedAsCheckBox", [](const Form& f) -> Control& { return f.get<CheckBox>("miItem"); },
     "miItem", Lookup::WrongKind},
    {"FormAskedAsLabel", [](const Form& f) -> Control& { return f.get<Label>("frmTest"); },
     "frmTest", Lookup::WrongKind},
};

class LookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, FindsByNameOrThrowsTheRightError) {
  const LookupCase& c = GetParam();
  Sample s;
  Lookup outcome = Lookup::Found;
  std::string message;
  Control* found = nullptr;
  // std::out_of_range derives from std::logic_error, so it must be caught first; in the other
  // order an unknown name would count as the wrong kind.
  try {
    found = &c.get(s.form);
  } catch (const std::out_of_range& e) {
    outcome = Lookup::Unknown;
    message = e.what();
  } catch (const std::logic_error& e) {
    outcome = Lookup::WrongKind;
    message = e.what();
  }
  ASSERT_EQ(outcome, c.expected) << message;
  if (outcome == Lookup::Found) {
    // The reference get returns must be the same object find returns for that name.
    EXPECT_EQ(found, s.form.find(c.controlName));
    EXPECT_EQ(found->name(), c.controlName);
  }
  if (outcome == Lookup::WrongKind) {
    // A wrong-kind error must name the control it was asked about.
    EXPECT_NE(message.find(c.controlName), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Form, LookupTest, testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectedAdd {
  friend void PrintTo(const RejectedAdd& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::function<void(Form&)> add;
};

// Names are unique across the whole form whatever the parent or kind, and no control may take the
// form's own name.
const RejectedAdd kRejectedAdds[] = {
    {"SameNameSameKind", [](Form& f) { f.add<Label>("lblInfo", ""); }},
    {"SameNameOtherKind", [](Form& f) { f.add<NumberBox>("lblInfo", ""); }},
    {"SameNameOtherParent", [](Form& f) { f.add<CheckBox>("cbFlag", "tpFirst"); }},
    {"NameOfTheForm", [](Form& f) { f.add<Button>("frmTest", ""); }},
    {"UnknownParent", [](Form& f) { f.add<Button>("btnNew", "tpThird"); }},
};

class RejectedAddTest : public testing::TestWithParam<RejectedAdd> {};

TEST_P(RejectedAddTest, IsRefusedAndLeavesTheFormAsItWas) {
  Sample s;
  const Control* before = s.form.find("lblInfo");
  std::vector<std::string> names;
  for (const auto& control : s.form.controls()) names.push_back(control->toString());
  // Each of these throws std::logic_error. The control list, lblInfo's object and the absent
  // btnNew show a refused add leaves no partial control behind.
  EXPECT_THROW(GetParam().add(s.form), std::logic_error);
  std::vector<std::string> after;
  for (const auto& control : s.form.controls()) after.push_back(control->toString());
  EXPECT_EQ(after, names);
  EXPECT_EQ(s.form.find("lblInfo"), before);
  EXPECT_EQ(s.form.find("btnNew"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Form, RejectedAddTest, testing::ValuesIn(kRejectedAdds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form, KeepsControlsInTheOrderAdded) {
  Sample s;
  std::vector<std::string> names;
  for (const auto& control : s.form.controls()) names.push_back(control->name());
  EXPECT_EQ(names, (std::vector<std::string>{"lblInfo", "btnGo", "cbFlag", "tbNote", "nudAmount",
                                             "cmbUnit", "tbSpeed", "tcPages", "tpFirst",
                                             "tpSecond", "cmsMenu", "miItem"}));
  // Counts tpFirst and tpSecond, the two pages whose parent is tcPages.
  EXPECT_EQ(s.tabs.pageCount(), 2);
}

// --- ComboBox -----------------------------------------------------------------------------

struct ListCase {
  friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::vector<std::string> items;
  int selected;
  std::function<void(ComboBox&)> change;
  // Entries joined by '|', the selected one marked '*'.
  const char* expected;
};

// For example, entries A, B and C with index 1 selected give "A|*B|C"; with no selection (-1) no
// entry carries a star.
std::string listState(const ComboBox& combo) {
  std::string out;
  auto items = combo.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += '|';
    if (static_cast<int>(i) == combo.selectedIndex()) out += '*';
    out += items[i];
  }
  return out;
}

// Inserting at or before the selection moves it along with its entry: in InsertAtSelection, B goes
// from 1 to 2 and stays selected. Insert positions are clamped, so 9 appends and -3 prepends.
// Removing the selected entry clears the selection. removeItem drops only the first match, so in
// RemoveFirstOfTwins the selection 2 becomes 1 and still marks the second A. setItems keeps the
// selection only for an identical list, not for the same entries reordered.
const ListCase kListCases[] = {
    {"InsertBeforeSelection", {"A", "B", "C"}, 1, [](ComboBox& c) { c.insertItem(0, "X"); },
     "X|A|*B|C"},
    {"InsertAtSelection", {"A", "B", "C"}, 1, [](ComboBox& c) { c.insertItem(1, "X"); },
     "A|X|*B|C"},
    {"InsertAfterSelection", {"A", "B", "C"}, 1, [](ComboBox& c) { c.insertItem(2, "X"); },
     "A|*B|X|C"},
    {"InsertAtEnd", {"A", "B"}, 1, [](ComboBox& c) { c.insertItem(2, "X"); }, "A|*B|X"},
    {"InsertBeyondEndAppends", {"A", "B"}, 0, [](ComboBox& c) { c.insertItem(9, "X"); },
     "*A|B|X"},
    {"InsertBeforeStartPrepends", {"A", "B"}, 0, [](ComboBox& c) { c.insertItem(-3, "X"); },
     "X|*A|B"},
    {"InsertWithoutSelection", {"A", "B"}, -1, [](ComboBox& c) { c.insertItem(0, "X"); },
     "X|A|B"},
    {"InsertIntoEmpty", {}, -1, [](ComboBox& c) { c.insertItem(0, "X"); }, "X"},
    {"RemoveSelected", {"A", "B", "C"}, 1, [](ComboBox& c) { c.removeItem("B"); }, "A|C"},
    {"RemoveBeforeSelection", {"A", "B", "C"}, 2, [](ComboBox& c) { c.removeItem("A"); },
     "B|*C"},
    {"RemoveAfterSelection", {"A", "B", "C"}, 0, [](ComboBox& c) { c.removeItem("C"); }, "*A|B"},
    {"RemoveOnlyEntry", {"A"}, 0, [](ComboBox& c) { c.removeItem("A"); }, ""},
    {"RemoveUnknown", {"A", "B"}, 1, [](ComboBox& c) { c.removeItem("Z"); }, "A|*B"},
    {"RemoveFirstOfTwins", {"A", "B", "A"}, 2, [](ComboBox& c) { c.removeItem("A"); }, "B|*A"},
    {"SetOtherItemsClearsSelection", {"A", "B"}, 1, [](ComboBox& c) { c.setItems({"B", "A"}); },
     "B|A"},
    {"SetSameItemsKeepsSelection", {"A", "B"}, 1, [](ComboBox& c) { c.setItems({"A", "B"}); },
     "A|*B"},
    {"SelectLast", {"A", "B"}, -1, [](ComboBox& c) { c.setSelectedIndex(1); }, "A|*B"},
    {"SelectBeyondEndClears", {"A", "B"}, 0, [](ComboBox& c) { c.setSelectedIndex(2); }, "A|B"},
    {"SelectNegativeClears", {"A", "B"}, 0, [](ComboBox& c) { c.setSelectedIndex(-2); }, "A|B"},
};

class ListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListTest, KeepsTheSelectionOnItsEntryOrClearsIt) {
  const ListCase& c = GetParam();
  Sample s;
  s.combo.setItems(c.items);
  s.combo.setSelectedIndex(c.selected);
  // Recorded before the change, so the Insert cases can show the same entry is still selected
  // afterwards.
  std::string selectedBefore = s.combo.selectedItem();
  // What a listener reads during the change must already be the final state.
  std::vector<std::string> seen;
  // Each snapshot taken during the change must already equal the final state.
  s.combo.subscribe([&](Control&, Property) { seen.push_back(listState(s.combo)); });
  c.change(s.combo);
  EXPECT_EQ(listState(s.combo), c.expected);
  for (const auto& state : seen) EXPECT_EQ(state, c.expected);
  int index = s.combo.selectedIndex();
  // selectedItem must agree with selectedIndex, giving "" when nothing is selected.
  EXPECT_EQ(s.combo.selectedItem(), index < 0 ? "" : s.combo.items()[index]);
  EXPECT_EQ(s.combo.toString(), "cmbUnit ComboBox \"\" 0,0 0x0 [" + std::string(c.expected) + "]");
  // Only inserts are checked this way, since a removal may clear the selection.
  if (std::string(c.name).starts_with("Insert")) {
    EXPECT_EQ(s.combo.selectedItem(), selectedBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(ComboBox, ListTest, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// setItems on its own selects nothing; indexOf gives -1 for an entry not in the list.
TEST(ComboBox, StartsWithNoEntrySelected) {
  Sample s;
  EXPECT_EQ(s.combo.selectedIndex(), -1);
  EXPECT_EQ(s.combo.selectedItem(), "");
  s.combo.setItems({"Points", "Price"});
  EXPECT_EQ(s.combo.selectedIndex(), -1);
  EXPECT_EQ(s.combo.indexOf("Price"), 1);
  EXPECT_EQ(s.combo.indexOf("Cash"), -1);
}

// --- NumberBox ----------------------------------------------------------------------------

struct ValueCase {
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.minimum << ".." << c.maximum << " places " << c.decimals << " set " << c.set; }
  const char* minimum;
  const char* maximum;
  int decimals;
  const char* set;
  const char* value;  // exact, with its places
  const char* text;
};

class NumberValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(NumberValueTest, IsPulledIntoTheRangeAndShownRounded) {
  const ValueCase& c = GetParam();
  Sample s;
  s.number.setRange(dec(c.minimum), dec(c.maximum));
  s.number.setDecimals(c.decimals);
  s.number.setValue(dec(c.set));
  // The value keeps its own digits, and only the text is rounded to the shown places.
  EXPECT_EQ(s.number.value().toString(), c.value);
  EXPECT_EQ(s.number.text(), c.text);
  EXPECT_FALSE(s.number.isEditing());
}

// Out-of-range values are pulled in: 100.01 becomes 100, -0.01 becomes 0 shown as "0.00", and 0
// against a minimum of 0.01 becomes 0.01. Halves round away from zero in the text: 2.5 shows "3",
// -0.25 shows "-0.3", 1.005 shows "1.01". Meanwhile the stored value stays -0.25 or 1.005, and
// 0.10 keeps its trailing zero.
INSTANTIATE_TEST_SUITE_P(NumberBox, NumberValueTest, testing::Values(
    ValueCase{"0", "100", 0, "42", "42", "42"},
    ValueCase{"0", "100", 0, "100", "100", "100"},
    ValueCase{"0", "100", 0, "100.01", "100", "100"},
    ValueCase{"0", "100", 0, "-1", "0", "0"},
    ValueCase{"0", "100", 2, "-0.01", "0", "0.00"},
    ValueCase{"-5", "5", 1, "-7", "-5", "-5.0"},
    ValueCase{"-5", "5", 1, "-0.25", "-0.25", "-0.3"},
    ValueCase{"0", "99999", 5, "0", "0", "0.00000"},
    ValueCase{"0", "99999", 5, "123456", "99999", "99999.00000"},
    ValueCase{"0", "99999", 5, "1.234565", "1.234565", "1.23457"},
    ValueCase{"0", "100", 0, "2.5", "2.5", "3"},
    ValueCase{"0", "100", 0, "3.5", "3.5", "4"},
    ValueCase{"0", "100", 2, "1.005", "1.005", "1.01"},
    ValueCase{"0", "100", 2, "12", "12", "12.00"},
    ValueCase{"0.01", "100", 2, "0", "0.01", "0.01"},
    ValueCase{"0", "100", 1, "0.10", "0.10", "0.1"}));

struct RangeCase {
  friend void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.before << " into " << c.minimum << ".." << c.maximum; }
  const char* before;
  const char* minimum;
  const char* maximum;
  const char* value;
  const char* range;
  const char* text;
};

class NumberRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(NumberRangeTest, PullsTheValueIntoTheNewRange) {
  const RangeCase& c = GetParam();
  Sample s;
  // A wide range and 2 places are set first, so each starting value fits before the new range is
  // applied.
  s.number.setRange(-1000, 1000);
  s.number.setDecimals(2);
  s.number.setValue(dec(c.before));
  s.number.setRange(dec(c.minimum), dec(c.maximum));
  EXPECT_EQ(s.number.value().toString(), c.value);
  EXPECT_EQ(s.number.minimum().toString() + ".." + s.number.maximum().toString(), c.range);
  EXPECT_EQ(s.number.text(), c.text);
}

// A backwards range such as 10..1 becomes 10..10, the minimum winning, and 5 is then pulled up to
// 10. A one-point range 1.5..1.5 holds its value.
INSTANTIATE_TEST_SUITE_P(NumberBox, NumberRangeTest, testing::Values(
    RangeCase{"50", "0", "100", "50", "0..100", "50.00"},
    RangeCase{"50", "60", "70", "60", "60..70", "60.00"},
    RangeCase{"50", "0", "10", "10", "0..10", "10.00"},
    RangeCase{"50", "0.5", "49.75", "49.75", "0.5..49.75", "49.75"},
    RangeCase{"-3", "0", "5", "0", "0..5", "0.00"},
    RangeCase{"5", "10", "1", "10", "10..10", "10.00"},
    RangeCase{"1.5", "1.5", "1.5", "1.5", "1.5..1.5", "1.50"}));

TEST(NumberBox, DecimalsChangeOnlyWhatIsShown) {
  Sample s;
  s.number.setDecimals(4);
  s.number.setValue(dec("1.23456"));
  EXPECT_EQ(s.number.text(), "1.2346");
  s.number.setDecimals(1);
  EXPECT_EQ(s.number.text(), "1.2");
  s.number.setDecimals(0);
  EXPECT_EQ(s.number.text(), "1");
  EXPECT_EQ(s.number.value().toString(), "1.23456");
  // Places are clamped into 0..Decimal::kMaxScale: -3 becomes 0 and 99 becomes kMaxScale.
  s.number.setDecimals(-3);
  EXPECT_EQ(s.number.decimals(), 0);
  s.number.setDecimals(99);
  EXPECT_EQ(s.number.decimals(), Decimal::kMaxScale);
}

struct TypingCase {
  friend void PrintTo(const TypingCase& c, std::ostream* out) { *out << "\"" << c.typed << "\" places " << c.decimals; }
  int decimals;
  const char* typed;
  const char* value;
  const char* text;
};

class TypingTest : public testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, TextCountsOnlyOnceCommitted) {
  const TypingCase& c = GetParam();
  Sample s;
  s.number.setRange(-10, 100);
  s.number.setDecimals(c.decimals);
  s.number.setValue(5);
  // Typed text shows at once but leaves the value at 5 until commitEdit. Text that cannot be read
  // is then replaced by the old value's text.
  s.number.userType(c.typed);
  EXPECT_TRUE(s.number.isEditing());
  EXPECT_EQ(s.number.text(), c.typed);
  EXPECT_EQ(s.number.value().toString(), "5");
  s.number.commitEdit();
  EXPECT_FALSE(s.number.isEditing());
  EXPECT_EQ(s.number.value().toString(), c.value);
  EXPECT_EQ(s.number.text(), c.text);
}

// Comma and point both read as the decimal separator, and spaces around the number are trimmed.
// "0,125" shows "0.13" at 2 places, and 150 is pulled to 100. "1,234.5", "1.2.3", "1e3", "-" and
// "" cannot be read and keep 5.
INSTANTIATE_TEST_SUITE_P(NumberBox, TypingTest, testing::Values(
    TypingCase{2, "12.5", "12.5", "12.50"},
    TypingCase{2, "12,5", "12.5", "12.50"},
    TypingCase{2, "0,125", "0.125", "0.13"},
    TypingCase{0, "42", "42", "42"},
    TypingCase{0, "-7", "-7", "-7"},
    TypingCase{1, "150", "100", "100.0"},
    TypingCase{1, "-11", "-10", "-10.0"},
    TypingCase{1, " 7 ", "7", "7.0"},
    TypingCase{1, "abc", "5", "5.0"},
    TypingCase{1, "", "5", "5.0"},
    TypingCase{1, "1.2.3", "5", "5.0"},
    TypingCase{1, "1,234.5", "5", "5.0"},
    TypingCase{1, "1e3", "5", "5.0"},
    TypingCase{1, "-", "5", "5.0"}));

// The box in the user's locale: shown with its separator and sign, typed text read in it.
TEST(NumberBox, ShowsAndReadsInTheUsersNumberFormat) {
  // Judging by the cases, the fields are decimal separator, negative sign and group separator. The
  // Polish format groups with the locale's space.
  const NumberFormat polish{",", "-", "\xC2\xA0"}, american{".", "-", ","}, german{",", "-", "."};
  struct Case { const char* what; NumberFormat format; const char* typed; const char* value; const char* text; };
  // A point counts as the separator where it groups nothing (Polish "2.5"), but a group mark after
  // the separator, as in German "1,000.5", makes the text unreadable.
  const Case cases[] = {
      {"comma shown", polish, nullptr, "0.1", "0,10"},
      {"comma typed", polish, "2,5", "2.5", "2,50"},
      {"point typed where it groups nothing", polish, "2.5", "2.5", "2,50"},
      {"grouped with the locale's space", polish, "1\xC2\xA0" "000,5", "1000.5", "1000,50"},
      {"grouped with a plain space", polish, "1 000", "1000", "1000,00"},
      {"comma groups thousands", american, "1,000", "1000", "1000.00"},
      {"comma groups, point separates", american, "1,234.5", "1234.5", "1234.50"},
      {"point groups thousands", german, "1.000,25", "1000.25", "1000,25"},
      {"negative", german, "-3,5", "-3.5", "-3,50"},
      {"unreadable keeps the value", american, "1.2.3", "0.1", "0.10"},
      {"a group after the separator", german, "1,000.5", "0.1", "0,10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sample s;
    s.number.setRange(-10000, 10000);
    s.number.setDecimals(2);
    // The value set here prints as 0.1 and shows "0.10"; the unreadable cases keep it.
    s.number.setValue(Decimal::fromDouble(0.1));
    s.number.setNumberFormat(c.format);
    if (c.typed) {
      s.number.userType(c.typed);
      s.number.commitEdit();
    }
    EXPECT_EQ(s.number.value().toString(), c.value);
    EXPECT_EQ(s.number.text(), c.text);
  }
}

TEST(NumberBox, ProgramValueDropsTextBeingTyped) {
  Sample s;
  s.number.userType("33");
  // A value set by the program discards text being typed, so the later commitEdit has nothing to
  // commit and 8 remains.
  s.number.setValue(8);
  EXPECT_FALSE(s.number.isEditing());
  EXPECT_EQ(s.number.text(), "8");
  s.number.commitEdit();
  EXPECT_EQ(s.number.value().toString(), "8");
}

struct StepCase {
  friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.start << " by " << c.steps << " x " << c.increment << " typed " << (c.typed ? c.typed : "-"); }
  const char* minimum;
  const char* maximum;
  const char* increment;
  const char* start;
  const char* typed;  // nullptr: nothing typed
  int steps;
  const char* value;
};

class StepTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepTest, MovesByTheIncrementWithinTheRange) {
  const StepCase& c = GetParam();
  Sample s;
  s.number.setRange(dec(c.minimum), dec(c.maximum));
  s.number.setIncrement(dec(c.increment));
  s.number.setDecimals(2);
  s.number.setValue(dec(c.start));
  if (c.typed) s.number.userType(c.typed);
  // A step first takes any typed text, clamped into the range, as the starting value. It ends
  // editing.
  s.number.userStep(c.steps);
  EXPECT_EQ(s.number.value(), dec(c.value));
  EXPECT_EQ(s.number.text(), dec(c.value).toFixed(2));
  EXPECT_FALSE(s.number.isEditing());
}

// The result is the start plus steps times increment, then clamped. 99.5+1 gives 100 and 0.5-1
// gives 0, and 50-20×5 = -50 becomes 0. Typed "20,5" steps down to 19.5. Typed "250" is first
// pulled to 100 and then steps to 99. "junk" is ignored, so stepping starts from 5.
INSTANTIATE_TEST_SUITE_P(NumberBox, StepTest, testing::Values(
    StepCase{"0", "100", "1", "5", nullptr, 1, "6"},
    StepCase{"0", "100", "1", "5", nullptr, -1, "4"},
    StepCase{"0", "100", "1", "5", nullptr, 3, "8"},
    StepCase{"0", "100", "0.01", "0.1", nullptr, 3, "0.13"},
    StepCase{"0", "100", "0.1", "0.3", nullptr, -3, "0"},
    StepCase{"0", "100", "1", "99.5", nullptr, 1, "100"},
    StepCase{"0", "100", "1", "100", nullptr, 1, "100"},
    StepCase{"0", "100", "1", "0.5", nullptr, -1, "0"},
    StepCase{"0", "100", "1", "0", nullptr, -1, "0"},
    StepCase{"0", "100", "5", "50", nullptr, -20, "0"},
    StepCase{"0", "100", "1", "5", nullptr, 0, "5"},
    StepCase{"0", "100", "1", "5", "20", 1, "21"},
    StepCase{"0", "100", "1", "5", "20,5", -1, "19.5"},
    StepCase{"0", "100", "1", "5", "junk", 1, "6"},
    StepCase{"0", "100", "1", "5", "250", -1, "99"}));

// --- Slider, TabControl -------------------------------------------------------------------

struct SliderCase {
  friend void PrintTo(const SliderCase& c, std::ostream* out) { *out << c.before << " into " << c.minimum << ".." << c.maximum << " set " << c.set; }
  int minimum;
  int maximum;
  int before;
  int set;  // set after the range
  int value;
};

class SliderTest : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderTest, KeepsItsValueWithinTheRange) {
  const SliderCase& c = GetParam();
  Sample s;
  s.slider.setValue(c.before);
  // The range is set after the value, so the asserts below check the value was pulled into the new
  // range.
  s.slider.setRange(c.minimum, c.maximum);
  EXPECT_GE(s.slider.value(), s.slider.minimum());
  EXPECT_LE(s.slider.value(), s.slider.maximum());
  s.slider.setValue(c.set);
  EXPECT_EQ(s.slider.value(), c.value);
}

// {3,6,9}: 9 is pulled down to 6. {4,2}: the backwards range becomes 4..4, so setting 9 ends at 4.
INSTANTIATE_TEST_SUITE_P(Slider, SliderTest, testing::Values(
    SliderCase{0, 10, 5, 7, 7},
    SliderCase{0, 10, 5, 11, 10},
    SliderCase{0, 10, 5, -1, 0},
    SliderCase{3, 6, 9, 6, 6},
    SliderCase{3, 6, 0, 1, 3},
    SliderCase{-5, -1, 0, -3, -3},
    SliderCase{4, 2, 0, 9, 4}));

TEST(TabControl, SelectsOnlyItsOwnPages) {
  Sample s;
  EXPECT_EQ(s.tabs.selectedIndex(), 0);
  s.tabs.setSelectedIndex(1);
  EXPECT_EQ(s.tabs.selectedIndex(), 1);
  // Unlike the ComboBox, which clears its selection, a TabControl ignores any index outside its
  // own pages and keeps 1.
  for (int index : {-1, 2, 5}) {
    s.tabs.setSelectedIndex(index);
    EXPECT_EQ(s.tabs.selectedIndex(), 1) << index;
  }
  // A page of another tab control does not count.
  s.form.add<TabControl>("tcOther", "");
  s.form.add<TabPage>("tpOther", "tcOther");
  // tpOther belongs to tcOther, so tcPages still has two pages and index 2 is still out of range.
  s.tabs.setSelectedIndex(2);
  EXPECT_EQ(s.tabs.selectedIndex(), 1);
}

// --- One line per control -----------------------------------------------------------------

struct LineCase {
  friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::function<const Control&(Sample&)> configure;
  const char* expected;
};

// The line reads name, kind, quoted text, x,y and width x height, then further attributes. Colours
// print as r,g,b, or r,g,b,a when not opaque, as with 255,255,255,0. A fresh TextBox or NumberBox
// already prints tabstop, and a fresh CheckBox prints autosize. CheckBox and MenuItem always print
// checked or unchecked. A TabPage prints padding 3.
const LineCase kLineCases[] = {
    {"FreshLabel", [](Sample& s) -> const Control& { return s.label; },
     "lblInfo Label \"\" 0,0 0x0"},
    {"StyledLabel",
     [](Sample& s) -> const Control& {
       s.label.setText("12");
       s.label.setBounds({3, 4, 199, 20});
       s.label.setFont({12, false});
       s.label.setBackColor(colors::transparentWhite);
       s.label.setToolTip("Spread");
       // centred, autoSize, flat, borderSize, largeChange, hotTrack, keyPreview, resizable and the
       // box flags are plain fields set directly; the other attributes go through setters.
       s.label.centred = true;
       return s.label;
     },
     "lblInfo Label \"12\" 3,4 199x20 back 255,255,255,0 font 12 tip \"Spread\" centred"},
    {"BoldAutoSizeLabel",
     [](Sample& s) -> const Control& {
       s.label.setFont({8.25, true});
       s.label.setForeColor(colors::green);
       s.label.autoSize = true;
       return s.label;
     },
     "lblInfo Label \"\" 0,0 0x0 fore 0,128,0 font 8.25 bold autosize"},
    {"HiddenDisabledButton",
     [](Sample& s) -> const Control& {
       s.button.setText("Close All");
       s.button.setVisible(false);
       s.button.setEnabled(false);
       return s.button;
     },
     "btnGo Button \"Close All\" 0,0 0x0 hidden disabled"},
    {"FlatButton",
     [](Sample& s) -> const Control& {
       s.button.setText("View");
       s.button.setBounds({0, 0, 50, 23});
       s.button.setTabStop(true);
       s.button.flat = true;
       s.button.borderSize = 0;
       s.button.setBorderColor(colors::transparentWhite);
       return s.button;
     },
     "btnGo Button \"View\" 0,0 50x23 tabstop flat border 0 bordercolor 255,255,255,0"},
    {"CheckBox",
     [](Sample& s) -> const Control& {
       s.check.setText("Pin");
       s.check.setChecked(true);
       return s.check;
     },
     "cbFlag CheckBox \"Pin\" 0,0 0x0 checked autosize"},
    {"FixedSizeCheckBox",
     [](Sample& s) -> const Control& {
       s.check.autoSize = false;
       return s.check;
     },
     "cbFlag CheckBox \"\" 0,0 0x0 unchecked"},
    {"FreshTextBox", [](Sample& s) -> const Control& { return s.textBox; },
     "tbNote TextBox \"\" 0,0 0x0 tabstop"},
    {"FreshNumberBox", [](Sample& s) -> const Control& { return s.number; },
     "nudAmount NumberBox \"0\" 0,0 0x0 tabstop value 0 range 0..100 step 1 places 0"},
    {"NumberBox",
     [](Sample& s) -> const Control& {
       s.number.setRange(0, 99999);
       s.number.setIncrement(dec("0.01"));
       s.number.setDecimals(5);
       s.number.setValue(dec("1.5"));
       return s.number;
     },
     "nudAmount NumberBox \"1.50000\" 0,0 0x0 tabstop value 1.5 range 0..99999 step 0.01 "
     "places 5"},
    {"ComboBox",
     [](Sample& s) -> const Control& {
       s.combo.setItems({"Points", "Price"});
       s.combo.setSelectedIndex(1);
       s.combo.setTabStop(true);
       return s.combo;
     },
     "cmbUnit ComboBox \"\" 0,0 0x0 tabstop [Points|*Price]"},
    {"Slider",
     [](Sample& s) -> const Control& {
       s.slider.setValue(5);
       // largeChange appears after the slash in "step 1/4", after the small step of 1.
       s.slider.largeChange = 4;
       return s.slider;
     },
     "tbSpeed Slider \"\" 0,0 0x0 value 5 range 0..10 step 1/4 ticks 1"},
    {"TabControl",
     [](Sample& s) -> const Control& {
       // The menu is named rather than held, and prints as "menu cmsMenu".
       s.tabs.setContextMenu("cmsMenu");
       s.tabs.setSelectedIndex(1);
       s.tabs.hotTrack = true;
       return s.tabs;
     },
     "tcPages TabControl \"\" 0,0 0x0 menu cmsMenu page 1 hottrack"},
    {"TabPage",
     [](Sample& s) -> const Control& {
       s.first.setText("Default");
       s.first.setBounds({4, 22, 354, 362});
       return s.first;
     },
     "tpFirst TabPage \"Default\" 4,22 354x362 padding 3"},
    {"MenuItem",
     [](Sample& s) -> const Control& {
       s.item.setText("Show  Tester Speed");
       return s.item;
     },
     "miItem MenuItem \"Show  Tester Speed\" 0,0 0x0 unchecked"},
    {"Form",
     [](Sample& s) -> const Control& {
       s.form.setText("MainForm");
       s.form.setBounds({0, 0, 367, 564});
       s.form.setContextMenu("cmsMenu");
       s.form.setTopMost(true);
       s.form.keyPreview = true;
       s.form.resizable = false;
       s.form.minimizeBox = false;
       s.form.maximizeBox = false;
       return s.form;
     },
     "frmTest Form \"MainForm\" 0,0 367x564 menu cmsMenu topmost keypreview fixed nominimize "
     "nomaximize"},
};

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, WritesTheWholeState) {
  Sample s;
  // configure sets the Sample up and returns the control whose line is compared.
  EXPECT_EQ(GetParam().configure(s).toString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, LineTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
