/*
 * Records what a panel would show instead of drawing it: each view writes its title, modal form
 * states and table windows into the shared HeadlessPanelViews under its mutex, and tests read or
 * act on them through that registry. A simulated close box posts the work onto the panel's UI
 * loop, where close runs the panel's closing step and quits the loop. The destructor drops the
 * view's entries so the registry holds no pointer to a destroyed view.
 */
#include "core/headless/HeadlessPanelView.h"

#include "core/frmMainForm.h"
#include "ui/controls/Form.h"

namespace ztm::headless {

HeadlessPanelView::HeadlessPanelView(frmMainForm& panel, UiLoop& loop, HeadlessPanelViews& views)
    : panel_(panel), loop_(loop), views_(views) {}

HeadlessPanelView::~HeadlessPanelView() {
  std::lock_guard guard(views_.mutex_);
  std::erase_if(views_.open_, [this](const auto& entry) { return entry.first == this; });
  std::erase_if(views_.tables_, [this](const auto& table) { return table.view == this; });
}

void HeadlessPanelView::openTable(ui::Form& form, std::function<void()> closeBox) {
  std::lock_guard guard(views_.mutex_);
  views_.tables_.push_back({this, &form, std::move(closeBox)});
}

void HeadlessPanelView::closeTable() {
  std::lock_guard guard(views_.mutex_);
  std::erase_if(views_.tables_, [this](const auto& table) { return table.view == this; });
}

WindowHandle HeadlessPanelView::tableHandle() const {
  std::lock_guard guard(views_.mutex_);
  for (const auto& table : views_.tables_) {
    // Any table entry of this view gives the fixed table handle; 0 means no table is open.
    if (table.view == this) return kTableWindowHandle;
  }
  return 0;
}

void HeadlessPanelView::show() {
  std::lock_guard guard(views_.mutex_);
  // titles_ keeps every shown title for good, while open_ loses the entry when the view is
  // destroyed.
  views_.titles_.push_back(title_);
  views_.open_.emplace_back(this, title_);
}

void HeadlessPanelView::close() {
  // A second close, such as two posted user closes, does not run the closing step or quit the loop
  // again.
  if (closed_) return;
  closed_ = true;
  panel_.closingStep();
  loop_.quit();
}

void HeadlessPanelView::showModal(ui::Form& form,
                                  const std::function<void(WindowHandle)>& opened) {
  if (opened) opened(kModalWindowHandle);
  std::function<void(ui::Form&)> user;
  {
    std::lock_guard guard(views_.mutex_);
    views_.modalForms_.push_back(form.toString());
    // The callback is copied under the lock and called outside it, so it may call back into the
    // registry without deadlocking on the mutex.
    user = views_.modalUser_;
  }
  if (user) user(form);
}

std::unique_ptr<PanelView> HeadlessPanelViews::create(frmMainForm& panel, UiLoop& loop) {
  return std::make_unique<HeadlessPanelView>(panel, loop, *this);
}

std::vector<std::string> HeadlessPanelViews::shownTitles() {
  std::lock_guard guard(mutex_);
  return titles_;
}

bool HeadlessPanelViews::userClose(const std::string& title) {
  std::lock_guard guard(mutex_);
  for (auto& [view, viewTitle] : open_) {
    if (viewTitle != title) continue;
    // Runs inside the loop, before the view is destroyed after the loop ends.
    view->loop_.post([view = view] { view->close(); });
    return true;
  }
  return false;
}

std::vector<std::string> HeadlessPanelViews::openTables() {
  std::lock_guard guard(mutex_);
  std::vector<std::string> titles;
  for (const Table& table : tables_) titles.push_back(table.form->text());
  return titles;
}

bool HeadlessPanelViews::userCloseTable(const std::string& title) {
  std::lock_guard guard(mutex_);
  for (const Table& table : tables_) {
    if (table.form->text() != title) continue;
    // Posted rather than called, so the close box runs on the panel's own loop thread.
    table.view->loop_.post(table.closeBox);
    return true;
  }
  return false;
}

std::vector<std::string> HeadlessPanelViews::takeModalForms() {
  std::lock_guard guard(mutex_);
  return std::exchange(modalForms_, {});
}

void HeadlessPanelViews::whileModal(std::function<void(ui::Form&)> user) {
  std::lock_guard guard(mutex_);
  modalUser_ = std::move(user);
}

}  // namespace ztm::headless
