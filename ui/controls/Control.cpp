/*
 * Implements the state every control shares: plain properties read and written under the owning
 * form's lock, change notification to listeners, and a one-line text dump. Setters go through
 * assign, which compares and stores while locked and then calls notify with the lock released.
 * notify takes a snapshot of the listener list, so listeners run unlocked. subscribe and
 * unsubscribe replace the whole list rather than editing it, which leaves any snapshot being
 * iterated untouched.
 */
#include "ui/controls/Control.h"

#include "ui/controls/Form.h"

#include <algorithm>
#include <atomic>
#include <sstream>

namespace ztm::ui {

const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form: return "Form";
    case ControlKind::Button: return "Button";
    case ControlKind::Label: return "Label";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::NumberBox: return "NumberBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::Slider: return "Slider";
    case ControlKind::TabControl: return "TabControl";
    case ControlKind::TabPage: return "TabPage";
    case ControlKind::ContextMenu: return "ContextMenu";
    case ControlKind::MenuItem: return "MenuItem";
    case ControlKind::Grid: return "Grid";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::RadioButton: return "RadioButton";
    case ControlKind::DatePicker: return "DatePicker";
    case ControlKind::HourBox: return "HourBox";
    case ControlKind::KeyBox: return "KeyBox";
  }
  // Reached only for a value outside the named enumerators, such as one cast from an integer.
  return "Control";
}

const char* propertyName(Property property) {
  switch (property) {
    case Property::Text: return "Text";
    case Property::Enabled: return "Enabled";
    case Property::Visible: return "Visible";
    case Property::Bounds: return "Bounds";
    case Property::ForeColor: return "ForeColor";
    case Property::BackColor: return "BackColor";
    case Property::Font: return "Font";
    case Property::Checked: return "Checked";
    case Property::Value: return "Value";
    case Property::Range: return "Range";
    case Property::Items: return "Items";
    case Property::SelectedIndex: return "SelectedIndex";
    case Property::Caret: return "Caret";
    case Property::Image: return "Image";
    case Property::ToolTip: return "ToolTip";
    case Property::TopMost: return "TopMost";
    case Property::BorderColor: return "BorderColor";
    case Property::Date: return "Date";
    case Property::Selection: return "Selection";
  }
  return "Property";
}

Control::Control(Form& form, std::string name, ControlKind kind, std::string parent)
    : form_(form), name_(std::move(name)), kind_(kind), parent_(std::move(parent)) {}

// Every control locks the same recursive mutex of its form, so one thread can hold several
// controls' state at once and nested getters do not deadlock.
std::unique_lock<std::recursive_mutex> Control::lock() const { return form_.lockState(); }

std::string Control::text() const {
  auto guard = lock();
  return text_;
}
void Control::setText(std::string text) { assign(text_, std::move(text), Property::Text); }

bool Control::enabled() const {
  auto guard = lock();
  return enabled_;
}
void Control::setEnabled(bool enabled) { assign(enabled_, enabled, Property::Enabled); }

bool Control::visible() const {
  auto guard = lock();
  return visible_;
}
void Control::setVisible(bool visible) { assign(visible_, visible, Property::Visible); }

Rect Control::bounds() const {
  auto guard = lock();
  return bounds_;
}
void Control::setBounds(Rect bounds) { assign(bounds_, bounds, Property::Bounds); }

Color Control::foreColor() const {
  auto guard = lock();
  return foreColor_;
}
void Control::setForeColor(Color color) { assign(foreColor_, color, Property::ForeColor); }

Color Control::backColor() const {
  auto guard = lock();
  return backColor_;
}
void Control::setBackColor(Color color) { assign(backColor_, color, Property::BackColor); }

Font Control::font() const {
  auto guard = lock();
  return font_;
}
void Control::setFont(Font font) { assign(font_, font, Property::Font); }

std::string Control::toolTip() const {
  auto guard = lock();
  return toolTip_;
}
void Control::setToolTip(std::string text) { assign(toolTip_, std::move(text), Property::ToolTip); }

bool Control::tabStop() const {
  auto guard = lock();
  return tabStop_;
}
// Stores even an equal value and never notifies, unlike the setters that use assign.
void Control::setTabStop(bool tabStop) {
  auto guard = lock();
  tabStop_ = tabStop;
}

std::string Control::contextMenu() const {
  auto guard = lock();
  return contextMenu_;
}
void Control::setContextMenu(std::string menu) {
  auto guard = lock();
  contextMenu_ = std::move(menu);
}

// Never notifies; a subclass calls this while already holding the form lock, and the recursive
// mutex lets this nested lock succeed.
bool Control::storeText(std::string text) {
  auto guard = lock();
  if (text_ == text) return false;
  text_ = std::move(text);
  return true;
}

int Control::subscribe(Listener listener) {
  auto guard = lock();
  // The current list is copied and the copy swapped in, so a notify already looping over its
  // snapshot keeps a list that never changes under it.
  auto next = std::make_shared<Listeners>(*listeners_);
  // One counter serves every control of every form; it is atomic because controls of different
  // forms hold different locks.
  static std::atomic<int> nextId{1};
  int id = nextId++;
  next->emplace_back(id, std::move(listener));
  listeners_ = std::move(next);
  return id;
}

void Control::unsubscribe(int id) {
  auto guard = lock();
  auto next = std::make_shared<Listeners>(*listeners_);
  // An unknown id leaves the copy equal to the list, but a new list is still swapped in.
  std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
  listeners_ = std::move(next);
}

void Control::notify(Property property) {
  std::shared_ptr<const Listeners> listeners;
  {
    auto guard = lock();
    // Only the shared pointer is copied under the lock; the snapshot keeps its list alive even if
    // a listener unsubscribes during the loop.
    listeners = listeners_;
  }
  // Listeners added or removed by a listener take effect from the next notify.
  for (const auto& [id, listener] : *listeners) listener(*this, property);
}

void Control::notify(const std::vector<Property>& properties) {
  // Each property gets its own pass over the listeners, so a listener is called once per property,
  // in the vector's order.
  for (Property property : properties) notify(property);
}

namespace {
std::ostream& operator<<(std::ostream& out, const Color& color) {
  out << int(color.r) << ',' << int(color.g) << ',' << int(color.b);
  // Opaque colours print three parts: colors::tomato gives 255,99,71, and colors::transparentWhite
  // gives 255,255,255,0.
  if (color.a != 255) out << ',' << int(color.a);
  return out;
}
}  // namespace

std::string colorString(const Color& color) {
  std::ostringstream out;
  out << color;
  return out.str();
}

// Only what differs from a fresh control is written, so a line stays short and readable.
std::string Control::baseString() const {
  // The lock is taken once so every field comes from one consistent state. A Button named Ok with
  // text OK at 10,20, 75 by 23 and every other property at its default prints as Ok Button "OK"
  // 10,20 75x23.
  auto guard = lock();
  std::ostringstream out;
  out << name_ << ' ' << kindName(kind_) << " \"" << text_ << "\" " << bounds_.x << ',' << bounds_.y
      << ' ' << bounds_.width << 'x' << bounds_.height;
  if (!visible_) out << " hidden";
  if (!enabled_) out << " disabled";
  if (foreColor_ != colors::black) out << " fore " << foreColor_;
  if (backColor_ != colors::control) out << " back " << backColor_;
  // Font{} is 8.25 points and not bold; a bold 12-point font adds " font 12 bold".
  if (font_ != Font{}) out << " font " << font_.size << (font_.bold ? " bold" : "");
  if (!toolTip_.empty()) out << " tip \"" << toolTip_ << '"';
  if (!contextMenu_.empty()) out << " menu " << contextMenu_;
  if (tabStop_) out << " tabstop";
  return out.str();
}

std::string Control::toString() const { return baseString(); }

}  // namespace ztm::ui
