#pragma once

#include "platform/Dialogs.h"

namespace ztm {

// Makes a panel (and its order table, 0 while it has no window) a child of the chart window the
// host gave, and top-level again. Problems are told to the user, never thrown.
class WindowPinning {
 public:
  virtual ~WindowPinning() = default;
  // The panel at the chart's top-left corner, the table right under it.
  virtual void pinWindows(WindowHandle panel, WindowHandle table, WindowHandle chart) = 0;
  // One window (the table) at the chart's left edge, right under `above` (the panel).
  virtual void pinBelow(WindowHandle window, WindowHandle above, WindowHandle chart) = 0;
  // Both back to top-level windows, left about where they are on the screen.
  virtual void unpinWindows(WindowHandle panel, WindowHandle table) = 0;
};

}  // namespace ztm
