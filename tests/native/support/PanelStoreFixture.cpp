/*
 * Opens panels through the same exports as HostFixture, on the folder and settings file that
 * StoreFixture prepares. The settings name, lot limits and testing flag come from Opening. The
 * store file is read and written through new SettingsManager objects built on that file, as
 * another panel would see it. onUiThread posts work to the panel and waits for it with drainUi.
 * markedSet builds default sets that tests can tell apart by name and by the current flag.
 */
#include "support/PanelStoreFixture.h"

#include "base/Utf.h"
#include "core/PanelKey.h"
#include "host/HostApi.h"
#include "host/HostEnvironment.h"
#include "settings/SettingsDefaults.h"
#include "support/HostFixture.h"

namespace ztm::testing {

SettingsValue markedSet(const std::string& name, bool current) {
  // The build time matches the local clock that StoreFixture sets.
  SettingsValue set = buildDefaultSettingsSet({2024, 1, 2, 10, 30, 0}, "");
  set.at(0) = name;
  set.at(2).at(25) = true;  // cbComment
  set.at(2).at(26) = name;  // tbComment
  // Index 4 holds the flag that currentFlags reads back, and index 0 holds the name that
  // storedNames reads.
  set.at(4) = current;
  return set;
}

PanelStoreFixture::PanelStoreFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  symbol_ = toUtf16(std::string(info->test_suite_name()) + "." + info->name());
  env().clock.takePauses();
}

int PanelStoreFixture::open(const Opening& o, int magic) {
  const std::u16string name = toUtf16(o.settingsName);
  // The UTF-16 name is kept in a local variable so its pointer stays valid for the whole call.
  return initialize(symbol_.c_str(), magic, 5, 0.00001, o.minLot, o.maxLot, o.isTesting ? 1 : 0,
                    1.0, 0, name.c_str(), 1.1, 1.1002, 1000);
}

std::shared_ptr<frmMainForm> PanelStoreFixture::panel(int magic) const {
  PanelKey key(symbol_, magic);
  return hostRegistry().find(key.view());
}

void PanelStoreFixture::close(int magic) {
  closeWindow(symbol_.c_str(), magic);
  EXPECT_TRUE(checkClose(symbol_.c_str(), magic));
}

void PanelStoreFixture::onUiThread(const std::function<void(frmMainForm&)>& work, int magic) {
  auto p = panel(magic);
  ASSERT_TRUE(p);
  // The lambda holds its own copy of the shared pointer, so the panel object outlives the posted
  // work even if the registry drops it.
  p->post([p, work] { work(*p); });
  drainUi(*p);
}

void PanelStoreFixture::storeSets(SettingsList sets) {
  // Read first, so that the save replaces what the file holds instead of merging with it.
  auto store = reloaded();
  store->setAllSettingsList(std::move(sets));
  // ASSERT_TRUE ends this void helper at once when Save fails, so the caller's later steps run
  // only on a saved file.
  ASSERT_TRUE(store->Save());
}

SettingsList PanelStoreFixture::storedSets() { return reloaded()->AllSettingsList(); }

std::vector<bool> PanelStoreFixture::currentFlags() {
  std::vector<bool> flags;
  for (const auto& set : storedSets()) flags.push_back(set.at(4).toFlag());
  return flags;
}

std::vector<std::string> PanelStoreFixture::storedNames() {
  std::vector<std::string> names;
  for (const auto& set : storedSets()) names.push_back(set.at(0).toText());
  return names;
}

}  // namespace ztm::testing
