// Connectors in a page window: straight ones with bends and arrowheads, curved
// ones as quarter arcs, hidden cross links, how near a point must be to hit one,
// their handles, and erasing their areas with their text boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A polygon handle through the points (h, v) given, in order.
Handle MakePoly(const std::vector<Point>& points) {
  Handle h = AllocHandle(POLY_HEADER_SIZE + 4 * static_cast<uint32_t>(points.size()));
  auto* poly = static_cast<PolyRecord*>(HandleAddress(h));
  poly->size = static_cast<uint16_t>(POLY_HEADER_SIZE + 4 * points.size());
  poly->bounds = {32767, 32767, -32768, -32768};
  for (size_t i = 0; i < points.size(); ++i) {
    poly->points[i] = {points[i].h, points[i].v};
    poly->bounds.top = std::min(poly->bounds.top, points[i].v);
    poly->bounds.left = std::min(poly->bounds.left, points[i].h);
    poly->bounds.bottom = std::max(poly->bounds.bottom, points[i].v);
    poly->bounds.right = std::max(poly->bounds.right, points[i].h);
  }
  return h;
}

Point P(int h, int v) {
  return {static_cast<int16_t>(v), static_cast<int16_t>(h)};
}

class ConnectorDrawTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  BlockNum Box(int x, int y, int w, int h) {
    return MakeTestNode(page_, TEMPLATE_BOX, x, y, w, h, FILL_NONE);
  }

  BlockNum NewConnector(int32_t shape, int width, int32_t fill) {
    BlockNum c = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
    SetBlockField(c, SEL_KIND, KIND_CONNECTOR);
    SetBlockField(c, SEL_SHAPE, shape);
    SetBlockField(c, SEL_LINE_PATTERN, LINE_SOLID);
    SetBlockField(c, SEL_LINE_THICKNESS, CoordFromInt(width));
    SetBlockField(c, SEL_PEN_MODE, PEN_COPY);
    SetBlockField(c, SEL_FILL_PATTERN, fill);
    SetBlockField(c, SEL_WIDTH, CoordFromInt(4));
    SetBlockField(c, SEL_HEIGHT, CoordFromInt(8));
    return c;
  }

  // From the right edge of a box at (-120, -50) along y = -50 to a bend at (0, -50),
  // then down to the top edge of a box at (0, 70): the path (-100, -50), (0, -50),
  // (0, 50). With an arrowhead (8 long, 4 either side) the line ends at its base
  // (0, 42), the tip at 50.
  BlockNum Straight(int width, bool arrow, int32_t fill = FILL_NONE) {
    BlockNum source = Box(-120, -50, 40, 20), dest = Box(0, 70, 20, 40);
    BlockNum c = NewConnector(SHAPE_STRAIGHT, width, fill);
    SetBlockField(c, SEL_ARROWS, arrow ? ARROWS_DEST : ARROWS_NONE);
    SetBlockField(c, SEL_SOURCE, source);
    SetBlockField(c, SEL_SOURCE_END, source);
    SetBlockField(c, SEL_DEST, dest);
    SetBlockField(c, SEL_DEST_END, dest);
    std::vector<Point> outline = {P(-100, -50), P(0, -50)};
    if (arrow) {
      for (Point p : {P(0, 42), P(4, 42), P(0, 50), P(-4, 42), P(0, 42)})
        outline.push_back(p);
    } else {
      outline.push_back(P(0, 50));
    }
    outline.push_back(P(0, -50));
    outline.push_back(P(-100, -50));
    SetBlockField(c, SEL_GEOMETRY, static_cast<int32_t>(MakePoly(outline)));
    Handle bends = AllocHandle(sizeof(ConnectorPoint));
    *static_cast<ConnectorPoint*>(HandleAddress(bends)) = {CoordFromInt(0), CoordFromInt(-50)};
    SetBlockField(c, SEL_GEOMETRY2, static_cast<int32_t>(bends));
    return c;
  }

  // A quarter of the circle of radius 100 round (0, 0), or a straight piece when
  // start and arc are both 0, with an arrowhead polygon near its end.
  BlockNum Curve(int16_t start, int8_t arc, const Rect& bounds = {-100, -100, 100, 100}) {
    BlockNum c = NewConnector(SHAPE_CURVE_SIDE, 1, FILL_BLACK);
    Handle h = AllocHandle(sizeof(CurveRecord));
    auto* curve = static_cast<CurveRecord*>(HandleAddress(h));
    std::memset(curve, 0, sizeof(CurveRecord));
    curve->destArrow = MakePoly({P(-30, 80), P(-10, 80), P(-20, 100), P(-30, 80)});
    curve->bounds = bounds;
    curve->startAngle = start;
    curve->arcAngle = arc;
    SetBlockField(c, SEL_GEOMETRY, static_cast<int32_t>(h));
    return c;
  }

  // A Curve Side connector from a box at (0, 120) to one at (120, 0): the quarter of
  // the ellipse round (20, 20) from the first box's right edge to the second's bottom.
  BlockNum BuiltCurve() {
    BlockNum source = Box(0, 120, 40, 40), dest = Box(120, 0, 40, 40);
    BlockNum curve = NewConnector(SHAPE_CURVE_SIDE, 1, FILL_NONE);
    SetBlockField(curve, SEL_ARROWS, ARROWS_NONE);
    SetBlockField(curve, SEL_SOURCE, source);
    SetBlockField(curve, SEL_SOURCE_END, source);
    SetBlockField(curve, SEL_DEST, dest);
    SetBlockField(curve, SEL_DEST_END, dest);
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
    ReadConnector(curve, &tmpl, &points);
    if (!BuildConnectorGeometry(tmpl, curve, static_cast<int16_t>(points.size()), points.data()))
      return 0;
    return curve;
  }

  PixelBuffer Repaint() {
    InvalidateRect(record_->window, nullptr, true);
    EXPECT_TRUE(Run());
    return GrabWindowClient(record_->window);
  }

  int X(int h) const { return h - record_->port.portArea.left; }
  int Y(int v) const { return v - record_->port.portArea.top; }

  bool Black(const PixelBuffer& b, int h, int v) const {
    return (b.At(X(h), Y(v)) & 0xFFFFFF) == 0;
  }
  // Some pixel within one unit of (h, v) is black: arcs are rasterised.
  bool BlackNear(const PixelBuffer& b, int h, int v) const {
    for (int dv = -1; dv <= 1; ++dv)
      for (int dh = -1; dh <= 1; ++dh)
        if (Black(b, h + dh, v + dv)) return true;
    return false;
  }

  BlockNum Hit(int h, int v) {
    BlockNum found = 0;
    FindObjectAt(page_, KIND_CONNECTOR, P(h, v), &found, 0);
    return found;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(ConnectorDrawTest, StraightConnectorDrawsItsBentLineAndFilledArrowhead) {
  BlockNum c = Straight(1, true, FILL_BLACK);
  PixelBuffer b = Repaint();
  EXPECT_TRUE(Black(b, -50, -50));  // first segment
  EXPECT_TRUE(Black(b, 0, 0));      // after the bend
  EXPECT_TRUE(Black(b, 2, 46));     // an arrowhead edge
  EXPECT_TRUE(Black(b, 0, 45));     // its inside, filled
  EXPECT_FALSE(Black(b, -50, 0));   // off the line
  EXPECT_FALSE(Black(b, -50, -47));

  // A connector that lost its outline gets it back before it is drawn.
  FreeHandle(static_cast<Handle>(GetBlockField(c, SEL_GEOMETRY)));
  SetBlockField(c, SEL_GEOMETRY, 0);
  b = Repaint();
  EXPECT_TRUE(IsLiveHandle(static_cast<Handle>(GetBlockField(c, SEL_GEOMETRY))));
  EXPECT_TRUE(Black(b, -50, -50));
  EXPECT_TRUE(Black(b, 0, 0));

  // Without a fill the arrowhead is an outline only.
  SetBlockField(c, SEL_FILL_PATTERN, FILL_NONE);
  b = Repaint();
  EXPECT_TRUE(Black(b, 2, 46));
  EXPECT_FALSE(Black(b, 0, 45));
}

TEST_F(ConnectorDrawTest, CurvedConnectorDrawsItsQuarterArcOrStraightPiece) {
  struct Case {
    int16_t start;
    int8_t arc;
    Point on, off;  // on the drawn piece, and on the part of the ellipse not drawn
  };
  const Case cases[] = {
      {90, 90, P(71, 71), P(-71, -71)},   // clockwise from three to six o'clock
      {180, -90, P(71, 71), P(71, -71)},  // the same quarter, counter-clockwise
      {0, 0, P(50, 50), P(71, -71)},      // degenerate: top-left to bottom-right
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "start " << k.start << " arc " << int{k.arc});
    BlockNum c = Curve(k.start, k.arc);
    PixelBuffer b = Repaint();
    EXPECT_TRUE(BlackNear(b, k.on.h, k.on.v));
    EXPECT_FALSE(BlackNear(b, k.off.h, k.off.v));
    EXPECT_TRUE(Black(b, -20, 80));   // the arrowhead's edge
    EXPECT_TRUE(Black(b, -20, 88));   // and its fill
    EXPECT_FALSE(Black(b, -40, 90));  // beside it
    DestroyBlock(c);
  }
}

TEST_F(ConnectorDrawTest, CrossLinkIsNeitherDrawnNorHit) {
  BlockNum c = Straight(1, false);
  SetBlockField(c, SEL_FLAGS, CROSS_LINK_FLAGS);
  PixelBuffer b = Repaint();
  EXPECT_FALSE(Black(b, -50, -50));
  EXPECT_FALSE(Black(b, 0, 0));
  EXPECT_EQ(Hit(-50, -50), 0);
}

TEST_F(ConnectorDrawTest, StraightConnectorIsHitWithinHalfItsWidthAndThree) {
  struct Case {
    int width;
    Point p;
    bool hit;
  };
  const Case cases[] = {
      {1, P(-50, -50), true},  {1, P(-50, -47), true},   {1, P(-50, -45), false},
      {4, P(-50, -45), true},  {4, P(-50, -44), false},  {1, P(3, 0), true},
      {1, P(5, 0), false},     {1, P(-40, 0), false},     // inside the bend's corner
      {1, P(-103, -50), true}, {1, P(-105, -50), false},  // beyond the end
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "width " << k.width << " at " << k.p.h << "," << k.p.v);
    BlockNum c = Straight(k.width, false);
    EXPECT_EQ(Hit(k.p.h, k.p.v), k.hit ? c : 0);
    DestroyBlock(c);
  }
}

TEST_F(ConnectorDrawTest, CurvedConnectorIsHitInTheBandAroundItsArc) {
  BlockNum c = Curve(90, 90);  // the lower right quarter
  struct Case {
    Point p;
    bool hit;
  };
  const Case cases[] = {
      {P(71, 71), true},   {P(72, 72), true},    // on it, and 1.8 units outside
      {P(69, 69), true},   {P(75, 75), false},   // 2.4 inside, 6 outside
      {P(102, 10), true},  {P(104, 10), false},  // 2.5 and 4.5 outside
      {P(30, 30), false},  {P(66, 66), false},   // in the quarter, well inside
      {P(-71, 71), false}, {P(71, -71), false},  // on the ellipse, in other quarters
      {P(100, 5), true},   {P(5, 100), true},    // near the arc's two ends
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "at " << k.p.h << "," << k.p.v);
    EXPECT_EQ(Hit(k.p.h, k.p.v), k.hit ? c : 0);
  }
}

TEST_F(ConnectorDrawTest, HandlesFollowThePathOrTheCurve) {
  BlockNum straight = Straight(1, false);
  HandleTable table;
  ASSERT_TRUE(CollectHandlePoints(straight, &table));
  // Three path points: the ends, the bend, and the midpoints between them.
  const std::vector<Point> expected = {P(-100, -50), P(-50, -50), P(0, -50), P(0, 0), P(0, 50)};
  ASSERT_EQ(table.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.points[i].h, expected[i].h) << i;
    EXPECT_EQ(table.points[i].v, expected[i].v) << i;
  }

  BlockNum curve = BuiltCurve();
  ASSERT_NE(curve, 0);
  ASSERT_TRUE(CollectHandlePoints(curve, &table));
  ASSERT_EQ(table.points.size(), 3u);  // start, middle of the arc, end
  EXPECT_EQ(table.points[0].h, 20);
  EXPECT_EQ(table.points[0].v, 120);
  EXPECT_NEAR(table.points[1].h, 91, 1);
  EXPECT_NEAR(table.points[1].v, 91, 1);
  EXPECT_EQ(table.points[2].h, 120);
  EXPECT_EQ(table.points[2].v, 20);
}

TEST_F(ConnectorDrawTest, SelectionMarksDotEveryHandleAndGoAgain) {
  BlockNum straight = Straight(1, false);
  BlockNum curve = BuiltCurve();
  ASSERT_NE(curve, 0);
  const PixelBuffer plain = Repaint();
  for (BlockNum c : {straight, curve}) {
    HandleTable table;
    ASSERT_TRUE(CollectHandlePoints(c, &table));
    ShowSelection(c, 1);
    const PixelBuffer shown = GrabWindowClient(record_->window);
    // Every handle is dotted, the last one too (it is an end, not a repeat).
    for (const Point& h : table.points) {
      bool changed = false;
      for (int dv = -2; dv <= 2 && !changed; ++dv)
        for (int dh = -2; dh <= 2 && !changed; ++dh)
          changed = shown.At(X(h.h + dh), Y(h.v + dv)) != plain.At(X(h.h + dh), Y(h.v + dv));
      EXPECT_TRUE(changed) << h.h << "," << h.v;
    }
    ShowSelection(c, 0);
    EXPECT_EQ(GrabWindowClient(record_->window).pixels, plain.pixels);
  }
}

TEST_F(ConnectorDrawTest, EraseInvalidatesTheConnectorAndItsTextBox) {
  BlockNum straight = Straight(1, false);
  BlockNum curve = Curve(90, 90, {-40, 200, 40, 280});
  ASSERT_TRUE(Run());
  WinRect invalid;
  ASSERT_FALSE(GetUpdateRect(record_->window, &invalid));

  // The outline's bounds grown by the line width and one, and one more.
  EraseObject(straight);
  ASSERT_TRUE(GetUpdateRect(record_->window, &invalid));
  EXPECT_EQ(invalid.left, X(-103));
  EXPECT_EQ(invalid.top, Y(-53));
  EXPECT_EQ(invalid.right, X(3));
  EXPECT_EQ(invalid.bottom, Y(53));
  ASSERT_TRUE(Run());

  // The curve's Rect grown by 16, and one more.
  EraseObject(curve);
  ASSERT_TRUE(GetUpdateRect(record_->window, &invalid));
  EXPECT_EQ(invalid.left, X(183));
  EXPECT_EQ(invalid.top, Y(-57));
  EXPECT_EQ(invalid.right, X(297));
  EXPECT_EQ(invalid.bottom, Y(57));
  ASSERT_TRUE(Run());

  // A text box off the line is erased with it.
  Handle text = AllocHandle(sizeof(TextRecord));
  auto* record = static_cast<TextRecord*>(HandleAddress(text));
  std::memset(record, 0, sizeof(TextRecord));
  record->destination = {100, 150, 120, 230};
  record->view = record->destination;
  SetBlockField(straight, SEL_TEXT, static_cast<int32_t>(text));
  EraseObject(straight);
  ASSERT_TRUE(GetUpdateRect(record_->window, &invalid));
  EXPECT_EQ(invalid.left, X(-103));
  EXPECT_EQ(invalid.top, Y(-53));
  EXPECT_EQ(invalid.right, X(230));
  EXPECT_EQ(invalid.bottom, Y(120));
}

}  // namespace
