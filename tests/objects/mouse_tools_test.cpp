// Creating nodes with the mouse in the running editor: a tool chosen from the Create
// menu, then presses, clicks and keys in the page window as a user gives them.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/events.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/metafile.h"
#include "platform/window_input.h"
#include "resources/commands.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kCreateMenu = 2;

Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

struct PagePoint {
  int h;
  int v;
};

class MouseToolTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
    record_ = &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
    ASSERT_NE(record_->window, WindowHandle{});
  }
  void TearDown() override {
    SetDoubleClickLimits(500, 4);
    PagesTest::TearDown();
  }

  void Choose(const char* tool) {
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, tool));
    ASSERT_TRUE(Run());
  }

  // A page point in the frame's client coordinates, where the test's mouse acts.
  WinPoint InFrame(PagePoint p) const {
    const Rect& area = record_->port.portArea;
    WinPoint client = {static_cast<int16_t>(p.h - area.left), static_cast<int16_t>(p.v - area.top)};
    return ClientToParent(record_->window, client);
  }
  void Mouse(MouseAction action, PagePoint p, uint32_t modifiers = 0) {
    // Input given ahead of Run was all there before a tool moved the pointer; the
    // host's positions are shifted after such a move only for input that comes
    // later, so the shift is ended here by setting the pointer directly.
    SetCursorPos({-30000, -30000});
    const WinPoint f = InFrame(p);
    TestMouse(action, f.x, f.y, modifiers);
  }
  // Press and release; all input is given before Run, so tracking loops find it.
  void Click(PagePoint p, uint32_t modifiers = 0) {
    Mouse(MOUSE_PRESS, p, modifiers);
    Mouse(MOUSE_RELEASE, p, modifiers);
  }
  // The Picture command needs a current object: a click on one makes it current.
  void SelectObject(BlockNum object) {
    Click({CoordToInt(GetBlockField(object, SEL_CENTER_X)),
           CoordToInt(GetBlockField(object, SEL_CENTER_Y))});
    ASSERT_TRUE(Run());
    ASSERT_EQ(currentObject, object);
  }
  void Escape() {
    TestHostKey(HOST_KEY_ESCAPE, 0, 0, nullptr, true);
    TestHostKey(HOST_KEY_ESCAPE, 0, 0, nullptr, false);
  }

  std::vector<BlockNum> Nodes() const {
    std::vector<BlockNum> nodes;
    for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n))
      nodes.push_back(n);
    return nodes;
  }
  BlockNum AddBox(int h, int v, int w, int height, int32_t fill = FILL_BLACK) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = Pt(h);
    t->centerY = Pt(v);
    t->width = Pt(w);
    t->height = Pt(height);
    t->attributes.fillPattern = fill;
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }
  static std::vector<NodeVertex> Vertices(BlockNum node) {
    auto h = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
    if (!IsLiveHandle(h)) return {};
    const auto* v = static_cast<const NodeVertex*>(HandleAddress(h));
    return std::vector<NodeVertex>(v, v + HandleSize(h) / sizeof(NodeVertex));
  }
  bool InHistory(BlockNum node) const {
    for (int16_t i = 0; i < 4; ++i)
      if (GetBlockField(PageStub(page_, NODE_STUB), static_cast<int16_t>(SEL_HISTORY + i)) == node)
        return true;
    return false;
  }
  PixelBuffer Shown() const { return GrabWindowClient(record_->window); }
  bool Dark(const PixelBuffer& b, PagePoint p) const {
    const Rect& area = record_->port.portArea;
    return (b.At(p.h - area.left, p.v - area.top) & 0xFF) < 0x80;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

bool SamePixels(const PixelBuffer& a, const PixelBuffer& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST_F(MouseToolTest, PressAndReleaseMakesTheDefaultSizeWithItsTopLeftAtThePress) {
  struct Case {
    const char* tool;
    int32_t shape;
    int16_t scale;
    int32_t stored;  // points
  } cases[] = {{"Box", SHAPE_BOX, 256, 40},
               {"Box", SHAPE_BOX, 128, 20},
               {"Rounded Box", SHAPE_ROUNDED_BOX, 256, 40},
               {"Ellipse", SHAPE_ELLIPSE, 256, 40}};
  int left = -200;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " at " + std::to_string(c.scale));
    SetBlockField(page_, SEL_SCALE_X, c.scale);
    SetBlockField(page_, SEL_SCALE_Y, c.scale);
    Choose(c.tool);
    const size_t before = Nodes().size();
    Click({left, -250});
    ASSERT_TRUE(Run());
    ASSERT_EQ(Nodes().size(), before + 1);
    BlockNum node = Nodes().back();
    EXPECT_EQ(currentObject, node);
    EXPECT_EQ(GetBlockField(node, SEL_SHAPE), c.shape);
    EXPECT_EQ(GetBlockField(node, SEL_WIDTH), Pt(c.stored));
    EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), Pt(c.stored));
    const Rect r = NodeRect(node);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, -250);
    EXPECT_EQ(r.right - r.left, c.stored);
    left += 60;
  }
}

TEST_F(MouseToolTest, TheBoxToolStaysChosenForFurtherPresses) {
  Choose("Box");
  for (int i = 0; i < 3; ++i) {
    Click({-200 + 50 * i, -300});
    ASSERT_TRUE(Run());
  }
  ASSERT_EQ(Nodes().size(), 3u);
  EXPECT_EQ(GetMode(), TOOL_BOX);
  EXPECT_EQ(NodeRect(Nodes()[2]).left, -100);
  // The boxes reached the window: the last one's left edge is drawn.
  EXPECT_TRUE(Dark(Shown(), {-100, -280}));
}

TEST_F(MouseToolTest, PolygonClicksRepeatedPointIgnoredDoubleClickEnds) {
  const PagePoint a = {-200, -300}, b = {-100, -300}, c = {-150, -200};
  Choose("Polygon");
  Click(a);
  Click(b);
  SetDoubleClickLimits(500, -1);  // the second click at B is not a double click
  Click(b);
  SetDoubleClickLimits(500, 4);
  Click(c);
  Click(c);  // a double click: it ends the entry and adds nothing
  ASSERT_TRUE(Run());

  ASSERT_EQ(Nodes().size(), 1u);
  BlockNum polygon = Nodes()[0];
  EXPECT_EQ(currentObject, polygon);
  EXPECT_EQ(GetBlockField(polygon, SEL_SHAPE), SHAPE_POLYGON);
  std::vector<NodeVertex> v = Vertices(polygon);
  ASSERT_EQ(v.size(), 4u);
  const PagePoint expected[] = {a, b, c, a};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, Pt(expected[i].h)) << i;
    EXPECT_EQ(v[i].y, Pt(expected[i].v)) << i;
  }
  // Centre and size from the vertices' bounding box.
  EXPECT_EQ(GetBlockField(polygon, SEL_CENTER_X), Pt(-150));
  EXPECT_EQ(GetBlockField(polygon, SEL_CENTER_Y), Pt(-250));
  EXPECT_EQ(GetBlockField(polygon, SEL_WIDTH), Pt(100));
  EXPECT_EQ(GetBlockField(polygon, SEL_HEIGHT), Pt(100));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(GetMode(), TOOL_POLYGON);
}

TEST_F(MouseToolTest, PolygonAltClickTakesTheNearerRightAngleCorner) {
  const PagePoint a = {-200, -300}, b = {-100, -250};
  Choose("Polygon");
  Click(a);
  Click(b);
  // Near (-200, -250): of the corners (-100, -300) and (-200, -250) the second.
  Click({-190, -240}, HOST_ALT);
  Click({-250, -200});
  Click({-250, -200});
  ASSERT_TRUE(Run());
  ASSERT_EQ(Nodes().size(), 1u);
  std::vector<NodeVertex> v = Vertices(Nodes()[0]);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[2].x, Pt(-200));
  EXPECT_EQ(v[2].y, Pt(-250));
}

TEST_F(MouseToolTest, PolygonEndingEarlyCreatesNothingAndRestoresTheScreen) {
  struct Case {
    const char* name;
    bool secondVertex;
    bool byEscape;
    bool message53;
  } cases[] = {
      // A waiting key is taken before waiting clicks, so Escape given ahead of Run
      // can only follow the press itself.
      {"escape before the second vertex", false, true, false},
      {"double click before the second vertex", false, false, false},
      {"double click after two vertices", true, false, true},
  };
  Choose("Polygon");
  int shift = -300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearHostMessageBoxes();
    const PixelBuffer before = Shown();
    // Each case at its own place, so that no click makes a double click with the last.
    const PagePoint a = {-200, shift}, b = {-120, shift + 40};
    shift += 20;
    Click(a);
    if (c.secondVertex) Click(b);
    if (c.byEscape) {
      Escape();
    } else {
      Click(c.secondVertex ? b : a);  // the second click there is a double click
    }
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Nodes().empty());
    if (c.message53) {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Polygon removed; fewer than 3 vertices."});
    } else {
      EXPECT_TRUE(BoxTexts().empty());
    }
    EXPECT_TRUE(SamePixels(Shown(), before));
  }
}

TEST_F(MouseToolTest, RegularHexagonTopEdgeFlatOrVertexAbove) {
  regularPolygonSides = 6;
  for (int16_t above : {0, 1}) {
    SCOPED_TRACE(above);
    regularPolygonVertexAbove = above;
    Choose("Regular Polygon");
    const PagePoint centre = {-150 + 100 * above, -250};
    Click(centre);
    ASSERT_TRUE(Run());
    BlockNum polygon = Nodes().back();
    ASSERT_EQ(GetBlockField(polygon, SEL_SHAPE), SHAPE_POLYGON);
    std::vector<NodeVertex> v = Vertices(polygon);
    ASSERT_EQ(v.size(), 7u);
    Coord top = v[0].y;
    int atTop = 0;
    for (int i = 0; i < 6; ++i)
      top = std::min(top, v[i].y);
    for (int i = 0; i < 6; ++i)
      if (v[i].y == top) ++atTop;
    EXPECT_EQ(atTop, above ? 1 : 2);
    // Radius half the box height: 20 points above the press, or 20 x cos 30.
    if (above) {
      EXPECT_EQ(top, Pt(centre.v - 20));
    } else {
      EXPECT_NEAR(top, Pt(centre.v) - Pt(17320) / 1000, 64);
    }
    EXPECT_NEAR(GetBlockField(polygon, SEL_CENTER_X), Pt(centre.h), 2);
    if (above) {
      EXPECT_EQ(v[0].x, Pt(centre.h));
    }
  }
}

TEST_F(MouseToolTest, PictureFrameLeavesOutANodeLargerThanItself) {
  // Its centre lies in the 40 x 40 frame, but it is 60 wide.
  const BlockNum big = AddBox(-180, -280, 60, 20);
  ASSERT_NE(big, 0);
  SelectObject(big);
  Choose("Picture");
  Click({-200, -300});
  ASSERT_TRUE(Run());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Picture cannot be taken. No objects in frame."});
  ASSERT_EQ(Nodes(), std::vector<BlockNum>{big});
  EXPECT_EQ(GetBlockField(big, SEL_SHAPE), SHAPE_BOX);
  EXPECT_EQ(currentObject, big);
  // The frame left no trace in the history.
  EXPECT_TRUE(InHistory(big));
  for (int16_t i = 1; i < 4; ++i)
    EXPECT_EQ(GetBlockField(PageStub(page_, NODE_STUB), static_cast<int16_t>(SEL_HISTORY + i)),
              BLOCK_ROOT);
}

TEST_F(MouseToolTest, PictureOfTwoNodesLiesOverThemAndShowsThemWhereTheyWere) {
  SetBoxDefaults("200", "100");
  DefaultAttributes.fillPattern = FILL_GREY;  // the frame takes the start attributes
  const BlockNum left = AddBox(-170, -270, 40, 40);
  const BlockNum right = AddBox(-60, -250, 30, 30);
  const BlockNum outside = AddBox(100, -250, 30, 30);
  SelectObject(left);
  Choose("Picture");
  Click({-200, -300});
  ASSERT_TRUE(Run());
  EXPECT_TRUE(BoxTexts().empty());

  const std::vector<BlockNum> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  const BlockNum picture = nodes.back();
  EXPECT_EQ(currentObject, picture);
  EXPECT_EQ(GetBlockField(picture, SEL_SHAPE), SHAPE_PICTURE);
  EXPECT_EQ(GetBlockField(picture, SEL_LINE_PATTERN), LINE_NONE);
  EXPECT_EQ(GetBlockField(picture, SEL_FILL_PATTERN), 2);
  EXPECT_EQ(GetBlockField(picture, SEL_LINE_THICKNESS), Pt(1));
  EXPECT_EQ(GetBlockField(picture, SEL_RECT_OUTLINE) & RECT_OUTLINE_BIT, RECT_OUTLINE_BIT);
  EXPECT_EQ(GetBlockField(picture, SEL_WIDTH), Pt(202));
  EXPECT_EQ(GetBlockField(picture, SEL_HEIGHT), Pt(102));
  EXPECT_EQ(GetBlockField(picture, SEL_CENTER_X), Pt(-100));
  EXPECT_EQ(GetBlockField(picture, SEL_CENTER_Y), Pt(-250));
  const auto* record = static_cast<const PictureRecord*>(
      HandleAddress(static_cast<Handle>(GetBlockField(picture, SEL_GEOMETRY))));
  ASSERT_NE(record, nullptr);
  // The picture keeps the frame it was recorded in, inside the node's 1-point line.
  EXPECT_EQ(record->frame.right - record->frame.left, 200);
  EXPECT_EQ(record->frame.bottom - record->frame.top, 100);
  EXPECT_EQ(record->width, 200);
  EXPECT_EQ(record->height, 100);
  EXPECT_EQ(record->size, MetafileByteSize(record->metafile) + 18);
  for (BlockNum n : {left, right, outside})
    EXPECT_EQ(GetBlockField(n, SEL_SHAPE), SHAPE_BOX);

  // Moved away, the photographed boxes still show in the picture; the one outside
  // the frame was not taken.
  for (BlockNum n : {left, right, outside}) {
    SetBlockField(n, SEL_CENTER_Y, GetBlockField(n, SEL_CENTER_Y) + Pt(200));
    RederiveGeometry(n);
  }
  ASSERT_TRUE(Run());
  const PixelBuffer shown = Shown();
  EXPECT_TRUE(Dark(shown, {-170, -270}));
  EXPECT_TRUE(Dark(shown, {-60, -250}));
  EXPECT_FALSE(Dark(shown, {100, -250}));
  EXPECT_TRUE(Dark(shown, {-170, -70}));
  EXPECT_FALSE(Dark(shown, {-120, -270}));  // between them: the frame had no fill
}

TEST_F(MouseToolTest, APicturesPixelsCoincideWithThoseOfTheNodesItWasTakenFrom) {
  SetBoxDefaults("200", "100");
  const BlockNum left = AddBox(-170, -261, 41, 37, FILL_GREY);
  ASSERT_NE(AddBox(-61, -250, 30, 31, FILL_VERTICAL_CROSS), 0);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_ELLIPSE);
  t->centerX = Pt(-115);
  t->centerY = Pt(-230);
  t->width = Pt(35);
  t->height = Pt(25);
  ASSERT_NE(CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2), 0);
  ASSERT_TRUE(Run());
  const PixelBuffer before = Shown();

  SelectObject(left);
  Choose("Picture");
  Click({-200, -300});
  ASSERT_TRUE(Run());
  ASSERT_EQ(GetBlockField(currentObject, SEL_SHAPE), SHAPE_PICTURE);
  SetCurrentObject(0, 0x0001);  // without its selection marks
  ASSERT_TRUE(Run());
  // The picture lies over the nodes; drawn where they are, it changes no pixel.
  EXPECT_EQ(Shown().pixels, before.pixels);
}

TEST_F(MouseToolTest, PictureTooBigToStoreIsRefusedAndTheFrameRemoved) {
  // Enough 60-sided polygons in the frame to record more than 32767 bytes.
  SetBoxDefaults("300", "200");
  regularPolygonSides = 60;
  for (int i = 0; i < 80; ++i) {
    NodeVertex v[61];
    const int16_t n =
        RegularPolygonVertices(Pt(-190 + (i % 20) * 14), Pt(-290 + (i / 20) * 18), Pt(6), v);
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, n, v);
    t->attributes.fillPattern = FILL_BLACK;
    ASSERT_NE(CreateNode(&pageDefaults, page_, t, 0, n, v, 0), 0);
  }
  const size_t before = Nodes().size();
  SelectObject(Nodes()[0]);
  Choose("Picture");
  Click({-200, -300});
  ASSERT_TRUE(Run());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Picture too big for available memory"});
  EXPECT_EQ(Nodes().size(), before);
  EXPECT_EQ(GetBlockField(Nodes().back(), SEL_SHAPE), SHAPE_POLYGON);
  EXPECT_EQ(currentObject, Nodes()[0]);
}

}  // namespace
