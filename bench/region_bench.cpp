// Regions in the running editor, offscreen, on a page window of 1280 x 1024 client
// pixels: moving a node that holds 100 regions three levels deep (4 on the node, 4
// on each of those, 5 on each of theirs), the move of all of them and the repaint
// of their area, against the same with 10 regions (2, 2 on each, 1 on four of
// those); and deleting a group of 400 nodes (the block-list capacity) with 400
// connectors between them, with the repaint, against 40 with 40. The summary gives
// the 100 against 10 ms and the 400 against 100 ms, each over ten times the tenth.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "edit/edit.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

struct Scene {
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  BlockNum hundred = 0;  // the node holding 100 regions
  BlockNum ten = 0;      // and the one holding 10
  std::string error;
};

BlockNum AddBox(BlockNum page, int x, int y, int w, int h, int32_t fill) {
  return PlaceOutlinedNode(page, TEMPLATE_BOX, x, y, w, h, fill);
}

// `counts[d]` regions on each object of depth d (the last level may take fewer
// containers: only the first `last` of its containers get regions), laid out inside
// the container in a row. Gives the number made, -1 on failure.
int AddRegions(BlockNum page, BlockNum container, const std::vector<int>& counts, size_t depth,
               int* lastLeft) {
  if (depth >= counts.size()) return 0;
  if (depth + 1 == counts.size() && lastLeft) {
    if (*lastLeft == 0) return 0;
    --*lastLeft;
  }
  const int n = counts[depth];
  const int cx = CoordToInt(GetBlockField(container, SEL_CENTER_X));
  const int cy = CoordToInt(GetBlockField(container, SEL_CENTER_Y));
  const int w = CoordToInt(GetBlockField(container, SEL_WIDTH));
  const int h = CoordToInt(GetBlockField(container, SEL_HEIGHT));
  const int cell = w / n;
  int made = 0;
  for (int i = 0; i < n; ++i) {
    const int x = cx - w / 2 + cell * i + cell / 2;
    const BlockNum r = AddBox(page, x, cy, cell - 4, h - 8, depth % 2 ? FILL_GREY : FILL_NONE);
    if (!r || !MakeRegion(container, r)) return -1;
    ++made;
    const int below = AddRegions(page, r, counts, depth + 1, lastLeft);
    if (below < 0) return -1;
    made += below;
  }
  return made;
}

Scene MakeScene() {
  Scene s;
  s.error = StartWithPageWindow(TheDrive(), kWidth, kHeight, &s.page, &s.record);
  if (!s.error.empty()) return s;
  const Rect view = s.record->port.portArea;
  s.hundred = AddBox(s.page, view.left + 400, view.top + 300, 640, 200, FILL_NONE);
  s.ten = AddBox(s.page, view.left + 400, view.top + 700, 640, 200, FILL_NONE);
  int four = 4;
  const int hundred = AddRegions(s.page, s.hundred, {4, 4, 5}, 0, nullptr);
  const int ten = AddRegions(s.page, s.ten, {2, 2, 1}, 0, &four);
  if (hundred != 100 || ten != 10)
    s.error = "made " + std::to_string(hundred) + " and " + std::to_string(ten) + " regions";
  RunEditor();
  return s;
}

Scene& TheScene() {
  static Scene scene = MakeScene();
  return scene;
}

// Moves the node 10 points right and back again in turn, with the page repainted.
void Move(benchmark::State& state, BlockNum node) {
  Scene& s = TheScene();
  if (!SkipUnless(state, s.error)) return;
  const BlockNum deepest =
      FirstChild(FirstChild(FirstChild(FirstChild(FirstChild(FirstChild(node))))));
  const Coord start = GetBlockField(deepest, SEL_CENTER_X);
  Coord step = CoordFromInt(10);
  for (auto _ : state) {
    lastDisplacementX = step;
    lastDisplacementY = 0;
    MoveObjects(s.page, &node, 1, 0, MOVE_DISPLACE);
    RunEditor();
    step = -step;
  }
  const Coord end = GetBlockField(deepest, SEL_CENTER_X);
  if (end != start && end != start + CoordFromInt(10))
    state.SkipWithError("the regions did not follow");
}

// `count` nodes in a grid on the lower part of the page, each joined to the next
// (the last to the first), made the group.
std::vector<BlockNum> MakeGroup(int count) {
  Scene& s = TheScene();
  const Rect view = s.record->port.portArea;
  std::vector<BlockNum> nodes;
  for (int i = 0; i < count; ++i) {
    const int col = i % 40, row = i / 40;
    const BlockNum n = AddBox(s.page, view.left + 20 + col * 31, view.top + 420 + row * 30, 16, 12,
                              i % 2 ? FILL_GREY : FILL_NONE);
    if (!n) return {};
    nodes.push_back(n);
  }
  if (!JoinInRing(s.page, nodes)) return {};
  SetCurrentObject(nodes.front(), 0);
  SetGroup(nodes.data(), static_cast<int16_t>(nodes.size()));
  return nodes;
}

void Delete(benchmark::State& state, int count) {
  Scene& s = TheScene();
  if (!SkipUnless(state, s.error)) return;
  // The regions' nodes are out of the way for this one.
  MoveBlock(s.hundred, PageStub(s.page, NODE_STUB), POS_LAST);
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<BlockNum> nodes = MakeGroup(count);
    RunEditor();
    if (static_cast<int>(nodes.size()) != count || GroupMemberCount() != count) {
      state.SkipWithError(("the group holds " + std::to_string(GroupMemberCount())).c_str());
      break;
    }
    state.ResumeTiming();
    const std::vector<BlockNum> members(GroupMembers(), GroupMembers() + GroupMemberCount());
    DeleteObjects(members.data(), static_cast<int16_t>(members.size()), DELETE_NO_ASK);
    RunEditor();
  }
  if (FirstChild(PageStub(s.page, CONNECTOR_STUB)))
    state.SkipWithError("connectors were left behind");
}

void BM_DeleteGroup400(benchmark::State& state) {
  Delete(state, 400);
}
void BM_DeleteGroup40(benchmark::State& state) {
  Delete(state, 40);
}

void BM_MoveRegions100(benchmark::State& state) {
  Move(state, TheScene().hundred);
}
void BM_MoveRegions10(benchmark::State& state) {
  Move(state, TheScene().ten);
}

BENCHMARK(BM_MoveRegions100)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_MoveRegions10)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_DeleteGroup400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_DeleteGroup40)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  return RunScalingBenchmarks(argc, argv, "Regions (real time):",
                              {{"Moving a node with 100 regions", "BM_MoveRegions100",
                                "BM_MoveRegions10", 10, "100 / (10 x 10)"},
                               {"Deleting a group of 400 nodes", "BM_DeleteGroup400",
                                "BM_DeleteGroup40", 100, "400 / (10 x 40)"}});
}
