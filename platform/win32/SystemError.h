#pragma once
// The system's reasons for a failure, and window-making failures raised as the window-service
// failure, so a window that could not be made ends the work that needed it (a UI thread's loop
// is never entered waiting on a window that is not there).

#include <windows.h>

#include <string>
#include <string_view>

namespace ztm::win32 {

// The system's text for an error code, "Error N." when it has none.
std::string systemErrorText(DWORD error);

// `made`, or throws WindowServiceError naming `what` and the reason, when it is null.
HWND requireWindow(HWND made, std::string_view what);
// Throws WindowServiceError when a window class could not be registered; a class this module
// registered before (a library loaded again) is no failure.
void requireClass(ATOM registered, std::string_view what);

}  // namespace ztm::win32
