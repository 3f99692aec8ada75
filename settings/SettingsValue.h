#pragma once
// One node of the settings tree: a typed leaf or an ordered list of nodes.

#include "base/Decimal.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ztm {

// A position missing or a value of a kind the reader cannot convert.
class SettingsReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Unknown: a leaf of a kind a newer build wrote; kept as it was read and written back unchanged.
enum class SettingsKind { Flag, Int32, Double, Decimal, Text, DateTime, List, Unknown };
std::string_view kindName(SettingsKind kind);

class SettingsValue;
using SettingsList = std::vector<SettingsValue>;

// A leaf this build cannot read, as its JSON text (the whole {"k": ..., "v": ...} object).
struct UnknownLeaf {
  std::string json;
  friend bool operator==(const UnknownLeaf&, const UnknownLeaf&) = default;
};

class SettingsValue {
 public:
  SettingsValue() : value_(SettingsList{}) {}
  // Out of line: inlined into callers, the variant's moves set off false uninitialised-use
  // warnings of g++ 12 in optimised builds.
  SettingsValue(const SettingsValue& other);
  SettingsValue(SettingsValue&& other) noexcept;
  SettingsValue& operator=(const SettingsValue& other);
  SettingsValue& operator=(SettingsValue&& other) noexcept;
  ~SettingsValue();
  SettingsValue(bool value) : value_(value) {}                // NOLINT: leaves convert implicitly
  SettingsValue(std::int32_t value) : value_(value) {}        // NOLINT
  SettingsValue(double value) : value_(value) {}              // NOLINT
  SettingsValue(Decimal value) : value_(std::move(value)) {}  // NOLINT
  SettingsValue(std::string value) : value_(std::move(value)) {}        // NOLINT
  SettingsValue(const char* value) : value_(std::string(value)) {}     // NOLINT: not a flag
  SettingsValue(LocalDateTime value) : value_(value) {}                 // NOLINT
  SettingsValue(SettingsList value) : value_(std::move(value)) {}       // NOLINT
  SettingsValue(UnknownLeaf value) : value_(std::move(value)) {}        // NOLINT
  // Wider integers would silently change kind; say which kind is meant instead.
  SettingsValue(long) = delete;
  SettingsValue(long long) = delete;
  SettingsValue(unsigned) = delete;
  SettingsValue(unsigned long) = delete;
  SettingsValue(unsigned long long) = delete;

  SettingsKind kind() const { return static_cast<SettingsKind>(value_.index()); }
  bool isList() const { return kind() == SettingsKind::List; }
  bool isNumeric() const;

  // The conversions every reader uses: a number is a true flag when not zero, a flag is the
  // number 1 or 0, numbers convert among their kinds, texts, date-times and lists convert to
  // nothing but themselves. Throws SettingsReadError otherwise.
  bool toFlag() const;
  // Rounded to the nearest whole number, halves to even; SettingsReadError outside the range.
  std::int32_t toInt32() const;
  double toDouble() const;
  // A floating-point value is taken at 15 significant digits, as a number box would show it.
  Decimal toDecimal() const;
  const std::string& toText() const;
  LocalDateTime toDateTime() const;
  const UnknownLeaf& unknownLeaf() const;
  const SettingsList& list() const;
  SettingsList& list();

  // Entry `index` of a list; SettingsReadError when this is no list or the entry is missing.
  const SettingsValue& at(std::size_t index) const;
  SettingsValue& at(std::size_t index);
  std::size_t size() const { return list().size(); }

  // The same kind holding the same stored form: 0.10 and 0.1 as decimals differ, and so do an
  // integer 1 and a floating 1.0, because a write and a read must keep them apart.
  friend bool operator==(const SettingsValue& a, const SettingsValue& b);

  // One line for test messages: 0.10d, 100i, 0.1f, true, "text", 2024-01-02T10:30:00, [a, b].
  std::string ToString() const;

 private:
  // Order matches SettingsKind.
  std::variant<bool, std::int32_t, double, Decimal, std::string, LocalDateTime, SettingsList,
               UnknownLeaf>
      value_;
};

// "2024-01-02T10:30:00"; parseDateTime rejects anything else, including impossible dates.
std::string formatDateTime(const LocalDateTime& value);
bool parseDateTime(std::string_view text, LocalDateTime& value);
bool isValidDateTime(const LocalDateTime& value);

}  // namespace ztm
