/*
 * Checks the geometry that connectors get between nodes: where their ends are clipped, how
 * arrowheads, rounded bends and curves are laid out, and where the text box goes. The tests that
 * build a connector fill a template and pass it with its bend points to BuildConnectorGeometry,
 * which leaves handles in the connector's block: the outline or curve record in SEL_GEOMETRY, the
 * bends in SEL_GEOMETRY2. The checks read those records back through the handles. The block owns
 * them, so the last tests look at what stays alive after a failed allocation and after the source
 * of a copy is destroyed.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "objects/connector_geometry.h"
#include "tests/objects/nodes_fixture.h"

// Stands outside the unnamed namespace, next to DevPoint's own scope, because comparing two
// vectors of DevPoint inside the standard library finds the operator only there.
inline bool operator==(const DevPoint& a, const DevPoint& b) {
  return a.x == b.x && a.y == b.y;
}

namespace {

class ConnectorGeometryTest : public NodesTest {
 protected:
  // Centre and size are in points and replace the template's own. With the default size of 40, a
  // node at (200, 0) has its edges at 180 and 220, the numbers that the expected outlines build
  // on.
  BlockNum Node(NodeTemplateKind kind, double x, double y, double w = 40, double h = 40) {
    NodeTemplate* t = PrepareNodeTemplate(kind);
    t->centerX = Pt(x);
    t->centerY = Pt(y);
    t->width = Pt(w);
    t->height = Pt(h);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 0);
  }

  // The vertices go in twice, into the template and into CreateNode, with the same count.
  // CreateNode takes a pointer to non-const, hence the cast.
  BlockNum Polygon(const std::vector<NodeVertex>& v) {
    NodeTemplate* t =
        PrepareNodeTemplate(TEMPLATE_POLYGON, static_cast<int16_t>(v.size()), v.data());
    return CreateNode(&pageDefaults, page_, t, 0, static_cast<int16_t>(v.size()),
                      const_cast<NodeVertex*>(v.data()), 0);
  }

  // The template of a new connector with the start settings.
  static ConnectorTemplate Template(BlockNum source, BlockNum dest,
                                    int32_t shape = SHAPE_STRAIGHT) {
    const ConnectorSettings s = InitialConnectorSettings();
    ConnectorTemplate t = {};
    t.attributes = InitialAttributes();
    t.shape = shape;
    // What the settings call the arrowhead's height is its length along the line here.
    t.arrowLength = s.arrowHeight;
    t.arrowWidth = s.arrowWidth;
    t.arrows = s.arrowMode;
    t.curvature = s.curvature;
    t.source = t.sourceEnd = source;
    t.dest = t.destEnd = dest;
    return t;
  }

  // Takes the bends only and adds a placeholder at either end, because the build works out the
  // ends itself: one bend makes three points. The ratios are set first, since the build sizes the
  // text box from them.
  BlockNum Build(const ConnectorTemplate& t, std::vector<ConnectorPoint> bends = {}) {
    BlockNum c = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
    SetBlockField(c, SEL_SCALE_X, 256);
    SetBlockField(c, SEL_SCALE_Y, 256);
    bends.insert(bends.begin(), ConnectorPoint{0, 0});
    bends.push_back({0, 0});
    EXPECT_TRUE(BuildConnectorGeometry(t, c, static_cast<int16_t>(bends.size()), bends.data()));
    return c;
  }

  // Returns a copy of the points, so the result may be compared after the connector has been
  // destroyed. A connector without geometry gives an empty list.
  static std::vector<DevPoint> Outline(BlockNum c) {
    auto h = static_cast<Handle>(GetBlockField(c, SEL_GEOMETRY));
    const auto* p = static_cast<const PolyRecord*>(HandleAddress(h));
    if (!p) return {};
    return {p->points, p->points + PolyVertexCount(p)};
  }

  // Points into the connector's own record and holds only until that connector is rebuilt or
  // destroyed. Copy the record to keep it longer.
  static const CurveRecord* Curve(BlockNum c) {
    return static_cast<const CurveRecord*>(HandleAddress(GetBlockField(c, SEL_GEOMETRY)));
  }

  // The lambda captures nothing, so the counter is static to be within its reach, and it is set
  // back to 0 on each call.
  static int LiveHandles() {
    static int count;
    count = 0;
    ForEachHandle([](Handle) { ++count; });
    return count;
  }
};

// The destination's left edge is at 200 - 20 = 180, where the tip sits. The base is 8 before it,
// at 172, and its corners lie 4 to either side.
TEST_F(ConnectorGeometryTest, DefaultArrowheadIsEightLongAndEightWide) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 0);
  BlockNum c = Build(Template(a, b));
  EXPECT_EQ(GetBlockField(c, SEL_KIND), KIND_CONNECTOR);
  EXPECT_EQ(GetBlockField(c, SEL_SHAPE), SHAPE_STRAIGHT);
  EXPECT_EQ(GetBlockField(c, SEL_GEOMETRY2), 0);  // no bends
  // Out along the line to the arrowhead's base, round the arrowhead (tip on b's
  // left edge), and back.
  const std::vector<DevPoint> expected = {{20, 0},  {172, 0}, {172, -4}, {180, 0},
                                          {172, 4}, {172, 0}, {20, 0}};
  EXPECT_EQ(Outline(c), expected);

  // A slanted one: length and base width stay 8 (whole-degree directions, rounded).
  BlockNum d = Node(TEMPLATE_BOX, 200, 150);
  const std::vector<DevPoint> o = Outline(Build(Template(a, d)));
  ASSERT_EQ(o.size(), 7u);
  const DevPoint base = o[1], left = o[2], tip = o[3], right = o[4];
  auto dist2 = [](DevPoint p, DevPoint q) {
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
  };
  // The distances are squared, so 8 long is 64. The margin of 17 lets through lengths from about
  // 6.9 to 9, which covers the rounding to whole units.
  EXPECT_NEAR(dist2(tip, base), 64, 17);
  EXPECT_NEAR(dist2(left, right), 64, 17);
  // The line from (0, 0) to (200, 150) reaches x = 180 at y = 180 * 150 / 200 = 135.
  EXPECT_EQ(tip, (DevPoint{180, 135}));  // on d's left edge
}

TEST_F(ConnectorGeometryTest, ArrowModesAndTheOutlineClosesOnItself) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 300, 200);
  const std::vector<ConnectorPoint> bends = {{Pt(100), Pt(0)}, {Pt(100), Pt(200)}};
  struct Case {
    int32_t arrows;
    // An arrowhead adds both its corners, its tip and a return to its base, so with one arrowhead
    // there are 4 + 4 + 3 = 11 vertices.
    size_t vertices;  // forward path 4, arrowheads 3 + 1 each, back path 3
  } cases[] = {{ARROWS_NONE, 7}, {ARROWS_DEST, 11}, {ARROWS_SOURCE, 11}, {ARROWS_BOTH, 15}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.arrows);
    ConnectorTemplate t = Template(a, b);
    t.arrows = k.arrows;
    BlockNum c = Build(t, bends);
    const std::vector<DevPoint> o = Outline(c);
    ASSERT_EQ(o.size(), k.vertices);
    EXPECT_EQ(o.front(), o.back());
    // The path out is retraced backwards.
    const std::vector<DevPoint> out(o.begin(), o.begin() + 4);
    // Without an arrowhead at the destination the way back starts at the last forward vertex,
    // index 3. With one, vertices 4 to 6 go round it and vertex 7 is at the base again.
    const size_t backAt = k.arrows & ARROWS_DEST ? 7 : 3;
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(o[backAt + i] == out[3 - i]) << i;
    // The bends are kept in slot 5; the line ends at the arrowheads' bases.
    auto h = static_cast<Handle>(GetBlockField(c, SEL_GEOMETRY2));
    // Only the two bends are stored, not the placeholders that were passed with them.
    ASSERT_EQ(HandleSize(h), 2 * sizeof(ConnectorPoint));
    EXPECT_EQ(std::memcmp(HandleAddress(h), bends.data(), HandleSize(h)), 0);
    // The boxes' edges are at 20 and 280. An arrowhead of length 8 pulls the line's end back to 28
    // or 272.
    EXPECT_EQ(out[0].x, k.arrows & ARROWS_SOURCE ? 28 : 20);
    EXPECT_EQ(out[3].x, k.arrows & ARROWS_DEST ? 272 : 280);
    // Read back: placeholders for the ends around the bends.
    ConnectorTemplate read;
    std::vector<ConnectorPoint> points;
    ReadConnector(c, &read, &points);
    EXPECT_EQ(read.arrows, k.arrows);
    EXPECT_EQ(read.destEnd, b);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].x, Pt(100));
    EXPECT_EQ(points[2].y, Pt(200));
    // The handles are the clipped ends (the tips) and the bends.
    const std::vector<Point> path = ConnectorPathPoints(c);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0].h, 20);
    EXPECT_EQ(path[3].h, 280);
    EXPECT_EQ(path[1].h, 100);
  }
}

TEST_F(ConnectorGeometryTest, EndsAreClippedToTheOutline) {
  // A U whose notch is open downwards, 20 wide and reaching up to y = -10. Its centre (0, 0) lies
  // in the notch, outside the polygon itself, which makes the last two cases special.
  const std::vector<NodeVertex> u = {{Pt(-30), Pt(-30)}, {Pt(30), Pt(-30)}, {Pt(30), Pt(30)},
                                     {Pt(10), Pt(30)},   {Pt(10), Pt(-10)}, {Pt(-10), Pt(-10)},
                                     {Pt(-10), Pt(30)},  {Pt(-30), Pt(30)}};
  const std::vector<NodeVertex> diamond = {
      {Pt(0), Pt(-30)}, {Pt(30), Pt(0)}, {Pt(0), Pt(30)}, {Pt(-30), Pt(0)}};
  BlockNum box = Node(TEMPLATE_BOX, 0, 0, 60, 40);
  BlockNum ellipse = Node(TEMPLATE_ELLIPSE, 0, 0, 60, 40);
  BlockNum ushape = Polygon(u);
  BlockNum rhomb = Polygon(diamond);
  // The expected point is where the line from the centre crosses the outline. Toward (100, 10) the
  // 60 by 40 box is left at x = 30, y = 30 * 10 / 100 = 3. Upwards the U is crossed at -10 and
  // again at -30, and the farther one counts. On the ellipse's diagonal, x * x / 900 + x * x / 400
  // = 1 gives about 16.6.
  struct Case {
    BlockNum object;
    double towardX, towardY;
    double x, y;  // expected, in points
    double tolerance;
  } cases[] = {
      {box, 100, 10, 30, 3, 0},
      {box, 10, -100, 2, -20, 0},
      {box, 0, 50, 0, 20, 0},
      {box, -60, -40, -30, -20, 0},
      {ellipse, 100, 0, 30, 0, 0},
      {ellipse, 0, -100, 0, -20, 0},
      {ellipse, 100, 100, 16.6, 16.6, 0.5},
      {rhomb, 100, 100, 15, 15, 0.01},
      {rhomb, 100, 0, 30, 0, 0.01},
      {ushape, 0, -100, 0, -30, 0.01},  // the crossing nearest the neighbour
      {ushape, 0, 100, 0, 0, 0},        // no crossing: stays at the centre
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.object << " toward " << k.towardX << "," << k.towardY);
    const ConnectorPoint centre = EndCentre(k.object);
    const ConnectorPoint p = ClipToOutline(k.object, centre, {Pt(k.towardX), Pt(k.towardY)});
    // Coordinates have 32768 units to the point. The extra 1e-4 is about three units, so the cases
    // with a tolerance of 0 still allow for rounding.
    EXPECT_NEAR(p.x / 32768.0, k.x, k.tolerance + 1e-4);
    EXPECT_NEAR(p.y / 32768.0, k.y, k.tolerance + 1e-4);
    if (k.object == ellipse) {
      // Divided by the half axes 30 and 20, a point on the ellipse lies at distance 1 from the
      // centre.
      const double ex = p.x / 32768.0 / 30, ey = p.y / 32768.0 / 20;
      EXPECT_NEAR(ex * ex + ey * ey, 1.0, 0.01);
    }
  }
  // Shapes without an outline to clip to keep the centre; so does a page.
  EXPECT_EQ(ClipToOutline(page_, {0, 0}, {Pt(50), 0}).x, 0);
}

// The bend's curve starts the curvature's length before the corner and ends as far behind it, but
// takes at most half of the shorter segment. With segments of 180 and 80, a curvature of 100 is
// cut to 40, so the curve runs from (160, 0) to (200, 40).
TEST_F(ConnectorGeometryTest, RoundedBendsBeginAtTheCurvatureWithinHalfTheShorterSegment) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 100);
  const std::vector<ConnectorPoint> bend = {{Pt(200), Pt(0)}};  // segments 180 and 80 long
  struct Case {
    int32_t curvature;
    DevPoint first, last;  // where the bend's curve begins and ends
    size_t forward;
  } cases[] = {
      {CURVATURE_ROUNDED | Pt(10), {190, 0}, {200, 10}, 7},
      {CURVATURE_ROUNDED | Pt(100), {160, 0}, {200, 40}, 7},  // half of the 80
      {Pt(10), {200, 0}, {200, 0}, 3},                        // not rounded
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.curvature);
    ConnectorTemplate t = Template(a, b);
    t.arrows = ARROWS_NONE;
    t.curvature = k.curvature;
    const std::vector<DevPoint> o = Outline(Build(t, bend));
    // The way back shares the far end with the way out: 7 vertices forward make 13 in all, and an
    // unrounded bend makes 2 * 3 - 1 = 5.
    ASSERT_EQ(o.size(), 2 * k.forward - 1);
    EXPECT_EQ(o[0], (DevPoint{20, 0}));
    EXPECT_EQ(o[1], k.first);
    // The vertex before the last is the curve's end. Without rounding it is the same vertex as
    // o[1], the bend itself.
    EXPECT_EQ(o[k.forward - 2], k.last);
    EXPECT_EQ(o[k.forward - 1], (DevPoint{200, 80}));
    // The curve stays inside the corner it cuts, turning monotonically.
    for (size_t i = 1; i + 1 < k.forward; ++i) {
      EXPECT_GE(o[i].x, o[i - 1].x);
      EXPECT_GE(o[i].y, o[i - 1].y);
      EXPECT_LE(o[i].x, 200);
    }
  }
}

TEST_F(ConnectorGeometryTest, CurvesAreQuartersOfTheEllipseThroughTheirEnds) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0);
  struct Case {
    int32_t shape;
    double x, y;       // the destination's centre
    // A Point is written with v first: {20, 0} is 20 down and 0 across, the bottom edge of box a.
    // The end {100, 72} is the destination's left edge at 80 less the arrowhead's length of 8.
    Point start, end;  // the curve's ends (the end at the arrowhead's base)
    int16_t quarter;   // the quarter of the ellipse the drawing layer draws
    int8_t arc;
  } cases[] = {
      // Leaves a downwards, arrives at the destination's left edge.
      {SHAPE_CURVE_TOP, 100, 100, {20, 0}, {100, 72}, 180, -90},
      // Leaves a to the right, arrives at the destination's top edge.
      {SHAPE_CURVE_SIDE, 100, 100, {0, 20}, {72, 100}, 0, 90},
      {SHAPE_CURVE_TOP, -100, -100, {-20, 0}, {-100, -72}, 0, -90},
      // One above the other: a straight vertical piece between the boxes.
      {SHAPE_CURVE_TOP, 0, 100, {20, 0}, {72, 0}, 0, 0},
      {SHAPE_CURVE_SIDE, 100, 0, {0, 20}, {0, 72}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.shape << " to " << k.x << "," << k.y);
    BlockNum b = Node(TEMPLATE_BOX, k.x, k.y);
    BlockNum c = Build(Template(a, b, k.shape));
    EXPECT_EQ(GetBlockField(c, SEL_GEOMETRY2), 0);
    const CurveRecord* r = Curve(c);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->arcAngle, k.arc);
    Point s, e;
    // An arc's ends are worked out from its bounds and angles. With an angle of 0 the record holds
    // a straight line, whose ends are two corners of the bounds.
    if (k.arc) {
      EXPECT_EQ(ArcQuarter(r->startAngle, r->arcAngle), k.quarter);
      s = EllipseAt(r->bounds, r->startAngle);
      e = EllipseAt(r->bounds, r->startAngle + r->arcAngle);
    } else {
      // A straight piece: the line from the bounds' top-left to their bottom-right.
      EXPECT_EQ(r->startAngle, 0);
      s = {r->bounds.top, r->bounds.left};
      e = {r->bounds.bottom, r->bounds.right};
    }
    EXPECT_EQ(s.v, k.start.v);
    EXPECT_EQ(s.h, k.start.h);
    EXPECT_EQ(e.v, k.end.v);
    EXPECT_EQ(e.h, k.end.h);
    // The start settings have an arrowhead at the destination only, so the source's handle stays
    // 0.
    EXPECT_NE(r->destArrow, 0u);
    EXPECT_EQ(r->srcArrow, 0u);
    const auto* arrow = static_cast<const PolyRecord*>(HandleAddress(r->destArrow));
    ASSERT_EQ(PolyVertexCount(arrow), 4);
    // The arrowhead is a closed polygon: three corners, with the first repeated as the fourth
    // point.
    EXPECT_EQ(arrow->points[0], arrow->points[3]);
    // Handles: the tip ends and the middle of the arc.
    const std::vector<Point> path = ConnectorPathPoints(c);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].v, k.start.v);
    EXPECT_EQ(path[0].h, k.start.h);
    // Removes this case's destination so that the next case has only its own.
    DestroyBlock(b);
  }
}

// The corner normally takes x from one end and y from the other, which here gives (5, 100), the
// lower end itself. It therefore moves one point aside, to x = 4; for Curve Side it moves one
// point up, to y = -1.
TEST_F(ConnectorGeometryTest, CurveTopCornerStepsOneToTheLeftOfAVerticalLine) {
  const ConnectorPoint top = {Pt(5), Pt(0)}, below = {Pt(5), Pt(100)};
  const ConnectorPoint corner = CurveCorner(SHAPE_CURVE_TOP, top, below);
  EXPECT_EQ(corner.x, Pt(4));
  EXPECT_EQ(corner.y, Pt(100));
  const ConnectorPoint side = CurveCorner(SHAPE_CURVE_SIDE, top, {Pt(50), Pt(0)});
  EXPECT_EQ(side.x, Pt(50));
  EXPECT_EQ(side.y, Pt(-1));
}

TEST_F(ConnectorGeometryTest, ZeroArrowheadWidthGivesALineAndASaneTextBox) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 0);
  ConnectorTemplate t = Template(a, b);
  t.arrowWidth = 0;
  BlockNum c = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
  // Unlike the horizontal ratio, so that a mix-up of width and height in the text box would show.
  SetBlockField(c, SEL_SCALE_X, 256);
  SetBlockField(c, SEL_SCALE_Y, 512);
  // The text has to be there before the build, which sets the rectangles of the connector's text
  // record.
  GiveText(c, "text");
  ConnectorPoint ends[2] = {};
  ASSERT_TRUE(BuildConnectorGeometry(t, c, 2, ends));
  const std::vector<DevPoint> o = Outline(c);
  ASSERT_EQ(o.size(), 7u);
  EXPECT_EQ(o[2], o[4]);  // the arrowhead's corners meet at its base
  EXPECT_EQ(o[3], (DevPoint{180, 0}));
  // The box is sized as if the width were 1 point: 4 x 8 around the middle.
  const auto* r = static_cast<const TextRecord*>(HandleAddress(GetBlockField(c, SEL_TEXT)));
  // Rect is top, left, bottom, right. The width is 256 * 1 / 64 = 4 and the height 512 * 1 / 64 =
  // 8, around (100, 0).
  EXPECT_EQ(r->view, (Rect{-4, 98, 4, 102}));
  // Ratios from a zero width do not divide by zero.
  EXPECT_EQ(ConnectorTextRatio(Pt(16), 0), 1024);
  EXPECT_EQ(ConnectorTextRatio(Pt(16), Pt(4)), 256);
  // 64 * 511 / 0.01 is over three million, more than the 16-bit ratio can hold, so the result
  // stops at INT16_MAX.
  EXPECT_EQ(ConnectorTextRatio(Pt(511), Pt(0.01)), INT16_MAX);
}

TEST_F(ConnectorGeometryTest, TextBoxIsCentredAndMovedByItsOffset) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 100);
  ConnectorTemplate t = Template(a, b);
  t.arrows = ARROWS_NONE;
  t.textDx = Pt(10);
  t.textDy = Pt(-5);
  BlockNum c = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
  SetBlockField(c, SEL_SCALE_X, 256);
  SetBlockField(c, SEL_SCALE_Y, 256);
  GiveText(c, "x");
  ConnectorPoint ends[2] = {};
  ASSERT_TRUE(BuildConnectorGeometry(t, c, 2, ends));
  // The line runs from (20, 10) to (180, 90): centre (100, 50), box 16 x 16.
  const auto* r = static_cast<const TextRecord*>(HandleAddress(GetBlockField(c, SEL_TEXT)));
  // The view stays centred on the line, at 50 - 8 = 42 and 100 - 8 = 92. Only the destination
  // moves with the offset, 5 up and 10 to the right.
  EXPECT_EQ(r->view, (Rect{42, 92, 58, 108}));
  EXPECT_EQ(r->destination, (Rect{37, 102, 53, 118}));
}

// The rebuild lets go of the old geometry and then cannot allocate the new. Both fields must then
// be 0, so that the block does not refer to handles that are gone.
TEST_F(ConnectorGeometryTest, FailedAllocationLeavesNoGeometry) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 100);
  for (int32_t shape : {SHAPE_STRAIGHT, SHAPE_CURVE_TOP}) {
    SCOPED_TRACE(shape);
    ConnectorTemplate t = Template(a, b, shape);
    t.arrows = ARROWS_BOTH;
    BlockNum c = Build(t, {{Pt(100), Pt(0)}});  // built once: the rebuild frees it
    const int before = LiveHandles();
    ConnectorPoint points[3] = {{0, 0}, {Pt(100), Pt(0)}, {0, 0}};
    MemFailNextAllocs(1);
    EXPECT_EQ(BuildConnectorGeometry(t, c, 3, points), 0);
    // Ends the forced failure, so that the next shape can be built.
    MemFailNextAllocs(0);
    EXPECT_EQ(GetBlockField(c, SEL_GEOMETRY), 0);
    EXPECT_EQ(GetBlockField(c, SEL_GEOMETRY2), 0);
    // A straight connector gives up two handles, the outline and the bends. A curve gives up
    // three: its record and the two arrowheads, as ARROWS_BOTH is set.
    EXPECT_EQ(LiveHandles(), before - (shape == SHAPE_STRAIGHT ? 2 : 3));
  }
}

TEST_F(ConnectorGeometryTest, CopiesOwnTheirGeometry) {
  BlockNum a = Node(TEMPLATE_BOX, 0, 0), b = Node(TEMPLATE_BOX, 200, 100);
  for (int32_t shape : {SHAPE_STRAIGHT, SHAPE_CURVE_SIDE}) {
    SCOPED_TRACE(shape);
    ConnectorTemplate t = Template(a, b, shape);
    t.arrows = ARROWS_BOTH;
    BlockNum c = Build(t, {{Pt(100), Pt(0)}});
    // Copies the slots byte for byte, handles included, so the copy at first names the source's
    // geometry. The links to child, parent and sibling are then put right, because the source's
    // would tie the copy into the wrong place in the list.
    auto byteCopy = [&] {
      const BlockNum list = PageStub(page_, CONNECTOR_STUB);
      BlockNum copy = NewBlock(list, POS_LAST);
      StructureBlock image;
      ReadBlockSlots(c, SLOTS_ALL, image.slots);
      WriteBlockSlots(copy, SLOTS_ALL, image.slots);
      SetBlockField(copy, SEL_FIRST_CHILD, 0);
      SetBlockField(copy, SEL_PARENT, list);
      SetBlockField(copy, SEL_NEXT_SIBLING, 0);
      return copy;
    };
    // A failure leaves the copy holding nothing of the source's.
    BlockNum failed = byteCopy();
    // Enough failures for whatever the copying tries to allocate. The copy's fields must then be
    // 0, or destroying it below would free handles that the source still uses.
    MemFailNextAllocs(100);
    EXPECT_EQ(CopyConnectorResources(c, failed), 0);
    MemFailNextAllocs(0);
    EXPECT_EQ(GetBlockField(failed, SEL_GEOMETRY), 0);
    EXPECT_EQ(GetBlockField(failed, SEL_GEOMETRY2), 0);
    DestroyBlock(failed);

    GiveText(c, "label");

    BlockNum copy = byteCopy();
    ASSERT_TRUE(CopyConnectorResources(c, copy));
    EXPECT_EQ(GetBlockField(copy, SEL_ARROWS), ARROWS_BOTH);
    EXPECT_NE(GetBlockField(copy, SEL_GEOMETRY), GetBlockField(c, SEL_GEOMETRY));
    if (shape == SHAPE_STRAIGHT) {
      EXPECT_NE(GetBlockField(copy, SEL_GEOMETRY2), GetBlockField(c, SEL_GEOMETRY2));
      const std::vector<DevPoint> original = Outline(c);
      DestroyBlock(c);  // the copy's geometry outlives the source
      EXPECT_EQ(Outline(copy), original);
    } else {
      // Both records are copied by value, since the source's is gone after DestroyBlock(c) while
      // the handles in own are still to be checked.
      const CurveRecord own = *Curve(copy), theirs = *Curve(c);
      EXPECT_NE(own.destArrow, theirs.destArrow);
      EXPECT_NE(own.srcArrow, theirs.srcArrow);
      EXPECT_EQ(own.bounds, theirs.bounds);
      DestroyBlock(c);
      EXPECT_TRUE(IsLiveHandle(own.destArrow));
      EXPECT_TRUE(IsLiveHandle(own.srcArrow));
    }
    // The source is already destroyed here, so the text read must be the copy's own.
    EXPECT_EQ(TextOf(copy), "label");
    DestroyBlock(copy);
  }
}

}  // namespace
