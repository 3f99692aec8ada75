#pragma once
// ztm-host.exe run by an end-to-end test: started with its output in a file that the test reads
// while the host runs, and the message boxes it shows read and answered. The including test
// defines ZTM_HOST_FROM_TESTS, the host's path from the test's folder.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ztm::testing {

inline std::wstring besideThisProgram(const std::wstring& relative) {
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
bool eventually(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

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
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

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
                                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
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

// The panel pinned in the chart of this title, once shown.
inline HWND pinnedPanel(const wchar_t* chartTitle, const wchar_t* panelTitle) {
  HWND panel = nullptr;
  eventually([&] {
    HWND chart = FindWindowW(nullptr, chartTitle);
    panel = chart ? FindWindowExW(chart, nullptr, nullptr, panelTitle) : nullptr;
    return panel && IsWindowVisible(panel);
  });
  return panel;
}

struct FoundDialogs {
  DWORD process;
  int button;
  std::vector<std::wstring> texts;
};

inline BOOL CALLBACK answerDialog(HWND window, LPARAM data) {
  auto* dialogs = reinterpret_cast<FoundDialogs*>(data);
  wchar_t windowClass[16] = {};
  GetClassNameW(window, windowClass, 16);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != dialogs->process || wcscmp(windowClass, L"#32770") != 0) return TRUE;
  // A message box is listed from its creation on but shown only once its text is set and the
  // buttons it does not use are gone: read before that, it holds every button and no message.
  if (!IsWindowVisible(window)) return TRUE;
  // An answered box stays on the screen until its thread takes the answer: read once only.
  if (GetPropW(window, L"ZtmAnswered")) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  std::wstring text = title;
  text += L"\n";
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t part[256] = {};
    GetWindowTextW(child, part, 256);
    text += part;
    text += L"\n";
  }
  dialogs->texts.push_back(text);
  SetPropW(window, L"ZtmAnswered", reinterpret_cast<HANDLE>(1));
  PostMessageW(window, WM_COMMAND, dialogs->button, 0);
  return TRUE;
}

// The message boxes of a process shown now, each read and answered with `button`: their texts
// (the title, then every child's text, one a line).
inline std::vector<std::wstring> answerDialogs(DWORD process, int button) {
  FoundDialogs found{process, button, {}};
  EnumWindows(&answerDialog, reinterpret_cast<LPARAM>(&found));
  return found.texts;
}

// The advisor's reports and the panel's questions shown now, answered with `button`.
inline std::vector<std::wstring> dismissReports(const Host& host, int button = IDOK) {
  return answerDialogs(host.id(), button);
}

}  // namespace ztm::testing
