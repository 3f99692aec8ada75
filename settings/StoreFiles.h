#pragma once
// The few file operations the settings store needs from the operating system. Failures throw
// std::system_error whose text names the operation and the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ztm::storefiles {

// An exclusive lock on `lockFile` (created when missing) that other processes respect too:
// flock on Linux, LockFileEx on Windows. Blocks until the lock is free.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::intptr_t handle_;
};

// The whole file; empty when it does not exist. A file that exists but cannot be read throws.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);
// Creates or truncates `file`, writes `bytes` and flushes them to the disk before closing;
// removes the file again when any of that fails.
void writeFileDurably(const std::filesystem::path& file, std::string_view bytes);
// Replaces `target` by `source` in one step: readers see the old file or the new one.
void replaceFile(const std::filesystem::path& source, const std::filesystem::path& target);
// Renames `source` to `target` unless `target` exists (then false).
bool renameWithoutReplacing(const std::filesystem::path& source, const std::filesystem::path& target);

// A path as UTF-8, for messages.
std::string displayPath(const std::filesystem::path& path);

}  // namespace ztm::storefiles
