/*
 * Checks the steps between a node template and its stored geometry: scaling to page units,
 * building rectangles, polygons and text boxes, and deriving them again after a move or resize.
 * BuildNodeGeometry is given a block and a template, while RederiveGeometry gets the block alone,
 * so changes must be in the block's fields before it is called. Coordinates are fixed point with
 * 32768 units to the point; rectangles hold whole points in the order top, left, bottom, right.
 */
#include <initializer_list>
#include "tests/objects/nodes_fixture.h"

namespace {

using NodeGeometryTest = NodesTest;

TEST_F(NodeGeometryTest, ToPageUnitsScalesSizeAndThicknessOnly) {
  struct Case {
    int32_t scaleX, scaleY;
    Coord width, height, thickness;
    // Lengths are multiplied by scale / 256: 384 and 128 turn 40 x 30 into 60 x 15. Thickness goes
    // with scaleX even where scaleY differs, so 1 becomes 1.5 in that row.
    Coord wantWidth, wantHeight, wantThickness;
  } cases[] = {
      {256, 256, Pt(40), Pt(40), 8192, Pt(40), Pt(40), 8192},
      {512, 256, Pt(40), Pt(40), 8192, Pt(80), Pt(40), 16384},
      {384, 128, Pt(40), Pt(30), Pt(1), Pt(60), Pt(15), Pt(1.5)},
      {128, 64, Pt(1), Pt(1), 0, Pt(0.5), Pt(0.25), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleX);
    BlockNum page = MakePage(c.scaleX, c.scaleY);
    NodeTemplate t = {};
    t.width = c.width;
    t.height = c.height;
    t.attributes.lineThickness = c.thickness;
    t.centerX = Pt(-7.5);
    t.centerY = Pt(3);
    NodeVertex v[1] = {{Pt(1), Pt(2)}};
    ToPageUnits(&t, page, 1, v);
    EXPECT_EQ(t.width, c.wantWidth);
    EXPECT_EQ(t.height, c.wantHeight);
    EXPECT_EQ(t.attributes.lineThickness, c.wantThickness);
    // Positions keep their values while lengths change. A second call for the same template would
    // scale the lengths again on a page whose scale is not 256.
    EXPECT_EQ(t.centerX, Pt(-7.5));
    EXPECT_EQ(t.centerY, Pt(3));
    EXPECT_EQ(v[0].x, Pt(1));
  }
}

TEST_F(NodeGeometryTest, RectShapesRoundEachEdge) {
  // Centre (10.5, 20.25), 5 x 3.5: edges at 8, 13 and 18.5, 22 (halves round up).
  for (int32_t shape :
       std::initializer_list<int32_t>{SHAPE_BOX, SHAPE_ELLIPSE, SHAPE_ROUNDED_BOX, SHAPE_WEDGE}) {
    SCOPED_TRACE(shape);
    BlockNum node = NewNode(PageStub(page_, NODE_STUB));
    NodeTemplate t = {};
    t.shape = shape;
    t.centerX = Pt(10.5);
    t.centerY = Pt(20.25);
    t.width = Pt(5);
    t.height = Pt(3.5);
    ASSERT_TRUE(BuildNodeGeometry(node, t, 0, nullptr));
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_X), Pt(10.5));
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_Y), Pt(20.25));
    // Edges are rounded, not the size: the height of 3.5 ends up as 22 - 19 = 3.
    EXPECT_EQ(RectOf(node), (Rect{19, 8, 22, 13}));
  }
}

TEST_F(NodeGeometryTest, PolygonKeepsClosedVerticesAndRoundedOutline) {
  // A regular hexagon of radius 10 around (50, 50) with a vertex above the centre;
  // the x offsets are 10 x cos 30 = 8.66.
  const NodeVertex hexagon[] = {{Pt(50), Pt(40)}, {Pt(58.66), Pt(45)}, {Pt(58.66), Pt(55)},
                                {Pt(50), Pt(60)}, {Pt(41.34), Pt(55)}, {Pt(41.34), Pt(45)}};
  BlockNum node = NewNode(PageStub(page_, NODE_STUB));
  // The build is given its shape in the template; the block's own field is set too, because
  // NodeRect below gets nothing but the block.
  SetBlockField(node, SEL_SHAPE, SHAPE_POLYGON);
  NodeTemplate t = {};
  t.shape = SHAPE_POLYGON;
  ASSERT_TRUE(BuildNodeGeometry(node, t, 6, hexagon));

  Handle array = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
  // Six vertices go in and seven are stored, the last repeating the first to close the outline.
  ASSERT_EQ(HandleSize(array), 7 * sizeof(NodeVertex));
  const auto* v = static_cast<const NodeVertex*>(HandleAddress(array));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(v[i].x, hexagon[i].x);
  EXPECT_EQ(v[6].x, v[0].x);
  EXPECT_EQ(v[6].y, v[0].y);

  const auto* outline =
      static_cast<const PolyRecord*>(HandleAddress(GetBlockField(node, SEL_GEOMETRY)));
  ASSERT_EQ(PolyVertexCount(outline), 7);
  const int16_t want[7][2] = {{50, 40}, {59, 45}, {59, 55}, {50, 60}, {41, 55}, {41, 45}, {50, 40}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(outline->points[i].x, want[i][0]) << i;
    EXPECT_EQ(outline->points[i].y, want[i][1]) << i;
  }
  // The bounds match the rounded outline, 41 to 59 across, where the exact vertices span 41.34 to
  // 58.66.
  EXPECT_EQ(NodeRect(node), (Rect{40, 41, 60, 59}));
}

TEST_F(NodeGeometryTest, PolygonNeedsThreeVertices) {
  const NodeVertex line[] = {{0, 0}, {Pt(5), Pt(5)}};
  BlockNum node = NewNode(PageStub(page_, NODE_STUB));
  NodeTemplate t = {};
  t.shape = SHAPE_POLYGON;
  EXPECT_FALSE(BuildNodeGeometry(node, t, 2, line));
  // A refused build leaves the field at 0, so the block holds no outline handle.
  EXPECT_EQ(GetBlockField(node, SEL_GEOMETRY), 0);
}

// The expected insets are the thickness in whole points plus 1, but at least 2: thickness 2 gives
// 3 and 4 gives 5. Thickness is left out of account for a label with FLAG_NO_OUTLINE and wrap mode
// -1; the last two rows each change one of these conditions and get 5 again.
TEST_F(NodeGeometryTest, TextBoxIsInsetByThickness) {
  struct Case {
    Coord thickness;
    int32_t flags;
    int16_t wrap;
    int16_t inset;
  } cases[] = {
      {0, 0, 1, 2},
      {Pt(0.25), 0, 1, 2},  // rounds to 0
      {Pt(2), 0, 1, 3},
      {Pt(4), int32_t{FLAG_LABEL} | FLAG_NO_OUTLINE, -1, 2},
      {Pt(4), int32_t{FLAG_LABEL} | FLAG_NO_OUTLINE, 1, 5},
      {Pt(4), FLAG_LABEL, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inset);
    BlockNum node = NewNode(PageStub(page_, NODE_STUB));
    Handle text = GiveText(node, "x");
    static_cast<TextRecord*>(HandleAddress(text))->wrapMode = c.wrap;
    SetBlockField(node, SEL_LINE_THICKNESS, c.thickness);
    SetBlockField(node, SEL_FLAGS, c.flags);
    // The text box takes its size from these block fields; the template's width and height stay 0
    // here.
    SetBlockField(node, SEL_WIDTH, Pt(40));
    SetBlockField(node, SEL_HEIGHT, Pt(20));
    SetBlockField(node, SEL_TEXT_DX, Pt(3));
    SetBlockField(node, SEL_TEXT_DY, Pt(-1));
    NodeTemplate t = {};
    t.shape = SHAPE_ELLIPSE;
    t.centerX = Pt(100);
    t.centerY = Pt(50);
    ASSERT_TRUE(BuildNodeGeometry(node, t, 0, nullptr));
    const auto* r = static_cast<const TextRecord*>(HandleAddress(text));
    const int16_t i = c.inset;
    // The node's rectangle is {40, 80, 60, 120}, so an inset of 3 gives the view {43, 83, 57,
    // 117}. The destination is the view moved by the text offset, 3 right and 1 up: {42, 86, 56,
    // 120}.
    EXPECT_TRUE(r->view ==
                (Rect{int16_t(40 + i), int16_t(80 + i), int16_t(60 - i), int16_t(120 - i)}));
    EXPECT_TRUE(r->destination ==
                (Rect{int16_t(39 + i), int16_t(83 + i), int16_t(59 - i), int16_t(123 - i)}));
  }
}

TEST_F(NodeGeometryTest, RederiveFollowsNewCentreAndSize) {
  BlockNum box = NewNode(PageStub(page_, NODE_STUB));
  SetBlockField(box, SEL_CENTER_X, Pt(10));
  SetBlockField(box, SEL_CENTER_Y, Pt(10));
  SetBlockField(box, SEL_WIDTH, Pt(4));
  SetBlockField(box, SEL_HEIGHT, Pt(6));
  RederiveGeometry(box);
  EXPECT_EQ(RectOf(box), (Rect{7, 8, 13, 12}));

  // A triangle doubled in width and moved: vertices scale about the old centre.
  const NodeVertex tri[] = {{0, 0}, {Pt(10), 0}, {0, Pt(10)}};
  BlockNum poly = NewNode(PageStub(page_, NODE_STUB));
  SetBlockField(poly, SEL_SHAPE, SHAPE_POLYGON);
  NodeTemplate t = {};
  t.shape = SHAPE_POLYGON;
  ASSERT_TRUE(BuildNodeGeometry(poly, t, 3, tri));
  // The width doubles from 10 to 20 and the height stays 10, so the factors are 2 across and 1
  // down.
  SetBlockField(poly, SEL_WIDTH, Pt(20));
  SetBlockField(poly, SEL_HEIGHT, Pt(10));
  SetBlockField(poly, SEL_CENTER_X, Pt(100));
  SetBlockField(poly, SEL_CENTER_Y, Pt(50));
  RederiveGeometry(poly);
  // The old centre is (5, 5). Across, 0 becomes (0 - 5) x 2 + 100 = 90 and 10 becomes 110; down, 0
  // and 10 become 45 and 55.
  EXPECT_EQ(NodeRect(poly), (Rect{45, 90, 55, 110}));
  EXPECT_EQ(GetBlockField(poly, SEL_WIDTH), Pt(20));
  EXPECT_EQ(GetBlockField(poly, SEL_CENTER_X), Pt(100));
  const auto* v = static_cast<const NodeVertex*>(HandleAddress(GetBlockField(poly, SEL_GEOMETRY2)));
  // The closing vertex must be scaled and moved with the others, or the outline would no longer
  // meet its start.
  EXPECT_EQ(v[3].x, v[0].x);
}

}  // namespace
