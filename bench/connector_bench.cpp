// Connectors, in the object store alone (no page window, so nothing is invalidated
// on a screen): building the geometry of 10,000 straight connectors with five rounded
// bends and arrowheads at both ends, and updating the 100 connectors of one node
// after it moved (UpdateConnectors: finding them, reading, freeing, rebuilding,
// recording in history). Every update is timed on its own; the summary after the
// run gives the medians and the targets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "objects/connectors.h"
#include "objects/objects.h"
#include "pages/pages.h"

namespace {

constexpr int kBuilt = 10000;   // connectors built per iteration
constexpr int kAttached = 100;  // connectors of the node that moves
constexpr int kBends = 5;

using Clock = std::chrono::steady_clock;

BlockNum MakeNode(BlockNum page, NodeTemplateKind kind, int x, int y) {
  return PlaceNode(page, kind, x, y, 40, 30);
}

ConnectorTemplate MakeTemplate(BlockNum source, BlockNum dest) {
  const ConnectorSettings s = InitialConnectorSettings();
  ConnectorTemplate t = {};
  t.attributes = InitialAttributes();
  t.shape = SHAPE_STRAIGHT;
  t.arrowLength = s.arrowHeight;
  t.arrowWidth = s.arrowWidth;
  t.arrows = ARROWS_BOTH;
  t.curvature = CURVATURE_ROUNDED | CoordFromInt(12);
  t.source = t.sourceEnd = source;
  t.dest = t.destEnd = dest;
  return t;
}

// A zigzag of bends between the two ends.
std::vector<ConnectorPoint> Path(int x0, int y0, int x1, int y1) {
  std::vector<ConnectorPoint> p(kBends + 2, ConnectorPoint{0, 0});
  for (int k = 1; k <= kBends; ++k) {
    const int x = x0 + (x1 - x0) * k / (kBends + 1) + (k % 2 ? 30 : -30);
    const int y = y0 + (y1 - y0) * k / (kBends + 1) + (k % 2 ? -20 : 20);
    p[k] = {CoordFromInt(x), CoordFromInt(y)};
  }
  return p;
}

BlockNum MakeConnector(BlockNum page, const ConnectorTemplate& t, std::vector<ConnectorPoint>& p) {
  BlockNum c = NewBlock(PageStub(page, CONNECTOR_STUB), POS_LAST);
  if (!c) return 0;
  SetBlockField(c, SEL_SCALE_X, 256);
  SetBlockField(c, SEL_SCALE_Y, 256);
  if (!BuildConnectorGeometry(t, c, static_cast<int16_t>(p.size()), p.data())) return 0;
  return c;
}

void OpenDiagram() {
  TheDrive().Open("CacheSize=140\n");
  ResetPageDefaults(&pageDefaults);
  DefaultAttributes.kind = ATTR_MIXED;
  InitDefaultAttributes();
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

double gBuildMillis = -1;   // one pass over the 10,000 connectors, median
double gUpdateMillis = -1;  // one UpdateConnectors of 100, median

// 10,000 connectors between pairs of nodes, each rebuilt once per iteration
// (BuildConnectorGeometry frees the geometry it replaces).
void BM_BuildConnectors(benchmark::State& state) {
  OpenDiagram();
  const BlockNum page = AppendBarePage();
  struct Made {
    BlockNum connector;
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
  };
  std::vector<Made> made;
  made.reserve(kBuilt);
  // 200 nodes on a grid; connector i joins two of them.
  constexpr int kNodes = 200;
  const NodeTemplateKind kinds[] = {TEMPLATE_BOX, TEMPLATE_ELLIPSE, TEMPLATE_ROUNDED_BOX};
  std::vector<BlockNum> nodes;
  for (int n = 0; n < kNodes; ++n) {
    nodes.push_back(MakeNode(page, kinds[n % 3], (n % 20) * 120, (n / 20) * 90));
    if (!nodes.back()) {
      state.SkipWithError("a node was not made");
      return;
    }
  }
  for (int i = 0; i < kBuilt; ++i) {
    const int from = i % kNodes, to = (from + 1 + (i / kNodes) * 7) % kNodes;
    if (to == from) continue;
    const BlockNum a = nodes[from], b = nodes[to];
    Made m{0, MakeTemplate(a, b),
           Path((from % 20) * 120, (from / 20) * 90, (to % 20) * 120, (to / 20) * 90)};
    m.connector = MakeConnector(page, m.tmpl, m.points);
    if (!m.connector) {
      state.SkipWithError(("connector " + std::to_string(i) + " was not made").c_str());
      return;
    }
    made.push_back(std::move(m));
  }
  std::vector<double> passes;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (Made& m : made) {
      if (!BuildConnectorGeometry(m.tmpl, m.connector, static_cast<int16_t>(m.points.size()),
                                  m.points.data())) {
        state.SkipWithError("a rebuild failed");
        return;
      }
    }
    passes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  gBuildMillis = Median(passes);
  state.counters["per_connector_us"] = gBuildMillis * 1000 / kBuilt;
}
BENCHMARK(BM_BuildConnectors)->Unit(benchmark::kMillisecond)->Iterations(20);

// One node joined to 100 others (a ring around it), moved by a point each time.
void BM_UpdateConnectorsOfOneNode(benchmark::State& state) {
  OpenDiagram();
  const BlockNum page = AppendBarePage();
  const BlockNum hub = MakeNode(page, TEMPLATE_BOX, 0, 0);
  for (int i = 0; i < kAttached; ++i) {
    const int32_t angle = i * 360 / kAttached;
    const int x = FixedRound(300 * SinDeg(angle)), y = -FixedRound(300 * CosDeg(angle));
    const BlockNum other = MakeNode(page, i % 2 ? TEMPLATE_ELLIPSE : TEMPLATE_BOX, x, y);
    ConnectorTemplate t = MakeTemplate(i % 2 ? hub : other, i % 2 ? other : hub);
    std::vector<ConnectorPoint> p = i % 3 ? Path(0, 0, x, y) : std::vector<ConnectorPoint>(2);
    if (!other || !MakeConnector(page, t, p)) {
      state.SkipWithError("a connector was not made");
      return;
    }
  }
  if (AttachedConnectors(page, hub).size() != static_cast<size_t>(kAttached)) {
    state.SkipWithError("the node does not have its 100 connectors");
    return;
  }
  std::vector<double> steps;
  int step = 0;
  for (auto _ : state) {
    const Coord dx = CoordFromInt(++step % 2 ? 1 : -1);
    SetBlockField(hub, SEL_CENTER_X, GetBlockField(hub, SEL_CENTER_X) + dx);
    const Clock::time_point start = Clock::now();
    UpdateConnectors(page, &hub, 1);
    steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  gUpdateMillis = Median(steps);
  state.counters["median_ms"] = gUpdateMillis;
}
BENCHMARK(BM_UpdateConnectorsOfOneNode)->Unit(benchmark::kMillisecond)->Iterations(200);

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (gBuildMillis < 0 && gUpdateMillis < 0) return;
    std::printf("\nConnectors (median, real time):\n");
    if (gBuildMillis >= 0)
      std::printf("  Build 10,000 with 5 rounded bends: %8.2f ms  (%.2f us each)\n", gBuildMillis,
                  gBuildMillis * 1000 / kBuilt);
    if (gUpdateMillis >= 0)
      std::printf("  UpdateConnectors, 100 attached:    %8.3f ms  (target: under 5 ms)\n",
                  gUpdateMillis);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // the drive before the store opens
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
