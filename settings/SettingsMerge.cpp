/*
 * Merges the two settings lists three ways, each with its own key and element rule. Elements of
 * base, mine and theirs are paired by a key plus an occurrence count. mergeLists walks mine in
 * order and asks the element rule what each pairing becomes. It then appends the elements that
 * only theirs has and that base never had. Sets use mergeSet, which merges content and the current
 * flag apart; ticket entries use mergeWhole. takeMyFlags then rewrites every set's flag when this
 * side chose the current set.
 */
#include "settings/SettingsMerge.h"

#include "settings/SettingsLayout.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace ztm {

namespace {

constexpr std::size_t kCurrent = static_cast<std::size_t>(SettingsPosition::Current);

using KeyOf = std::function<std::string(const SettingsValue&)>;
using MergeOne = std::function<std::optional<SettingsValue>(
    const SettingsValue* base, const SettingsValue& mine, const SettingsValue* theirs)>;

// "key#n" for the n-th element with that key, so repeated names or tickets pair up in order.
std::vector<std::string> keysOf(const SettingsList& list, const KeyOf& keyOf) {
  // Counting per key gives repeated keys distinct suffixes: two sets named A become "n:A#0" and
  // "n:A#1". Each pairs with the set of the same occurrence on the other side.
  std::map<std::string, int> seen;
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const SettingsValue& element : list) {
    const std::string key = keyOf(element);
    keys.push_back(key + "#" + std::to_string(seen[key]++));
  }
  return keys;
}

std::map<std::string, const SettingsValue*> byKey(const SettingsList& list, const KeyOf& keyOf) {
  std::map<std::string, const SettingsValue*> index;
  const auto keys = keysOf(list, keyOf);
  for (std::size_t i = 0; i < list.size(); ++i) index.emplace(keys[i], &list[i]);
  return index;
}

const SettingsValue* find(const std::map<std::string, const SettingsValue*>& index,
                          const std::string& key) {
  auto found = index.find(key);
  return found == index.end() ? nullptr : found->second;
}

SettingsList mergeLists(const SettingsList& base, const SettingsList& mine,
                        const SettingsList& theirs, const KeyOf& keyOf, const MergeOne& mergeOne) {
  // Nothing changed here: the file's list, in the file's order.
  if (mine == base) return theirs;
  const auto baseIndex = byKey(base, keyOf);
  const auto theirIndex = byKey(theirs, keyOf);
  const auto mineKeys = keysOf(mine, keyOf);
  const auto theirKeys = keysOf(theirs, keyOf);

  SettingsList result;
  std::set<std::string> mineKeySet(mineKeys.begin(), mineKeys.end());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // A missing pairing in base or theirs passes null. A nullopt from mergeOne drops the element,
    // which is how a deletion on their side carries over.
    auto merged = mergeOne(find(baseIndex, mineKeys[i]), mine[i], find(theirIndex, mineKeys[i]));
    if (merged) result.push_back(std::move(*merged));
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    const std::string& key = theirKeys[i];
    if (mineKeySet.contains(key)) continue;
    const SettingsValue* inBase = find(baseIndex, key);
    // Deleted here: it stays deleted unless they changed it, and then ours (the saving side)
    // still wins.
    if (inBase) continue;
    result.push_back(theirs[i]);
  }
  return result;
}

std::string setKey(const SettingsValue& set) {
  // A set whose first entry is text is keyed by that name. Any other shape gets "?", so malformed
  // sets pair up among themselves in order.
  if (set.isList() && !set.list().empty() && set.list().front().kind() == SettingsKind::Text) {
    return "n:" + set.list().front().toText();
  }
  return "?";
}

std::string ticketKey(const SettingsValue& entry) {
  if (entry.isList() && !entry.list().empty() && entry.list().front().kind() == SettingsKind::Int32) {
    return "t:" + std::to_string(entry.list().front().toInt32());
  }
  return "?";
}

std::optional<SettingsValue> mergeWhole(const SettingsValue* base, const SettingsValue& mine,
                                        const SettingsValue* theirs) {
  // No base means added here; a difference from base means changed here. Mine then wins, even if
  // they changed the element too.
  if (!base || !(*base == mine)) return mine;
  if (theirs) return *theirs;
  return std::nullopt;
}

bool hasFlag(const SettingsValue& set) { return set.isList() && set.size() > kCurrent; }

std::optional<SettingsValue> flagOf(const SettingsValue& set) {
  if (!hasFlag(set)) return std::nullopt;
  return set.list()[kCurrent];
}

// Lists compare entry by entry, skipping the current flag, so flipping a flag alone is not a
// content change.
bool sameContent(const SettingsValue& a, const SettingsValue& b) {
  if (!a.isList() || !b.isList()) return a == b;
  const SettingsList& x = a.list();
  const SettingsList& y = b.list();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (i != kCurrent && !(x[i] == y[i])) return false;
  }
  return true;
}

std::optional<SettingsValue> mergeSet(const SettingsValue* base, const SettingsValue& mine,
                                      const SettingsValue* theirs) {
  if (!base) return mine;
  const bool contentChanged = !sameContent(mine, *base);
  const bool flagChanged = flagOf(mine) != flagOf(*base);
  if (!theirs) {
    if (contentChanged) return mine;
    // Made current here after they deleted it: in use here, so kept.
    const auto flag = flagOf(mine);
    // Only a Flag-kind entry that reads true keeps a set they deleted; a flag changed to false
    // does not.
    if (flagChanged && flag && flag->kind() == SettingsKind::Flag && flag->toFlag()) return mine;
    return std::nullopt;
  }
  // Example: mine only switched its flag while they edited a field. The result has their fields
  // with my flag.
  SettingsValue merged = contentChanged ? mine : *theirs;
  const auto flag = flagChanged ? flagOf(mine) : flagOf(*theirs);
  if (flag && hasFlag(merged)) merged.list()[kCurrent] = *flag;
  return merged;
}

// Paired by the same name keys, each flagged set takes its counterpart's flag from mine. A set
// that mine lacks, or whose counterpart has no flag, becomes false.
void takeMyFlags(SettingsList& merged, const SettingsList& mine) {
  const auto mineIndex = byKey(mine, setKey);
  const auto keys = keysOf(merged, setKey);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (!hasFlag(merged[i])) continue;
    const SettingsValue* own = find(mineIndex, keys[i]);
    const auto flag = own ? flagOf(*own) : std::nullopt;
    merged[i].list()[kCurrent] = flag ? *flag : SettingsValue(false);
  }
}

}  // namespace

SettingsDocument mergeSettings(const SettingsDocument& base, const SettingsDocument& mine,
                               const SettingsDocument& theirs, bool mineChoseCurrent) {
  SettingsList sets = mergeLists(base.AllSettingsList, mine.AllSettingsList,
                                 theirs.AllSettingsList, setKey, mergeSet);
  // Runs after the list merge, so it overwrites every flag that mergeSet took from either side.
  if (mineChoseCurrent) takeMyFlags(sets, mine.AllSettingsList);
  return {
      std::move(sets),
      mergeLists(base.TicketPartialCloseList, mine.TicketPartialCloseList,
                 theirs.TicketPartialCloseList, ticketKey, mergeWhole),
      // Never changed here: the file's, as it last was.
      theirs.version,
      theirs.otherKeys,
  };
}

}  // namespace ztm
