#pragma once

#include "core/ReportBoxes.h"
#include "core/frmMainForm.h"
#include "platform/Platform.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ztm {

// One open (or closed but not yet replaced) panel.
struct FormSet {
  std::shared_ptr<frmMainForm> myForm;  // null while initialize is still building it
  std::unique_ptr<UiThread> oThread;
  std::atomic<bool> isClosed{false};
};

// openPanels: the panels of this process by key.
class PanelRegistry {
 public:
  PanelRegistry(const Platform& platform, PanelViewFactory& views);
  ~PanelRegistry();

  // 1 when the panel exists, -1 when an open panel already has the key.
  int initialize(std::u16string_view instrument, int magic, const PanelArguments& arguments);
  // The key's panel, also a closed one; null without an entry.
  std::shared_ptr<frmMainForm> find(std::u16string_view key) const;

  // An entry as a lookup found it; both null when there was none.
  struct Found {
    std::shared_ptr<FormSet> entry;
    std::shared_ptr<frmMainForm> panel;
  };
  // The entry of the key of `instrument` and `magic`, for as long as the lookup lives. Each host
  // thread keeps what it found last, so the advisor's calls for one chart build no key, take no
  // lock and count no reference until the registry changes.
  class Lookup {
   public:
    Lookup(const PanelRegistry& registry, std::u16string_view instrument, int magic);
    ~Lookup();
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;
    const Found& found() const { return *found_; }

   private:
    const Found* found_ = nullptr;
    Found own_;  // a lookup inside another keeps its own, not the thread's
  };
  std::shared_ptr<frmMainForm> find(std::u16string_view instrument, int magic) const;
  bool checkClose(std::u16string_view instrument, int magic) const;

  const Platform& platform() const { return platform_; }
  // The exports' failure messages, off the host's threads.
  ReportBoxes& failureBoxes() { return failureBoxes_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
  };
  using Map = std::unordered_map<std::u16string, std::shared_ptr<FormSet>, KeyHash, std::equal_to<>>;

  const Platform platform_;
  ReportBoxes failureBoxes_;
  PanelViewFactory& views_;
  // A plain mutex, held for a lookup and a pointer copy: an export takes it only when its thread's
  // remembered lookup is out of date, and a reader-writer lock (winpthreads' in the i686 build)
  // costs several times as much.
  mutable std::mutex mutex_;
  Map openPanels_;
  // Changed, under mutex_, with every change to openPanels_ or to an entry's panel; unique in
  // the process, so a thread's remembered lookup is never taken for another registry's.
  std::atomic<std::uint64_t> generation_;
  void changed();
};

}  // namespace ztm
