/*
 * Turns system error codes into text, and failed window or class creation into WindowServiceError.
 * systemErrorText asks FormatMessageW for the system's message, trims the trailing line break and
 * spaces, and falls back to a numbered text. requireWindow and requireClass read GetLastError
 * right after the failed call and throw through throwWindowFailure.
 */
#include "platform/win32/SystemError.h"

#include "base/Failure.h"
#include "platform/win32/WideText.h"

namespace ztm::win32 {

namespace {

[[noreturn]] void throwWindowFailure(std::string_view what, DWORD error) {
  throw WindowServiceError(std::string(what) + " could not be made: " + systemErrorText(error));
}

}  // namespace

std::string systemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate `text`, which is freed with LocalFree
  // once it has been copied.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                              message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) return "Error " + std::to_string(error) + ".";
  return narrow(message);
}

HWND requireWindow(HWND made, std::string_view what) {
  if (!made) throwWindowFailure(what, GetLastError());
  return made;
}

void requireClass(ATOM registered, std::string_view what) {
  if (registered) return;
  const DWORD error = GetLastError();
  if (error != ERROR_CLASS_ALREADY_EXISTS) throwWindowFailure(what, error);
}

}  // namespace ztm::win32
