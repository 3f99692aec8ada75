// render-panel OUT_FOLDER: shows the panel's Form the way a trader sees it, on each page, and
// its About box, the presets window, the order table (a real panel's, with a few orders) and
// the options window on each of its tabs, and writes what the screen shows of the windows as
// BMP files into OUT_FOLDER, to be looked at.

#include "core/frmMainForm.h"
#include "platform/win32/BitmapCapture.h"
#include "platform/win32/WideText.h"
#include "tools/panel-bench/OpenedPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/controls/win32/FormWindow.h"
#include "ui/controls/win32/ModalWindow.h"
#include "ui/ordertable/frmOrderForm.h"
#include "ui/panel/AboutForm.h"
#include "ui/panel/InputModes.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"
#include "ui/panel/PanelRows.h"
#include "ui/panel/PriceImage.h"
#include "core/win32/Win32PanelView.h"
#include "ui/presets/Presets.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ztm;

namespace {

void pumpMessages() {
  // Two rounds: painting a control can post more work.
  for (int round = 0; round < 2; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(150);
  }
}

// The window with its frame, as the screen shows it.
bool writeWindowBmp(HWND window, const std::wstring& path) {
  RECT rect;
  GetWindowRect(window, &rect);
  const std::string failure = win32::saveScreenArea(rect, win32::narrow(path));
  if (!failure.empty()) std::fprintf(stderr, "render-panel: %s\n", failure.c_str());
  return failure.empty();
}

// Values as a trader has them after a settings set, so every control shows something.
void fillIn(ui::Form& form) {
  for (const char* name : {"cmbPending", "cmbSL", "cmbTP", "cmbPendingTab2", "cmbSLTab2",
                           "cmbTPTab2", "cmbLotMode", "cmbLotModeSell", "cmbLotModeBuy"}) {
    form.get<ui::ComboBox>(name).setSelectedIndex(0);
  }
  for (const char* name : {"nudLot", "nudLotSell", "nudLotBuy"}) {
    form.get<ui::NumberBox>(name).setValue(Decimal::parse("0.10").value());
  }
  for (const char* name : {"nudSL", "nudSLSell", "nudSLBuy"}) {
    form.get<ui::NumberBox>(name).setValue(200);
  }
  for (const char* name : {"nudTP", "nudTPSell", "nudTPBuy"}) {
    form.get<ui::NumberBox>(name).setValue(400);
  }
  form.get<ui::NumberBox>("nudRisk").setValue(1);
  form.get<ui::Label>("lblSumPL").setText("-12.40 (-124)");
  form.get<ui::Label>("lblSumPL").setForeColor(ui::colors::red);
  form.get<ui::Label>("lblSumLots").setText("0.30 (2)");
  form.get<ui::Label>("lblLastTick").setText("14:32:07");
  form.get<ui::TextBox>("tbComment").setText("scalp");
}

// A real panel in a stand-in chart this thread owns; it closes with the object.
class ChartedPanel {
 public:
  ChartedPanel()
      : chart_(makeChart()),
        opened_(bench::eurusdArguments(chart_, 1234, 1.08456, 1.08471, 10000)) {
    opened_.waitShown();
  }
  ChartedPanel(const ChartedPanel&) = delete;
  ChartedPanel& operator=(const ChartedPanel&) = delete;
  ~ChartedPanel() {
    opened_.close();
    DestroyWindow(chart_);
  }

  frmMainForm& operator*() const { return *opened_.panel(); }
  frmMainForm* operator->() const { return opened_.panel().get(); }
  void onUi(std::function<void()> work) { opened_.onUi(std::move(work)); }
  void settle() {
    for (int round = 0; round < 3; ++round) opened_.onUi([] {});
    pumpMessages();
  }

 private:
  static HWND makeChart() {
    // Far enough from the screen's edges for the windows centred on the panel.
    return CreateWindowExW(0, L"STATIC", L"EURUSD,H1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100,
                           900, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  HWND chart_;
  bench::OpenedPanel opened_;
};

// A panel opens its order table from the Tools menu; three orders come, one is put in its
// editing state, then three column groups are hidden. Returns the failures.
int renderOrderTable(const std::wstring& folder) {
  ChartedPanel panel;
  // Unpinned first, so the table stands free under the panel rather than inside the small chart.
  panel.onUi([&] {
    panel->form().get<ui::CheckBox>("cbPin").userClick();
    panel->form().get<ui::MenuItem>("orderTableToolStripMenuItem").userClick();
  });
  panel.settle();
  panel->startSynchronize();
  panel->actualizeOrder(40512, 0, 0.10, 1.08321, 1.08121, 1.08721, 13.50, 135);
  panel->actualizeOrder(40513, 1, 0.25, 1.08611, 1.08811, 1.08211, -35.00, -140);
  panel->actualizeOrder(40514, 2, 0.05, 1.08100, 0, 0, 0, 0);
  panel->endSynchronize();
  panel.settle();
  panel.onUi([&] {
    panel->orderForm()->grid().userClickCell(40513, static_cast<int>(ui::OrderColumn::Edit));
  });
  panel.settle();
  const HWND table = FindWindowW(L"ZelvanTradeManagerForm", L"Order Table, EURUSD - 1234");
  int failures = 0;
  if (!table || !writeWindowBmp(table, folder + L"\\order-table.bmp")) ++failures;
  panel.onUi([&] {
    for (const char* item : {"ticketToolStripMenuItem", "reverseToolStripMenuItem",
                             "breakEvenToolStripMenuItem"}) {
      panel->orderForm()->window().get<ui::MenuItem>(item).userClick();
    }
  });
  panel.settle();
  if (!table || !writeWindowBmp(table, folder + L"\\order-table-columns.bmp")) ++failures;
  return failures;
}

// A panel with every option in use opens the options window from the Tools menu; each of its
// five tabs is chosen by a click on its header and written as options-1.bmp to options-5.bmp.
int renderOptions(const std::wstring& folder) {
  ChartedPanel panel;
  panel.onUi([&] {
    panel->sltpManagement.replace(SLTPManagement(true, 150, 100, 10, true, 200, 20, true, -250,
                                                 false, 500));
    panel->lPartialClose.replace(
        {PartialClose(true, "TP", 150, 50), PartialClose(false, "SL", -80, 30)});
    const LocalDateTime tomorrow{2030, 5, 17, 0, 0, 0};
    panel->timeManagement.replace(TimeManagement(true, tomorrow, "21:30:00", false, tomorrow,
                                                 "08:00:00", true, tomorrow, "08:05:00"));
    panel->Screenshot = ScreenshotManagement(true, "C:\\Screens", "ZTM");
    panel->form().get<ui::MenuItem>("tradeOptionsToolStripMenuItem").userClick();
  });
  HWND options = nullptr;
  while (!(options = FindWindowW(L"ZelvanTradeManagerForm", L"Options"))) panel.settle();
  panel.settle();
  HWND tabs = FindWindowExW(options, nullptr, WC_TABCONTROLW, nullptr);
  int failures = tabs ? 0 : 1;
  for (int tab = 0; tabs && tab < 5; ++tab) {
    RECT header = {};
    SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&header));
    const LPARAM at = MAKELPARAM((header.left + header.right) / 2, (header.top + header.bottom) / 2);
    PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tabs, WM_LBUTTONUP, 0, at);
    panel.settle();
    const std::wstring name = L"\\options-" + std::to_wstring(tab + 1) + L".bmp";
    if (!writeWindowBmp(options, folder + name)) ++failures;
  }
  PostMessageW(options, WM_CLOSE, 0, 0);
  panel.settle();
  return failures;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring folder = argc > 1 ? argv[1] : L".";
  auto form = ui::buildPanelForm();
  ui::connectPanelMenus(*form);
  form->setText("EURUSD - 1234");
  // The rows as a panel in the strategy tester lays them out, so the speed row shows too.
  ui::PanelRows rows(*form, true, [](const std::string& text) {
    std::fprintf(stderr, "render-panel: %s\n", text.c_str());
  });
  rows.loadPanelSettings();
  rows.windowRedraw();
  rows.followPageChanges();
  const double bid = 1.08456, ask = 1.08471;
  // The unit rules, so a value in points shows no decimals, as in a real panel.
  ui::InputModes::Hooks hooks;
  hooks.figures = [bid, ask] { return ui::MarketFigures{0.00001, 5, 1, bid, ask, 10000, 1}; };
  hooks.report = [](const std::string& text) {
    std::fprintf(stderr, "render-panel: %s\n", text.c_str());
  };
  ui::InputModes modes(*form, rows, std::move(hooks));
  fillIn(*form);

  const win32::Scale scale = argc > 2 ? win32::Scale{_wtof(argv[2])} : win32::Scale{1.0};
  win32::PanelFormWindow window(*form, scale);
  auto [frameWidth, frameHeight] = window.designFrame();
  rows.setFrameSize({frameWidth, frameHeight});
  SetWindowPos(window.handle(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window.handle(), SW_SHOWNORMAL);

  NumberFormat numbers;
  struct Shot {
    int page;
    const wchar_t* name;
  };
  int failures = 0;
  for (Shot shot : {Shot{0, L"panel-default.bmp"}, Shot{1, L"panel-both-sides.bmp"},
                    Shot{0, L"panel-default-all-rows.bmp"}, Shot{1, L"panel-both-sides-all-rows.bmp"}}) {
    if (shot.name == std::wstring(L"panel-default-all-rows.bmp")) {
      for (const ui::DisplayPanel& row : std::vector<ui::DisplayPanel>(rows.panelSettings())) {
        rows.setRowShown(row.tabNumber, row.name, true);
      }
      rows.windowRedraw();
    }
    form->get<ui::TabControl>("tcMain").setSelectedIndex(shot.page);
    ui::refreshPriceButtons(*form, bid, ask, 5, numbers, window.measurer());
    pumpMessages();
    std::wstring path = folder + L"\\" + shot.name;
    if (!writeWindowBmp(window.handle(), path)) {
      std::fwprintf(stderr, L"render-panel: could not write %ls\n", path.c_str());
      ++failures;
    }
  }

  // Shown without its modal loop, which would wait for a user.
  auto aboutForm = ui::buildAboutForm();
  win32::FormWindow about(*aboutForm, scale, {}, window.handle());
  RECT outer = {};
  GetWindowRect(about.handle(), &outer);
  const POINT corner =
      win32::centredOn(window.handle(), {outer.right - outer.left, outer.bottom - outer.top});
  SetWindowPos(about.handle(), HWND_TOP, corner.x, corner.y, 0, 0, SWP_NOSIZE);
  ShowWindow(about.handle(), SW_SHOWNORMAL);
  pumpMessages();
  const std::wstring aboutPath = folder + L"\\about.bmp";
  if (!writeWindowBmp(about.handle(), aboutPath)) ++failures;
  DestroyWindow(about.handle());

  auto presetsForm = Presets::buildForm();
  presetsForm->get<ui::ComboBox>("cmbLoadSettings").setItems({"Default", "Scalp"});
  presetsForm->get<ui::ComboBox>("cmbLoadSettings").setSelectedIndex(1);
  presetsForm->get<ui::TextBox>("tbSaveSettings").setText("Scalp 2");
  win32::FormWindow presets(*presetsForm, scale, {}, window.handle());
  GetWindowRect(presets.handle(), &outer);
  const POINT presetsCorner =
      win32::centredOn(window.handle(), {outer.right - outer.left, outer.bottom - outer.top});
  SetWindowPos(presets.handle(), HWND_TOP, presetsCorner.x, presetsCorner.y, 0, 0, SWP_NOSIZE);
  ShowWindow(presets.handle(), SW_SHOWNORMAL);
  pumpMessages();
  if (!writeWindowBmp(presets.handle(), folder + L"\\presets.bmp")) ++failures;
  DestroyWindow(presets.handle());
  DestroyWindow(window.handle());

  failures += renderOrderTable(folder);
  failures += renderOptions(folder);
  return failures == 0 ? 0 : 1;
}
