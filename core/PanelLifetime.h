#pragma once

#include <memory>

namespace ztm {

// The panel's parts live exactly as long as the panel. Work a part hands to another thread
// holds the whole panel (a worker that must finish) or watches it (UI work, dropped once the
// panel has gone), so no part is reached after its panel has gone.
class PanelLifetime {
 public:
  // Throws std::bad_weak_ptr when the panel is not owned by a std::shared_ptr.
  virtual std::shared_ptr<const void> hold() const = 0;
  virtual std::weak_ptr<const void> watch() const = 0;

 protected:
  ~PanelLifetime() = default;
};

}  // namespace ztm
