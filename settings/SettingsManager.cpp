/*
 * Keeps one shared settings store per canonical file path in the process, and moves its lists to
 * and from the JSON file. Every read or change goes through an Access object that holds the store
 * mutex and records the owning thread. User messages are gathered in notices_ while the lock is
 * held and shown as warning dialogs after it is released. Reload and save both take a lock file
 * next to the settings file, read the file through readFileLocked, and merge it three ways with
 * the lists in memory, using base_ as the common ancestor.
 */
#include "settings/SettingsManager.h"

#include "settings/SettingsDefaults.h"
#include "settings/SettingsLayout.h"
#include "settings/SettingsMerge.h"
#include "settings/StoreFiles.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <system_error>

namespace ztm {

namespace {

using storefiles::displayPath;

// Makes the key that forFile shares stores by: the absolute path, made canonical where possible.
// weakly_canonical accepts a file that does not exist yet. If either step fails, the path is only
// normalized lexically.
std::filesystem::path canonicalKey(const std::filesystem::path& file) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(file, error);
  if (error) return file.lexically_normal();
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

std::string quoted(const std::filesystem::path& path) { return "\"" + displayPath(path) + "\""; }

std::string saveFailureText(const std::filesystem::path& file, const std::string& reason) {
  return "The settings could not be saved to " + quoted(file) + ": " + reason +
         ". The settings file there is unchanged.";
}

std::string stamp(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace

// The map holds weak pointers, so a store lives only while some panel holds it. Once every holder
// is gone, a later call builds a fresh store that must be reloaded.
std::shared_ptr<SettingsManager> SettingsManager::forFile(const std::filesystem::path& file,
                                                          const Platform& platform) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::weak_ptr<SettingsManager>> stores;
  const auto key = canonicalKey(file);
  std::lock_guard guard(mutex);
  std::erase_if(stores, [](const auto& entry) { return entry.second.expired(); });
  // operator[] inserts an empty weak pointer for a new key; lock then yields null, and the
  // assignment below fills the entry.
  if (auto existing = stores[key].lock()) return existing;
  auto store = std::make_shared<SettingsManager>(key, platform);
  stores[key] = store;
  return store;
}

std::shared_ptr<SettingsManager> SettingsManager::forUser(const Platform& platform) {
  return forFile(platform.folders.settingsFolder() / "settings.json", platform);
}

SettingsManager::SettingsManager(std::filesystem::path file, const Platform& platform)
    : file_(std::move(file)), platform_(platform) {}

SettingsManager::Access::Access(SettingsManager& store) : store_(store) {
  // A std::mutex must not be locked twice by one thread, so a nested Access on the same store is
  // refused with an exception instead of hanging.
  if (store.owner_.load() == std::this_thread::get_id()) {
    throw std::logic_error("the settings store is already locked by this thread");
  }
  lock_ = std::unique_lock(store.mutex_);
  store.owner_.store(std::this_thread::get_id());
}

SettingsManager::Access::~Access() {
  std::vector<std::string> notices;
  // The notices are taken out while the lock is still held. The dialogs below then run with the
  // store unlocked, so a dialog that opens an Access of its own does not wait on this one.
  notices.swap(store_.notices_);
  // The owner is cleared before unlocking, so the owner check of a later Access never sees this
  // thread as holding a lock it has let go.
  store_.owner_.store(std::thread::id{});
  lock_.unlock();
  for (const std::string& text : notices) {
    MessageRequest request;
    request.text = text;
    request.icon = MessageIcon::Warning;
    // A failure escaping a destructor would end the host's process.
    try {
      store_.platform_.dialogs.show(request);
    } catch (...) {
    }
  }
}

SettingsList& SettingsManager::Access::AllSettingsList() { return store_.lists_.AllSettingsList; }

SettingsList& SettingsManager::Access::TicketPartialCloseList() {
  return store_.lists_.TicketPartialCloseList;
}

void SettingsManager::Access::Reload() { store_.reloadLocked(); }

bool SettingsManager::Access::Save() {
  const SaveOutcome outcome = store_.saveLocked();
  if (!outcome.saved) store_.notices_.push_back(saveFailureText(store_.file_, outcome.failure));
  return outcome.saved;
}

void SettingsManager::Access::flagCurrent(std::optional<std::size_t> position) {
  SettingsList& sets = store_.lists_.AllSettingsList;
  constexpr auto kCurrent = static_cast<std::size_t>(SettingsPosition::Current);
  // This first pass only reads. at throws SettingsReadError for a set with no current entry, and
  // doing it before any write leaves every flag untouched on that error.
  for (const SettingsValue& set : sets) set.at(kCurrent);
  // Comparing with the optional is false for nullopt, so no set is flagged then. With position 2,
  // set 2 gets true and every other set false.
  for (std::size_t i = 0; i < sets.size(); ++i) sets[i].at(kCurrent) = SettingsValue(i == position);
  // Tells the next merge that these flags are the newer choice, so mergeSettings takes every flag
  // from this side.
  store_.flagsChosen_ = true;
}

bool SettingsManager::Access::setDefaultSettings() { return store_.setDefaultSettingsLocked(); }

SettingsManager::Access SettingsManager::access() { return Access(*this); }

// The temporary Access lives to the end of this full expression, so the list is copied out while
// the lock is held.
SettingsList SettingsManager::AllSettingsList() { return access().AllSettingsList(); }

SettingsList SettingsManager::TicketPartialCloseList() {
  return access().TicketPartialCloseList();
}

void SettingsManager::setAllSettingsList(SettingsList sets) {
  access().AllSettingsList() = std::move(sets);
}

void SettingsManager::setTicketPartialCloseList(SettingsList entries) {
  access().TicketPartialCloseList() = std::move(entries);
}

void SettingsManager::Reload() { access().Reload(); }

bool SettingsManager::Save() { return access().Save(); }

bool SettingsManager::setDefaultSettings() { return access().setDefaultSettings(); }

std::filesystem::path SettingsManager::lockFile() const {
  auto path = file_;
  path += ".lock";
  return path;
}

std::filesystem::path SettingsManager::temporaryFile() const {
  auto path = file_;
  path += ".tmp";
  return path;
}

SettingsManager::FileState SettingsManager::readFileLocked() {
  auto bytes = storefiles::readWholeFile(file_);
  if (!bytes) return {};
  // baseBytes_ stays empty until this store first reads or writes the file, so the byte comparison
  // is skipped before then.
  if (!baseBytes_.empty() && *bytes == baseBytes_) return {std::nullopt, true, std::move(*bytes)};
  std::string problem;
  try {
    return {decodeDocument(*bytes), false, std::move(*bytes)};
  } catch (const SettingsFromNewerBuildError& e) {
    // Presets must not vanish because two terminals run different versions: the newer one's
    // file is left exactly as it is, and this one does not save over it.
    throw std::runtime_error(std::string(e.what()) +
                             "; it is left as it is, and this version saves nothing to it");
  } catch (const SettingsFormatError& e) {
    problem = e.what();
  }
  // Never overwritten: the user may want it back, or someone may want to see what broke it.
  const std::string suffix = ".corrupt-" + stamp(platform_.clock.localNow());
  try {
    // Tries the plain suffix, then "-2" through "-100". When renameWithoutReplacing returns false,
    // the next name is tried.
    for (int attempt = 1; attempt <= 100; ++attempt) {
      auto aside = file_;
      aside += suffix;
      if (attempt > 1) aside += "-" + std::to_string(attempt);
      if (!storefiles::renameWithoutReplacing(file_, aside)) continue;
      notices_.push_back("The settings file " + quoted(file_) +
                         " could not be read (" + problem + "). It has been kept as " +
                         quoted(aside) + ", and the panel starts with empty settings.");
      return {};
    }
    throw std::runtime_error("no free name to keep it aside");
  } catch (const std::exception& e) {
    throw std::runtime_error("it is not a valid settings file (" + problem +
                             ") and could not be kept aside (" + e.what() + ")");
  }
}

void SettingsManager::reloadLocked() {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  try {
    // The lock file serializes reloads and saves across processes. It is held until the end of the
    // try block.
    storefiles::FileLock lock(lockFile());
    FileState theirs = readFileLocked();
    // The lists are shared by every panel of the process: changes whose save failed stay
    // until a save succeeds, rather than vanish because another panel opened.
    if (theirs.document) {
      // flagsChosen_ is passed so that a current set chosen here but not yet saved survives the
      // reload.
      lists_ = mergeSettings(base_, lists_, *theirs.document, flagsChosen_);
      base_ = std::move(*theirs.document);
      baseBytes_ = std::move(theirs.bytes);
    }
  } catch (const std::exception& e) {
    notices_.push_back("The settings file " + quoted(file_) + " could not be read: " + e.what() +
                       ". The panel goes on without it; the file was left as it is.");
  }
}

SettingsManager::SaveOutcome SettingsManager::saveLocked() {
  try {
    // The read, the merge and the replace all happen under one file lock, so no other writer that
    // takes this lock can slip in between them.
    storefiles::FileLock lock(lockFile());
    const FileState theirs = readFileLocked();
    // A missing or unreadable file tells nothing about deletions elsewhere: merge as if
    // nobody else had written. An unchanged file leaves nothing to merge.
    SettingsDocument merged =
        theirs.unchanged
            ? lists_
            : mergeSettings(base_, lists_, theirs.document ? *theirs.document : base_, flagsChosen_);
    // Encoded once and kept as baseBytes_, so the next read recognizes this write as unchanged
    // without decoding it.
    std::string bytes = encodeDocument(merged);
    const auto temporary = temporaryFile();
    storefiles::writeFileDurably(temporary, bytes);
    try {
      storefiles::replaceFile(temporary, file_);
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw;
    }
    // The lists, base and bytes move forward only after a successful replace. On any failure they
    // keep their values, so unsaved changes wait for a later save.
    lists_ = std::move(merged);
    base_ = lists_;
    flagsChosen_ = false;
    baseBytes_ = std::move(bytes);
    return {true, {}};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

bool SettingsManager::setDefaultSettingsLocked() {
  std::string screenshotFolder;
  try {
    // A missing screenshot folder is not fatal: the user is told, and the set is built with an
    // empty folder.
    screenshotFolder = defaultScreenshotFolder(platform_.folders);
  } catch (const std::exception& e) {
    notices_.push_back(e.what());
  }
  try {
    // The set is appended before saving, so it stays in the list even when the save fails.
    lists_.AllSettingsList.push_back(
        buildDefaultSettingsSet(platform_.clock.localNow(), screenshotFolder));
  } catch (const std::exception& e) {
    notices_.push_back(std::string("exception: ") + e.what());
    return false;
  }
  const SaveOutcome outcome = saveLocked();
  if (!outcome.saved) notices_.push_back("exception: " + saveFailureText(file_, outcome.failure));
  return outcome.saved;
}

}  // namespace ztm
