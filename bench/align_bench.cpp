// Aligning nodes Left to Left in the running editor, offscreen, in a page window of
// 1280 x 1024 client pixels holding 400 nodes: 400 of them and 40 of them, moved
// against a reference box that the pick finds under a press waiting in the queue.
// An alignment is timed from the command to its result drawn (the main loop run
// until idle), and alternates between two references so that every one moves the
// nodes. The summary gives the medians, the 400-node target and how the cost grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "edit/edit.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/commands.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kColumns = 25, kRows = 16, kNodes = kColumns * kRows;
constexpr int kMargin = 60;

using Clock = std::chrono::steady_clock;

struct Scene {
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  std::vector<BlockNum> nodes;
  BlockNum references[2] = {0, 0};
  std::string error;
};

BlockNum AddBox(BlockNum page, int x, int y, int w, int h, int32_t fill) {
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(x);
  t->centerY = CoordFromInt(y);
  t->width = CoordFromInt(w);
  t->height = CoordFromInt(h);
  t->attributes.linePattern = LINE_SOLID;
  t->attributes.lineThickness = CoordFromInt(1);
  t->attributes.fillPattern = fill;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
}

Scene MakeScene() {
  Scene s;
  s.error = StartWithPageWindow(TheDrive(), kWidth, kHeight, &s.page, &s.record);
  if (!s.error.empty()) return s;
  const Rect& view = s.record->port.portArea;
  for (int i = 0; i < kNodes; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    const int x = view.left + kMargin + col * (kWidth - 2 * kMargin) / (kColumns - 1);
    const int y = view.top + kMargin + row * (kHeight - 2 * kMargin) / (kRows - 1);
    const BlockNum b =
        AddBox(s.page, x, y, 14 + (i * 7) % 23, 12 + (i * 11) % 19, i % 3 ? FILL_NONE : FILL_GREY);
    if (!b) {
      s.error = "node " + std::to_string(i) + " was not made";
      return s;
    }
    s.nodes.push_back(b);
  }
  // The references stand in the top margin, at a third and at two thirds across.
  for (int k = 0; k < 2; ++k) {
    s.references[k] =
        AddBox(s.page, view.left + (k + 1) * kWidth / 3, view.top + 20, 30, 20, FILL_BLACK);
    if (!s.references[k]) s.error = "a reference was not made";
  }
  RunEditor();
  return s;
}

Scene& TheScene() {
  static Scene scene = MakeScene();
  return scene;
}

// The reference's centre in the frame's client pixels, where a press picks it.
WinPoint CentreOnScreen(const Scene& s, BlockNum b) {
  const Rect& view = s.record->port.portArea;
  const int x = CoordToInt(GetBlockField(b, SEL_CENTER_X)) - view.left;
  const int y = CoordToInt(GetBlockField(b, SEL_CENTER_Y)) - view.top;
  return ClientToParent(s.record->window, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

std::map<int, std::vector<double>> gTimes;  // milliseconds, by node count

void BM_AlignLeftToLeft(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene& s = TheScene();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const std::vector<BlockNum> members(s.nodes.begin(), s.nodes.begin() + count);
  SetCurrentObject(members[0], 0);
  int k = 0;
  for (auto _ : state) {
    const BlockNum reference = s.references[k];
    const WinPoint at = CentreOnScreen(s, reference);
    TestMouse(MOUSE_PRESS, at.x, at.y);
    TestMouse(MOUSE_RELEASE, at.x, at.y);
    const Clock::time_point t0 = Clock::now();
    AlignCommand(CMD_ALIGN_LEFT_TO_LEFT, members[0], members.data(),
                 static_cast<int16_t>(members.size()));
    RunEditor();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(ms / 1e3);
    gTimes[count].push_back(ms);
    const Coord left = GetBlockField(reference, SEL_CENTER_X) - CoordFromInt(15);
    const BlockNum last = members.back();
    if (GetBlockField(last, SEL_CENTER_X) - (GetBlockField(last, SEL_WIDTH) >> 1) != left) {
      state.SkipWithError("the nodes were not aligned to the reference");
      return;
    }
    k = 1 - k;
  }
}

BENCHMARK(BM_AlignLeftToLeft)
    ->Arg(40)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignLeftToLeft)
    ->Arg(400)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintSummary() {
  const double small = gTimes.count(40) ? Median(gTimes[40]) : -1;
  const double large = gTimes.count(kNodes) ? Median(gTimes[kNodes]) : -1;
  if (small < 0 && large < 0) return;
  std::printf("\nAligning nodes Left to Left, picked, moved and drawn (median):\n");
  if (small >= 0) std::printf("  40 nodes:  %7.2f ms\n", small);
  if (large >= 0) std::printf("  400 nodes: %7.2f ms  (target: under 50 ms)\n", large);
  if (small > 0 && large >= 0)
    std::printf("  400 / (10 x 40): %.2fx  (target: 2x at most)\n", large / (10 * small));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // sets the offscreen platform and the drive before anything starts
  setenv("QT_LOGGING_RULES", "default.warning=false", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  if (startDone) StopEditorForTests();
  return 0;
}
