#pragma once

#include <memory>

namespace ztm {

// A keep-alive handle on an owner shared by std::shared_ptr (the panel). Its parts and windows
// live exactly as long as the owner. Work they hand to another thread holds the owner (a worker
// that must finish) or watches it (UI work, dropped once the owner has gone), so nothing is
// reached after its owner has gone.
class KeepAlive {
 public:
  // Throws std::bad_weak_ptr when the owner is not owned by a std::shared_ptr.
  virtual std::shared_ptr<const void> hold() const = 0;
  virtual std::weak_ptr<const void> watch() const = 0;

 protected:
  ~KeepAlive() = default;
};

}  // namespace ztm
