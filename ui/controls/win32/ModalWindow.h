#pragma once
// Any Form as a modal window of another window.

#include "ui/controls/win32/FormBinder.h"

#include <windows.h>

#include <functional>

namespace ztm::win32 {

// Shows `form` centred on `owner`, which takes no input meanwhile; returns once the window has
// closed. Work posted to the thread keeps running, as its messages are dispatched here.
// `opened` gets the window before it shows.
void showModalForm(ui::Form& form, HWND owner, Scale scale,
                   const std::function<void(HWND)>& opened = {});

// The top-left corner that centres a window of `size` on `owner`'s window rectangle.
POINT centredOn(HWND owner, SIZE size);

}  // namespace ztm::win32
