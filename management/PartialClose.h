#pragma once
// Partial-close levels: the user's list, and the text the host reads from it.

#include "settings/SettingsLayout.h"

#include <string>
#include <vector>

namespace ztm {

struct PartialClose {
  bool isUsed = false;
  // "TP" for levels above 0 points, "SL" otherwise; never handed to the host.
  std::string SLTP;
  double percent = 0;
  double pips = 0;

  PartialClose() = default;
  // Note the order: points before percent.
  PartialClose(bool isUsed, std::string SLTP, double pips, double percent);

  // "True 50 100": the flag, percent and points.
  std::string ToString() const;
  // "100:50" (points, then percent, each as short as it can be written); "" when not in use.
  std::string getMt4StringFormat() const;

  friend bool operator==(const PartialClose&, const PartialClose&) = default;
};

using PartialCloseList = std::vector<PartialClose>;

// Two inactive levels: "TP" at 100 points and "SL" at -100, each closing 50 percent.
PartialCloseList factoryPartialCloses();
// From the partial-close list of a set: one [isUsed, SLTP, pips, percent] list per level.
PartialCloseList partialClosesFromSettings(const SettingsSetReader& set);
SettingsValue partialClosesToSettingsList(const PartialCloseList& levels);

// The active levels' texts joined by ";", "" when none is active.
std::string getPartialCloseList(const PartialCloseList& levels);

}  // namespace ztm
