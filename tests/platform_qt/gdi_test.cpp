// Coverage of each figure against masks drawn by hand from the device rules: a
// one-pixel outline covers its rectangle's left column and top row up to, not
// including, the right column and bottom row; wide pens are squares centred on
// that outline; a figure without a pen is one column and one row smaller; lines
// leave out their end point.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi.h"
#include "tests/platform_qt/draw_support.h"

namespace {

using drawtest::Ascii;

// RunCase turns each kind into a stock brush. In the masks a black fill reads as '#', like the
// outline, and a grey one as 'o', so cases that must tell fill from outline use grey.
enum BrushKind { kNoBrush, kBlackBrush, kGreyBrush };

// One picture test. The draw callback gets a context whose pen and brush are already selected, so
// it issues only the drawing calls.
struct FigureCase {
  const char* name;
  int penWidth;  // -1: the empty pen
  BrushKind brush;
  std::function<void(DcHandle)> draw;
  std::vector<std::string> expected;  // 12 x 10; missing rows are white
};

// Draws the case on a fresh image and compares the whole picture, so stray ink anywhere fails as
// well as missing ink. The ASSERT leaves only this function; the calling loop goes on to the next
// case.
void RunCase(const FigureCase& c) {
  DcHandle dc = CreateBitmapDc(12, 10);
  ASSERT_NE(dc, 0);
  GdiObject pen = c.penWidth < 0
                      ? GetStockObject(STOCK_NULL_PEN)
                      : CreatePen(PEN_STYLE_SOLID, static_cast<int16_t>(c.penWidth), COLOR_BLACK);
  GdiObject brush = GetStockObject(c.brush == kNoBrush      ? STOCK_NULL_BRUSH
                                   : c.brush == kBlackBrush ? STOCK_BLACK_BRUSH
                                                            : STOCK_GRAY_BRUSH);
  GdiObject oldPen = SelectObject(dc, pen);
  SelectObject(dc, brush);
  c.draw(dc);
  // The masks stop at their last inked row. Padding them to ten rows of twelve dots makes the rows
  // below count as "must stay white"; an empty list therefore demands a blank image.
  std::vector<std::string> want = c.expected;
  want.resize(10, std::string(12, '.'));
  EXPECT_EQ(Ascii(dc), want) << c.name;
  // The context must let go of the pen before the pen is deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteDc(dc);
}

// The table is built on the first call and then shared. For scale: the rectangle 2,2,8,6 covers
// columns 2..7 and rows 2..5 with a one-pixel pen, but columns 2..6 and rows 2..4 without one. A
// 4-pixel pen reaches two pixels before its position and one after, so the outline of 2,2,10,9
// (columns 2..9, rows 2..8) grows to columns 0..10 and rows 0..9, leaving 4..6 by 4..5 for the
// brush.
const std::vector<FigureCase>& Cases() {
  static const std::vector<FigureCase> cases = {
      {"rectangle, 1-pixel pen",
       1,
       kNoBrush,
       [](DcHandle dc) { DrawRectangle(dc, 2, 2, 8, 6); },
       {"............", "............", "..######....", "..#....#....", "..#....#....",
        "..######...."}},
      {"rectangle, 1-pixel pen and brush",
       1,
       kGreyBrush,
       [](DcHandle dc) { DrawRectangle(dc, 2, 2, 8, 6); },
       {"............", "............", "..######....", "..#oooo#....", "..#oooo#....",
        "..######...."}},
      {"rectangle, empty pen",
       -1,
       kBlackBrush,
       [](DcHandle dc) { DrawRectangle(dc, 2, 2, 8, 6); },
       {"............", "............", "..#####.....", "..#####.....", "..#####....."}},
      {"rectangle, 4-pixel pen and brush",
       4,
       kGreyBrush,
       [](DcHandle dc) { DrawRectangle(dc, 2, 2, 10, 9); },
       {"###########.", "###########.", "###########.", "###########.", "####ooo####.",
        "####ooo####.", "###########.", "###########.", "###########.", "###########."}},
      {"ellipse, 1-pixel pen",
       1,
       kNoBrush,
       [](DcHandle dc) { DrawEllipse(dc, 1, 1, 6, 6); },
       {"............", "..###.......", ".#...#......", ".#...#......", ".#...#......",
        "..###......."}},
      {"ellipse, 1-pixel pen and brush",
       1,
       kGreyBrush,
       [](DcHandle dc) { DrawEllipse(dc, 1, 1, 6, 6); },
       {"............", "..###.......", ".#ooo#......", ".#ooo#......", ".#ooo#......",
        "..###......."}},
      {"ellipse, empty pen",
       -1,
       kBlackBrush,
       [](DcHandle dc) { DrawEllipse(dc, 0, 0, 6, 6); },
       {".###........", "#####.......", "#####.......", "#####.......", ".###........"}},
      {"rounded rectangle, 1-pixel pen",
       1,
       kNoBrush,
       [](DcHandle dc) { DrawRoundRect(dc, 0, 0, 8, 6, 4, 4); },
       {".######.....", "#......#....", "#......#....", "#......#....", "#......#....",
        ".######....."}},
      {"rounded rectangle, empty pen",
       -1,
       kBlackBrush,
       [](DcHandle dc) { DrawRoundRect(dc, 0, 0, 9, 7, 4, 4); },
       {".######.....", "########....", "########....", "########....", "########....",
        ".######....."}},
      {"line without its end point",
       1,
       kNoBrush,
       [](DcHandle dc) {
         // One pixel per column, 1 to 6, with y rounded from 1 + (x - 1) / 3: row 1 for x = 1 and
         // 2, row 2 for 3 to 5, row 3 for 6. Column 7 belongs to the end point.
         MoveTo(dc, 1, 1);
         LineTo(dc, 7, 3);
       },
       {"............", ".##.........", "...###......", "......#....."}},
      {"line, 4-pixel pen",
       4,
       kNoBrush,
       [](DcHandle dc) {
         // The end point is left out before the pen is widened: positions 2..7 give columns 0..8,
         // where including 8 would add column 9.
         MoveTo(dc, 2, 5);
         LineTo(dc, 8, 5);
       },
       {"............", "............", "............", "#########...", "#########...",
        "#########...", "#########..."}},
      {"zero-length line, 4-pixel pen: the pen's square",
       4,
       kNoBrush,
       [](DcHandle dc) {
         // Unlike the one-pixel pen below, a wide pen still leaves its mark at the start: columns
         // and rows 3..6 around (5, 5).
         MoveTo(dc, 5, 5);
         LineTo(dc, 5, 5);
       },
       {"............", "............", "............", "...####.....", "...####.....",
        "...####.....", "...####....."}},
      {"zero-length line, 1-pixel pen: nothing",
       1,
       kNoBrush,
       [](DcHandle dc) {
         MoveTo(dc, 5, 5);
         LineTo(dc, 5, 5);
       },
       {}},
      {"polyline: joints once, last point left out",
       1,
       kNoBrush,
       [](DcHandle dc) {
         // The corner (5, 1) is the left-out end of the first segment and the start of the second,
         // so it is drawn by the second alone. The last segment stops at row 3.
         DevPoint p[] = {{1, 1}, {5, 1}, {5, 4}};
         DrawPolyline(dc, p, 3);
       },
       {"............", ".#####......", ".....#......", ".....#......"}},
      {"polygon, empty pen: centres inside",
       -1,
       kBlackBrush,
       [](DcHandle dc) {
         // The centre of pixel (x, y) is inside when x + y + 1 < 8, so row y holds 7 - y pixels.
         // Centres exactly on the slanted side, where x + y = 7, stay out.
         DevPoint p[] = {{0, 0}, {8, 0}, {0, 8}};
         DrawPolygon(dc, p, 3);
       },
       {"#######.....", "######......", "#####.......", "####........", "###.........",
        "##..........", "#..........."}},
      {"polygon, 1-pixel pen and brush",
       1,
       kGreyBrush,
       [](DcHandle dc) {
         // The last point joins back to the first without being repeated. Unlike a rectangle's
         // right and bottom edges, the polygon's column 5 and row 5 are drawn, because they pass
         // through its own points.
         DevPoint p[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
         DrawPolygon(dc, p, 4);
       },
       {"............", ".#####......", ".#ooo#......", ".#ooo#......", ".#ooo#......",
        ".#####......"}},
  };
  return cases;
}

TEST(Coverage, FiguresMatchTheDeviceRules) {
  for (const FigureCase& c : Cases())
    RunCase(c);
}

// The pixels of a context that are not white.
std::vector<std::pair<int, int>> Inked(DcHandle dc, int w, int h) {
  std::vector<std::pair<int, int>> out;
  // Pixels come out row by row, left to right. The quarter arc test compares such lists directly
  // and depends on this order.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (drawtest::Pixel(dc, x, y) != 0xFFFFFFFF) out.emplace_back(x, y);
    }
  }
  return out;
}

// An ellipse filled without a pen covers, in its box made one column and one row
// smaller, the pixels whose centres lie strictly inside the ellipse that touches the
// box's sides: (2x - cx)^2 / w^2 + (2y - cy)^2 / h^2 < 1 in doubled coordinates. The
// rule is checked in exact integers, also for boxes far larger than the image, where
// only an edge shows.
TEST(Coverage, EllipseFillsFollowTheCentreRuleAtEverySize) {
  struct Box {
    int16_t l, t, r, b;
  };
  // The boxes run from a single covered pixel (0,0,2,2 shrinks to 1 x 1) to the limits of the
  // 16-bit coordinates, with several that cross the image by only one edge.
  const Box boxes[] = {
      {0, 0, 2, 2},           {3, 4, 9, 6},
      {1, 1, 40, 61},         {-7, 5, 30, 9},
      {2, -30, 9, 90},        {-32000, 0, 32000, 30000},
      {0, -20000, 47, 20000}, {-31000, -31000, 31000, 31000},
      {-32768, 3, 32767, 90}, {5, -32768, 57, 32767},
  };
  constexpr int kW = 64, kH = 64;
  for (const Box& box : boxes) {
    SCOPED_TRACE(testing::Message() << box.l << "," << box.t << "," << box.r << "," << box.b);
    DcHandle dc = CreateBitmapDc(kW, kH);
    SelectObject(dc, GetStockObject(STOCK_NULL_PEN));
    SelectObject(dc, GetStockObject(STOCK_BLACK_BRUSH));
    DrawEllipse(dc, box.l, box.t, box.r, box.b);
    const long long l = box.l, t = box.t, r = box.r - 1, b = box.b - 1;  // without a pen
    // In doubled coordinates a pixel's centre is 2x + 1 and the ellipse's is l + r; moving the 1
    // across gives cx = l + r - 1. The products need 128 bits: for the box of +-31000, w * w * h *
    // h is about 1.5e19, beyond a signed 64-bit integer.
    const __int128 w = r - l, h = b - t, cx = l + r - 1, cy = t + b - 1;
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const __int128 dx = 2 * x - cx, dy = 2 * y - cy;
        const bool in =
            x >= l && x < r && y >= t && y < b && dx * dx * h * h + dy * dy * w * w < w * w * h * h;
        const bool black = drawtest::Pixel(dc, x, y) == 0xFF000000u;
        // The counter moves only on a mismatch, so each box reports at most its first three wrong
        // pixels instead of flooding the log.
        if (in != black && wrong++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
    DeleteDc(dc);
  }
}

// The full ellipse serves as the reference, so this test checks only where arcs start and stop,
// not the shape of the outline. The outline spans columns 2..20 and rows 3..15, hence the centre
// (11, 9).
TEST(Coverage, QuarterArcsAreTheQuartersOfTheEllipseOutline) {
  DcHandle full = CreateBitmapDc(24, 20);
  SelectObject(full, GetStockObject(STOCK_NULL_BRUSH));
  DrawEllipse(full, 2, 3, 21, 16);  // centre pixel (11, 9)
  auto outline = Inked(full, 24, 20);
  // Counter-clockwise from 3 o'clock to 12 o'clock: the upper right quarter, and so on.
  struct Quarter {
    int16_t x1, y1, x2, y2;
    std::function<bool(int, int)> in;
  };
  // Each quarter includes the axis pixels at both of its ends, so neighbouring quarters share one,
  // such as (11, 3). The point (21, 9) lies one column beyond the outline: it gives the direction
  // from the centre.
  const Quarter quarters[] = {
      {21, 9, 11, 3, [](int x, int y) { return x >= 11 && y <= 9; }},
      {11, 3, 2, 9, [](int x, int y) { return x <= 11 && y <= 9; }},
      {2, 9, 11, 16, [](int x, int y) { return x <= 11 && y >= 9; }},
      {11, 16, 21, 9, [](int x, int y) { return x >= 11 && y >= 9; }},
  };
  for (const Quarter& q : quarters) {
    DcHandle dc = CreateBitmapDc(24, 20);
    DrawArc(dc, 2, 3, 21, 16, q.x1, q.y1, q.x2, q.y2);
    std::vector<std::pair<int, int>> want;
    // Filtering keeps the row order of the outline, so the result can be compared with Inked as it
    // stands.
    for (auto p : outline) {
      if (q.in(p.first, p.second)) want.push_back(p);
    }
    EXPECT_EQ(Inked(dc, 24, 20), want);
    DeleteDc(dc);
  }
  DeleteDc(full);
}

TEST(Coverage, PieAndChordStayInsideTheirEllipseAndSide) {
  DcHandle dc = CreateBitmapDc(24, 24);
  SelectObject(dc, GetStockObject(STOCK_GRAY_BRUSH));
  // The ellipse covers columns and rows 2..20. The arc runs counter-clockwise from 3 o'clock to 12
  // o'clock; swapping the two points would select the other three quarters.
  DrawPie(dc, 2, 2, 21, 21, 21, 11, 11, 2);  // upper right quarter, centre (11, 11)
  for (auto [x, y] : Inked(dc, 24, 24)) {
    EXPECT_TRUE(x >= 11 && y <= 11) << x << "," << y;
  }
  EXPECT_EQ(drawtest::Pixel(dc, 11, 11), 0xFF000000u);  // the radii meet in the centre
  EXPECT_EQ(drawtest::Pixel(dc, 14, 8), 0xFF808080u);   // inside is filled
  DcHandle chord = CreateBitmapDc(24, 24);
  SelectObject(chord, GetStockObject(STOCK_GRAY_BRUSH));
  // The same arc closed by a straight line from (20, 11) to (11, 2). Both ends have x - y = 9, and
  // the centre, at 0, falls on the far side and must stay white.
  DrawChord(chord, 2, 2, 21, 21, 21, 11, 11, 2);
  for (auto [x, y] : Inked(chord, 24, 24)) {
    EXPECT_GE(x - y, 9) << x << "," << y;  // on the arc's side of the chord x - y = 9
  }
  EXPECT_EQ(drawtest::Pixel(chord, 11, 11), 0xFFFFFFFFu);
  DeleteDc(dc);
  DeleteDc(chord);
}

TEST(Dashes, GapsTakeTheBackgroundWhenOpaqueAndThePhaseRunsOn) {
  struct Case {
    int16_t mode;
    const char* row;
  };
  // A dot is three pixels on and three off. Opaque gaps take the red background colour, 'r';
  // transparent ones leave the white image.
  const Case cases[] = {{BK_OPAQUE, "###rrr###rrr"}, {BK_TRANSPARENT, "###...###..."}};
  for (const Case& c : cases) {
    // One line, two line-to calls and a polyline through the same points agree.
    for (int way = 0; way < 3; ++way) {
      DcHandle dc = CreateBitmapDc(12, 3);
      GdiObject pen = CreatePen(PEN_STYLE_DOT, 1, COLOR_BLACK);
      GdiObject old = SelectObject(dc, pen);
      SetBkMode(dc, c.mode);
      SetBkColor(dc, RgbColor(255, 0, 0));
      if (way == 0) {
        MoveTo(dc, 0, 1);
        LineTo(dc, 12, 1);
      } else if (way == 1) {
        MoveTo(dc, 0, 1);
        LineTo(dc, 4, 1);
        // The joint at column 4 falls inside the gap 3..5. A pattern that restarted here would
        // blacken columns 4..6, so equal rows show that the phase carries over from one call to
        // the next.
        LineTo(dc, 12, 1);
      } else {
        DevPoint p[] = {{0, 1}, {4, 1}, {12, 1}};
        DrawPolyline(dc, p, 3);
      }
      EXPECT_EQ(Ascii(dc)[1], c.row) << "mode " << c.mode << " way " << way;
      SelectObject(dc, old);
      DeleteObject(pen);
      DeleteDc(dc);
    }
  }
}

// Both rows must be unbroken although the style is dashed. A 2-pixel pen at y = 3 covers rows 2
// and 3.
TEST(Dashes, StyledPensWiderThanOnePixelAreSolid) {
  DcHandle dc = CreateBitmapDc(12, 6);
  GdiObject pen = CreatePen(PEN_STYLE_DASH, 2, COLOR_BLACK);
  GdiObject old = SelectObject(dc, pen);
  MoveTo(dc, 0, 3);
  LineTo(dc, 12, 3);
  EXPECT_EQ(Ascii(dc)[2], "############");
  EXPECT_EQ(Ascii(dc)[3], "############");
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDc(dc);
}

// States the pattern as a function of device coordinates alone, independent of the figure being
// filled. Expects x and y of zero or more. A negative x - y is harmless, since the remainder of a
// multiple of 8 is 0 whatever its sign.
bool ExpectedHatch(int hatch, int x, int y) {
  int u = x % 8, v = y % 8;
  switch (hatch) {
    case HATCH_HORIZONTAL:
      return v == 0;
    case HATCH_VERTICAL:
      return u == 0;
    case HATCH_FDIAGONAL:
      return (x - y) % 8 == 0;  // "\": down to the right
    case HATCH_BDIAGONAL:
      return (x + y) % 8 == 7;  // "/": up to the right
    case HATCH_CROSS:
      return u == 0 || v == 0;
    // HATCH_DIAGCROSS, the union of the two diagonals.
    default:
      return (x - y) % 8 == 0 || (x + y) % 8 == 7;
  }
}

TEST(Hatches, AlignToTheDeviceOriginWithOpaqueOrUntouchedGaps) {
  for (int16_t hatch = HATCH_HORIZONTAL; hatch <= HATCH_DIAGCROSS; ++hatch) {
    for (int16_t mode : {BK_OPAQUE, BK_TRANSPARENT}) {
      DcHandle dc = CreateBitmapDc(24, 24);
      GdiObject red = CreateSolidBrush(RgbColor(255, 0, 0));
      GdiObject hb = CreateHatchBrush(hatch, COLOR_BLACK);
      // The red ground tells the two kinds of gap apart: white where the background was painted,
      // still red where nothing was.
      FillRectWith(dc, 0, 0, 24, 24, red);
      SetBkMode(dc, mode);
      SetBkColor(dc, COLOR_WHITE);
      // Two figures at odd offsets share one pattern grid.
      SelectObject(dc, GetStockObject(STOCK_NULL_PEN));
      SelectObject(dc, hb);
      DrawRectangle(dc, 3, 5, 13, 20);
      DrawRectangle(dc, 13, 1, 23, 11);
      // Puts stock objects back so that the hatch brush is no longer selected when it is deleted.
      SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
      SelectObject(dc, GetStockObject(STOCK_BLACK_PEN));
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
          // Without a pen each rectangle loses its right column and bottom row, so column 12
          // between the two figures stays red.
          bool inside =
              (x >= 3 && x < 12 && y >= 5 && y < 19) || (x >= 13 && x < 22 && y >= 1 && y < 10);
          uint32_t want = !inside                      ? 0xFFFF0000u
                          : ExpectedHatch(hatch, x, y) ? 0xFF000000u
                          : mode == BK_OPAQUE          ? 0xFFFFFFFFu
                                                       : 0xFFFF0000u;
          // ASSERT ends the whole test at the first wrong pixel; later hatches and modes are then
          // not tried.
          ASSERT_EQ(drawtest::Pixel(dc, x, y), want)
              << "hatch " << hatch << " at " << x << "," << y;
        }
      }
      DeleteObject(red);
      DeleteObject(hb);
      DeleteDc(dc);
    }
  }
}

TEST(RasterOps, EveryBinaryOperationIsBitwiseOnTheColour) {
  // Within each byte D and P show all four pairings of a 0 or 1 bit, so the sixteen operations
  // give sixteen different results. For example, D ^ P is 0x33AAAA.
  const uint32_t D = 0x3C5AA5, P = 0x0FF00F;  // as 0xRRGGBB
  // Indexed by the operation's code, which starts at 1; entry 0 is only a filler. The masks clear
  // the top byte that ~ would set.
  const uint32_t expected[17] = {
      0,
      0x000000,             // black
      ~(D | P) & 0xFFFFFF,  // not merge pen
      D & ~P & 0xFFFFFF,    // mask not pen
      ~P & 0xFFFFFF,        // not copy pen
      P & ~D & 0xFFFFFF,    // mask pen not
      ~D & 0xFFFFFF,        // not
      D ^ P,                // xor pen
      ~(D & P) & 0xFFFFFF,  // not mask pen
      D & P,                // mask pen
      ~(D ^ P) & 0xFFFFFF,  // not xor pen
      D,                    // nop
      (D | ~P) & 0xFFFFFF,  // merge not pen
      P,                    // copy pen
      (P | ~D) & 0xFFFFFF,  // merge pen not
      D | P,                // merge pen
      0xFFFFFF,             // white
  };
  auto color = [](uint32_t rgb) {
    return RgbColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb));
  };
  for (int16_t rop = ROP2_BLACK; rop <= ROP2_WHITE; ++rop) {
    DcHandle dc = CreateBitmapDc(4, 4);
    GdiObject d = CreateSolidBrush(color(D));
    GdiObject p = CreateSolidBrush(color(P));
    FillRectWith(dc, 0, 0, 4, 4, d);
    SelectObject(dc, GetStockObject(STOCK_NULL_PEN));
    GdiObject old = SelectObject(dc, p);
    SetRop2(dc, rop);
    DrawRectangle(dc, 0, 0, 3, 3);  // covers (0..1, 0..1)
    // The alpha byte must stay FF under every operation, even ROP2_BLACK, whose colour is 0.
    EXPECT_EQ(drawtest::Pixel(dc, 1, 1), 0xFF000000u | expected[rop]) << "rop " << rop;
    EXPECT_EQ(drawtest::Pixel(dc, 2, 2), 0xFF000000u | D) << "rop " << rop;
    SelectObject(dc, old);
    DeleteObject(d);
    DeleteObject(p);
    DeleteDc(dc);
  }
}

TEST(RasterOps, PatternBlockTransfersAndInversion) {
  const uint32_t D = 0x3C5AA5;
  struct Case {
    uint32_t rop3;
    uint32_t want;
  };
  // The brush is grey, so the first two results depend on it, as in D ^ 0x808080 = 0xBCDA25. The
  // last three must come out the same whatever brush is selected.
  const Case cases[] = {{ROP3_PATCOPY, 0x808080},
                        {ROP3_PATINVERT, D ^ 0x808080},
                        {ROP3_DSTINVERT, ~D & 0xFFFFFF},
                        {ROP3_BLACKNESS, 0},
                        {ROP3_WHITENESS, 0xFFFFFF}};
  for (const Case& c : cases) {
    DcHandle dc = CreateBitmapDc(6, 6);
    GdiObject d = CreateSolidBrush(RgbColor(0x3C, 0x5A, 0xA5));
    FillRectWith(dc, 0, 0, 6, 6, d);
    SelectObject(dc, GetStockObject(STOCK_GRAY_BRUSH));
    // Takes a width and a height rather than a far corner, and loses no column or row: columns
    // 1..3 and rows 1..2 are covered, making (3, 2) the last pixel inside.
    PatBlt(dc, 1, 1, 3, 2, c.rop3);
    EXPECT_EQ(drawtest::Pixel(dc, 3, 2), 0xFF000000u | c.want) << std::hex << c.rop3;
    EXPECT_EQ(drawtest::Pixel(dc, 4, 2), 0xFF000000u | D);  // width 3 from 1: 1..3
    EXPECT_EQ(drawtest::Pixel(dc, 3, 3), 0xFF000000u | D);
    InvertRect(dc, 0, 0, 6, 6);
    // This corner was outside the block transfer, so it still held D before the inversion.
    EXPECT_EQ(drawtest::Pixel(dc, 5, 5), 0xFF000000u | (~D & 0xFFFFFF));
    DeleteObject(d);
    DeleteDc(dc);
  }
}

TEST(RasterOps, APolylineCoversEachJointOnce) {
  DcHandle dc = CreateBitmapDc(12, 12);
  // With a black pen this operation inverts the pixel: white turns black, and a second pass turns
  // it white again. A joint drawn by both of its segments would therefore vanish.
  SetRop2(dc, ROP2_NOTXORPEN);
  // The path stops one pixel short of its start. The end point (1, 2) is left out, so the last
  // segment ends at row 3 and cannot touch (1, 1) a second time.
  DevPoint p[] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}, {1, 2}};
  DrawPolyline(dc, p, 5);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{8, 1}, {8, 8}, {1, 8}, {1, 1}}) {
    EXPECT_EQ(drawtest::Pixel(dc, x, y), 0xFF000000u) << x << "," << y;
  }
  DeleteDc(dc);
}

}  // namespace
