#include "ui/controls/Form.h"

namespace ztm::ui {

Form::Form(std::string name) : Control(*this, std::move(name), ControlKind::Form, "") {}

Control* Form::find(std::string_view name) const {
  auto guard = lockState();
  if (name == this->name()) return const_cast<Form*>(this);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Form::insert(std::unique_ptr<Control> control) {
  auto guard = lockState();
  if (find(control->name())) throw std::logic_error("two controls named " + control->name());
  byName_.emplace(control->name(), control.get());
  controls_.push_back(std::move(control));
}

}  // namespace ztm::ui
