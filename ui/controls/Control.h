#pragma once
// The headless control model: every window of the system is a Form of named controls whose
// properties the rules read and change, and whose changes a view mirrors into real windows.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ztm::ui {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int bottom() const { return y + height; }
  int right() const { return x + width; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color green{0, 128, 0};
inline constexpr Color red{255, 0, 0};
inline constexpr Color tomato{255, 99, 71};
inline constexpr Color springGreen{0, 255, 127};
inline constexpr Color gold{255, 215, 0};
inline constexpr Color control{240, 240, 240};
inline constexpr Color transparentWhite{255, 255, 255, 0};
}  // namespace colors

struct Font {
  double size = 8.25;  // points
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class ControlKind {
  Form, Button, Label, CheckBox, TextBox, NumberBox, ComboBox, Slider, TabControl, TabPage,
  ContextMenu, MenuItem, Grid, GroupBox, RadioButton, DatePicker, HourBox, KeyBox
};

enum class Property {
  Text, Enabled, Visible, Bounds, ForeColor, BackColor, Font, Checked, Value, Range, Items,
  SelectedIndex, Caret, Image, ToolTip, TopMost, BorderColor, Date, Selection
};

const char* kindName(ControlKind kind);
const char* propertyName(Property property);
// "r,g,b", with ",a" when not opaque.
std::string colorString(const Color& color);

class Form;

class Control {
 public:
  using Listener = std::function<void(Control&, Property)>;

  Control(Form& form, std::string name, ControlKind kind, std::string parent);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  // Name of the container: "" for the form itself, a page or tab control name otherwise.
  const std::string& parent() const { return parent_; }
  Form& form() const { return form_; }

  std::string text() const;
  // Kinds whose text follows a rule (a mask, upper case) apply it here too.
  virtual void setText(std::string text);
  bool enabled() const;
  void setEnabled(bool enabled);
  bool visible() const;
  void setVisible(bool visible);
  Rect bounds() const;
  void setBounds(Rect bounds);
  Color foreColor() const;
  void setForeColor(Color color);
  Color backColor() const;
  void setBackColor(Color color);
  Font font() const;
  void setFont(Font font);
  std::string toolTip() const;
  void setToolTip(std::string text);
  // Whether the Tab key stops here; fixed when the window is built, so no notification.
  bool tabStop() const;
  void setTabStop(bool tabStop);
  // Name of the ContextMenu a right click opens, "" for none; fixed when the window is built.
  std::string contextMenu() const;
  void setContextMenu(std::string menu);

  // Ids are unique in the process, so an id given to the wrong control removes nothing.
  // Listeners run on the thread that made the change, after the form's lock is released (unless
  // that thread holds lockState() itself), and see the control's state after the whole change.
  int subscribe(Listener listener);
  void unsubscribe(int id);

  // The whole state on one line, so one assertion checks a whole control.
  virtual std::string toString() const;

 protected:
  std::unique_lock<std::recursive_mutex> lock() const;

  // Assigns under the form's lock and notifies when the value really changed.
  template <class T, class U>
  bool assign(T& field, U&& value, Property property) {
    {
      auto guard = lock();
      if (field == value) return false;
      field = std::forward<U>(value);
    }
    notify(property);
    return true;
  }
  void notify(Property property);
  // In order, for a change that touched several properties under one lock.
  void notify(const std::vector<Property>& properties);
  // For a subclass changing text together with its own state under the lock it holds; the
  // caller notifies once the lock is released. True when the text really changed.
  bool storeText(std::string text);
  std::string baseString() const;

 private:
  using Listeners = std::vector<std::pair<int, Listener>>;

  Form& form_;
  const std::string name_;
  const ControlKind kind_;
  const std::string parent_;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  Rect bounds_;
  Color foreColor_ = colors::black;
  Color backColor_ = colors::control;
  Font font_;
  std::string toolTip_;
  bool tabStop_ = false;
  std::string contextMenu_;
  std::shared_ptr<const Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace ztm::ui
