#pragma once
// The per-user settings store: named settings sets and the partial-close ticket bookkeeping,
// kept in one JSON file that every panel of every process of the user shares.

#include "platform/Platform.h"
#include "settings/SettingsJson.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ztm {

class SettingsManager {
 public:
  // The one store object of this process for `file`, shared by every panel that asks for the
  // same file (paths compared after making them canonical); it keeps the platform of the first
  // caller. Reads nothing: call Reload.
  static std::shared_ptr<SettingsManager> forFile(const std::filesystem::path& file,
                                                  const Platform& platform);
  // settings.json in the user's settings folder.
  static std::shared_ptr<SettingsManager> forUser(const Platform& platform);

  // A store object of its own, not shared: two of them on one file behave like two processes.
  // Panels use forFile.
  SettingsManager(std::filesystem::path file, const Platform& platform);
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;

  // Holds the store's one lock for as long as it lives; everything that reads or changes the
  // lists goes through it, so a save never writes a list another thread is changing. Messages
  // for the user are shown only after the lock is released. One thread must not hold two.
  class Access {
   public:
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;

    SettingsList& AllSettingsList();
    SettingsList& TicketPartialCloseList();
    // Reads the file into both lists. A store that holds no unsaved change takes the file's
    // lists as they are; unsaved changes are kept and merged with them as a save would. A
    // missing file changes nothing (a new store stays empty). A file that cannot be
    // understood is renamed aside and the user told; a file that cannot be read at all is
    // left alone and the user told.
    void Reload();
    // Read-merge-write under the file lock (see mergeSettings), then the lists hold the merged
    // result. False after telling the user when the file could not be replaced; the previous
    // file is then unchanged and the lists keep their changes for a later save.
    bool Save();
    // Flags the set at `position` current and every other set not (none at all for nullopt).
    // The choice is the newest: the next save writes these flags over any that another process
    // flagged meanwhile, so exactly one set ends flagged. Throws SettingsReadError for a set
    // with no current flag, changing nothing.
    void flagCurrent(std::optional<std::size_t> position);
    // Appends the factory set "Default" and saves; false when the save failed (the set stays
    // in the list).
    bool setDefaultSettings();

   private:
    friend class SettingsManager;
    explicit Access(SettingsManager& store);
    SettingsManager& store_;
    std::unique_lock<std::mutex> lock_;
  };

  Access access();

  // One-step forms of the above, each under the lock for its own duration.
  SettingsList AllSettingsList();
  SettingsList TicketPartialCloseList();
  void setAllSettingsList(SettingsList sets);
  void setTicketPartialCloseList(SettingsList entries);
  void Reload();
  bool Save();
  bool setDefaultSettings();

  const std::filesystem::path& file() const { return file_; }

 private:
  struct SaveOutcome {
    bool saved = false;
    std::string failure;
  };

  void reloadLocked();
  SaveOutcome saveLocked();
  bool setDefaultSettingsLocked();
  struct FileState {
    // The file's settings; empty when there is no file, or after keeping an unreadable file
    // aside (with a notice).
    std::optional<SettingsDocument> document;
    // The file holds exactly what this store last read or wrote: base_ is its content, and
    // nothing was decoded.
    bool unchanged = false;
    std::string bytes;
  };
  // Throws std::system_error when the file exists but cannot be read at all.
  FileState readFileLocked();
  std::filesystem::path lockFile() const;
  std::filesystem::path temporaryFile() const;

  const std::filesystem::path file_;
  const Platform platform_;

  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  SettingsDocument lists_;
  // What this store last read from or wrote to the file: the common ancestor of a merge.
  SettingsDocument base_;
  // The file's bytes that base_ came from; comparing them spares decoding an unchanged file.
  std::string baseBytes_;
  std::vector<std::string> notices_;
  // The current flags were set by flagCurrent since the last successful save.
  bool flagsChosen_ = false;
};

}  // namespace ztm
