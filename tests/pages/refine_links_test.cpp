// Refine over three levels leaves nothing that names what it destroyed, and keeps the
// connections drawn to port nodes; the arrowheads of an original shown again follow
// the connectors' ends; Detach and Delete of a node whose claim on a subpage is not
// returned leave that subpage to its coarse node.
#include <ostream>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "objects/connectors.h"
#include "tests/pages/coarsen_fixture.h"
#include "tests/pages/hierarchy_links.h"

namespace {

constexpr int16_t kEditMenu = 1;

class RefineLinksTest : public CoarsenTest {
 protected:
  // Makes the node current by a click just inside its top in the page's window.
  void SelectOn(BlockNum page, BlockNum node) {
    WindowRecord* window = ShowPage(page);
    ASSERT_TRUE(window && Run());
    ScriptedUser user;
    user.Attach(window);
    user.Pause().Click(
        CoordToInt(GetBlockField(node, SEL_CENTER_X)),
        CoordToInt(GetBlockField(node, SEL_CENTER_Y) - GetBlockField(node, SEL_HEIGHT) / 2) + 3);
    ASSERT_TRUE(user.Play());
    ASSERT_EQ(currentObject, node);
    ASSERT_EQ(currentPage, page);
  }
  static void ExpectSound(const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  }
  // The visible connector on the page from `from` to `to`, 0 when there is none.
  static BlockNum Visible(BlockNum page, BlockNum from, BlockNum to) {
    for (BlockNum k : On(page, CONNECTOR_STUB))
      if (!Hidden(k) && GetBlockField(k, SEL_SOURCE) == from && GetBlockField(k, SEL_DEST) == to)
        return k;
    return 0;
  }
  static BlockNum PortFor(BlockNum page, BlockNum object) {
    for (BlockNum n : On(page, NODE_STUB))
      if (GetBlockField(n, SEL_PORT_OF) == object) return n;
    return 0;
  }

  void RefineOn(BlockNum page, BlockNum node, const std::string& step) {
    SelectOn(page, node);
    ClearHostMessageBoxes();
    Group("Refine");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << step;
    EXPECT_EQ(GetBlockField(node, SEL_SUBPAGE), 0) << step;
    ExpectSound(step);
  }
};

// The order of the two Refines, and whether B's connector to the port node is drawn
// before B is coarsened (a connector of B's, for which Coarsen makes the port node
// below) or after (one to a coarse node: it is also B's coarse connector).
struct ThreeLevelCase {
  const char* name;
  bool topFirst;
  bool drawnBefore;
};
void PrintTo(const ThreeLevelCase& c, std::ostream* os) {
  *os << c.name;
}

class RefineThreeLevelsTest : public RefineLinksTest,
                              public ::testing::WithParamInterface<ThreeLevelCase> {
 protected:
  // Top: A holding X and B (holding Z), X joined to N outside. On A's subpage, a
  // connector from B to the port node for N, and B coarsened, so that B's subpage has
  // a port node standing for that port node, made for the connector; on it, a
  // connector drawn from Z to the deeper port node, with an arrowhead at the port.
  void ThreeLevels(bool drawnBefore) {
    a_ = Add(TEMPLATE_BOX, 0, 0, 300, 200);
    x_ = Add(TEMPLATE_BOX, -100, 0, 20, 10);
    b_ = Add(TEMPLATE_BOX, 40, 0, 120, 80);
    z_ = Add(TEMPLATE_BOX, 40, 0, 20, 10);
    n_ = Add(TEMPLATE_BOX, 400, 0, 40, 30);
    Join(x_, n_, ARROWS_DEST);
    Select(a_);
    Group("Coarsen");
    s1_ = GetBlockField(a_, SEL_SUBPAGE);
    ASSERT_NE(s1_, 0);
    const BlockNum p = PortFor(s1_, n_);
    ASSERT_NE(p, 0);
    if (drawnBefore) {
      ASSERT_NE(CreateConnector(&pageDefaults, s1_, b_, p), 0);
    }
    SelectOn(s1_, b_);
    Group("Coarsen");
    s2_ = GetBlockField(b_, SEL_SUBPAGE);
    ASSERT_NE(s2_, 0);
    ASSERT_EQ(PageOf(z_), s2_);
    if (!drawnBefore) {
      ASSERT_NE(CreateConnector(&pageDefaults, s1_, b_, p), 0);
    }
    const BlockNum q = PortFor(s2_, p);
    ASSERT_NE(q, 0);
    const BlockNum zq = CreateConnector(&pageDefaults, s2_, z_, q);
    ASSERT_NE(zq, 0);
    SetBlockField(zq, SEL_ARROWS, ARROWS_DEST);
    ASSERT_TRUE(Run());
    ExpectSound("three levels");
  }

  BlockNum a_ = 0, x_ = 0, b_ = 0, z_ = 0, n_ = 0, s1_ = 0, s2_ = 0;
};

// Checked after each Refine and after Save and Open. The top first: the port node
// below made for B's connector takes the original shown in its place, and the link
// of Z's connector goes up to the top page with N at its end. The middle first: Z's
// connector is shown on A's subpage ending at its port node, and the next Refine
// shows it on the top page rather than leaving it behind. B's connector stays
// unless it is B's coarse connector and B is refined first: coarse connectors go
// with their Refine.
TEST_P(RefineThreeLevelsTest, NothingNamesWhatRefineDestroyedAndConnectionsStay) {
  const ThreeLevelCase& c = GetParam();
  ThreeLevels(c.drawnBefore);
  if (c.topFirst) {
    RefineOn(page_, a_, "Refine of the top");
    const BlockNum q = PortFor(s2_, n_);
    ASSERT_NE(q, 0);
    EXPECT_NE(Visible(page_, b_, n_), 0);
    EXPECT_EQ(GetBlockField(q, SEL_ATTACHMENT), Visible(page_, b_, n_));
    RefineOn(page_, b_, "Refine of the middle");
  } else {
    RefineOn(s1_, b_, "Refine of the middle");
    RefineOn(page_, a_, "Refine of the top");
  }
  EXPECT_NE(Visible(page_, x_, n_), 0);
  EXPECT_EQ(Visible(page_, b_, n_) != 0, c.topFirst || c.drawnBefore);
  const BlockNum zn = Visible(page_, z_, n_);
  ASSERT_NE(zn, 0);
  EXPECT_EQ(GetBlockField(zn, SEL_ARROWS), ARROWS_DEST);
  // With no subpage left, no hidden connector is left either.
  for (BlockNum k : On(page_, CONNECTOR_STUB))
    EXPECT_FALSE(Hidden(k)) << k;
  hierarchy_links::ExpectSoundAfterSaveAndOpen("C:\\LEVELS.DSD");
}

INSTANTIATE_TEST_SUITE_P(Orders, RefineThreeLevelsTest,
                         ::testing::Values(ThreeLevelCase{"TopFirstDrawnBefore", true, true},
                                           ThreeLevelCase{"TopFirstDrawnAfter", true, false},
                                           ThreeLevelCase{"MiddleFirstDrawnBefore", false, true},
                                           ThreeLevelCase{"MiddleFirstDrawnAfter", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Connectors drawn on the subpage between the inner box and the port node, either
// way, with an arrowhead at the port: the originals shown again point at N.
TEST_F(RefineLinksTest, ArrowsOfADrawnPortConnectorFollowItsEnds) {
  const struct {
    const char* name;
    bool fromPort;
  } cases[] = {{"drawn to the port", false}, {"drawn from the port", true}};
  int y = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BlockNum a = Add(TEMPLATE_BOX, 0, y, 100, 60);
    const BlockNum x = Add(TEMPLATE_BOX, 0, y, 20, 10);
    const BlockNum w = Add(TEMPLATE_BOX, 30, y, 10, 10);
    const BlockNum n = Add(TEMPLATE_BOX, 200, y, 40, 30);
    Join(w, n, ARROWS_NONE);  // N gets a port node
    y += 200;
    ShowPage(page_);
    Select(a);
    Group("Coarsen");
    const BlockNum sub = GetBlockField(a, SEL_SUBPAGE);
    ASSERT_NE(sub, 0);
    const BlockNum p = PortFor(sub, n);
    ASSERT_NE(p, 0);
    const BlockNum k = c.fromPort ? CreateConnector(&pageDefaults, sub, p, x)
                                  : CreateConnector(&pageDefaults, sub, x, p);
    ASSERT_NE(k, 0);
    SetBlockField(k, SEL_ARROWS, c.fromPort ? ARROWS_SOURCE : ARROWS_DEST);
    ShowPage(page_);
    Select(a);
    Group("Refine");
    const BlockNum shown = c.fromPort ? Visible(page_, n, x) : Visible(page_, x, n);
    ASSERT_NE(shown, 0);
    EXPECT_EQ(GetBlockField(shown, SEL_ARROWS), c.fromPort ? ARROWS_SOURCE : ARROWS_DEST);
    ExpectSound(c.name);
  }
}

// N, A's neighbour, names A's subpage in a damaged diagram: Refine of N is refused,
// and Detach and Delete of N leave the subpage, its port node, A's coarse connector
// and the hidden original to A.
TEST_F(RefineLinksTest, AClaimNotReturnedLeavesTheSubpageToItsCoarseNode) {
  for (const bool del : {false, true}) {
    SCOPED_TRACE(del ? "Delete" : "Detach");
    const int y = del ? 200 : 0;
    const BlockNum a = Add(TEMPLATE_BOX, 0, y, 100, 60);
    const BlockNum x = Add(TEMPLATE_BOX, 0, y, 20, 10);
    const BlockNum n = Add(TEMPLATE_BOX, 200, y, 40, 30);
    const BlockNum xn = Join(x, n, ARROWS_DEST);
    ShowPage(page_);
    Select(a);
    Group("Coarsen");
    const BlockNum sub = GetBlockField(a, SEL_SUBPAGE);
    ASSERT_NE(sub, 0);
    const BlockNum port = PortFor(sub, n);
    ASSERT_NE(port, 0);
    const BlockNum coarse = Visible(page_, n, a);
    ASSERT_NE(coarse, 0);
    SetBlockField(n, SEL_SUBPAGE, sub);
    ClearHostMessageBoxes();
    Select(n);
    Group("Refine");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Node is not a coarse node."});
    EXPECT_EQ(GetBlockField(n, SEL_SUBPAGE), sub);
    if (del) {
      ASSERT_EQ(currentObject, n);
      UpdateMenus();
      ASSERT_TRUE(ChooseMenuItem(kEditMenu, "Clear"));
      ASSERT_TRUE(Run());
      ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));  // the cleared node goes for good
      ASSERT_TRUE(Run());
      EXPECT_FALSE(IsHeldForUndo(n) || (IsKind(n, KIND_NODE) && PageOf(n) == page_));
    } else {
      DetachPage(n);
      ASSERT_TRUE(Run());
      EXPECT_EQ(GetBlockField(n, SEL_SUBPAGE), 0);
      EXPECT_EQ(Visible(page_, n, a), coarse);
      EXPECT_EQ(GetBlockField(coarse, SEL_COARSE_SUBPAGE), sub);
      EXPECT_TRUE(Hidden(xn));
      EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), n);
    }
    EXPECT_EQ(GetBlockField(sub, SEL_COARSE_NODE), a);
    EXPECT_EQ(GetBlockField(a, SEL_SUBPAGE), sub);
    EXPECT_EQ(PageOf(x), sub);
    ExpectSound(del ? "Delete" : "Detach");
  }
}

// N, joined to the inside of A, coarsened after A: its subpage has a port node for A
// made for the coarse connector between them. Refining A removes that connector; the
// port node forgets it and still stands for A.
TEST_F(RefineLinksTest, APortNodeMadeForARemovedCoarseConnectorForgetsIt) {
  const BlockNum a = Add(TEMPLATE_BOX, 0, 0, 100, 60);
  const BlockNum x = Add(TEMPLATE_BOX, 0, 0, 20, 10);
  const BlockNum n = Add(TEMPLATE_BOX, 200, 0, 60, 40);
  Join(x, n, ARROWS_DEST);
  Select(a);
  Group("Coarsen");
  const BlockNum coarse = Visible(page_, n, a);
  ASSERT_NE(coarse, 0);
  Select(n);
  Group("Coarsen");
  const BlockNum sn = GetBlockField(n, SEL_SUBPAGE);
  ASSERT_NE(sn, 0);
  const BlockNum port = PortFor(sn, a);
  ASSERT_NE(port, 0);
  ASSERT_EQ(GetBlockField(port, SEL_ATTACHMENT), coarse);
  RefineOn(page_, a, "Refine of A");
  EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), a);
  EXPECT_EQ(GetBlockField(port, SEL_ATTACHMENT), 0);
  EXPECT_NE(Visible(page_, x, n), 0);
  hierarchy_links::ExpectSoundAfterSaveAndOpen("C:\\COARSE.DSD");
}

}  // namespace
