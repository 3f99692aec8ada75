#pragma once
// What the options window asks of the panel that opened it, and nothing more. UI thread, but
// for keepAlive and post.

#include "base/FeedData.h"
#include "base/KeepAlive.h"
#include "management/LiveRecord.h"
#include "management/PartialClose.h"
#include "management/SLTPManagement.h"
#include "management/ScreenshotManagement.h"
#include "management/TimeManagement.h"
#include "platform/Platform.h"
#include "ui/panel/Shortcuts.h"

#include <functional>
#include <vector>

namespace ztm {

class OptionsHost {
 public:
  // Watched by the folder chooser's worker.
  virtual const KeepAlive& keepAlive() const = 0;
  virtual const Platform& platform() const = 0;
  // Any thread: runs `work` on the panel's UI thread later; dropped once the panel closes.
  virtual void post(std::function<void()> work) = 0;
  // The window stays on top exactly when the panel does.
  virtual bool panelTopMost() const = 0;

  // The records the window edits; Ok replaces each whole.
  virtual LiveRecord<SLTPManagement>& sltpRecord() = 0;
  virtual LiveRecord<TimeManagement>& timeRecord() = 0;
  virtual LiveRecord<PartialCloseList>& partialCloseRecord() = 0;
  virtual std::vector<ui::Shortcut>& shortcuts() = 0;
  virtual ScreenshotManagement& screenshot() = 0;

  virtual bool oneClickTrading() const = 0;
  virtual bool getInfoRealization() const = 0;
  virtual bool infoError() const = 0;
  virtual void setNotificationSwitches(bool oneClickTrading, bool infoRealization,
                                       bool infoError) = 0;
  virtual bool convertCFD() const = 0;
  virtual void setConvertCFD(bool convert) = 0;

  // After Ok: the lots again from the risk inputs and the latest snapshot.
  virtual FeedData feed() const = 0;
  virtual void calculateLotFromRisk(double bid, double ask, double equity) = 0;

 protected:
  ~OptionsHost() = default;
};

}  // namespace ztm
