/*
 * Text, number and time helpers for MQL scripts, plus the journal that Print writes to. Times are
 * seconds since 1970-01-01 with no time zone. Two private helpers convert between a day count and
 * a year, month and day. Those two functions back datetimeOf, TimeToString and StringToTime.
 * String helpers index the UTF-16 text, and out-of-range positions give 0, -1 or an empty string
 * instead of failing.
 */
#include "tools/ztm-host/MqlBuiltins.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ztm::mql4 {

namespace {

// Journal destination shared by every printLine call; setJournal replaces it.
std::FILE* journalFile = stdout;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int year, int month, int day) {
  // Counts years from March, so the leap day falls last and January and February belong to the
  // year before.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  // Days since March 1 of the shifted year; with 1970-01-01 this gives era 4, year of era 369, day
  // of year 306, day of era 135080, and 4*146097+135080-719468 = 0.
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long long days, int& year, int& month, int& day) {
  // Inverse of daysFromCivil: shifts the count to start in March of year 0, then splits it into
  // 400-year eras of 146097 days.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

datetime datetimeOf(int year, int month, int day, int hour, int minute, int second) {
  // Time fields are not range-checked and carry over, so hour 24 gives midnight of the next day.
  return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

datetime localNow() {
  const std::time_t now = std::time(nullptr);
  // The local wall-clock fields are used as they are, with no time-zone offset.
  const std::tm local = *std::localtime(&now);
  return datetimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec);
}

string TimeToString(datetime value, int mode) {
  // Floors instead of truncating, so -1 gives day -1 and 86399 seconds, which prints as 1969.12.31
  // 23:59:59.
  const long long days = value >= 0 ? value / 86400 : (value - 86399) / 86400;
  const long long seconds = value - days * 86400;
  int year, month, day;
  civilFromDays(days, year, month, day);
  char text[40] = "";
  int length = 0;
  if (mode & TIME_DATE) length = std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month, day);
  if (mode & (TIME_MINUTES | TIME_SECONDS)) {
    // The space goes in only when a date was written first, so TIME_MINUTES alone prints just
    // "hh:mm".
    if (length > 0) text[length++] = ' ';
    length += std::snprintf(text + length, sizeof text - length, "%02d:%02d",
                            static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
    if (mode & TIME_SECONDS) {
      std::snprintf(text + length, sizeof text - length, ":%02d", static_cast<int>(seconds % 60));
    }
  }
  return string(text);
}

datetime StringToTime(string text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const int read = std::sscanf(text.utf8().c_str(), "%d.%d.%d %d:%d:%d", &year, &month, &day,
                               &hour, &minute, &second);
  // At least year through minute must parse, so the seconds are optional; "2024.01.05" alone gives
  // 0.
  if (read < 5) return 0;
  return datetimeOf(year, month, day, hour, minute, second);
}

string IntegerToString(long long number) { return string(std::to_string(number).c_str()); }

string DoubleToString(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return string(text);
}

double StringToDouble(string text) { return std::strtod(text.utf8().c_str(), nullptr); }
long long StringToInteger(string text) { return std::strtoll(text.utf8().c_str(), nullptr, 10); }
// Counts UTF-16 code units, the same units used by StringGetCharacter, StringFind and
// StringSubstr.
int StringLen(string text) { return static_cast<int>(text.text().size()); }

int StringGetCharacter(string text, int position) {
  if (position < 0 || position >= StringLen(text)) return 0;
  return text.text()[static_cast<size_t>(position)];
}

int StringFind(string text, string match, int start) {
  // A start equal to the length is allowed, and only an empty match is found there.
  if (start < 0 || start > StringLen(text)) return -1;
  const size_t at = text.text().find(match.text(), static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

string StringSubstr(string text, int start, int length) {
  if (start < 0 || start >= StringLen(text)) return string();
  // A negative length takes the rest of the text, and a length running past the end is cut at the
  // end.
  return string(text.text().substr(static_cast<size_t>(start),
                                   length < 0 ? std::u16string::npos : static_cast<size_t>(length)));
}

double NormalizeDouble(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  // For example, 1.23456789 with 5 digits scales to 123456.789, rounds to 123457 and gives
  // 1.23457.
  return std::round(value * scale) / scale;
}

double MathAbs(double value) { return std::fabs(value); }
double MathRound(double value) { return std::round(value); }
double MathFloor(double value) { return std::floor(value); }
double MathMax(double a, double b) { return a > b ? a : b; }
double MathMin(double a, double b) { return a < b ? a : b; }

void setJournal(std::FILE* file) { journalFile = file; }

void printLine(const std::string& line) {
  std::fprintf(journalFile, "%s\n", line.c_str());
  // Flushes after every line so the journal is complete even if the process stops abruptly.
  std::fflush(journalFile);
}

}  // namespace ztm::mql4
