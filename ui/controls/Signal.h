#pragma once
// An event with no state of its own, for what the user did (a click, a key) rather than a
// property that changed.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ztm::ui {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  int connect(Handler handler) {
    std::lock_guard guard(mutex_);
    auto next = std::make_shared<Handlers>(*handlers_);
    int id = ++lastId_;
    next->emplace_back(id, std::move(handler));
    handlers_ = std::move(next);
    return id;
  }

  void disconnect(int id) {
    std::lock_guard guard(mutex_);
    auto next = std::make_shared<Handlers>(*handlers_);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    handlers_ = std::move(next);
  }

  // Handlers run on the calling thread without the lock, so one may connect or disconnect.
  void emit(Args... args) const {
    std::shared_ptr<const Handlers> handlers;
    {
      std::lock_guard guard(mutex_);
      handlers = handlers_;
    }
    for (const auto& entry : *handlers) entry.second(args...);
  }

 private:
  using Handlers = std::vector<std::pair<int, Handler>>;
  mutable std::mutex mutex_;
  std::shared_ptr<const Handlers> handlers_ = std::make_shared<Handlers>();
  int lastId_ = 0;
};

}  // namespace ztm::ui
