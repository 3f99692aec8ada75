#pragma once
// The positional layout of one settings set, a reader that checks it as it reads, and a writer
// that fills it by position name.

#include "settings/SettingsValue.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace ztm {

enum class SettingsPosition : std::size_t {
  Name = 0,
  General = 1,
  Tab1 = 2,
  Columns = 3,
  Current = 4,
  Management = 5,
  PartialClose = 6,
  Shortcuts = 7,
  Time = 8,
  Tab2 = 9,
  Info = 10,
};
inline constexpr std::size_t kSettingsSetLength = 11;

// Entries of the tab-2 list ("Both sides" page).
enum class Tab2ControlIndex : std::size_t {
  CbPendingSell = 0,
  NudPendingSell = 1,
  CmbPending = 2,
  CbPendingBuy = 3,
  NudPendingBuy = 4,
  NudLotSell = 5,
  NudLotBuy = 6,
  LotModeSell = 7,
  NudRiskSell = 8,
  LotModeBuy = 9,
  NudRiskBuy = 10,
  CbSlSell = 11,
  NudSlSell = 12,
  CmbSl = 13,
  CbSlBuy = 14,
  NudSlBuy = 15,
  CbTpSell = 16,
  NudTpSell = 17,
  CmbTp = 18,
  CbTpBuy = 19,
  NudTpBuy = 20,
  CbSlippageSell = 21,
  NudSlippageSell = 22,
  CbSlippageBuy = 23,
  NudSlippageBuy = 24,
  CbMaxSpreadSell = 25,
  NudMaxSpreadSell = 26,
  CbMaxSpreadBuy = 27,
  NudMaxSpreadBuy = 28,
  ShowPendingPanel = 29,
  ShowLotPanel = 30,
  ShowRiskPanel = 31,
  ShowSlPanel = 32,
  ShowTpPanel = 33,
  ShowSlippagePanel = 34,
  ShowMaxSpreadPanel = 35,
  ShowPreviewPanel = 36,
  CbPreviewSell = 37,
  CbPreviewBuy = 38,
  ShowCommentPanel = 39,
  cbCommentSell = 40,
  tbCommentSell = 41,
  cbCommentBuy = 42,
  tbCommentBuy = 43,
};

// Length of each nested list as written today, and the shortest that earlier versions wrote
// and readers still accept (tab-1 22, tab-2 36, info 3). Longer lists are accepted; entries
// beyond the full length are ignored. The partial-close list has any length (full 0).
struct SettingsListLength {
  std::size_t full;
  std::size_t shortest;
};
SettingsListLength settingsListLength(SettingsPosition position);

// "[2][7]", the notation of a position in messages.
std::string settingsPositionText(SettingsPosition position, std::size_t entry);

// Reads one settings set. Every failure is a SettingsReadError naming the position, so a
// reader that applies a set can report where the set is broken.
class SettingsSetReader {
 public:
  // Throws unless `set` is a list of at least 11 positions.
  explicit SettingsSetReader(const SettingsValue& set);

  std::string name() const;
  bool isCurrent() const;

  // The nested list at `position`; throws when it is no list or shorter than readers accept.
  const SettingsValue& list(SettingsPosition position) const;
  // Whether an accepted list holds `entry`: false for the tail missing from a shorter form.
  bool has(SettingsPosition position, std::size_t entry) const;
  bool has(Tab2ControlIndex entry) const;

  const SettingsValue& entry(SettingsPosition position, std::size_t entry) const;
  bool flag(SettingsPosition position, std::size_t entry) const;
  std::int32_t integer(SettingsPosition position, std::size_t entry) const;
  double floating(SettingsPosition position, std::size_t entry) const;
  Decimal decimal(SettingsPosition position, std::size_t entry) const;
  std::string text(SettingsPosition position, std::size_t entry) const;
  LocalDateTime dateTime(SettingsPosition position, std::size_t entry) const;

  const SettingsValue& entry(Tab2ControlIndex entry) const;
  bool flag(Tab2ControlIndex entry) const;
  std::int32_t integer(Tab2ControlIndex entry) const;
  Decimal decimal(Tab2ControlIndex entry) const;
  std::string text(Tab2ControlIndex entry) const;

 private:
  const SettingsValue& set_;
};

// Builds one settings set by position name: each position set once, the name first, the list
// in the order the file keeps.
class SettingsSetWriter {
 public:
  explicit SettingsSetWriter(std::string name);
  // Throws std::logic_error for the name's position or one set already.
  SettingsSetWriter& set(SettingsPosition position, SettingsValue value);
  // The set; throws std::logic_error naming the first position left unset.
  SettingsValue finish() &&;

 private:
  std::array<std::optional<SettingsValue>, kSettingsSetLength> positions_;
};

// Position of the first set whose name reads as exactly `name`; 0 when none does.
std::size_t settingsIndex(const SettingsList& sets, const std::string& name);
// Position of the first set whose current flag reads true; 0 when none does.
std::size_t currentSettingsIndex(const SettingsList& sets);
// Where the set at `position` of `then` is in `now`, after other panels or processes added,
// deleted or reordered sets: the same occurrence of the same name. None when it is gone.
std::optional<std::size_t> sameSetIn(const SettingsList& now, const SettingsList& then,
                                     std::size_t position);

}  // namespace ztm
