// store-stress: processes that save into one settings file at once, for the scripts that kill
// them mid-save (kill-saves.sh) and run several of them side by side (many-processes.sh).
//
//   store-stress saves FILE PREFIX          add a set and a ticket entry, save, print "saved N";
//                                           forever, until killed
//   store-stress check FILE                 open the store as a panel would; print "sets N
//                                           tickets N flagged N"; exit 1 on any message
//   store-stress panels FILE ID SECONDS LOG two panels (threads) add and remove ticket entries,
//                                           save presets and apply them; LOG gets what was kept
//                                           and when each apply was saved
//   store-stress terminate-after MS ARGS... Windows only: runs store-stress ARGS... with this
//                                           process's output and ends it with TerminateProcess
//                                           after MS milliseconds; exit 3 when it ended by itself

#include "platform/headless/HeadlessPlatform.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsManager.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace ztm;

// Never destroyed, like the exports' platform: nothing finds it gone while the process exits.
headless::HeadlessPlatform& headlessPlatform() {
  static auto* instance = new headless::HeadlessPlatform;
  return *instance;
}

Platform platform() { return headlessPlatform().platform(); }

SettingsValue namedSet(const std::string& name) {
  SettingsValue set = buildDefaultSettingsSet({2024, 1, 2, 10, 30, 0}, "");
  set.at(0) = name;
  return set;
}

int messagesShown() {
  int count = 0;
  for (const MessageRequest& request : headlessPlatform().dialogs.take()) {
    std::cerr << "message: " << request.text << "\n";
    ++count;
  }
  return count;
}

int saves(const std::string& file, const std::string& prefix) {
  auto store = SettingsManager::forFile(file, platform());
  store->Reload();
  std::mt19937 random(std::random_device{}());
  for (int n = 1;; ++n) {
    {
      auto access = store->access();
      access.AllSettingsList().push_back(namedSet(prefix + std::to_string(n)));
      access.TicketPartialCloseList().push_back(
          SettingsList{static_cast<std::int32_t>(random() & 0x7fffffff), n});
      if (!access.Save()) return 1;
    }
    std::printf("saved %d\n", n);
    std::fflush(stdout);
    if (messagesShown() > 0) return 1;
  }
}

int check(const std::string& file) {
  auto store = SettingsManager::forFile(file, platform());
  store->Reload();
  const SettingsList sets = store->AllSettingsList();
  int flagged = 0;
  for (const SettingsValue& set : sets) flagged += set.at(4).toFlag();
  std::printf("sets %zu tickets %zu flagged %d\n", sets.size(),
              store->TicketPartialCloseList().size(), flagged);
  if (!sets.empty()) std::printf("current %s\n", sets[currentSettingsIndex(sets)].at(0).toText().c_str());
  return messagesShown() > 0 ? 1 : 0;
}

double now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One panel: each round adds a ticket entry, sometimes removes one of its own, saves a preset
// of its own, and applies one of its presets. Everything kept goes to the log at the end.
void panel(SettingsManager& store, const std::string& id, double until, std::ofstream& log,
           std::mutex& logMutex) {
  std::mt19937 random(std::random_device{}());
  std::vector<int> kept;
  std::vector<std::string> presets;
  const int firstTicket = static_cast<int>(std::hash<std::string>{}(id) % 1000) * 1000000;
  for (int round = 0; now() < until; ++round) {
    const int ticket = firstTicket + round;
    {
      auto access = store.access();
      access.TicketPartialCloseList().push_back(SettingsList{ticket, 0});
      if (!access.Save()) throw std::runtime_error("save failed");
    }
    kept.push_back(ticket);
    if (random() % 3 == 0) {
      const int gone = kept[random() % kept.size()];
      auto access = store.access();
      auto& entries = access.TicketPartialCloseList();
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->at(0).toInt32() == gone) {
          entries.erase(it);
          break;
        }
      }
      if (!access.Save()) throw std::runtime_error("save failed");
      std::erase(kept, gone);
    }
    if (round % 5 == 0) {
      const std::string name = id + "-set" + std::to_string(round);
      auto access = store.access();
      access.AllSettingsList().push_back(namedSet(name));
      access.flagCurrent(access.AllSettingsList().size() - 1);
      if (!access.Save()) throw std::runtime_error("save failed");
      presets.push_back(name);
    }
    if (!presets.empty()) {
      const std::string& name = presets[random() % presets.size()];
      const double before = now();
      auto access = store.access();
      access.flagCurrent(settingsIndex(access.AllSettingsList(), name));
      if (!access.Save()) throw std::runtime_error("save failed");
      const double after = now();
      std::lock_guard guard(logMutex);
      log.precision(17);
      log << "applied " << name << " " << before << " " << after << "\n";
    }
  }
  std::lock_guard guard(logMutex);
  for (int ticket : kept) log << "ticket " << ticket << "\n";
  for (const std::string& name : presets) log << "set " << name << "\n";
}

int panels(const std::string& file, const std::string& id, double seconds, const std::string& logFile) {
  auto store = SettingsManager::forFile(file, platform());
  store->Reload();
  std::ofstream log(logFile);
  std::mutex logMutex;
  const double until = now() + seconds;
  int failures = 0;
  auto run = [&](const std::string& name) {
    try {
      panel(*store, name, until, log, logMutex);
    } catch (const std::exception& e) {
      std::cerr << name << ": " << e.what() << "\n";
      ++failures;
    }
  };
  std::thread first(run, id + "a"), second(run, id + "b");
  first.join();
  second.join();
  return failures + messagesShown() > 0 ? 1 : 0;
}

#ifdef _WIN32

// Quoted so that the child's C runtime splits its command line back into exactly `argument`.
std::string quotedArgument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + '"';
}

[[noreturn]] void failWin32(const char* operation) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), operation);
}

// The ANSI calls keep the arguments byte for byte as this process's C runtime received them.
int terminateAfter(DWORD milliseconds, const std::vector<std::string>& args) {
  char self[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) failWin32("GetModuleFileName");
  std::string commandLine = quotedArgument(self);
  for (const std::string& argument : args) commandLine += " " + quotedArgument(argument);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // The script counts the child's "saved" lines in this process's output.
  for (HANDLE handle : {startup.hStdOutput, startup.hStdError}) {
    ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  PROCESS_INFORMATION child{};
  if (!::CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &child)) {
    failWin32("CreateProcess");
  }
  ::CloseHandle(child.hThread);
  int status = 0;
  if (::WaitForSingleObject(child.hProcess, milliseconds) == WAIT_TIMEOUT) {
    if (!::TerminateProcess(child.hProcess, 137)) failWin32("TerminateProcess");
    ::WaitForSingleObject(child.hProcess, INFINITE);
  } else {
    DWORD code = 0;
    ::GetExitCodeProcess(child.hProcess, &code);
    std::cerr << "store-stress: the child ended by itself with exit code " << code << "\n";
    status = 3;
  }
  ::CloseHandle(child.hProcess);
  return status;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "saves") return saves(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    if (args.size() == 5 && args[0] == "panels") {
      return panels(args[1], args[2], std::stod(args[3]), args[4]);
    }
#ifdef _WIN32
    if (args.size() >= 3 && args[0] == "terminate-after") {
      return terminateAfter(static_cast<DWORD>(std::stoul(args[1])),
                            std::vector<std::string>(args.begin() + 2, args.end()));
    }
#endif
  } catch (const std::exception& e) {
    std::cerr << "store-stress: " << e.what() << "\n";
    return 2;
  }
  std::cerr << "usage: store-stress saves FILE PREFIX | check FILE | panels FILE ID SECONDS LOG"
#ifdef _WIN32
               " | terminate-after MS ARGS..."
#endif
               "\n";
  return 2;
}
