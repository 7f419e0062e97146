// Creating nodes from the keyboard: Ctrl+F6 and Ctrl+F7, the Create menu with Ctrl
// held, automatic placement, regular polygons, and choosing a tool without Ctrl.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/cursor.h"
#include "resources/commands.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int kQtF6 = 0x01000035;
constexpr int kQtF7 = 0x01000036;
constexpr int16_t kCreateMenu = 2;

Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

class CreateToolsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }

  // Control held or let go, as the host reports the key.
  void Control(bool down) {
    TestHostKey(HOST_KEY_CONTROL, down ? uint32_t{HOST_CONTROL} : 0u, 0, nullptr, down);
    ASSERT_TRUE(Run());
  }
  void PressKey(int qtKey, bool control) {
    if (control) Control(true);
    const uint32_t mods = control ? uint32_t{HOST_CONTROL} : 0u;
    TestHostKey(qtKey, mods, 0, nullptr, true);
    TestHostKey(qtKey, mods, 0, nullptr, false);
    ASSERT_TRUE(Run());
    if (control) Control(false);
  }
  void ChooseCreate(const char* item) {
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, item));
    ASSERT_TRUE(Run());
  }
  // A Create menu item chosen with Control held, as a user holds it over the menu.
  void ChooseWithControl(const char* item) {
    Control(true);
    ChooseCreate(item);
    Control(false);
  }

  std::vector<BlockNum> Nodes() const {
    std::vector<BlockNum> nodes;
    for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n))
      nodes.push_back(n);
    return nodes;
  }
  static std::vector<NodeVertex> Vertices(BlockNum node) {
    auto h = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
    if (!IsLiveHandle(h)) return {};
    const auto* v = static_cast<const NodeVertex*>(HandleAddress(h));
    return std::vector<NodeVertex>(v, v + HandleSize(h) / sizeof(NodeVertex));
  }

  WindowRecord* Window() const {
    return &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
  }

  BlockNum page_ = 0;
};

TEST_F(CreateToolsTest, CtrlF6ThreeTimesContinuesTheLineOfTheFirstTwo) {
  const int32_t expectedY[] = {-300, -240, -180};
  for (int i = 0; i < 3; ++i) {
    PressKey(kQtF6, true);
    std::vector<BlockNum> nodes = Nodes();
    ASSERT_EQ(nodes.size(), static_cast<size_t>(i + 1));
    BlockNum box = nodes.back();
    EXPECT_EQ(currentObject, box);
    EXPECT_EQ(GetBlockField(box, SEL_CENTER_X), Pt(-230));
    EXPECT_EQ(GetBlockField(box, SEL_CENTER_Y), Pt(expectedY[i]));
  }
  BlockNum first = Nodes()[0];
  EXPECT_EQ(GetBlockField(first, SEL_SHAPE), SHAPE_BOX);
  EXPECT_EQ(GetBlockField(first, SEL_WIDTH), Pt(40));
  EXPECT_EQ(GetBlockField(first, SEL_HEIGHT), Pt(40));
  EXPECT_EQ(GetBlockField(first, SEL_LINE_THICKNESS), THICKNESS_QUARTER);
  Rect r;
  GetBlockRect(first, &r);
  EXPECT_TRUE(RectEqual(r, Rect{-320, -250, -280, -210}));
  EXPECT_EQ(GetMode(), 0);  // no tool was chosen

  // The first box reached the window: its left edge is drawn, its inside is not.
  PixelBuffer shown = GrabWindowClient(Window()->window);
  const Rect& area = Window()->port.portArea;
  auto dark = [&](int h, int v) { return (shown.At(h - area.left, v - area.top) & 0xFF) < 0x80; };
  EXPECT_TRUE(dark(-250, -300));
  EXPECT_FALSE(dark(-230, -300));
}

TEST_F(CreateToolsTest, CtrlF7MakesAnEllipseAtTheFirstPlace) {
  PressKey(kQtF7, true);
  std::vector<BlockNum> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(currentObject, nodes[0]);
  EXPECT_EQ(GetBlockField(nodes[0], SEL_SHAPE), SHAPE_ELLIPSE);
  EXPECT_EQ(GetBlockField(nodes[0], SEL_RECT_OUTLINE), 0);
  EXPECT_EQ(GetBlockField(nodes[0], SEL_CENTER_X), Pt(-230));
  EXPECT_EQ(GetBlockField(nodes[0], SEL_CENTER_Y), Pt(-300));
  EXPECT_EQ(GetBlockField(nodes[0], SEL_WIDTH), Pt(40));
}

TEST_F(CreateToolsTest, RegularPolygonsFromTheMenuWithCtrl) {
  struct Case {
    int16_t sides;
    int16_t above;
  } cases[] = {{3, 1}, {6, 1}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sides * 10 + c.above);
    regularPolygonSides = c.sides;
    regularPolygonVertexAbove = c.above;
    const size_t before = Nodes().size();
    ChooseWithControl("Regular Polygon");
    ASSERT_EQ(Nodes().size(), before + 1);
    BlockNum polygon = Nodes().back();
    EXPECT_EQ(currentObject, polygon);
    EXPECT_EQ(GetBlockField(polygon, SEL_SHAPE), SHAPE_POLYGON);
    std::vector<NodeVertex> v = Vertices(polygon);
    ASSERT_EQ(v.size(), static_cast<size_t>(c.sides + 1));
    EXPECT_EQ(v.back().x, v.front().x);
    EXPECT_EQ(v.back().y, v.front().y);
    v.pop_back();

    const Coord cx = GetBlockField(polygon, SEL_CENTER_X);
    Coord top = v[0].y;
    for (const NodeVertex& p : v)
      top = std::min(top, p.y);
    std::vector<NodeVertex> topmost;
    for (const NodeVertex& p : v)
      if (p.y == top) topmost.push_back(p);
    if (c.above) {
      ASSERT_EQ(topmost.size(), 1u);  // one vertex straight above the centre
      EXPECT_EQ(topmost[0].x, cx);
      EXPECT_LT(topmost[0].y, GetBlockField(polygon, SEL_CENTER_Y));
    } else {
      ASSERT_EQ(topmost.size(), 2u);  // a flat top edge, level about the centre
      EXPECT_EQ(topmost[0].x + topmost[1].x, 2 * cx);
    }
  }
  // The first went to the first place of the empty page. The radius is half the box
  // height (20 points), so the triangle is 1.5 radii high, its size its vertices' box.
  BlockNum triangle = Nodes()[0];
  EXPECT_EQ(GetBlockField(triangle, SEL_CENTER_X), Pt(-230));
  EXPECT_EQ(GetBlockField(triangle, SEL_CENTER_Y), Pt(-300));
  std::vector<NodeVertex> v = Vertices(triangle);
  const Coord height = GetBlockField(triangle, SEL_HEIGHT);
  EXPECT_EQ(v[0].y, v[1].y - height);
  EXPECT_NEAR(height, Pt(30), 16);
}

TEST_F(CreateToolsTest, WithoutCtrlOnlyTheToolIsChosen) {
  struct Case {
    const char* item;  // nullptr: F6, or with `control` the command alone
    bool control;
    int16_t tool;
    const char* cursor;
  } cases[] = {
      {nullptr, false, TOOL_BOX, "box_cur"},
      {"Rounded Box", false, TOOL_ROUNDED_BOX, "rounded_box_cur"},
      {"Regular Polygon", false, TOOL_REGULAR_POLYGON, "reg_polygon_cur"},
      {"Polygon", true, TOOL_POLYGON, "polygon_cur"},  // needs the mouse even with Ctrl
      {"Label", false, TOOL_LABEL, "label_cur"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    if (c.control)
      ChooseWithControl(c.item);
    else if (c.item)
      ChooseCreate(c.item);
    else
      PressKey(kQtF6, false);
    EXPECT_EQ(GetMode(), c.tool);
    // Over the page the pointer is the tool's own.
    WinPoint p = ClientToParent(Window()->window, {200, 150});
    TestMouse(MOUSE_MOVE, p.x, p.y);
    ASSERT_TRUE(Run());
    EXPECT_EQ(CurrentCursorShape(), c.tool);
    EXPECT_EQ(std::string(CursorName(GetCurrentCursor())), c.cursor);
    EXPECT_TRUE(Nodes().empty());
  }
}

TEST_F(CreateToolsTest, AtPageScale200TheBoxIsStoredDoubled) {
  SetBlockField(page_, SEL_SCALE_X, 512);
  SetBlockField(page_, SEL_SCALE_Y, 512);
  PressKey(kQtF6, true);
  std::vector<BlockNum> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(GetBlockField(nodes[0], SEL_WIDTH), Pt(80));
  EXPECT_EQ(GetBlockField(nodes[0], SEL_HEIGHT), Pt(80));
  EXPECT_EQ(GetBlockField(nodes[0], SEL_LINE_THICKNESS), Pt(1) / 2);
  EXPECT_EQ(GetBlockField(nodes[0], SEL_CENTER_X), Pt(-460));
  EXPECT_EQ(GetBlockField(nodes[0], SEL_CENTER_Y), Pt(-600));
}

}  // namespace
