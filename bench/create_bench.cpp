// Creating N boxes on one page of the running editor (offscreen, paged store), the
// way a diagram is built node by node. A summary after the run gives the time per
// node at each size and how it grows: a linear cost grows about 4.5x from 5,000 to
// 20,000 nodes, since the store keeps only its first blocks in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "editor/state.h"
#include "files/files.h"
#include "objects/nodes.h"
#include "resources/commands.h"

namespace {

std::map<int, double> gSeconds;  // by node count, per diagram

bool Started(benchmark::State& state) {
  static std::string error = [] {
    BlockNum page = 0;
    WindowRecord* record = nullptr;
    return StartWithPageWindow(TheDrive(), 640, 480, &page, &record);
  }();
  return SkipUnless(state, error);
}

void BM_CreateBoxes(benchmark::State& state) {
  if (!Started(state)) return;
  const int count = static_cast<int>(state.range(0));
  double best = -1;
  for (auto _ : state) {
    state.PauseTiming();
    DiagramChanged = false;
    FileCommand(CMD_NEW);  // New: an empty first page
    const BlockNum page = currentPage;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      if (!PlaceNode(page, TEMPLATE_BOX, 20 + (i % 200) * 30, 20 + (i / 200) * 20, 24, 14)) {
        state.SkipWithError(("node " + std::to_string(i) + " was not made").c_str());
        return;
      }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (best < 0 || seconds < best) best = seconds;
  }
  gSeconds[count] = best;
  state.counters["us_per_node"] = best * 1e6 / count;
}
BENCHMARK(BM_CreateBoxes)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (gSeconds.empty()) return;
    std::printf("\nCreating boxes on one page (fastest of 3):\n");
    for (const auto& [count, seconds] : gSeconds)
      std::printf("  %6d boxes: %8.1f ms  (%.2f us each)\n", count, seconds * 1000,
                  seconds * 1e6 / count);
    if (gSeconds.count(5000) && gSeconds.count(20000))
      std::printf("  20,000 / 5,000: %.2fx  (target: within 6x; linear is about 4.5x)\n",
                  gSeconds[20000] / gSeconds[5000]);
    if (gSeconds.count(30000))
      std::printf("  30,000 boxes:   %.2f s  (target: under 1 s)\n", gSeconds[30000]);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // the drive before the store opens
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
