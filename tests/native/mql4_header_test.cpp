// The advisor's #import header against the library's own declarations: every export declared
// once, in the library's order, with the MQL4 types that pass exactly what the library takes
// and returns, and a comment for the trader.

#include "base/HostContract.h"
#include "host/ExportList.h"
#include "host/HostApi.h"
#include "tools/ztm-host/Mql4Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ztm::mql4 {
#include "mql4/Include/ZelvanTradeManager.mqh"
}

// The slots and command keys the advisor's header names are the library's: a change to one side
// alone does not compile.
static_assert(ZTM_SLOT_SELL == ztm::kSlotSell && ZTM_SLOT_BUY == ztm::kSlotBuy &&
              ZTM_SLOT_CLOSE_ALL == ztm::kSlotCloseAll &&
              ZTM_SLOT_CLOSE_SELLS == ztm::kSlotCloseSells &&
              ZTM_SLOT_CLOSE_BUYS == ztm::kSlotCloseBuys &&
              ZTM_SLOT_DELETE_PENDING_SELLS == ztm::kSlotDeletePendingSells &&
              ZTM_SLOT_DELETE_PENDING_BUYS == ztm::kSlotDeletePendingBuys &&
              ZTM_SLOT_SETTINGS_CHANGED == ztm::kSlotSettingsChanged &&
              ZTM_SLOT_COUNT == ztm::kSlotCount);
static_assert(std::string_view(ZTM_KEY_STOP_LOSS) == ztm::commandKey::kStopLoss &&
              std::string_view(ZTM_KEY_TAKE_PROFIT) == ztm::commandKey::kTakeProfit &&
              std::string_view(ZTM_KEY_OPEN_PRICE) == ztm::commandKey::kOpenPrice &&
              std::string_view(ZTM_KEY_PARTIAL_CLOSE) == ztm::commandKey::kPartialClose &&
              std::string_view(ZTM_KEY_BREAK_EVEN) == ztm::commandKey::kBreakEven &&
              std::string_view(ZTM_KEY_REVERSE) == ztm::commandKey::kReverse);

namespace {

using ztm::mql4::string;

// What the terminal passes for an MQL4 argument type: UTF-16 text for string, 4 bytes for a
// BOOL given as int or bool.
template <class T> struct Passed;
template <> struct Passed<int> { using type = int; };
template <> struct Passed<double> { using type = double; };
template <> struct Passed<bool> { using type = HostBool; };
template <> struct Passed<string> { using type = HostText; };

// What the terminal expects back for an MQL4 result type.
template <class T> struct Returned;
template <> struct Returned<void> { using type = void; };
template <> struct Returned<int> { using type = int; };
template <> struct Returned<double> { using type = double; };
template <> struct Returned<bool> { using type = HostBool; };
template <> struct Returned<string> { using type = HostResultText; };

template <class Function> struct AsExport;
template <class Result, class... Arguments>
struct AsExport<Result(Arguments...)> {
  using type = typename Returned<Result>::type ZTM_STDCALL(typename Passed<Arguments>::type...);
};

struct Declaration {
  const char* name;
  bool matches;
};

#define ZTM_COMPARE_DECLARATION(name)                                                      \
  {#name, std::is_same_v<AsExport<decltype(ztm::mql4::name)>::type, decltype(::name)>},
const std::vector<Declaration> kDeclarations = {ZTM_FOR_EACH_EXPORT(ZTM_COMPARE_DECLARATION)};
#undef ZTM_COMPARE_DECLARATION

TEST(Mql4Header, EachPrototypePassesWhatTheExportTakesAndReturns) {
  EXPECT_EQ(kDeclarations.size(), 37u);
  for (const auto& declaration : kDeclarations) {
    EXPECT_TRUE(declaration.matches) << declaration.name
                                     << ": the header's types differ from the library's";
  }
}

struct Prototype {
  std::string name, comment;
};

std::vector<Prototype> importedPrototypes(std::string& problems) {
  const auto header = std::filesystem::path(__FILE__).parent_path() / "../../mql4/Include/ZelvanTradeManager.mqh";
  std::ifstream in(header);
  if (!in) problems += "cannot read " + header.string() + "\n";
  const std::regex prototype(R"(^\s*(\w+)\s+(\w+)\s*\(([^)]*)\)\s*;\s*(//\s*(.*))?$)");
  std::vector<Prototype> found;
  bool inImport = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#import \"ZelvanTradeManager.dll\"", 0) == 0) {
      inImport = true;
      continue;
    }
    if (line.rfind("#import", 0) == 0) inImport = false;
    if (!inImport || line.empty() || line[0] == '#') continue;
    std::smatch match;
    if (std::regex_match(line, match, prototype)) {
      found.push_back({match[2], match[5]});
    } else if (line.find_first_not_of(" \t") != std::string::npos) {
      problems += "not a prototype: " + line + "\n";
    }
  }
  return found;
}

TEST(Mql4Header, ImportsExactlyTheExportsInTheLibrarysOrderEachWithAComment) {
  std::string problems;
  const std::vector<Prototype> prototypes = importedPrototypes(problems);
  EXPECT_EQ(problems, "");
  ASSERT_EQ(prototypes.size(), kDeclarations.size());
  for (size_t i = 0; i < prototypes.size(); ++i) {
    EXPECT_EQ(prototypes[i].name, kDeclarations[i].name) << "prototype " << i;
    EXPECT_GE(prototypes[i].comment.size(), 10u) << prototypes[i].name << " says what the host does with it";
  }
}

}  // namespace
