// The pen and the shape primitives, drawn into a bitmap context.
#include <cstring>

#include "tests/graphics/port_fixture.h"

namespace {

using PenTest = PortTest;
using ShapeTest = PortTest;
using PortStateTest = PortTest;

TEST_F(PortStateTest, InitDrawingSetsUpTheDefaultPort) {
  const DrawPort& p = *CurrentPort();
  EXPECT_EQ(&p, &defaultPort);
  EXPECT_EQ(p.portArea.bottom, kSize);
  EXPECT_EQ(p.portArea.right, kSize);
  EXPECT_EQ(p.visRegion->size, 10);
  EXPECT_EQ(p.visRegion->bounds.right, kSize);
  EXPECT_EQ(p.penMode, PEN_COPY);
  EXPECT_STREQ(p.penPattern.name, "BLACK");
  EXPECT_STREQ(p.backPattern.name, "WHITE");
  EXPECT_EQ(p.textMode, 1);
  // Screen (130, 70) is frame (30, 20), so the frame starts at (100, 50) on the screen.
  DevPoint pt = {130, 70};
  ScreenToFrame(&pt);
  EXPECT_EQ(pt.x, 30);
  EXPECT_EQ(pt.y, 20);
  FrameToScreen(&pt);
  EXPECT_EQ(pt.x, 130);
}

TEST_F(PortStateTest, SelectPortIgnoresThePrintPortAndZeroMeansDefault) {
  DrawPort other = {};
  SelectPort(&other);
  EXPECT_EQ(CurrentPort(), &other);
  SelectPort(&printPort);
  EXPECT_EQ(CurrentPort(), &other);
  // Going back to the default port also matters because the other one lives on this test's stack.
  SelectPort(nullptr);
  EXPECT_EQ(CurrentPort(), &defaultPort);
}

TEST_F(PortStateTest, SetPortOriginShiftsAreasAndTheDevice) {
  // The horizontal origin comes first here, while Point and Rect put the vertical coordinate
  // first.
  SetPortOrigin(10, 20);
  const DrawPort& p = *CurrentPort();
  EXPECT_EQ(p.portArea.left, 10);
  EXPECT_EQ(p.portArea.top, 20);
  EXPECT_EQ(p.portArea.right, kSize + 10);
  EXPECT_EQ(p.bounds.top, 20);
  EXPECT_EQ(p.visRegion->bounds.left, 10);
  // The pixel at the port's top-left shows port point (20, 10).
  Point g = {5, 5};
  // Converting to the port adds the origin: v = 5 + 20 and h = 5 + 10. PortToGlobal takes it off
  // again.
  GlobalToPort(&g);
  EXPECT_EQ(g.v, 25);
  EXPECT_EQ(g.h, 15);
  PortToGlobal(&g);
  EXPECT_EQ(g.v, 5);
  EXPECT_EQ(g.h, 5);
  // Port coordinates (10, 20) are the device's top-left pixel.
  UseFillPattern(1);
  // Two units a side ink a single pixel, because the fill leaves out its last row and column. Ink
  // reads device pixels, so the port's (10, 20) shows up at (0, 0).
  PaintRectShape({20, 10, 22, 12});
  EXPECT_TRUE(Ink(0, 0));
  EXPECT_FALSE(Ink(10, 20));
}

TEST_F(PortStateTest, ScrollPortRectMovesTheWindowPixels) {
  UseFillPattern(1);
  PaintRectShape({10, 10, 12, 12});  // one pixel at (10, 10)
  // An empty rectangle still scrolls the pixels. The move is 5 right and 3 up, from (10, 10) to
  // (15, 7).
  ScrollPortRect({0, 0, 0, 0}, 5, -3);
  EXPECT_TRUE(Ink(15, 7));
  EXPECT_FALSE(Ink(16, 8));
}

TEST_F(PenTest, ReplacedPensAreDeleted) {
  SetPenSize(3, 3);
  // A context gives up its current pen only when another is selected, so the stock pen is swapped
  // in for a moment to learn the handle and the pen is then put back.
  GdiObject pen = SelectObject(dc_, GetStockObject(STOCK_NULL_PEN));
  SelectObject(dc_, pen);
  ASSERT_TRUE(IsGdiObject(pen));
  SetPenSize(2, 2);
  GdiObject now = SelectObject(dc_, GetStockObject(STOCK_NULL_PEN));
  SelectObject(dc_, now);
  // The new pen may be given the same handle value as the deleted one, so a valid old handle
  // counts as a leftover only when it differs from the current pen.
  EXPECT_FALSE(IsGdiObject(pen) && pen != now);
}

// A side of 1 is stored as 0, so {1, 4} becomes {0, 4}. One negative side zeroes both.
TEST_F(PenTest, SizeRules) {
  struct Case {
    int16_t width, height;
    int16_t storedH, storedV;
  } cases[] = {
      {1, 1, 0, 0}, {0, 0, 0, 0}, {-1, 5, 0, 0}, {5, -1, 0, 0}, {3, 5, 3, 5}, {1, 4, 0, 4},
  };
  for (const Case& c : cases) {
    SetPenSize(c.width, c.height);
    EXPECT_EQ(CurrentPort()->penSize.h, c.storedH) << c.width << "," << c.height;
    EXPECT_EQ(CurrentPort()->penSize.v, c.storedV) << c.width << "," << c.height;
  }
}

TEST_F(PenTest, SizeOneDrawsLikeSizeZeroAndWideUsesTheLargerSide) {
  SetPenSize(1, 1);
  PenMoveTo(5, 10);
  PenLineTo(40, 10);
  SetPenSize(0, 0);
  PenMoveTo(5, 20);
  PenLineTo(40, 20);
  // A line leaves out its end point, so 5 to 40 is 35 pixels. The band is five rows high and would
  // also count the extra rows of a thicker pen.
  EXPECT_EQ(InkIn(0, 8, kSize, 13), 35);
  EXPECT_EQ(InkIn(0, 18, kSize, 23), 35);
  SetPenSize(2, 5);  // a pen 5 wide
  PenMoveTo(5, 40);
  PenLineTo(40, 40);
  // Rows are counted at x = 20, away from the line's ends, so their shape does not affect the
  // width.
  int rows = 0;
  for (int y = 30; y < 50; ++y)
    rows += Ink(20, y) ? 1 : 0;
  EXPECT_EQ(rows, 5);
}

// The counter goes -1, -2, -1, 0 and the pen draws only once it is back at 0, so each PenOff needs
// its own PenOn.
TEST_F(PenTest, VisibilityCountsNest) {
  PenOff();
  PenOff();
  PenOn();
  EXPECT_EQ(CurrentPort()->penVisible, -1);
  PenMoveTo(5, 5);
  PenLineTo(30, 5);
  EXPECT_EQ(InkCount(), 0);
  PenOn();
  EXPECT_EQ(CurrentPort()->penVisible, 0);
  PenMoveTo(5, 5);
  PenLineTo(30, 5);
  EXPECT_EQ(InkCount(), 25);
}

TEST_F(PenTest, PatternNamesTheDevicePen) {
  SetPenPattern(MakePatternName("GRAY"));
  EXPECT_STREQ(CurrentPort()->penPattern.name, "GRAY");
  UseLinePattern(102);  // dotted
  EXPECT_STREQ(CurrentPort()->penPattern.name, "DOT");
  PenMoveTo(0, 5);
  PenLineTo(40, 5);
  int dots = InkIn(0, 5, 40, 6);
  EXPECT_GT(dots, 0);
  EXPECT_LT(dots, 40);
  // The stored name and the pen in the device part ways here: the port still says DOT, yet the
  // next line leaves no ink.
  UseLinePattern(0);  // no pen: the pattern stays
  EXPECT_STREQ(CurrentPort()->penPattern.name, "DOT");
  PenMoveTo(0, 10);
  PenLineTo(40, 10);
  EXPECT_EQ(InkIn(0, 9, 40, 12), 0);
  UseLinePattern(13);
  EXPECT_STREQ(CurrentPort()->penPattern.name, "WHITE");
}

TEST_F(PenTest, SaveAndRestore) {
  SetPenSize(4, 4);
  SetPenMode(PEN_XOR);
  SetPenPattern(MakePatternName("DASH"));
  PenMoveTo(7, 9);
  PenState saved;
  // The state has to be saved before ResetPen, which replaces the size and mode checked below.
  SavePen(&saved);
  ResetPen();
  EXPECT_EQ(CurrentPort()->penSize.h, 0);
  EXPECT_EQ(CurrentPort()->penMode, PEN_COPY);
  RestorePen(saved);
  EXPECT_EQ(CurrentPort()->penSize.h, 4);
  EXPECT_EQ(CurrentPort()->penMode, PEN_XOR);
  EXPECT_STREQ(CurrentPort()->penPattern.name, "DASH");
  EXPECT_EQ(CurrentPort()->penLocation.h, 7);
  EXPECT_EQ(CurrentPort()->penLocation.v, 9);
}

TEST_F(PenTest, PenModesSetTheRasterOperation) {
  // Black ink in the feedback mode inverts; drawn again it restores.
  UseFillPattern(1);
  PaintRectShape({0, 0, 64, 10});  // left part black
  ResetPen();
  SetPenMode(PEN_XOR);
  PenMoveTo(0, 30);
  PenLineTo(20, 30);
  // The black part covers columns 0 to 8, so x = 3 lies on black and x = 15 on white. One pass
  // turns each into its opposite and the second pass turns them back.
  EXPECT_FALSE(Ink(3, 30));
  EXPECT_TRUE(Ink(15, 30));
  PenMoveTo(0, 30);
  PenLineTo(20, 30);
  EXPECT_TRUE(Ink(3, 30));
  EXPECT_FALSE(Ink(15, 30));
  // PEN_INVERT: black ink clears to white.
  SetPenMode(PEN_INVERT);
  // Unlike the feedback mode, the result does not depend on what was there: both the black and the
  // white part end up white.
  PenMoveTo(0, 40);
  PenLineTo(20, 40);
  EXPECT_FALSE(Ink(3, 40));
  EXPECT_FALSE(Ink(15, 40));
}

TEST_F(ShapeTest, FrameRectCoversLeftAndTopNotRightAndBottom) {
  FrameRectShape({10, 10, 20, 30});
  EXPECT_TRUE(Ink(10, 10));
  EXPECT_TRUE(Ink(29, 10));
  EXPECT_TRUE(Ink(10, 19));
  EXPECT_TRUE(Ink(29, 19));
  EXPECT_FALSE(Ink(30, 10));
  EXPECT_FALSE(Ink(10, 20));
  EXPECT_FALSE(Ink(15, 15));  // the empty brush
  // Two full rows of 20, and two columns of 10 less the corners already counted, make 56 pixels.
  EXPECT_EQ(InkCount(), 2 * 20 + 2 * 8);
}

TEST_F(ShapeTest, PaintRectFillsWithTheEmptyPen) {
  UseFillPattern(1);
  PaintRectShape({10, 10, 20, 20});
  EXPECT_TRUE(Ink(10, 10));
  EXPECT_TRUE(Ink(18, 18));
  EXPECT_FALSE(Ink(19, 15));
  EXPECT_FALSE(Ink(15, 19));
  // The frame above reaches pixel 29 of an edge at 30, but a fill with an empty pen stops one
  // pixel earlier, giving 9 x 9.
  EXPECT_EQ(InkCount(), 81);
}

TEST_F(ShapeTest, FillPatternsGiveStockGreysAndHatches) {
  UseFillPattern(4);  // grey
  PaintRectShape({0, 0, 8, 8});
  EXPECT_EQ(Pixel(2, 2), 0x808080u);
  UseFillPattern(10);  // light grey
  PaintRectShape({0, 10, 8, 18});
  EXPECT_EQ(Pixel(12, 2), 0xC0C0C0u);
}

TEST_F(ShapeTest, VertxIsACrossHatchVertAVerticalOne) {
  // Counts the rows that are inked without a gap. Only a hatch with horizontal lines produces one;
  // vertical lines alone ink every row in part. The width is 31 because a 32-unit fill leaves its
  // last column blank.
  auto fullRows = [&](int left) {
    int rows = 0;
    for (int y = 0; y < 31; ++y)
      rows += InkIn(left, y, left + 31, y + 1) == 31 ? 1 : 0;
    return rows;
  };
  FillRectShape({0, 0, 32, 32}, MakePatternName("VERT"));
  FillRectShape({0, 32, 32, 64}, MakePatternName("VERTX"));
  EXPECT_GT(InkIn(0, 0, 31, 31), 0);
  EXPECT_EQ(fullRows(0), 0);
  EXPECT_GT(fullRows(32), 0);
}

TEST_F(ShapeTest, EraseUsesTheWindowColourAndWidensZeroExtents) {
  UseFillPattern(1);
  // One unit more than the bitmap, since the fill would otherwise leave the last row and column
  // white.
  PaintRectShape({0, 0, kSize + 1, kSize + 1});
  EraseRectShape({5, 5, 15, 15});
  EXPECT_FALSE(Ink(5, 5));
  // Erasing includes its last row and column, which PaintRectShape does not.
  EXPECT_FALSE(Ink(14, 14));
  EXPECT_TRUE(Ink(15, 15));
  EXPECT_TRUE(Ink(4, 5));
  // A zero width erases one unit either side of the line.
  EraseRectShape({30, 40, 40, 40});
  // A line at 40 is widened to the range 39 to 41, which clears pixel columns 39 and 40.
  EXPECT_FALSE(Ink(39, 30));
  EXPECT_FALSE(Ink(40, 39));
  EXPECT_TRUE(Ink(41, 35));
  EXPECT_TRUE(Ink(38, 35));
  windowColor = RgbColor(128, 0, 0);  // the red level decides the grey
  EraseRectShape({50, 50, 55, 55});
  // Red 128 with green and blue at 0 gives the grey 0x80 in all three channels.
  EXPECT_EQ(Pixel(52, 52), 0x808080u);
  // The window colour is a global, so the test puts white back itself.
  windowColor = COLOR_WHITE;
}

TEST_F(ShapeTest, EraseDoesNothingWhilePrinting) {
  UseFillPattern(1);
  PaintRectShape({0, 0, kSize + 1, kSize + 1});
  std::vector<uint32_t> before = Snapshot();
  printing = true;
  EraseRectShape({5, 5, 15, 15});
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShapeTest, InvertRect) {
  InvertRectShape({0, 0, 4, 4});
  // Inverting covers the whole 4 x 4 area, without the row and column a fill omits.
  EXPECT_EQ(InkCount(), 16);
  InvertRectShape({0, 0, 4, 4});
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ShapeTest, RoundRectCornersAreFiveLarger) {
  DcHandle ref = CreateBitmapDc(kSize, kSize);
  // The reference asks for corners of 6 + 5 = 11 and 4 + 5 = 9. These calls take left, top, right,
  // bottom, so the Rect {10, 10, 40, 50} appears here as 10, 10, 50, 40.
  DrawRoundRect(ref, 10, 10, 50, 40, 11, 9);
  DcHandle plain = CreateBitmapDc(kSize, kSize);
  DrawRoundRect(plain, 10, 10, 50, 40, 6, 4);
  FrameRoundRectShape({10, 10, 40, 50}, 6, 4);
  // The brush of a frame is empty; the reference contexts use their white brush.
  EXPECT_EQ(Snapshot(), Snapshot(ref));
  // If the five extra units made no visible difference, the equality before this would prove
  // nothing about them.
  EXPECT_NE(Snapshot(), Snapshot(plain));
  EXPECT_FALSE(Ink(10, 10));
  EXPECT_TRUE(Ink(30, 10));
  DeleteDc(ref);
  DeleteDc(plain);
}

TEST_F(ShapeTest, OvalsFrameAndPaint) {
  FrameOvalShape({10, 10, 30, 30});
  EXPECT_TRUE(Ink(20, 10));
  EXPECT_FALSE(Ink(20, 20));
  EXPECT_FALSE(Ink(10, 10));
  FillOvalShape({40, 40, 60, 60}, MakePatternName("BLACK"));
  EXPECT_TRUE(Ink(50, 50));
  EXPECT_FALSE(Ink(40, 40));
}

TEST_F(ShapeTest, FrameArcDrawsExactlyOneQuarter) {
  // Quadrants of the rectangle (10, 10, 50, 50) around its centre (30, 30).
  struct Case {
    int16_t start, extent;
    int quadrant;  // 0 upper right, 1 lower right, 2 lower left, 3 upper left, -1 none
  } cases[] = {
      {0, 90, 0},  {90, 90, 1},  {180, 90, 2},  {270, 90, 3}, {90, -90, 0},
      {0, -90, 3}, {45, 90, -1}, {30, 500, -1}, {180, 10, 2},
  };
  for (const Case& c : cases) {
    Clear();
    ResetPen();
    FrameArcShape({10, 10, 50, 50}, c.start, c.extent);
    // A band of 3 pixels around the centre lines belongs to no quadrant.
    int ink[4] = {InkIn(33, 0, kSize, 27), InkIn(33, 33, kSize, kSize), InkIn(0, 33, 27, kSize),
                  InkIn(0, 0, 27, 27)};
    // The other three quadrants are checked too, so an arc that spills over fails as well as one
    // in the wrong place.
    for (int q = 0; q < 4; ++q) {
      if (q == c.quadrant) {
        EXPECT_GT(ink[q], 10) << c.start << "," << c.extent << " quadrant " << q;
      } else {
        EXPECT_EQ(ink[q], 0) << c.start << "," << c.extent << " quadrant " << q;
      }
    }
  }
}

TEST_F(ShapeTest, PaintArcDrawsNothingVisible) {
  UseFillPattern(1);
  PaintArcShape({10, 10, 50, 50}, 0, 90);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ShapeTest, ClosedPolygonsCloseOpenOnesDoNot) {
  auto record = [](bool closed) {
    Handle poly = PolyOpen();
    PenMoveTo(10, 10);
    PenLineTo(40, 10);
    PenLineTo(40, 40);
    // A polygon counts as closed when its last vertex repeats the first.
    if (closed) PenLineTo(10, 10);
    PolyClose();
    return poly;
  };
  Handle open = record(false), closed = record(true);
  FramePolyShape(open);
  EXPECT_TRUE(Ink(40, 20));
  // (25, 25) lies on the diagonal between (40, 40) and (10, 10), the edge that only the closed
  // polygon has.
  EXPECT_FALSE(Ink(25, 25));  // no closing edge
  Clear();
  ResetPen();
  FramePolyShape(closed);
  EXPECT_TRUE(Ink(25, 25));
  EXPECT_FALSE(Ink(35, 15));  // the empty brush
  Clear();
  UseFillPattern(1);
  PaintPolyShape(open);
  // Painting fills the area even though the outline was never closed.
  EXPECT_TRUE(Ink(35, 20));
  PolyKill(open);
  PolyKill(closed);
}

TEST_F(ShapeTest, ShapeListDrawnTwiceInXorRestores) {
  UseFillPattern(1);
  // Rows from 30 down are black, so the shapes that follow fall partly on white and partly on
  // black.
  PaintRectShape({30, 0, kSize + 1, kSize + 1});  // the lower half black
  Handle poly = PolyOpen();
  PenMoveTo(5, 5);
  PenLineTo(20, 5);
  PenLineTo(12, 25);
  PenLineTo(5, 5);
  PolyClose();

  ResetPen();
  ShapeListReset();
  ShapeListBegin();
  FrameRectShape({20, 20, 40, 40});
  FrameOvalShape({25, 45, 45, 60});
  FrameRoundRectShape({2, 30, 20, 60}, 4, 4);
  FramePolyShape(poly);
  PenMoveTo(2, 50);
  PenLineTo(60, 58);
  ShapeListEnd();
  EXPECT_EQ(InkIn(0, 0, kSize, 30), 0);  // recording draws nothing
  // This is the index of the last entry. The rectangle, oval, round rectangle, polygon and line
  // take 0 to 4, and the pen move takes none.
  EXPECT_EQ(shapeList.last, 4);

  std::vector<uint32_t> before = Snapshot();
  // The mode is set after recording has ended, so a replay uses the pen mode of the moment it
  // draws.
  SetPenMode(PEN_XOR);
  ShapeListDraw();
  EXPECT_NE(Snapshot(), before);
  EXPECT_TRUE(Ink(20, 20));   // the rectangle on white
  EXPECT_FALSE(Ink(20, 35));  // ... and inverted on black
  // XOR is its own inverse, so a second identical replay brings back each pixel.
  ShapeListDraw();
  EXPECT_EQ(Snapshot(), before);

  // The move is 3 right and 1 down, which takes the rectangle's corner from (20, 20) to (23, 21).
  ShapeListMove(3, 1);
  ShapeListDraw();
  EXPECT_TRUE(Ink(23, 21));
  EXPECT_FALSE(Ink(20, 20));
  ShapeListDraw();
  EXPECT_EQ(Snapshot(), before);
  // The stored polygon copy is moved back after each replay.
  auto* copy = static_cast<PolyRecord*>(HandleAddress(shapeList.entries[3].poly));
  EXPECT_EQ(copy->points[0].x, 5);
  PolyKill(poly);
}

}  // namespace
