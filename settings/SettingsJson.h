#pragma once
// The settings file: JSON where every leaf names its kind, {"k":"decimal","v":"0.10"}, and
// lists are arrays, so kinds and places survive a write and a read.

#include "settings/SettingsValue.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ztm {

// The file's bytes are no settings file: not JSON, truncated, wrong shape or a wrong kind.
class SettingsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose version is newer than this build's and whose content this build cannot keep
// whole. It is no damaged file: it must be neither moved aside nor overwritten.
class SettingsFromNewerBuildError : public SettingsFormatError {
 public:
  using SettingsFormatError::SettingsFormatError;
};

// The version this build writes. A newer build may add keys and leaf kinds; readers keep both
// as they found them.
inline constexpr int kSettingsFormatVersion = 1;

struct SettingsDocument {
  SettingsList AllSettingsList;
  SettingsList TicketPartialCloseList;
  // The file's version; a save writes the newer of it and this build's.
  int version = kSettingsFormatVersion;
  // Top-level keys this build does not know, each as its JSON text, written back unchanged.
  std::map<std::string, std::string> otherKeys;
};

// Nesting deeper than this is refused on reading, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxSettingsDepth = 32;

std::string toJsonText(const SettingsValue& value);
// Throws SettingsFormatError.
SettingsValue fromJsonText(std::string_view text);

// {"AllSettingsList":[...],"TicketPartialCloseList":[...],...,"version":1}. Every set and
// every ticket entry is a list; a ticket entry holds 32-bit integers only, the ticket first.
std::string encodeDocument(const SettingsDocument& document);
// Throws SettingsFormatError (SettingsFromNewerBuildError for a newer file it cannot keep
// whole). A key that is absent reads as an empty list; no version is version 1. A leaf of an
// unknown kind reads as UnknownLeaf; in a file of a newer version so does any leaf that is not
// of the form this build writes.
SettingsDocument decodeDocument(std::string_view bytes);

}  // namespace ztm
