#pragma once
// ztm-host.exe for end-to-end tests: the host started with its output in a file the test reads,
// and the windows of the host's process (the panel pinned in its chart, the panel's modal
// windows, its message boxes) driven through window messages. Needs ZTM_HOST_FROM_TESTS: the
// host's path from the test program's folder.

#include "ui/controls/Form.h"
#include "ui/panel/PanelForm.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ztm::testing {

using namespace std::chrono_literals;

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

// A window's controls by their Name: the view gives each control of the window's model the id
// 1000 plus its place in the model, so a model built alike finds them in another process.
class FormControls {
 public:
  FormControls(HWND window, std::unique_ptr<ztm::ui::Form> model)
      : window_(window), model_(std::move(model)) {}

  HWND find(const std::string& name) const {
    const auto& controls = model_->controls();
    for (size_t i = 0; i < controls.size(); ++i) {
      if (controls[i]->name() != name) continue;
      Search search{static_cast<int>(1001 + i), nullptr};
      EnumChildWindows(window_, &matchId, reinterpret_cast<LPARAM>(&search));
      return search.found;
    }
    return nullptr;
  }

  void click(const std::string& name) const { command(name, BN_CLICKED); }
  // A click whose work may wait for the user (a menu, a modal window): posted, not waited for.
  void post(const std::string& name) const {
    HWND control = find(name);
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
  }
  // WM_GETTEXT, which reaches a control of another process (GetWindowText would not ask it).
  std::wstring text(const std::string& name) const {
    wchar_t shown[256] = {};
    SendMessageW(find(name), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(shown));
    return shown;
  }
  bool checked(const std::string& name) const {
    return SendMessageW(find(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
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

  HWND window_;
  std::unique_ptr<ztm::ui::Form> model_;
};

// The panel's controls.
class PanelControls : public FormControls {
 public:
  explicit PanelControls(HWND panel) : FormControls(panel, ztm::ui::buildPanelForm()) {}
};

inline HWND pinnedPanel(const wchar_t* chartTitle, const wchar_t* panelTitle) {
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
  int button = IDOK;
};

inline BOOL CALLBACK dismissHostDialog(HWND window, LPARAM found) {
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
  PostMessageW(window, WM_COMMAND, dialogs->button, 0);
  return TRUE;
}

// The boxes shown now, answered with `button`.
inline std::vector<std::wstring> dismissReports(const Host& host, int button = IDOK) {
  HostDialogs dialogs{host.id(), {}, button};
  EnumWindows(&dismissHostDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs.texts;
}

}  // namespace ztm::testing
