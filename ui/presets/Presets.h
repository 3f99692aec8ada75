#pragma once
// The presets window's model: the store's named sets in a list, and Load, Save and Delete
// working between that list and the panel that opened the window. A view shows the form and
// forwards the button clicks; everything runs on the panel's UI thread.

#include "platform/Dialogs.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Form.h"
#include "ui/controls/SimpleControls.h"
#include "ui/presets/PresetsHost.h"

#include <memory>

namespace ztm {

class Presets {
 public:
  // Builds the window's controls and fills the list from the host's store.
  explicit Presets(PresetsHost& host);
  Presets(const Presets&) = delete;
  Presets& operator=(const Presets&) = delete;

  // The window's controls at their design places, empty; for pictures of it.
  static std::unique_ptr<ui::Form> buildForm();

  ui::Form& form() { return *form_; }
  // The window the questions belong to, once the view has made it.
  void setOwner(WindowHandle owner) { owner_ = owner; }

  // The sets' names in store order; the first set flagged current selected, else the first.
  void refreshCmbLoadSettingsDatasource();

  // The buttons' click actions.
  void btnLoad_Click();
  void btnSaveSettings_Click();
  void btnDelete_Click();

 private:
  bool ask(const std::string& text, const std::string& title);
  // Name of the first set flagged current, else of the first set; "" for an empty store.
  std::string currentName() const;

  PresetsHost& host_;
  std::unique_ptr<ui::Form> form_;
  ui::ComboBox* cmbLoadSettings_ = nullptr;
  ui::TextBox* tbSaveSettings_ = nullptr;
  WindowHandle owner_ = 0;
};

}  // namespace ztm
