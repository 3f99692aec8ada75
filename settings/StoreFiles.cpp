/*
 * Wraps the operating-system calls the settings store needs for locking, reading, durable writing
 * and renaming files. Each function has one Windows body and one POSIX body, chosen at compile
 * time. Every failure goes through fail, which reads the last OS error and throws
 * std::system_error naming the operation and the file. Cleanup calls such as close, delete or
 * unlink can overwrite that error, so each path that cleans up before failing saves the error
 * first and puts it back. FileLock keeps its OS handle or descriptor as an integer and gives up
 * the lock in its destructor.
 */
#include "settings/StoreFiles.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace ztm::storefiles {

// Under C++20 u8string yields char8_t text; copying the code units one by one gives a std::string
// holding the same UTF-8 bytes.
std::string displayPath(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace {

// Marked [[noreturn]], so callers may end a branch or a non-void function with it. Windows codes
// go to system_category and errno values to generic_category, and the text reads like "locking
// settings.lock".
[[noreturn]] void fail(const char* operation, const std::filesystem::path& path) {
#ifdef _WIN32
  const int code = static_cast<int>(::GetLastError());
  throw std::system_error(code, std::system_category(),
                          std::string(operation) + " " + displayPath(path));
#else
  const int code = errno;
  throw std::system_error(code, std::generic_category(),
                          std::string(operation) + " " + displayPath(path));
#endif
}

}  // namespace

#ifdef _WIN32

namespace {

// The header stores the handle as std::intptr_t and so needs no windows.h; this casts it back.
HANDLE asHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Virus scanners and indexers open fresh files for a moment; a short retry rides that out.
template <class Operation>
BOOL retryWhileBusy(Operation operation) {
  // The call runs at most 11 times with 10 sleeps of 50 ms between them, about half a second in
  // all. Any error other than access denied or a sharing violation returns at once.
  for (int attempt = 0;; ++attempt) {
    if (operation()) return TRUE;
    const DWORD error = ::GetLastError();
    if (attempt >= 10 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
      return FALSE;
    }
    ::Sleep(50);
  }
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockFile) {
  // OPEN_ALWAYS creates a missing lock file. The open shares every access, so other processes can
  // open the file too; LockFileEx, not the open, keeps them out.
  HANDLE file = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("opening the lock file", lockFile);
  OVERLAPPED whole{};
  // The zeroed OVERLAPPED starts the range at offset 0, and MAXDWORD for both length halves covers
  // the largest possible range. Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the lock is
  // free.
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
    fail("locking", lockFile);
  }
  // Set only after the lock is held. A throwing constructor runs no destructor, so the failure
  // paths above close the handle themselves.
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
  OVERLAPPED whole{};
  ::UnlockFileEx(asHandle(handle_), 0, MAXDWORD, MAXDWORD, &whole);
  ::CloseHandle(asHandle(handle_));
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // Sharing read, write and delete access means an open reader does not stop another process from
  // replacing or renaming the file.
  HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Only a missing file gives an empty result; every other open error throws,
    // ERROR_PATH_NOT_FOUND included.
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    fail("reading", file);
  }
  std::string bytes;
  // Reads in 64 KiB pieces until ReadFile reports 0 bytes, which means end of file.
  char buffer[65536];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &read, nullptr)) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(handle);
      ::SetLastError(error);
      fail("reading", file);
    }
    if (read == 0) break;
    bytes.append(buffer, read);
  }
  ::CloseHandle(handle);
  return bytes;
}

void writeFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  // Share mode 0 keeps every other open out until the handle closes, and CREATE_ALWAYS truncates
  // an existing file.
  HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail("creating", file);
  // A half-written file is of no use to anyone.
  auto failClosing = [&](const char* operation) {
    // The handle must be closed before DeleteFileW, since the file is open without delete sharing;
    // the saved error is restored after both calls.
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    ::DeleteFileW(file.c_str());
    ::SetLastError(error);
    fail(operation, file);
  };
  while (!bytes.empty()) {
    // WriteFile takes a DWORD length, so at most 1 MiB goes per call: 2.5 MiB goes out as 1, 1 and
    // 0.5 MiB. A short write only advances by what was written.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) failClosing("writing");
    bytes.remove_prefix(written);
  }
  // Forces the data to the disk before the handle closes.
  if (!::FlushFileBuffers(handle)) failClosing("flushing");
  // A failed close also deletes the file, because its content may not have reached the disk.
  if (!::CloseHandle(handle)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(file.c_str());
    ::SetLastError(error);
    fail("closing", file);
  }
}

void replaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (!retryWhileBusy([&] {
        // MOVEFILE_WRITE_THROUGH makes the call return only after the move is flushed.
        return ::MoveFileExW(source.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      })) {
    fail("replacing", target);
  }
}

bool renameWithoutReplacing(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
  if (retryWhileBusy([&] {
        // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail with an exists
        // error. That error is not a busy error, so retryWhileBusy returns it at once.
        return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
      })) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  // Needs no return after it, since fail never returns.
  fail("renaming", source);
}

#else

FileLock::FileLock(const std::filesystem::path& lockFile) {
  // Mode 0600 applies only when the file is created. O_CLOEXEC keeps the descriptor, and with it
  // the lock, out of programs started by exec.
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fail("opening the lock file", lockFile);
  int result;
  // A signal can interrupt a blocking flock with EINTR; the call is simply made again.
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    fail("locking", lockFile);
  }
  handle_ = fd;
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  ::close(static_cast<int>(handle_));
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  // ENOENT covers both a missing file and a missing folder on the path; both give an empty result.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("reading", file);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    // A read interrupted by a signal is retried, and a count of 0 ends the loop at end of file.
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      errno = error;
      fail("reading", file);
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

void writeFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  // O_TRUNC empties an existing file, so a failure after this point leaves nothing of the old
  // content.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fail("creating", file);
  // A half-written file is of no use to anyone.
  auto failClosing = [&](const char* operation) {
    // errno is saved before close and unlink, which may change it, and restored for fail.
    const int error = errno;
    ::close(fd);
    ::unlink(file.c_str());
    errno = error;
    fail(operation, file);
  };
  while (!bytes.empty()) {
    // write may accept fewer bytes than asked, so the loop advances by the count and writes the
    // rest.
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      failClosing("writing");
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  // fsync puts the data on the disk before close reports success.
  if (::fsync(fd) != 0) failClosing("flushing");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(file.c_str());
    errno = error;
    fail("closing", file);
  }
}

void replaceFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  // rename swaps the target in one step, replacing any existing file.
  if (::rename(source.c_str(), target.c_str()) != 0) fail("replacing", target);
  // The rename itself reaches the disk with the folder; without this a crash could bring the
  // old file back after the caller was told the save succeeded.
  const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  // A bare name such as "settings.json" has an empty parent, so "." stands for the current folder.
  // When the folder cannot be opened, the fsync is left out and no error is raised.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

bool renameWithoutReplacing(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
  // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in the same step.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) return false;
  // EINVAL means the file system does not support the flag, and ENOSYS means the call itself is
  // missing; only these two fall through to the check-then-rename path.
  if (errno != EINVAL && errno != ENOSYS) fail("renaming", source);
  // A file system without the no-replace flag: the lock keeps our own processes out between
  // the check and the rename.
  if (::access(target.c_str(), F_OK) == 0) return false;
  if (::rename(source.c_str(), target.c_str()) != 0) fail("renaming", source);
  return true;
}

#endif

}  // namespace ztm::storefiles
