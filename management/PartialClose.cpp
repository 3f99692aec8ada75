/*
 * Converts partial-close levels between the settings list, the user-facing "True 50 100" text and
 * the host's "points:percent" text, each number written in the host's number format. Reading a set
 * rebuilds each level from its four list items and names the failing level's position in any
 * error.
 */
#include "management/PartialClose.h"

#include "base/NumberFormat.h"

namespace ztm {

namespace {

// formatGeneral with the host format keeps every number the host reads in one notation.
std::string hostNumber(double value) { return formatGeneral(value, NumberFormat::hostFormat()); }

}  // namespace

PartialClose::PartialClose(bool isUsed, std::string SLTP, double pips, double percent)
    : isUsed(isUsed), SLTP(std::move(SLTP)), percent(percent), pips(pips) {}

std::string PartialClose::ToString() const {
  return std::string(isUsed ? "True" : "False") + " " + hostNumber(percent) + " " + hostNumber(pips);
}

std::string PartialClose::getMt4StringFormat() const {
  if (!isUsed) return "";
  return hostNumber(pips) + ":" + hostNumber(percent);
}

PartialCloseList factoryPartialCloses() {
  return {PartialClose(false, "TP", 100, 50), PartialClose(false, "SL", -100, 50)};
}

PartialCloseList partialClosesFromSettings(const SettingsSetReader& set) {
  const SettingsValue& levels = set.list(SettingsPosition::PartialClose);
  PartialCloseList result;
  result.reserve(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const SettingsValue& level = levels.list()[i];
    try {
      result.emplace_back(level.at(0).toFlag(), level.at(1).toText(), level.at(2).toDouble(),
                          level.at(3).toDouble());
    } catch (const SettingsReadError& e) {
      // Rethrows with the level's position prefixed, so a bad item names which level of the set
      // failed.
      throw SettingsReadError(settingsPositionText(SettingsPosition::PartialClose, i) + ": " +
                              e.what());
    }
  }
  return result;
}

SettingsValue partialClosesToSettingsList(const PartialCloseList& levels) {
  SettingsList result;
  result.reserve(levels.size());
  for (const PartialClose& level : levels) {
    result.push_back(SettingsList{level.isUsed, level.SLTP, level.pips, level.percent});
  }
  return result;
}

std::string getPartialCloseList(const PartialCloseList& levels) {
  std::string text;
  for (const PartialClose& level : levels) {
    const std::string piece = level.getMt4StringFormat();
    // A separator goes only between two non-empty pieces. For levels [inactive, "100:50",
    // "-100:50"], the result is "100:50;-100:50", with no leading ";".
    if (!text.empty() && !piece.empty()) text += ";";
    text += piece;
  }
  return text;
}

}  // namespace ztm
