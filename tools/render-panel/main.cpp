// render-panel OUT_FOLDER: shows the panel's Form the way a trader sees it, on each page, and
// writes what the screen shows of the window as BMP files into OUT_FOLDER, to be looked at.

#include "platform/win32/Win32Platform.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberBox.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panel/PanelForm.h"
#include "ui/panel/PanelMenus.h"
#include "ui/panel/PanelRows.h"
#include "ui/panel/PriceImage.h"
#include "ui/panel/win32/PanelWindow.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  const int stride = ((width * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return out.good();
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring folder = argc > 1 ? argv[1] : L".";
  auto form = ui::buildPanelForm();
  ui::connectPanelMenus(*form);
  form->setText("EURUSD - 1234");
  fillIn(*form);
  // The rows as a panel in the strategy tester lays them out, so the speed row shows too.
  ui::PanelRows rows(*form, true, [](const std::string& text) {
    std::fprintf(stderr, "render-panel: %s\n", text.c_str());
  });
  rows.loadPanelSettings();
  rows.windowRedraw();
  rows.followPageChanges();

  const win32::Scale scale = argc > 2 ? win32::Scale{_wtof(argv[2])} : win32::Scale{1.0};
  win32::PanelFormWindow window(*form, scale);
  auto [frameWidth, frameHeight] = window.designFrame();
  rows.setFrameSize({frameWidth, frameHeight});
  SetWindowPos(window.handle(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window.handle(), SW_SHOWNORMAL);

  NumberFormat numbers;
  const double bid = 1.08456, ask = 1.08471;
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
  DestroyWindow(window.handle());
  return failures == 0 ? 0 : 1;
}
