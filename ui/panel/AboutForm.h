#pragma once
// The About box: the product's logo, name, version, the maker's address and notice.

#include "ui/controls/Form.h"

#include <memory>
#include <string_view>

namespace ztm::ui {

// The CMake project's version, as "1.2.3".
std::string_view productVersion();

// Link labels `linkLabel2` (product page) and `linkLabel1` (maker's home page) report clicks
// through their `clicked` signal; what they open is the caller's.
std::unique_ptr<Form> buildAboutForm();

}  // namespace ztm::ui
