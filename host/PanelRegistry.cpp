#include "host/PanelRegistry.h"

#include "base/Utf.h"
#include "core/PanelKey.h"

#include <vector>

namespace ztm {

namespace {
// A fault at every tick of several charts' advisors shows this many boxes, then a count.
constexpr int kOpenFailureBoxes = 3;

std::atomic<std::uint64_t> lastGeneration{0};

// References a thread let go of where a panel must not be destroyed (its end, under the loader
// lock, where the entry's UI thread could not be waited for); dropped by the next initialize.
// Never destroyed: threads may end after the library's statics are gone.
auto* releasedMutex = new std::mutex;
auto* released = new std::vector<std::shared_ptr<const void>>;

void release(std::shared_ptr<const void> reference) {
  if (!reference) return;
  std::lock_guard guard(*releasedMutex);
  released->push_back(std::move(reference));
}

void dropReleased() {
  std::vector<std::shared_ptr<const void>> dropped;
  {
    std::lock_guard guard(*releasedMutex);
    dropped.swap(*released);
  }
}

// What this thread's last lookup by instrument and magic found, held so that the next call for
// the same chart takes no lock and counts no reference.
struct LastFound {
  const PanelRegistry* registry = nullptr;
  std::uint64_t generation = 0;
  std::u16string instrument;
  int magic = 0;
  PanelRegistry::Found found;

  ~LastFound() {
    release(std::move(found.entry));
    release(std::move(found.panel));
  }
};
thread_local LastFound lastFound;
// Exports of this thread under way: one inside another (from a box's message loop) must not
// replace what the outer one is using.
thread_local int lookupsInUse = 0;

}  // namespace

PanelRegistry::PanelRegistry(const Platform& platform, PanelViewFactory& views)
    : platform_(platform), failureBoxes_(platform.dialogs, platform.workers, kOpenFailureBoxes),
      views_(views), generation_(++lastGeneration) {}

void PanelRegistry::changed() { generation_.store(++lastGeneration, std::memory_order_release); }

PanelRegistry::~PanelRegistry() = default;

int PanelRegistry::initialize(std::u16string_view instrument, int magic,
                              const PanelArguments& arguments) {
  dropReleased();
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
    changed();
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
      changed();
    }
    auto thread = platform_.uiThreads.start([panel](UiLoop& loop) { panel->showMyForm(loop); });
    panel->attachLoop(thread->loop());
    std::unique_lock guard(mutex_);
    entry->oThread = std::move(thread);
  } catch (...) {
    std::unique_lock guard(mutex_);
    auto it = openPanels_.find(key.view());
    if (it != openPanels_.end() && it->second == entry && !entry->myForm) {
      openPanels_.erase(it);
      changed();
    }
    throw;
  }
  return 1;
}

std::shared_ptr<frmMainForm> PanelRegistry::find(std::u16string_view key) const {
  std::lock_guard guard(mutex_);
  auto it = openPanels_.find(key);
  return it == openPanels_.end() ? nullptr : it->second->myForm;
}

PanelRegistry::Lookup::Lookup(const PanelRegistry& registry, std::u16string_view instrument,
                              int magic) {
  ++lookupsInUse;
  LastFound& last = lastFound;
  if (last.registry == &registry && last.magic == magic &&
      last.generation == registry.generation_.load(std::memory_order_acquire) &&
      last.instrument == instrument) {
    found_ = &last.found;
    return;
  }
  PanelKey key(instrument, magic);
  Found found;
  std::uint64_t generation = 0;
  {
    std::lock_guard guard(registry.mutex_);
    if (auto it = registry.openPanels_.find(key.view()); it != registry.openPanels_.end()) {
      found = {it->second, it->second->myForm};
    }
    generation = registry.generation_.load(std::memory_order_relaxed);
  }
  if (lookupsInUse > 1) {
    own_ = std::move(found);
    found_ = &own_;
    return;
  }
  last.registry = &registry;
  last.generation = generation;
  last.instrument.assign(instrument);
  last.magic = magic;
  last.found = std::move(found);
  found_ = &last.found;
}

PanelRegistry::Lookup::~Lookup() { --lookupsInUse; }

std::shared_ptr<frmMainForm> PanelRegistry::find(std::u16string_view instrument, int magic) const {
  return Lookup(*this, instrument, magic).found().panel;
}

bool PanelRegistry::checkClose(std::u16string_view instrument, int magic) const {
  Lookup lookup(*this, instrument, magic);
  const auto& entry = lookup.found().entry;
  return entry && entry->isClosed.load();
}

}  // namespace ztm
