// ztm-host.exe end to end: its panel pinned in its chart window, a click on Buy, and the order
// the host reads from the panel and opens.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

BOOL CALLBACK collectImageButton(HWND window, LPARAM found) {
  wchar_t windowClass[16] = {}, text[8] = {};
  GetClassNameW(window, windowClass, 16);
  GetWindowTextW(window, text, 8);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if (_wcsicmp(windowClass, L"Button") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW && !text[0] &&
      IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

// The price buttons are the only buttons without a text; the visible page shows Sell, then Buy.
HWND buyButtonOf(HWND panel) {
  std::vector<HWND> found;
  EnumChildWindows(panel, &collectImageButton, reinterpret_cast<LPARAM>(&found));
  return found.size() == 2 ? found[1] : nullptr;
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

TEST(HostDemo, ClickingBuyOnThePinnedPanelOpensABuyOrder) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("ztm-host-" + std::to_string(GetCurrentProcessId()) + ".log");
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process = {};
  const std::wstring host = besideThisProgram(ZTM_HOST_FROM_TESTS);
  std::wstring command = L"\"" + host + L"\" --symbol E2EBUY --ticks 80";
  ASSERT_TRUE(CreateProcessW(host.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process))
      << GetLastError();
  CloseHandle(output);

  HWND panel = nullptr;
  EXPECT_TRUE(eventually([&] {
    HWND chart = FindWindowW(nullptr, L"E2EBUY,M1");
    panel = chart ? FindWindowExW(chart, nullptr, nullptr, L"E2EBUY - 1234") : nullptr;
    return panel && buyButtonOf(panel);
  })) << "the panel is pinned in the host's chart window";
  if (panel) SendMessageW(buyButtonOf(panel), BM_CLICK, 0, 0);

  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0) << "the host ends";
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  EXPECT_NE(text.str().find("slot 1 (buy) = 1"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("open buy: type 0 lot "), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("host stopped after"), std::string::npos) << text.str();
  // Wine may hold the ended process's handle a little longer; a stray temporary file is harmless.
  std::error_code ignored;
  std::filesystem::remove(log, ignored);
}

}  // namespace
