// Selection marks in the running editor: handle dots where the object's shape puts
// them, drawn in XOR so that removing them restores the window exactly, shown on
// idle and hidden before the current object changes; the flash.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/state.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "tests/render/metafile_dump.h"
#include "tests/shell/shell_fixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

class SelectionTest : public ShellTest {
 protected:
  void SetUp() override {
    ForgetSelectionMarks();  // an earlier editor's, in this process
    ShellTest::SetUp();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  void TearDown() override {
    SetSelectionShown(1);
    ShowSelection(0, 0);
    ShellTest::TearDown();
  }

  // A node centred on (x, y) with a 1-unit solid outline and no fill; a polygon
  // takes its centre and size from its vertices.
  BlockNum Node(int32_t shape, int x, int y, int w, int h, std::vector<NodeVertex> vertices = {}) {
    NodeTemplate t = {};
    t.attributes.kind = KIND_NODE;
    t.attributes.linePattern = LINE_SOLID;
    t.attributes.lineThickness = CoordFromInt(1);
    t.shape = shape;
    t.centerX = CoordFromInt(x);
    t.centerY = CoordFromInt(y);
    t.width = CoordFromInt(w);
    t.height = CoordFromInt(h);
    if (!vertices.empty()) {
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
    return CreateNode(nullptr, page_, &t, 0, static_cast<int16_t>(vertices.size()),
                      vertices.empty() ? nullptr : vertices.data(), 0);
  }

  PixelBuffer Repaint() {
    InvalidateRect(record_->window, nullptr, true);
    EXPECT_TRUE(Run());
    return Grab();
  }

  PixelBuffer Grab() { return GrabWindowClient(record_->window); }

  // The pointer moves over the page window: a null event, on which the shell shows
  // the current object's marks.
  void Idle() {
    WinPoint p = ClientToParent(record_->window, {20, 20});
    TestMouse(MOUSE_MOVE, p.x, p.y);
    ASSERT_TRUE(Run());
  }

  int X(int h) const { return h - record_->port.portArea.left; }
  int Y(int v) const { return v - record_->port.portArea.top; }

  // A 4 x 4 pen is centred on the point it draws: two pixels before it, two from it.
  Pixels Dots(const std::vector<Point>& points) const {
    Pixels out;
    for (const Point& p : points)
      for (int dy = -2; dy < 2; ++dy)
        for (int dx = -2; dx < 2; ++dx)
          out.insert({X(p.h) + dx, Y(p.v) + dy});
    return out;
  }

  static Pixels Changed(const PixelBuffer& a, const PixelBuffer& b) {
    Pixels out;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
      for (int x = 0; x < std::min(a.width, b.width); ++x)
        if (a.At(x, y) != b.At(x, y)) out.insert({x, y});
    return out;
  }

  static bool Same(const PixelBuffer& a, const PixelBuffer& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  }

  static std::vector<Point> BoxHandles(const Rect& r, int16_t midH, int16_t midV) {
    return {{r.top, r.left},     {r.top, midH},    {r.top, r.right},   {midV, r.right},
            {r.bottom, r.right}, {r.bottom, midH}, {r.bottom, r.left}, {midV, r.left}};
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(SelectionTest, MarksFollowTheCurrentObjectThroughTheShell) {
  BlockNum a = Node(SHAPE_BOX, -100, -100, 60, 40);
  BlockNum b = Node(SHAPE_ELLIPSE, 100, 60, 80, 40);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const PixelBuffer plain = Repaint();

  SetCurrentObject(a, 0);
  Idle();
  EXPECT_TRUE(SelectionMarksShown());
  const PixelBuffer marked = Grab();
  EXPECT_EQ(Changed(plain, marked), Dots(BoxHandles({-120, -130, -80, -70}, -100, -100)));

  // Shown twice in a row: still shown, nothing drawn again.
  ShowSelection(a, 1);
  EXPECT_TRUE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), marked));

  // Another object becomes current: the old marks go first, the new come on idle.
  SetCurrentObject(b, 0);
  EXPECT_FALSE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), plain));
  Idle();
  EXPECT_EQ(Changed(plain, Grab()), Dots(BoxHandles({40, 60, 80, 140}, 100, 60)));

  // Hiding twice restores the window exactly.
  ShowSelection(b, 0);
  ShowSelection(b, 0);
  EXPECT_FALSE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), plain));
}

TEST_F(SelectionTest, BoxMiddlesRoundTowardMinusInfinity) {
  BlockNum box = Node(SHAPE_BOX, 0, 0, 40, 40);
  ASSERT_NE(box, 0);
  // Odd negative sums: -41 + 30 and -31 + 20 halve to -6, where truncating gives -5.
  const Rect r = {-31, -41, 20, 30};
  SetBlockRect(box, r);
  const PixelBuffer plain = Repaint();
  ShowSelection(box, 1);
  EXPECT_EQ(Changed(plain, Grab()), Dots(BoxHandles(r, -6, -6)));
  ShowSelection(box, 0);
  EXPECT_TRUE(Same(Grab(), plain));
}

TEST_F(SelectionTest, PolygonHandlesAreVerticesAndEdgeMiddles) {
  const std::vector<NodeVertex> triangle = {{CoordFromInt(0), CoordFromInt(-40)},
                                            {CoordFromInt(40), CoordFromInt(30)},
                                            {CoordFromInt(-40), CoordFromInt(30)}};
  BlockNum poly = Node(SHAPE_POLYGON, 0, 0, 0, 0, triangle);
  ASSERT_NE(poly, 0);
  HandleTable table;
  ASSERT_TRUE(CollectHandlePoints(poly, &table));
  EXPECT_EQ(table.points.size(), 7u);  // 2n - 1 for the 4 vertices of the closed array

  const PixelBuffer plain = Repaint();
  ShowSelection(poly, 1);
  // The last point repeats the first and is not drawn: the first dot stays visible.
  EXPECT_EQ(Changed(plain, Grab()),
            Dots({{-40, 0}, {-5, 20}, {30, 40}, {30, 0}, {30, -40}, {-5, -20}}));
  ShowSelection(poly, 0);
  EXPECT_TRUE(Same(Grab(), plain));
}

TEST_F(SelectionTest, NotDrawnWhileSwitchedOffNorForALabelBeingEdited) {
  BlockNum box = Node(SHAPE_BOX, 0, 0, 60, 40);
  ASSERT_NE(box, 0);
  const PixelBuffer plain = Repaint();

  ShowSelection(box, 1);
  SetSelectionShown(0);  // hides what is shown first
  EXPECT_FALSE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), plain));
  ShowSelection(box, 1);
  EXPECT_FALSE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), plain));
  SetSelectionShown(1);

  SetBlockFlag(box, FLAG_LABEL, 1);
  SetTextEditing(1);
  ShowSelection(box, 1);
  EXPECT_FALSE(SelectionMarksShown());
  EXPECT_TRUE(Same(Grab(), plain));
  SetTextEditing(0);
  ShowSelection(box, 1);
  EXPECT_TRUE(SelectionMarksShown());
}

TEST_F(SelectionTest, FlashDrawsTheOutlineTwiceInXorAndLeavesTheWindowAsItWas) {
  BlockNum box = Node(SHAPE_BOX, 0, 0, 60, 40);
  ASSERT_NE(box, 0);
  const PixelBuffer plain = Repaint();
  FlashOutline(box);
  EXPECT_TRUE(Same(Grab(), plain));

  // Recorded instead of drawn: two outlines of the box with a 4-unit pen in XOR.
  SelectPort(&record_->port);
  Handle picture = PictureOpen({-100, -100, 100, 100});
  ASSERT_NE(picture, 0);
  FlashOutline(box);
  PictureClose();
  const auto* record = static_cast<const PictureRecord*>(HandleAddress(picture));
  const std::vector<std::string> lines = dump::Records(record->metafile);
  PictureKill(picture);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "rect -30 -20 30 20"), 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "pen style 0 width 4 color 000000"), lines.end());
  const std::string xorMode =
      "record " + std::to_string(META_SETROP2) + " " + std::to_string(ROP2_NOTXORPEN);
  EXPECT_NE(std::find(lines.begin(), lines.end(), xorMode), lines.end());
}

}  // namespace
