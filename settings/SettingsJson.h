#pragma once
// The settings file: JSON where every leaf names its kind, {"k":"decimal","v":"0.10"}, and
// lists are arrays, so kinds and places survive a write and a read.

#include "settings/SettingsValue.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace ztm {

// The file's bytes are no settings file: not JSON, truncated, wrong shape or a wrong kind.
class SettingsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SettingsDocument {
  SettingsList AllSettingsList;
  SettingsList TicketPartialCloseList;
};

// Nesting deeper than this is refused on reading, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxSettingsDepth = 32;

std::string toJsonText(const SettingsValue& value);
// Throws SettingsFormatError.
SettingsValue fromJsonText(std::string_view text);

// {"version":1,"AllSettingsList":[...],"TicketPartialCloseList":[...]}. Every set and every
// ticket entry is a list; a ticket entry holds 32-bit integers only, the ticket first.
std::string encodeDocument(const SettingsDocument& document);
// Throws SettingsFormatError. A key that is absent reads as an empty list.
SettingsDocument decodeDocument(std::string_view bytes);

}  // namespace ztm
