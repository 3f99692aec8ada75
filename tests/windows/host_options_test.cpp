// ztm-host.exe end to end through the options and presets windows: what a trader sets in the
// options reaches the advisor's management of its positions at once, a preset keeps it, and a
// panel opened again with that preset has it all back.

#include "support/HostProcess.h"
#include "support/OptionsHands.h"
#include "tools/ztm-host/TraderHands.h"
#include "ui/options/OptionsLayout.h"
#include "ui/presets/Presets.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace ztm::testing;
using ztm::hostsim::FormControls;
using ztm::hostsim::PanelControls;

constexpr wchar_t kChart[] = L"OPT,M1";
constexpr wchar_t kPanel[] = L"OPT - 31";

HWND openPresets(const PanelControls& panel) {
  return fromToolsMenu(panel, "presetsToolStripMenuItem", L"Presets");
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
    // A level of 0 points and 50 percent, in use, is refused at Ok: it gets -1, on the loss
    // side, which a fresh buy reaches at once (its spread is a loss).
    addLevel(optionsWindow, L"-1");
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
