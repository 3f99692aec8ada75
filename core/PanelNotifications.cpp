// Questions before trading and the host's execution and error reports.

#include "base/Failure.h"
#include "core/frmMainForm.h"

namespace ztm {

// Only an explicit Yes trades: a box that could not be shown was never seen by the trader.
bool frmMainForm::oneClickConfirmationBox(const std::string& text, const std::string& title) {
  if (oneClickTrading_.load()) return true;
  return platform_.dialogs.show({text, title, MessageButtons::YesNo, MessageIcon::Question,
                                 windowHandle()}) == MessageAnswer::Yes;
}

void frmMainForm::showInfo(const std::string& text, const std::string& title, bool error) {
  if (!(error ? infoError_.load() : infoRealization_.load())) return;
  // Neither the host nor the panel waits for the user to read it.
  platform_.workers.start([self = shared_from_this(), text, title] {
    try {
      self->platform_.dialogs.show(
          {text, title, MessageButtons::Ok, MessageIcon::Information, self->windowHandle()});
    } catch (...) {
      try {
        self->showFailure("showInfo",
                          "showInfo: " + describeFailure(std::current_exception(), "showInfo"));
      } catch (...) {
        // A worker must not end the process; nothing is left to tell the user with.
      }
    }
  });
}

void frmMainForm::setNotificationSwitches(bool oneClickTrading, bool infoRealization,
                                          bool infoError) {
  oneClickTrading_.store(oneClickTrading);
  infoRealization_.store(infoRealization);
  infoError_.store(infoError);
}

}  // namespace ztm
