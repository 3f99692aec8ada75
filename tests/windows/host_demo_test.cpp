// ztm-host.exe end to end: the shipped advisor drives the panel pinned in the host's chart; a
// trader's actions on the panel's controls reach the simulated broker, whose journal tells what
// it did. And the tester run whose figures say what the library costs per tick.

#include "ui/panel/PanelForm.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::wstring besideThisProgram(const std::wstring& relative) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  std::wstring result = folder.substr(0, folder.find_last_of(L"\\/") + 1) + relative;
  for (wchar_t& c : result) {
    if (c == L'/') c = L'\\';
  }
  return result;
}

template <class Predicate>
bool eventually(Predicate done, std::chrono::milliseconds timeout = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// ztm-host.exe started with its output in a file, which the test reads while the host runs.
class Host {
 public:
  explicit Host(const std::wstring& arguments) {
    log_ = std::filesystem::temp_directory_path() /
           ("ztm-host-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++started_) + ".log");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(log_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    const std::wstring host = besideThisProgram(ZTM_HOST_FROM_TESTS);
    std::wstring command = L"\"" + host + L"\" " + arguments;
    running_ = output != INVALID_HANDLE_VALUE &&
               CreateProcessW(host.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              nullptr, &startup, &process_);
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  }
  ~Host() {
    if (running_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
    }
    if (running_) {
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    std::error_code ignored;
    std::filesystem::remove(log_, ignored);
  }

  bool running() const { return running_; }
  DWORD id() const { return process_.dwProcessId; }
  bool ended(DWORD milliseconds) const {
    return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
  }
  std::string output() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Waits for output that matches; the match and its groups, or nothing after the time out.
  std::vector<std::string> waitForLine(const std::string& pattern,
                                       std::chrono::milliseconds timeout = 30s) const {
    const std::regex line(pattern);
    std::vector<std::string> groups;
    eventually([&] {
      const std::string text = output();
      std::smatch match;
      if (!std::regex_search(text, match, line)) return false;
      for (const auto& group : match) groups.push_back(group.str());
      return true;
    }, timeout);
    return groups;
  }

 private:
  static inline int started_ = 0;
  std::filesystem::path log_;
  PROCESS_INFORMATION process_ = {};
  bool running_ = false;
};

// The panel's controls by their Name: the view gives each control of the panel's model the id
// 1000 plus its place in the model.
class PanelControls {
 public:
  explicit PanelControls(HWND panel) : panel_(panel), model_(ztm::ui::buildPanelForm()) {}

  HWND find(const std::string& name) const {
    const auto& controls = model_->controls();
    for (size_t i = 0; i < controls.size(); ++i) {
      if (controls[i]->name() != name) continue;
      Search search{static_cast<int>(1001 + i), nullptr};
      EnumChildWindows(panel_, &matchId, reinterpret_cast<LPARAM>(&search));
      return search.found;
    }
    return nullptr;
  }

  void click(const std::string& name) const { command(name, BN_CLICKED); }
  void tick(const std::string& name, bool on) const {
    HWND box = find(name);
    if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) command(name, BN_CLICKED);
  }
  void select(const std::string& name, int index) const {
    SendMessageW(find(name), CB_SETCURSEL, index, 0);
    command(name, CBN_SELCHANGE);
  }
  // Types a text and leaves the field, as a trader does before clicking a button.
  void type(const std::string& name, const wchar_t* text) const {
    SendMessageW(find(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    command(name, EN_KILLFOCUS);
  }
  void slide(const std::string& name, int position) const {
    HWND slider = find(name);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    SendMessageW(GetParent(slider), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                 reinterpret_cast<LPARAM>(slider));
  }

 private:
  struct Search {
    int id;
    HWND found;
  };
  static BOOL CALLBACK matchId(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    if (GetDlgCtrlID(window) != wanted->id) return TRUE;
    wanted->found = window;
    return FALSE;
  }
  void command(const std::string& name, int code) const {
    HWND control = find(name);
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
  }

  HWND panel_;
  std::unique_ptr<ztm::ui::Form> model_;
};

HWND pinnedPanel(const wchar_t* chartTitle, const wchar_t* panelTitle) {
  HWND panel = nullptr;
  eventually([&] {
    HWND chart = FindWindowW(nullptr, chartTitle);
    panel = chart ? FindWindowExW(chart, nullptr, nullptr, panelTitle) : nullptr;
    return panel && IsWindowVisible(panel);
  });
  return panel;
}

// The advisor's reports are message boxes owned by the panel: read and dismissed.
struct HostDialogs {
  DWORD process;
  std::vector<std::wstring> texts;
};

BOOL CALLBACK dismissHostDialog(HWND window, LPARAM found) {
  auto* dialogs = reinterpret_cast<HostDialogs*>(found);
  wchar_t windowClass[16] = {};
  GetClassNameW(window, windowClass, 16);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != dialogs->process || wcscmp(windowClass, L"#32770") != 0) return TRUE;
  // A message box is listed from its creation on but shown only once its text is set and the
  // buttons it does not use are gone: read before that, it holds every button and no message.
  if (!IsWindowVisible(window)) return TRUE;
  std::wstring text;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t part[256] = {};
    GetWindowTextW(child, part, 256);
    text += part;
    text += L"\n";
  }
  dialogs->texts.push_back(text);
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

std::vector<std::wstring> dismissReports(const Host& host) {
  HostDialogs dialogs{host.id(), {}};
  EnumWindows(&dismissHostDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs.texts;
}

double number(const std::string& text) { return std::stod(text); }

constexpr double kPoint = 0.00001;

TEST(HostEndToEnd, OrdersATraderAsksForOnThePanelReachTheBrokerAsAsked) {
  Host host(L"--symbol E2E --magic 77");
  ASSERT_TRUE(host.running());
  HWND panel = pinnedPanel(L"E2E,M1", L"E2E - 77");
  ASSERT_NE(panel, nullptr) << "the panel is pinned in the host's chart window\n" << host.output();
  PanelControls controls(panel);

  // A buy whose lot risks 1 % of the 10000 equity at a stop loss of 200 points (1 money per
  // point and lot): 0.50 lots, stops 200 and 400 points from the open price.
  controls.select("cmbLotMode", 1);
  controls.type("nudRisk", L"1");
  controls.tick("cbSL", true);
  controls.select("cmbSL", 0);
  controls.type("nudSL", L"200");
  controls.tick("cbTP", true);
  controls.select("cmbTP", 0);
  controls.type("nudTP", L"400");
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", false);
  controls.tick("cbComment", true);
  controls.type("tbComment", L"risk buy");
  controls.click("btnBuy");
  const std::vector<std::string> buy = host.waitForLine(
      R"(broker: opened #(\d+) buy (\S+) at (\S+) sl (\S+) tp (\S+) magic 77 comment "risk buy")");
  ASSERT_FALSE(buy.empty()) << host.output();
  EXPECT_EQ(buy[2], "0.50");
  EXPECT_NEAR(number(buy[4]), number(buy[3]) - 200 * kPoint, 1e-9);
  EXPECT_NEAR(number(buy[5]), number(buy[3]) + 400 * kPoint, 1e-9);

  // A pending sell at the price 1.09 with a fixed lot of 0.2 and a stop loss of 30 in money:
  // 150 points above its price.
  controls.select("cmbLotMode", 0);
  controls.type("nudLot", L"0.2");
  controls.tick("cbPending", true);
  controls.select("cmbPending", 1);
  controls.type("nudPending", L"1.09");
  controls.select("cmbSL", 2);
  controls.type("nudSL", L"30");
  controls.type("tbComment", L"pending sell");
  controls.click("btnSell");
  const std::vector<std::string> sell = host.waitForLine(
      R"(broker: opened #(\d+) sell-stop (\S+) at (\S+) sl (\S+) tp (\S+) magic 77 comment "pending sell")");
  ASSERT_FALSE(sell.empty()) << host.output();
  EXPECT_EQ(sell[2], "0.20");
  EXPECT_EQ(sell[3], "1.09000");
  EXPECT_EQ(sell[4], "1.09150");
  EXPECT_EQ(sell[5], "1.08600");

  // In preview mode the advisor only tells what it would send.
  controls.tick("cbPreview", true);
  controls.click("btnSell");
  EXPECT_FALSE(host.waitForLine("Preview, not sent: Sell 0.20 lots at 1.09000, stop loss 1.09150").empty())
      << host.output();
  controls.tick("cbPreview", false);

  // Close All: the position closed in full, the pending order deleted.
  controls.click("btnCloseAll");
  EXPECT_FALSE(host.waitForLine("broker: closed 0.50 of #" + buy[1] + " at \\S+\n").empty())
      << host.output();
  EXPECT_FALSE(host.waitForLine("broker: deleted #" + sell[1] + "\n").empty())
      << host.output();

  // A buy above the maximum spread (12 points against 5) is not sent; the advisor says why in an
  // error report on the panel. Execution reports are off in the factory settings: no box for
  // the orders above.
  controls.tick("cbPending", false);
  controls.tick("cbMaxSpread", true);
  controls.type("nudMaxSpread", L"5");
  controls.click("btnBuy");
  EXPECT_FALSE(host.waitForLine("Buy not sent: the spread of 12 points is above the maximum of 5").empty())
      << host.output();
  std::vector<std::wstring> reports;
  eventually([&] {
    for (const auto& text : dismissReports(host)) reports.push_back(text);
    return !reports.empty();
  }, 10s);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"Buy not sent: the spread of 12 points"), std::wstring::npos)
      << reports[0];

  // Closing the chart removes the advisor, which closes its panel.
  PostMessageW(FindWindowW(nullptr, L"E2E,M1"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(host.ended(60000)) << "the host ends with its chart";
  const std::string output = host.output();
  EXPECT_EQ(output.find("refused"), std::string::npos) << output;
  EXPECT_EQ(output.find("opened #", output.find("Preview, not sent")), std::string::npos) << output;
  EXPECT_NE(output.find("stops, reason 4"), std::string::npos) << output;
  EXPECT_NE(output.find("host stopped after"), std::string::npos) << output;
}

// A benchmark, not a timed check: the run prints the figures and the test shows them.
TEST(HostTester, HundredThousandTicksGiveTheLibrarysCostPerTick) {
  Host host(L"--symbol TESTER --magic 5 --tester --ticks 100000");
  ASSERT_TRUE(host.running());
  HWND panel = pinnedPanel(L"TESTER,M1", L"TESTER - 5");
  ASSERT_NE(panel, nullptr) << host.output();
  // Full speed, as a trader runs a long test: no pacing pause, the panel refreshed rarely.
  PanelControls(panel).slide("tbSpeed", 10);

  EXPECT_TRUE(host.ended(240000)) << host.output();
  const std::string output = host.output();
  const std::vector<std::string> figures = host.waitForLine(
      R"(tester: 100000 ticks in .*\n.*library calls .*\n.*string results (\S+) bytes per tick)", 1s);
  ASSERT_FALSE(figures.empty()) << output;
  EXPECT_GT(number(figures[1]), 0) << "every tick asks for the next order command, a string";
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tester: ", 0) == 0) std::cout << line << "\n";
  }
}

}  // namespace
