// Coarsen, Refine and Detach through the Group menu: what goes to the subpage, the
// port nodes and connectors, the coarse connectors with their arrowheads, and the
// way back; the diagram saved and opened keeps the hierarchy and its structure.
#include <string>

#include "files/files.h"
#include "objects/connectors.h"
#include "resources/commands.h"
#include "tests/pages/coarsen_fixture.h"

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

}  // namespace
