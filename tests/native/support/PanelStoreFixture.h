#pragma once
// A panel opened through the exports on a settings store of the test's own.

#include "core/frmMainForm.h"
#include "support/StoreFixture.h"

#include <memory>
#include <string>

namespace ztm::testing {

// A settings set like the factory's, named `name`, whose comment text is its name so that a
// test sees which set a panel applied.
SettingsValue markedSet(const std::string& name, bool current = false);

class PanelStoreFixture : public StoreFixture {
 protected:
  struct Opening {
    std::string settingsName;
    double minLot = 0.01;
    double maxLot = 100;
    bool isTesting = false;
  };

  PanelStoreFixture();

  int open(const Opening& opening, int magic = 1);
  int open(int magic = 1) { return open(Opening{}, magic); }
  std::shared_ptr<frmMainForm> panel(int magic = 1) const;
  void close(int magic = 1);
  // Runs `work` on the panel's UI thread and waits for it.
  void onUiThread(const std::function<void(frmMainForm&)>& work, int magic = 1);

  // Writes `sets` to the test's store file as another panel would.
  void storeSets(SettingsList sets);
  // The sets as the file holds them now.
  SettingsList storedSets();
  std::vector<bool> currentFlags();
  std::vector<std::string> storedNames();

 private:
  std::u16string symbol_;
};

}  // namespace ztm::testing
