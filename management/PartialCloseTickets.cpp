/*
 * Keeps per-ticket partial-close records in the settings store's ticket list. Each entry is a list
 * whose first item is the position's current ticket and whose remaining items are the levels
 * already closed. Every function opens store.access(), and the two that change the list return the
 * result of Save. Every item is read through whole, so an item of any other kind throws rather
 * than being skipped.
 */
#include "management/PartialCloseTickets.h"

namespace ztm {

namespace {

std::int32_t whole(const SettingsValue& number) {
  // Tickets and levels keep the integer kind they were written with; anything else is damage.
  if (number.kind() != SettingsKind::Int32) {
    throw SettingsReadError("a ticket entry holds a " + std::string(kindName(number.kind())) +
                            " value instead of a 32-bit integer");
  }
  return number.toInt32();
}

SettingsList* findEntry(SettingsList& entries, std::int32_t ticket) {
  for (SettingsValue& entry : entries) {
    // Returns the first match. A non-integer first item in any earlier entry throws and ends the
    // search.
    if (whole(entry.at(0)) == ticket) return &entry.list();
  }
  return nullptr;
}

}  // namespace

bool addCompletedPartialClose(SettingsManager& store, std::int32_t ticket, std::int32_t newTicket,
                              std::int32_t level, bool addLevel) {
  auto access = store.access();
  SettingsList& entries = access.TicketPartialCloseList();
  if (SettingsList* entry = findEntry(entries, ticket)) {
    // The entry is re-keyed to newTicket, so later lookups must use the new ticket. For example,
    // [5,1] with (5, 9, 2, addLevel) becomes [9,1,2].
    entry->front() = newTicket;
    if (addLevel) entry->push_back(level);
  } else {
    SettingsList created{newTicket};
    if (addLevel) created.push_back(level);
    entries.push_back(std::move(created));
  }
  return access.Save();
}

std::string getCompletedPartialCloseList(SettingsManager& store, std::int32_t ticket) {
  auto access = store.access();
  const SettingsList* entry = findEntry(access.TicketPartialCloseList(), ticket);
  std::string text;
  if (!entry) return text;
  // Starts at 1 to skip the ticket itself. Levels [9,1,2] give "1;2".
  for (std::size_t i = 1; i < entry->size(); ++i) {
    if (i > 1) text += ";";
    text += std::to_string(whole((*entry)[i]));
  }
  return text;
}

std::string getPartialCloseTicketsList(SettingsManager& store) {
  auto access = store.access();
  std::string text;
  for (const SettingsValue& entry : access.TicketPartialCloseList()) {
    if (!text.empty()) text += ";";
    text += std::to_string(whole(entry.at(0)));
  }
  return text;
}

bool removeTicketFromPartialCloseList(SettingsManager& store, std::int32_t ticket) {
  auto access = store.access();
  SettingsList& entries = access.TicketPartialCloseList();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (whole(it->at(0)) != ticket) continue;
    entries.erase(it);
    return access.Save();
  }
  // An unknown ticket changes nothing, is not saved and returns false.
  return false;
}

}  // namespace ztm
