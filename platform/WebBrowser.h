#pragma once

#include <string>

namespace ztm {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Opens the address in the user's default browser and returns without waiting for it.
  virtual void open(const std::string& address) = 0;
};

}  // namespace ztm
