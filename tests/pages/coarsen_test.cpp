// Coarsen, Refine and Detach through the Group menu: what goes to the subpage, the
// port nodes and connectors, the coarse connectors with their arrowheads, and the
// way back; the diagram saved and opened keeps the hierarchy and its structure.
#include <algorithm>
#include <cmath>
#include <string>

#include "files/files.h"
#include "objects/connectors.h"
#include "resources/commands.h"
#include "tests/objects/dialog_steps.h"
#include "tests/pages/coarsen_fixture.h"
#include "tests/pages/hierarchy_links.h"

namespace {

// Two joined nodes each joined to N: one coarse connector from N with the union of
// the arrowheads, one port node for N, two port connectors; Refine puts it back.
TEST_F(CoarsenTest, AGroupJoinedToOneNeighbourAndBack) {
  const BlockNum a = Add(TEMPLATE_BOX, 0, 0, 40, 30);
  const BlockNum b = Add(TEMPLATE_BOX, 80, 0, 40, 30);
  const BlockNum n = Add(TEMPLATE_ELLIPSE, 40, 150, 40, 30);
  const BlockNum ab = Join(a, b, ARROWS_NONE);
  const BlockNum an = Join(a, n, ARROWS_DEST);    // towards N
  const BlockNum nb = Join(n, b, ARROWS_SOURCE);  // towards N as well
  SetBlockField(an, SEL_LINE_PATTERN, LINE_DASHED);
  const BlockNum both[] = {a, b};
  SetGroup(both, 2);
  ASSERT_TRUE(Run());
  Group("Coarsen");

  const BlockNum coarse = currentObject;
  const BlockNum sub = GetBlockField(coarse, SEL_SUBPAGE);
  ASSERT_TRUE(IsListedPage(sub));
  EXPECT_EQ(GetBlockField(sub, SEL_COARSE_NODE), coarse);
  EXPECT_FALSE(groupMode);
  char name[40];
  PageName(sub, name, sizeof name);
  EXPECT_STREQ(name, "subpage");
  // Parent page: N and the box; the three connectors kept hidden, one coarse one.
  EXPECT_EQ(On(page_, NODE_STUB), (std::vector<BlockNum>{n, coarse}));
  std::vector<BlockNum> coarseLinks;
  for (BlockNum k : On(page_, CONNECTOR_STUB))
    if (GetBlockField(k, SEL_COARSE_SUBPAGE) == sub) coarseLinks.push_back(k);
  ASSERT_EQ(coarseLinks.size(), 1u);
  EXPECT_EQ(GetBlockField(coarseLinks[0], SEL_SOURCE), n);
  EXPECT_EQ(GetBlockField(coarseLinks[0], SEL_DEST), coarse);
  EXPECT_EQ(GetBlockField(coarseLinks[0], SEL_ARROWS), ARROWS_SOURCE);  // both pointed at N
  EXPECT_TRUE(Hidden(an));
  EXPECT_TRUE(Hidden(nb));
  EXPECT_EQ(PageOf(ab), sub);
  // Subpage: a, b, one port node for N; ab and two port connectors from the port.
  std::vector<BlockNum> subNodes = On(sub, NODE_STUB);
  ASSERT_EQ(subNodes.size(), 3u);
  const BlockNum port = subNodes[2];
  EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), n);
  EXPECT_EQ(GetBlockField(port, SEL_SHAPE), SHAPE_ELLIPSE);  // N's outline is not a box
  EXPECT_EQ(GetBlockField(port, SEL_WIDTH), CoordFromInt(16));
  int ports = 0;
  for (BlockNum k : On(sub, CONNECTOR_STUB)) {
    if (!GetBlockField(k, SEL_CROSS_LINK)) continue;
    ++ports;
    EXPECT_EQ(GetBlockField(k, SEL_SOURCE), port);
    EXPECT_EQ(GetBlockField(k, SEL_ARROWS), ARROWS_SOURCE);
  }
  EXPECT_EQ(ports, 2);

  Group("Refine");
  EXPECT_FALSE(IsListedPage(sub));
  EXPECT_EQ(GetBlockField(coarse, SEL_SUBPAGE), 0);
  EXPECT_EQ(PageOf(a), page_);
  EXPECT_EQ(PageOf(ab), page_);
  EXPECT_FALSE(Hidden(an));
  EXPECT_FALSE(Hidden(nb));
  EXPECT_EQ(GetBlockField(an, SEL_ARROWS), ARROWS_DEST);
  EXPECT_EQ(GetBlockField(nb, SEL_ARROWS), ARROWS_SOURCE);
  EXPECT_EQ(GetBlockField(an, SEL_LINE_PATTERN), LINE_DASHED);
  EXPECT_EQ(GetBlockField(a, SEL_CENTER_X), CoordFromInt(0));
  EXPECT_EQ(GetBlockField(b, SEL_CENTER_X), CoordFromInt(80));
  for (BlockNum k : On(page_, CONNECTOR_STUB))
    EXPECT_NE(GetBlockField(k, SEL_COARSE_SUBPAGE), sub);
}

// An ellipse with three small nodes inside and one larger overlapping it moves only
// the three.
TEST_F(CoarsenTest, ASingleEllipseTakesOnlyWhatLiesInside) {
  const BlockNum e = Add(TEMPLATE_ELLIPSE, 0, 0, 200, 100);
  const BlockNum in1 = Add(TEMPLATE_BOX, -40, 0, 20, 10);
  const BlockNum in2 = Add(TEMPLATE_BOX, 0, 10, 20, 10);
  const BlockNum in3 = Add(TEMPLATE_BOX, 40, -10, 20, 10);
  const BlockNum corner = Add(TEMPLATE_BOX, 95, 45, 10, 10);  // in the box, not the ellipse
  const BlockNum large = Add(TEMPLATE_BOX, 20, 0, 250, 40);
  Select(e);
  Group("Coarsen");
  const BlockNum sub = GetBlockField(e, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  EXPECT_EQ(On(sub, NODE_STUB), (std::vector<BlockNum>{in1, in2, in3}));
  EXPECT_EQ(On(page_, NODE_STUB), (std::vector<BlockNum>{e, corner, large}));
  EXPECT_EQ(currentObject, e);
}

// With the page proportions off the border has the node's proportions and fits the
// new-page size.
TEST_F(CoarsenTest, BorderTakesTheNodesProportions) {
  pageDefaults.subpageOptions = 0;
  const BlockNum c = Add(TEMPLATE_BOX, 0, 0, 100, 50);
  Select(c);
  Group("Coarsen");
  const BlockNum sub = GetBlockField(c, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  EXPECT_EQ(GetBlockField(sub, SEL_WIDTH), CoordFromInt(576));
  EXPECT_EQ(GetBlockField(sub, SEL_HEIGHT), CoordFromInt(288));
}

// On an elliptic border a port node lies on the ellipse, towards its object: also
// for an object around the coarse node with the same centre (straight up), where
// the direction is far shorter than the border.
TEST_F(CoarsenTest, PortNodesLieOnAnEllipticBorder) {
  pageDefaults.subpageOptions = SUBOPT_PAGE_PROPORTIONS | SUBOPT_NODE_SHAPE;
  struct Centre {
    int x, y;
  };
  const Centre centres[] = {{0, 0}, {300, 120}, {-90, -200}};  // the coarse node's is (0, 0)
  std::vector<BlockNum> outside;
  for (const Centre& p : centres)
    outside.push_back(Add(TEMPLATE_BOX, p.x, p.y, 400, 300));
  const BlockNum e = Add(TEMPLATE_ELLIPSE, 0, 0, 200, 100);
  const BlockNum in = Add(TEMPLATE_BOX, -40, 0, 20, 10);
  for (BlockNum o : outside)
    Join(o, in, 0);
  Select(e);
  Group("Coarsen");
  const BlockNum sub = GetBlockField(e, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  ASSERT_EQ(GetBlockField(sub, SEL_SHAPE), SHAPE_ELLIPSE);
  const double hw = GetBlockField(sub, SEL_WIDTH) / 2.0, hh = GetBlockField(sub, SEL_HEIGHT) / 2.0;
  for (size_t i = 0; i < outside.size(); ++i) {
    SCOPED_TRACE(i);
    BlockNum port = 0;
    for (BlockNum n : On(sub, NODE_STUB))
      if (GetBlockField(n, SEL_PORT_OF) == outside[i]) port = n;
    ASSERT_NE(port, 0);
    const double px = GetBlockField(port, SEL_CENTER_X), py = GetBlockField(port, SEL_CENTER_Y);
    EXPECT_NEAR(px * px / (hw * hw) + py * py / (hh * hh), 1.0, 1e-5);
    // On the ray towards the object; straight up for the same centre.
    const double dx = centres[i].x, dy = i == 0 ? -1 : centres[i].y;
    EXPECT_NEAR(px * dy - py * dx, 0.0, 2.0 * (std::abs(dx) + std::abs(dy)));
    EXPECT_GT(px * dx + py * dy, 0.0);
  }
}

TEST_F(CoarsenTest, RefineRefusesWhatItCannotUndo) {
  ClearHostMessageBoxes();
  const BlockNum plain = Add(TEMPLATE_BOX, 0, 0, 40, 30);
  EXPECT_FALSE(Refine(page_, plain));
  // A port node standing for an object since coarsened into another node.
  const BlockNum a = Add(TEMPLATE_BOX, 0, 0, 100, 60);
  const BlockNum inner = Add(TEMPLATE_BOX, 0, 0, 20, 10);
  const BlockNum n = Add(TEMPLATE_BOX, 200, 0, 40, 30);
  Join(inner, n, ARROWS_DEST);
  Select(a);
  Group("Coarsen");
  const BlockNum big = Add(TEMPLATE_BOX, 200, 0, 100, 60);  // N lies inside it
  Select(big);
  Group("Coarsen");
  ASSERT_NE(GetBlockField(big, SEL_SUBPAGE), 0);
  EXPECT_EQ(PageOf(n), GetBlockField(big, SEL_SUBPAGE));
  Select(a);
  Group("Refine");
  EXPECT_NE(GetBlockField(a, SEL_SUBPAGE), 0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Node is not a coarse node.",
                                                  "Refine a neighbor or containing node first."}));
}

// Detach keeps the subpage as a top-level page without its port nodes and removes
// the connectors that linked the node with it.
TEST_F(CoarsenTest, DetachLeavesATopLevelPage) {
  const BlockNum c = Add(TEMPLATE_BOX, 0, 0, 100, 60);
  const BlockNum inner = Add(TEMPLATE_BOX, 0, 0, 20, 10);
  const BlockNum n = Add(TEMPLATE_BOX, 200, 0, 40, 30);
  Join(inner, n, ARROWS_DEST);
  Select(c);
  Group("Coarsen");
  const BlockNum sub = GetBlockField(c, SEL_SUBPAGE);
  ASSERT_NE(sub, 0);
  DetachPage(c);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(c, SEL_SUBPAGE), 0);
  EXPECT_TRUE(IsListedPage(sub));
  EXPECT_EQ(GetBlockField(sub, SEL_COARSE_NODE), 0);
  EXPECT_EQ(On(sub, NODE_STUB), (std::vector<BlockNum>{inner}));
  for (BlockNum k : On(page_, CONNECTOR_STUB)) {
    EXPECT_NE(GetBlockField(k, SEL_COARSE_SUBPAGE), sub);
    EXPECT_NE(PageOf(GetBlockField(k, SEL_SOURCE)), sub);
  }
}

// A coarsened three-level diagram saved and opened has the same hierarchy, and the
// structure window draws it the same.
TEST_F(CoarsenTest, ThreeLevelsSurviveSaveAndOpen) {
  const BlockNum outer = Add(TEMPLATE_BOX, 0, 0, 300, 200);
  const BlockNum middle = Add(TEMPLATE_BOX, 0, 0, 100, 60);
  Add(TEMPLATE_BOX, 0, 0, 20, 10);
  Select(middle);
  Group("Coarsen");
  Select(outer);
  Group("Coarsen");
  PageStructure before;
  ASSERT_EQ(LayoutPageStructure(&before, 600, 300, false), 0);
  ASSERT_EQ(before.levels, 3);
  ChoosePage(0, 0);
  ASSERT_TRUE(Run());
  const PixelBuffer shown = GrabWindowClient(structureRecord.window);

  const char* path = "C:\\THREE.DSD";
  MakeCountedString(path, DiagramFile.name);
  ASSERT_EQ(SaveToFile(FILE_KIND_DIAGRAM, &DiagramFile, false), 1);
  ASSERT_EQ(LoadFromFile(path, LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  PageStructure after;
  ASSERT_EQ(LayoutPageStructure(&after, 600, 300, false), 0);
  EXPECT_EQ(after.levels, 3);
  ASSERT_EQ(after.entries.size(), before.entries.size());
  for (size_t i = 0; i < after.entries.size(); ++i) {
    EXPECT_EQ(after.entries[i].level, before.entries[i].level);
    EXPECT_EQ(after.entries[i].x, before.entries[i].x);
    EXPECT_EQ(after.entries[i].y, before.entries[i].y);
  }
  ChoosePage(0, 0);
  ASSERT_TRUE(Run());
  const PixelBuffer reopened = GrabWindowClient(structureRecord.window);
  EXPECT_EQ(reopened.width, shown.width);
  EXPECT_TRUE(reopened.pixels == shown.pixels);
}

// Clear keeps its objects for Undo until the next command discards the record: then
// they go for good with what names them (the port node standing for a neighbour, the
// hidden cross link with an end on an inner box), so that no number left in the
// diagram comes back as another object's.
TEST_F(CoarsenTest, ClearedObjectsGoWithWhatNamesThemWithTheUndoRecord) {
  const struct {
    const char* name;
    bool inner;  // the box inside the coarse node, else its neighbour outside
  } cases[] = {{"neighbour named by a port node", false},
               {"inner box named by a cross link", true}};
  int x = -200;
  for (const auto& c : cases) {
    const BlockNum a = Add(TEMPLATE_BOX, x, -100, 30, 20);
    const BlockNum n = Add(TEMPLATE_BOX, x, 0, 30, 20);
    const BlockNum an = Join(a, n, ARROWS_DEST);
    x += 200;
    SetGroup(&a, 1);
    ASSERT_TRUE(Run());
    Group("Coarsen");
    const BlockNum sub = GetBlockField(currentObject, SEL_SUBPAGE);
    ASSERT_NE(sub, 0) << c.name;
    BlockNum port = 0;
    for (BlockNum b : On(sub, NODE_STUB))
      if (GetBlockField(b, SEL_PORT_OF) == n) port = b;
    ASSERT_NE(port, 0) << c.name;
    WindowRecord* window = c.inner ? ShowPage(sub) : record_;
    ASSERT_TRUE(window && Run()) << c.name;
    const BlockNum target = c.inner ? a : n;
    ScriptedUser user;
    user.Attach(window);
    user.Pause().Click(CoordToInt(GetBlockField(target, SEL_CENTER_X)),
                       CoordToInt(GetBlockField(target, SEL_CENTER_Y)) - 7);
    user.Key(HOST_KEY_DELETE).Key(HOST_KEY_DELETE);  // Clear; the next Clear discards
    ASSERT_TRUE(user.Play()) << c.name;
    EXPECT_FALSE(IsHeldForUndo(target)) << c.name;
    if (c.inner)
      EXPECT_FALSE(IsKind(an, KIND_CONNECTOR) && GetBlockField(an, SEL_SOURCE) == a) << c.name;
    else
      EXPECT_FALSE(IsKind(port, KIND_NODE) && GetBlockField(port, SEL_PORT_OF) == n) << c.name;
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{}) << c.name;
    if (c.inner) ShowPage(page_);
    ASSERT_TRUE(Run());
  }
  // Copy exchanges the clipboards: what it takes is the copy.
  const BlockNum z = Add(TEMPLATE_BOX, 200, 200, 30, 20);
  Select(z);
  ScriptedUser user;
  user.Attach(record_);
  user.KeyDown(HOST_KEY_CONTROL, HOST_CONTROL).Key(HOST_KEY_INSERT, HOST_CONTROL);
  user.KeyUp(HOST_KEY_CONTROL, 0);
  ASSERT_TRUE(user.Play());
  ASSERT_NE(FirstChild(RootStub(CUT_COPY_STUB)), 0);
  EXPECT_EQ(GetBlockField(FirstChild(RootStub(CUT_COPY_STUB)), SEL_CENTER_X),
            GetBlockField(z, SEL_CENTER_X));
  // What nothing names goes.
  user.Key(HOST_KEY_DELETE).Key(HOST_KEY_DELETE);
  ASSERT_TRUE(user.Play());
  EXPECT_FALSE(IsHeldForUndo(z));
  EXPECT_FALSE(IsValidBlock(z));
}

}  // namespace

namespace {

// Attach through the Group menu: the page is clicked in the structure window and,
// with the attach grammar, each port node's object is clicked on the node's page.
class AttachTest : public CoarsenTest {
 protected:
  void TearDown() override {
    user_.Detach();
    CoarsenTest::TearDown();
  }
  // A group of `count` nodes, each joined to a neighbour of its own, coarsened: the
  // subpage then has `count` port nodes with a port connector each.
  BlockNum SubpageWithPorts(int count, std::vector<BlockNum>* neighbours) {
    std::vector<BlockNum> inner;
    for (int i = 0; i < count; ++i) {
      inner.push_back(Add(TEMPLATE_BOX, -150 + 60 * i, -100, 30, 20));
      neighbours->push_back(Add(TEMPLATE_BOX, -150 + 60 * i, -20, 30, 20));
      Join(inner.back(), neighbours->back(), ARROWS_DEST);
    }
    SetGroup(inner.data(), static_cast<int16_t>(inner.size()));
    EXPECT_TRUE(Run());
    Group("Coarsen");
    return GetBlockField(currentObject, SEL_SUBPAGE);
  }
  static int Count(BlockNum page, int16_t stub) { return static_cast<int>(On(page, stub).size()); }

  // Chooses Attach for the node and clicks the page's label in the structure window.
  void AttachTo(BlockNum node, BlockNum page) {
    Select(node);
    user_.Attach(record_);
    user_.Do("attach", [] { EXPECT_TRUE(ChooseMenuItem(kGroupMenu, "Attach")); });
    user_.During("asked for a page", [] { return structureRecord.visible && ChoosingPage(); });
    user_.Do("click the page's label", [page] {
      for (const PageStructureEntry& e : structureTable.entries) {
        if (e.page != page) continue;
        const Rect& area = structureRecord.port.portArea;
        const WinPoint p = ClientToParent(
            structureRecord.window,
            {static_cast<int16_t>(e.x + 10 - area.left), static_cast<int16_t>(e.y - area.top)});
        TestMouse(MOUSE_PRESS, p.x, p.y, 0);
        TestMouse(MOUSE_RELEASE, p.x, p.y, 0);
      }
    });
  }
  ScriptedUser user_;
};

TEST_F(AttachTest, WithoutTheGrammarOnlyTheLinksAreSet) {
  std::vector<BlockNum> n;
  const BlockNum sub = SubpageWithPorts(1, &n);
  ASSERT_NE(sub, 0);
  const int connectors = Count(page_, CONNECTOR_STUB);
  const BlockNum x = Add(TEMPLATE_BOX, 150, 100, 40, 30);
  const BlockNum y = Add(TEMPLATE_BOX, 250, 100, 40, 30);
  AttachTo(x, sub);
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(GetBlockField(x, SEL_SUBPAGE), sub);
  EXPECT_EQ(GetBlockField(x, SEL_ATTACHMENT), 1);
  EXPECT_EQ(GetBlockField(sub, SEL_PAGE_ATTACH_COUNT), 1);
  EXPECT_EQ(Count(page_, CONNECTOR_STUB), connectors);
  EXPECT_EQ(undoRecord.type, 0);
  AttachTo(y, sub);
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(GetBlockField(sub, SEL_PAGE_ATTACH_COUNT), 2);
  // A node with a page already is refused.
  ClearHostMessageBoxes();
  EXPECT_EQ(AttachNode(page_, x), 0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Node already has an attachment."}));
  // Deleting the page detaches both.
  DeletePage(sub);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetBlockField(x, SEL_SUBPAGE), 0);
  EXPECT_EQ(GetBlockField(y, SEL_SUBPAGE), 0);
}

class AttachGrammarTest : public AttachTest {
 protected:
  // Use Attach Grammar turned on in the Subpage Options dialog, as the user does.
  void TurnOnAttachGrammar() {
    AnswerNextDialog({Click(50), Click(1)});
    ASSERT_TRUE(ChooseMenuItem(kGroupMenu, "Subpage Options..."));
    ASSERT_TRUE(Run());
  }
  // While the port marker shows, the attached page is in front; the pick on the
  // node's page starts once that page is back in front.
  void NamePort(BlockNum object) {
    user_.During("asked for the port's object",
                 [this] { return runningCommand == CMD_ATTACH && TopWindow() == record_; });
    user_.Click(CoordToInt(GetBlockField(object, SEL_CENTER_X)),
                CoordToInt(GetBlockField(object, SEL_CENTER_Y)));
  }
  static int Markers(BlockNum page) {
    int markers = 0;
    for (BlockNum n : On(page, NODE_STUB))
      if (GetBlockField(n, SEL_FILL_PATTERN) == 1 && !GetBlockField(n, SEL_PORT_OF)) ++markers;
    return markers;
  }
};

// Each port connector is carried over hidden, its port end on the object named for
// it; one coarse connector is made for each distinct object named.
TEST_F(AttachGrammarTest, PortConnectorsAreCarriedOverWithACoarseConnectorPerObject) {
  TurnOnAttachGrammar();
  const struct {
    const char* name;
    std::vector<int> named;  // index of the neighbour named for each port
    size_t coarse;
  } cases[] = {{"two objects", {0, 1}, 2}, {"one object named twice", {0, 0}, 1}};
  std::vector<BlockNum> n;
  const BlockNum sub = SubpageWithPorts(2, &n);
  ASSERT_NE(sub, 0);
  std::vector<BlockNum> ports;
  for (BlockNum b : On(sub, NODE_STUB))
    if (GetBlockField(b, SEL_PORT_OF)) ports.push_back(b);
  ASSERT_EQ(ports.size(), 2u);
  int x = 150;
  for (const auto& c : cases) {
    const BlockNum node = Add(TEMPLATE_BOX, x, 100, 40, 30);
    x += 100;
    const std::vector<BlockNum> before = On(page_, CONNECTOR_STUB);
    AttachTo(node, sub);
    for (int i : c.named)
      NamePort(n[i]);
    ASSERT_TRUE(user_.Play()) << c.name;
    EXPECT_EQ(GetBlockField(node, SEL_SUBPAGE), sub) << c.name;
    EXPECT_EQ(GetBlockField(node, SEL_ATTACHMENT), 1) << c.name;
    EXPECT_EQ(Markers(sub), 0) << c.name;
    std::vector<BlockNum> hidden, coarse;
    for (BlockNum k : On(page_, CONNECTOR_STUB)) {
      if (std::find(before.begin(), before.end(), k) != before.end()) continue;
      (Hidden(k) ? hidden : coarse).push_back(k);
    }
    ASSERT_EQ(hidden.size(), 2u) << c.name;
    for (size_t i = 0; i < hidden.size(); ++i) {
      // The port connector runs from the port: its source now names the object,
      // its destination is still the box on the subpage.
      EXPECT_EQ(GetBlockField(hidden[i], SEL_SOURCE), n[c.named[i]]) << c.name;
      EXPECT_EQ(GetBlockField(hidden[i], SEL_SOURCE_END), n[c.named[i]]) << c.name;
      EXPECT_EQ(PageOf(GetBlockField(hidden[i], SEL_DEST)), sub) << c.name;
      EXPECT_EQ(GetBlockField(hidden[i], SEL_CROSS_LINK), 0) << c.name;
    }
    ASSERT_EQ(coarse.size(), c.coarse) << c.name;
    for (size_t i = 0; i < coarse.size(); ++i) {
      EXPECT_EQ(GetBlockField(coarse[i], SEL_SOURCE), n[c.named[i]]) << c.name;
      EXPECT_EQ(GetBlockField(coarse[i], SEL_DEST), node) << c.name;
      EXPECT_EQ(GetBlockField(coarse[i], SEL_COARSE_SUBPAGE), sub) << c.name;
      EXPECT_EQ(GetBlockField(coarse[i], SEL_ARROWS), ARROWS_SOURCE) << c.name;
    }
  }
  EXPECT_EQ(GetBlockField(sub, SEL_PAGE_ATTACH_COUNT), 2);
}

// Escape while the second of three ports waits for its object: nothing is attached,
// no connector is made and no marker is left on either page.
TEST_F(AttachGrammarTest, EscapeOnTheSecondPortLeavesNothingChanged) {
  TurnOnAttachGrammar();
  std::vector<BlockNum> n;
  const BlockNum sub = SubpageWithPorts(3, &n);
  ASSERT_NE(sub, 0);
  const BlockNum node = Add(TEMPLATE_BOX, 150, 100, 40, 30);
  const std::vector<BlockNum> nodes = On(page_, NODE_STUB), subNodes = On(sub, NODE_STUB);
  const std::vector<BlockNum> connectors = On(page_, CONNECTOR_STUB);
  AttachTo(node, sub);
  NamePort(n[0]);
  user_.During("asked for the second port's object",
               [this] { return runningCommand == CMD_ATTACH && TopWindow() == record_; });
  user_.Escape();
  user_.AnyMoment();
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(runningCommand, 0);
  EXPECT_EQ(GetBlockField(node, SEL_SUBPAGE), 0);
  EXPECT_EQ(GetBlockField(node, SEL_ATTACHMENT), 0);
  EXPECT_EQ(GetBlockField(sub, SEL_PAGE_ATTACH_COUNT), 0);
  EXPECT_EQ(On(page_, NODE_STUB), nodes);
  EXPECT_EQ(On(sub, NODE_STUB), subNodes);
  EXPECT_EQ(On(page_, CONNECTOR_STUB), connectors);
}

}  // namespace
