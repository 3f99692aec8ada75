/*
 * Implements the form's own properties, its text dump and the registry that finds its controls by
 * Name, all guarded by the form's one recursive mutex.
 */
#include "ui/controls/Form.h"

namespace ztm::ui {

// The form is its own Form: the base constructor only stores the reference, and the parent is ""
// because a form has no container.
Form::Form(std::string name) : Control(*this, std::move(name), ControlKind::Form, "") {}

bool Form::topMost() const {
  auto guard = lock();
  return topMost_;
}
void Form::setTopMost(bool topMost) { assign(topMost_, topMost, Property::TopMost); }

std::string Form::toString() const {
  std::string out = baseString();
  if (topMost()) out += " topmost";
  if (keyPreview) out += " keypreview";
  if (!resizable) out += " fixed";
  if (!minimizeBox) out += " nominimize";
  if (!maximizeBox) out += " nomaximize";
  if (!cancelButton.empty()) out += " cancel " + cancelButton;
  return out;
}

Control* Form::find(std::string_view name) const {
  auto guard = lockState();
  // The form's own Name resolves to the form, so a control can name the form as its parent, and no
  // control may take that Name.
  if (name == this->name()) return const_cast<Form*>(this);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// A misspelt parent would leave a control in no container, seen by no view; fail at once instead.
void Form::insert(std::unique_ptr<Control> control) {
  auto guard = lockState();
  if (find(control->name())) throw std::logic_error("two controls named " + control->name());
  if (!control->parent().empty() && !find(control->parent()))
    throw std::logic_error(control->name() + " has no parent named " + control->parent());
  byName_.emplace(control->name(), control.get());
  controls_.push_back(std::move(control));
}

}  // namespace ztm::ui
