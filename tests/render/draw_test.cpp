// Drawing pages and nodes into page windows in the running editor: shapes where
// their geometry puts them, the page border, culling by the update area, skipped
// subtrees, and erasing one object's area.
#include <gtest/gtest.h>

#include "editor/windows.h"
#include "files/format_settings.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"

namespace {

class DrawTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  // A node centred at (x, y) in page units, w x h, with a 1-unit solid line.
  BlockNum AddNode(NodeTemplateKind kind, int x, int y, int w, int h, int32_t fill) {
    return MakeTestNode(page_, kind, x, y, w, h, fill);
  }

  PixelBuffer Repaint() {
    InvalidateRect(record_->window, nullptr, true);
    EXPECT_TRUE(Run());
    return GrabWindowClient(record_->window);
  }

  // Client pixel of a page point: the port's origin is the border's top-left.
  int X(int h) const { return h - record_->port.portArea.left; }
  int Y(int v) const { return v - record_->port.portArea.top; }

  static bool Black(const PixelBuffer& b, int x, int y) { return (b.At(x, y) & 0xFFFFFF) == 0; }
  static bool White(const PixelBuffer& b, int x, int y) {
    return (b.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
  }

  // The rectangles recorded by drawing the page as outlines within `area`.
  std::vector<Rect> RecordedOutlines(const Rect& area) {
    SelectPort(&record_->port);
    updateRect = area;
    outlineOnly = true;
    ShapeListBegin();
    DrawPage(page_);
    ShapeListEnd();
    outlineOnly = false;
    std::vector<Rect> rects;
    for (int16_t i = 0; i <= shapeList.last; ++i)
      rects.push_back(shapeList.entries[i].rect);
    ShapeListReset();
    return rects;
  }

  static bool Has(const std::vector<Rect>& rects, const Rect& r) {
    for (const Rect& x : rects)
      if (RectEqual(x, r)) return true;
    return false;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(DrawTest, FilledBoxAndOutlinedEllipseWhereTheirGeometrySays) {
  ASSERT_NE(AddNode(TEMPLATE_BOX, -200, -300, 100, 60, FILL_BLACK), 0);
  ASSERT_NE(AddNode(TEMPLATE_ELLIPSE, 0, -200, 120, 80, FILL_NONE), 0);
  PixelBuffer b = Repaint();

  // Box: (-250, -330) to (-150, -270), filled black up to its outline.
  EXPECT_TRUE(Black(b, X(-200), Y(-300)));
  EXPECT_TRUE(Black(b, X(-250), Y(-300)));  // left outline
  EXPECT_TRUE(Black(b, X(-152), Y(-272)));  // inside the bottom-right corner
  EXPECT_TRUE(White(b, X(-254), Y(-300)));
  EXPECT_TRUE(White(b, X(-200), Y(-265)));

  // Ellipse: (-60, -240) to (60, -160), outline only.
  EXPECT_TRUE(White(b, X(0), Y(-200)));  // not filled
  bool leftEdge = false;
  for (int h = -61; h <= -58; ++h)
    leftEdge = leftEdge || Black(b, X(h), Y(-200));
  EXPECT_TRUE(leftEdge);
  EXPECT_TRUE(White(b, X(-56), Y(-236)));  // inside its Rect, outside the curve
  EXPECT_TRUE(White(b, X(-66), Y(-200)));
}

TEST_F(DrawTest, PageBorderUnlessNoOutline) {
  // The border's left and top edges run along the window's first column and row.
  PixelBuffer shown = Repaint();
  EXPECT_TRUE(Black(shown, 0, 200));
  EXPECT_TRUE(Black(shown, 200, 0));
  EXPECT_TRUE(White(shown, 2, 200));

  SetBlockFlag(page_, FLAG_NO_OUTLINE, 1);
  PixelBuffer hidden = Repaint();
  EXPECT_TRUE(White(hidden, 0, 200));
  EXPECT_TRUE(White(hidden, 200, 0));
}

TEST_F(DrawTest, UpdateAreaCullsWithAThreeUnitMargin) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20, FILL_NONE);
  ASSERT_NE(box, 0);
  const Rect r = {-10, -20, 10, 20};
  Rect shape;
  GetBlockRect(box, &shape);
  ASSERT_TRUE(RectEqual(shape, r));
  struct Case {
    int16_t gap;
    bool drawn;
  };
  for (Case c : {Case{1, true}, Case{2, true}, Case{4, false}, Case{10, false}}) {
    SCOPED_TRACE(c.gap);
    // Areas beside each edge, `gap` units away from it.
    const Rect beside[] = {
        {-10, static_cast<int16_t>(20 + c.gap), 10, 60},
        {static_cast<int16_t>(10 + c.gap), -20, 50, 20},
        {-10, -60, 10, static_cast<int16_t>(-20 - c.gap)},
        {-50, -20, static_cast<int16_t>(-10 - c.gap), 20},
    };
    for (const Rect& area : beside)
      EXPECT_EQ(Has(RecordedOutlines(area), r), c.drawn);
  }
  // An empty update area draws nothing at all.
  EXPECT_TRUE(RecordedOutlines({0, 0, 0, 0}).empty());
}

// A polygon is culled by its centre and size without its geometry in memory; an
// update area just beside its outline still draws it.
TEST_F(DrawTest, APolygonBesideTheUpdateAreaIsDrawnAndOneFarAwayIsNot) {
  NodeVertex v[3] = {{CoordFromInt(-20) + 5000, CoordFromInt(-10)},
                     {CoordFromInt(20), CoordFromInt(-10) + 7000},
                     {CoordFromInt(0), CoordFromInt(10)}};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  t->attributes.linePattern = LINE_SOLID;
  t->attributes.lineThickness = CoordFromInt(1);
  ASSERT_NE(CreateNode(&pageDefaults, page_, t, 0, 3, v, 0), 0);
  struct Case {
    int16_t gap;
    bool drawn;
  };
  for (Case c : {Case{1, true}, Case{2, true}, Case{40, false}}) {
    SCOPED_TRACE(c.gap);
    const Rect beside[] = {
        {-10, static_cast<int16_t>(21 + c.gap), 10, 80},
        {static_cast<int16_t>(11 + c.gap), -20, 60, 20},
        {-10, -80, 10, static_cast<int16_t>(-20 - c.gap)},
        {-60, -20, static_cast<int16_t>(-10 - c.gap), 20},
    };
    for (const Rect& area : beside)
      EXPECT_EQ(RecordedOutlines(area).size(), c.drawn ? 2u : 1u);  // the border, the polygon
  }
}

TEST_F(DrawTest, MarkedSubtreeAndHiddenObjectAreSkipped) {
  BlockNum box = AddNode(TEMPLATE_BOX, 0, 0, 40, 20, FILL_NONE);
  ASSERT_NE(box, 0);
  const Rect all = {-30000, -30000, 30000, 30000};
  const Rect r = {-10, -20, 10, 20};
  const Rect border = {-378, -288, 378, 288};
  std::vector<Rect> drawn = RecordedOutlines(all);
  EXPECT_TRUE(Has(drawn, r));
  EXPECT_TRUE(Has(drawn, border));

  SetBlockFlag(box, FLAG_HIDDEN, 1);
  drawn = RecordedOutlines(all);
  EXPECT_FALSE(Has(drawn, r));
  EXPECT_TRUE(Has(drawn, border));
  SetBlockFlag(box, FLAG_HIDDEN, 0);

  // Marking the page skips it with everything below it.
  SetBlockFlag(page_, FLAG_MARKED, 1);
  EXPECT_TRUE(RecordedOutlines(all).empty());
  SetBlockFlag(page_, FLAG_MARKED, 0);

  SetBlockFlag(box, FLAG_MARKED, 1);
  PixelBuffer b = Repaint();
  EXPECT_TRUE(White(b, X(-20), Y(0)));
}

TEST_F(DrawTest, ConnectorsFirstSwapsThePageStubs) {
  BlockNum node = AddNode(TEMPLATE_BOX, 0, 0, 40, 20, FILL_NONE);
  ASSERT_NE(node, 0);
  // A stand-in drawn from the connector stub: a box-shaped object of another kind.
  BlockNum other = NewBlock(PageStub(page_, CONNECTOR_STUB), POS_LAST);
  SetBlockField(other, SEL_KIND, KIND_REGION);
  SetBlockField(other, SEL_SHAPE, SHAPE_BOX);
  SetBlockField(other, SEL_LINE_PATTERN, LINE_SOLID);
  const Rect second = {50, 50, 60, 60};
  SetBlockRect(other, second);
  const Rect first = {-10, -20, 10, 20};
  const Rect all = {-30000, -30000, 30000, 30000};
  for (int16_t on : {0, 1}) {
    SetConnectorsFirst(on);
    std::vector<Rect> drawn = RecordedOutlines(all);
    ASSERT_EQ(drawn.size(), 3u);  // the border, then the two stubs' objects
    EXPECT_TRUE(RectEqual(drawn[1], on ? second : first));
    EXPECT_TRUE(RectEqual(drawn[2], on ? first : second));
  }
}

TEST_F(DrawTest, EraseObjectInvalidatesOnlyItsArea) {
  BlockNum box = AddNode(TEMPLATE_BOX, -200, -300, 100, 60, FILL_BLACK);
  ASSERT_NE(box, 0);
  PixelBuffer before = Repaint();
  WinRect invalid;
  ASSERT_FALSE(GetUpdateRect(record_->window, &invalid));

  EraseObject(box);
  ASSERT_TRUE(GetUpdateRect(record_->window, &invalid));
  // The box grown by half its line plus one, and one more.
  EXPECT_EQ(invalid.left, X(-252));
  EXPECT_EQ(invalid.top, Y(-332));
  EXPECT_EQ(invalid.right, X(-148));
  EXPECT_EQ(invalid.bottom, Y(-268));
  EXPECT_TRUE(DiagramChanged);

  // The paint that follows puts the same picture back.
  ASSERT_TRUE(Run());
  EXPECT_EQ(GrabWindowClient(record_->window).pixels, before.pixels);
}

TEST_F(DrawTest, ANewPolygonIsErasedByItsOutlineAndShows) {
  NodeVertex v[3] = {{CoordFromInt(-100), CoordFromInt(-100)},
                     {CoordFromInt(0), CoordFromInt(-100)},
                     {CoordFromInt(-50), CoordFromInt(-20)}};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  t->attributes.linePattern = LINE_SOLID;
  t->attributes.lineThickness = CoordFromInt(1);
  ASSERT_TRUE(Run());
  // Drawn at once: its area is invalidated, whatever its geometry handles' numbers.
  BlockNum polygon = CreateNode(&pageDefaults, page_, t, 0, 3, v, 2);
  ASSERT_NE(polygon, 0);
  WinRect invalid;
  ASSERT_TRUE(GetUpdateRect(record_->window, &invalid));
  EXPECT_LE(invalid.left, X(-100));
  EXPECT_GE(invalid.right, X(0));
  ASSERT_TRUE(Run());
  const PixelBuffer shown = GrabWindowClient(record_->window);
  EXPECT_TRUE(Black(shown, X(-50), Y(-100)));  // the top edge
  EXPECT_EQ(shown.pixels, Repaint().pixels);
}

}  // namespace
