#pragma once
// Trailing stop, break-even and global stop loss / take profit, as the host reads them.

#include "settings/SettingsLayout.h"

#include <cstdint>

namespace ztm {

struct SLTPManagement {
  bool TSon = false;
  std::int32_t TSStart = 0;
  std::int32_t TSDistance = 0;
  std::int32_t TSStep = 0;
  bool BEon = false;
  std::int32_t BEStart = 0;
  std::int32_t BEDistance = 0;
  bool GlobalSLon = false;
  double GlobalSLValue = 0;
  bool GlobalTPon = false;
  double GlobalTPValue = 0;

  SLTPManagement() = default;
  SLTPManagement(bool TSon, std::int32_t TSStart, std::int32_t TSDistance, std::int32_t TSStep,
                 bool BEon, std::int32_t BEStart, std::int32_t BEDistance, bool GlobalSLon,
                 double GlobalSLValue, bool GlobalTPon, double GlobalTPValue);

  static SLTPManagement factoryDefaults();
  // From the management list of a set, entries in constructor order.
  static SLTPManagement fromSettings(const SettingsSetReader& set);
  // The management list as a saved set holds it: flags, 32-bit integers, floating values.
  SettingsValue toSettingsList() const;

  friend bool operator==(const SLTPManagement&, const SLTPManagement&) = default;
};

// The value `type` selects (0 the on flag as 1 or 0, then the numbers in field order); 0 for
// any other type. A value is returned whether or not its rule is on.
std::int32_t getTSValue(const SLTPManagement& record, std::int32_t type);
std::int32_t getBEValue(const SLTPManagement& record, std::int32_t type);
double getGlobalSLValue(const SLTPManagement& record, std::int32_t type);
double getGlobalTPValue(const SLTPManagement& record, std::int32_t type);

}  // namespace ztm
