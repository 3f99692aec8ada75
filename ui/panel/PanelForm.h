#pragma once
// The panel window's model: every control, page, menu and tool tip at its design values.

#include "ui/controls/Form.h"

#include <memory>

namespace ztm::ui {

// Design client size of the panel window.
inline constexpr int kPanelDesignWidth = 367;
inline constexpr int kPanelDesignHeight = 564;

std::unique_ptr<Form> buildPanelForm();

}  // namespace ztm::ui
