// Editing polygon vertices in the running editor: a press on a handle of the current
// polygon, then the pointer and keys as a user gives them, all before Run, since
// the editing loop reads them itself.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int kSpaceKey = 0x20;
constexpr uint32_t kNativeSpace = 65;

Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

// Offsets from the middle of the window's view, in page units.
struct Offset {
  int h;
  int v;
};

bool SamePixels(const PixelBuffer& a, const PixelBuffer& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Vertices as pairs, which compare and print.
using XY = std::pair<Coord, Coord>;
std::vector<XY> Pairs(const std::vector<NodeVertex>& v) {
  std::vector<XY> pairs;
  for (const NodeVertex& p : v)
    pairs.emplace_back(p.x, p.y);
  return pairs;
}
XY Pair(const NodeVertex& p) {
  return {p.x, p.y};
}

class VertexTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
    record_ = &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
    ASSERT_NE(record_->window, WindowHandle{});
    const Rect& area = record_->port.portArea;
    middle_ = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // Presses in quick succession at one handle are separate presses unless a test
    // asks for double clicks.
    SetDoubleClickLimits(500, -1);
  }
  void TearDown() override {
    SetDoubleClickLimits(500, 4);
    PagesTest::TearDown();
  }

  NodeVertex V(Offset o) const { return {Pt(middle_.h + o.h), Pt(middle_.v + o.v)}; }

  // A current polygon with 1-point solid black lines through the vertices.
  BlockNum AddPolygon(std::vector<NodeVertex> v) {
    NodeTemplate* t =
        PrepareNodeTemplate(TEMPLATE_POLYGON, static_cast<int16_t>(v.size()), v.data());
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = Pt(1);
    BlockNum node =
        CreateNode(&pageDefaults, page_, t, 0, static_cast<int16_t>(v.size()), v.data(), 2);
    SetCurrentObject(node, 0);
    Repainted();
    return node;
  }
  BlockNum AddPolygon(std::initializer_list<Offset> offsets) {
    std::vector<NodeVertex> v;
    for (Offset o : offsets)
      v.push_back(V(o));
    return AddPolygon(v);
  }
  // A square of side 100 about the middle: vertices at the corners, clockwise from
  // the top-left.
  BlockNum AddSquare() { return AddPolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}); }

  WinPoint InFrame(Point p) const {
    const Rect& area = record_->port.portArea;
    return ClientToParent(record_->window, {static_cast<int16_t>(p.h - area.left),
                                            static_cast<int16_t>(p.v - area.top)});
  }
  WinPoint InFrame(Offset o) const {
    return InFrame(
        Point{static_cast<int16_t>(middle_.v + o.v), static_cast<int16_t>(middle_.h + o.h)});
  }
  void Mouse(MouseAction action, Offset o, uint32_t modifiers = 0) {
    WinPoint f = InFrame(o);
    TestMouse(action, f.x, f.y, modifiers);
  }
  static void Key(int qtKey, uint32_t native, const char* text) {
    TestHostKey(qtKey, 0, native, text, true);
    TestHostKey(qtKey, 0, native, text, false);
  }
  static void Escape() { Key(HOST_KEY_ESCAPE, 9, "\x1b"); }
  static void Space() { Key(kSpaceKey, kNativeSpace, " "); }

  static Point HandlePoint(BlockNum node, int16_t handle) {
    HandleTable table;
    EXPECT_TRUE(CollectHandlePoints(node, &table));
    EXPECT_LT(static_cast<size_t>(handle), table.points.size());
    return table.points.at(static_cast<size_t>(handle));
  }

  // Presses on the handle, gives the rest of the input and runs the editor.
  template <typename Rest>
  void Edit(BlockNum node, int16_t handle, Rest rest) {
    WinPoint press = InFrame(HandlePoint(node, handle));
    TestMouse(MOUSE_PRESS, press.x, press.y);
    rest();
    ASSERT_TRUE(Run());
  }
  // Press on the handle, move to `to` and release there.
  void Drag(BlockNum node, int16_t handle, Offset to, uint32_t modifiers = 0) {
    Edit(node, handle, [&] {
      Mouse(MOUSE_MOVE, to, modifiers);
      Mouse(MOUSE_RELEASE, to, modifiers);
    });
  }

  static std::vector<NodeVertex> Array(BlockNum node) {
    auto h = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
    if (!IsLiveHandle(h)) return {};
    const auto* v = static_cast<const NodeVertex*>(HandleAddress(h));
    return std::vector<NodeVertex>(v, v + HandleSize(h) / sizeof(NodeVertex));
  }
  // The vertex array, closing point included.
  static std::vector<XY> Vertices(BlockNum node) { return Pairs(Array(node)); }
  // The closed array for these vertices.
  std::vector<XY> Closed(std::initializer_list<Offset> offsets) const {
    std::vector<NodeVertex> v;
    for (Offset o : offsets)
      v.push_back(V(o));
    v.push_back(v.front());
    return Pairs(v);
  }

  // Centre and size from the vertices' bounding box; the outline's bounds agree.
  static void ExpectGeometryFollowsVertices(BlockNum node) {
    std::vector<NodeVertex> v = Array(node);
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(Pair(v.front()), Pair(v.back()));
    Coord minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (const NodeVertex& p : v) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_X), (minX + maxX) / 2);
    EXPECT_EQ(GetBlockField(node, SEL_CENTER_Y), (minY + maxY) / 2);
    EXPECT_EQ(GetBlockField(node, SEL_WIDTH), maxX - minX);
    EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), maxY - minY);
    const Rect r = NodeRect(node);
    EXPECT_EQ(r.left, CoordToInt(minX));
    EXPECT_EQ(r.right, CoordToInt(maxX));
    EXPECT_EQ(r.top, CoordToInt(minY));
    EXPECT_EQ(r.bottom, CoordToInt(maxY));
  }

  // Takes the polygon off the page and the screen.
  void Remove(BlockNum node) {
    SetCurrentObject(0, 0);
    DestroyBlock(node);
    Repainted();
  }

  PixelBuffer Shown() const { return GrabWindowClient(record_->window); }
  PixelBuffer Repainted() {
    InvalidateRect(record_->window, nullptr, true);
    EXPECT_TRUE(Run());
    return Shown();
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  Offset middle_ = {0, 0};
};

// Connectors between boxes about the middle of the view, edited by their handles.
class ConnectorPointTest : public VertexTest {
 protected:
  BlockNum AddBox(Offset centre) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = V(centre).x;
    t->centerY = V(centre).y;
    t->width = Pt(40);
    t->height = Pt(40);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 2);
  }
  // A current connector from `a` to `b` through the bends.
  BlockNum AddConnector(BlockNum a, BlockNum b, const std::vector<Offset>& bends) {
    BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
    EXPECT_NE(c, 0);
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(c, &t, &points);
    std::vector<ConnectorPoint> all = {points.front()};
    for (Offset o : bends)
      all.push_back(V(o));
    all.push_back(points.back());
    FreeConnectorGeometry(c);
    EXPECT_TRUE(BuildConnectorGeometry(t, c, static_cast<int16_t>(all.size()), all.data()));
    SetCurrentObject(c, 0);
    Repainted();
    return c;
  }
  // The stored bends, ends left out.
  static std::vector<XY> Bends(BlockNum connector) {
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(connector, &t, &points);
    return Pairs(std::vector<NodeVertex>(points.begin() + 1, points.end() - 1));
  }
  std::vector<XY> At(std::initializer_list<Offset> offsets) const {
    std::vector<NodeVertex> v;
    for (Offset o : offsets)
      v.push_back(V(o));
    return Pairs(v);
  }
  void ClickAt(Offset o) {
    Mouse(MOUSE_PRESS, o);
    Mouse(MOUSE_RELEASE, o);
  }
  // Presses on an end handle, lets it go and clicks at `to`.
  void Reconnect(BlockNum connector, int16_t handle, Offset to) {
    Edit(connector, handle, [&] {
      const WinPoint h = InFrame(HandlePoint(connector, handle));
      TestMouse(MOUSE_RELEASE, h.x, h.y);
      Mouse(MOUSE_MOVE, to);
      ClickAt(to);
    });
  }
};

TEST_F(VertexTest, MovingAVertexByDragOrByClicks) {
  struct Case {
    const char* name;
    int16_t handle;
    bool clicks;  // press and release on the handle, move, click
    Offset to;
    std::initializer_list<Offset> after;
  };
  const Case cases[] = {
      {"vertex 1 dragged", 2, false, {80, -70}, {{-50, -50}, {80, -70}, {50, 50}, {-50, 50}}},
      {"vertex 2 by clicks", 4, true, {20, 90}, {{-50, -50}, {50, -50}, {20, 90}, {-50, 50}}},
      // Vertex 0 takes its closing copy along.
      {"vertex 0 dragged", 0, false, {-90, -20}, {{-90, -20}, {50, -50}, {50, 50}, {-50, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockNum node = AddSquare();
    if (c.clicks) {
      Edit(node, c.handle, [&] {
        TestMouse(MOUSE_RELEASE, InFrame(HandlePoint(node, c.handle)).x,
                  InFrame(HandlePoint(node, c.handle)).y);
        Mouse(MOUSE_MOVE, c.to);
        Mouse(MOUSE_PRESS, c.to);
        Mouse(MOUSE_RELEASE, c.to);
      });
    } else {
      Drag(node, c.handle, c.to);
    }
    EXPECT_EQ(Vertices(node), Closed(c.after));
    ExpectGeometryFollowsVertices(node);
    EXPECT_TRUE(HostMessageBoxes().empty());
  }
}

TEST_F(VertexTest, AMidpointHandleInsertsAVertexDraggedFromTheEdge) {
  struct Case {
    int16_t handle;
    Offset to;
    std::initializer_list<Offset> after;
  };
  const Case cases[] = {
      {1, {0, -90}, {{-50, -50}, {0, -90}, {50, -50}, {50, 50}, {-50, 50}}},
      // The closing edge, from vertex 3 back to vertex 0: the new vertex comes last.
      {7, {-80, 0}, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-80, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    BlockNum node = AddSquare();
    Drag(node, c.handle, c.to);
    EXPECT_EQ(Vertices(node), Closed(c.after));
    ExpectGeometryFollowsVertices(node);
  }
  // Released where it was pressed: the new vertex lies exactly midway, even between
  // neighbours with fractions.
  BlockNum node =
      AddPolygon({V({-50, -50}), {V({50, 0}).x + 8192, V({50, 0}).y + 8192}, V({-50, 50})});
  Edit(node, 1, [&] {
    WinPoint p = InFrame(HandlePoint(node, 1));
    TestMouse(MOUSE_RELEASE, p.x, p.y);
    TestMouse(MOUSE_PRESS, p.x, p.y);
    TestMouse(MOUSE_RELEASE, p.x, p.y);
  });
  std::vector<NodeVertex> v = Array(node);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[1].x, (v[0].x + v[2].x) / 2);
  EXPECT_EQ(v[1].y, (v[0].y + v[2].y) / 2);
}

TEST_F(VertexTest, SpaceDeletesTheVertexBeingMovedButATriangleKeepsThree) {
  BlockNum square = AddSquare();
  Edit(square, 4, [&] {
    Mouse(MOUSE_MOVE, {70, 70});
    Space();
    Mouse(MOUSE_RELEASE, {70, 70});
  });
  EXPECT_EQ(Vertices(square), Closed({{-50, -50}, {50, -50}, {-50, 50}}));
  ExpectGeometryFollowsVertices(square);
  Edit(square, 0, [&] {
    Space();
    Mouse(MOUSE_RELEASE, {-50, -50});
  });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Polygon must have at least three vertices."});
  EXPECT_EQ(Vertices(square), Closed({{-50, -50}, {50, -50}, {-50, 50}}));

  ClearHostMessageBoxes();
  // Vertex 0: the next one becomes the first and the closing copy.
  BlockNum four = AddPolygon({{-30, -60}, {60, -60}, {60, 60}, {-60, 60}});
  Edit(four, 0, [&] {
    Mouse(MOUSE_MOVE, {-20, -20});
    Space();
    Mouse(MOUSE_RELEASE, {-20, -20});
  });
  EXPECT_EQ(Vertices(four), Closed({{60, -60}, {60, 60}, {-60, 60}}));
  // Space does nothing while a new vertex is dragged out.
  Drag(four, 1, {90, 0});
  EXPECT_EQ(Vertices(four).size(), 5u);
  Edit(four, 3, [&] {
    Mouse(MOUSE_MOVE, {0, 90});
    Space();
    Mouse(MOUSE_RELEASE, {0, 90});
  });
  EXPECT_EQ(Vertices(four), Closed({{60, -60}, {90, 0}, {0, 90}, {60, 60}, {-60, 60}}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VertexTest, NoVertexIsInsertedIntoAPolygonOfSixtyVertices) {
  // Regular polygons on a circle of radius 120: midpoints lie over 5 units from the
  // vertices.
  auto ring = [&](int n) {
    std::vector<NodeVertex> v;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      v.push_back(V({static_cast<int>(std::lround(120 * std::sin(a))),
                     static_cast<int>(std::lround(-120 * std::cos(a)))}));
    }
    return v;
  };
  BlockNum full = AddPolygon(ring(60));
  const std::vector<XY> before = Vertices(full);
  Drag(full, 1, {30, -135});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Exceeded maximum number of vertices allowed."});
  EXPECT_EQ(Vertices(full), before);

  ClearHostMessageBoxes();
  BlockNum almost = AddPolygon(ring(59));
  Drag(almost, 1, {30, -135});
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Vertices(almost).size(), 61u);
}

TEST_F(VertexTest, CtrlAltAndTheNeighboursExactCoordinates) {
  // Vertex 1 moves; its neighbours are vertex 0 at (-50, -49.75) and vertex 2 at
  // (50.25, 50).
  const Coord quarter = 8192;
  const NodeVertex v0 = {V({-50, 0}).x, V({0, -50}).y + quarter};
  const NodeVertex v2 = {V({50, 0}).x + quarter, V({0, 50}).y};
  const NodeVertex v3 = V({-50, 50});
  struct Case {
    const char* name;
    Offset to;
    uint32_t modifiers;
    NodeVertex expected;
  };
  const Case cases[] = {
      {"free", {75, -20}, 0, V({75, -20})},
      {"ctrl, mostly horizontal", {100, -30}, HOST_CONTROL, V({100, -40})},
      {"ctrl, mostly vertical", {55, -100}, HOST_CONTROL, V({60, -100})},
      // Alt: the corner (50.25, -49.75) is nearer than (-50, 50).
      {"alt", {30, -70}, HOST_ALT, {v2.x, v0.y}},
      {"alt, other corner", {-20, 40}, HOST_ALT, {v0.x, v2.y}},
      // Rounded x is 50 as vertex 2's, rounded y -50 as vertex 0's.
      {"snapped to both", {50, -50}, 0, {v2.x, v0.y}},
      {"snapped in y", {80, -50}, 0, {V({80, 0}).x, v0.y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockNum node = AddPolygon({v0, V({60, -40}), v2, v3});
    Drag(node, 2, c.to, c.modifiers);
    std::vector<XY> v = Vertices(node);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[1], Pair(c.expected));
    EXPECT_EQ(v[0], Pair(v0));
    EXPECT_EQ(v[2], Pair(v2));
  }
}

TEST_F(VertexTest, CancellingChangesNothingOnTheScreenOrInTheStore) {
  enum Ending { ESCAPE, DOUBLE_CLICK, SPACE_ON_TRIANGLE };
  struct Case {
    const char* name;
    int16_t handle;
    Ending ending;
  };
  const Case cases[] = {
      // First, so that its first press makes no double click with an earlier one.
      // Without the cancel this would insert a vertex at the midpoint.
      {"double click on a midpoint", 3, DOUBLE_CLICK},
      {"escape while moving", 2, ESCAPE},
      {"escape while inserting", 3, ESCAPE},
      {"space refused for a triangle", 2, SPACE_ON_TRIANGLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockNum node =
        c.ending == SPACE_ON_TRIANGLE ? AddPolygon({{-50, -50}, {50, -50}, {0, 50}}) : AddSquare();
    ASSERT_TRUE(Run());
    const std::vector<XY> before = Vertices(node);
    const Rect rect = NodeRect(node);
    const PixelBuffer shown = Shown();
    if (c.ending == DOUBLE_CLICK) SetDoubleClickLimits(500, 4);
    Edit(node, c.handle, [&] {
      WinPoint p = InFrame(HandlePoint(node, c.handle));
      if (c.ending == DOUBLE_CLICK) {
        TestMouse(MOUSE_RELEASE, p.x, p.y);
        TestMouse(MOUSE_PRESS, p.x, p.y);
        TestMouse(MOUSE_RELEASE, p.x, p.y);
        return;
      }
      Mouse(MOUSE_MOVE, {20, -90});
      c.ending == ESCAPE ? Escape() : Space();
      Mouse(MOUSE_RELEASE, {20, -90});
    });
    SetDoubleClickLimits(500, -1);
    EXPECT_EQ(Vertices(node), before);
    EXPECT_TRUE(RectEqual(NodeRect(node), rect));
    EXPECT_TRUE(SamePixels(Shown(), shown));
    EXPECT_EQ(BoxTexts(),
              c.ending == SPACE_ON_TRIANGLE
                  ? std::vector<std::string>{"Polygon must have at least three vertices."}
                  : std::vector<std::string>{});
    ClearHostMessageBoxes();
    Remove(node);
  }
}

TEST_F(VertexTest, TheScreenShowsTheNewFigureAfterwards) {
  // Filled, so that a stray line of the feedback would show inside too.
  struct Case {
    const char* name;
    int16_t handle;
    Offset to;
    bool space;
    bool pastTheWindow;  // `to` lies that far beyond the window's right edge
  };
  const Case cases[] = {
      {"moved", 2, {90, -80}, false, false},
      {"inserted", 3, {110, 0}, false, false},
      {"deleted", 4, {0, 0}, true, false},
      // The window scrolls while the feedback is on the screen.
      {"moved past the window", 2, {30, -80}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockNum node = AddSquare();
    SetBlockField(node, SEL_FILL_PATTERN, FILL_GREY);
    Repainted();
    const Rect view = record_->port.portArea;
    Offset to = c.to;
    if (c.pastTheWindow) to.h += view.right - middle_.h;
    Edit(node, c.handle, [&] {
      Mouse(MOUSE_MOVE, to);
      if (c.space) Space();
      Mouse(MOUSE_RELEASE, to);
    });
    ASSERT_TRUE(Run());
    EXPECT_EQ(RectEqual(record_->port.portArea, view), !c.pastTheWindow);
    const PixelBuffer after = Shown();
    EXPECT_TRUE(SamePixels(after, Repainted()));
    Remove(node);
  }
}

TEST_F(ConnectorPointTest, BendsAreMovedInsertedAndDeletedDownToTheEnds) {
  const BlockNum a = AddBox({-150, 0}), b = AddBox({150, 0});
  const BlockNum c = AddConnector(a, b, {{0, -80}});
  // Handles: the source end, a midpoint, the bend, a midpoint, the destination end.
  Drag(c, 2, {0, 80});
  EXPECT_EQ(Bends(c), At({{0, 80}}));
  Drag(c, 1, {-60, 60});
  EXPECT_EQ(Bends(c), At({{-60, 60}, {0, 80}}));
  Edit(c, 4, [&] {
    Mouse(MOUSE_MOVE, {10, 90});
    Space();
    Mouse(MOUSE_RELEASE, {10, 90});
  });
  EXPECT_EQ(Bends(c), At({{-60, 60}}));
  Edit(c, 2, [&] {
    Space();
    Mouse(MOUSE_RELEASE, {-60, 60});
  });
  EXPECT_TRUE(Bends(c).empty());
  EXPECT_EQ(GetBlockField(c, SEL_SOURCE), a);
  EXPECT_EQ(GetBlockField(c, SEL_DEST), b);
  // The path runs straight between the outlines again.
  const std::vector<Point> path = ConnectorPathPoints(c);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].h, middle_.h - 130);
  EXPECT_EQ(path[1].h, middle_.h + 130);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ConnectorPointTest, NoBendIsInsertedIntoAConnectorOfSixtyOnePoints) {
  const BlockNum a = AddBox({-200, -100}), b = AddBox({200, -100});
  std::vector<Offset> bends;
  for (int i = 0; i < MAX_CONNECTOR_POINTS - 2; ++i)
    bends.push_back({-174 + 6 * i, 40 * (i % 2)});
  const BlockNum c = AddConnector(a, b, bends);
  const std::vector<XY> before = Bends(c);
  Edit(c, 3, [&] { Mouse(MOUSE_RELEASE, {-100, 100}); });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Exceeded maximum number of vertices allowed."});
  EXPECT_EQ(Bends(c), before);
}

TEST_F(ConnectorPointTest, AnEndHandleReconnectsToTheNodeClicked) {
  const BlockNum a = AddBox({-150, 0}), b = AddBox({150, 0}), d = AddBox({0, 150});
  const BlockNum c = AddConnector(a, b, {{0, -80}});
  struct Case {
    const char* name;
    int16_t handle;
    Offset to;
    BlockNum source, dest;
  } cases[] = {
      {"the destination onto another node", 4, {0, 150}, a, d},
      {"onto the other end's node: no change", 4, {-150, 0}, a, d},
      {"the source onto the old destination", 0, {150, 0}, b, d},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Reconnect(c, k.handle, k.to);
    EXPECT_EQ(GetBlockField(c, SEL_SOURCE), k.source);
    EXPECT_EQ(GetBlockField(c, SEL_SOURCE_END), k.source);
    EXPECT_EQ(GetBlockField(c, SEL_DEST), k.dest);
    EXPECT_EQ(GetBlockField(c, SEL_DEST_END), k.dest);
    EXPECT_EQ(Bends(c), At({{0, -80}}));
  }
  // Escape leaves it joined as it was, and the screen as it was.
  const PixelBuffer before = Repainted();
  Edit(c, 0, [&] {
    Mouse(MOUSE_MOVE, {-150, 0});
    Escape();
  });
  EXPECT_EQ(GetBlockField(c, SEL_SOURCE), b);
  EXPECT_TRUE(SamePixels(Shown(), before));
  EXPECT_TRUE(BoxTexts().empty());
}

// A connector to a coarse node has a port node for its other end on the subpage;
// moving that end to another node moves the port node's standing with it.
TEST_F(ConnectorPointTest, ReconnectingAnEndToACoarseNodeRenewsItsPortNode) {
  const BlockNum a = AddBox({-150, 0}), coarse = AddBox({150, 0}), d = AddBox({0, 150});
  const BlockNum subpage = NewPage(9);
  SetBlockField(coarse, SEL_SUBPAGE, subpage);
  SetBlockField(subpage, SEL_COARSE_NODE, coarse);
  const BlockNum c = AddConnector(a, coarse, {});
  auto portsFor = [&](BlockNum object) {
    std::vector<BlockNum> ports;
    for (BlockNum n = FirstChild(PageStub(subpage, NODE_STUB)); n; n = NextSibling(n))
      if (GetBlockField(n, SEL_PORT_OF) == object && GetBlockField(n, SEL_ATTACHMENT) == c)
        ports.push_back(n);
    return ports;
  };
  ASSERT_EQ(portsFor(a).size(), 1u);
  Reconnect(c, 0, {0, 150});
  EXPECT_EQ(GetBlockField(c, SEL_SOURCE), d);
  EXPECT_TRUE(portsFor(a).empty());
  EXPECT_EQ(portsFor(d).size(), 1u);
  EXPECT_EQ(GetBlockField(c, SEL_COARSE_SUBPAGE), subpage);
}

TEST_F(ConnectorPointTest, MovingAPolygonVertexRebuildsItsConnectors) {
  BlockNum square = AddSquare();
  const BlockNum b = AddBox({250, 0});
  const BlockNum c = AddConnector(square, b, {});
  ASSERT_EQ(ConnectorPathPoints(c).front().h, middle_.h + 50);
  SetCurrentObject(square, 0);
  // Moving the right-hand vertices out moves the end on the right edge with them.
  Drag(square, 2, {90, -50});
  Drag(square, 4, {90, 50});
  EXPECT_EQ(ConnectorPathPoints(c).front().h, middle_.h + 90);
}

TEST_F(ConnectorPointTest, ACurveReconnectsByItsEndsAndItsMiddleHandleDoesNothing) {
  // Future connectors curve from the top, through the Connector Attributes dialog.
  AnswerNextDialog({[](DialogHandle) {
    EXPECT_TRUE(TestClickDialogItem(38));
    EXPECT_TRUE(TestClickDialogItem(1));
  }});
  ASSERT_TRUE(ChooseMenuItem(2, "Set Conn Attributes..."));
  ASSERT_TRUE(Run());
  const BlockNum a = AddBox({-150, -100}), b = AddBox({150, 100}), d = AddBox({150, -100});
  const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
  ASSERT_NE(c, 0);
  SetCurrentObject(c, 0);
  const PixelBuffer before = Repainted();
  Drag(c, 1, {0, 0});
  EXPECT_EQ(GetBlockField(c, SEL_DEST), b);
  EXPECT_TRUE(SamePixels(Shown(), before));
  Reconnect(c, 2, {150, -100});
  EXPECT_EQ(GetBlockField(c, SEL_DEST), d);
  Reconnect(c, 0, {150, 100});
  EXPECT_EQ(GetBlockField(c, SEL_SOURCE), b);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ConnectorPointTest, NoReconnectingOntoAPortNodeWhenTheOtherEndIsOne) {
  const BlockNum a = AddBox({-150, 0}), b = AddBox({150, 0}), port = AddBox({0, 150});
  const BlockNum c = AddConnector(a, b, {});
  // Port nodes stand for objects of another page; any node does for the test.
  SetBlockField(a, SEL_PORT_OF, b);
  SetBlockField(port, SEL_PORT_OF, b);
  Reconnect(c, 2, {0, 150});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No connector between port nodes."});
  EXPECT_EQ(GetBlockField(c, SEL_DEST), b);
  EXPECT_EQ(GetBlockField(c, SEL_DEST_END), b);
}

}  // namespace
