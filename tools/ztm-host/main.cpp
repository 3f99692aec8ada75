// ztm-host: a chart window with a simulated broker, driving the panel library exactly as the
// Expert Advisor in the terminal does. Options: --symbol S --magic N --tester --ticks N (close
// the panel after N ticks) --dll PATH.

#include "core/Utf.h"
#include "tools/ztm-host/ExpertAdvisor.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

using namespace ztm;
using namespace ztm::hostsim;

namespace {

constexpr UINT kTickMs = 100;
// Posted by the advisor's thread when it has ended: the chart goes with it.
constexpr UINT kAdvisorEnded = WM_APP + 1;

// Shared by the chart's thread (painting, the close box) and the advisor's thread (ticks).
struct Chart {
  SimulatedMarket* market = nullptr;
  std::mutex marketMutex;
  std::atomic<bool> removeAdvisor{false};
};

void paintChart(HWND window, const SimulatedMarket& market) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const auto& history = market.history();
  if (history.size() > 1) {
    double low = history[0], high = history[0];
    for (double price : history) low = std::min(low, price), high = std::max(high, price);
    const double range = std::max(high - low, market.point() * 20);
    const int width = area.right - 60, height = area.bottom - 40;
    std::vector<POINT> points;
    for (size_t i = 0; i < history.size(); ++i) {
      points.push_back({static_cast<LONG>(i * width / (history.size() - 1)),
                        static_cast<LONG>(20 + (high - history[i]) / range * height)});
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 200, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, old);
    DeleteObject(pen);
    wchar_t label[32];
    std::swprintf(label, 32, L"%.5f", market.bid());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, width + 4, points.back().y - 7, label, static_cast<int>(wcslen(label)));
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* chart = reinterpret_cast<Chart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (chart && chart->market) {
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
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The terminal runs an Expert Advisor on a thread of its own, never on the chart's: closing the
// panel waits for the panel's thread, which talks to the chart window it is pinned in.
void runAdvisor(ExpertAdvisor& advisor, Chart& chart, HWND window, int tickLimit, bool& opened) {
  opened = advisor.onInit(window);
  bool open = opened;
  bool closing = false;
  while (open) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
    if (!closing && (chart.removeAdvisor || (tickLimit > 0 && advisor.ticks() >= tickLimit))) {
      advisor.onDeinit();
      closing = true;
    }
    {
      std::lock_guard guard(chart.marketMutex);
      open = advisor.onTick();
    }
    InvalidateRect(window, nullptr, FALSE);
  }
  PostMessageW(window, kAdvisorEnded, 0, 0);
}

std::wstring besideExecutable(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  AdvisorOptions options;
  int tickLimit = 0;
  std::wstring dllPath = besideExecutable(L"ZelvanTradeManager.dll");
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--symbol") options.symbol = toUtf16(next), ++i;
    else if (arg == "--magic") options.magic = std::atoi(next), ++i;
    else if (arg == "--ticks") tickLimit = std::atoi(next), ++i;
    else if (arg == "--tester") options.tester = true;
    else if (arg == "--dll") {
      std::u16string path = toUtf16(next);
      dllPath.assign(path.begin(), path.end());
      ++i;
    }
  }

  LoadedLibrary library(dllPath);
  if (!library.loaded() || !library.missing().empty()) {
    std::fprintf(stderr, "cannot load the panel library (%zu exports missing)\n",
                 library.missing().size());
    return 2;
  }
  SimulatedMarket market(1.10000, 0.00012, options.point, options.pointValue, 10000.0, 7);
  ExpertAdvisor advisor(library, market, options, stdout);
  Chart chart;
  chart.market = &market;

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = chartProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"ZtmHostChart";
  RegisterClassW(&windowClass);
  std::u16string title = options.symbol + u",M1";
  HWND window = CreateWindowExW(0, windowClass.lpszClassName,
                                reinterpret_cast<const wchar_t*>(title.c_str()),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 900, 640, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&chart));
  ShowWindow(window, SW_SHOWNORMAL);
  bool opened = false;
  std::thread advisorThread(runAdvisor, std::ref(advisor), std::ref(chart), window, tickLimit,
                            std::ref(opened));

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  advisorThread.join();
  if (!opened) return 1;
  std::fprintf(stdout, "host stopped after %d ticks\n", advisor.ticks());
  return 0;
}
