#include "host/PanelRegistry.h"

#include "base/Utf.h"
#include "core/PanelKey.h"

namespace ztm {

namespace {
// A fault at every tick of several charts' advisors shows this many boxes, then a count.
constexpr int kOpenFailureBoxes = 3;
}  // namespace

PanelRegistry::PanelRegistry(const Platform& platform, PanelViewFactory& views)
    : platform_(platform), failureBoxes_(platform.dialogs, platform.workers, kOpenFailureBoxes),
      views_(views) {}

PanelRegistry::~PanelRegistry() = default;

int PanelRegistry::initialize(std::u16string_view instrument, int magic,
                              const PanelArguments& arguments) {
  PanelKey key(instrument, magic);
  const std::u16string keyText(key.view());
  auto entry = std::make_shared<FormSet>();
  {
    // Check, replace and reserve in one step; the panel is built outside the lock so other
    // hosts' calls go on meanwhile, and a second initialize for the key sees the reservation.
    std::unique_lock guard(mutex_);
    auto it = openPanels_.find(key.view());
    if (it != openPanels_.end()) {
      if (!it->second->isClosed.load()) {
        guard.unlock();
        platform_.dialogs.show({"Zelvan Trade Manager is already opened on symbol " +
                                    arguments.instrument + " and with magic number " +
                                    std::to_string(magic) +
                                    ".\nPlease select different symbol or magic number.",
                                "", MessageButtons::Ok, MessageIcon::None, 0});
        return -1;
      }
      openPanels_.erase(it);
    }
    openPanels_.emplace(keyText, entry);
  }
  try {
    auto panel = std::make_shared<frmMainForm>(platform_, views_, arguments);
    // This entry, not whatever holds the key by then: a later initialize may have replaced it
    // while this panel still finishes closing.
    panel->onClosed([weak = std::weak_ptr<FormSet>(entry)] {
      if (auto closed = weak.lock()) closed->isClosed.store(true);
    });
    {
      std::unique_lock guard(mutex_);
      entry->myForm = panel;
    }
    auto thread = platform_.uiThreads.start([panel](UiLoop& loop) { panel->showMyForm(loop); });
    panel->attachLoop(thread->loop());
    std::unique_lock guard(mutex_);
    entry->oThread = std::move(thread);
  } catch (...) {
    std::unique_lock guard(mutex_);
    auto it = openPanels_.find(key.view());
    if (it != openPanels_.end() && it->second == entry && !entry->myForm) openPanels_.erase(it);
    throw;
  }
  return 1;
}

std::shared_ptr<frmMainForm> PanelRegistry::find(std::u16string_view key) const {
  std::shared_lock guard(mutex_);
  auto it = openPanels_.find(key);
  return it == openPanels_.end() ? nullptr : it->second->myForm;
}

bool PanelRegistry::checkClose(std::u16string_view key) const {
  std::shared_lock guard(mutex_);
  auto it = openPanels_.find(key);
  return it != openPanels_.end() && it->second->isClosed.load();
}

}  // namespace ztm
