// The editor running offscreen for the benchmarks that drive it: started over the
// benchmarks' drive with the store's own defaults, one page shown in a window whose
// client area is sized exactly; their main loop, which stops the editor after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_main.h"
#include "pages/pages.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "shell/startup.h"

inline bool RunEditor() {
  int code = 0;
  return RunEditorUntilIdle(&code);
}

// Starts the editor with a frame large enough for the page window, makes a page of
// width x height points and sizes its window's client area to width x height. Gives
// what went wrong, or an empty string.
inline std::string StartWithPageWindow(const Drive& drive, int width, int height, BlockNum* page,
                                       WindowRecord** record) {
  // The store's own defaults: the paged store, which a page this size needs.
  std::ofstream(drive.root() + "/WINDOWS/WIN.INI") << "[windows]\r\ndevice=PDF,PDF,FILE:\r\n";
  bool second = false;
  if (!StartEditor("", &second, true, static_cast<int16_t>(width + 120),
                   static_cast<int16_t>(height + 160)) ||
      !RunEditor() || !startDone)
    return "the editor did not start";
  SetPrinterPageSize(CoordFromInt(width), CoordFromInt(height));
  *page = NewPageCommand();
  if (!*page || !RunEditor()) return "no page";
  *record = &PageWindowTable[GetBlockField(*page, SEL_PAGE_WINDOW) - 1];
  WindowHandle window = (*record)->window;
  WinRect outer = GetWindowRectInParent(window);
  WinRect client = GetClientRect(window);
  MoveWindow(window, 0, STATUS_HEIGHT,
             static_cast<int16_t>(outer.right - outer.left + width - client.right),
             static_cast<int16_t>(outer.bottom - outer.top + height - client.bottom));
  RunEditor();
  client = GetClientRect(window);
  if (client.right != width || client.bottom != height)
    return "the page window's client area is " + std::to_string(client.right) + " x " +
           std::to_string(client.bottom);
  return "";
}

// True when `error` is empty; otherwise the run is skipped with it.
inline bool SkipUnless(benchmark::State& state, const std::string& error) {
  if (error.empty()) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// The main loop of a benchmark program that drives the editor: the drive (and with it
// the offscreen platform) set before anything starts, the editor stopped after the runs
// if one of them started it.
template <class Reporter, class... Args>
int RunEditorBenchmarks(int argc, char** argv, Args&&... args) {
  TheDrive();
  const int code = RunBenchmarks<Reporter>(argc, argv, std::forward<Args>(args)...);
  if (startDone) StopEditorForTests();
  return code;
}

// The same with a summary of scaling lines under `title`.
inline int RunScalingBenchmarks(int argc, char** argv, const char* title,
                                std::vector<ScalingRow> rows) {
  return RunEditorBenchmarks<ScalingReporter>(argc, argv, title, std::move(rows));
}
