#pragma once

#include "ui/controls/Control.h"

#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {

// A drop-down list whose entries cannot be edited; -1 is "nothing selected".
class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name, std::string parent);

  std::vector<std::string> items() const;
  void setItems(std::vector<std::string> items);
  int indexOf(std::string_view item) const;
  // The selection stays on the same entry; removing the selected entry clears the selection.
  // Listeners of Items already see the selection that follows.
  void insertItem(int index, std::string item);
  void removeItem(std::string_view item);

  int selectedIndex() const;
  // An index outside the entries clears the selection.
  void setSelectedIndex(int index);
  // The user chose an entry from the list.
  void userSelect(int index) { setSelectedIndex(index); }
  // "" with nothing selected.
  std::string selectedItem() const;

  std::string toString() const override;

 private:
  void select(int index);

  std::vector<std::string> items_;
  int selectedIndex_ = -1;
};

}  // namespace ztm::ui
