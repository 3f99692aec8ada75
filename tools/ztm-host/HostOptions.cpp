/*
 * Turns one command-line argument into a field of HostOptions, so a caller's loop can offer each
 * argv entry here first and handle it itself when this answers false. An option that takes a value
 * reads argv[i + 1] and advances i past it. If that value is absent, the empty string stands in,
 * so numbers parse as 0 and texts come out empty.
 */
#include "tools/ztm-host/HostOptions.h"

#include "base/Utf.h"

#include <cstdlib>
#include <cstring>

namespace ztm::hostsim {

bool readHostOption(HostOptions& options, int argc, char** argv, int& i) {
  const std::string arg = argv[i];
  // The last argument still advances i when it expects a value, though it reads "" instead of a
  // real one.
  const char* next = i + 1 < argc ? argv[i + 1] : "";
  if (arg == "--tester") options.tester = true;
  else if (arg == "--show-orders") options.showOrders = true;
  else if (arg == "--symbol") options.symbol = toUtf16(next), ++i;
  else if (arg == "--magic") options.magic = std::atoi(next), ++i;
  else if (arg == "--settings") options.settingsName = toUtf16(next), ++i;
  else if (arg == "--ticks") options.tickLimit = std::atoi(next), ++i;
  else if (arg == "--tester-speed") options.testerSpeed = std::atoi(next), ++i;
  else if (arg == "--quiet-after") options.quietAfter = std::atoi(next), ++i;
  else if (arg == "--quiet-until-asked") options.quietUntilAsked = true;
  else if (arg == "--server-offset") options.serverOffset = std::atoll(next), ++i;
  else if (arg == "--dll") {
    const std::u16string path = toUtf16(next);
    // The UTF-16 code units are copied one by one into the wide string, which holds UTF-16 on
    // Windows too.
    options.dllPath.assign(path.begin(), path.end());
    ++i;
  } else if (arg == "--trading-off") {
    // FROM:TO in ticks, say 0:30 for the first three seconds.
    options.tradingOffFrom = std::atoi(next);
    const char* to = std::strchr(next, ':');
    // Without a colon tradingOffTo is 0, which makes the off range empty.
    options.tradingOffTo = to ? std::atoi(to + 1) : 0;
    ++i;
  } else if (arg == "--manual-buy") {
    // LOTS[:MAGIC]
    options.manualBuy = std::atof(next);
    const char* magic = std::strchr(next, ':');
    // "2.5:77" gives lots 2.5 and magic 77, while "2.5" alone leaves magic 0, the trader's own
    // buy.
    options.manualMagic = magic ? std::strtoull(magic + 1, nullptr, 10) : 0;
    ++i;
  } else if (arg == "--reinit") {
    // TICK:timeframe, TICK:symbol:NAME or TICK:magic:NUMBER.
    const std::string text = next;
    // For "40:symbol:GBPUSD", first is 2 and second is 9, giving reinitAt 40, kind "symbol" and
    // value "GBPUSD". For "40:timeframe", second is npos, so the kind runs to the end and
    // reinitValue is left untouched.
    const auto first = text.find(':'), second = text.find(':', first + 1);
    options.reinitAt = std::atoi(text.c_str());
    options.reinitKind = text.substr(first + 1, second - first - 1);
    if (second != std::string::npos) options.reinitValue = text.substr(second + 1);
    ++i;
  } else {
    // An unknown argument leaves i unchanged for the caller's own parsing.
    return false;
  }
  return true;
}

}  // namespace ztm::hostsim
