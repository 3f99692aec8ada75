// The order table end to end in ztm-host.exe: orders the shipped advisor placed on the panel's
// buttons, the table opened from the panel's Tools menu, a row's Close cell clicked and its
// question answered Yes, a row's stop loss typed in the cell's editor and confirmed. The
// simulated broker's journal says what reached it; the grid's text says what the table shows.

#include "platform/win32/Win32Platform.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsManager.h"
#include "support/HostProcess.h"
#include "tools/ztm-host/TraderHands.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ztm::hostsim::GridHands;
using ztm::hostsim::PanelControls;
using ztm::testing::Host;
using ztm::testing::eventually;

namespace {

// A settings set like the factory one but with one-click trading off, so every order and every
// row button asks first. The host applies it by name, which flags it current in the user's
// store that every test shares: the set current before is flagged again once the host has gone.
constexpr char kAskingSet[] = "E2EAsks";

template <class Change>
void changeUserStore(Change change) {
  // A store object of its own, as another process would have: the shared one would outlive
  // this environment.
  ztm::win32::Win32Environment environment;
  const ztm::Platform platform = environment.platform();
  ztm::SettingsManager store(environment.folders.settingsFolder() / "settings.json", platform);
  auto access = store.access();
  access.Reload();
  if (access.AllSettingsList().empty()) access.setDefaultSettings();
  auto& sets = access.AllSettingsList();
  std::erase_if(sets, [](const ztm::SettingsValue& set) {
    return ztm::SettingsSetReader(set).name() == kAskingSet;
  });
  change(access, sets);
  EXPECT_TRUE(access.Save());
}

// Returns the name of the set current before.
std::string storeAskingSet() {
  std::string current;
  changeUserStore([&current](ztm::SettingsManager::Access&, ztm::SettingsList& sets) {
    current = ztm::SettingsSetReader(sets[ztm::currentSettingsIndex(sets)]).name();
    ztm::SettingsValue asking = sets[ztm::settingsIndex(sets, "Default")];
    asking.at(static_cast<std::size_t>(ztm::SettingsPosition::Name)) = std::string(kAskingSet);
    asking.at(static_cast<std::size_t>(ztm::SettingsPosition::Current)) = false;
    asking.at(static_cast<std::size_t>(ztm::SettingsPosition::Info)).at(0) = false;
    sets.push_back(asking);
  });
  return current;
}

void restoreCurrentSet(const std::string& name) {
  changeUserStore([&name](ztm::SettingsManager::Access& access, ztm::SettingsList& sets) {
    access.flagCurrent(ztm::settingsIndex(sets, name));
  });
}

// A host whose trader placed a buy, a sell and a pending buy (each asked and answered Yes) and
// opened the order table, which shows the three rows.
class HostOrderTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.running());
    panel = ztm::testing::pinnedPanel(L"OTE,M1", L"OTE - 31");
    ASSERT_NE(panel, nullptr) << host.output();
    PanelControls controls(panel);
    controls.tick("cbPending", false);
    controls.tick("cbMaxSpread", false);
    place(controls, "btnBuy", R"(broker: opened #(\d+) buy )");
    place(controls, "btnSell", R"(broker: opened #(\d+) sell )");
    controls.tick("cbPending", true);
    controls.select("cmbPending", 0);
    controls.type("nudPending", L"300");
    place(controls, "btnBuy", R"(broker: opened #(\d+) buy-stop )");
    controls.tick("cbPending", false);

    ASSERT_TRUE(controls.chooseMenuItem("btnTools", "cmsTools", "orderTableToolStripMenuItem"));
    ASSERT_TRUE(eventually([&] {
      table = ztm::hostsim::findShownWindow(L"ZelvanTradeManagerForm", L"Order Table, OTE - 31");
      return table != nullptr;
    })) << host.output();
    grid = std::make_unique<GridHands>(table);
    ASSERT_NE(grid->grid(), nullptr);
    // Empty until the pass after its first show, then a row per order.
    ASSERT_TRUE(eventually([&] { return grid->content().size() == 4; }))
        << grid->content().size() << "\n" << host.output();
    for (const std::string& ticket : tickets) ASSERT_GE(grid->rowOf(wide(ticket)), 0) << ticket;
    grid->focus();
  }
  void TearDown() override {
    PostMessageW(FindWindowW(nullptr, L"OTE,M1"), WM_CLOSE, 0, 0);
    EXPECT_TRUE(host.ended(60000)) << "the host ends with its chart";
    restoreCurrentSet(currentBefore);
  }

  // Clicks the button, answers its question Yes and waits for the broker's order.
  void place(const PanelControls& controls, const char* button, const std::string& opened) {
    const std::size_t before = questions.size();
    controls.click(button);
    ASSERT_TRUE(answerQuestions(before + 1)) << host.output();
    const auto line = host.waitForLine(opened + "(?![\\s\\S]*" + opened + ")");
    ASSERT_FALSE(line.empty()) << host.output();
    tickets.push_back(line[1]);
  }
  // Answers Yes until `count` questions have been answered in all.
  bool answerQuestions(std::size_t count) {
    return eventually([&] {
      for (auto& text : ztm::testing::answerDialogs(host.id(), IDYES)) questions.push_back(text);
      return questions.size() >= count;
    });
  }
  static std::wstring wide(const std::string& text) { return {text.begin(), text.end()}; }
  // Makes the cell current with the keys and clicks it with the mouse.
  void clickCell(const std::string& ticket, const wchar_t* header) {
    const int row = grid->rowOf(wide(ticket));
    const int column = grid->columnOf(header);
    ASSERT_GE(row, 0) << ticket;
    ASSERT_GE(column, 0);
    grid->moveTo(row, column);
    ASSERT_TRUE(grid->clickCurrent()) << "the grid keeps its caret on the current cell";
  }

  // Stored before the host starts.
  std::string currentBefore = storeAskingSet();
  Host host{L"--symbol OTE --magic 31 --settings " + wide(kAskingSet)};
  HWND panel = nullptr;
  HWND table = nullptr;
  std::unique_ptr<GridHands> grid;
  std::vector<std::string> tickets;
  std::vector<std::wstring> questions;
};

TEST_F(HostOrderTable, CloseOnARowAnsweredYesClosesThatTicketAndTheRowGoes) {
  const std::string sell = tickets[1];
  const std::size_t before = questions.size();
  clickCell(sell, L"Close");
  ASSERT_TRUE(answerQuestions(before + 1)) << host.output();
  EXPECT_NE(questions.back().find(L"Close order\n"), std::wstring::npos) << questions.back();
  EXPECT_NE(questions.back().find(L"Do you want to CLOSE order with ticket: " + wide(sell) + L"?"),
            std::wstring::npos)
      << questions.back();
  EXPECT_FALSE(host.waitForLine("broker: closed \\S+ of #" + sell + " at ").empty())
      << host.output();
  ASSERT_TRUE(eventually([&] { return grid->rowOf(wide(sell)) < 0; }))
      << "the row goes with the next pass";
  EXPECT_EQ(grid->content().size(), 3u) << "the other two rows stay";
  EXPECT_GE(grid->rowOf(wide(tickets[0])), 0);
  EXPECT_GE(grid->rowOf(wide(tickets[2])), 0);
  const std::string output = host.output();
  EXPECT_EQ(output.find("closed", output.find("closed") + 1), std::string::npos)
      << "only that ticket was closed\n" << output;
}

TEST_F(HostOrderTable, EditTypeAStopLossAndConfirmModifiesTheBrokersOrder) {
  const std::string buy = tickets[0];
  clickCell(buy, L"Edit");
  ASSERT_TRUE(eventually([&] {
    const auto lines = grid->content();
    const int row = grid->rowOf(wide(buy)) + 1;
    return row > 0 && lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(grid->columnOf(L"Edit"))] == L"Confirm";
  })) << "the row is being edited";
  clickCell(buy, L"Stop Loss");
  HWND editor = nullptr;
  ASSERT_TRUE(eventually([&] { return (editor = grid->editor()) != nullptr; }))
      << "an editable cell is edited as soon as it is current";
  // 300 points under the market: a stop loss the broker takes for a buy.
  const std::string price = host.waitForLine(R"(broker: opened #\d+ buy \S+ at (\S+))")[1];
  wchar_t stopLoss[32];
  std::swprintf(stopLoss, 32, L"%.5f", std::stod(price) - 0.003);
  grid->typeInEditor(editor, stopLoss);
  ASSERT_TRUE(eventually([&] { return grid->editor() == nullptr; })) << "Enter ends the edit";
  clickCell(buy, L"Edit");  // now Confirm
  const std::string expected(stopLoss, stopLoss + wcslen(stopLoss));
  EXPECT_FALSE(host.waitForLine("broker: modified #" + buy + " sl " + expected + " ").empty())
      << host.output();
  EXPECT_TRUE(eventually([&] {
    const auto lines = grid->content();
    const int row = grid->rowOf(wide(buy)) + 1;
    return row > 0 && lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(grid->columnOf(L"Stop Loss"))] ==
                          wide(expected);
  })) << "the row follows the broker again";
}

}  // namespace
