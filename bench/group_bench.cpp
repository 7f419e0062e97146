// Groups on a page of 2,000 nodes in a page window of 1280 x 1024 client pixels (the
// render benchmark's grid of 50 x 40 cells), with the editor running offscreen:
// framing a block of 400 nodes (or 40) with the mouse on an empty place, from the
// press through the release to the group marks shown, spreading 400 members of
// eight rows (or 40 of one) horizontally with the page repainted, and aligning the
// framed block's 400 members (or 40) Left to Left to a picked node. The summary gives the times
// against 50 ms and the 400 over ten times the 40 (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "edit/edit.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kColumns = 50, kRows = 40;
constexpr int kMargin = 20;  // from the window's edges to the outer cells' centres

struct Scene {
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  std::vector<BlockNum> nodes;  // row by row
  std::string error;
};

constexpr CellGrid kGrid{kWidth, kHeight, kColumns, kRows, kMargin};

// Shapes in turn, sizes varied; small enough that the corners between cells stay
// empty, so that a press there frames.
BlockNum AddNode(BlockNum page, int i, const Rect& view) {
  static const NodeTemplateKind kTemplates[] = {TEMPLATE_BOX, TEMPLATE_ROUNDED_BOX,
                                                TEMPLATE_ELLIPSE};
  const int col = i % kColumns, row = i / kColumns;
  return PlaceOutlinedNode(page, kTemplates[(col + row) % 3], kGrid.X(view, col),
                           kGrid.Y(view, row), 10 + (i * 7) % 9, 8 + (i * 11) % 9,
                           (i / 3) % 2 ? FILL_GREY : FILL_NONE);
}

Scene MakeScene() {
  Scene s;
  s.error = StartWithPageWindow(TheDrive(), kWidth, kHeight, &s.page, &s.record);
  if (!s.error.empty()) return s;
  const Rect view = s.record->port.portArea;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const BlockNum node = AddNode(s.page, i, view);
    if (!node) {
      s.error = "node " + std::to_string(i) + " was not made";
      return s;
    }
    s.nodes.push_back(node);
  }
  // Presses in one place, one after another, are never a double click here.
  SetDoubleClickLimits(0, 0);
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

// The block of the first `columns` x `rows` cells.
std::vector<BlockNum> Block(int columns, int rows) {
  std::vector<BlockNum> block;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col)
      block.push_back(TheScene().nodes[row * kColumns + col]);
  return block;
}

// A frame-client point of the page point (h, v).
WinPoint InFrame(int h, int v) {
  const WindowRecord* r = TheScene().record;
  const Rect& area = r->port.portArea;
  return ClientToParent(r->window,
                        {static_cast<int16_t>(h - area.left), static_cast<int16_t>(v - area.top)});
}

void Frame(benchmark::State& state, int columns, int rows) {
  if (!Ready(state)) return;
  const Rect view = TheScene().record->port.portArea;
  // From the corner before the first cell to the one after the last.
  const int pitchX = (kWidth - 2 * kMargin) / (kColumns - 1);
  const int pitchY = (kHeight - 2 * kMargin) / (kRows - 1);
  const WinPoint from = InFrame(kGrid.X(view, 0) - pitchX / 2, kGrid.Y(view, 0) - pitchY / 2);
  const WinPoint to =
      InFrame(kGrid.X(view, columns - 1) + pitchX / 2, kGrid.Y(view, rows - 1) + pitchY / 2);
  const int wanted = columns * rows;
  for (auto _ : state) {
    state.PauseTiming();
    ClearGroup();
    RunEditor();
    state.ResumeTiming();
    TestMouse(MOUSE_PRESS, from.x, from.y);
    TestMouse(MOUSE_MOVE, to.x, to.y);
    TestMouse(MOUSE_RELEASE, to.x, to.y);
    RunEditor();
  }
  if (GroupMemberCount() != wanted || !groupMode)
    state.SkipWithError(("the frame caught " + std::to_string(GroupMemberCount())).c_str());
  ClearGroup();
  RunEditor();
}

// Members side by side need room: they are made 1 to 3 points wide for the run (so
// that the sum of their widths is less than the span of their row), then given their
// sizes back.
void Spread(benchmark::State& state, int columns, int rows) {
  if (!Ready(state)) return;
  const std::vector<BlockNum> members = Block(columns, rows);
  std::vector<std::pair<Coord, Coord>> start, size;
  for (size_t i = 0; i < members.size(); ++i) {
    const BlockNum n = members[i];
    start.emplace_back(GetBlockField(n, SEL_CENTER_X), GetBlockField(n, SEL_CENTER_Y));
    size.emplace_back(GetBlockField(n, SEL_WIDTH), GetBlockField(n, SEL_HEIGHT));
    SetObjectGeometry(n, start[i].first, start[i].second, CoordFromInt(1 + static_cast<int>(i % 3)),
                      size[i].second, 1);
  }
  RunEditor();
  const auto count = static_cast<int16_t>(members.size());
  bool moved = false;
  for (auto _ : state) {
    SpreadObjects(members.data(), count, SPREAD_HORIZONTALLY);
    RunEditor();  // the page repainted where the members went
    state.PauseTiming();
    for (size_t i = 0; i < members.size(); ++i) {
      moved = moved || GetBlockField(members[i], SEL_CENTER_X) != start[i].first;
      MoveObjectTo(members[i], start[i].first, start[i].second);
    }
    RunEditor();
    state.ResumeTiming();
  }
  for (size_t i = 0; i < members.size(); ++i)
    SetObjectGeometry(members[i], start[i].first, start[i].second, size[i].first, size[i].second,
                      1);
  RunEditor();
  if (!moved) state.SkipWithError("the spread moved nothing");
}

// The block's members aligned Left to Left as the Align menu runs it in group mode,
// against one of two nodes of the bottom row in turn, each picked by a press that
// waits in the queue; the page is repainted and the group's marks drawn again.
void Align(benchmark::State& state, int columns, int rows) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  const std::vector<BlockNum> block = Block(columns, rows);
  std::vector<std::pair<Coord, Coord>> start;
  for (BlockNum n : block)
    start.emplace_back(GetBlockField(n, SEL_CENTER_X), GetBlockField(n, SEL_CENTER_Y));
  const BlockNum references[2] = {s.nodes[(kRows - 1) * kColumns + kColumns - 1],
                                  s.nodes[(kRows - 1) * kColumns + kColumns / 2]};
  SetCurrentObject(0, 0);
  SetGroup(block.data(), static_cast<int16_t>(block.size()));
  RefreshGroupDisplay();
  RunEditor();
  int k = 0;
  for (auto _ : state) {
    const BlockNum reference = references[k];
    const WinPoint at = InFrame(CoordToInt(GetBlockField(reference, SEL_CENTER_X)),
                                CoordToInt(GetBlockField(reference, SEL_CENTER_Y)));
    TestMouse(MOUSE_PRESS, at.x, at.y);
    TestMouse(MOUSE_RELEASE, at.x, at.y);
    std::vector<BlockNum> members;
    for (int16_t i = 0; i < GroupMemberCount(); ++i)
      members.push_back(GroupMember(i));
    AlignCommand(CMD_ALIGN_LEFT_TO_LEFT, currentObject, members.data(),
                 static_cast<int16_t>(members.size()));
    RunEditor();
    const Coord left =
        GetBlockField(reference, SEL_CENTER_X) - (GetBlockField(reference, SEL_WIDTH) >> 1);
    const BlockNum last = block.back();
    if (GetBlockField(last, SEL_CENTER_X) - (GetBlockField(last, SEL_WIDTH) >> 1) != left) {
      state.SkipWithError("the members were not aligned to the reference");
      break;
    }
    k = 1 - k;
  }
  ClearGroup();
  for (size_t i = 0; i < block.size(); ++i)
    MoveObjectTo(block[i], start[i].first, start[i].second);
  RunEditor();
}

void BM_Frame400(benchmark::State& state) {
  Frame(state, 20, 20);
}
void BM_Frame40(benchmark::State& state) {
  Frame(state, 8, 5);
}
// Whole rows: 8 of the 50 cells, and 40 cells of one.
void BM_Spread400(benchmark::State& state) {
  Spread(state, 50, 8);
}
void BM_Spread40(benchmark::State& state) {
  Spread(state, 40, 1);
}

void BM_Align400(benchmark::State& state) {
  Align(state, 20, 20);
}
void BM_Align40(benchmark::State& state) {
  Align(state, 8, 5);
}

BENCHMARK(BM_Frame400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Frame40)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Spread400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Spread40)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Align400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Align40)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  return RunScalingBenchmarks(
      argc, argv, "Groups on a page of 2,000 nodes (real time):",
      {{"Framing 400 nodes", "BM_Frame400", "BM_Frame40", 50, "400 / (10 x 40)"},
       {"Spreading 400 nodes", "BM_Spread400", "BM_Spread40", 50, "400 / (10 x 40)"},
       {"Aligning 400 nodes", "BM_Align400", "BM_Align40", 50, "400 / (10 x 40)"}});
}
