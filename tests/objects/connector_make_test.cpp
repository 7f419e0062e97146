// Making connectors in the running editor: the Connector tool with the mouse,
// Ctrl+F5 joining the last two nodes, and what a new connector is given.
#include <string>
#include <vector>

#include "editor/events.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int kQtF5 = 0x01000034;
constexpr int kQtF6 = 0x01000035;
constexpr int16_t kCreateMenu = 2;

Coord Pt(int32_t points) {
  return CoordFromInt(points);
}

// Whole points on the page, horizontal first. Point, used for path coordinates below, lists the
// vertical first, so the two brace forms are not interchangeable.
struct PagePoint {
  int h;
  int v;
};

// Works on two pages: page_ is the one whose window takes the mouse input, and pages_[1] serves as
// the page above or as a subpage. The input helpers mostly queue events, and nothing is handled
// until Run is called.
class ConnectorMakeTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Some tests change DefaultAttributes, so the defaults are set again before each test.
    InitDefaultAttributes();
    pages_ = MakePages(2);
    page_ = pages_[0];
    ASSERT_NE(page_, 0);
    // The page stores its window as a number counted from 1, so 1 is taken off to index the table.
    record_ = &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
    ASSERT_NE(record_->window, WindowHandle{});
    SetCurrentPage(page_, 1);
    ASSERT_TRUE(Run());
  }
  void TearDown() override {
    SetDoubleClickLimits(500, 4);
    PagesTest::TearDown();
  }

  // The Connector command is offered while an object is current.
  void Choose(const char* tool) {
    // A selection already made is left alone, so a test can pick the current object first. With
    // nothing current, the page must have a node for this to find.
    if (!currentObject) SetCurrentObject(FirstChild(PageStub(page_, NODE_STUB)), 0);
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ChooseMenuItem(kCreateMenu, tool));
    ASSERT_TRUE(Run());
    // Mode 0 means that no tool is chosen. A failed ASSERT here ends just this helper, not the
    // calling test.
    ASSERT_NE(GetMode(), 0);
  }
  // Takes one point as one pixel. Subtracting the corner of the port area turns page positions,
  // often negative, into client ones: were the left edge at -300, a point at h -250 would be 50
  // pixels in.
  WinPoint InFrame(PagePoint p) const {
    const Rect& area = record_->port.portArea;
    WinPoint client = {static_cast<int16_t>(p.h - area.left), static_cast<int16_t>(p.v - area.top)};
    return ClientToParent(record_->window, client);
  }
  void Click(PagePoint p) {
    // Input given ahead of a tracking loop was all there before the loop moved the
    // pointer: setting the pointer directly ends any shift of later positions.
    SetCursorPos({-30000, -30000});
    // The position is worked out from the port area as it is when the click is queued, before Run
    // has handled any earlier click.
    const WinPoint f = InFrame(p);
    TestMouse(MOUSE_PRESS, f.x, f.y, 0);
    TestMouse(MOUSE_RELEASE, f.x, f.y, 0);
  }
  static void Escape() {
    TestHostKey(HOST_KEY_ESCAPE, 0, 0, nullptr, true);
    TestHostKey(HOST_KEY_ESCAPE, 0, 0, nullptr, false);
  }
  // The modifier bits go with the press and are zero on release. Run follows at once, so the
  // editor has seen the change before the next key arrives.
  void Control(bool down) {
    TestHostKey(HOST_KEY_CONTROL, down ? uint32_t{HOST_CONTROL} : 0u, 0, nullptr, down);
    ASSERT_TRUE(Run());
  }
  void CtrlKey(int qtKey) {
    // On a page without nodes FirstChild gives 0 and nothing becomes current. Ctrl+F6 still works
    // then, and the tests use it to make their first node.
    if (!currentObject) SetCurrentObject(FirstChild(PageStub(page_, NODE_STUB)), 0);
    ASSERT_TRUE(Run());
    Control(true);
    TestHostKey(qtKey, HOST_CONTROL, 0, nullptr, true);
    TestHostKey(qtKey, HOST_CONTROL, 0, nullptr, false);
    ASSERT_TRUE(Run());
    // Control is let go again so that later clicks and menu choices are not taken with it held.
    Control(false);
  }

  // Makes a square box around the centre. With the default size, one at {-250, -300} covers h -270
  // to -230 and v -320 to -280; the clicks and clipped ends expected below rest on this.
  BlockNum AddBox(BlockNum page, PagePoint centre, int size = 40) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = Pt(centre.h);
    t->centerY = Pt(centre.v);
    t->width = Pt(size);
    t->height = Pt(size);
    return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
  }
  BlockNum AddBox(PagePoint centre, int size = 40) { return AddBox(page_, centre, size); }

  static std::vector<BlockNum> Connectors(BlockNum page) {
    std::vector<BlockNum> found;
    for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c))
      found.push_back(c);
    return found;
  }
  std::vector<BlockNum> Connectors() const { return Connectors(page_); }
  // The history is four neighbouring fields starting at SEL_HISTORY. The slot in which the object
  // is found does not matter.
  static bool InHistory(BlockNum list, BlockNum object) {
    for (int16_t i = 0; i < 4; ++i)
      if (GetBlockField(list, static_cast<int16_t>(SEL_HISTORY + i)) == object) return true;
    return false;
  }
  // The result includes both ends, so a connector with one bend gives three points and the first
  // bend is at index 1.
  static std::vector<ConnectorPoint> Points(BlockNum connector) {
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(connector, &t, &points);
    return points;
  }
  // Expects the joined object and the end object to be the same node on either side. A connector
  // for which the two differ would fail here.
  static void ExpectJoins(BlockNum connector, BlockNum source, BlockNum dest) {
    EXPECT_EQ(GetBlockField(connector, SEL_KIND), KIND_CONNECTOR);
    EXPECT_EQ(GetBlockField(connector, SEL_SOURCE), source);
    EXPECT_EQ(GetBlockField(connector, SEL_SOURCE_END), source);
    EXPECT_EQ(GetBlockField(connector, SEL_DEST), dest);
    EXPECT_EQ(GetBlockField(connector, SEL_DEST_END), dest);
  }
  PixelBuffer Shown() const { return GrabWindowClient(record_->window); }

  std::vector<BlockNum> pages_;
  BlockNum page_ = 0;
  // Points into PageWindowTable and is not owned by the fixture.
  WindowRecord* record_ = nullptr;
};

// The sizes are compared too, because a blank 2 by 3 image and a blank 3 by 2 one can hold equal
// pixel data.
bool SamePixels(const PixelBuffer& a, const PixelBuffer& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST_F(ConnectorMakeTest, AClickOnEmptyPageBetweenTwoNodesIsABend) {
  const BlockNum a = AddBox({-250, -300});
  const BlockNum b = AddBox({-100, -200});
  Choose("Connector");
  Click({-250, -300});
  Click({-100, -300});
  Click({-100, -200});
  ASSERT_TRUE(Run());

  ASSERT_EQ(Connectors().size(), 1u);
  const BlockNum c = Connectors()[0];
  ExpectJoins(c, a, b);
  const std::vector<ConnectorPoint> points = Points(c);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].x, Pt(-100));
  EXPECT_EQ(points[1].y, Pt(-300));
  // Both ends were clipped towards the bend, not towards the other node.
  const std::vector<Point> path = ConnectorPathPoints(c);
  ASSERT_EQ(path.size(), 3u);
  // Vertical first: the path leaves the right edge of the first box, at h -250 + 20 = -230, and
  // arrives at the top edge of the second, at v -200 - 20 = -220.
  EXPECT_TRUE(PointEqual(path[0], Point{-300, -230}));
  EXPECT_TRUE(PointEqual(path[2], Point{-220, -100}));
  EXPECT_EQ(currentObject, c);
  EXPECT_TRUE(InHistory(PageStub(page_, CONNECTOR_STUB), c));
  EXPECT_EQ(GetMode(), TOOL_CONNECTOR);  // the tool stays chosen
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ConnectorMakeTest, EntriesThatMakeNothingLeaveTheScreenAsItWas) {
  struct Case {
    const char* name;
    std::vector<PagePoint> clicks;
    bool escape;
  } cases[] = {
      {"back onto the source", {{-250, -300}, {-140, -300}, {-240, -290}}, false},
      {"Escape after a bend", {{-250, -300}, {-140, -300}}, true},
      {"double click on the page", {{-250, -300}, {-140, -300}, {-140, -300}}, false},
      {"press on the empty page", {{-140, -250}}, false},
  };
  AddBox({-250, -300});
  AddBox({-100, -200});
  Choose("Connector");
  // Taken after the tool is chosen, so that choosing it does not count as a difference. The cases
  // share this one image and the same page, so anything one leaves behind also shows up in those
  // after it.
  const PixelBuffer before = Shown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All clicks of a case, and the Escape after them, are queued before Run, so they are handled
    // as one unbroken entry.
    for (PagePoint p : c.clicks)
      Click(p);
    if (c.escape) Escape();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Connectors().empty());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(SamePixels(Shown(), before));
  }
}

// Clicks 70 bends, more than fit. The vertical position alternates between -200 and -190, which
// keeps neighbouring clicks apart so that they do not count as a double click and end the entry.
// The last click must still complete the connector.
TEST_F(ConnectorMakeTest, BendsBeyondTheLimitAreNotKept) {
  const BlockNum a = AddBox({-250, -300}, 20);
  const BlockNum b = AddBox({-250, -100}, 20);
  Choose("Connector");
  Click({-250, -300});
  for (int i = 0; i < 70; ++i)
    Click({-220 + 3 * i, -200 + 10 * (i % 2)});
  Click({-250, -100});
  ASSERT_TRUE(Run());
  ASSERT_EQ(Connectors().size(), 1u);
  ExpectJoins(Connectors()[0], a, b);
  const std::vector<ConnectorPoint> points = Points(Connectors()[0]);
  ASSERT_EQ(points.size(), static_cast<size_t>(MAX_CONNECTOR_POINTS));
  // The 59 bends kept are the first ones clicked.
  EXPECT_EQ(points[59].x, Pt(-220 + 3 * 58));
}

TEST_F(ConnectorMakeTest, CtrlF5JoinsTheLastTwoNodes) {
  CtrlKey(kQtF6);
  CtrlKey(kQtF6);
  const BlockNum first = FirstChild(PageStub(page_, NODE_STUB));
  ASSERT_NE(first, 0);
  const BlockNum second = NextSibling(first);
  ASSERT_NE(second, 0);
  CtrlKey(kQtF5);
  ASSERT_EQ(Connectors().size(), 1u);
  // The direction counts: the older node is the source and the newer one the destination.
  ExpectJoins(Connectors()[0], first, second);
  EXPECT_EQ(currentObject, Connectors()[0]);
  EXPECT_EQ(GetMode(), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ConnectorMakeTest, CtrlF5WithOneNodeInTheHistoryTakesTheOneBeforeIt) {
  const BlockNum first = AddBox({-250, -300});
  const BlockNum second = AddBox({-250, -200});
  const BlockNum list = PageStub(page_, NODE_STUB);
  // Replaces whatever AddBox left in the history, so that the second node is the one node to be
  // found there. The source must then come from the order of the nodes on the page.
  for (int16_t i = 0; i < 4; ++i)
    SetBlockField(list, static_cast<int16_t>(SEL_HISTORY + i), i == 0 ? second : BLOCK_ROOT);
  CtrlKey(kQtF5);
  ASSERT_EQ(Connectors().size(), 1u);
  ExpectJoins(Connectors()[0], first, second);
}

TEST_F(ConnectorMakeTest, WithoutTwoNodesCtrlF5Says147) {
  // Without any node nothing is current and the command is not offered.
  EXPECT_EQ(ConnectLastTwo(page_), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot locate last two nodes."});
  ClearHostMessageBoxes();
  // One node is enough for the command to be offered, but not enough to make a pair.
  CtrlKey(kQtF6);
  CtrlKey(kQtF5);
  EXPECT_TRUE(Connectors().empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot locate last two nodes."});
}

TEST_F(ConnectorMakeTest, NoConnectorBetweenTwoPortNodes) {
  const BlockNum represented = AddBox(pages_[1], {0, 0});
  const BlockNum a = AddBox({-250, -300});
  const BlockNum b = AddBox({-250, -200});
  SetBlockField(a, SEL_PORT_OF, represented);
  SetBlockField(b, SEL_PORT_OF, represented);
  // The last two nodes of this page are the two port nodes; the node they represent is on the
  // other page and does not come into it.
  CtrlKey(kQtF5);
  EXPECT_TRUE(Connectors().empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No connector between port nodes."});
  // Drawn with the mouse, likewise.
  ClearHostMessageBoxes();
  Choose("Connector");
  Click({-250, -300});
  Click({-250, -200});
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Connectors().empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No connector between port nodes."});
}

TEST_F(ConnectorMakeTest, APortNodeAtOneEndGetsAHiddenLinkOnThePageAbove) {
  const BlockNum represented = AddBox(pages_[1], {0, 0});
  const BlockNum port = AddBox({-250, -300});
  const BlockNum other = AddBox({-250, -200});
  SetBlockField(port, SEL_PORT_OF, represented);
  const BlockNum c = CreateConnector(&pageDefaults, page_, port, other);
  ASSERT_NE(c, 0);
  ExpectJoins(c, port, other);
  ASSERT_EQ(Connectors(pages_[1]).size(), 1u);
  const BlockNum link = Connectors(pages_[1])[0];
  EXPECT_EQ(GetBlockField(c, SEL_CROSS_LINK), link);
  // The link stands in for the connector with the represented node in place of the port node. Its
  // other end is still the node on the lower page, so it joins nodes of different pages.
  ExpectJoins(link, represented, other);
  // Comparing with the whole mask requires all its bits; a test for nonzero would pass with just
  // one of them set.
  EXPECT_EQ(GetBlockField(link, SEL_FLAGS) & CROSS_LINK_FLAGS, CROSS_LINK_FLAGS);
  EXPECT_FALSE(InHistory(PageStub(pages_[1], CONNECTOR_STUB), link));
  // Hidden links are not attached for updates.
  EXPECT_TRUE(AttachedConnectors(pages_[1], represented).empty());
}

TEST_F(ConnectorMakeTest, ArrowheadAndLineFollowThePageScale) {
  // A scale of 256 is 100 %, so these are 50 % across and 25 % down. They differ so that a mix-up
  // of the two directions shows.
  SetBlockField(page_, SEL_SCALE_X, 128);
  SetBlockField(page_, SEL_SCALE_Y, 64);
  DefaultAttributes.lineThickness = Pt(2);
  const BlockNum a = AddBox({-250, -300});
  const BlockNum b = AddBox({-250, -200});
  const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
  ASSERT_NE(c, 0);
  EXPECT_EQ(GetBlockField(c, SEL_WIDTH), Pt(2));   // 4 points at 50 %
  EXPECT_EQ(GetBlockField(c, SEL_HEIGHT), Pt(2));  // 8 points at 25 %
  // The line follows the horizontal scale: 2 points * 128 / 256 = 1. The vertical one would give
  // half a point.
  EXPECT_EQ(GetBlockField(c, SEL_LINE_THICKNESS), Pt(1));
  EXPECT_EQ(GetBlockField(c, SEL_ARROWS), ARROWS_DEST);
  EXPECT_EQ(GetBlockField(c, SEL_SHAPE), SHAPE_STRAIGHT);
  EXPECT_EQ(GetBlockField(c, SEL_SCALE_X), 256);  // the block's text-box ratios
}

TEST_F(ConnectorMakeTest, OnlyTheFirstConnectorAtACoarseNodeLeadsToItsSubpage) {
  const BlockNum coarse = AddBox({-250, -300});
  const BlockNum attached = AddBox({-100, -300});
  const BlockNum other = AddBox({-250, -200});
  SetBlockField(coarse, SEL_SUBPAGE, pages_[1]);
  SetBlockField(attached, SEL_SUBPAGE, pages_[1]);
  SetBlockField(attached, SEL_ATTACHMENT, 1);  // attaches the page, does not refine it
  struct Case {
    BlockNum source, dest;
    BlockNum subpage;
  } cases[] = {{coarse, other, pages_[1]},
               {other, coarse, 0},  // the same two owners the other way round
               {attached, other, 0},
               {coarse, coarse, 0}};
  // The order of the cases matters: the first connector takes the subpage, and the later ones are
  // made while it exists. Neither the swapped pair nor the loop on the coarse node gets it again.
  for (const Case& k : cases) {
    const BlockNum c = CreateConnector(&pageDefaults, page_, k.source, k.dest);
    ASSERT_NE(c, 0);
    EXPECT_EQ(GetBlockField(c, SEL_COARSE_SUBPAGE), k.subpage);
  }
}

TEST_F(ConnectorMakeTest, OwnersAndAttachmentOfNodes) {
  const BlockNum a = AddBox({-250, -300});
  const BlockNum b = AddBox({-250, -200});
  const BlockNum d = AddBox({-100, -200});
  EXPECT_EQ(OwnerOf(a), a);
  const BlockNum ab = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum bd = CreateConnector(&pageDefaults, page_, b, d);
  EXPECT_EQ(AttachedConnectors(page_, a), std::vector<BlockNum>{ab});
  // A connector counts as attached at either end: b is the destination of the first and the source
  // of the second.
  EXPECT_EQ(AttachedConnectors(page_, b), (std::vector<BlockNum>{ab, bd}));
}

TEST_F(ConnectorMakeTest, APictureTakesTheConnectorsBetweenItsNodesOnly) {
  // The picture is 200 points wide and 100 high. With its upper left corner at the click below, it
  // covers h -200 to 0 and v -300 to -200, which takes in the left and right boxes but not the one
  // at h 100.
  SetBoxDefaults("200", "100");
  DefaultAttributes.linePattern = LINE_SOLID;
  DefaultAttributes.lineThickness = Pt(2);
  const BlockNum left = AddBox({-170, -270}, 20);
  const BlockNum right = AddBox({-60, -270}, 20);
  const BlockNum outside = AddBox({100, -270}, 20);
  const BlockNum inner = CreateConnector(&pageDefaults, page_, left, right);
  const BlockNum crossing = CreateConnector(&pageDefaults, page_, right, outside);
  ASSERT_NE(inner, 0);
  ASSERT_NE(crossing, 0);
  SetCurrentObject(left, 0);
  Choose("Picture");
  Click({-200, -300});
  ASSERT_TRUE(Run());
  EXPECT_TRUE(BoxTexts().empty());
  // With the connectors gone and the nodes moved away, the picture still shows the
  // one between its nodes, and not the part of the other that lay in the frame.
  for (BlockNum c : {inner, crossing}) {
    // Erasing comes first because it needs the block, which is gone after DestroyBlock.
    EraseObject(c);
    DestroyBlock(c);
  }
  for (BlockNum n : {left, right, outside}) {
    // Erased while the old position is still stored. The move of 200 points takes the boxes to v
    // -70, below the picture, so they cannot darken the pixels tested.
    EraseObject(n);
    SetBlockField(n, SEL_CENTER_Y, GetBlockField(n, SEL_CENTER_Y) + Pt(200));
    RederiveGeometry(n);
  }
  ASSERT_TRUE(Run());
  const PixelBuffer shown = Shown();
  const Rect& area = record_->port.portArea;
  auto dark = [&](int h, int v) { return (shown.At(h - area.left, v - area.top) & 0xFF) < 0x80; };
  // Midway along the inner connector. The other point, h -30, lies between the right box, which
  // ended at -50, and the picture's edge at 0, where the crossing connector used to run.
  EXPECT_TRUE(dark(-120, -270));
  EXPECT_FALSE(dark(-30, -270));
}

}  // namespace
