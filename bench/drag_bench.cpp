// Dragging one node across a page of 2,000 nodes and of 200, with the editor running
// offscreen in a page window of 1280 x 1024 client pixels: the cost of one pointer
// move step of the drag. Each drag makes 100 moves; every step is timed on its own,
// and the summary after the run gives the medians and their ratio.
//
// DragMoveStep drives the editor's own drag (a press held on the node, the moves,
// the release) through the host's input at a real pointer's rate, one move every
// 16 ms. A step is the editor's own time in one such interval: taking the move,
// erasing and drawing the outline in XOR, and presenting the frame (composing what
// changed and showing it), that is the interval less the time spent here waiting for
// the next move. DragFeedbackStep times the step's drawing done here, without the
// editor's loop and without presenting: the move injected and polled, the node's
// outline image erased, moved and drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "bench/bench_page.h"
#include "editor/events.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/cursor.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kColumns = 50, kRows = 40, kCells = kColumns * kRows;
constexpr int kMargin = 20;  // from the window's edges to the outer cells' centres
constexpr CellGrid kGrid{kWidth, kHeight, kColumns, kRows, kMargin};
constexpr int kMoves = 100;  // pointer moves of one drag
constexpr int kStep = 6;     // pixels per move, along the row of the dragged node
constexpr int kDragWidth = 60, kDragHeight = 40;
constexpr auto kPointerInterval = std::chrono::milliseconds(16);  // a real pointer's rate

using Clock = std::chrono::steady_clock;

// One page of grid nodes and the node that is dragged, drawn last (on top).
struct Scene {
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  BlockNum dragged = 0;
  int nodes = 0;  // grid nodes
  std::string error;
};

const int32_t kFills[] = {FILL_BLACK, FILL_NONE,     FILL_GREY,     FILL_FORWARD,
                          FILL_WHITE, FILL_VERTICAL, FILL_BACKWARD, FILL_DIAGONAL_CROSS};

// Grid node i sits in cell (i mod 200) x 10 + i / 200: the first 200 are spread over
// the whole window, so the drag crosses nodes at either count.
BlockNum AddGridNode(BlockNum page, int i, const Rect& view) {
  const int cell = (i % (kCells / 10)) * 10 + i / (kCells / 10);
  const int col = cell % kColumns, row = cell / kColumns;
  static const NodeTemplateKind kTemplates[] = {TEMPLATE_BOX, TEMPLATE_ROUNDED_BOX,
                                                TEMPLATE_ELLIPSE};
  NodeTemplate* t = PlaceTemplate(kTemplates[(col + row) % 3], kGrid.X(view, col),
                                  kGrid.Y(view, row), 14 + (i * 7) % 23, 12 + (i * 11) % 19);
  SetLook(t, LINE_SOLID, i % 7 == 3 ? 2 : 1, kFills[(i / 3) % 8]);
  return CreateFromTemplate(page, t);
}

// The editor with its page window of kWidth x kHeight, and the page's nodes.
Scene MakeScene() {
  Scene s;
  s.error = StartWithPageWindow(TheDrive(), kWidth, kHeight, &s.page, &s.record);
  if (!s.error.empty()) return s;
  const Rect& view = s.record->port.portArea;
  // Between two rows of cells.
  s.dragged = PlaceOutlinedNode(s.page, TEMPLATE_BOX, view.left + kWidth / 4,
                                view.top + kHeight / 2 + 7, kDragWidth, kDragHeight, FILL_GREY);
  if (!s.dragged) s.error = "the dragged node was not made";
  return s;
}

Scene& TheScene() {
  static Scene scene = MakeScene();
  return scene;
}

// The scene with `count` grid nodes; it only ever grows, so the counts run in
// rising order.
bool Ready(benchmark::State& state, int count) {
  Scene& s = TheScene();
  if (s.error.empty() && s.nodes > count) s.error = "the node counts must run in rising order";
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return false;
  }
  if (s.nodes < count) {
    const Rect view = s.record->port.portArea;
    for (; s.nodes < count; ++s.nodes) {
      if (!AddGridNode(s.page, s.nodes, view)) {
        s.error = "node " + std::to_string(s.nodes) + " was not made";
        state.SkipWithError(s.error.c_str());
        return false;
      }
    }
    MoveBlock(s.dragged, PageStub(s.page, NODE_STUB), POS_LAST);
    InvalidateRect(s.record->window, nullptr, true);
    RunEditor();
  }
  return true;
}

// Where the dragged node's centre is, in the frame's client pixels.
WinPoint DraggedCentre(const Scene& s) {
  const Rect& view = s.record->port.portArea;
  const int x = CoordToInt(GetBlockField(s.dragged, SEL_CENTER_X)) - view.left;
  const int y = CoordToInt(GetBlockField(s.dragged, SEL_CENTER_Y)) - view.top;
  return ClientToParent(s.record->window, {static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Every step's time in microseconds, by benchmark and node count.
std::map<std::string, std::map<int, std::vector<double>>> gSteps;

// --- The editor's drag ----------------------------------------------------------------

struct DragRun {
  WinPoint start;  // the press, in frame client pixels
  int direction;   // +1 right, -1 left
  int moved;
  bool started;  // the tracking loop runs (its cursor is shown)
  bool released;
  Clock::time_point lastInput;  // when the last move (or the press) was given
  Clock::duration waited;       // spent waiting here since then
  std::vector<double> steps;
};
DragRun gRun;

// At every look of the editor at the queue: once the last move has been taken, waits
// for the pointer's next interval, counts the editor's time in the one that ends as a
// step, and gives the next move, or the release.
void NextDragInput() {
  QueuedMessage m;
  if (PeekMessage(&m, 0, MSG_MOUSE_FIRST, MSG_MOUSE_LAST, PEEK_KEEP | PEEK_NO_PUMP)) return;
  if (!gRun.started) {
    if (std::strcmp(CursorName(GetCurrentCursor()), "drag_cur") != 0) return;
    gRun.started = true;
    gRun.lastInput = Clock::now();
    gRun.waited = {};
  }
  const Clock::time_point due = gRun.lastInput + kPointerInterval;
  const Clock::time_point before = Clock::now();
  if (before < due) {
    std::this_thread::sleep_until(due);
    gRun.waited += Clock::now() - before;
  }
  const Clock::time_point now = Clock::now();
  if (gRun.moved > 0) {
    const Clock::duration busy = now - gRun.lastInput - gRun.waited;
    gRun.steps.push_back(std::chrono::duration<double, std::micro>(busy).count());
  }
  gRun.lastInput = now;
  gRun.waited = {};
  if (gRun.moved < kMoves) {
    ++gRun.moved;
    TestMouse(MOUSE_MOVE, gRun.start.x + gRun.direction * gRun.moved * kStep, gRun.start.y);
    return;
  }
  TestMouse(MOUSE_RELEASE, gRun.start.x + gRun.direction * kMoves * kStep, gRun.start.y);
  gRun.released = true;
  WhilePumping(nullptr);
}

// One drag of the node by kMoves moves in `direction`; its steps are in gRun. Gives
// what went wrong, or nullptr.
const char* DragOnce(const Scene& s, int direction) {
  const Coord before = GetBlockField(s.dragged, SEL_CENTER_X);
  gRun = {};
  gRun.start = DraggedCentre(s);
  gRun.direction = direction;
  TestMouse(MOUSE_PRESS, gRun.start.x, gRun.start.y);
  WhilePumping(NextDragInput);
  RunEditor();
  WhilePumping(nullptr);
  if (!gRun.released) {
    TestMouse(MOUSE_RELEASE, gRun.start.x, gRun.start.y);
    RunEditor();
    return "the press held on the node does not start a drag";
  }
  const Coord travel = GetBlockField(s.dragged, SEL_CENTER_X) - before;
  if (travel != CoordFromInt(direction * kMoves * kStep))
    return "the drag did not move the node by the pointer's travel";
  return nullptr;
}

void BM_DragMoveStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!Ready(state, count)) return;
  const Scene& s = TheScene();
  // A drag there and back first, untimed, so that both counts are measured warm.
  for (int direction : {1, -1}) {
    if (const char* error = DragOnce(s, direction)) {
      state.SkipWithError(error);
      return;
    }
  }
  int direction = 1;
  for (auto _ : state) {
    if (const char* error = DragOnce(s, direction)) {
      state.SkipWithError(error);
      return;
    }
    const double median = Median(gRun.steps);
    state.SetIterationTime(median / 1e6);
    auto& all = gSteps["DragMoveStep"][count];
    all.insert(all.end(), gRun.steps.begin(), gRun.steps.end());
    direction = -direction;
  }
}

// --- The step done here ---------------------------------------------------------------

// The node's full drawing recorded as outlines into the shape list.
void RecordOutlineImage(BlockNum node) {
  const bool outline = outlineOnly, text = skipText;
  const Rect update = updateRect;
  outlineOnly = true;
  skipText = true;
  updateRect = CurrentPort()->portArea;
  ShapeListBegin();
  DrawObject(node);
  ShapeListEnd();
  outlineOnly = outline;
  skipText = text;
  updateRect = update;
}

void BM_DragFeedbackStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!Ready(state, count)) return;
  const Scene& s = TheScene();
  DrawPort* previous = CurrentPort();
  SelectPort(&s.record->port);
  RecordOutlineImage(s.dragged);
  PenState pen;
  SavePen(&pen);
  SetPenSize(1, 1);
  SetPenMode(PEN_XOR);
  const WinPoint start = DraggedCentre(s);
  const PixelBuffer shown = GrabWindowClient(s.record->window);
  int direction = 1;
  std::vector<double> steps;
  for (auto _ : state) {
    steps.clear();
    TestMouse(MOUSE_MOVE, start.x, start.y);
    InputEvent event;
    PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &event);
    Point last;
    MousePosition(&last);
    ShapeListDraw();
    for (int k = 1; k <= kMoves; ++k) {
      const Clock::time_point t0 = Clock::now();
      TestMouse(MOUSE_MOVE, start.x + direction * k * kStep, start.y);
      PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &event);
      Point at;
      MousePosition(&at);
      ShapeListDraw();
      ShapeListMove(static_cast<int16_t>(at.h - last.h), static_cast<int16_t>(at.v - last.v));
      ShapeListDraw();
      last = at;
      steps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    ShapeListDraw();  // the outline erased
    ShapeListMove(static_cast<int16_t>(-shapeList.dh), static_cast<int16_t>(-shapeList.dv));
    state.SetIterationTime(Median(steps) / 1e6);
    auto& all = gSteps["DragFeedbackStep"][count];
    all.insert(all.end(), steps.begin(), steps.end());
    direction = -direction;
  }
  RestorePen(pen);
  ShapeListReset();
  SelectPort(previous);
  if (GrabWindowClient(s.record->window).pixels != shown.pixels)
    state.SkipWithError("the XOR feedback did not leave the window as it was");
}

// The counts in rising order (the scene only grows).
BENCHMARK(BM_DragMoveStep)->Arg(200)->Iterations(6)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFeedbackStep)
    ->Arg(200)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragMoveStep)
    ->Arg(2000)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFeedbackStep)
    ->Arg(2000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void PrintSummary() {
  bool any = false;
  for (const auto& [name, bySize] : gSteps) {
    auto small = bySize.find(200), large = bySize.find(2000);
    if (small == bySize.end() && large == bySize.end()) continue;
    if (!any) std::printf("\nOne move step of a drag, median over every step of the run:\n");
    any = true;
    const double a = small != bySize.end() ? Median(small->second) : -1;
    const double b = large != bySize.end() ? Median(large->second) : -1;
    std::printf("  %-17s   200 nodes: %7.1f us   2,000 nodes: %7.1f us  (target: under 500 us)",
                name.c_str(), a, b);
    if (a > 0 && b > 0) std::printf("   2,000 / 200: %.2fx (target: 1.2x at most)", b / a);
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  TheDrive();  // sets the offscreen platform and the drive before anything starts
  // The offscreen platform warns at every mouse capture, which each drag takes.
  setenv("QT_LOGGING_RULES", "default.warning=false", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  if (startDone) StopEditorForTests();
  return 0;
}
