// The page hierarchy in the running editor (offscreen): building and drawing the page
// structure window for a diagram of 1,000 pages nested 10 deep (100 chains of ten
// pages, each a subpage of a node on the one above), in tree and outline form,
// against the same for 100 pages; and coarsening a group of 400 nodes joined in a
// chain, 200 of them joined to a node outside, into one coarse node, and refining it
// back, each with the page repainted, against the same for 40 nodes (20 outside).
// The summary gives the times against 50 ms (structure) and 200 ms (coarsen, refine)
// and the large over ten times the small (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/window.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace {

int g_pages = 0;  // the pages of the diagram made last

// Why the editor did not start, or an empty string.
const std::string& StartError() {
  static const std::string error = [] {
    BlockNum page = 0;
    WindowRecord* record = nullptr;
    return StartWithPageWindow(TheDrive(), 800, 600, &page, &record);
  }();
  return error;
}

BlockNum AddPage(int number, BlockNum parent) {
  const BlockNum page = AppendBarePage();
  if (!page) return 0;
  SetPageNameAndNumber(page, ("page " + std::to_string(number)).c_str(),
                       static_cast<int16_t>(number));
  if (parent) {
    const BlockNum node = NewBlock(PageStub(parent, NODE_STUB), POS_LAST);
    if (!node) return 0;
    SetBlockField(node, SEL_KIND, KIND_NODE);
    SetBlockField(node, SEL_SUBPAGE, page);
    SetBlockField(page, SEL_COARSE_NODE, node);
  }
  return page;
}

// A new diagram of `chains` chains of ten pages.
bool MakeDiagram(int chains) {
  if (g_pages == chains * 10) return true;
  if (!MakeEmptyDiagram()) return false;
  int number = 1;
  for (int c = 0; c < chains; ++c) {
    BlockNum parent = 0;
    for (int depth = 0; depth < 10; ++depth) {
      parent = AddPage(number++, parent);
      if (!parent) return false;
    }
  }
  g_pages = chains * 10;
  RunEditor();
  return true;
}

void ShowStructure(benchmark::State& state, int chains, int16_t outline) {
  if (!SkipUnless(state, StartError())) return;
  if (!MakeDiagram(chains)) {
    state.SkipWithError("the diagram was not made");
    return;
  }
  structureOutline = outline;
  for (auto _ : state) {
    ChoosePage(0, 0);
    UpdateWindow(structureRecord.window);
  }
  structureOutline = 0;
  HideWindowRecord(&structureRecord);
  RunEditor();
}

void BM_Structure1000(benchmark::State& state) {
  ShowStructure(state, 100, 0);
}
void BM_Structure100(benchmark::State& state) {
  ShowStructure(state, 10, 0);
}
void BM_Outline1000(benchmark::State& state) {
  ShowStructure(state, 100, 1);
}
void BM_Outline100(benchmark::State& state) {
  ShowStructure(state, 10, 1);
}

// A new diagram with a page of `count` nodes in rows of 20, each joined to the next,
// every second one also joined to a node of its own in the rows below.
struct GroupScene {
  BlockNum page = 0;
  std::vector<BlockNum> members;
};

BlockNum AddBox(BlockNum page, int x, int y) {
  return PlaceNode(page, TEMPLATE_BOX, x, y, 12, 8);
}

bool MakeGroupScene(int count, GroupScene* scene) {
  g_pages = 0;  // the structure benchmarks make their diagram again
  if (!MakeEmptyDiagram()) return false;
  scene->page = NewPageCommand();
  if (!scene->page || !RunEditor()) return false;
  scene->members.clear();
  for (int i = 0; i < count; ++i) {
    const BlockNum n = AddBox(scene->page, -190 + (i % 20) * 20, -250 + (i / 20) * 12);
    if (!n) return false;
    if (i > 0 && !CreateConnector(&pageDefaults, scene->page, scene->members.back(), n))
      return false;
    scene->members.push_back(n);
    if (i % 2) continue;
    const BlockNum outside = AddBox(scene->page, -190 + (i % 40) * 10, 50 + (i / 40) * 12);
    if (!outside || !CreateConnector(&pageDefaults, scene->page, n, outside)) return false;
  }
  return RunEditor();
}

// Times Coarsen (`coarsen`) or Refine, the other done between the timed runs; each
// with the page repainted.
void CoarsenAndRefine(benchmark::State& state, int count, bool coarsen) {
  if (!SkipUnless(state, StartError())) return;
  GroupScene scene;
  if (!MakeGroupScene(count, &scene)) {
    state.SkipWithError("the diagram was not made");
    return;
  }
  const int16_t members = static_cast<int16_t>(scene.members.size());
  for (auto _ : state) {
    if (!coarsen) state.PauseTiming();
    const BlockNum subpage = Coarsen(scene.page, scene.members.data(), members, 0);
    RunEditor();
    if (!coarsen) state.ResumeTiming();
    const BlockNum coarse = RefinedNodeOf(subpage);
    if (!subpage || !coarse) {
      state.SkipWithError("Coarsen failed");
      return;
    }
    if (coarsen) state.PauseTiming();
    const bool refined = Refine(scene.page, coarse);
    RunEditor();
    if (coarsen) state.ResumeTiming();
    if (!refined) {
      state.SkipWithError("Refine failed");
      return;
    }
    // The coarse box goes, so that every run starts from the same page.
    state.PauseTiming();
    EraseObject(coarse);
    RemoveFromHistory(ParentOf(coarse), coarse);
    DestroyBlock(coarse);
    state.ResumeTiming();
  }
}

void BM_Coarsen400(benchmark::State& state) {
  CoarsenAndRefine(state, 400, true);
}
void BM_Coarsen40(benchmark::State& state) {
  CoarsenAndRefine(state, 40, true);
}
void BM_Refine400(benchmark::State& state) {
  CoarsenAndRefine(state, 400, false);
}
void BM_Refine40(benchmark::State& state) {
  CoarsenAndRefine(state, 40, false);
}

BENCHMARK(BM_Coarsen400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Coarsen40)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Refine400)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Refine40)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Structure1000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Outline1000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Structure100)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Outline100)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  return RunScalingBenchmarks(
      argc, argv, "The page hierarchy (real time):",
      {{"Structure window, tree, 1,000", "BM_Structure1000", "BM_Structure100", 50,
        "1000 / (10 x 100)"},
       {"Structure window, outline, 1,000", "BM_Outline1000", "BM_Outline100", 50,
        "1000 / (10 x 100)"},
       {"Coarsen a group of 400", "BM_Coarsen400", "BM_Coarsen40", 200, "400 / (10 x 40)"},
       {"Refine it back", "BM_Refine400", "BM_Refine40", 200, "400 / (10 x 40)"}});
}
