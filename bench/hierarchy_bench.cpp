// The page hierarchy in the running editor (offscreen): building and drawing the page
// structure window for a diagram of 1,000 pages nested 10 deep (100 chains of ten
// pages, each a subpage of a node on the one above), in tree and outline form,
// against the same for 100 pages. The summary gives the times against 50 ms and the
// 1,000 over ten times the 100 (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "pages/pages.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace {

std::string g_error;
int g_pages = 0;  // the pages of the diagram made last

bool Started() {
  static const bool started = [] {
    BlockNum page = 0;
    WindowRecord* record = nullptr;
    g_error = StartWithPageWindow(TheDrive(), 800, 600, &page, &record);
    return g_error.empty();
  }();
  return started;
}

BlockNum AddPage(int number, BlockNum parent) {
  BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  if (!page) return 0;
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  SetBlockField(page, SEL_SCALE_X, 256);
  SetBlockField(page, SEL_SCALE_Y, 256);
  for (int i = 0; i < 4; ++i)
    if (!NewBlock(page, POS_LAST)) return 0;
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
  if (!Started()) {
    state.SkipWithError(g_error.c_str());
    return;
  }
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

BENCHMARK(BM_Structure1000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Outline1000)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Structure100)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Outline100)->Unit(benchmark::kMillisecond)->MinTime(0.3);

class SummaryReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Summary() override {
    std::printf("\nThe page hierarchy (real time):\n");
    ScalingLine("Structure window, tree, 1,000", "BM_Structure1000", "BM_Structure100", 50,
                "1000 / (10 x 100)");
    ScalingLine("Structure window, outline, 1,000", "BM_Outline1000", "BM_Outline100", 50,
                "1000 / (10 x 100)");
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // sets the offscreen platform and the drive before anything starts
  const int code = RunBenchmarks<SummaryReporter>(argc, argv);
  if (startDone) StopEditorForTests();
  return code;
}
