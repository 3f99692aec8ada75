#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {

// A key pressed anywhere in a window: a Win32 virtual-key code and the modifiers held.
struct KeyInput {
  unsigned virtualKey = 0;
  bool alt = false, control = false, shift = false;
  // Sent again by the keyboard's auto-repeat while the key is held.
  bool repeat = false;
};

// A window's model: its own properties (text is the title, bounds the client area) and its
// controls by Name. One recursive lock guards every property of the form and its controls, so a
// reader on another thread can take several values as one consistent state.
class Form : public Control {
 public:
  explicit Form(std::string name);

  // Whether the window stays above other windows.
  bool topMost() const;
  void setTopMost(bool topMost);
  // Window style, fixed when the window is built.
  bool keyPreview = false;  // key presses reach the form before the focused control
  bool resizable = true;
  bool minimizeBox = true;
  bool maximizeBox = true;
  // The Button the Escape key clicks, "" for none.
  std::string cancelButton;

  std::string toString() const override;

  // With keyPreview, every key pressed in the window, before the focused control sees it.
  Signal<const KeyInput&> keyDown;
  void userKeyDown(const KeyInput& key) { keyDown.emit(key); }
  // The program asks that no control keep the keyboard focus, which ends an edit in progress;
  // the view takes the focus to the window itself.
  Signal<> focusCleared;
  void clearFocus() { focusCleared.emit(); }
  // The program asks that a ContextMenu be shown with its top-left corner at the bottom-left
  // corner of a control (the menu's Name, then the control's).
  Signal<const std::string&, const std::string&> menuShown;
  void showMenuUnder(const std::string& menu, const std::string& control) {
    menuShown.emit(menu, control);
  }
  // The program asks that the window close, as its Ok does; the view closes it.
  Signal<> closeRequested;
  void close() { closeRequested.emit(); }
  // The user closed the window with its close box.
  Signal<> closeBoxClicked;
  void userClose() { closeBoxClicked.emit(); }
  // Asked on the UI thread before the user moves the keyboard focus to a control (its Name);
  // false keeps the focus where it is and drops the click or key that would have moved it.
  std::function<bool(std::string_view)> focusMoving;

  // The parent must be "" or a control added before; a Name may appear only once.
  template <class T, class... Args>
  T& add(std::string name, std::string parent, Args&&... args) {
    auto control = std::make_unique<T>(*this, std::move(name), std::move(parent),
                                       std::forward<Args>(args)...);
    T& result = *control;
    insert(std::move(control));
    return result;
  }

  Control* find(std::string_view name) const;
  // Throws std::out_of_range for an unknown Name and std::logic_error for another kind.
  template <class T>
  T& get(std::string_view name) const {
    Control* control = find(name);
    if (!control) throw std::out_of_range("no control named " + std::string(name));
    T* typed = dynamic_cast<T*>(control);
    if (!typed) throw std::logic_error(std::string(name) + " is a " + kindName(control->kind()));
    return *typed;
  }

  // The controls in the order they were added.
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // Held by readers that need several values as one state; recursive so getters nest.
  std::unique_lock<std::recursive_mutex> lockState() const { return std::unique_lock(mutex_); }

 private:
  friend class Control;
  void insert(std::unique_ptr<Control> control);

  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*, std::less<>> byName_;
  bool topMost_ = false;
};

}  // namespace ztm::ui
