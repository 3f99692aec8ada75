#pragma once

#include "platform/Dialogs.h"
#include "platform/UiThread.h"

#include <functional>
#include <memory>
#include <string>

namespace ztm::ui {
class Form;
class TextMeasurer;
}

namespace ztm {

class frmMainForm;

// The panel's window, made and used on the panel's UI thread only.
class PanelView {
 public:
  virtual ~PanelView() = default;
  virtual void setTitle(const std::string& title) = 0;
  // Shows the window for the first time, where it stands (already pinned in its chart).
  virtual void show() = 0;
  // As the close box: the panel's closing step runs, the window goes and the UI loop ends.
  virtual void close() = 0;
  // The window's handle, to own the panel's message boxes; 0 while there is none.
  virtual WindowHandle handle() const = 0;
  // Measures the price images as the window will draw them; null when it cannot.
  virtual ui::TextMeasurer* textMeasurer() { return nullptr; }
  // Paints the window again at once, after pinning has moved it between parents.
  virtual void repaint() = 0;
  // Shows `form` as a modal window owned by the panel, centred on it; returns once it is closed.
  // `opened`, when given, gets the window's handle before it shows, to own the window's questions.
  virtual void showModal(ui::Form& form, const std::function<void(WindowHandle)>& opened) = 0;
  // Makes the order table's window for `form`, owned by the panel, under it, shown when the
  // form is; afterwards it shows and hides as the form does. `closeBox` runs at its close box,
  // which leaves the window to it.
  virtual void openTable(ui::Form& form, std::function<void()> closeBox) = 0;
  // Destroys the table's window, before its form goes; nothing when there is none.
  virtual void closeTable() = 0;
  // The table's window, for pinning; 0 while there is none.
  virtual WindowHandle tableHandle() const = 0;
};

class PanelViewFactory {
 public:
  virtual ~PanelViewFactory() = default;
  virtual std::unique_ptr<PanelView> create(frmMainForm& panel, UiLoop& loop) = 0;
};

}  // namespace ztm
