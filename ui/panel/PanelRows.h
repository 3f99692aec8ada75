#pragma once
// The panel's rows and the layout pass that stacks the shown ones, sizes tcMain and the window,
// and places the controls under the tab control.

#include "ui/controls/Form.h"
#include "ui/panel/DisplayPanel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ztm::ui {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The rows are touched on the panel's UI thread only (and while the panel is being built,
// before that thread exists).
//
// Sizes: the layout computes the window's outer size (frame and title bar included). The
// Form's bounds hold the client area, which is that outer size less the frame; the view sizes
// its window around the Form's client area and tells the model its real frame.
class PanelRows {
 public:
  using Reporter = std::function<void(const std::string&)>;

  // Non-client size of a fixed single-border window with a title bar at 96 dpi: a 3-pixel
  // frame on each side and a 23-pixel caption.
  static constexpr PixelSize kDesignFrame{6, 29};

  // `report` shows a failure's text in a message box.
  PanelRows(Form& form, bool isTesting, Reporter report);
  ~PanelRows();
  PanelRows(const PanelRows&) = delete;
  PanelRows& operator=(const PanelRows&) = delete;

  // Replaces the rows by the 25 fixed rows. Outside the strategy tester the tester-speed row is
  // hidden and its menu item removed from view; every show/hide item's check mark follows its
  // row.
  void loadPanelSettings();
  void windowRedraw();
  // The y in its container at which the controls of `dp` go, or -1. `list` holds the rows of
  // one group sorted by number; `current` counts `dp` itself, otherwise only the rows above it.
  int locationOfPreviousPanelInList(const std::vector<const DisplayPanel*>& list,
                                    const DisplayPanel& dp, bool current) const;

  // Runs windowRedraw each time the selected page of tcMain changes, after the listeners that
  // subscribed before this call.
  void followPageChanges();

  // The view's click on a show/hide menu item: inverts its check mark, sets the row's flag from
  // it and redraws. False, and nothing changed, for an item that toggles no row or is not
  // offered.
  bool toggleRow(std::string_view menuItem);
  // A row's flag and its menu item's check mark together, without a redraw; outside the
  // strategy tester the tester-speed row stays hidden whatever `show` says.
  void setRowShown(int tabNumber, std::string_view name, bool show);
  // On the control and in the row model, so that the next redraw keeps it.
  void setControlEnabled(std::string_view control, bool enabled);

  const std::vector<DisplayPanel>& panelSettings() const { return panelSettings_; }
  // Null when the group has no row of that name.
  const DisplayPanel* row(int tabNumber, std::string_view name) const;
  bool isTesting() const { return isTesting_; }

  // Outer size: the Form's client size plus the frame.
  PixelSize windowSize() const;
  PixelSize frameSize() const { return frame_; }
  // Keeps the outer size and gives the client area what the new frame leaves.
  void setFrameSize(PixelSize frame);

 private:
  DisplayPanel* findRow(int tabNumber, std::string_view name);
  std::vector<const DisplayPanel*> group(int tabNumber) const;
  void placeRow(const DisplayPanel& row, int y);
  void placeUnderTabControl(int page);

  Form& form_;
  const bool isTesting_;
  Reporter report_;
  std::vector<DisplayPanel> panelSettings_;
  PixelSize frame_ = kDesignFrame;
  int pageListener_ = 0;
};

}  // namespace ztm::ui
