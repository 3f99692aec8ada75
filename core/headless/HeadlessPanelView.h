#pragma once
// The panel's view on the headless platform, for native tests.

#include "core/PanelView.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ztm::headless {

// A panel "window" that has no pixels: it knows its title and whether it is open. Like a real
// window it has a handle from its making until it closes.
class HeadlessPanelViews;

class HeadlessPanelView : public PanelView {
 public:
  // The handle every modal window of a headless panel has while it is open.
  static constexpr WindowHandle kModalWindowHandle = 2;
  // The handle of a headless panel's table window while it exists.
  static constexpr WindowHandle kTableWindowHandle = 3;

  HeadlessPanelView(frmMainForm& panel, UiLoop& loop, HeadlessPanelViews& views);
  ~HeadlessPanelView() override;
  void setTitle(const std::string& title) override { title_ = title; }
  void show() override;
  void close() override;
  WindowHandle handle() const override { return closed_ ? 0 : 1; }
  void repaint() override {}
  void showModal(ui::Form& form, const std::function<void(WindowHandle)>& opened) override;
  void openTable(ui::Form& form, std::function<void()> closeBox) override;
  void closeTable() override;
  WindowHandle tableHandle() const override;

 private:
  frmMainForm& panel_;
  UiLoop& loop_;
  HeadlessPanelViews& views_;
  std::string title_;
  bool closed_ = false;
  friend class HeadlessPanelViews;
};

class HeadlessPanelViews : public PanelViewFactory {
 public:
  std::unique_ptr<PanelView> create(frmMainForm& panel, UiLoop& loop) override;
  // Titles of the windows shown so far, in order.
  std::vector<std::string> shownTitles();
  // The user pressing the close box of the open window with this title; false if none is open.
  bool userClose(const std::string& title);
  // The state (Form::toString) of every modal window shown so far; taking clears it.
  std::vector<std::string> takeModalForms();
  // What the user does in each modal window before it closes.
  void whileModal(std::function<void(ui::Form&)> user);
  // Titles of the table windows open now, of every panel.
  std::vector<std::string> openTables();
  // The user pressing the close box of the open table window with this title, which runs on
  // its panel's UI thread; false if none is open.
  bool userCloseTable(const std::string& title);

 private:
  friend class HeadlessPanelView;
  std::mutex mutex_;
  std::vector<std::string> titles_;
  std::vector<std::string> modalForms_;
  std::function<void(ui::Form&)> modalUser_;
  std::vector<std::pair<HeadlessPanelView*, std::string>> open_;
  struct Table {
    HeadlessPanelView* view;
    ui::Form* form;
    std::function<void()> closeBox;
  };
  std::vector<Table> tables_;
};

}  // namespace ztm::headless
