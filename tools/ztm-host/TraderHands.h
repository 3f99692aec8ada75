#pragma once
// A trader's hands on a panel and its order table shown by another thread or process: controls
// found by Name, clicked and typed into, a menu item chosen, grid cells clicked and edited, all
// through the windows' own messages. Used by the host's demo and the end-to-end tests.

#include "ui/controls/Form.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace ztm::hostsim {

// A window's controls by their Name: the view gives each control of the window's model the id
// 1000 plus its place in the model, so a model built alike finds them in another process.
class FormControls {
 public:
  FormControls(HWND window, std::unique_ptr<ui::Form> model);

  HWND find(const std::string& name) const;
  void click(const std::string& name) const;
  // A click whose work may wait for the user (a menu, a modal window): posted, not waited for.
  void post(const std::string& name) const;
  // WM_GETTEXT, which reaches a control of another process (GetWindowText would not ask it).
  std::wstring text(const std::string& name) const;
  bool checked(const std::string& name) const;
  void tick(const std::string& name, bool on) const;
  void select(const std::string& name, int index) const;
  // Types a text and leaves the field, as a trader does before clicking a button.
  void type(const std::string& name, const wchar_t* text) const;
  void slide(const std::string& name, int position) const;

 protected:
  void command(const std::string& name, int code) const;

  HWND window_;
  std::unique_ptr<ui::Form> model_;
};

// The panel's controls, and its buttons' menus.
class PanelControls : public FormControls {
 public:
  explicit PanelControls(HWND panel);

  // Clicks the button that opens `menu` and chooses the item of that Name in the menu it shows,
  // with the keys a trader would use. False when no menu showed within the time given.
  bool chooseMenuItem(const std::string& button, const std::string& menu,
                      const std::string& item, DWORD timeoutMs = 20000) const;
};

// Waits for the popup menu that `thread` shows and chooses its item at `position` (from 0)
// with the keys. False when none showed within the time given.
bool chooseFromMenu(DWORD thread, int position, DWORD timeoutMs = 20000);

// A shown window of this title and window class, top-level or inside any other window (a
// pinned one is a child of its chart); null when there is none.
HWND findShownWindow(const wchar_t* windowClass, const std::wstring& title);

// The order table's grid: its content read as text, cells reached with the keys and clicked
// where the grid's caret says the current cell is.
class GridHands {
 public:
  explicit GridHands(HWND table);
  HWND grid() const { return grid_; }

  // The shown headers, then each row's shown cells, in the order shown.
  std::vector<std::vector<std::wstring>> content() const;
  // The row (counted from the first below the headers) whose first cell reads `ticket`; -1.
  int rowOf(const std::wstring& ticket) const;
  // The display position of the column with this header; -1.
  int columnOf(const std::wstring& header) const;
  // The keyboard focus to the grid, by a click on its bare area under the rows.
  void focus() const;
  // Makes cell (row, column) current with the arrow keys.
  void moveTo(int row, int column) const;
  void key(WPARAM virtualKey) const;
  // The current cell's rectangle in the grid, from the caret the grid keeps on it while it has
  // the focus, or the editor over it while that has the focus; empty when neither has.
  RECT currentCell() const;
  // A mouse click in the middle of the current cell, once the grid has settled on it. False when
  // the grid reports none.
  bool clickCurrent() const;
  // The in-place editor over the edited cell; null when none is shown.
  HWND editor() const;
  // Types `text` over the whole of the editor's text and presses Enter.
  void typeInEditor(HWND editor, const std::wstring& text) const;

 private:
  HWND grid_;
};

}  // namespace ztm::hostsim
