/*
 * Draws the chart and runs its window for both simulated terminals, and gives the host the helpers
 * it uses around the advisor: where the panel library lies, where tickets start, how to find the
 * panel and how the demo's trader presses its buttons. The chart window reaches its shared Chart
 * through GWLP_USERDATA. The close box only sets a flag for the advisor's thread. The window is
 * destroyed, and the message loop ended, only when that thread posts kAdvisorEnded.
 */
#include "tools/ztm-host/ChartWindow.h"

#include "base/Utf.h"
#include "platform/win32/OwnedHandles.h"
#include "tools/ztm-host/TraderHands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

namespace ztm::hostsim {

namespace {

void paintChart(HWND window, const SimulatedMarket& market) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const auto& history = market.history();
  // With a single price there is no line to draw: an x step needs at least two points.
  if (history.size() > 1) {
    double low = history[0], high = history[0];
    for (double price : history) low = std::min(low, price), high = std::max(high, price);
    // The range is at least 20 points, so a flat history draws as a level line instead of dividing
    // by zero.
    const double range = std::max(high - low, market.point() * 20);
    // The 60 pixels left on the right hold the bid label, and the 40 pixels of height are a 20
    // pixel margin at the top and at the bottom.
    const int width = area.right - 60, height = area.bottom - 40;
    std::vector<POINT> points;
    for (size_t i = 0; i < history.size(); ++i) {
      // The first price lands at x 0 and the last at x width; the highest price is at y 20 and the
      // lowest at 20 + height.
      points.push_back({static_cast<LONG>(i * width / (history.size() - 1)),
                        static_cast<LONG>(20 + (high - history[i]) / range * height)});
    }
    win32::OwnedPen pen(CreatePen(PS_SOLID, 1, RGB(0, 200, 0)));
    {
      win32::SelectedObject selected(dc, pen.get());
      Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    wchar_t label[32];
    std::swprintf(label, 32, L"%.5f", market.bid());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, width + 4, points.back().y - 7, label, static_cast<int>(wcslen(label)));
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until openChartWindow stores it, so messages sent during creation take the
  // default handling.
  auto* chart = reinterpret_cast<Chart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (chart && chart->market) {
        // The advisor's thread moves the history under this same mutex, so a tick never changes it
        // mid-paint.
        std::lock_guard guard(chart->marketMutex);
        paintChart(window, *chart->market);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Removing the advisor from the chart closes its panel first; the chart goes once the
      // advisor has ended.
      if (chart) chart->removeAdvisor = true;
      return 0;
    case kAdvisorEnded:
      DestroyWindow(window);
      return 0;
    case kTicksFromNow:
      if (chart) chart->ticksAsked = true;
      return 0;
    case WM_DESTROY:
      // The chart thread's loop ends with this: GetMessageW returns 0 on WM_QUIT.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND openChartWindow(Chart& chart, const std::u16string& symbol) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = chartProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"ZtmHostChart";
  RegisterClassW(&windowClass);
  const std::u16string title = symbol + u",M1";
  HWND window = CreateWindowExW(0, windowClass.lpszClassName,
                                reinterpret_cast<const wchar_t*>(title.c_str()),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 940, 700, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  // The pointer is stored only after creation, which is why chartProc checks for null.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&chart));
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

void runChartMessages() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool panelLibraryUsable(const LoadedLibrary& library) {
  if (library.loaded() && library.missing().empty()) return true;
  std::fprintf(stderr, "cannot load the panel library (%zu exports missing)\n",
               library.missing().size());
  return false;
}

unsigned long long ticketsFromClock() {
  const long long tenths = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count() / 100;
  // The tenths of a second since the epoch wrap every 90000, which is 9000 s or two and a half
  // hours. For example, 123456 tenths gives 33456, so tickets start at 3345600.
  return static_cast<unsigned long long>(tenths % 90000) * 100;
}

std::wstring besideExecutable(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // When there is no separator, npos + 1 wraps to 0 and the name is returned alone.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

HWND waitForPanel(HWND chart, const std::u16string& symbol, int magic) {
  using namespace std::chrono_literals;
  const std::u16string title = symbol + u" - " + toUtf16(std::to_string(magic));
  const auto* text = reinterpret_cast<const wchar_t*>(title.c_str());
  HWND panel = nullptr;
  // 600 tries of 50 ms each make half a minute; after that, whatever the last search found is
  // returned.
  for (int i = 0; i < 600 && !(panel && IsWindowVisible(panel)); ++i) {
    std::this_thread::sleep_for(50ms);
    panel = chart ? FindWindowExW(chart, nullptr, nullptr, text) : FindWindowW(nullptr, text);
  }
  return panel;
}

void placeDemoOrders(HWND panel, const std::function<std::size_t()>& tradesHeld) {
  using namespace std::chrono_literals;
  const auto placed = [&tradesHeld](std::size_t count) {
    // Each wait ends after 200 × 50 ms, which is 10 s, even when the broker never holds `count`.
    for (int i = 0; i < 200 && tradesHeld() < count; ++i) std::this_thread::sleep_for(50ms);
  };
  PanelControls controls(panel);
  controls.tick("cbPending", false);
  controls.click("btnBuy");
  placed(1);
  controls.click("btnSell");
  placed(2);
  controls.tick("cbPending", true);
  controls.select("cmbPending", 0);
  controls.type("nudPending", L"300");
  controls.click("btnBuy");
  placed(3);
  // The box is unticked again so that the panel's next buy or sell is a market order.
  controls.tick("cbPending", false);
  controls.chooseMenuItem("btnTools", "cmsTools", "orderTableToolStripMenuItem");
}

}  // namespace ztm::hostsim
