/*
 * Keeps a combo box's entries and selected index under its form's lock, and keeps the index on the
 * same entry as entries are inserted, removed or replaced. Each mutator collects the properties it
 * changed while locked and notifies them in order after releasing the lock, so listeners see the
 * finished change.
 */
#include "ui/controls/ComboBox.h"

#include <algorithm>

namespace ztm::ui {

ComboBox::ComboBox(Form& form, std::string name, std::string parent)
    : Control(form, std::move(name), ControlKind::ComboBox, std::move(parent)) {}

std::vector<std::string> ComboBox::items() const {
  auto guard = lock();
  return items_;
}

void ComboBox::setItems(std::vector<std::string> items) {
  std::vector<Property> changed;
  {
    auto guard = lock();
    // An equal list changes nothing and notifies nothing; a different list always clears the
    // selection.
    if (items == items_) return;
    items_ = std::move(items);
    changed.push_back(Property::Items);
    if (selectedIndex_ != -1) {
      selectedIndex_ = -1;
      changed.push_back(Property::SelectedIndex);
    }
  }
  notify(changed);
}

int ComboBox::indexOf(std::string_view item) const {
  auto guard = lock();
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ComboBox::insertItem(int index, std::string item) {
  std::vector<Property> changed{Property::Items};
  {
    auto guard = lock();
    // Out-of-range positions are pulled to the ends: with 3 entries, 7 becomes 3 (an append) and
    // -2 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, std::move(item));
    // A selection of -1 never moves here, since index is at least 0; with entry 2 selected,
    // inserting at 1 moves the selection to 3.
    if (selectedIndex_ >= index) {
      ++selectedIndex_;
      changed.push_back(Property::SelectedIndex);
    }
  }
  notify(changed);
}

void ComboBox::removeItem(std::string_view item) {
  std::vector<Property> changed{Property::Items};
  {
    auto guard = lock();
    // The recursive lock lets indexOf lock again; an absent item returns without notifying.
    int index = indexOf(item);
    if (index < 0) return;
    items_.erase(items_.begin() + index);
    if (selectedIndex_ >= index) {
      // With entry 3 selected, removing entry 1 gives 2.
      selectedIndex_ = selectedIndex_ == index ? -1 : selectedIndex_ - 1;
      changed.push_back(Property::SelectedIndex);
    }
  }
  notify(changed);
}

int ComboBox::selectedIndex() const {
  auto guard = lock();
  return selectedIndex_;
}

void ComboBox::setSelectedIndex(int index) { select(index); }

void ComboBox::select(int index) {
  {
    auto guard = lock();
    // With 2 entries, both 5 and -3 become -1, which clears the selection.
    if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
  }
  notify(Property::SelectedIndex);
}

std::string ComboBox::selectedItem() const {
  auto guard = lock();
  return selectedIndex_ < 0 ? std::string() : items_[selectedIndex_];
}

std::string ComboBox::toString() const {
  auto guard = lock();
  std::string out = baseString() + " [";
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += '|';
    if (static_cast<int>(i) == selectedIndex_) out += '*';
    out += items_[i];
  }
  return out + ']';
}

}  // namespace ztm::ui
