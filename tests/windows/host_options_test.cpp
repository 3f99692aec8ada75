// ztm-host.exe end to end through the options and presets windows: what a trader sets in the
// options reaches the advisor's management of its positions at once, a preset keeps it, and a
// panel opened again with that preset has it all back.

#include "settings/SettingsDefaults.h"
#include "support/HostProcess.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/options/OptionsLayout.h"
#include "ui/presets/Presets.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using namespace ztm::testing;
using ztm::hostsim::FormControls;
using ztm::hostsim::PanelControls;
using ztm::hostsim::findShownWindow;

constexpr wchar_t kChart[] = L"OPT,M1";
constexpr wchar_t kPanel[] = L"OPT - 31";

struct ChildSearch {
  const wchar_t* className;
  HWND found = nullptr;
};

BOOL CALLBACK matchChildClass(HWND window, LPARAM data) {
  auto& wanted = *reinterpret_cast<ChildSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (wcscmp(name, wanted.className) != 0) return TRUE;
  wanted.found = window;
  return FALSE;
}

// The first window of this class among all the descendants of `root`.
HWND childOfClass(HWND root, const wchar_t* className) {
  ChildSearch wanted{className};
  EnumChildWindows(root, &matchChildClass, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

void postClick(HWND window, int x, int y) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The Tools menu's item chosen as a trader may; the window it opens, once shown.
HWND fromToolsMenu(const PanelControls& panel, const std::string& item, const wchar_t* title) {
  if (!panel.chooseMenuItem("btnTools", "cmsTools", item)) return nullptr;
  HWND window = nullptr;
  eventually([&] {
    return (window = findShownWindow(L"ZelvanTradeManagerForm", title)) != nullptr;
  });
  return window;
}

HWND openOptions(const PanelControls& panel) {
  return fromToolsMenu(panel, "tradeOptionsToolStripMenuItem", L"Options");
}
HWND openPresets(const PanelControls& panel) {
  return fromToolsMenu(panel, "presetsToolStripMenuItem", L"Presets");
}

// Shows the tab at `index` of the options window as a click on its header does.
void selectTab(HWND options, int index) {
  HWND tabs = childOfClass(options, WC_TABCONTROLW);
  RECT area = {};
  GetClientRect(tabs, &area);
  postClick(tabs, (2 * index + 1) * area.right / 10, 10);
}

bool closes(HWND window) {
  return eventually([&] { return !IsWindow(window); });
}

// A fixed lot of 0.50 bought at the market, without stops.
std::string buy(const Host& host, const PanelControls& panel) {
  panel.select("cmbLotMode", 0);
  panel.type("nudLot", L"0.5");
  for (const char* box : {"cbSL", "cbTP", "cbPending", "cbMaxSpread", "cbPreview"})
    panel.tick(box, false);
  panel.click("btnBuy");
  const auto opened = host.waitForLine(R"(broker: opened #(\d+) buy 0.50 at)");
  return opened.empty() ? "" : opened[1];
}

// The options' own trailing stop and a partial close at -1 point, which a fresh buy reaches
// at once (its spread is a loss): the broker closes half and moves the stop.
void expectManaged(const Host& host, const std::string& ticket) {
  EXPECT_FALSE(host.waitForLine("broker: closed 0.25 of #" + ticket + " at").empty())
      << host.output();
  EXPECT_FALSE(host.waitForLine(R"(broker: modified #\d+ sl 1\.\d+)").empty()) << host.output();
}

TEST(HostOptions, OptionsActAtOnceAPresetKeepsThemAndAPanelOpenedWithItHasThemBack) {
  {
    // The factory set: the test knows its partial-close levels.
    Host host(L"--symbol OPT --magic 31 --settings Default");
    ASSERT_TRUE(host.running());
    HWND panelWindow = pinnedPanel(kChart, kPanel);
    ASSERT_NE(panelWindow, nullptr) << host.output();
    PanelControls panel(panelWindow);

    HWND optionsWindow = openOptions(panel);
    ASSERT_NE(optionsWindow, nullptr) << host.output();
    FormControls options(optionsWindow, ztm::ui::buildOptionsForm());
    options.tick("cbTrailingStop", true);
    options.type("nudTrailingStart", L"-1000");
    options.type("nudTrailingDistance", L"100");
    options.type("nudTrailingStep", L"1");
    selectTab(optionsWindow, 1);
    // A click on the Use cell of the new-entry row, right of the row headers (20 pixels) and
    // under the header and the levels (each one row high): a level of 0 points and 50 percent,
    // in use. Ok refuses 0 points, so the level gets -1: on the loss side, which a fresh buy
    // reaches at once (its spread is a loss).
    ztm::hostsim::GridHands levelGrid(optionsWindow);
    HWND grid = levelGrid.grid();
    ASSERT_NE(grid, nullptr);
    const auto levels = static_cast<int>(
        ztm::buildDefaultSettingsSet({2024, 1, 1, 0, 0, 0}, "").list()[6].size());
    const std::size_t lines = levelGrid.content().size();
    RECT area = {};
    GetClientRect(grid, &area);
    postClick(grid, 20 + (area.right - 20) / 8, 22 * (levels + 1) + 11);
    ASSERT_TRUE(eventually([&] { return levelGrid.content().size() > lines; })) << "a new level";
    levelGrid.moveTo(levels, 1);  // its points, edited once current
    HWND editor = nullptr;
    ASSERT_TRUE(eventually([&] { return (editor = levelGrid.editor()) != nullptr; }));
    levelGrid.typeInEditor(editor, L"-1");
    ASSERT_TRUE(eventually([&] { return levelGrid.editor() == nullptr; })) << "Enter ends the edit";
    PostMessageW(options.find("btnSave"), BM_CLICK, 0, 0);
    ASSERT_TRUE(closes(optionsWindow)) << "Ok closes the options";

    const std::string ticket = buy(host, panel);
    ASSERT_FALSE(ticket.empty()) << host.output();
    expectManaged(host, ticket);

    HWND presetsWindow = openPresets(panel);
    ASSERT_NE(presetsWindow, nullptr) << host.output();
    FormControls presets(presetsWindow, ztm::Presets::buildForm());
    presets.type("tbSaveSettings", L"Scalp");
    presets.post("btnSaveSettings");
    // A set of that name left by an earlier run is overwritten.
    EXPECT_TRUE(eventually([&] {
      dismissReports(host, IDYES);
      return host.output().find("Settings set in use: Scalp") != std::string::npos;
    })) << host.output();
    PostMessageW(presetsWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(closes(presetsWindow));

    PostMessageW(FindWindowW(nullptr, kChart), WM_CLOSE, 0, 0);
    ASSERT_TRUE(host.ended(60000)) << host.output();
  }

  Host host(L"--symbol OPT --magic 31 --settings Scalp");
  ASSERT_TRUE(host.running());
  HWND panelWindow = pinnedPanel(kChart, kPanel);
  ASSERT_NE(panelWindow, nullptr) << host.output();
  PanelControls panel(panelWindow);

  HWND optionsWindow = openOptions(panel);
  ASSERT_NE(optionsWindow, nullptr) << host.output();
  FormControls options(optionsWindow, ztm::ui::buildOptionsForm());
  EXPECT_TRUE(options.checked("cbTrailingStop"));
  EXPECT_EQ(options.text("nudTrailingStart"), L"-1000");
  EXPECT_EQ(options.text("nudTrailingDistance"), L"100");
  EXPECT_EQ(options.text("nudTrailingStep"), L"1");
  PostMessageW(optionsWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(closes(optionsWindow)) << "Escape closes the options";

  const std::string ticket = buy(host, panel);
  ASSERT_FALSE(ticket.empty()) << host.output();
  expectManaged(host, ticket);

  // "Scalp" is the set in use: the presets window selects it, and loaded again it is the name
  // the host reads.
  HWND presetsWindow = openPresets(panel);
  ASSERT_NE(presetsWindow, nullptr) << host.output();
  FormControls presets(presetsWindow, ztm::Presets::buildForm());
  EXPECT_EQ(presets.text("cmbLoadSettings"), L"Scalp");
  presets.post("btnLoad");
  EXPECT_FALSE(host.waitForLine("Settings set in use: Scalp").empty()) << host.output();

  // The store as it was: the preset goes.
  presets.post("btnDelete");
  std::vector<std::wstring> questions;
  EXPECT_TRUE(eventually([&] {
    for (const auto& text : dismissReports(host, IDYES)) questions.push_back(text);
    return !questions.empty();
  }));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(L"Do you really want to delete Scalp presets?"), std::wstring::npos)
      << questions[0];
  PostMessageW(presetsWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(closes(presetsWindow));
  PostMessageW(FindWindowW(nullptr, kChart), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << host.output();
  EXPECT_EQ(host.output().find("refused"), std::string::npos) << host.output();
}

}  // namespace
