#pragma once
// A trader's hands on the options window of a panel in ztm-host.exe: opened from the Tools menu,
// its tabs chosen, a partial-close level added to its grid.

#include "settings/SettingsDefaults.h"
#include "support/HostProcess.h"
#include "tools/ztm-host/TraderHands.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>

namespace ztm::testing {

struct ChildSearch {
  const wchar_t* className;
  HWND found = nullptr;
};

inline BOOL CALLBACK matchChildClass(HWND window, LPARAM data) {
  auto& wanted = *reinterpret_cast<ChildSearch*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wcscmp(name, wanted.className) != 0) return TRUE;
  wanted.found = window;
  return FALSE;
}

// The first window of this class among all the descendants of `root`.
inline HWND childOfClass(HWND root, const wchar_t* className) {
  ChildSearch wanted{className};
  EnumChildWindows(root, &matchChildClass, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

inline void postClick(HWND window, int x, int y) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The Tools menu's item chosen as a trader may; the window it opens, once shown.
inline HWND fromToolsMenu(const hostsim::PanelControls& panel, const std::string& item,
                          const wchar_t* title) {
  if (!panel.chooseMenuItem("btnTools", "cmsTools", item)) return nullptr;
  HWND window = nullptr;
  eventually([&] {
    return (window = hostsim::findShownWindow(L"ZelvanTradeManagerForm", title)) != nullptr;
  });
  return window;
}

inline HWND openOptions(const hostsim::PanelControls& panel) {
  return fromToolsMenu(panel, "tradeOptionsToolStripMenuItem", L"Options");
}

// Shows the tab at `index` of the options window as a click on its header does.
inline void selectTab(HWND options, int index) {
  HWND tabs = childOfClass(options, WC_TABCONTROLW);
  RECT area = {};
  GetClientRect(tabs, &area);
  postClick(tabs, (2 * index + 1) * area.right / 10, 10);
}

// Adds a partial-close level of `points` and 50 percent, in use, under the factory set's
// levels: a click on the Use cell of the new-entry row, right of the row headers (20 pixels)
// and under the header and the levels (each one row high), then its points typed.
inline void addLevel(HWND options, const wchar_t* points) {
  selectTab(options, 1);
  // The tab's page is built when first shown.
  HWND grid = nullptr;
  ASSERT_TRUE(eventually([&] { return (grid = hostsim::GridHands(options).grid()) != nullptr; }));
  hostsim::GridHands levelGrid(options);
  const auto levels =
      static_cast<int>(buildDefaultSettingsSet({2024, 1, 1, 0, 0, 0}, "").list()[6].size());
  const std::size_t lines = levelGrid.content().size();
  RECT area = {};
  GetClientRect(grid, &area);
  postClick(grid, 20 + (area.right - 20) / 8, 22 * (levels + 1) + 11);
  ASSERT_TRUE(eventually([&] { return levelGrid.content().size() > lines; })) << "a new level";
  levelGrid.moveTo(levels, 1);  // its points, edited once current
  HWND editor = nullptr;
  ASSERT_TRUE(eventually([&] { return (editor = levelGrid.editor()) != nullptr; }));
  levelGrid.typeInEditor(editor, points);
  ASSERT_TRUE(eventually([&] { return levelGrid.editor() == nullptr; })) << "Enter ends the edit";
}

}  // namespace ztm::testing
