// Rendering a page of 2,000 nodes at 100 % in a page window of 1280 x 1024 client
// pixels, with the editor running offscreen: the full repaint through the paint
// request (and through the main loop, which also composes the frame), the same
// primitives drawn with bare QPainter in the same run, the repaint after erasing one
// node, and hit testing; then the same page with a two-word text in every node,
// repainted and drawn with bare QPainter. A summary after the run gives the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/bench_editor.h"
#include "bench/bench_main.h"
#include "bench/bench_page.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "render/render.h"
#include "shell/shell.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024, kNodes = 2000;
constexpr int kColumns = 50, kRows = 40;  // one node per cell of a grid over the window
constexpr int kMargin = 20;               // from the window's edges to the outer cells' centres
constexpr CellGrid kGrid{kWidth, kHeight, kColumns, kRows, kMargin};

// The running editor with one page of nodes in a page window of kWidth x kHeight.
struct Scene {
  BlockNum page = 0;
  WindowRecord* record = nullptr;
  std::vector<BlockNum> nodes;  // in drawing order
  std::string error;            // why the scene could not be made
};

// Filled with each choice, a quarter outlined only.
const int32_t kFills[] = {FILL_BLACK, FILL_NONE,       FILL_GREY,           FILL_FORWARD,
                          FILL_NONE,  FILL_WHITE,      FILL_BACKWARD,       FILL_VERTICAL,
                          FILL_NONE,  FILL_HORIZONTAL, FILL_VERTICAL_CROSS, FILL_DIAGONAL_CROSS};

// The i-th node: shapes in turn, sizes and fills varied, some thick or dashed lines,
// centred in its grid cell of the visible area `view` (page coordinates).
BlockNum AddNode(BlockNum page, int i, const Rect& view) {
  const int col = i % kColumns, row = i / kColumns;
  const int x = kGrid.X(view, col), y = kGrid.Y(view, row);
  const int w = 14 + (i * 7) % 23, h = 12 + (i * 11) % 19;
  const int variant = i / 5;
  NodeVertex v[6];
  int16_t count = 0;
  auto vertex = [&](int dx, int dy) { v[count++] = {CoordFromInt(x + dx), CoordFromInt(y + dy)}; };
  NodeTemplate* t = nullptr;
  switch ((i + row) % 5) {  // shapes in turn, shifted by one on each row
    case 0:
      t = PrepareNodeTemplate(TEMPLATE_BOX);
      break;
    case 1:
      t = PrepareNodeTemplate(TEMPLATE_ROUNDED_BOX);
      break;
    case 2:
      t = PrepareNodeTemplate(TEMPLATE_ELLIPSE);
      break;
    case 3:
      if (variant % 3 == 0) {
        vertex(0, -h / 2), vertex(w / 2, h / 2), vertex(-w / 2, h / 2);
      } else if (variant % 3 == 1) {
        vertex(0, -h / 2), vertex(w / 2, 0), vertex(0, h / 2), vertex(-w / 2, 0);
      } else {
        vertex(-w / 4, -h / 2), vertex(w / 4, -h / 2), vertex(w / 2, 0);
        vertex(w / 4, h / 2), vertex(-w / 4, h / 2), vertex(-w / 2, 0);
      }
      t = PrepareNodeTemplate(TEMPLATE_POLYGON, count, v);
      break;
    default:
      t = PrepareNodeTemplate(TEMPLATE_WEDGE);
      t->shapeParamA = (variant % 4) * 90;  // one quarter arc each
      t->shapeParamB = 90;
      break;
  }
  if (count == 0) {
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(w);
    t->height = CoordFromInt(h);
  }
  SetLook(t, i % 13 == 8 ? LINE_DASHED : LINE_SOLID,
          i % 7 == 3   ? 3
          : i % 7 == 6 ? 2
                       : 1,
          kFills[variant % 12]);
  return CreateNode(&pageDefaults, page, t, 0, count, count ? v : nullptr, 0);
}

// The editor with its page window of kWidth x kHeight, and the page's nodes.
Scene MakeScene() {
  Scene s;
  s.error = StartWithPageWindow(TheDrive(), kWidth, kHeight, &s.page, &s.record);
  if (!s.error.empty()) return s;
  const Rect view = s.record->port.portArea;
  for (int i = 0; i < kNodes; ++i) {
    BlockNum node = AddNode(s.page, i, view);
    if (!node) {
      s.error = "node " + std::to_string(i) + " was not made";
      return s;
    }
    s.nodes.push_back(node);
  }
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

// Invalidates the whole page window and has it answer the paint request at once.
void RepaintAll(const Scene& s) {
  InvalidateRect(s.record->window, nullptr, true);
  UpdateWindow(s.record->window);
}

void BM_RenderFullRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  RepaintAll(s);
  // A page that did not draw would make every figure here meaningless.
  PixelBuffer shown = GrabWindowClient(s.record->window);
  const auto inked = std::count_if(shown.pixels.begin(), shown.pixels.end(),
                                   [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
  if (inked < kWidth * kHeight / 20) {
    state.SkipWithError("the page window shows almost nothing");
    return;
  }
  for (auto _ : state)
    RepaintAll(s);
  state.SetItemsProcessed(state.iterations() * kNodes);
}

// The same through the main loop's steps, which also compose the frame's image from
// its windows (at most every 15 ms): what the user waits for.
void BM_RenderFullRepaintMainLoop(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  for (auto _ : state) {
    InvalidateRect(s.record->window, nullptr, true);
    RunEditor();
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}

// --- The same primitives with bare QPainter -----------------------------------------

// One node's drawing calls in client pixels: the outline with its pen, then the fill
// inset inside it, as the editor's rendering draws them.
struct Primitive {
  int32_t shape;
  QRect outline;  // the pen's path: the half-open block Rect less its last column and row
  QRect fill;
  QPolygon polygon;
  bool framed;
  bool filled;
  QPen pen;
  QBrush brush;
  qreal cornerX, cornerY;  // rounded corners' radii
  int arcStart;            // a wedge's quarter, counter-clockwise from three o'clock
};

QBrush BrushForFill(int32_t fill) {
  switch (fill) {
    case FILL_BLACK:
      return QBrush(Qt::black);
    case FILL_GREY:
      return QBrush(QColor(128, 128, 128));
    case FILL_FORWARD:
      return QBrush(Qt::black, Qt::FDiagPattern);
    case FILL_BACKWARD:
      return QBrush(Qt::black, Qt::BDiagPattern);
    case FILL_VERTICAL:
      return QBrush(Qt::black, Qt::VerPattern);
    case FILL_HORIZONTAL:
      return QBrush(Qt::black, Qt::HorPattern);
    case FILL_VERTICAL_CROSS:
      return QBrush(Qt::black, Qt::CrossPattern);
    case FILL_DIAGONAL_CROSS:
      return QBrush(Qt::black, Qt::DiagCrossPattern);
    default:
      return QBrush(Qt::white);
  }
}

Primitive PrimitiveOf(BlockNum object, const Rect& r, const Rect& view) {
  Primitive p = {};
  p.shape = GetBlockField(object, SEL_SHAPE);
  const int w = std::max(1, CoordToInt(GetBlockField(object, SEL_LINE_THICKNESS)));
  const int32_t line = GetBlockField(object, SEL_LINE_PATTERN);
  const int32_t fill = GetBlockField(object, SEL_FILL_PATTERN);
  const int left = r.left - view.left, top = r.top - view.top;
  const int width = r.right - r.left, height = r.bottom - r.top;
  p.outline = QRect(left, top, width - 1, height - 1);
  p.framed = line != LINE_NONE;
  const Qt::PenStyle style = line == LINE_DASHED && w == 1 ? Qt::DashLine : Qt::SolidLine;
  p.pen = QPen(Qt::black, w == 1 ? 0 : w, style);
  int inset = std::max(1, w >> 1);
  if ((p.shape == SHAPE_BOX || p.shape == SHAPE_ROUNDED_BOX) && w > 2) --inset;
  p.fill = QRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
  p.filled = fill != FILL_NONE && p.shape != SHAPE_WEDGE;  // a wedge's fill shows nothing
  p.brush = BrushForFill(fill);
  p.cornerX = (CoordToInt(GetBlockField(object, SEL_SHAPE_PARAM_A)) + 5) / 2.0;
  p.cornerY = (CoordToInt(GetBlockField(object, SEL_SHAPE_PARAM_B)) + 5) / 2.0;
  static const int kQuarterStart[] = {0, 270, 180, 90};
  p.arcStart = kQuarterStart[(GetBlockField(object, SEL_SHAPE_PARAM_A) / 90) % 4] * 16;
  if (p.shape == SHAPE_POLYGON) {
    const auto* poly =
        static_cast<const PolyRecord*>(HandleAddress(GetBlockField(object, SEL_GEOMETRY)));
    for (int32_t k = 0; poly && k < PolyVertexCount(poly); ++k)
      p.polygon << QPoint(poly->points[k].x - view.left, poly->points[k].y - view.top);
  }
  return p;
}

// The page border, then every node in drawing order.
std::vector<Primitive> ScenePrimitives(const Scene& s) {
  const Rect& view = s.record->port.portArea;
  const int w = CoordToInt(GetBlockField(s.page, SEL_WIDTH));
  const int h = CoordToInt(GetBlockField(s.page, SEL_HEIGHT));
  Primitive border = {};
  border.shape = SHAPE_BOX;
  border.outline = QRect(-w / 2 - view.left, -h / 2 - view.top, w - 1, h - 1);
  border.framed = true;
  border.pen = QPen(Qt::black, 0);
  std::vector<Primitive> out = {border};
  for (BlockNum node : s.nodes) {
    Rect r;
    GetBlockRect(node, &r);
    out.push_back(PrimitiveOf(node, r, view));
  }
  return out;
}

void DrawPrimitive(QPainter& p, const Primitive& d) {
  if (d.framed) {
    p.setPen(d.pen);
    p.setBrush(Qt::NoBrush);
    switch (d.shape) {
      case SHAPE_BOX:
        p.drawRect(d.outline);
        break;
      case SHAPE_ROUNDED_BOX:
        p.drawRoundedRect(d.outline, d.cornerX, d.cornerY, Qt::AbsoluteSize);
        break;
      case SHAPE_ELLIPSE:
        p.drawEllipse(d.outline);
        break;
      case SHAPE_POLYGON:
        p.drawPolygon(d.polygon);
        break;
      case SHAPE_WEDGE:
        p.drawArc(d.outline, d.arcStart, 90 * 16);
        break;
      default:
        break;
    }
  }
  if (!d.filled) return;
  p.setPen(Qt::NoPen);
  p.setBrush(d.brush);
  switch (d.shape) {
    case SHAPE_BOX:
      p.drawRect(d.fill);
      break;
    case SHAPE_ROUNDED_BOX:
      p.drawRoundedRect(d.fill, d.cornerX, d.cornerY, Qt::AbsoluteSize);
      break;
    case SHAPE_ELLIPSE:
      p.drawEllipse(d.fill);
      break;
    case SHAPE_POLYGON:
      p.drawPolygon(d.polygon);
      break;
    default:
      break;
  }
}

void BM_RenderBareQt(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::vector<Primitive> primitives = ScenePrimitives(TheScene());
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::OpaqueMode);  // hatches on white, as the fills are drawn
    p.setBackground(Qt::white);
    p.fillRect(image.rect(), Qt::white);
    for (const Primitive& d : primitives)
      DrawPrimitive(p, d);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}

// --- One node, and hit testing ----------------------------------------------------------

// Erases one node at a time (20 of them spread over the page, in turn) and has the
// window answer the paint request of the update area.
void BM_RenderOneNodeRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  RepaintAll(s);
  size_t k = 0;
  for (auto _ : state) {
    EraseObject(s.nodes[(k * 101 + 37) % s.nodes.size()]);
    k = (k + 1) % 20;
    UpdateWindow(s.record->window);
  }
}

// Each hit test of a fixed set of points over the window is timed on its own; the
// counter is the median of those times.
void BM_RenderFindObjectAt(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  const Rect& view = s.record->port.portArea;
  std::vector<Point> points;
  for (int k = 0; k < 100; ++k)
    points.push_back({static_cast<int16_t>(view.top + (k * 277) % kHeight),
                      static_cast<int16_t>(view.left + (k * 431) % kWidth)});
  std::vector<double> micros;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Point& at : points) {
      BlockNum found = 0;
      const auto start = std::chrono::steady_clock::now();
      hits += FindObjectAt(s.page, 0, at, &found, 0) ? 1 : 0;
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(found);
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  if (micros.empty()) return;
  std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// --- The page with a two-word text in every node ---------------------------------------

int64_t InkedPixels(const Scene& s) {
  const PixelBuffer shown = GrabWindowClient(s.record->window);
  return std::count_if(shown.pixels.begin(), shown.pixels.end(),
                       [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
}

// Gives every node its text once (after the benchmarks of the bare page have run);
// false when they were not made or do not show.
bool GiveTexts(const Scene& s) {
  static bool given = false;
  if (given) return true;
  RepaintAll(s);
  const int64_t bare = InkedPixels(s);
  for (size_t i = 0; i < s.nodes.size(); ++i) {
    const Handle record = TextForObject(s.nodes[i]);
    if (!record) return false;
    const std::string text = "Node " + std::to_string(i);
    SetTextSelection(0, 0, record);
    if (!TextInsert(reinterpret_cast<const uint8_t*>(text.data()),
                    static_cast<int16_t>(text.size()), record))
      return false;
  }
  RunEditor();
  RepaintAll(s);
  given = InkedPixels(s) > bare + kNodes * 10;  // a few dozen pixels a text at least
  return given;
}

void BM_RenderFullRepaintTexts(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  if (!GiveTexts(s)) {
    state.SkipWithError("the nodes' texts were not made");
    return;
  }
  RepaintAll(s);
  for (auto _ : state)
    RepaintAll(s);
  state.SetItemsProcessed(state.iterations() * kNodes);
}

// One line of a node's text: its bytes at the line's left edge and baseline.
struct TextLine {
  QPoint at;
  QString text;
};

std::vector<TextLine> SceneTextLines(const Scene& s) {
  const Rect& view = s.record->port.portArea;
  std::vector<TextLine> lines;
  for (BlockNum node : s.nodes) {
    const Handle record = static_cast<Handle>(GetBlockField(node, SEL_TEXT));
    if (!record) continue;
    const TextRecord* r = text_internal::Record(record);
    const uint16_t* starts = text_internal::Starts(record);
    const char* bytes = reinterpret_cast<const char*>(TextBytes(record));
    for (int32_t line = 0; line < r->lineCount; ++line) {
      const int left = text_internal::LineLeft(record, line) - view.left;
      const int baseline = r->destination.top + line * r->lineHeight + r->ascent - view.top;
      lines.push_back({QPoint(left, baseline),
                       QString::fromLatin1(bytes + starts[line], starts[line + 1] - starts[line])});
    }
  }
  return lines;
}

void BM_RenderBareQtTexts(benchmark::State& state) {
  if (!Ready(state)) return;
  const Scene& s = TheScene();
  if (!GiveTexts(s)) {
    state.SkipWithError("the nodes' texts were not made");
    return;
  }
  const std::vector<Primitive> primitives = ScenePrimitives(s);
  const std::vector<TextLine> lines = SceneTextLines(s);
  QFont font("DejaVu Sans");
  font.setPixelSize(std::max<int>(1, CurrentTextAttributes.size));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.fillRect(image.rect(), Qt::white);
    for (const Primitive& d : primitives)
      DrawPrimitive(p, d);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    for (const TextLine& l : lines)
      p.drawText(l.at, l.text);
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}

BENCHMARK(BM_RenderFullRepaint)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_RenderFullRepaintMainLoop)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_RenderBareQt)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_RenderOneNodeRepaint)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(BM_RenderFindObjectAt)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
BENCHMARK(BM_RenderFullRepaintTexts)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_RenderBareQtTexts)->Unit(benchmark::kMillisecond)->MinTime(0.2);

// The console's report, then the ratios the targets are set in (from the medians when
// the runs are repeated).
class SummaryReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Noted(const Run& r) override {
    auto counter = r.counters.find("median_us");
    if (counter != r.counters.end()) hitMicros_ = counter->second.value;
  }
  void Summary() override {
    const double full = Ratio("BM_RenderFullRepaint", "BM_RenderBareQt");
    const double loop = Ratio("BM_RenderFullRepaintMainLoop", "BM_RenderBareQt");
    const double one = Ratio("BM_RenderOneNodeRepaint", "BM_RenderFullRepaint");
    const double texts = Ratio("BM_RenderFullRepaintTexts", "BM_RenderBareQtTexts");
    if (full < 0 && loop < 0 && one < 0 && hitMicros_ < 0 && texts < 0) return;
    std::printf("\nRendering 2,000 nodes in 1280 x 1024 (real time):\n");
    if (full >= 0)
      std::printf("  FullRepaint / BareQt:         %6.2fx  (target: 2x at most)\n", full);
    if (loop >= 0) std::printf("  FullRepaintMainLoop / BareQt: %6.2fx\n", loop);
    if (one >= 0)
      std::printf("  OneNodeRepaint / FullRepaint: %6.2f %%  (target: under 2 %%)\n", one * 100);
    if (hitMicros_ >= 0) std::printf("  FindObjectAt, median per hit: %6.1f us\n", hitMicros_);
    if (texts >= 0)
      std::printf("  With texts, FullRepaint / BareQt: %6.2fx  (target: 2x at most)\n", texts);
    std::fflush(stdout);
  }

 private:
  double hitMicros_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  return RunEditorBenchmarks<SummaryReporter>(argc, argv);
}
