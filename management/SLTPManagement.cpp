/*
 * Holds the trailing-stop, break-even and global stop-loss/take-profit settings, moves them to and
 * from the management list of a saved set, and reads single values out for the host. The list
 * order is the constructor's parameter order, which the fromSettings indices and toSettingsList
 * both follow.
 */
#include "management/SLTPManagement.h"

namespace ztm {

SLTPManagement::SLTPManagement(bool TSon, std::int32_t TSStart, std::int32_t TSDistance,
                               std::int32_t TSStep, bool BEon, std::int32_t BEStart,
                               std::int32_t BEDistance, bool GlobalSLon, double GlobalSLValue,
                               bool GlobalTPon, double GlobalTPValue)
    : TSon(TSon),
      TSStart(TSStart),
      TSDistance(TSDistance),
      TSStep(TSStep),
      BEon(BEon),
      BEStart(BEStart),
      BEDistance(BEDistance),
      GlobalSLon(GlobalSLon),
      GlobalSLValue(GlobalSLValue),
      GlobalTPon(GlobalTPon),
      GlobalTPValue(GlobalTPValue) {}

SLTPManagement SLTPManagement::factoryDefaults() {
  // In field order: trailing stop off, start 100, distance 100, step 1; break-even off, start 50,
  // distance 0; global stop loss off at -100.0; global take profit off at 100.0.
  return {false, 100, 100, 1, false, 50, 0, false, -100.0, false, 100.0};
}

SLTPManagement SLTPManagement::fromSettings(const SettingsSetReader& set) {
  constexpr auto at = SettingsPosition::Management;
  // Index i reads the i-th constructor parameter, so index 7 is GlobalSLon and index 8 its
  // floating value.
  return {set.flag(at, 0),     set.integer(at, 1), set.integer(at, 2),  set.integer(at, 3),
          set.flag(at, 4),     set.integer(at, 5), set.integer(at, 6),  set.flag(at, 7),
          set.floating(at, 8), set.flag(at, 9),    set.floating(at, 10)};
}

SettingsValue SLTPManagement::toSettingsList() const {
  // Written in the same order fromSettings reads by index, so a record saved here comes back with
  // equal fields.
  return SettingsList{TSon, TSStart, TSDistance, TSStep, BEon, BEStart, BEDistance,
                      GlobalSLon, GlobalSLValue, GlobalTPon, GlobalTPValue};
}

// Types 1 to 3 are TSStart, TSDistance and TSStep; a negative or larger type gives 0, the same as
// a switched-off flag.
std::int32_t getTSValue(const SLTPManagement& record, std::int32_t type) {
  switch (type) {
    case 0: return record.TSon ? 1 : 0;
    case 1: return record.TSStart;
    case 2: return record.TSDistance;
    case 3: return record.TSStep;
    default: return 0;
  }
}

// Break-even has no step, so type 3 already falls to 0.
std::int32_t getBEValue(const SLTPManagement& record, std::int32_t type) {
  switch (type) {
    case 0: return record.BEon ? 1 : 0;
    case 1: return record.BEStart;
    case 2: return record.BEDistance;
    default: return 0;
  }
}

// The flag comes back as 1.0 or 0.0 so that both types share one double result.
double getGlobalSLValue(const SLTPManagement& record, std::int32_t type) {
  switch (type) {
    case 0: return record.GlobalSLon ? 1.0 : 0.0;
    case 1: return record.GlobalSLValue;
    default: return 0.0;
  }
}

double getGlobalTPValue(const SLTPManagement& record, std::int32_t type) {
  switch (type) {
    case 0: return record.GlobalTPon ? 1.0 : 0.0;
    case 1: return record.GlobalTPValue;
    default: return 0.0;
  }
}

}  // namespace ztm
