// Connectors in diagram and page files: curved and straight ones, with bends plain
// or rounded, arrowheads and text boxes, saved and read again, are drawn with the
// same pixels, hit at the same points and keep their text boxes.
#include <cmath>
#include <numbers>
#include <vector>

#include "editor/windows.h"
#include "objects/connectors.h"
#include "pages/pages_internal.h"
#include "render/render.h"
#include "tests/files/format_fixture.h"

namespace {

Point P(int h, int v) {
  return {static_cast<int16_t>(v), static_cast<int16_t>(h)};
}

class FormatConnectorsTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    ResetPageSettings();
  }

  // One connector of each kind between boxes of its own, side by side in view.
  enum : int { ROUNDED = 1, FILLED = 2, TEXT = 4 };
  struct Case {
    const char* name;
    int32_t shape, arrows;
    int extras;
    Point from, to;
    std::vector<Point> bends;
  };
  static std::vector<Case> Cases() {
    return {
        {"curve top", SHAPE_CURVE_TOP, ARROWS_DEST, 0, P(-130, -110), P(-40, -30), {}},
        {"curve side", SHAPE_CURVE_SIDE, ARROWS_BOTH, FILLED | TEXT, P(30, -110), P(130, -30), {}},
        // Ends one above the other: the curve is a straight piece.
        {"flat curve", SHAPE_CURVE_TOP, ARROWS_SOURCE, TEXT, P(0, -110), P(0, -40), {}},
        {"bent", SHAPE_STRAIGHT, ARROWS_SOURCE, 0, P(-130, 20), P(-40, 110), {P(-40, 20)}},
        {"rounded bends",
         SHAPE_STRAIGHT,
         ARROWS_BOTH,
         ROUNDED | FILLED | TEXT,
         P(30, 20),
         P(130, 110),
         {P(80, 20), P(80, 110)}},
    };
  }

  BlockNum Box(BlockNum page, Point at) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(at.h);
    t->centerY = CoordFromInt(at.v);
    t->width = CoordFromInt(20);
    t->height = CoordFromInt(20);
    return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
  }

  // The case's connector, made as the Connector tool makes it, then given its bends
  // and text and built again.
  BlockNum Make(BlockNum page, const Case& k) {
    // The shape, arrowheads and curvature of future connectors, given through the
    // Connector Attributes dialog (its controls 23..26 arrows, 37..39 shapes).
    const uint16_t arrow = static_cast<uint16_t>(k.arrows == ARROWS_DEST     ? 23
                                                 : k.arrows == ARROWS_SOURCE ? 24
                                                 : k.arrows == ARROWS_BOTH   ? 25
                                                                             : 26);
    const uint16_t shape = static_cast<uint16_t>(37 + (k.shape == SHAPE_CURVE_TOP    ? 1
                                                       : k.shape == SHAPE_CURVE_SIDE ? 2
                                                                                     : 0));
    const char* curvature = k.extras & ROUNDED ? "12" : "0";
    AnswerNextDialog({[=](DialogHandle) {
      EXPECT_TRUE(TestClickDialogItem(shape));
      EXPECT_TRUE(TestClickDialogItem(arrow));
      EXPECT_TRUE(TestTypeDialogText(7, curvature));
      EXPECT_TRUE(TestClickDialogItem(1));
    }});
    EXPECT_TRUE(ChooseMenuItem(2, "Set Conn Attributes..."));
    EXPECT_TRUE(Run());
    EXPECT_EQ(int32_t{futureConnectorSettings.shape}, k.shape) << k.name;
    EXPECT_EQ(int32_t{futureConnectorSettings.arrowMode}, k.arrows) << k.name;
    EXPECT_EQ(Coord{futureConnectorSettings.curvature},
              k.extras & ROUNDED ? CURVATURE_ROUNDED | CoordFromInt(12) : 0)
        << k.name;
    BlockNum c = CreateConnector(&pageDefaults, page, Box(page, k.from), Box(page, k.to));
    if (!c) return 0;
    SetBlockField(c, SEL_FILL_PATTERN, k.extras & FILLED ? FILL_BLACK : FILL_NONE);
    if (k.extras & TEXT) GiveText(c, "joins");
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(c, &t, &points);
    for (Point b : k.bends)
      points.insert(points.end() - 1, {CoordFromInt(b.h), CoordFromInt(b.v)});
    if (!BuildConnectorGeometry(t, c, static_cast<int16_t>(points.size()), points.data())) return 0;
    return c;
  }

  // Points on the connector: for a straight one its ends and the middles of its
  // segments (a rounded bend leaves its corner), for a curve three points along its
  // quarter ellipse (angles clockwise from twelve o'clock).
  static std::vector<Point> PointsOn(BlockNum c) {
    std::vector<Point> on;
    if (GetBlockField(c, SEL_SHAPE) != SHAPE_STRAIGHT) {
      const auto* curve =
          static_cast<const CurveRecord*>(HandleAddress(GetBlockField(c, SEL_GEOMETRY)));
      if (!curve) return on;
      const Rect r = curve->bounds;
      const double ch = (r.left + r.right) / 2.0, cv = (r.top + r.bottom) / 2.0;
      const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
      for (double part : {0.25, 0.5, 0.75}) {
        if (curve->arcAngle == 0) {  // the line from the top-left to the bottom-right
          on.push_back(P(static_cast<int>(std::lround(r.left + part * (r.right - r.left))),
                         static_cast<int>(std::lround(r.top + part * (r.bottom - r.top)))));
          continue;
        }
        const double angle = (curve->startAngle + part * curve->arcAngle) * std::numbers::pi / 180;
        on.push_back(P(static_cast<int>(std::lround(ch + a * std::sin(angle))),
                       static_cast<int>(std::lround(cv - b * std::cos(angle)))));
      }
      return on;
    }
    const std::vector<Point> path = ConnectorPathPoints(c);
    on = {path.front(), path.back()};
    for (size_t i = 0; i + 1 < path.size(); ++i)
      on.push_back(P((path[i].h + path[i + 1].h) / 2, (path[i].v + path[i + 1].v) / 2));
    return on;
  }

  // What must come back: the connector hit at each point, and its text box.
  struct Seen {
    std::vector<BlockNum> hits;
    Rect view = {}, destination = {};
  };
  static Seen Look(BlockNum page, BlockNum c, const std::vector<Point>& points) {
    Seen s;
    for (Point p : points) {
      BlockNum found = 0;
      FindObjectAt(page, KIND_CONNECTOR, p, &found, 0);
      s.hits.push_back(found);
    }
    if (IsLiveHandle(static_cast<Handle>(GetBlockField(c, SEL_TEXT)))) {
      s.view = TextRecordOf(c)->view;
      s.destination = TextRecordOf(c)->destination;
    }
    return s;
  }

  static PixelBuffer Grab(BlockNum page) {
    WindowRecord* record = PageWindowOf(page);
    if (!record) return {};
    return GrabWindowClient(record->window);
  }

  // The page with every case drawn; their connectors, the points on them and what
  // was seen there.
  struct Before {
    std::vector<BlockNum> connectors;
    std::vector<std::vector<Point>> points;
    std::vector<Seen> seen;
    PixelBuffer image;
  };
  void MakePage(Before* b) {
    WindowRecord* record = nullptr;
    const BlockNum page = ShowNewPage(&record);
    ASSERT_NE(page, 0);
    for (const Case& k : Cases()) {
      SCOPED_TRACE(k.name);
      BlockNum c = Make(page, k);
      ASSERT_NE(c, 0);
      ASSERT_EQ(GetBlockField(c, SEL_SHAPE), k.shape);
      b->connectors.push_back(c);
      b->points.push_back(PointsOn(c));
      b->seen.push_back(Look(page, c, b->points.back()));
      for (BlockNum hit : b->seen.back().hits)
        ASSERT_EQ(hit, c);  // the points are on the connector
    }
    InvalidateRect(record->window, nullptr, true);
    ASSERT_TRUE(Run());
    b->image = Grab(page);
    // Each connector is in view, so that the pixels show it.
    for (size_t i = 0; i < b->connectors.size(); ++i) {
      const Point p = b->points[i].back();
      const int x = p.h - record->port.portArea.left, y = p.v - record->port.portArea.top;
      ASSERT_TRUE(x >= 0 && y >= 0 && x < b->image.width && y < b->image.height) << i;
    }
    EXPECT_EQ(Alerts(), "");
  }

  // The connectors read back, in the order of the page's connector list.
  static void ExpectSame(const Before& b, BlockNum page, const std::vector<BlockNum>& connectors) {
    ASSERT_EQ(connectors.size(), b.connectors.size());
    const std::vector<Case> cases = Cases();
    for (size_t i = 0; i < connectors.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      const Seen now = Look(page, connectors[i], b.points[i]);
      std::vector<BlockNum> expected(b.points[i].size(), connectors[i]);
      EXPECT_EQ(now.hits, expected);
      EXPECT_TRUE(RectEqual(now.view, b.seen[i].view));
      EXPECT_TRUE(RectEqual(now.destination, b.seen[i].destination));
    }
    const PixelBuffer image = Grab(page);
    ASSERT_EQ(image.width, b.image.width);
    ASSERT_EQ(image.height, b.image.height);
    EXPECT_EQ(image.pixels, b.image.pixels);
  }
};

TEST_F(FormatConnectorsTest, ConnectorsOfEveryKindSurviveSaveCloseAndOpen) {
  Before b;
  ASSERT_NO_FATAL_FAILURE(MakePage(&b));
  const BlockNum page = currentPage;
  ASSERT_EQ(Save("CONNECT.DSD"), 1);
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
  ASSERT_EQ(Open("CONNECT.DSD"), 0);
  EXPECT_EQ(Alerts(), "");
  // The diagram keeps its numbers; the page is shown again as it was.
  ASSERT_EQ(currentPage, page);
  ExpectSame(b, page, Children(PageStub(page, CONNECTOR_STUB)));
}

TEST_F(FormatConnectorsTest, ConnectorsOfEveryKindSurviveSaveAndLoadPage) {
  Before b;
  ASSERT_NO_FATAL_FAILURE(MakePage(&b));
  ASSERT_EQ(Save("CONNECT.DSP", true), 1);
  CloseDiagram();
  ASSERT_TRUE(Run());
  WindowRecord* record = nullptr;
  ASSERT_NE(ShowNewPage(&record), 0);
  ASSERT_EQ(Open("CONNECT.DSP", true), 0);
  EXPECT_EQ(Alerts(), "");
  const BlockNum loaded = currentPage;
  ASSERT_NE(loaded, 0);
  ASSERT_NE(PageWindowOf(loaded), record);
  ExpectSame(b, loaded, Children(PageStub(loaded, CONNECTOR_STUB)));
}

}  // namespace
