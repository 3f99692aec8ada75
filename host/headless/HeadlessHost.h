#pragma once
// The native programs' host: the exports on the headless platform, with headless panel views.

#include "platform/headless/HeadlessPlatform.h"
#include "core/headless/HeadlessPanelView.h"

namespace ztm::headless {

// The process's headless platform and views, which the exports use in native builds.
struct Environment : HeadlessPlatform {
  HeadlessPanelViews views;
};
Environment& environment();

}  // namespace ztm::headless
