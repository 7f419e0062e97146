// Drawing through the drawing port into a 1920 x 1080 window image, against the same
// figures drawn with bare QPainter in the same run; not-xor drawing; recording and
// playing a metafile. A summary after the run gives each figure's ratio to bare Qt.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "graphics/port.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/metafile.h"
#include "platform/testing.h"

namespace {

// Each iteration draws 10,000 figures, either through the drawing port or with bare QPainter, and
// both sides take their rectangles from Place so that the work matches. The port cases hold a
// PortImage for the whole benchmark, which points the global defaultPort at its bitmap and selects
// it; the bare cases pass a lambda to Bare, which owns the image and the loop. Metafile recording
// and playing and the composing of a frame are timed on their own, with no Qt counterpart. After
// the run the reporter pairs port and Qt benchmarks by their names and prints the ratios.
constexpr int kWidth = 1920, kHeight = 1080, kCount = 10000;
const PatternName gray = MakePatternName("GRAY");
const PatternName black = MakePatternName("BLACK");

// The i-th figure's place: spread over the image so that little overlaps.
Rect Place(int i) {
  // The margins of 60 and 40 keep a 50 x 30 figure inside the image: left is at most 1859, so
  // right is at most 1909. Figure 100 gets left 3700 mod 1860 = 1840 and top 5300 mod 1040 = 100.
  // A place repeats only after 96,720 figures, so no two of the 10,000 coincide.
  int16_t left = static_cast<int16_t>((i * 37) % (kWidth - 60));
  int16_t top = static_cast<int16_t>((i * 53) % (kHeight - 40));
  // Rect lists top before left and bottom before right, the reverse of the x, y order QRect takes.
  return Rect{top, left, static_cast<int16_t>(top + 30), static_cast<int16_t>(left + 50)};
}

// A port over a window-sized image, solid black pen of one pixel, solid grey brush.
struct PortImage {
  DcHandle dc;
  // The bitmap must be in defaultPort before the port is selected and its pen set, so that the
  // drawing goes to this image. The mode is set after ResetPen, so the reset cannot replace it.
  PortImage(int16_t mode) {
    EnsurePlatformStarted();
    dc = CreateBitmapDc(kWidth, kHeight);
    InitDrawing({0, 0, kWidth, kHeight}, {0, 0});
    defaultPort.dc = dc;
    SelectPort(&defaultPort);
    ResetPen();
    SetPenMode(mode);
  }
  ~PortImage() {
    // The global port outlives this object, so its handle is cleared before the bitmap goes;
    // otherwise it would still name a deleted one.
    defaultPort.dc = 0;
    DeleteDc(dc);
  }
};

// One item is a fill and an outline together. The image is not cleared between iterations, so from
// the second on the figures land on earlier ones, which matters to the result in the not-xor mode.
void PortBoxes(benchmark::State& state, int16_t mode) {
  PortImage image(mode);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      FillRectShape(r, gray);
      SetPenPattern(black);  // filling left the empty pen selected, as rendering does
      FrameRectShape(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_PortBoxesCopy(benchmark::State& state) {
  PortBoxes(state, 8);
}
void BM_PortBoxesNotXor(benchmark::State& state) {
  PortBoxes(state, 10);
}

// The black pattern is set again for each figure for the same reason as in PortBoxes: the fill
// before it leaves an empty pen.
void BM_PortEllipses(benchmark::State& state) {
  PortImage image(8);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      FillOvalShape(r, gray);
      SetPenPattern(black);
      FrameOvalShape(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Three joined segments in the shape of a Z: along the top, down to the opposite corner, along the
// bottom. BM_QtPolylines visits the corners in the same order.
void PortPolylines(benchmark::State& state, int16_t mode) {
  PortImage image(mode);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      PenMoveTo(r.left, r.top);
      PenLineTo(r.right, r.top);
      PenLineTo(r.left, r.bottom);
      PenLineTo(r.right, r.bottom);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_PortPolylinesCopy(benchmark::State& state) {
  PortPolylines(state, 8);
}
void BM_PortPolylinesNotXor(benchmark::State& state) {
  PortPolylines(state, 10);
}

void BM_PortTexts(benchmark::State& state) {
  PortImage image(8);
  SetTextSize(12);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      PenMoveTo(r.left, r.top);
      DrawTextAtPen("Node 42", 0, 7);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The same figures with bare QPainter, antialiasing off, fills and outlines apart.
struct BareImage {
  // QImage leaves new pixels uninitialised, hence the white fill in the constructor.
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  BareImage() {
    EnsurePlatformStarted();
    image.fill(Qt::white);
  }
};

template <typename Draw>
void Bare(benchmark::State& state, Draw draw) {
  BareImage bare;
  for (auto _ : state) {
    // The painter is made and ended within each iteration, so its setup is part of the time,
    // spread over 10,000 figures.
    QPainter p(&bare.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      // The edges become a position and a size: figure 1, with left 37, top 53, right 87 and
      // bottom 83, is QRect(37, 53, 50, 30).
      draw(p, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_QtBoxes(benchmark::State& state) {
  Bare(state, [](QPainter& p, QRect r) {
    p.fillRect(r, QColor(127, 127, 127));
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // An outline drawn by QPainter reaches one pixel past the rectangle's width and height, so a
    // 50 x 30 box is framed as 49 x 29 to stay on the filled pixels. A pen of width 0 is one pixel
    // wide at any scale.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  });
}
void BM_QtEllipses(benchmark::State& state) {
  Bare(state, [](QPainter& p, QRect r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(127, 127, 127));
    p.drawEllipse(r);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
  });
}
void BM_QtPolylines(benchmark::State& state) {
  Bare(state, [](QPainter& p, QRect r) {
    p.setPen(QPen(Qt::black, 0));
    // QRect corners are inclusive: for a 50 x 30 rectangle at the origin, topRight is (49, 0).
    const QPoint points[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    p.drawPolyline(points, 4);
  });
}
void BM_QtTexts(benchmark::State& state) {
  // The font is built once, outside the timed loop; only selecting it into the painter is repeated
  // for each text.
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  Bare(state, [&font](QPainter& p, QRect r) {
    p.setFont(font);
    p.setPen(Qt::black);
    // QPainter takes the point as the text's baseline, so the text is lowered by 10 pixels from
    // the top of its place.
    p.drawText(r.topLeft() + QPoint(0, 10), QStringLiteral("Node 42"));
  });
}

// Recording 10,000 primitives into a metafile, then playing it into the image.
void BM_MetafileRecord(benchmark::State& state) {
  EnsurePlatformStarted();
  for (auto _ : state) {
    // Creating, closing and deleting the metafile are all inside the timed loop, so each iteration
    // starts from an empty recording and none pile up.
    DcHandle meta = CreateMetafileDc();
    for (int i = 0; i < kCount; ++i) {
      Rect r = Place(i);
      DrawRectangle(meta, r.left, r.top, r.right, r.bottom);
    }
    DeleteMetafile(CloseMetafileDc(meta));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_MetafilePlay(benchmark::State& state) {
  PortImage image(8);
  // Recorded once before the loop, so that only playing is timed; the same metafile serves every
  // iteration and is deleted after the last.
  DcHandle meta = CreateMetafileDc();
  for (int i = 0; i < kCount; ++i) {
    Rect r = Place(i);
    DrawRectangle(meta, r.left, r.top, r.right, r.bottom);
  }
  Metafile mf = CloseMetafileDc(meta);
  for (auto _ : state)
    PlayMetafile(image.dc, mf);
  DeleteMetafile(mf);
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Composing the frame's 1920 x 1080 client area from four overlapping captioned
// child windows with scroll bars, as the frame does after every change.
void BM_ComposeFrameWithFourWindows(benchmark::State& state) {
  WindowHandle frame = StartTestFrame(nullptr, kWidth, kHeight);
  WindowClass child{"BenchChild", DefWindowProc, CLASS_OWN_DC, 1};
  RegisterWindowClass(child);
  uint32_t style = STYLE_CHILD | STYLE_VISIBLE | STYLE_CAPTION | STYLE_SIZING_BORDER |
                   STYLE_HSCROLL | STYLE_VSCROLL | STYLE_SYSMENU | STYLE_CLIP_SIBLINGS;
  // The windows step by 300 across and 150 down, so each 900 x 600 window overlaps the next by 600
  // x 450.
  for (int i = 0; i < 4; ++i)
    CreateWindowIn("BenchChild", "Page", style, static_cast<int16_t>(100 + 300 * i),
                   static_cast<int16_t>(80 + 150 * i), 900, 600, frame);
  // The messages from creating the windows are worked off first, so the loop times presenting
  // alone.
  RunUntilIdle();
  for (auto _ : state)
    PresentFrame();
  StopTestFrame();
}

// Benchmarks run in the order registered, so each port case is followed directly by the Qt case it
// is divided by.
BENCHMARK(BM_PortBoxesCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortEllipses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtEllipses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortPolylinesCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortBoxesNotXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortPolylinesNotXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafilePlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeFrameWithFourWindows)->Unit(benchmark::kMillisecond);

// Each figure against bare Qt (from the medians when the runs are repeated).
class SummaryReporter : public TimesReporter {
 public:
  using TimesReporter::TimesReporter;

 protected:
  void Summary() override {
    // The names must match the registered functions exactly, since the times are looked up by
    // these strings.
    const char* figures[][3] = {{"Boxes", "BM_PortBoxesCopy", "BM_QtBoxes"},
                                {"Ellipses", "BM_PortEllipses", "BM_QtEllipses"},
                                {"Polylines", "BM_PortPolylinesCopy", "BM_QtPolylines"},
                                {"Texts", "BM_PortTexts", "BM_QtTexts"}};
    bool any = false;
    for (const auto& f : figures) {
      const double ratio = Ratio(f[1], f[2]);
      // A figure with a negative ratio is left out, and the heading waits for the first one that
      // is printed, so a run without pairs prints no table.
      if (ratio < 0) continue;
      if (!any) std::printf("\n10,000 figures through the port against bare Qt (real time):\n");
      any = true;
      std::printf("  %-10s %5.2fx  (target: 1.5x at most)\n", f[0], ratio);
    }
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark starts Qt, which reads it at startup. The 0 keeps a platform already
  // chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunBenchmarks<SummaryReporter>(argc, argv);
}
