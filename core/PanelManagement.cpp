// The management values and the partial-close bookkeeping, as the host reads and records them.

#include "core/frmMainForm.h"
#include "management/PartialCloseTickets.h"

#include <stdexcept>

namespace ztm {

// Each getter passes the held management object to the ztm function of the same name, which reads
// the value for `type`.
int frmMainForm::getTSValue(int type) const { return ztm::getTSValue(*sltpManagement.get(), type); }
int frmMainForm::getBEValue(int type) const { return ztm::getBEValue(*sltpManagement.get(), type); }
double frmMainForm::getGlobalSLValue(int type) const {
  return ztm::getGlobalSLValue(*sltpManagement.get(), type);
}
double frmMainForm::getGlobalTPValue(int type) const {
  return ztm::getGlobalTPValue(*sltpManagement.get(), type);
}
std::string frmMainForm::getTimeToCloseBuySell(int type) const {
  return ztm::getTimeToCloseBuySell(*timeManagement.get(), type);
}
std::string frmMainForm::getPartialCloseList() const {
  return ztm::getPartialCloseList(*lPartialClose.get());
}

namespace {
// Turns a missing settings store into a std::logic_error, so the partial-close bookkeeping below
// fails with a message instead of dereferencing null.
SettingsManager& store(const std::shared_ptr<SettingsManager>& manager) {
  if (!manager) throw std::logic_error("the settings store could not be opened");
  return *manager;
}
}  // namespace

void frmMainForm::addCompletedPartialClose(int ticket, int newTicket, int level, bool addLevel) {
  ztm::addCompletedPartialClose(store(settingsManager_), ticket, newTicket, level, addLevel);
}
std::string frmMainForm::getCompletedPartialCloseList(int ticket) const {
  return ztm::getCompletedPartialCloseList(store(settingsManager_), ticket);
}
std::string frmMainForm::getPartialCloseTicketsList() const {
  return ztm::getPartialCloseTicketsList(store(settingsManager_));
}
void frmMainForm::removeTicketFromPartialCloseList(int ticket) {
  ztm::removeTicketFromPartialCloseList(store(settingsManager_), ticket);
}

// The name has its own mutex, as one thread may copy it while another sets it. Returning by value
// hands back a copy taken under the lock.
std::string frmMainForm::getCurrentSettingsName() const {
  std::lock_guard guard(settingsNameMutex_);
  return currentSettingsName_;
}

// Taken by value and moved in, so any copy is made before the lock and only the move happens under
// it.
void frmMainForm::setCurrentSettingsName(std::string name) {
  std::lock_guard guard(settingsNameMutex_);
  currentSettingsName_ = std::move(name);
}

}  // namespace ztm
