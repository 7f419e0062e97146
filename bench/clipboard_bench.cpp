// The Edit menu on a group of 400 nodes (the block-list capacity) joined by 400
// connectors, against 40 nodes with 40, with the editor running offscreen: Copy of
// the group and Paste of it onto another page at 200 %, the page repainted; Cut of
// the group and Undo Cut, the page repainted after each. The summary gives the times
// against 100 ms and the 400 over ten times the 40 (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "edit/edit.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/shell.h"

namespace {

constexpr int kSize = 1000;

struct Grid {
  BlockNum page = 0;
  std::vector<BlockNum> nodes;
};

struct Scene {
  Grid big, small;
  BlockNum target = 0;  // at 200 %
  std::string error;
};

// A grid of columns x rows nodes joined in a ring, each to the next in row order and
// the last to the first: as many connectors as nodes.
Grid MakeGrid(int columns, int rows, std::string* error) {
  Grid g;
  g.page = NewPageCommand();
  if (!g.page || !RunEditor()) {
    *error = "no page";
    return g;
  }
  for (int i = 0; i < columns * rows; ++i) {
    const BlockNum n = PlaceNode(g.page, i % 2 ? TEMPLATE_ELLIPSE : TEMPLATE_BOX,
                                 40 + (i % columns) * (kSize - 80) / (columns - 1),
                                 40 + (i / columns) * (kSize - 80) / (rows - 1), 16, 12);
    if (!n) {
      *error = "node " + std::to_string(i) + " was not made";
      return g;
    }
    g.nodes.push_back(n);
  }
  if (!JoinInRing(g.page, g.nodes)) {
    *error = "a connector was not made";
    return g;
  }
  RunEditor();
  return g;
}

Scene MakeScene() {
  Scene s;
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  s.error = StartWithPageWindow(TheDrive(), kSize, kSize, &page, &record);
  if (!s.error.empty()) return s;
  s.big = MakeGrid(20, 20, &s.error);
  if (s.error.empty()) s.small = MakeGrid(8, 5, &s.error);
  s.target = page;
  SetBlockField(page, SEL_SCALE_X, 512);
  SetBlockField(page, SEL_SCALE_Y, 512);
  RunEditor();
  return s;
}

Scene& TheScene() {
  static Scene scene = MakeScene();
  return scene;
}

bool Ready(benchmark::State& state) {
  return SkipUnless(state, TheScene().error);
}

void Show(BlockNum page, const Grid* group) {
  SetCurrentPage(page, 0);
  if (group) SetGroup(group->nodes.data(), static_cast<int16_t>(group->nodes.size()));
  RunEditor();
}

void CopyPaste(benchmark::State& state, const Grid& grid) {
  if (!Ready(state)) return;
  const BlockNum target = TheScene().target;
  size_t pasted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Show(grid.page, &grid);
    state.ResumeTiming();
    DoCommand(CMD_COPY, 3);
    state.PauseTiming();
    Show(target, nullptr);
    state.ResumeTiming();
    DoCommand(CMD_PASTE, 3);
    RunEditor();
    state.PauseTiming();
    pasted = static_cast<size_t>(CountChildren(PageStub(target, NODE_STUB)));
    DoCommand(CMD_UNDO, 3);  // the copies are held for undo, and destroyed here
    DiscardUndo();
    RunEditor();
    state.ResumeTiming();
  }
  if (pasted != grid.nodes.size())
    state.SkipWithError(("the paste made " + std::to_string(pasted)).c_str());
}

void CutUndo(benchmark::State& state, const Grid& grid) {
  if (!Ready(state)) return;
  size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Show(grid.page, &grid);
    state.ResumeTiming();
    DoCommand(CMD_CUT, 3);
    RunEditor();
    left = static_cast<size_t>(CountChildren(PageStub(grid.page, NODE_STUB)));
    DoCommand(CMD_UNDO, 3);
    RunEditor();
  }
  const size_t back = static_cast<size_t>(CountChildren(PageStub(grid.page, NODE_STUB)));
  if (left != 0 || back != grid.nodes.size())
    state.SkipWithError(("the cut left " + std::to_string(left)).c_str());
  DiscardUndo();
}

void BM_CopyPaste400(benchmark::State& state) {
  CopyPaste(state, TheScene().big);
}
void BM_CopyPaste40(benchmark::State& state) {
  CopyPaste(state, TheScene().small);
}
void BM_CutUndo400(benchmark::State& state) {
  CutUndo(state, TheScene().big);
}
void BM_CutUndo40(benchmark::State& state) {
  CutUndo(state, TheScene().small);
}

BENCHMARK(BM_CopyPaste400)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CopyPaste40)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CutUndo400)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CutUndo40)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  return RunScalingBenchmarks(
      argc, argv, "The clipboard on a group of 400 nodes with 400 connectors (real time):",
      {{"Copy, and Paste at 200 %", "BM_CopyPaste400", "BM_CopyPaste40", 100, "400 / (10 x 40)"},
       {"Cut and Undo Cut", "BM_CutUndo400", "BM_CutUndo40", 100, "400 / (10 x 40)"}});
}
