#pragma once
// The options both simulated terminals take on their command line: which panel, how the market
// runs (live, quiet or in the tester), and what the trader does to the terminal meanwhile.

#include <string>

namespace ztm::hostsim {

struct HostOptions {
  std::u16string symbol = u"EURUSD";
  int magic = 1234;
  std::u16string settingsName;
  std::wstring dllPath;  // the panel library; the one beside the host when empty
  int tickLimit = 0;     // the advisor removed after this many ticks; 0: never
  bool showOrders = false;
  bool tester = false;  // ticks without pause, on the market's clock
  int testerSpeed = 0;  // 0: as the panel's settings have it
  int quietAfter = -1;  // live: no tick after this many (a weekend); -1: ticks all along
  bool quietUntilAsked = false;  // live: no tick until the chart is told kTicksFromNow
  long long serverOffset = 0;  // the broker's clock runs this far ahead of the computer's
  // Trading not allowed (Algo Trading, or the advisor's own permission, off) from tick
  // `tradingOffFrom` until tick `tradingOffTo`.
  int tradingOffFrom = 0, tradingOffTo = 0;
  // A reinitialisation at tick `reinitAt`, as the terminal makes one: "timeframe" (the chart's
  // period changed), "symbol" (to `reinitValue`) or "magic" (the input edited to `reinitValue`).
  int reinitAt = 0;
  std::string reinitKind, reinitValue;
  // A buy of this lot open before the advisor starts: the trader's by hand (magic number 0), or
  // an earlier advisor's of magic number `manualMagic`.
  double manualBuy = 0;
  unsigned long long manualMagic = 0;
};

// Reads argv[i] when it is one of these options, with its value, and moves i to the last
// argument it took; false for another option.
bool readHostOption(HostOptions& options, int argc, char** argv, int& i);

}  // namespace ztm::hostsim
