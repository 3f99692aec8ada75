/*
 * The options window's model. The constructor gets the control tree from buildOptionsForm, wires
 * the enable rules, and then runs six guarded load steps that copy the host's records into the
 * controls. Focus changes pass through userFocus, which remembers the focused control in focused_
 * so that leaving a bad hour box can be refused. Ok runs the focus check, then the partial-close
 * grid's refusal check, then save, which replaces the host's records; both Ok and Cancel end in
 * finish, which sets outcome_ once and fires closed, and closed closes the form. alive_ is the
 * only link a folder-chooser worker keeps to the form.
 */
#include "ui/options/OptionsForm.h"

#include "base/Failure.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/DatePicker.h"
#include "ui/controls/HourBox.h"
#include "ui/controls/KeyBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SimpleControls.h"
#include "ui/options/HourValidation.h"
#include "ui/options/OptionsLayout.h"
#include "ui/panel/Shortcuts.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace ztm {

namespace {

// A stored value the box cannot hold fails the loading step, as a real box refuses it.
void loadNumber(ui::NumberBox& box, const Decimal& value) {
  // Both limits are inclusive; for a box ranged 0 to 9999999, a stored -5 throws. The throw ends
  // the whole load step, so the inputs after it in loadSlTp keep their design values.
  if (value < box.minimum() || value > box.maximum())
    throw std::out_of_range("the value " + value.toString() + " of " + box.name() +
                            " is outside " + box.minimum().toString() + " to " +
                            box.maximum().toString());
  // The value is set only after it has passed the range check.
  box.setValue(value);
}

// Whole numbers as the record keeps them: a typed fraction rounds half to even.
std::int32_t wholeValue(const ui::NumberBox& box) {
  // Once rounded(0) has removed the fraction, toIntTruncated only converts the value, so the
  // truncation never rounds a second time.
  return box.value().rounded(0).toIntTruncated();
}

// Bounds-checked lookup. For a list of 5 entries, position 5 throws "the shortcut list has no
// position 5, it holds 5 entries".
const ui::Shortcut& shortcutAt(const std::vector<ui::Shortcut>& list, std::size_t position) {
  if (position >= list.size())
    throw std::out_of_range("the shortcut list has no position " + std::to_string(position) +
                            ", it holds " + std::to_string(list.size()) + " entries");
  return list[position];
}

// The group must be 0, 1 or 2, in kTimeGroups order. The result refers into the given record, so
// assigning through it changes that record.
LocalDateTime& dayOf(TimeManagement& record, std::size_t group) {
  LocalDateTime* days[] = {&record.closeOrdersDay, &record.openBuyDay, &record.openSellDay};
  return *days[group];
}

}  // namespace

// partialCloseRows_ and partialCloseGrid_ are initialized after form_ because of their declaration
// order, so the grid can take the form's "dgvPartialClose" control and its rows. alive_ points at
// the form until this object is destroyed.
OptionsForm::OptionsForm(OptionsHost& host)
    : host_(host),
      form_(ui::buildOptionsForm()),
      partialCloseGrid_(form_->get<ui::Grid>("dgvPartialClose"), partialCloseRows_,
                        [this](const std::string& text) { show(text); }),
      alive_(std::make_shared<ui::Form*>(form_.get())) {
  form_->setTopMost(host.panelTopMost());
  // The rules are connected before loading, so each setChecked made while loading also enables or
  // disables the inputs that depend on it.
  connectEnableRules();
  // With an empty prefix, a failure here is shown as the failure's description alone.
  loadStep("", [this] { loadSlTp(); });
  loadStep("Load Partial Close: ", [this] { loadPartialClose(); });
  loadStep("Load shortcuts: ", [this] { loadShortcuts(); });
  loadStep("loadTimeManagement:", [this] { loadTime(); });
  loadStep("", [this] { loadScreenshot(); });
  loadStep("loadInfo:", [this] { loadInfo(); });
  // The click handlers are connected only after every load step has run.
  form_->get<ui::Button>("btnSave").clicked.connect([this] { btnSave_Click(); });
  form_->get<ui::Button>("btnCancel").clicked.connect([this] { btnCancel_Click(); });
  form_->get<ui::Button>("btnChooseScreenshotFolder").clicked.connect([this] {
    chooseScreenshotFolder();
  });
  // Returning false from this hook keeps the focus where it is.
  form_->focusMoving = [this](std::string_view control) { return userFocus(control); };
  form_->closeBoxClicked.connect([this] { closeBox(); });
  // closed is fired only by finish, so the form is closed once, when the outcome is first decided.
  closed.connect([this] { form_->close(); });
}

// The chooser runs on a worker thread and holds only weak handles to the form and the panel. The
// UI thread resolves the result later through host.post.
void OptionsForm::chooseScreenshotFolder() {
  std::weak_ptr<ui::Form*> alive = alive_;
  std::weak_ptr<const void> panel = host_.keepAlive().watch();
  Dialogs& dialogs = host_.platform().dialogs;
  host_.platform().workers.start([alive, panel, &host = host_, &dialogs] {
    std::optional<std::string> folder;
    try {
      folder = dialogs.chooseFolder();
    } catch (...) {
      // The error box is given owner 0, so it is not tied to the options window.
      dialogs.show({describeFailure(std::current_exception(), "Choose"), "", MessageButtons::Ok,
                    MessageIcon::None, 0});
    }
    // Locking the panel keeps it alive while the post is queued; if the user cancels the chooser
    // or the panel is gone, nothing is posted.
    auto owner = panel.lock();
    if (!folder || !owner) return;
    // The window's thread is the only one that touches it, and the only one that ends it.
    host.post([alive, folder = *folder] {
      // The lock fails once the OptionsForm has been destroyed, so a late folder is dropped.
      if (auto form = alive.lock())
        (*form)->get<ui::TextBox>("tbScreenshotFolderName").setText(folder);
    });
  });
}

// Every exception is caught, so a failing step never escapes the constructor and the steps after
// it still run.
template <class Step>
void OptionsForm::loadStep(std::string_view prefix, Step step) {
  try {
    step();
  } catch (...) {
    show(std::string(prefix) + describeFailure(std::current_exception(), ""));
  }
}

// owner_ stays 0 until the view calls setOwner, so messages raised while the constructor loads
// have no owner window.
void OptionsForm::show(const std::string& text) {
  host_.platform().dialogs.show({text, "", MessageButtons::Ok, MessageIcon::None, owner_});
}

// The names are moved into apply, and the subscription keeps its own copy of apply. The final
// apply(box) sets the starting state, which is disabled while the box is unchecked. For example,
// checking cbGlobalSL enables nudGlobalSL.
void OptionsForm::enableWhileChecked(std::string_view checkBox, std::vector<std::string> controls) {
  auto& box = form_->get<ui::CheckBox>(checkBox);
  const auto apply = [this, controls = std::move(controls)](const ui::CheckBox& box) {
    for (const std::string& name : controls) form_->get<ui::Control>(name).setEnabled(box.checked());
  };
  box.subscribe([apply](ui::Control& control, ui::Property property) {
    if (property == ui::Property::Checked) apply(static_cast<ui::CheckBox&>(control));
  });
  apply(box);
}

void OptionsForm::connectEnableRules() {
  enableWhileChecked("cbTrailingStop", {"nudTrailingStart", "nudTrailingDistance", "nudTrailingStep"});
  enableWhileChecked("cbBreakEven", {"nudBreakEvenStart", "nudBreakEvenDistance"});
  enableWhileChecked("cbGlobalSL", {"nudGlobalSL"});
  enableWhileChecked("cbGlobalTP", {"nudGlobalTP"});
  // The 8 rows give 24 controls under cbUseShortcuts. A row's own check box is itself gated and
  // does not gate its list or key box.
  std::vector<std::string> bindings;
  for (const ui::ShortcutRow& row : ui::kShortcutRows) {
    bindings.emplace_back(row.checkBox);
    bindings.emplace_back(row.comboBox);
    bindings.emplace_back(row.keyBox);
  }
  enableWhileChecked("cbUseShortcuts", std::move(bindings));
  // Each timed action's check box gates that action's date picker and hour box.
  for (const ui::TimeGroup& group : ui::kTimeGroups)
    enableWhileChecked(group.checkBox, {std::string(group.datePicker), std::string(group.hourBox)});
}

void OptionsForm::loadSlTp() {
  const auto record = host_.sltpRecord().get();
  form_->get<ui::CheckBox>("cbTrailingStop").setChecked(record->TSon);
  loadNumber(form_->get<ui::NumberBox>("nudTrailingStart"), record->TSStart);
  loadNumber(form_->get<ui::NumberBox>("nudTrailingDistance"), record->TSDistance);
  loadNumber(form_->get<ui::NumberBox>("nudTrailingStep"), record->TSStep);
  form_->get<ui::CheckBox>("cbBreakEven").setChecked(record->BEon);
  loadNumber(form_->get<ui::NumberBox>("nudBreakEvenStart"), record->BEStart);
  loadNumber(form_->get<ui::NumberBox>("nudBreakEvenDistance"), record->BEDistance);
  form_->get<ui::CheckBox>("cbGlobalSL").setChecked(record->GlobalSLon);
  // The record stores the global SL and TP as doubles, so they become Decimals for the range check
  // and the box.
  loadNumber(form_->get<ui::NumberBox>("nudGlobalSL"), Decimal::fromDouble(record->GlobalSLValue));
  form_->get<ui::CheckBox>("cbGlobalTP").setChecked(record->GlobalTPon);
  loadNumber(form_->get<ui::NumberBox>("nudGlobalTP"), Decimal::fromDouble(record->GlobalTPValue));
}

void OptionsForm::loadPartialClose() {
  // The rows are loaded first so the grid displays them.
  partialCloseRows_.load(*host_.partialCloseRecord().get());
  partialCloseGrid_.showRows();
}

void OptionsForm::loadShortcuts() {
  const std::vector<ui::Shortcut>& list = host_.shortcuts();
  auto& master = form_->get<ui::CheckBox>("cbUseShortcuts");
  // Position 0 of the list holds the master switch; positions 1 to 8 follow kShortcutRows order. A
  // short list throws at the first missing position, after the earlier rows have loaded.
  master.setChecked(shortcutAt(list, 0).useShortcut);
  for (std::size_t i = 0; i < ui::kShortcutRows.size(); ++i) {
    const ui::ShortcutRow& row = ui::kShortcutRows[i];
    const ui::Shortcut& binding = shortcutAt(list, i + 1);
    form_->get<ui::CheckBox>(row.checkBox).setChecked(binding.useShortcut);
    auto& modifier = form_->get<ui::ComboBox>(row.comboBox);
    // -1 is what Ok stores for a list without a choice, so it loads back as no choice.
    if (binding.specialKey < -1 || binding.specialKey >= static_cast<int>(modifier.items().size()))
      throw std::out_of_range("the modifier code " + std::to_string(binding.specialKey) +
                              " of " + std::string(row.actionName) + " is not one of 0 to " +
                              std::to_string(modifier.items().size() - 1));
    modifier.setSelectedIndex(binding.specialKey);
    form_->get<ui::KeyBox>(row.keyBox).setText(binding.key);
  }
}

void OptionsForm::loadTime() {
  // This is the current moment minus one day, at the same time of day.
  const LocalDateTime yesterday = ui::addDays(host_.platform().clock.localNow(), -1);
  for (std::size_t i = 0; i < ui::kTimeGroups.size(); ++i) {
    const ui::TimeGroup& group = ui::kTimeGroups[i];
    // A fresh copy is read for each group, so a replace made for an earlier group is kept by the
    // later ones.
    TimeManagement record = *host_.timeRecord().get();
    const bool on[] = {record.closeOrdersOn, record.openBuyOn, record.openSellOn};
    const std::string* hour[] = {&record.closeOrdersHour, &record.openBuyHour, &record.openSellHour};
    form_->get<ui::CheckBox>(group.checkBox).setChecked(on[i]);
    // Any stored day earlier than this moment yesterday is moved. At 14:00, even yesterday at
    // 00:00 moves to yesterday at 14:00, and the panel's record is replaced at once.
    if (dayOf(record, i) < yesterday) {
      dayOf(record, i) = yesterday;
      host_.timeRecord().replace(record);
    }
    form_->get<ui::DatePicker>(group.datePicker).setValue(dayOf(record, i));
    form_->get<ui::HourBox>(group.hourBox).setText(*hour[i]);
  }
}

void OptionsForm::loadScreenshot() {
  const ScreenshotManagement& shot = host_.screenshot();
  // Type true selects the window radio and false the chart radio; only one of the two is checked
  // here.
  form_->get<ui::RadioButton>(shot.Type ? "rbScreenshotWindow" : "rbScreenshotChart").setChecked(true);
  form_->get<ui::TextBox>("tbScreenshotFolderName").setText(shot.Path);
  form_->get<ui::TextBox>("tbScreenshotName").setText(shot.Name);
}

void OptionsForm::loadInfo() {
  form_->get<ui::CheckBox>("cbOneClick").setChecked(host_.oneClickTrading());
  form_->get<ui::CheckBox>("cbExecutionInfo").setChecked(host_.getInfoRealization());
  form_->get<ui::CheckBox>("cbErrorInfo").setChecked(host_.infoError());
  form_->get<ui::CheckBox>("cbConvertCFD").setChecked(host_.convertCFD());
}

bool OptionsForm::userFocus(std::string_view control) {
  // Moving to the control already focused skips the check.
  if (control == focused_) return true;
  // Only the control being left is checked, never the target. A control that is not an HourBox is
  // let go without a check.
  if (auto* hour = dynamic_cast<ui::HourBox*>(form_->find(focused_))) {
    if (!ui::isValidHourText(hour->text())) {
      show(std::string(ui::kInvalidHourMessage));
      hour->selectAll();
      return false;
    }
  }
  // The new focus is recorded only after the check has passed, so a refused move leaves focused_
  // on the hour box.
  focused_ = std::string(control);
  return true;
}

void OptionsForm::btnSave_Click() {
  // Moving the focus to the button runs the hour check first, and a click after the window has
  // ended does nothing.
  if (outcome_ != Outcome::Open || !userFocus("btnSave")) return;
  try {
    // A non-empty refusal keeps the window open and saves nothing.
    if (const std::string refused = partialCloseGrid_.refusal(); !refused.empty()) {
      show(refused);
      return;
    }
    save();
  } catch (...) {
    // A failure inside save leaves the window open, but the records replaced before the throw stay
    // replaced.
    show("btnSave_Click: " + describeFailure(std::current_exception(), ""));
    return;
  }
  finish(Outcome::Accepted);
}

void OptionsForm::btnCancel_Click() {
  // Cancel takes the focus too, so a bad hour box blocks Cancel as well; the close box goes
  // straight to finish.
  if (outcome_ != Outcome::Open || !userFocus("btnCancel")) return;
  finish(Outcome::Cancelled);
}

void OptionsForm::finish(Outcome outcome) {
  // A second call returns here, so outcome_ and closed each change only once.
  if (outcome_ != Outcome::Open) return;
  outcome_ = outcome;
  closed.emit();
}

LocalDateTime OptionsForm::dateTimeSetMidnight(const LocalDateTime& dt) { return ui::midnightOf(dt); }

// Writes in this order: SL/TP, partial close, shortcuts, time, notification switches, CFD,
// screenshot, and then the lot recalculation.
void OptionsForm::save() {
  const auto checked = [this](std::string_view name) {
    return form_->get<ui::CheckBox>(name).checked();
  };
  const auto number = [this](std::string_view name) -> const ui::NumberBox& {
    return form_->get<ui::NumberBox>(name);
  };
  // Trailing and break-even values go in as whole numbers; the global SL and TP keep their
  // decimals as doubles.
  host_.sltpRecord().replace(SLTPManagement(
      checked("cbTrailingStop"), wholeValue(number("nudTrailingStart")),
      wholeValue(number("nudTrailingDistance")), wholeValue(number("nudTrailingStep")),
      checked("cbBreakEven"), wholeValue(number("nudBreakEvenStart")),
      wholeValue(number("nudBreakEvenDistance")), checked("cbGlobalSL"),
      number("nudGlobalSL").value().toDouble(), checked("cbGlobalTP"),
      number("nudGlobalTP").value().toDouble()));

  host_.partialCloseRecord().replace(partialCloseRows_.rows());

  // Entry 0 carries the master switch with no modifier and empty key text, matching the position
  // that loadShortcuts reads first.
  std::vector<ui::Shortcut> shortcuts{
      ui::Shortcut(checked("cbUseShortcuts"), "useShortcuts", ui::specialKeys::none, "")};
  for (const ui::ShortcutRow& row : ui::kShortcutRows) {
    // selectedIndex is stored as it is, so a list without a choice saves -1.
    shortcuts.emplace_back(checked(row.checkBox), std::string(row.actionName),
                           form_->get<ui::ComboBox>(row.comboBox).selectedIndex(),
                           form_->get<ui::KeyBox>(row.keyBox).text());
  }
  host_.shortcuts() = std::move(shortcuts);

  const auto day = [this](std::size_t group) {
    // The chosen day is moved to 00:00:00, so the time of day comes from the hour text alone.
    return dateTimeSetMidnight(form_->get<ui::DatePicker>(ui::kTimeGroups[group].datePicker).value());
  };
  const auto hour = [this](std::size_t group) {
    return form_->get<ui::HourBox>(ui::kTimeGroups[group].hourBox).text();
  };
  // The check box names follow kTimeGroups order, the same order as day(0..2) and hour(0..2).
  host_.timeRecord().replace(TimeManagement(
      checked("cbCloseOrders"), day(0), hour(0), checked("cbTimeOpenBuy"), day(1), hour(1),
      checked("cbTimeOpenSell"), day(2), hour(2)));

  host_.setNotificationSwitches(checked("cbOneClick"), checked("cbExecutionInfo"),
                                 checked("cbErrorInfo"));
  host_.setConvertCFD(checked("cbConvertCFD"));

  host_.screenshot() = ScreenshotManagement(
      form_->get<ui::RadioButton>("rbScreenshotWindow").checked(),
      form_->get<ui::TextBox>("tbScreenshotFolderName").text(),
      form_->get<ui::TextBox>("tbScreenshotName").text());

  // One snapshot is copied, so bid, ask and equity all come from the same feed value.
  const FeedData snapshot = host_.feed();
  host_.calculateLotFromRisk(snapshot.bid, snapshot.ask, snapshot.equity);
}

}  // namespace ztm
