#pragma once
// Per position, the partial-close levels the host has already carried out. Kept in the store's
// TicketPartialCloseList and written to the file at once on every change.

#include "settings/SettingsManager.h"

#include <cstdint>
#include <string>

namespace ztm {

// Moves the first entry of `ticket` to `newTicket`, appending `level` when `addLevel`; with no
// such entry, appends a new one. Saves; false when the save failed (the user has been told and
// the change stays in memory for the next save).
bool addCompletedPartialClose(SettingsManager& store, std::int32_t ticket, std::int32_t newTicket,
                              std::int32_t level, bool addLevel);
// The levels done for the first entry of `ticket`, joined by ";"; "" when none.
std::string getCompletedPartialCloseList(SettingsManager& store, std::int32_t ticket);
// The ticket of every entry, in order, joined by ";".
std::string getPartialCloseTicketsList(SettingsManager& store);
// Removes the first entry of `ticket` and saves; false, without saving, when there is none
// (or when the save failed).
bool removeTicketFromPartialCloseList(SettingsManager& store, std::int32_t ticket);

}  // namespace ztm
