#pragma once

#include "core/ReportBoxes.h"
#include "core/frmMainForm.h"
#include "platform/Platform.h"

#include <atomic>
#include <memory>
#include <shared_mutex>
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
  bool checkClose(std::u16string_view key) const;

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
  mutable std::shared_mutex mutex_;
  Map openPanels_;
};

}  // namespace ztm
