#pragma once

#include "core/frmMainForm.h"

#include <future>
#include <memory>

namespace ztm::bench {

// Runs `work` on the panel's UI thread and waits for it.
template <class Work>
void onUi(frmMainForm& panel, Work work) {
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  panel.post([done, work = std::move(work)]() mutable {
    work();
    done->set_value();
  });
  finished.wait();
}

}  // namespace ztm::bench
