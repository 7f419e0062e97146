// Object bounds, subtree bounds, scaling of a subtree, handle points and hit
// testing on a hand-made page.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "edit/edit.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "tests/store/store_fixture.h"

namespace {

constexpr Coord U(int32_t n) {
  return n * 32768;
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class HitTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open("CacheSize=0\n");
    page_ = NewBlock(RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page_, SEL_KIND, KIND_PAGE);
    for (int i = 0; i < 4; ++i)
      ASSERT_NE(NewBlock(page_, POS_LAST), 0);
    SetBlockField(page_, SEL_SCALE_X, 256);
    SetBlockField(page_, SEL_SCALE_Y, 256);
    ResetGraphicsState();
    ResetEditorState();
    ResetRenderState();
  }

  // A node centred on (x, y) of the given size, outlined with a 1-unit solid line.
  BlockNum Node(int32_t shape, int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill = 0,
                std::vector<NodeVertex> vertices = {}) {
    NodeTemplate t = {};
    t.attributes.kind = KIND_NODE;
    t.attributes.linePattern = LINE_SOLID;
    t.attributes.lineThickness = U(1);
    t.attributes.fillPattern = fill;
    t.shape = shape;
    t.centerX = U(x);
    t.centerY = U(y);
    t.width = U(w);
    t.height = U(h);
    if (!vertices.empty()) {  // a polygon's centre and size are its vertices' bounds
      Coord x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
      for (const NodeVertex& v : vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
      }
      t.centerX = (x0 + x1) / 2;
      t.centerY = (y0 + y1) / 2;
      t.width = x1 - x0;
      t.height = y1 - y0;
    }
    if (shape == SHAPE_WEDGE) {
      t.shapeParamA = 0;
      t.shapeParamB = 90;
    }
    return CreateNode(nullptr, page_, &t, 0, static_cast<int16_t>(vertices.size()),
                      vertices.empty() ? nullptr : vertices.data(), 0);
  }

  // A box region of `container`, made under its region list.
  static BlockNum Region(BlockNum container, Rect r) {
    BlockNum list = FirstChild(container);
    if (!list) list = NewBlock(container, POS_LAST);
    BlockNum region = NewBlock(list, POS_LAST);
    SetBlockField(region, SEL_KIND, KIND_REGION);
    SetBlockField(region, SEL_SHAPE, SHAPE_BOX);
    SetBlockRect(region, r);
    return region;
  }

  BlockNum At(int16_t h, int16_t v, int16_t mask = 0, int16_t firstOnly = 0) {
    BlockNum found = 0;
    FindObjectAt(page_, mask, Point{v, h}, &found, firstOnly);
    return found;
  }

  BlockNum page_ = 0;
};

TEST_F(HitTest, ObjectBoundsByShape) {
  const Rect box = {40, 80, 60, 120};  // centre (100, 50), 40 x 20
  struct Case {
    int32_t shape;
    Rect expected;
  } cases[] = {
      {SHAPE_BOX, box},
      {SHAPE_ELLIPSE, box},
      {SHAPE_ROUNDED_BOX, box},
      {SHAPE_WEDGE, box},
  };
  for (const Case& c : cases) {
    Rect r;
    ASSERT_TRUE(ObjectBounds(Node(c.shape, 100, 50, 40, 20), &r));
    EXPECT_TRUE(SameRect(r, c.expected)) << c.shape;
  }

  // A polygon: its outline's bounds, grown right and down by the line thickness.
  BlockNum tri = Node(SHAPE_POLYGON, 15, 10, 30, 20, 0, {{0, 0}, {U(30), 0}, {0, U(20)}});
  SetBlockField(tri, SEL_LINE_THICKNESS, U(2));
  Rect r;
  ASSERT_TRUE(ObjectBounds(tri, &r));
  EXPECT_TRUE(SameRect(r, Rect{0, 0, 22, 32}));

  // A picture: from centre and size alone.
  BlockNum pic = NewNode(PageStub(page_, NODE_STUB));
  SetBlockField(pic, SEL_SHAPE, SHAPE_PICTURE);
  SetBlockField(pic, SEL_CENTER_X, U(10));
  SetBlockField(pic, SEL_CENTER_Y, U(-10));
  SetBlockField(pic, SEL_WIDTH, U(8));
  SetBlockField(pic, SEL_HEIGHT, U(6));
  ASSERT_TRUE(ObjectBounds(pic, &r));
  EXPECT_TRUE(SameRect(r, Rect{-13, 6, -7, 14}));

  EXPECT_FALSE(ObjectBounds(PageStub(page_, NODE_STUB), &r));
}

TEST_F(HitTest, TreeBoundsUnitesNodeRegionAndText) {
  BlockNum node = Node(SHAPE_BOX, 100, 50, 40, 20);
  BlockNum region = Region(node, Rect{55, 110, 90, 150});
  Rect r = {};
  TreeBounds(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{40, 80, 90, 150}));

  // A hidden region drops out; its node still counts.
  SetBlockFlag(region, FLAG_HIDDEN, 1);
  r = {};
  TreeBounds(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{40, 80, 60, 120}));
  SetBlockFlag(region, FLAG_HIDDEN, 0);

  // So do the regions of a hidden substructure, which are not drawn either, and
  // those of an object marked not to be drawn.
  const BlockNum regions = FirstChild(node);
  SetBlockFlag(regions, FLAG_MARKED | FLAG_NOT_SELECTABLE, 1);
  r = {};
  TreeBounds(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{40, 80, 60, 120}));
  SetBlockFlag(regions, FLAG_MARKED | FLAG_NOT_SELECTABLE, 0);
  SetBlockFlag(node, FLAG_MARKED, 1);
  r = {};
  TreeBounds(node, &r);
  EXPECT_TRUE(RectIsEmpty(r));
  SetBlockFlag(node, FLAG_MARKED, 0);
  SetBlockFlag(region, FLAG_HIDDEN, 1);

  // Without an outline the shape counts only while drawing outlines; the text always.
  SetBlockFlag(node, FLAG_NO_OUTLINE, 1);
  Handle text = GiveText(node, "x");
  static_cast<TextRecord*>(HandleAddress(text))->destination = {45, 85, 55, 95};
  r = {};
  TreeBounds(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{45, 85, 55, 95}));
  r = {0, 0, 200, 10};  // a non-empty start is widened, not replaced
  {
    const ScopedChange outlines(outlineOnly, true);
    TreeBounds(node, &r);
  }
  EXPECT_TRUE(SameRect(r, Rect{0, 0, 200, 120}));
}

TEST_F(HitTest, ScaleObjectTreeDoublesAndHalves) {
  BlockNum node = Node(SHAPE_ROUNDED_BOX, 100, 50, 40, 20);
  SetBlockField(node, SEL_SHAPE_PARAM_A, U(6));
  BlockNum region = Region(node, Rect{40, 80, 60, 120});
  SetBlockField(region, SEL_CENTER_X, U(100));
  SetBlockField(region, 19, U(7));
  BlockNum poly = Node(SHAPE_POLYGON, 15, 10, 30, 20, 0, {{0, 0}, {U(30), 0}, {0, U(20)}});

  ScaleObjectTree(page_, 2 * FIXED_ONE);
  Rect r;
  GetBlockRect(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{80, 160, 120, 240}));
  EXPECT_EQ(GetBlockField(node, SEL_CENTER_X), U(200));
  EXPECT_EQ(GetBlockField(node, SEL_WIDTH), U(80));
  EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), U(2));
  EXPECT_EQ(GetBlockField(node, SEL_SHAPE_PARAM_A), U(12));
  EXPECT_EQ(GetBlockField(region, 19), U(14));
  EXPECT_EQ(GetBlockField(region, SEL_CENTER_X), U(200));
  ASSERT_TRUE(ObjectBounds(poly, &r));
  EXPECT_TRUE(SameRect(r, Rect{0, 0, 42, 62}));  // 40 x 60 plus the 2-unit line
  const auto* v = static_cast<const NodeVertex*>(HandleAddress(GetBlockField(poly, SEL_GEOMETRY2)));
  EXPECT_EQ(v[1].x, U(60));

  SetPreference(Preference::LineCompatibility, 1);  // lines keep their thickness
  ScaleObjectTree(page_, FIXED_ONE / 2);
  GetBlockRect(node, &r);
  EXPECT_TRUE(SameRect(r, Rect{40, 80, 60, 120}));
  EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), U(20));
  EXPECT_EQ(GetBlockField(node, SEL_LINE_THICKNESS), U(2));
  EXPECT_EQ(GetBlockField(region, 19), U(7));
}

TEST_F(HitTest, TopmostFilledNodeWins) {
  BlockNum low = Node(SHAPE_BOX, 50, 50, 100, 100, FILL_GREY);
  BlockNum high = Node(SHAPE_BOX, 60, 60, 60, 60, FILL_GREY);
  EXPECT_EQ(At(60, 60), high);
  EXPECT_EQ(At(10, 10), low);
  EXPECT_EQ(At(300, 300), 0);
  EXPECT_EQ(HitTestPage(page_, 0, Point{60, 60}), high);
}

TEST_F(HitTest, UnfilledNodesAreScoredByNearestEdge) {
  // The upper box straddles the lower one's right edge.
  BlockNum low = Node(SHAPE_BOX, 50, 50, 100, 100);
  BlockNum high = Node(SHAPE_BOX, 145, 50, 110, 60);
  EXPECT_EQ(At(98, 50), low);   // 2 from the lower box's edge, 8 from the upper's
  EXPECT_EQ(At(93, 50), high);  // 3 from the upper box's edge, 7 from the lower's
  SetBlockField(high, SEL_FILL_PATTERN, FILL_BLACK);
  EXPECT_EQ(At(98, 50), high);  // a filled topmost object ends the search
}

TEST_F(HitTest, ExactShapesAndBoxMargin) {
  BlockNum ellipse = Node(SHAPE_ELLIPSE, 0, 0, 40, 40);
  EXPECT_EQ(At(0, 0), ellipse);
  EXPECT_EQ(At(18, 18), 0);  // inside the bounds, outside the ellipse
  BlockNum box = Node(SHAPE_BOX, 200, 0, 20, 20);
  EXPECT_EQ(At(210, 0), box);  // one unit beyond the half-open right edge
  EXPECT_EQ(At(211, 0), 0);
}

TEST_F(HitTest, WedgeScoresByAngleInsideItsRange) {
  BlockNum box = Node(SHAPE_BOX, 0, 0, 200, 200);
  BlockNum wedge = Node(SHAPE_WEDGE, 0, 0, 100, 100);  // from twelve o'clock to three
  EXPECT_EQ(At(30, -5), wedge);  // 10 degrees from its edge, 70 units from the box's
  EXPECT_EQ(At(-30, 30), box);   // inside the ellipse but outside the angle range
}

// A click on a page larger than the store's cache looks at records without bringing
// every block in: the paged store must answer every point as the memory store does.
TEST_F(HitTest, APagedPageAnswersEveryPointAsInMemory) {
  auto build = [this] {
    const int32_t shapes[] = {SHAPE_BOX, SHAPE_ROUNDED_BOX, SHAPE_ELLIPSE, SHAPE_WEDGE,
                              SHAPE_POLYGON};
    for (int i = 0; i < 60; ++i) {
      const int x = (i % 10) * 22, y = (i / 10) * 18;  // neighbours overlap
      const int32_t shape = shapes[i % std::size(shapes)];
      const int32_t fill = i % 3 ? FILL_GREY : 0;
      BlockNum node = 0;
      if (shape == SHAPE_POLYGON) {
        node = Node(shape, 0, 0, 0, 0, fill,
                    {{U(x - 12), U(y + 9)}, {U(x), U(y - 9)}, {U(x + 12), U(y + 9)}});
      } else {
        node = Node(shape, x, y, 20 + i % 7, 14 + i % 5, fill);
      }
      ASSERT_NE(node, 0);
      if (shape == SHAPE_WEDGE) {  // every quarter in turn
        SetBlockField(node, SEL_SHAPE_PARAM_A, (i / 5 % 4) * 90);
        SetBlockField(node, SEL_SHAPE_PARAM_B, 90 + (i % 2) * 90);
      }
      if (i % 17 == 0) SetBlockFlag(node, FLAG_HIDDEN, 1);
    }
  };
  auto answers = [this] {
    std::vector<BlockNum> found;
    for (int16_t v = -12; v < 115; v += 3)
      for (int16_t h = -15; h < 215; h += 3)
        found.push_back(At(h, v));
    return found;
  };
  build();
  const std::vector<BlockNum> inMemory = answers();
  ASSERT_GT(std::count_if(inMemory.begin(), inMemory.end(), [](BlockNum b) { return b != 0; }),
            300);

  Open("CacheSize=20\n");
  page_ = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(page_, SEL_KIND, KIND_PAGE);
  for (int i = 0; i < 4; ++i)
    ASSERT_NE(NewBlock(page_, POS_LAST), 0);
  build();
  EXPECT_EQ(answers(), inMemory);
}

TEST_F(HitTest, KindMaskHiddenMarkedAndSelectable) {
  BlockNum low = Node(SHAPE_BOX, 50, 50, 100, 100, FILL_GREY);
  BlockNum high = Node(SHAPE_BOX, 50, 50, 40, 40, FILL_GREY);
  BlockNum region = Region(high, Rect{45, 45, 55, 55});
  SetBlockField(region, SEL_FILL_PATTERN, FILL_BLACK);
  EXPECT_EQ(At(50, 50), region);
  EXPECT_EQ(At(50, 50, KIND_NODE), high);
  EXPECT_EQ(At(50, 50, KIND_REGION), region);
  EXPECT_EQ(At(50, 50, KIND_CONNECTOR), 0);

  // A hidden object is passed over, its children are not.
  SetBlockFlag(high, FLAG_HIDDEN, 1);
  EXPECT_EQ(At(50, 50, KIND_NODE), low);
  EXPECT_EQ(At(50, 50), region);
  SetBlockFlag(high, FLAG_HIDDEN, 0);

  // A marked object is skipped with its subtree.
  SetBlockFlag(high, FLAG_MARKED, 1);
  EXPECT_EQ(At(50, 50), low);
  SetBlockFlag(high, FLAG_MARKED, 0);

  // Unselectable: only the first answer, or the current object, may be one.
  SetBlockFlag(region, FLAG_NOT_SELECTABLE, 1);
  SetBlockFlag(high, FLAG_NOT_SELECTABLE, 1);
  EXPECT_EQ(At(50, 50), low);
  EXPECT_EQ(At(50, 50, 0, 1), region);
  SetCurrentObject(high, -1);
  EXPECT_EQ(At(50, 50), high);
}

TEST_F(HitTest, PolygonHandlesFollowItsVertexCount) {
  // A 40-sided polygon: its closed list has 41 points and 81 handles.
  std::vector<NodeVertex> ring;
  for (int i = 0; i < 40; ++i)
    ring.push_back({U(100) + 40 * SinDeg(i * 9), U(100) - 40 * CosDeg(i * 9)});  // radius 80
  BlockNum small =
      Node(SHAPE_POLYGON, 0, 0, 0, 0, 0, {{U(90), U(90)}, {U(110), U(90)}, {U(100), U(110)}});
  BlockNum big = Node(SHAPE_POLYGON, 0, 0, 0, 0, 0, ring);
  ASSERT_NE(big, 0);
  HandleTable table;
  ASSERT_TRUE(CollectHandlePoints(big, &table));
  ASSERT_EQ(table.points.size(), 81u);
  EXPECT_EQ(table.points.front().v, table.points.back().v);
  EXPECT_EQ(table.points.front().h, table.points.back().h);
  EXPECT_EQ(table.points[0].v, 20);  // the vertex straight above the centre
  EXPECT_EQ(table.points[0].h, 100);

  // Overlapping polygons are scored by their nearest handle, not by their order.
  EXPECT_EQ(At(100, 91), small);
  EXPECT_EQ(At(100, 25), big);

  BlockNum box = Node(SHAPE_BOX, 0, 0, 20, 10);
  ASSERT_TRUE(CollectHandlePoints(box, &table));
  ASSERT_EQ(table.points.size(), 8u);
  EXPECT_EQ(table.points[3].v, 0);  // right-middle
  EXPECT_EQ(table.points[3].h, 10);
  EXPECT_EQ(table.points[6].v, 5);  // bottom-left
  EXPECT_EQ(table.points[6].h, -10);
}

}  // namespace
