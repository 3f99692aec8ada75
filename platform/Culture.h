#pragma once

#include "base/NumberFormat.h"

#include <string>

namespace ztm {

class Culture {
 public:
  virtual ~Culture() = default;
  // For example "pl-PL" or "en-US".
  virtual std::string name() = 0;
  // How the user's locale writes numbers.
  virtual NumberFormat numberFormat() = 0;
};

}  // namespace ztm
