#pragma once
// MQL's built-ins that are the same in MQL4 and MQL5 and need no terminal: strings, numbers,
// times as text, and the journal that Print writes to.

#include "tools/ztm-host/Mql4Language.h"

#include <cstdio>
#include <string>

namespace ztm::mql4 {

datetime datetimeOf(int year, int month, int day, int hour, int minute, int second);
// The computer's clock now, as a market time.
datetime localNow();
string TimeToString(datetime value, int mode = TIME_DATE | TIME_MINUTES);
// "yyyy.mm.dd hh:mi[:ss]"; 0 for a text that is not one.
datetime StringToTime(string text);

string IntegerToString(long long number);
string DoubleToString(double value, int digits = 8);
double StringToDouble(string text);
long long StringToInteger(string text);
int StringLen(string text);
int StringGetCharacter(string text, int position);
int StringFind(string text, string match, int start = 0);
string StringSubstr(string text, int start, int length = -1);
double NormalizeDouble(double value, int digits);
double MathAbs(double value);
double MathRound(double value);
double MathFloor(double value);
double MathMax(double a, double b);
double MathMin(double a, double b);

// Where Print writes; stdout unless set.
void setJournal(std::FILE* file);
void printLine(const std::string& line);
inline std::string printed(string value) { return value.utf8(); }
inline std::string printed(const char* value) { return value; }
inline std::string printed(int value) { return std::to_string(value); }
inline std::string printed(long long value) { return std::to_string(value); }
inline std::string printed(unsigned long long value) { return std::to_string(value); }
inline std::string printed(double value) { return DoubleToString(value, 8).utf8(); }
// Print writes its arguments one after the other as a line of the journal.
template <class... Parts>
void Print(const Parts&... parts) {
  std::string line;
  ((line += printed(parts)), ...);
  printLine(line);
}
template <class... Parts>
void Alert(const Parts&... parts) {
  Print("Alert: ", parts...);
}

}  // namespace ztm::mql4
