/*
 * Holds a settings value of one kind in a variant: flag, 32-bit integer, double, decimal, text,
 * local date-time, list, or an unknown leaf kept as JSON text. The numeric readers convert among
 * the numeric kinds and the flag. Text, date-time, list and unknown leaf are read only as their
 * own kind, and each refused read throws SettingsReadError naming both kinds. Equality, text
 * rendering, and date-time checking, formatting and parsing complete the type.
 */
#include "settings/SettingsValue.h"

#include "base/NumberFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace ztm {

namespace {

// Marked noreturn, so each switch default below can end in this call without a return.
[[noreturn]] void cannotRead(SettingsKind from, std::string_view as) {
  throw SettingsReadError("a " + std::string(kindName(from)) + " value cannot be read as " +
                          std::string(as));
}

[[noreturn]] void outsideInt32(const std::string& value) {
  throw SettingsReadError("the value " + value + " is outside the 32-bit integer range");
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, rest 0.5, odd
// floor) gives -2. NaN and infinities fall through to floor + 1 and stay non-finite, so toInt32's
// range check rejects them.
double roundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double rest = value - floor;
  if (rest < 0.5) return floor;
  if (rest > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

SettingsValue::SettingsValue(const SettingsValue& other) = default;
SettingsValue::SettingsValue(SettingsValue&& other) noexcept = default;
SettingsValue& SettingsValue::operator=(const SettingsValue& other) = default;
SettingsValue& SettingsValue::operator=(SettingsValue&& other) noexcept = default;
SettingsValue::~SettingsValue() = default;

std::string_view kindName(SettingsKind kind) {
  switch (kind) {
    case SettingsKind::Flag: return "flag";
    case SettingsKind::Int32: return "int32";
    case SettingsKind::Double: return "double";
    case SettingsKind::Decimal: return "decimal";
    case SettingsKind::Text: return "text";
    case SettingsKind::DateTime: return "datetime";
    case SettingsKind::List: return "list";
    case SettingsKind::Unknown: return "unknown";
  }
  return "unknown";
}

bool SettingsValue::isNumeric() const {
  const auto k = kind();
  return k == SettingsKind::Int32 || k == SettingsKind::Double || k == SettingsKind::Decimal;
}

// Any non-zero number reads as true.
bool SettingsValue::toFlag() const {
  switch (kind()) {
    case SettingsKind::Flag: return std::get<bool>(value_);
    case SettingsKind::Int32: return std::get<std::int32_t>(value_) != 0;
    case SettingsKind::Double: return std::get<double>(value_) != 0.0;
    case SettingsKind::Decimal: return !std::get<Decimal>(value_).isZero();
    default: cannotRead(kind(), "a flag");
  }
}

std::int32_t SettingsValue::toInt32() const {
  switch (kind()) {
    case SettingsKind::Flag: return std::get<bool>(value_) ? 1 : 0;
    case SettingsKind::Int32: return std::get<std::int32_t>(value_);
    case SettingsKind::Double: {
      const double value = std::get<double>(value_);
      // Example: 2147483647.5 rounds to 2147483648 because its floor is odd, which is out of range
      // and rejected; 2147483647.4 gives 2147483647.
      const double rounded = roundHalfToEven(value);
      // NaN fails both comparisons.
      if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        outsideInt32(formatGeneral(value, NumberFormat::hostFormat()));
      }
      return static_cast<std::int32_t>(rounded);
    }
    case SettingsKind::Decimal: {
      const Decimal& value = std::get<Decimal>(value_);
      // Rounding comes before the range check, so no fraction is left for the truncation to cut.
      const Decimal rounded = value.rounded(0, Rounding::HalfEven);
      if (rounded < Decimal(std::numeric_limits<std::int32_t>::min()) ||
          rounded > Decimal(std::numeric_limits<std::int32_t>::max())) {
        outsideInt32(value.toString());
      }
      return rounded.toIntTruncated();
    }
    default: cannotRead(kind(), "a 32-bit integer");
  }
}

double SettingsValue::toDouble() const {
  switch (kind()) {
    case SettingsKind::Flag: return std::get<bool>(value_) ? 1.0 : 0.0;
    case SettingsKind::Int32: return std::get<std::int32_t>(value_);
    case SettingsKind::Double: return std::get<double>(value_);
    case SettingsKind::Decimal: return std::get<Decimal>(value_).toDouble();
    default: cannotRead(kind(), "a floating-point number");
  }
}

Decimal SettingsValue::toDecimal() const {
  switch (kind()) {
    case SettingsKind::Flag: return Decimal(std::get<bool>(value_) ? 1 : 0);
    case SettingsKind::Int32: return Decimal(std::get<std::int32_t>(value_));
    case SettingsKind::Double:
      // Whatever makes fromDouble throw is rethrown as a SettingsReadError carrying its message.
      try {
        return Decimal::fromDouble(std::get<double>(value_));
      } catch (const std::exception& e) {
        throw SettingsReadError(std::string("a floating-point value cannot be read as a decimal: ") +
                                e.what());
      }
    case SettingsKind::Decimal: return std::get<Decimal>(value_);
    default: cannotRead(kind(), "a decimal number");
  }
}

const std::string& SettingsValue::toText() const {
  // No conversion here: only a Text value reads as text.
  if (kind() != SettingsKind::Text) cannotRead(kind(), "a text");
  return std::get<std::string>(value_);
}

LocalDateTime SettingsValue::toDateTime() const {
  if (kind() != SettingsKind::DateTime) cannotRead(kind(), "a date-time");
  return std::get<LocalDateTime>(value_);
}

const UnknownLeaf& SettingsValue::unknownLeaf() const {
  if (kind() != SettingsKind::Unknown) cannotRead(kind(), "an unknown leaf");
  return std::get<UnknownLeaf>(value_);
}

const SettingsList& SettingsValue::list() const {
  if (kind() != SettingsKind::List) cannotRead(kind(), "a list");
  return std::get<SettingsList>(value_);
}

SettingsList& SettingsValue::list() {
  if (kind() != SettingsKind::List) cannotRead(kind(), "a list");
  return std::get<SettingsList>(value_);
}

const SettingsValue& SettingsValue::at(std::size_t index) const {
  // list() throws first for a non-list. A short list throws with the index and the size, for
  // example "entry 2 is missing (the list has 2)".
  const SettingsList& entries = list();
  if (index >= entries.size()) {
    throw SettingsReadError("entry " + std::to_string(index) + " is missing (the list has " +
                            std::to_string(entries.size()) + ")");
  }
  return entries[index];
}

SettingsValue& SettingsValue::at(std::size_t index) {
  // Reuses the const check. *this is non-const here, so removing const from the result is allowed.
  return const_cast<SettingsValue&>(std::as_const(*this).at(index));
}

bool operator==(const SettingsValue& a, const SettingsValue& b) {
  // Different kinds never compare equal, so Int32 1 and Double 1.0 differ.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case SettingsKind::Double:
      // Compared bitwise, so a NaN equals a NaN with the same bits, and 0.0 differs from -0.0.
      return std::bit_cast<std::uint64_t>(std::get<double>(a.value_)) ==
             std::bit_cast<std::uint64_t>(std::get<double>(b.value_));
    case SettingsKind::Decimal:
      // Two decimals are equal exactly when their text forms match.
      return std::get<Decimal>(a.value_).toString() == std::get<Decimal>(b.value_).toString();
    default:
      return a.value_ == b.value_;
  }
}

std::string SettingsValue::ToString() const {
  switch (kind()) {
    case SettingsKind::Flag: return std::get<bool>(value_) ? "true" : "false";
    // The suffixes i, f and d mark the numeric kind: 1 prints as "1i" for Int32 and "1d" for
    // Decimal.
    case SettingsKind::Int32: return std::to_string(std::get<std::int32_t>(value_)) + "i";
    case SettingsKind::Double:
      return formatGeneral(std::get<double>(value_), NumberFormat::hostFormat()) + "f";
    case SettingsKind::Decimal: return std::get<Decimal>(value_).toString() + "d";
    // The text goes between quotes as it is.
    case SettingsKind::Text: return "\"" + std::get<std::string>(value_) + "\"";
    case SettingsKind::DateTime: return formatDateTime(std::get<LocalDateTime>(value_));
    case SettingsKind::List: {
      std::string text = "[";
      const SettingsList& entries = std::get<SettingsList>(value_);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += ", ";
        text += entries[i].ToString();
      }
      return text + "]";
    }
    case SettingsKind::Unknown: return std::get<UnknownLeaf>(value_).json;
  }
  return {};
}

bool isValidDateTime(const LocalDateTime& v) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (v.year < 1 || v.year > 9999 || v.month < 1 || v.month > 12) return false;
  // Gregorian rule: a year divisible by 100 is a leap year only if it is also divisible by 400.
  const bool leap = (v.year % 4 == 0 && v.year % 100 != 0) || v.year % 400 == 0;
  const int days = kDays[v.month - 1] + (v.month == 2 && leap ? 1 : 0);
  // No leap seconds: 59 is the highest second accepted.
  return v.day >= 1 && v.day <= days && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 &&
         v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

std::string formatDateTime(const LocalDateTime& v) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                v.minute, v.second);
  return text;
}

bool parseDateTime(std::string_view text, LocalDateTime& value) {
  // Exactly "YYYY-MM-DDTHH:MM:SS".
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  // Digits are checked first, so from_chars never sees a sign. At most four digits always fit an
  // int, so its result needs no check.
  auto field = [&](std::size_t at, std::size_t length, int& out) {
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + at, text.data() + at + length, out);
    return true;
  };
  // Fields fill a local copy, so value is left untouched when parsing fails.
  LocalDateTime parsed;
  // The calendar check rejects well-formed strings such as month 13, or day 31 in a 30-day month.
  if (!field(0, 4, parsed.year) || !field(5, 2, parsed.month) || !field(8, 2, parsed.day) ||
      !field(11, 2, parsed.hour) || !field(14, 2, parsed.minute) || !field(17, 2, parsed.second) ||
      !isValidDateTime(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace ztm
