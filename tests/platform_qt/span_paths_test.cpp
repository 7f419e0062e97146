// Figures painted as spans straight into the image (solid one-pixel outlines, fills,
// single lines, text in operations that do not read the pixel) against the same
// pixels reached through the coverage masks: equivalent polygons and polylines, and
// text in an operation that reads the pixel but leaves white and black alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/gdi.h"
#include "tests/platform_qt/draw_support.h"

namespace {

constexpr int kW = 40, kH = 30;

enum class Clip { None, TwoBands, Hole };

struct DrawState {
  int16_t rop;
  int penWidth;  // -1: the empty pen
  bool hatched;
  Clip clip;
};

DcHandle Prepared(const DrawState& s, bool colourful) {
  DcHandle dc = CreateBitmapDc(kW, kH);
  if (colourful) drawtest::Colourful(dc, kW, kH);
  // Two rectangles (a band cut out of the middle), or four around a hole.
  if (s.clip == Clip::TwoBands) ExcludeClipRect(dc, -5, 11, kW + 5, 14);
  if (s.clip == Clip::Hole) ExcludeClipRect(dc, 12, 9, 20, 16);
  SelectObject(dc, s.penWidth < 0 ? GetStockObject(STOCK_NULL_PEN)
                                  : CreatePen(PEN_STYLE_SOLID, static_cast<int16_t>(s.penWidth),
                                              RgbColor(200, 30, 90)));
  SelectObject(dc, s.hatched ? CreateHatchBrush(HATCH_DIAGCROSS, RgbColor(10, 160, 60))
                             : CreateSolidBrush(RgbColor(70, 80, 250)));
  SetBkColor(dc, RgbColor(240, 200, 0));
  SetRop2(dc, s.rop);
  return dc;
}

// Draws `fast` and `general` on equal images under the same state; the pixels agree.
void ExpectSame(const DrawState& s, const std::function<void(DcHandle)>& fast,
                const std::function<void(DcHandle)>& general, bool colourful = true) {
  DcHandle a = Prepared(s, colourful), b = Prepared(s, colourful);
  fast(a);
  general(b);
  EXPECT_EQ(drawtest::Pixels(a), drawtest::Pixels(b))
      << "rop " << s.rop << " pen " << s.penWidth << " hatched " << s.hatched << " clip "
      << static_cast<int>(s.clip);
  DeleteDc(a);
  DeleteDc(b);
}

const int16_t kRops[] = {ROP2_COPYPEN, ROP2_NOTXORPEN, ROP2_MERGENOTPEN, ROP2_MASKPEN};
const Clip kClips[] = {Clip::None, Clip::TwoBands, Clip::Hole};

TEST(SpanPaths, RectanglesPaintWhatTheEquivalentPolygonsPaint) {
  // Boxes partly outside the image, too.
  const int boxes[][4] = {{3, 2, 30, 25}, {-6, 8, 14, 40}, {25, -3, 50, 12}, {5, 5, 7, 6}};
  for (int16_t rop : kRops) {
    for (Clip clip : kClips) {
      for (int pen : {1, -1}) {
        for (bool hatched : {false, true}) {
          for (const auto& box : boxes) {
            int l = box[0], t = box[1], r = box[2], b = box[3];
            // Without a pen the figure is one column and one row smaller.
            int pr = pen < 0 ? r - 1 : r, pb = pen < 0 ? b - 1 : b;
            ExpectSame(
                DrawState{rop, pen, hatched, clip},
                [&](DcHandle dc) { DrawRectangle(dc, l, t, r, b); },
                [&](DcHandle dc) {
                  DevPoint pts[] = {{static_cast<int16_t>(l), static_cast<int16_t>(t)},
                                    {static_cast<int16_t>(pr - 1), static_cast<int16_t>(t)},
                                    {static_cast<int16_t>(pr - 1), static_cast<int16_t>(pb - 1)},
                                    {static_cast<int16_t>(l), static_cast<int16_t>(pb - 1)}};
                  if (pen < 0) {
                    // The fill's pixel centres lie inside the polygon through the far edges.
                    pts[1].x = pts[2].x = static_cast<int16_t>(pr);
                    pts[2].y = pts[3].y = static_cast<int16_t>(pb);
                  }
                  DrawPolygon(dc, pts, 4);
                });
          }
        }
      }
    }
  }
}

TEST(SpanPaths, SingleLinesPaintWhatPolylinesThroughTheMasksPaint) {
  // A polyline in an operation that reads the pixel is traced into a mask first.
  const int lines[][4] = {{2, 3, 37, 26}, {35, 1, 4, 28}, {-10, 12, 50, 14}, {20, 2, 21, 40}};
  for (int16_t rop : {ROP2_NOTXORPEN, ROP2_MERGENOTPEN}) {
    for (Clip clip : kClips) {
      for (const auto& line : lines) {
        ExpectSame(
            DrawState{rop, 1, false, clip},
            [&](DcHandle dc) {
              MoveTo(dc, line[0], line[1]);
              LineTo(dc, line[2], line[3]);
            },
            [&](DcHandle dc) {
              DevPoint pts[] = {{static_cast<int16_t>(line[0]), static_cast<int16_t>(line[1])},
                                {static_cast<int16_t>(line[2]), static_cast<int16_t>(line[3])}};
              DrawPolyline(dc, pts, 2);
            });
      }
    }
  }
}

TEST(SpanPaths, CopiedTextPaintsWhatMaskedTextPaintsOnWhite) {
  // Black text on white: D AND P gives the copy's pixels, through a mask.
  LogFont lf{};
  lf.height = 14;
  lf.weight = 700;
  lf.underline = 1;
  lf.strikeOut = 1;
  std::snprintf(lf.faceName, sizeof lf.faceName, "Helv");
  for (Clip clip : kClips) {
    for (int16_t bk : {BK_TRANSPARENT, BK_OPAQUE}) {
      auto draw = [&](int16_t rop) {
        return [&, rop](DcHandle dc) {
          SelectObject(dc, CreateFontFrom(lf));
          SetBkMode(dc, bk);
          SetBkColor(dc, COLOR_WHITE);
          SetRop2(dc, rop);
          TextOut(dc, 2, 6, "Wg|42", 5);
          TextOut(dc, 30, 20, "jy", 2);  // reaching out of the image
        };
      };
      ExpectSame(DrawState{ROP2_COPYPEN, 1, false, clip}, draw(ROP2_COPYPEN), draw(ROP2_MASKPEN),
                 false);
    }
  }
}

}  // namespace
