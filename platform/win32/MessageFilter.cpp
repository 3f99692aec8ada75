#include "platform/win32/MessageFilter.h"

#include <algorithm>
#include <vector>

namespace ztm::win32 {

namespace {
// Each UI thread's own windows only.
thread_local std::vector<MessageFilter*> filters;
}  // namespace

MessageFilter::MessageFilter(std::function<bool(MSG&)> filter) : filter_(std::move(filter)) {
  filters.push_back(this);
}

MessageFilter::~MessageFilter() { std::erase(filters, this); }

bool filterMessage(MSG& message) {
  // A filter may end its window, and so itself, while it looks.
  const std::vector<MessageFilter*> current = filters;
  for (MessageFilter* filter : current) {
    if (std::find(filters.begin(), filters.end(), filter) == filters.end()) continue;
    if (filter->filter_(message)) return true;
  }
  return false;
}

}  // namespace ztm::win32
