/*
 * Builds the presets dialog from a design table and carries out Load, Save and Delete against the
 * host's settings store. Each action reads the store again instead of trusting the list. Load and
 * Delete find the chosen set by its list position and fall back to its name. Save assembles the
 * new set on a copy of the store's list and writes it back within one access. After each change
 * the list is refreshed and the host is told through kSlotSettingsChanged.
 */
#include "ui/presets/Presets.h"

#include "base/Failure.h"
#include "base/HostContract.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsLayout.h"
#include "ui/controls/FormTable.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace ztm {

namespace {

using K = ui::ControlKind;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// The form row comes first, then each control with its parent's name and bounds. Fields a row
// leaves out take their defaults.
constexpr ui::design::Row kRows[] = {
    {.name = "Presets", .kind = K::Form, .parent = "", .text = "Presets",
     .bounds = {0, 0, 261, 153}, .flags = ui::design::FixedDialog},
    {.name = "cmbLoadSettings", .kind = K::ComboBox, .parent = "Presets", .text = "",
     .bounds = {20, 26, 121, 21}},
    {.name = "btnLoad", .kind = K::Button, .parent = "Presets", .text = "Load",
     .bounds = {164, 24, 75, 23}},
    {.name = "btnSaveSettings", .kind = K::Button, .parent = "Presets", .text = "Save",
     .bounds = {164, 92, 75, 23}},
    {.name = "tbSaveSettings", .kind = K::TextBox, .parent = "Presets", .text = "",
     .bounds = {20, 92, 121, 20}, .flags = ui::design::TabStop},
    {.name = "btnDelete", .kind = K::Button, .parent = "Presets", .text = "Delete",
     .bounds = {164, 54, 75, 23}},
};
#pragma GCC diagnostic pop


std::string nameOf(const SettingsValue& set) {
  try {
    return SettingsSetReader(set).name();
  } catch (const SettingsReadError&) {
    return "";  // a broken set still gets its line, so the entries keep their positions
  }
}

// A linear scan for the first set with this name; when names repeat, only the first is ever found.
std::optional<std::size_t> findByName(const SettingsList& sets, const std::string& name) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (nameOf(sets[i]) == name) return i;
  }
  return std::nullopt;
}

// Throws std::logic_error when the host has no store. Save's catch-all reports it, and the other
// callers let it propagate.
SettingsManager& storeOf(const PresetsHost& host) {
  if (!host.settingsManager()) throw std::logic_error("the settings store could not be opened");
  return *host.settingsManager();
}

}  // namespace

std::unique_ptr<ui::Form> Presets::buildForm() { return ui::design::buildForm(kRows); }

Presets::Presets(PresetsHost& host) : host_(host), form_(buildForm()) {
  form_->setTopMost(host.panelTopMost());
  cmbLoadSettings_ = &form_->get<ui::ComboBox>("cmbLoadSettings");
  tbSaveSettings_ = &form_->get<ui::TextBox>("tbSaveSettings");
  auto& load = form_->get<ui::Button>("btnLoad");
  auto& save = form_->get<ui::Button>("btnSaveSettings");
  auto& remove = form_->get<ui::Button>("btnDelete");
  load.clicked.connect([this] { btnLoad_Click(); });
  save.clicked.connect([this] { btnSaveSettings_Click(); });
  remove.clicked.connect([this] { btnDelete_Click(); });
  refreshCmbLoadSettingsDatasource();
}

void Presets::refreshCmbLoadSettingsDatasource() {
  const SettingsList sets = storeOf(host_).AllSettingsList();
  std::vector<std::string> names;
  for (const SettingsValue& set : sets) names.push_back(nameOf(set));
  const int selected = sets.empty() ? -1 : static_cast<int>(currentSettingsIndex(sets));
  cmbLoadSettings_->setItems(std::move(names));
  cmbLoadSettings_->setSelectedIndex(selected);
}

std::string Presets::currentName() const {
  const SettingsList sets = storeOf(host_).AllSettingsList();
  return sets.empty() ? "" : nameOf(sets[currentSettingsIndex(sets)]);
}

bool Presets::ask(const std::string& text, const std::string& title) {
  return host_.platform().dialogs.show(
             {text, title, MessageButtons::YesNo, MessageIcon::Question, owner_}) ==
         MessageAnswer::Yes;
}

void Presets::btnLoad_Click() {
  const int selected = cmbLoadSettings_->selectedIndex();
  if (selected < 0) return;
  // The entry's position, unless another panel changed the store since the list was filled.
  const SettingsList sets = storeOf(host_).AllSettingsList();
  const std::string name = cmbLoadSettings_->selectedItem();
  std::size_t at = static_cast<std::size_t>(selected);
  // Example: the list showed B at position 1, but another panel removed the set at 0, so the store
  // now holds B at 0. Position 1 no longer reads B, and the name search finds 0. If no set has the
  // name, the shown position is used as it is.
  if (at >= sets.size() || nameOf(sets[at]) != name) at = findByName(sets, name).value_or(at);
  host_.LoadSettings(at);
  refreshCmbLoadSettingsDatasource();
  // The name is read back after the refresh, so it is the name of the entry the refresh selected.
  host_.setCurrentSettingsName(cmbLoadSettings_->selectedItem());
  host_.setButtonActionValue(kSlotSettingsChanged, 1);
  const FeedData snapshot = host_.feed();
  host_.calculateLotFromRisk(snapshot.bid, snapshot.ask, snapshot.equity);
}

void Presets::btnSaveSettings_Click() {
  // counter stays 0 for failures before the new set is started, such as a missing store or the
  // overwrite question.
  int counter = 0;
  try {
    std::string name = tbSaveSettings_->text();
    if (name.empty()) name = cmbLoadSettings_->selectedItem();
    SettingsManager& store = storeOf(host_);
    // Asked before the store is locked: the host's bookkeeping must not wait for the user.
    const bool exists = findByName(store.AllSettingsList(), name).has_value();
    if (exists && !ask("Settings with the same name already exists. \nDo you want to overwrite them?",
                       "Save settings")) {
      return;
    }
    {
      auto access = store.access();
      // Built on a copy: a failure half way leaves the store, and the set being replaced, as
      // they were.
      SettingsList sets = access.AllSettingsList();
      // These are the column flags settingsEntry falls back on: ten true entries for an empty
      // store, otherwise the Columns entry of the current set.
      const SettingsValue noted =
          sets.empty() ? SettingsValue(SettingsList(10, SettingsValue(true)))
                       : SettingsSetReader(sets[currentSettingsIndex(sets)]).list(
                             SettingsPosition::Columns);
      if (exists) {
        // The name is searched again inside the access, because the set may have gone between the
        // question and this point.
        if (auto old = findByName(sets, name)) sets.erase(sets.begin() + *old);
      }
      using P = SettingsPosition;
      SettingsSetWriter set(name);
      counter = 1;
      // The counter names the step a failure stopped at, in the text the trader reports.
      const auto takeFromPanel = [&](std::initializer_list<P> positions) {
        for (P position : positions) {
          set.set(position, host_.settingsEntry(position, noted));
          ++counter;
        }
      };
      // Example: if reading Tab1 throws, General has already raised counter to 2, so the message
      // starts "btnSaveSettings_Click2".
      takeFromPanel({P::General, P::Tab1, P::Columns});
      // Every set needs a current flag to clear; a set without one fails here, store untouched.
      for (const SettingsValue& other : sets) {
        other.at(static_cast<std::size_t>(P::Current));
      }
      ++counter;
      set.set(P::Current, true);
      takeFromPanel({P::Management, P::PartialClose, P::Shortcuts, P::Time, P::Tab2, P::Info});
      sets.push_back(std::move(set).finish());
      access.AllSettingsList() = std::move(sets);
      // The saved set was appended last, so after the list is replaced the last index is the set
      // just saved.
      access.flagCurrent(access.AllSettingsList().size() - 1);
      access.Save();
    }
    refreshCmbLoadSettingsDatasource();
    cmbLoadSettings_->setSelectedIndex(cmbLoadSettings_->indexOf(name));
    host_.setCurrentSettingsName(name);
    host_.setButtonActionValue(kSlotSettingsChanged, 1);
    ++counter;
  } catch (...) {
    // The message joins the step counter with describeFailure's text, and the store is left as the
    // last completed Save put it.
    host_.platform().dialogs.show(
        {"btnSaveSettings_Click" + std::to_string(counter) + ", " +
             describeFailure(std::current_exception(), "btnSaveSettings_Click"),
         "", MessageButtons::Ok, MessageIcon::None, owner_});
  }
}

void Presets::btnDelete_Click() {
  const int selected = cmbLoadSettings_->selectedIndex();
  if (selected < 0) return;
  const std::string name = cmbLoadSettings_->selectedItem();
  SettingsManager& store = storeOf(host_);
  const auto removeSelected = [&](SettingsList& sets) {
    // The entry's position, unless the store has changed under the list since it was filled.
    std::size_t at = static_cast<std::size_t>(selected);
    if (at >= sets.size() || nameOf(sets[at]) != name) {
      auto found = findByName(sets, name);
      // A name no longer in the store deletes nothing, but the list is still saved and refreshed.
      if (!found) return;
      at = *found;
    }
    sets.erase(sets.begin() + at);
  };
  // The default set gets no question. After the notice it is removed, and setDefaultSettings runs
  // in the same access before saving.
  if (name != kDefaultSettingsName) {
    if (!ask("Do you really want to delete " + name + " presets?", "Delete settings")) return;
    auto access = store.access();
    removeSelected(access.AllSettingsList());
    access.Save();
  } else {
    host_.platform().dialogs.show({"You cannot delete Default presets.", "Delete settings",
                                    MessageButtons::Ok, MessageIcon::Information, owner_});
    auto access = store.access();
    removeSelected(access.AllSettingsList());
    access.setDefaultSettings();
    access.Save();
  }
  refreshCmbLoadSettingsDatasource();
  // The current name is read from the store after the delete, since the deleted set may have been
  // the current one.
  host_.setCurrentSettingsName(currentName());
  host_.setButtonActionValue(kSlotSettingsChanged, 1);
}

}  // namespace ztm
