#pragma once
// What the presets window asks of the panel that opened it, and nothing more. UI thread.

#include "base/FeedData.h"
#include "platform/Platform.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsManager.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ztm {

class PresetsHost {
 public:
  virtual const Platform& platform() const = 0;
  // The window stays on top exactly when the panel does.
  virtual bool panelTopMost() const = 0;
  // Null when the store could not be opened.
  virtual const std::shared_ptr<SettingsManager>& settingsManager() const = 0;

  // Entry `position` of a set saved from the panel as it stands: every entry but the name and
  // the current flag, which are the window's. Without the order table the column flags are
  // `notedColumns`, entry by entry. Throws std::invalid_argument for the window's entries.
  virtual SettingsValue settingsEntry(SettingsPosition position,
                                      const SettingsValue& notedColumns) = 0;
  // Applies store set `index` to the panel.
  virtual void LoadSettings(std::size_t index) = 0;
  virtual void setCurrentSettingsName(std::string name) = 0;
  // Tells the advisor through its slot that the settings changed.
  virtual void setButtonActionValue(int slot, int value) = 0;

  // After a load: the lots again from the risk inputs and the latest snapshot.
  virtual FeedData feed() const = 0;
  virtual void calculateLotFromRisk(double bid, double ask, double equity) = 0;

 protected:
  ~PresetsHost() = default;
};

}  // namespace ztm
