#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ztm {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Information, Warning, Question };
// None: the box could not be shown (no owner left, no desktop), so nobody answered.
enum class MessageAnswer { Ok, Yes, No, None };

// A window to own a message box: 0 for a box that no window owns.
using WindowHandle = std::uintptr_t;

struct MessageRequest {
  std::string text;
  std::string title;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  WindowHandle owner = 0;
};

// Modal message boxes, shown on the calling thread, which waits for the answer.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MessageAnswer show(const MessageRequest& request) = 0;
  // The system's folder chooser, owned by no window, on the calling thread, which waits for the
  // answer: the chosen folder's full path, nothing when the user cancelled.
  virtual std::optional<std::string> chooseFolder() = 0;
};

}  // namespace ztm
