#include "ui/controls/Control.h"

#include "ui/controls/Form.h"

#include <algorithm>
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
  }
  return "Control";
}

Control::Control(Form& form, std::string name, ControlKind kind, std::string parent)
    : form_(form), name_(std::move(name)), kind_(kind), parent_(std::move(parent)) {}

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

int Control::subscribe(Listener listener) {
  auto guard = lock();
  auto next = std::make_shared<Listeners>(*listeners_);
  int id = nextListenerId_++;
  next->emplace_back(id, std::move(listener));
  listeners_ = std::move(next);
  return id;
}

void Control::unsubscribe(int id) {
  auto guard = lock();
  auto next = std::make_shared<Listeners>(*listeners_);
  std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
  listeners_ = std::move(next);
}

void Control::notify(Property property) {
  std::shared_ptr<const Listeners> listeners;
  {
    auto guard = lock();
    listeners = listeners_;
  }
  for (const auto& [id, listener] : *listeners) listener(*this, property);
}

std::string Control::baseString() const {
  auto guard = lock();
  std::ostringstream out;
  out << name_ << ' ' << kindName(kind_) << " \"" << text_ << "\" " << bounds_.x << ',' << bounds_.y
      << ' ' << bounds_.width << 'x' << bounds_.height;
  if (!visible_) out << " hidden";
  if (!enabled_) out << " disabled";
  return out.str();
}

std::string Control::toString() const { return baseString(); }

}  // namespace ztm::ui
