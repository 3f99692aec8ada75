/*
 * Starts a detached thread with CreateThread and hands it a heap copy of the body. The unique_ptr
 * frees that copy if the thread cannot be made; once CreateThread succeeds, ownership passes to
 * runBody, which frees it when the body returns.
 */
#include "platform/win32/SystemThread.h"

#include <windows.h>

#include <memory>
#include <system_error>

namespace ztm::win32 {

namespace {

DWORD WINAPI runBody(void* parameter) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
  (*body)();
  return 0;
}

}  // namespace

void startSystemThread(std::function<void()> body) {
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  HANDLE thread = CreateThread(nullptr, 0, &runBody, owned.get(), 0, nullptr);
  if (!thread) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateThread");
  }
  owned.release();
  CloseHandle(thread);
}

}  // namespace ztm::win32
