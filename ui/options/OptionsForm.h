#pragma once
// The options window's model: it loads the panel's live records into its controls when it is
// built, keeps the enable rules and the hour check, and on Ok replaces the panel's records with
// new ones made from its controls. It never writes the settings store. A view shows the form,
// reports focus changes and clicks, and closes the window once `closed` fires. Everything runs
// on the panel's UI thread.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/controls/Form.h"
#include "ui/controls/Signal.h"
#include "ui/options/OptionsHost.h"
#include "ui/options/PartialCloseGrid.h"
#include "ui/options/PartialCloseRows.h"

#include <memory>
#include <string>
#include <string_view>

namespace ztm {

class OptionsForm {
 public:
  enum class Outcome { Open, Accepted, Cancelled };

  // Builds the controls and loads them from the host step by step: SL/TP, partial close,
  // shortcuts, time, screenshot, info. A failing step is told and stops only itself. Loading
  // moves a timed day that lies more than a day back to this moment yesterday, in the panel
  // too, whatever the window's outcome.
  explicit OptionsForm(OptionsHost& host);
  OptionsForm(const OptionsForm&) = delete;
  OptionsForm& operator=(const OptionsForm&) = delete;

  ui::Form& form() { return *form_; }
  // The window the messages belong to, once the view has made it.
  void setOwner(WindowHandle owner) { owner_ = owner; }
  // The rows the partial-close grid edits; Ok takes the levels from here.
  ui::PartialCloseRows& partialCloseRows() { return partialCloseRows_; }

  // The keyboard focus is to move to `control`. Leaving an hour box whose text is no time of
  // day is refused: the message is shown, the box keeps the focus with its whole text
  // selected, and false is returned. A button click that the refusal stops is not carried out.
  bool userFocus(std::string_view control);
  // The control holding the focus, "" before the view has told of any.
  const std::string& focusedControl() const { return focused_; }

  // Ok (btnSave) and Cancel (btnCancel, also clicked by Escape): each first takes the focus.
  // Ok keeps the window open with a message while a partial-close level cannot be kept.
  void btnSave_Click();
  void btnCancel_Click();
  // The close box: the window goes without changing the panel.
  void closeBox() { finish(Outcome::Cancelled); }
  // "Choose": the system's folder chooser on a worker thread of its own, so the window goes on
  // working; a folder chosen replaces the folder text, unless the window has closed by then.
  void chooseScreenshotFolder();
  Outcome outcome() const { return outcome_; }
  // Fired once, when Ok or a cancel ends the window.
  ui::Signal<> closed;

  // The same date at 00:00:00.
  static LocalDateTime dateTimeSetMidnight(const LocalDateTime& dt);

 private:
  void loadSlTp();
  void loadPartialClose();
  void loadShortcuts();
  void loadTime();
  void loadScreenshot();
  void loadInfo();
  // Runs one loading step; a failure is shown as `prefix` and the description.
  template <class Step>
  void loadStep(std::string_view prefix, Step step);

  void connectEnableRules();
  void enableWhileChecked(std::string_view checkBox, std::vector<std::string> controls);
  void save();
  void finish(Outcome outcome);
  void show(const std::string& text);

  OptionsHost& host_;
  std::unique_ptr<ui::Form> form_;
  ui::PartialCloseRows partialCloseRows_;
  ui::PartialCloseGrid partialCloseGrid_;
  // Gone with the window: a folder chosen afterwards finds no form to write to.
  std::shared_ptr<ui::Form*> alive_;
  std::string focused_;
  Outcome outcome_ = Outcome::Open;
  WindowHandle owner_ = 0;
};

}  // namespace ztm
