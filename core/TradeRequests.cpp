#include "core/TradeRequests.h"

#include "base/Failure.h"

namespace ztm {

// Each worker holds the panel, so the parts it uses stay until the trader has answered.
void TradeRequests::start(std::string text, std::string title, std::vector<SlotWrite> slots) {
  running_.fetch_add(1);
  try {
    platform_.workers.start([panel = keepAlive_.hold(), this, text = std::move(text),
                             title = std::move(title), slots = std::move(slots)] {
      try {
        if (confirm(text, title)) {
          if (life_.closed()) {
            // The advisor that would have read the slots has gone with the panel.
            platform_.dialogs.show(
                {kNothingSent, title, MessageButtons::Ok, MessageIcon::Warning, 0});
          } else {
            for (const SlotWrite& write : slots) {
              if (write.values) {
                commands_.setTradeSlot(write.slot, write.value, write.values);
              } else {
                commands_.setSlot(write.slot, write.value);
              }
            }
          }
        }
      } catch (...) {
        try {
          failures_.show(title, describeFailure(std::current_exception(), title));
        } catch (...) {
          // A worker must not end the process; nothing is left to tell the user with.
        }
      }
      running_.fetch_sub(1);
    });
  } catch (...) {
    running_.fetch_sub(1);
    throw;
  }
}

// Only an explicit Yes trades: a box that could not be shown was never seen by the trader.
bool TradeRequests::confirm(const std::string& text, const std::string& title) {
  if (oneClickTrading_.load()) return true;
  return platform_.dialogs.show({text, title, MessageButtons::YesNo, MessageIcon::Question,
                                 life_.windowHandle()}) == MessageAnswer::Yes;
}

void TradeRequests::showInfo(const std::string& text, const std::string& title, bool error) {
  if (!(error ? infoError_.load() : infoRealization_.load())) return;
  reports_.show({text, title, MessageButtons::Ok, MessageIcon::Information, life_.windowHandle()});
}

void TradeRequests::setSwitches(bool oneClickTrading, bool infoRealization, bool infoError) {
  oneClickTrading_.store(oneClickTrading);
  infoRealization_.store(infoRealization);
  infoError_.store(infoError);
}

}  // namespace ztm
