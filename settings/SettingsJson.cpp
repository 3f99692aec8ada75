/*
 * Converts settings values and whole settings documents to and from the tagged JSON text of the
 * settings file. Writing appends straight into a string through appendValue and appendList, and
 * reading parses with nlohmann::json under a depth limit and rebuilds values through fromJson and
 * knownLeaf. A leaf of an unknown kind, and in a newer-version file any leaf that fails to decode,
 * is kept as an UnknownLeaf holding its JSON text, which appendValue writes back verbatim. Every
 * format failure goes through bad as a SettingsFormatError, and decodeDocument turns it into
 * SettingsFromNewerBuildError when the file's version is above kSettingsFormatVersion.
 */
#include "settings/SettingsJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ztm {

namespace {

using Json = nlohmann::json;

// [[noreturn]] lets the decoders end in bad() without a return statement after it.
[[noreturn]] void bad(const std::string& what) { throw SettingsFormatError(what); }

// Written straight into the text rather than through a JSON tree: a save writes the whole
// store, and building the tree cost most of its time. The text is what the tree would dump.
void appendQuoted(std::string& out, std::string_view text) {
  // Printable ASCII other than quote and backslash needs no JSON escape, so such text, "TP" for
  // example, is copied between quotes without calling the library.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  // A text that is not UTF-8 is written with replacement characters rather than failing a save.
  out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Opens a leaf object up to its value; appendValue writes the value and then the closing brace.
void appendLeaf(std::string& out, std::string_view kind) {
  out += R"({"k":")";
  out += kind;
  out += R"(","v":)";
}

void appendDouble(std::string& out, double value) {
  // JSON has no NaN or infinity, so these go out as the strings that decodeDouble maps back;
  // +infinity becomes {"k":"double","v":"Infinity"}.
  if (std::isnan(value)) return appendQuoted(out, "NaN");
  if (std::isinf(value)) return appendQuoted(out, value > 0 ? "Infinity" : "-Infinity");
  out += Json(value).dump();
}

void appendValue(std::string& out, const SettingsValue& value, int depth);

void appendList(std::string& out, const SettingsList& entries, int depth) {
  // A tree deeper than kMaxSettingsDepth is refused here as well, so a save never writes a file
  // that reading would reject.
  if (depth > kMaxSettingsDepth) bad("the settings are nested too deeply");
  out += '[';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    appendValue(out, entries[i], depth + 1);
  }
  out += ']';
}

void appendValue(std::string& out, const SettingsValue& value, int depth) {
  if (depth > kMaxSettingsDepth) bad("the settings are nested too deeply");
  // Lists are handled before the switch, so the switch sees only leaves.
  if (value.kind() == SettingsKind::List) return appendList(out, value.list(), depth);
  switch (value.kind()) {
    case SettingsKind::Flag:
      appendLeaf(out, "flag");
      out += value.toFlag() ? "true" : "false";
      break;
    case SettingsKind::Int32:
      appendLeaf(out, "int32");
      out += std::to_string(value.toInt32());
      break;
    case SettingsKind::Double:
      appendLeaf(out, "double");
      appendDouble(out, value.toDouble());
      break;
    case SettingsKind::Decimal:
      appendLeaf(out, "decimal");
      // A decimal is stored as its text, so its digits come back exactly, with no trip through
      // binary floating point.
      appendQuoted(out, value.toDecimal().toString());
      break;
    case SettingsKind::Text:
      appendLeaf(out, "text");
      appendQuoted(out, value.toText());
      break;
    case SettingsKind::DateTime:
      appendLeaf(out, "datetime");
      appendQuoted(out, formatDateTime(value.toDateTime()));
      break;
    case SettingsKind::Unknown:
      // An unknown leaf already holds its complete object, braces included, so this returns before
      // the closing brace is added.
      out += value.unknownLeaf().json;
      return;
    default:
      bad("unknown kind");
  }
  out += '}';
}

SettingsValue decodeInt32(const Json& v) {
  // The library keeps non-negative integers as unsigned, so both integer forms are range-checked;
  // 3000000000 fails either way.
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      bad("an int32 value is out of range");
    }
    return static_cast<std::int32_t>(n);
  }
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
      bad("an int32 value is out of range");
    }
    return static_cast<std::int32_t>(n);
  }
  bad("an int32 value is not a whole number");
}

SettingsValue decodeDouble(const Json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    // A non-finite double is written only as one of the strings below, so a non-finite number in
    // this place is refused.
    if (!std::isfinite(d)) bad("a double value is out of range");
    return d;
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  bad("a double value is not a number");
}

SettingsValue knownLeaf(const Json& node) {
  // A known leaf must be exactly {"k","v"} with a text kind; an extra key makes it a format error,
  // or an unknown leaf in a newer file.
  if (!node.is_object() || node.size() != 2 || !node.contains("k") || !node.contains("v") ||
      !node["k"].is_string()) {
    bad("a value is neither a list nor a {\"k\", \"v\"} leaf");
  }
  const auto& kind = node["k"].get_ref<const std::string&>();
  const Json& v = node["v"];
  if (kind == "flag") {
    if (!v.is_boolean()) bad("a flag value is not true or false");
    return v.get<bool>();
  }
  if (kind == "int32") return decodeInt32(v);
  if (kind == "double") return decodeDouble(v);
  if (kind == "decimal") {
    if (!v.is_string()) bad("a decimal value is not a text");
    auto parsed = Decimal::parse(v.get_ref<const std::string&>());
    if (!parsed) bad("a decimal value is not a decimal number: " + v.get<std::string>());
    return *parsed;
  }
  if (kind == "text") {
    if (!v.is_string()) bad("a text value is not a text");
    return v.get<std::string>();
  }
  if (kind == "datetime") {
    LocalDateTime moment;
    if (!v.is_string() || !parseDateTime(v.get_ref<const std::string&>(), moment)) {
      bad("a datetime value is not a date and time");
    }
    return moment;
  }
  bad("unknown kind \"" + kind + "\"");
}

bool isKnownKind(const std::string& kind) {
  return kind == "flag" || kind == "int32" || kind == "double" || kind == "decimal" ||
         kind == "text" || kind == "datetime";
}

// Kept as compact JSON with bytes that are not UTF-8 replaced, so that appendValue can append it
// verbatim.
UnknownLeaf unknownLeaf(const Json& node) {
  return {node.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// `newer`: the file comes from a newer build, whose leaves may take forms this build never
// wrote; they are kept rather than taken for damage.
SettingsValue fromJson(const Json& node, int depth, bool newer) {
  if (depth > kMaxSettingsDepth) bad("the settings are nested too deeply");
  if (node.is_array()) {
    SettingsList entries;
    entries.reserve(node.size());
    for (const Json& entry : node) entries.push_back(fromJson(entry, depth + 1, newer));
    return entries;
  }
  const bool tagged = node.is_object() && node.contains("k") && node["k"].is_string();
  // A tag naming an unknown kind is kept at any version; untagged or malformed nodes fall through
  // to knownLeaf.
  if (tagged && !isKnownKind(node["k"].get_ref<const std::string&>())) return unknownLeaf(node);
  // In a file of this version or older, a malformed known leaf counts as damage and the error
  // propagates.
  if (!newer) return knownLeaf(node);
  try {
    return knownLeaf(node);
  } catch (const SettingsFormatError&) {
    return unknownLeaf(node);
  }
}

// Enforces what encodeDocument promises and decodeRoot relies on: every set is a list, and every
// ticket entry is a non-empty list of int32 only.
void checkShape(const SettingsDocument& document) {
  for (const SettingsValue& set : document.AllSettingsList) {
    if (!set.isList()) bad("a settings set is not a list");
  }
  for (const SettingsValue& entry : document.TicketPartialCloseList) {
    if (!entry.isList() || entry.list().empty()) bad("a ticket entry is not a list with a ticket");
    for (const SettingsValue& number : entry.list()) {
      if (number.kind() != SettingsKind::Int32) bad("a ticket entry holds a value other than int32");
    }
  }
}

}  // namespace

std::string toJsonText(const SettingsValue& value) {
  std::string out;
  appendValue(out, value, 0);
  return out;
}

namespace {

// Refuses deep nesting while parsing: a kept leaf is written back by a recursive dump, which a
// hostile file nested thousands deep inside one leaf would drive off the stack.
Json parseJson(std::string_view text) {
  // The callback returns true to keep every element and only throws once nesting passes
  // kMaxSettingsDepth + 2; bad throws SettingsFormatError, which the Json::exception handler below
  // does not catch.
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxSettingsDepth + 2) bad("the settings are nested too deeply");
    return true;
  };
  try {
    return Json::parse(text, limitDepth);
  } catch (const Json::exception& e) {
    bad(std::string("not JSON: ") + e.what());
  }
}

}  // namespace

// Reads at the current version, so a leaf is kept unknown only by its tag.
SettingsValue fromJsonText(std::string_view text) { return fromJson(parseJson(text), 0, false); }

std::string encodeDocument(const SettingsDocument& document) {
  // Checked before anything is written, so a bad shape fails the save rather than reaching the
  // file.
  checkShape(document);
  std::string out = R"({"AllSettingsList":)";
  appendList(out, document.AllSettingsList, 0);
  out += R"(,"TicketPartialCloseList":)";
  appendList(out, document.TicketPartialCloseList, 0);
  // Unknown top-level keys go out in the map's sorted key order, between the two lists and the
  // version.
  for (const auto& [key, json] : document.otherKeys) {
    out += ',';
    appendQuoted(out, key);
    out += ':';
    out += json;
  }
  // A save never lowers the version number that a newer build wrote.
  const int version = std::max(document.version, kSettingsFormatVersion);
  out += R"(,"version":)" + std::to_string(version) + "}\n";
  return out;
}

namespace {

int versionOf(const Json& root) {
  auto found = root.find("version");
  if (found == root.end()) return 1;
  // Refuses 0, negatives, fractions, strings and values above the int32 range.
  if (!found->is_number_integer() || *found < 1 ||
      *found > std::numeric_limits<std::int32_t>::max()) {
    bad("the version is not a positive whole number");
  }
  return found->get<int>();
}

SettingsDocument decodeRoot(const Json& root, int version) {
  const bool newer = version > kSettingsFormatVersion;
  SettingsDocument document;
  document.version = version;
  auto readList = [&](const char* key, SettingsList& target) {
    auto found = root.find(key);
    if (found == root.end()) return;
    if (!found->is_array()) bad(std::string(key) + " is not a list");
    // An absent key leaves the list empty; for an array, fromJson always returns a list.
    target = fromJson(*found, 0, newer).list();
  };
  readList("AllSettingsList", document.AllSettingsList);
  readList("TicketPartialCloseList", document.TicketPartialCloseList);
  for (const auto& [key, value] : root.items()) {
    if (key == "AllSettingsList" || key == "TicketPartialCloseList" || key == "version") continue;
    // Every other top-level key is kept as compact text, with bytes that are not UTF-8 replaced,
    // for encodeDocument to write back.
    document.otherKeys.emplace(key, value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  checkShape(document);
  return document;
}

}  // namespace

SettingsDocument decodeDocument(std::string_view bytes) {
  const Json root = parseJson(bytes);
  if (!root.is_object()) bad("the file holds no settings object");
  const int version = versionOf(root);
  try {
    return decodeRoot(root, version);
  } catch (const SettingsFormatError& e) {
    // Only a file from a newer build gets the more specific error, which tells callers not to move
    // it aside or overwrite it.
    if (version <= kSettingsFormatVersion) throw;
    throw SettingsFromNewerBuildError("it was written by a newer version (file version " +
                                      std::to_string(version) + ", this version reads up to " +
                                      std::to_string(kSettingsFormatVersion) + ") and " +
                                      e.what());
  }
}

}  // namespace ztm
