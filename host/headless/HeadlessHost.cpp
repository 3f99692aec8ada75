#include "host/headless/HeadlessHost.h"

#include "host/HostEnvironment.h"

namespace ztm::headless {

// Never destroyed: detached UI threads may still be finishing while the process exits.
Environment& environment() {
  static Environment* instance = new Environment;
  return *instance;
}

}  // namespace ztm::headless

namespace ztm {

PanelRegistry& hostRegistry() {
  static PanelRegistry* registry =
      new PanelRegistry(headless::environment().platform(), headless::environment().views);
  return *registry;
}

void keepLibraryLoaded() {}

}  // namespace ztm
