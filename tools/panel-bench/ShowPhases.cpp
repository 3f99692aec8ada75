/*
 * Times each phase of building and showing the panel, `runs` times, and prints a table with one
 * row per phase and one column per run. Each run builds the panel model on the calling thread. A
 * fresh thread then creates the window, lays it out, shows it, pins it into the chart window and
 * drains its messages, timing each step. That thread is joined before the next run starts, so runs
 * never overlap.
 */
#include "tools/panel-bench/ShowPhases.h"

#include "core/frmMainForm.h"
#include "platform/win32/Win32Platform.h"
#include "tools/panel-bench/ChartThread.h"
#include "core/win32/Win32PanelView.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ztm::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Moves `start` to now, so that successive calls return back-to-back durations: calls at 4 ms and
// 9 ms return 4, then 5.
double msSince(Clock::time_point& start) {
  const auto now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - start).count();
  start = now;
  return ms;
}

// Runs the messages that showing left behind (paints, the chart's replies) until none is left.
void settle() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int runShowPhases(int runs) {
  win32::Win32Environment environment;
  win32::Win32PanelViews views;
  ChartThread chart;
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> phases;
  // `phases` is a map, which would print its rows alphabetically; `order` keeps the names in the
  // order they were first recorded, so rows follow the order of showing.
  auto record = [&](const std::string& name, double ms) {
    if (!phases.count(name)) order.push_back(name);
    phases[name].push_back(ms);
  };

  for (int run = 0; run < runs; ++run) {
    PanelArguments arguments;
    arguments.instrument = "EURUSD";
    arguments.magic = 1234;
    arguments.digits = 5;
    arguments.point = 0.00001;
    arguments.minLot = 0.01;
    arguments.maxLot = 100;
    arguments.pointValue = 1;
    arguments.handle = chart.handle();
    arguments.bid = 1.1;
    arguments.ask = 1.1002;
    arguments.equity = 10000;
    const auto begin = Clock::now();
    auto start = begin;
    auto panel = std::make_shared<frmMainForm>(environment.platform(), views, arguments);
    record("model with the set applied (host thread)", msSince(start));

    // The window is created and destroyed on this thread, so `settle` drains this thread's queue.
    std::thread ui([&] {
      auto step = Clock::now();
      win32::PanelFormWindow window(panel->form(), win32::screenScale());
      const double made = msSince(step);
      if (const win32::FormBinder* binder = window.binder()) {
        double inBinder = 0;
        for (const auto& [name, ms] : binder->buildTimes().phases) {
          record(name, ms);
          inBinder += ms;
        }
        // The binder's phases are subtracted from the construction time: 30 ms made, with 22 ms in
        // binder phases, records 8.
        record("window itself", made - inBinder);
      } else {
        record("window itself", made);
      }
      auto [width, height] = window.designFrame();
      panel->setFrameSize(width, height);
      record("first layout with the real frame", msSince(step));
      // The order of the panel's own first show: shown, then pinned.
      ShowWindow(window.handle(), SW_SHOWNORMAL);
      UpdateWindow(window.handle());
      record("showing", msSince(step));
      environment.pinning.pinWindows(reinterpret_cast<WindowHandle>(window.handle()), 0,
                                     reinterpret_cast<WindowHandle>(chart.window()));
      record("pinning", msSince(step));
      // Counts from `begin`, so it includes the model build, and it leaves `step` untouched.
      record("shown and pinned", std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      settle();
      // `step` was last moved after pinning, so this covers `settle`.
      record("after showing: other pages, tool tips", msSince(step));
      record("total", std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      DestroyWindow(window.handle());
      settle();
    });
    ui.join();
  }

  std::printf("%-44s", "phase (ms)");
  // `%7s%d` right-aligns "run " before the number, roughly matching the 8-wide value columns.
  for (int run = 1; run <= runs; ++run) std::printf(" %7s%d", "run ", run);
  std::printf("\n");
  for (const std::string& name : order) {
    std::printf("%-44s", name.c_str());
    for (double ms : phases[name]) std::printf(" %8.1f", ms);
    std::printf("\n");
  }
  return 0;
}

}  // namespace ztm::bench
