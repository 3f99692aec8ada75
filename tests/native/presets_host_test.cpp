// The presets window alone, against a fake host: what it asks the host for, in which order, and
// what a host failure leaves behind.

#include "base/HostContract.h"
#include "settings/SettingsLayout.h"
#include "support/StoreFixture.h"
#include "ui/presets/Presets.h"

#include <gmock/gmock.h>

#include <optional>
#include <stdexcept>
#include <utility>

namespace ztm::testing {
namespace {

using P = SettingsPosition;

// Stands in for the panel: each call the Presets window makes is recorded in a public vector, in
// call order, so a test can check what was asked and in which sequence.
class FakePresetsHost : public PresetsHost {
 public:
  FakePresetsHost(Platform platform, std::shared_ptr<SettingsManager> store)
      : platform_(platform), store_(std::move(store)) {}

  const Platform& platform() const override { return platform_; }
  bool panelTopMost() const override { return true; }
  const std::shared_ptr<SettingsManager>& settingsManager() const override { return store_; }
  // The position is recorded before the failure check, so a failing step still shows last in
  // asked. Columns hands back the value the caller noted; every other position answers "entry N"
  // with N its enum value, e.g. a position whose value is 4 gives "entry 4".
  SettingsValue settingsEntry(SettingsPosition position, const SettingsValue& noted) override {
    asked.push_back(position);
    // An empty failAt never equals a position, so nothing throws until a test sets it.
    if (position == failAt) throw std::runtime_error("no such control");
    if (position == P::Columns) return noted;
    return "entry " + std::to_string(static_cast<int>(position));
  }
  void LoadSettings(std::size_t index) override { loaded.push_back(index); }
  void setCurrentSettingsName(std::string name) override { names.push_back(std::move(name)); }
  void setButtonActionValue(int slot, int value) override { slots.emplace_back(slot, value); }
  // A fixed quote, so the load test can expect exactly 1.1, 1.2 and 5000 to reach
  // calculateLotFromRisk.
  FeedData feed() const override {
    FeedData data;
    data.bid = 1.1;
    data.ask = 1.2;
    data.equity = 5000;
    return data;
  }
  void calculateLotFromRisk(double bid, double ask, double equity) override {
    // One three-entry vector per call, so ElementsAre can compare it with a vector<double>.
    lotsFrom.push_back({bid, ask, equity});
  }

  std::optional<SettingsPosition> failAt;
  std::vector<SettingsPosition> asked;
  std::vector<std::size_t> loaded;
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> slots;
  std::vector<std::vector<double>> lotsFrom;

 private:
  Platform platform_;
  std::shared_ptr<SettingsManager> store_;
};

class PresetsAlone : public StoreFixture {
 protected:
  // The store works on the fixture's file. Saving the defaults first leaves one set there, so a
  // test's own save lands at index 1.
  PresetsAlone() : host_(platform(), SettingsManager::forFile(file_, platform())) {
    auto access = host_.settingsManager()->access();
    access.setDefaultSettings();
    access.Save();
  }
  // A fresh window per call, so each save starts from what the store holds now; the click handler
  // is called directly.
  void save(const std::string& name) {
    Presets presets(host_);
    presets.form().get<ui::TextBox>("tbSaveSettings").setText(name);
    presets.btnSaveSettings_Click();
  }
  // Every set the store holds, as the fixture's reloaded() store returns them.
  SettingsList sets() { return reloaded()->AllSettingsList(); }

  FakePresetsHost host_;
};

TEST_F(PresetsAlone, SaveTakesEveryPanelEntryFromTheHostInTheSetsOrder) {
  save("Mine");

  // Current is not among the positions asked for; the window sets that flag itself, as the checks
  // below show.
  EXPECT_THAT(host_.asked, ::testing::ElementsAre(P::General, P::Tab1, P::Columns, P::Management,
                                                  P::PartialClose, P::Shortcuts, P::Time, P::Tab2,
                                                  P::Info));
  const SettingsList stored = sets();
  ASSERT_EQ(stored.size(), 2u);
  const SettingsSetReader mine(stored[1]);
  EXPECT_EQ(mine.name(), "Mine");
  for (P position : {P::General, P::Tab1, P::Management, P::PartialClose, P::Shortcuts, P::Time,
                     P::Tab2, P::Info}) {
    EXPECT_EQ(stored[1].at(static_cast<std::size_t>(position)),
              SettingsValue("entry " + std::to_string(static_cast<int>(position))));
  }
  // The columns the set in use noted, since the host has no table to read them from.
  EXPECT_EQ(stored[1].at(static_cast<std::size_t>(P::Columns)),
            stored[0].at(static_cast<std::size_t>(P::Columns)));
  // Saving moves the current flag from the old set to the new one.
  EXPECT_EQ(stored[0].at(static_cast<std::size_t>(P::Current)), SettingsValue(false));
  EXPECT_EQ(stored[1].at(static_cast<std::size_t>(P::Current)), SettingsValue(true));
  EXPECT_THAT(host_.names, ::testing::ElementsAre("Mine"));
  // The host gets one settings-changed signal, with value 1.
  EXPECT_THAT(host_.slots, ::testing::ElementsAre(std::pair{kSlotSettingsChanged, 1}));
  EXPECT_TRUE(messages().empty());
}

// The step a failure stopped at is part of the text the trader reports; the store stays as it was.
TEST_F(PresetsAlone, AHostFailureIsToldWithItsStepAndLeavesTheStoreAsItWas) {
  // Each host position is paired with the step number its error text must carry. No position
  // reports step 4, so Management, which follows Columns, gives 5.
  const std::pair<P, int> cases[] = {{P::General, 1},      {P::Tab1, 2},  {P::Columns, 3},
                                     {P::Management, 5},   {P::PartialClose, 6},
                                     {P::Shortcuts, 7},    {P::Time, 8},  {P::Tab2, 9},
                                     {P::Info, 10}};
  // Taken once: every failing case must leave the file byte for byte as it was before the loop.
  const std::string before = readBytes(file_);
  for (const auto& [position, step] : cases) {
    SCOPED_TRACE(static_cast<int>(position));
    host_.failAt = position;
    // Cleared per case, so the emptiness check covers only this save.
    host_.slots.clear();
    save("Mine");
    // The text begins with the handler name, the step number and ", ", e.g. a failure at Columns
    // gives "btnSaveSettings_Click3, ".
    EXPECT_THAT(messages(), ::testing::ElementsAre(::testing::StartsWith(
                                "btnSaveSettings_Click" + std::to_string(step) + ", ")));
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_TRUE(host_.slots.empty());
  }
}

TEST_F(PresetsAlone, LoadAppliesTheChosenSetThroughTheHostAndSizesTheLotsAgain) {
  save("Mine");
  // Forget the save's calls, so only those of the load are checked.
  host_.names.clear();
  host_.slots.clear();
  Presets presets(host_);
  auto& list = presets.form().get<ui::ComboBox>("cmbLoadSettings");
  list.setSelectedIndex(list.indexOf("Default"));
  presets.btnLoad_Click();

  // Default is the first stored set, so loading it asks the host for index 0.
  EXPECT_THAT(host_.loaded, ::testing::ElementsAre(0u));
  EXPECT_THAT(host_.slots, ::testing::ElementsAre(std::pair{kSlotSettingsChanged, 1}));
  // The lots are sized again from the host's feed, passed as bid, ask and equity.
  EXPECT_THAT(host_.lotsFrom, ::testing::ElementsAre(std::vector<double>{1.1, 1.2, 5000}));
}

TEST_F(PresetsAlone, AHostWithoutAStoreCannotOpenTheWindow) {
  FakePresetsHost storeless(platform(), nullptr);
  EXPECT_THROW(Presets{storeless}, std::logic_error);
}

}  // namespace
}  // namespace ztm::testing
