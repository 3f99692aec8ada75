/*
 * Gives names to the eleven positions of a settings set and checks them as they are accessed.
 * SettingsSetReader keeps a reference to one set, so the set must outlive it; it checks the outer
 * length once at construction and each nested list's kind and minimum length on every access.
 * Conversion failures are rethrown as SettingsReadError prefixed with the position's "[i][j]"
 * text. SettingsSetWriter fills positions in any order and refuses doubles and gaps, and the free
 * functions find a set in a list by name, by current flag, or as the same occurrence of a name
 * across two snapshots.
 */
#include "settings/SettingsLayout.h"

#include <stdexcept>

namespace ztm {

namespace {

std::size_t indexOf(SettingsPosition position) { return static_cast<std::size_t>(position); }

// Adds the position to a conversion error; a missing entry already fails inside entry() with the
// position named.
template <class Read>
auto readAt(const SettingsSetReader& reader, SettingsPosition position, std::size_t entry,
            Read read) {
  const SettingsValue& value = reader.entry(position, entry);
  try {
    return read(value);
  } catch (const SettingsReadError& e) {
    throw SettingsReadError(settingsPositionText(position, entry) + ": " + e.what());
  }
}

}  // namespace

SettingsListLength settingsListLength(SettingsPosition position) {
  switch (position) {
    // Pairs are {full, shortest}: a tab-1 list of 25 entries passes list(), has(Tab1, 24) is true
    // and has(Tab1, 25) is false.
    case SettingsPosition::General: return {7, 7};
    case SettingsPosition::Tab1: return {27, 22};
    case SettingsPosition::Columns: return {10, 10};
    case SettingsPosition::Management: return {11, 11};
    case SettingsPosition::PartialClose: return {0, 0};
    case SettingsPosition::Shortcuts: return {9, 9};
    case SettingsPosition::Time: return {9, 9};
    case SettingsPosition::Tab2: return {44, 36};
    case SettingsPosition::Info: return {7, 3};
    // Name and Current are no lists; they, like anything unnamed, get {0, 0}, so any length
    // passes.
    default: return {0, 0};
  }
}

std::string settingsPositionText(SettingsPosition position, std::size_t entry) {
  return "[" + std::to_string(indexOf(position)) + "][" + std::to_string(entry) + "]";
}

SettingsSetReader::SettingsSetReader(const SettingsValue& set) : set_(set) {
  if (!set.isList()) throw SettingsReadError("the settings set is not a list");
  // Sets longer than 11 are accepted, and their extra positions are never read.
  if (set.size() < kSettingsSetLength) {
    throw SettingsReadError("the settings set has " + std::to_string(set.size()) +
                            " positions instead of 11");
  }
}

std::string SettingsSetReader::name() const {
  try {
    return set_.at(indexOf(SettingsPosition::Name)).toText();
  } catch (const SettingsReadError& e) {
    throw SettingsReadError(std::string("[0]: ") + e.what());
  }
}

bool SettingsSetReader::isCurrent() const {
  try {
    return set_.at(indexOf(SettingsPosition::Current)).toFlag();
  } catch (const SettingsReadError& e) {
    throw SettingsReadError(std::string("[4]: ") + e.what());
  }
}

const SettingsValue& SettingsSetReader::list(SettingsPosition position) const {
  const std::string where = "[" + std::to_string(indexOf(position)) + "]";
  // The constructor ensured at least 11 positions, so every position index is in range here.
  const SettingsValue& value = set_.at(indexOf(position));
  if (!value.isList()) {
    throw SettingsReadError(where + ": a " + std::string(kindName(value.kind())) +
                            " value cannot be read as a list");
  }
  const SettingsListLength length = settingsListLength(position);
  if (value.size() < length.shortest) {
    throw SettingsReadError(where + ": the list has " + std::to_string(value.size()) +
                            " entries, fewer than " + std::to_string(length.shortest));
  }
  return value;
}

bool SettingsSetReader::has(SettingsPosition position, std::size_t entry) const {
  // Goes through list(), so it throws when the list itself is unacceptable instead of answering
  // false.
  return entry < list(position).size();
}

bool SettingsSetReader::has(Tab2ControlIndex entry) const {
  return has(SettingsPosition::Tab2, static_cast<std::size_t>(entry));
}

const SettingsValue& SettingsSetReader::entry(SettingsPosition position, std::size_t entry) const {
  const SettingsValue& nested = list(position);
  if (entry >= nested.size()) {
    throw SettingsReadError(settingsPositionText(position, entry) + " is missing");
  }
  return nested.list()[entry];
}

bool SettingsSetReader::flag(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toFlag(); });
}

std::int32_t SettingsSetReader::integer(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toInt32(); });
}

double SettingsSetReader::floating(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toDouble(); });
}

Decimal SettingsSetReader::decimal(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toDecimal(); });
}

std::string SettingsSetReader::text(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toText(); });
}

LocalDateTime SettingsSetReader::dateTime(SettingsPosition position, std::size_t entry) const {
  return readAt(*this, position, entry, [](const SettingsValue& v) { return v.toDateTime(); });
}

const SettingsValue& SettingsSetReader::entry(Tab2ControlIndex e) const {
  return entry(SettingsPosition::Tab2, static_cast<std::size_t>(e));
}
bool SettingsSetReader::flag(Tab2ControlIndex e) const {
  return flag(SettingsPosition::Tab2, static_cast<std::size_t>(e));
}
std::int32_t SettingsSetReader::integer(Tab2ControlIndex e) const {
  return integer(SettingsPosition::Tab2, static_cast<std::size_t>(e));
}
Decimal SettingsSetReader::decimal(Tab2ControlIndex e) const {
  return decimal(SettingsPosition::Tab2, static_cast<std::size_t>(e));
}
std::string SettingsSetReader::text(Tab2ControlIndex e) const {
  return text(SettingsPosition::Tab2, static_cast<std::size_t>(e));
}

std::size_t settingsIndex(const SettingsList& sets, const std::string& name) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const SettingsValue& set = sets[i];
    // Sets that are no lists or whose first entry is not text are skipped; a result of 0 cannot be
    // told apart from a match at position 0.
    if (!set.isList() || set.list().empty()) continue;
    const SettingsValue& setName = set.list().front();
    if (setName.kind() == SettingsKind::Text && setName.toText() == name) return i;
  }
  return 0;
}

std::size_t currentSettingsIndex(const SettingsList& sets) {
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const SettingsValue& set = sets[i];
    if (!set.isList() || set.size() <= indexOf(SettingsPosition::Current)) continue;
    const SettingsValue& flag = set.list()[indexOf(SettingsPosition::Current)];
    // A flag no reader can convert marks no set current.
    if ((flag.kind() == SettingsKind::Flag || flag.isNumeric()) && flag.toFlag()) return i;
  }
  return 0;
}

namespace {
// A set's name, or nullopt for a set without one (no reader can tell such sets apart).
std::optional<std::string> nameOfSet(const SettingsValue& set) {
  if (!set.isList() || set.list().empty() || set.list().front().kind() != SettingsKind::Text) {
    return std::nullopt;
  }
  return set.list().front().toText();
}
}  // namespace

std::optional<std::size_t> sameSetIn(const SettingsList& now, const SettingsList& then,
                                     std::size_t position) {
  if (position >= then.size()) return std::nullopt;
  const auto name = nameOfSet(then[position]);
  if (!name) return std::nullopt;
  std::size_t occurrence = 0;
  // Counts the earlier sets in `then` with the same name; for then = [A, B, A] and position 2,
  // occurrence is 1, so the second A in `now` is chosen.
  for (std::size_t i = 0; i < position; ++i) occurrence += nameOfSet(then[i]) == name;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // The postfix decrement compares the count before decrementing, so the (occurrence + 1)-th
    // match wins.
    if (nameOfSet(now[i]) == name && occurrence-- == 0) return i;
  }
  return std::nullopt;
}

SettingsSetWriter::SettingsSetWriter(std::string name) {
  // Filling Name here makes a later set(Name) throw as a second write.
  positions_[indexOf(SettingsPosition::Name)] = SettingsValue(std::move(name));
}

SettingsSetWriter& SettingsSetWriter::set(SettingsPosition position, SettingsValue value) {
  // at() throws std::out_of_range for a position outside 0 to 10.
  std::optional<SettingsValue>& slot = positions_.at(indexOf(position));
  if (slot) {
    throw std::logic_error("settings position [" + std::to_string(indexOf(position)) +
                           "] is written twice");
  }
  slot = std::move(value);
  return *this;
}

// Rvalue-qualified because the values are moved out, leaving the writer unusable afterwards.
SettingsValue SettingsSetWriter::finish() && {
  SettingsList set;
  set.reserve(kSettingsSetLength);
  for (std::size_t i = 0; i < kSettingsSetLength; ++i) {
    if (!positions_[i]) {
      throw std::logic_error("settings position [" + std::to_string(i) + "] is not written");
    }
    set.push_back(std::move(*positions_[i]));
  }
  return set;
}

}  // namespace ztm
