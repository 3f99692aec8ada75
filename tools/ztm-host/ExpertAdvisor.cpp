/*
 * Plays the terminal's advisor against the loaded panel library and a simulated market. onInit
 * hands the library the symbol and the first prices. Each onTick first asks whether the panel was
 * closed. It then moves the market one step and sends the library the new prices, and it resends
 * the full order list. After that it acts on the panel's button slots and applies queued order
 * actions. onDeinit closes the panel. The object keeps references to the library and the market,
 * so both must outlive it. Every step goes to `log_`, flushed as it is written.
 */
#include "tools/ztm-host/ExpertAdvisor.h"

#include "core/Utf.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace ztm::hostsim {

namespace {

// As the advisor writes the tick's time, TimeToStr(time, TIME_SECONDS): what lblLastTick is made
// to hold.
std::string timeText(int tick) {
  // A tick stands for a tenth of a second. Hours run from 10 to 23: tick 36005 gives 3600 s, so
  // "11:00:00".
  int seconds = tick / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", 10 + seconds / 3600 % 14,
                seconds / 60 % 60, seconds % 60);
  return text;
}

// These names are indexed by slot, 0 to 7, the same range pollSlots walks.
const char* kSlotNames[] = {"sell",           "buy",         "close all",         "close sells",
                            "close buys",     "delete pending sells", "delete pending buys",
                            "settings set changed"};

}  // namespace

ExpertAdvisor::ExpertAdvisor(LoadedLibrary& library, SimulatedMarket& market,
                             AdvisorOptions options, std::FILE* log)
    : dll_(library), market_(market), options_(std::move(options)), log_(log) {}

bool ExpertAdvisor::onInit(void* chartWindow) {
  // The window handle goes to the library cut to an int.
  const int handle = static_cast<int>(reinterpret_cast<intptr_t>(chartWindow));
  int result = dll_.initialize(options_.symbol.c_str(), options_.magic, options_.digits,
                               options_.point, 0.01, 100.0, options_.tester ? 1 : 0,
                               options_.pointValue, handle, options_.settingsName.c_str(),
                               market_.bid(), market_.ask(), market_.equity());
  std::fprintf(log_, "initialize -> %d\n", result);
  std::fflush(log_);
  // The library answers 1 for success; any other value means OnInit fails.
  return result == 1;
}

bool ExpertAdvisor::onTick() {
  const char16_t* s = options_.symbol.c_str();
  const int m = options_.magic;
  // A closed panel ends the run before the tick is counted, so `ticks_` holds only the ticks that
  // were handled.
  if (dll_.checkClose(s, m)) {
    std::fprintf(log_, "checkClose -> true after %d ticks: the panel was closed\n", ticks_);
    std::fflush(log_);
    return false;
  }
  ++ticks_;
  market_.step();
  const std::u16string time = toUtf16(timeText(ticks_));
  dll_.setData(s, m, market_.bid(), market_.ask(), time.c_str(), market_.openProfit(),
               market_.openProfitPoints(), market_.openLots(), market_.openPositions(),
               market_.equity(), 1.0);
  if (options_.tester) dll_.testerSpeed(s, m);
  // Orders are resent after the prices move, so the panel shows their profit at this tick's
  // prices.
  synchronise();
  pollSlots();
  drainActions();
  if (ticks_ % 50 == 0) {
    std::fprintf(log_, "tick %d bid %.5f ask %.5f equity %.2f positions %d\n", ticks_,
                 market_.bid(), market_.ask(), market_.equity(), market_.openPositions());
    std::fflush(log_);
  }
  return true;
}

void ExpertAdvisor::onDeinit() {
  dll_.closeWindow(options_.symbol.c_str(), options_.magic);
  std::fprintf(log_, "closeWindow\n");
  std::fflush(log_);
}

void ExpertAdvisor::synchronise() {
  const char16_t* s = options_.symbol.c_str();
  const int m = options_.magic;
  // The library gets the whole order list between start and end, one actualizeOrder per order the
  // market holds.
  dll_.startSynchronize(s, m);
  for (const auto& order : market_.orders()) {
    dll_.actualizeOrder(s, m, order.ticket, order.type, order.lot, order.openPrice, order.stopLoss,
                        order.takeProfit, market_.profit(order), market_.profitPoints(order));
  }
  dll_.endSynchronize(s, m);
}

void ExpertAdvisor::pollSlots() {
  const char16_t* s = options_.symbol.c_str();
  const int m = options_.magic;
  for (int slot = 0; slot < 8; ++slot) {
    const int value = dll_.getButtonActionValue(s, m, slot);
    if (value == 0) continue;
    std::fprintf(log_, "slot %d (%s) = %d\n", slot, kSlotNames[slot], value);
    switch (slot) {
      case 0:
      // Slot 0 is a sell and slot 1 a buy; a negative value asks only for a preview, which is
      // logged and not opened.
      case 1: openOrder(slot, value < 0); break;
      case 2: market_.closeWhere([](const SimOrder&) { return true; }); break;
      case 3: market_.closeWhere([](const SimOrder& o) { return o.type == 1; }); break;
      case 4: market_.closeWhere([](const SimOrder& o) { return o.type == 0; }); break;
      case 5: market_.closeWhere([](const SimOrder& o) { return o.type == 3 || o.type == 5; }); break;
      case 6: market_.closeWhere([](const SimOrder& o) { return o.type == 2 || o.type == 4; }); break;
      case 7:
        std::fprintf(log_, "settings set in use: %s\n",
                     takeResult(dll_.getCurrentSettingsName(s, m)).c_str());
        break;
    }
    // The slot is reset after it is handled, so each press is acted on once.
    dll_.setButtonActionValue(s, m, slot, 0);
  }
  std::fflush(log_);
}

// Reads the order parameters as the terminal's advisor does and opens the order.
void ExpertAdvisor::openOrder(int buySell, bool preview) {
  const char16_t* s = options_.symbol.c_str();
  const int m = options_.magic;
  const bool buy = buySell == 1;
  const double point = market_.point();
  const double pending = dll_.checkPending(s, m, buySell);
  const int pendingUnit = dll_.checkPriceType(s, m, 0);  // 1 price, 2 points
  const int slUnit = dll_.checkPriceType(s, m, 1);       // 1 price, 2 points, 3 cash
  const int tpUnit = dll_.checkPriceType(s, m, 2);
  const double sl = dll_.getSL(s, m, buySell);
  const double tp = dll_.getTP(s, m, buySell);
  const int slippage = dll_.getSlippage(s, m, buySell);
  const int maxSpread = dll_.getMaxSpread(s, m, buySell);
  const std::string comment = takeResult(dll_.getComment(s, m, buySell));

  double entry = buy ? market_.ask() : market_.bid();
  int type = buy ? 0 : 1;
  if (pending != 0) {
    // A pending value is either a price (unit 1) or points away from the market, upward for a buy.
    // Example: ask 1.10000, 300 points and point 0.00001 give a buy entry of 1.10300.
    entry = pendingUnit == 1 ? pending : entry + (buy ? 1 : -1) * pending * point;
    const bool above = entry > (buy ? market_.ask() : market_.bid());
    // Placement decides the MQL4 order type. The entry of 1.10300 lies above the ask, so the type
    // is 4; the same 300 points on a sell go below the bid, so the type is 5.
    type = buy ? (above ? 4 : 2) : (above ? 3 : 5);
  }
  // A stop loss given as a price becomes its distance from the entry in points. A stop loss in
  // points or cash is rounded as it stands.
  const int slPoints = sl == 0 ? 0
                       : slUnit == 1 ? static_cast<int>(std::lround(std::fabs(entry - sl) / point))
                                     : static_cast<int>(std::lround(sl));
  // A cash stop loss (unit 3) passes 0 points, so its distance is not taken as points for sizing.
  const double lot = dll_.getLotSize(s, m, slUnit == 3 ? 0 : slPoints, market_.equity(),
                                     options_.pointValue, buySell);
  auto toPrice = [&](double value, int unit, int direction) {
    if (value == 0) return 0.0;
    if (unit == 1) return value;
    // Cash becomes points through the lot's value: 50 cash at point value 1 and lot 0.5 is 100
    // points. With no lot the cash figure is taken as points.
    double points = unit == 3 && lot > 0 ? value / (options_.pointValue * lot) : value;
    return entry + direction * points * point;
  };
  const double slPrice = toPrice(sl, slUnit, buy ? -1 : 1);
  const double tpPrice = toPrice(tp, tpUnit, buy ? 1 : -1);
  std::fprintf(log_,
               "%s %s: type %d lot %.2f at %.5f sl %.5f tp %.5f slippage %d max spread %d comment \"%s\"\n",
               preview ? "preview" : "open", buy ? "buy" : "sell", type, lot, entry, slPrice, tpPrice,
               slippage, maxSpread, comment.c_str());
  if (!preview && lot > 0) {
    int ticket = market_.open(type, lot, entry, slPrice, tpPrice, comment);
    std::u16string text = toUtf16("Order " + std::to_string(ticket) + " opened");
    dll_.showInfo(s, m, text.c_str(), u"Execution", 0);
  }
}

void ExpertAdvisor::drainActions() {
  const char16_t* s = options_.symbol.c_str();
  const int m = options_.magic;
  // At most 100 actions are applied per tick. An empty action means the queue is drained.
  for (int guard = 0; guard < 100; ++guard) {
    std::string action = takeResult(dll_.getAction(s, m));
    if (action.empty()) return;
    std::fprintf(log_, "action %s\n", action.c_str());
    applyAction(action);
    // The action is deleted only after it is applied, so getAction next returns the one behind it.
    dll_.deleteAction(s, m);
  }
}

void ExpertAdvisor::applyAction(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  // An action reads "ticket;KEY;value;KEY;value...". The ticket comes first, then key and value
  // pairs; a key left without a value is skipped.
  for (std::string part; std::getline(stream, part, ';');) parts.push_back(part);
  if (parts.empty()) return;
  const int ticket = std::atoi(parts[0].c_str());
  double sl = 0, tp = 0, op = 0;
  bool modify = false;
  for (size_t i = 1; i + 1 < parts.size(); i += 2) {
    const std::string& key = parts[i];
    const double value = std::strtod(parts[i + 1].c_str(), nullptr);
    // PC closes at once, before any modification of the same ticket is applied.
    if (key == "PC") market_.close(ticket, value);
    if (key == "SL") { sl = value; modify = true; }
    if (key == "TP") tp = value;
    if (key == "OP") op = value;
    if (key == "REV" || key == "BE") std::fprintf(log_, "  (%s is not simulated)\n", key.c_str());
  }
  if (modify) market_.modify(ticket, sl, tp, op);
}

}  // namespace ztm::hostsim
