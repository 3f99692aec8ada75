// The advisors' #import headers, MetaTrader 4's and 5's, against the library's own declarations:
// every export declared once, in the library's order, with the MQL types that pass exactly what
// the library takes and returns, and a comment for the trader.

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

// The slots and command keys each advisor's header names are the library's: a change to one side
// alone does not compile.
#define ZTM_CHECK_CONTRACT()                                                                   \
  static_assert(ZTM_SLOT_SELL == ztm::kSlotSell && ZTM_SLOT_BUY == ztm::kSlotBuy &&            \
                ZTM_SLOT_CLOSE_ALL == ztm::kSlotCloseAll &&                                    \
                ZTM_SLOT_CLOSE_SELLS == ztm::kSlotCloseSells &&                                \
                ZTM_SLOT_CLOSE_BUYS == ztm::kSlotCloseBuys &&                                  \
                ZTM_SLOT_DELETE_PENDING_SELLS == ztm::kSlotDeletePendingSells &&               \
                ZTM_SLOT_DELETE_PENDING_BUYS == ztm::kSlotDeletePendingBuys &&                 \
                ZTM_SLOT_SETTINGS_CHANGED == ztm::kSlotSettingsChanged &&                      \
                ZTM_SLOT_COUNT == ztm::kSlotCount);                                            \
  static_assert(std::string_view(ZTM_KEY_STOP_LOSS) == ztm::commandKey::kStopLoss &&           \
                std::string_view(ZTM_KEY_TAKE_PROFIT) == ztm::commandKey::kTakeProfit &&       \
                std::string_view(ZTM_KEY_OPEN_PRICE) == ztm::commandKey::kOpenPrice &&         \
                std::string_view(ZTM_KEY_PARTIAL_CLOSE) == ztm::commandKey::kPartialClose &&   \
                std::string_view(ZTM_KEY_BREAK_EVEN) == ztm::commandKey::kBreakEven &&         \
                std::string_view(ZTM_KEY_REVERSE) == ztm::commandKey::kReverse)

namespace ztm::mql4 {
#include "mql4/Include/ZelvanTradeManager.mqh"
}
// Checks the MQL4 header's slot numbers and command keys against the library's constants at
// compile time.
ZTM_CHECK_CONTRACT();

// The names once more for MetaTrader 5, each macro freed first so the second header's stands.
#undef ZTM_SLOT_SELL
#undef ZTM_SLOT_BUY
#undef ZTM_SLOT_CLOSE_ALL
#undef ZTM_SLOT_CLOSE_SELLS
#undef ZTM_SLOT_CLOSE_BUYS
#undef ZTM_SLOT_DELETE_PENDING_SELLS
#undef ZTM_SLOT_DELETE_PENDING_BUYS
#undef ZTM_SLOT_SETTINGS_CHANGED
#undef ZTM_SLOT_COUNT
#undef ZTM_KEY_STOP_LOSS
#undef ZTM_KEY_TAKE_PROFIT
#undef ZTM_KEY_OPEN_PRICE
#undef ZTM_KEY_PARTIAL_CLOSE
#undef ZTM_KEY_BREAK_EVEN
#undef ZTM_KEY_REVERSE
namespace ztm::mql5 {
using mql4::string;
#include "mql5/Include/ZelvanTradeManager.mqh"
}
// The names now come from the MQL5 header, so passing both checks means each header agrees with
// the library.
ZTM_CHECK_CONTRACT();

namespace {

using ztm::mql4::string;

// What the terminal passes for an MQL argument type: UTF-16 text for string, 4 bytes for a
// BOOL given as int or bool. MQL5 has the same sizes for these types.
template <class T> struct Passed;
// Only these four types are mapped, so a header parameter of any other type fails to compile
// instead of comparing unequal.
template <> struct Passed<int> { using type = int; };
template <> struct Passed<double> { using type = double; };
template <> struct Passed<bool> { using type = HostBool; };
template <> struct Passed<string> { using type = HostText; };

// What the terminal expects back for an MQL result type.
template <class T> struct Returned;
// void is mapped only as a result, and a string result comes back as HostResultText rather than
// the HostText an argument uses.
template <> struct Returned<void> { using type = void; };
template <> struct Returned<int> { using type = int; };
template <> struct Returned<double> { using type = double; };
template <> struct Returned<bool> { using type = HostBool; };
template <> struct Returned<string> { using type = HostResultText; };

// Turns a header prototype's function type into the ZTM_STDCALL type the library would need to
// export. For example, int(string, bool) becomes int ZTM_STDCALL(HostText, HostBool).
template <class Function> struct AsExport;
template <class Result, class... Arguments>
struct AsExport<Result(Arguments...)> {
  using type = typename Returned<Result>::type ZTM_STDCALL(typename Passed<Arguments>::type...);
};

// One entry per export: its name as text, and whether the header's mapped type is exactly the
// library's.
struct Declaration {
  const char* name;
  bool matches;
};

#define ZTM_COMPARE_DECLARATION(name)                                                      \
  {#name, std::is_same_v<AsExport<decltype(ztm::mql4::name)>::type, decltype(::name)>},
// ZTM_FOR_EACH_EXPORT expands once per export in the library's order, so the entries keep that
// order for the import test. Each is_same_v is settled at compile time.
const std::vector<Declaration> kDeclarations4 = {ZTM_FOR_EACH_EXPORT(ZTM_COMPARE_DECLARATION)};
#undef ZTM_COMPARE_DECLARATION
#define ZTM_COMPARE_DECLARATION(name)                                                      \
  {#name, std::is_same_v<AsExport<decltype(ztm::mql5::name)>::type, decltype(::name)>},
// The same comparison, made against the MQL5 header's declarations in ztm::mql5.
const std::vector<Declaration> kDeclarations5 = {ZTM_FOR_EACH_EXPORT(ZTM_COMPARE_DECLARATION)};
#undef ZTM_COMPARE_DECLARATION

// Pairs a header path, relative to the directory two levels above this source file, with the
// declarations built from that header.
struct Header {
  const char* path;
  const std::vector<Declaration>& declarations;
};
const Header kHeaders[] = {{"mql4/Include/ZelvanTradeManager.mqh", kDeclarations4},
                           {"mql5/Include/ZelvanTradeManager.mqh", kDeclarations5}};

// Each header must declare all 37 exports, each with matching types.
TEST(MqlHeaders, EachPrototypePassesWhatTheExportTakesAndReturns) {
  for (const Header& header : kHeaders) {
    EXPECT_EQ(header.declarations.size(), 37u) << header.path;
    for (const auto& declaration : header.declarations) {
      EXPECT_TRUE(declaration.matches) << header.path << ": " << declaration.name
                                       << ": the header's types differ from the library's";
    }
  }
}

struct Prototype {
  std::string name, comment;
};

// Collects the name and trailing comment of each prototype inside the block opened by #import
// "ZelvanTradeManager.dll". Any other #import ends the block, and blank lines and lines starting
// with # are skipped.
std::vector<Prototype> importedPrototypes(const char* path, std::string& problems) {
  const auto header = std::filesystem::path(__FILE__).parent_path() / "../.." / path;
  std::ifstream in(header);
  // A missing file is only noted; nothing is then read, so the caller's count check fails too.
  if (!in) problems += "cannot read " + header.string() + "\n";
  // Group 2 is the name and group 5 the text after //. For "int f(int a); // closes", the name is
  // f and the comment is "closes".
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
    // A comment on its own line, or a prototype split over lines, fails the pattern and is added
    // to problems.
    if (std::regex_match(line, match, prototype)) {
      found.push_back({match[2], match[5]});
    } else if (line.find_first_not_of(" \t") != std::string::npos) {
      problems += "not a prototype: " + line + "\n";
    }
  }
  return found;
}

TEST(MqlHeaders, ImportExactlyTheExportsInTheLibrarysOrderEachWithAComment) {
  for (const Header& header : kHeaders) {
    // Each failure is tagged with the header's path. A failed ASSERT_EQ ends the whole test, so a
    // count mismatch in the MQL4 header leaves the MQL5 header unchecked.
    SCOPED_TRACE(header.path);
    std::string problems;
    const std::vector<Prototype> prototypes = importedPrototypes(header.path, problems);
    EXPECT_EQ(problems, "");
    ASSERT_EQ(prototypes.size(), header.declarations.size());
    for (size_t i = 0; i < prototypes.size(); ++i) {
      EXPECT_EQ(prototypes[i].name, header.declarations[i].name) << "prototype " << i;
      EXPECT_GE(prototypes[i].comment.size(), 10u) << prototypes[i].name << " says what the host does with it";
    }
  }
}

}  // namespace
