// Contexts and their state: handles and object lifetime, stock greys, mapping
// modes, clipping saved and restored, resizing and scrolling, and the not-xor
// mode restoring the image when anything is drawn twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/gdi.h"
#include "tests/platform_qt/draw_support.h"

namespace {

using drawtest::Pixel;

// Exercises context state on small in-memory bitmaps: a test sets some state, then checks a
// returned handle, a converted point, or pixels read back through drawtest. SelectObject returns
// the object it displaced, and DeleteObject refuses one that a context or its saved states still
// hold, so objects are swapped out before they are deleted. The last test runs a table of figures
// over one set of shared pens, brushes and a font, which have to outlive its loop.
TEST(Objects, HandlesAreSmallAndSelectedObjectsSurvive) {
  DcHandle dc = CreateBitmapDc(8, 8);
  GdiObject pen = CreatePen(PEN_STYLE_SOLID, 3, COLOR_BLACK);
  ASSERT_NE(pen, 0);
  EXPECT_LT(pen, 1000);
  EXPECT_TRUE(IsGdiObject(pen));
  EXPECT_FALSE(IsGdiObject(dc));
  EXPECT_FALSE(IsDc(pen));
  GdiObject old = SelectObject(dc, pen);
  EXPECT_EQ(old, GetStockObject(STOCK_BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));  // selected
  EXPECT_EQ(SelectObject(dc, old), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(IsGdiObject(pen));
  EXPECT_FALSE(DeleteObject(GetStockObject(STOCK_WHITE_BRUSH)));
  EXPECT_TRUE(IsGdiObject(GetStockObject(STOCK_WHITE_BRUSH)));
  EXPECT_EQ(SelectObject(dc, 0), 0);
  DeleteDc(dc);
  EXPECT_FALSE(IsDc(dc));
}

TEST(Objects, AnObjectSelectedInASavedStateIsNotDeleted) {
  DcHandle dc = CreateBitmapDc(8, 8);
  GdiObject brush = CreateSolidBrush(COLOR_BLACK);
  SelectObject(dc, brush);
  SaveDc(dc);
  // Only the saved state holds the brush now, which is enough for DeleteObject to refuse it.
  SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  // -1 restores the latest saved state and makes the brush current again, so it must be replaced
  // once more before it can be deleted.
  RestoreDc(dc, -1);
  SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  DeleteDc(dc);
}

TEST(Objects, StockBrushesHaveTheClassicGreys) {
  const std::pair<int16_t, uint32_t> cases[] = {{STOCK_WHITE_BRUSH, 0xFFFFFF},
                                                {STOCK_LTGRAY_BRUSH, 0xC0C0C0},
                                                {STOCK_GRAY_BRUSH, 0x808080},
                                                {STOCK_DKGRAY_BRUSH, 0x404040},
                                                {STOCK_BLACK_BRUSH, 0x000000}};
  DcHandle dc = CreateBitmapDc(2, 2);
  for (auto [stock, rgb] : cases) {
    FillRectWith(dc, 0, 0, 2, 2, GetStockObject(stock));
    EXPECT_EQ(Pixel(dc, 1, 1), 0xFF000000u | rgb) << stock;
  }
  DeleteDc(dc);
}

TEST(Mapping, ClassicIntegerTransformRoundsAndKeepsIsotropicScalesEqual) {
  DcHandle dc = CreateBitmapDc(100, 100);
  SetWindowOrg(dc, 10, 20);
  EXPECT_EQ(LogicalToDevice(dc, DevPoint{10, 20}).x, 0);
  EXPECT_EQ(LogicalToDevice(dc, DevPoint{15, 20}).x, 5);

  SetMapMode(dc, MAP_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 3, 100);
  SetViewportExt(dc, 1, 50);
  SetViewportOrg(dc, 4, 0);
  struct Case {
    int16_t x, y, dx, dy;
  };
  // x: x / 3 rounded, plus 4; y: y / 2 rounded.
  const Case cases[] = {{2, 3, 5, 2}, {1, 1, 4, 1}, {-2, -3, 3, -2}, {30, 40, 14, 20}};
  // Halves round away from zero: y = 3 gives 1.5, then 2, and y = -3 gives -1.5, then -2. For x =
  // -2, -0.67 rounds to -1, and adding 4 gives 3.
  for (const Case& c : cases) {
    DevPoint d = LogicalToDevice(dc, DevPoint{c.x, c.y});
    EXPECT_EQ(d.x, c.dx) << c.x;
    EXPECT_EQ(d.y, c.dy) << c.y;
  }
  // (14 - 4) * 3 = 30 and 20 * 2 = 40. Only points that scale without remainder are sure to come
  // back: x = 0 and x = 1 both map to 4.
  EXPECT_EQ(DeviceToLogical(dc, DevPoint{14, 20}).x, 30);
  EXPECT_EQ(DeviceToLogical(dc, DevPoint{14, 20}).y, 40);

  SetMapMode(dc, MAP_ISOTROPIC);
  SetViewportOrg(dc, 0, 0);
  SetWindowExt(dc, 100, 100);
  // The scales 200 / 100 = 2 and 50 / 100 = 0.5 both become 0.5, so 100 maps to 50 on either axis.
  SetViewportExt(dc, 200, 50);  // the larger scale shrinks to the smaller
  EXPECT_EQ(LogicalToDevice(dc, DevPoint{100, 100}).x, 50);
  EXPECT_EQ(LogicalToDevice(dc, DevPoint{100, 100}).y, 50);
  // Scales are compared by size: 0.5 against 2 leaves 0.5 for both, and y keeps its minus.
  SetViewportExt(dc, 50, -200);  // signs stay
  EXPECT_EQ(LogicalToDevice(dc, DevPoint{100, 100}).y, -50);
  DeleteDc(dc);
}

TEST(Mapping, FiguresAndPenWidthsAreScaled) {
  DcHandle dc = CreateBitmapDc(20, 20);
  SetMapMode(dc, MAP_ANISOTROPIC);
  SetWindowExt(dc, 2, 2);
  SetViewportExt(dc, 1, 1);
  GdiObject pen = CreatePen(PEN_STYLE_SOLID, 8, COLOR_BLACK);  // 4 pixels
  GdiObject old = SelectObject(dc, pen);
  MoveTo(dc, 4, 20);
  LineTo(dc, 30, 20);  // device (2, 10) to (15, 10)
  // Column 5 cuts the line away from its ends. A 4-pixel pen on row 10 reaches from 10 - 2 to 10 +
  // 1.
  for (int y = 0; y < 20; ++y)
    EXPECT_EQ(Pixel(dc, 5, y) == 0xFF000000u, y >= 8 && y <= 11) << y;
  SelectObject(dc, old);
  SelectObject(dc, GetStockObject(STOCK_NULL_PEN));
  SelectObject(dc, GetStockObject(STOCK_BLACK_BRUSH));
  DrawRectangle(dc, 0, 0, 8, 8);  // device 0..4, less the empty pen's column
  // Row 17 is below both figures. The rectangle covers 0 to 2 on each axis, so (2, 2) is its last
  // pixel and (3, 3) is outside.
  EXPECT_EQ(Pixel(dc, 2, 17), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(dc, 2, 2), 0xFF000000u);
  EXPECT_EQ(Pixel(dc, 3, 3), 0xFFFFFFFFu);
  DeleteObject(pen);
  DeleteDc(dc);
}

TEST(Clipping, IntersectAndExcludeAreUndoneByRestore) {
  DcHandle dc = CreateBitmapDc(12, 12);
  GdiObject black = GetStockObject(STOCK_BLACK_BRUSH);
  int16_t level = SaveDc(dc);
  EXPECT_EQ(level, 1);
  IntersectClipRect(dc, 2, 2, 10, 10);
  ExcludeClipRect(dc, 4, 4, 6, 6);
  FillRectWith(dc, 0, 0, 12, 12, black);
  // Right and bottom edges are exclusive, so columns and rows 2 to 9 are open, less the hole at 4
  // and 5.
  auto rows = drawtest::Ascii(dc);
  EXPECT_EQ(rows[1], "............");
  EXPECT_EQ(rows[2], "..########..");
  EXPECT_EQ(rows[4], "..##..####..");
  EXPECT_EQ(rows[10], "............");
  // Restoring level 1 also removes it from the stack, which is why the -1 after it fails.
  EXPECT_TRUE(RestoreDc(dc, level));
  EXPECT_FALSE(RestoreDc(dc, -1));  // nothing left to restore
  FillRectWith(dc, 0, 0, 12, 12, black);
  EXPECT_EQ(drawtest::Ascii(dc)[0], "############");
  DeleteDc(dc);
}

TEST(Images, ResizeKeepsPixelsAndScrollMovesThem) {
  DcHandle dc = CreateBitmapDc(6, 4);
  SetPixel(dc, 1, 1, COLOR_BLACK);
  SetPixel(dc, 5, 3, COLOR_BLACK);
  // Height 3 drops row 3 and with it the pixel at (5, 3); the two added columns are white.
  ASSERT_TRUE(ResizeBitmapDc(dc, 8, 3));
  auto rows = drawtest::Ascii(dc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], ".#......");
  EXPECT_EQ(rows[2], "........");
  // The shift is 2 right and 1 down, so (1, 1) lands on (3, 2). Pixel (1, 1) itself would be
  // filled from column -1, outside the area, and so stays black.
  ScrollDcPixels(dc, 0, 0, 8, 3, 2, 1);
  rows = drawtest::Ascii(dc);
  EXPECT_EQ(rows[2], "...#....");
  EXPECT_EQ(rows[1], ".#......");  // what was uncovered keeps its old pixels
  DeleteDc(dc);
}

// Drawing anything twice in not-xor gives back the image exactly.
TEST(NotXor, DrawingTwiceRestoresEveryPixel) {
  // A draw function selects its own objects and sets its own start point, so that a second call
  // repeats the first exactly.
  struct Case {
    const char* name;
    std::function<void(DcHandle)> draw;
  };
  GdiObject wide = CreatePen(PEN_STYLE_SOLID, 4, RgbColor(10, 200, 30));
  GdiObject dash = CreatePen(PEN_STYLE_DASHDOT, 1, COLOR_BLACK);
  GdiObject hatch = CreateHatchBrush(HATCH_DIAGCROSS, RgbColor(0, 0, 255));
  GdiObject solid = CreateSolidBrush(RgbColor(200, 100, 50));
  LogFont lf{};
  lf.height = 14;
  lf.weight = 400;
  std::snprintf(lf.faceName, sizeof lf.faceName, "Helv");
  GdiObject font = CreateFontFrom(lf);
  const Case cases[] = {
      {"lines",
       [](DcHandle dc) {
         MoveTo(dc, 3, 3);
         LineTo(dc, 40, 20);
         LineTo(dc, 5, 33);
       }},
      {"wide lines and a dot",
       [&](DcHandle dc) {
         SelectObject(dc, wide);
         MoveTo(dc, 3, 30);
         LineTo(dc, 40, 2);
         // Start and end coincide here, which leaves just the wide pen's square.
         LineTo(dc, 40, 2);
       }},
      {"dashed polyline, opaque gaps",
       [&](DcHandle dc) {
         SelectObject(dc, dash);
         SetBkMode(dc, BK_OPAQUE);
         DevPoint p[] = {{2, 2}, {44, 5}, {20, 30}, {2, 2}};
         DrawPolyline(dc, p, 4);
       }},
      {"hatched ellipse",
       [&](DcHandle dc) {
         SelectObject(dc, hatch);
         DrawEllipse(dc, 2, 3, 40, 30);
       }},
      {"rounded rectangle",
       [&](DcHandle dc) {
         SelectObject(dc, solid);
         DrawRoundRect(dc, 1, 1, 30, 20, 9, 9);
       }},
      {"polygon",
       [&](DcHandle dc) {
         SelectObject(dc, solid);
         // The edge from (10, 30) to (30, 2) crosses the one from (2, 2) to (40, 10), so the
         // outline overlaps itself.
         DevPoint p[] = {{2, 2}, {40, 10}, {10, 30}, {30, 2}};
         DrawPolygon(dc, p, 4);
       }},
      {"pie and chord",
       [&](DcHandle dc) {
         SelectObject(dc, hatch);
         DrawPie(dc, 2, 2, 30, 30, 30, 10, 2, 10);
         DrawChord(dc, 10, 5, 45, 33, 12, 30, 45, 5);
       }},
      {"arc",
       [&](DcHandle dc) {
         SelectObject(dc, wide);
         DrawArc(dc, 2, 2, 40, 30, 40, 15, 20, 2);
       }},
      {"text, transparent",
       [&](DcHandle dc) {
         SelectObject(dc, font);
         SetBkMode(dc, BK_TRANSPARENT);
         TextOut(dc, 2, 4, "Waxy", 4);
       }},
      {"text, opaque",
       [&](DcHandle dc) {
         SelectObject(dc, font);
         SetBkColor(dc, RgbColor(255, 255, 0));
         TextOut(dc, 5, 10, "Quiz", 4);
       }},
  };
  for (const Case& c : cases) {
    DcHandle dc = CreateBitmapDc(48, 36);
    drawtest::Colourful(dc, 48, 36);
    auto before = drawtest::Pixels(dc);
    // Not-xor stores ~(D ^ P), and applying it again with the same P gives D back: D = 1, P = 0
    // turns into 0, then 1.
    SetRop2(dc, ROP2_NOTXORPEN);
    c.draw(dc);
    // Without this check a figure that draws nothing would pass the comparison below.
    EXPECT_NE(drawtest::Pixels(dc), before) << c.name << ": drew nothing";
    c.draw(dc);
    EXPECT_EQ(drawtest::Pixels(dc), before) << c.name;
    // Stock objects displace whatever the case selected, so the shared handles are free when they
    // are deleted after the loop.
    SelectObject(dc, GetStockObject(STOCK_BLACK_PEN));
    SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
    SelectObject(dc, GetStockObject(STOCK_SYSTEM_FONT));
    DeleteDc(dc);
  }
  for (GdiObject o : {wide, dash, hatch, solid, font})
    EXPECT_TRUE(DeleteObject(o));
}

}  // namespace
