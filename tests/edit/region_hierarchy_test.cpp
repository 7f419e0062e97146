// Make Region and Merge on a coarsened diagram: the port nodes, hidden cross links
// and coarse owners' port nodes follow the objects whose owner changes, so that
// Refine afterwards restores a sound page and the diagram survives Save and Open
// with every link.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pages/pages.h"
#include "platform/keyboard.h"
#include "platform/window_input.h"
#include "tests/edit/edit_fixture.h"
#include "tests/pages/hierarchy_links.h"

namespace {

using hierarchy_links::ExpectSoundAfterSaveAndOpen;
using hierarchy_links::Faults;

constexpr int16_t kGroupMenu = 5;

bool Hidden(BlockNum k) {
  return (GetBlockField(k, SEL_FLAGS) & CROSS_LINK_FLAGS) == CROSS_LINK_FLAGS;
}

// a and b joined to each other and each to the outside node x (arrows at a and at x),
// a and b coarsened through the Group menu: on the parent page the coarse box, one
// coarse connector from x and the two hidden originals; on the subpage a, b, one port
// node for x and its two port connectors.
class RegionHierarchyTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    a_ = AddBox(100, 100, 40, 30);
    b_ = AddBox(200, 100, 40, 30);
    x_ = AddBox(150, 300, 40, 30);
    Join(a_, b_);
    if (RegionOnX()) {
      xr_ = AddBox(150, 300, 10, 10);
      ASSERT_TRUE(MakeRegion(x_, xr_));
    }
    xa_ = Join(xr_ ? xr_ : x_, a_);
    SetBlockField(xa_, SEL_ARROWS, ARROWS_DEST);
    bx_ = Join(b_, x_);
    SetBlockField(bx_, SEL_ARROWS, ARROWS_DEST);
    const BlockNum both[] = {a_, b_};
    SetGroup(both, 2);
    // The coarse box goes where the pointer rests.
    ASSERT_TRUE(user_.Pause().Move(400, 100).Play());
    ASSERT_TRUE(ChooseMenuItem(kGroupMenu, "Coarsen"));
    ASSERT_TRUE(Run());
    coarse_ = currentObject;
    sub_ = GetBlockField(coarse_, SEL_SUBPAGE);
    ASSERT_TRUE(IsListedPage(sub_));
    for (BlockNum n = FirstChild(PageStub(sub_, NODE_STUB)); n; n = NextSibling(n))
      if (GetBlockField(n, SEL_PORT_OF)) port_ = n;
    ASSERT_EQ(GetBlockField(port_, SEL_PORT_OF), x_);
    for (BlockNum k = FirstChild(PageStub(page_, CONNECTOR_STUB)); k; k = NextSibling(k))
      if (GetBlockField(k, SEL_COARSE_SUBPAGE) == sub_) coarseLink_ = k;
    ASSERT_NE(coarseLink_, 0);
    ASSERT_EQ(Faults(), std::vector<std::string>{});
  }

  virtual bool RegionOnX() const { return false; }

  // The page in its window, current, with the scripted user acting there.
  void Work(BlockNum page) {
    WindowRecord* record = ShowPage(page);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(Run());
    ASSERT_EQ(currentPage, page);
    user_.Detach();
    user_.Attach(record);
  }
  // Make Region of `object`, the container picked at its centre.
  void MakeRegionOn(BlockNum object, BlockNum container) {
    const auto [h, v] = Centre(container);
    ChooseAndPick(kCreateMenu, "Make Region", CMD_MAKE_REGION, object, h, v);
  }
  void Refine() {
    Work(page_);
    // A click just inside its top makes it current, as the user does, and the menus
    // follow (its centre may be under a region).
    const auto [h, v] = Centre(coarse_);
    ASSERT_TRUE(
        user_.Pause().Click(h, v - CoordToInt(GetBlockField(coarse_, SEL_HEIGHT) / 2) + 3).Play());
    ASSERT_EQ(currentObject, coarse_);
    ClearHostMessageBoxes();
    ASSERT_TRUE(ChooseMenuItem(kGroupMenu, "Refine"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    ASSERT_FALSE(IsListedPage(sub_));
    for (BlockNum k = FirstChild(PageStub(page_, CONNECTOR_STUB)); k; k = NextSibling(k))
      EXPECT_FALSE(Hidden(k)) << k;
  }
  BlockNum PortConnectorOf(BlockNum original) const {
    for (BlockNum k = FirstChild(PageStub(sub_, CONNECTOR_STUB)); k; k = NextSibling(k))
      if (GetBlockField(k, SEL_CROSS_LINK) == original) return k;
    return 0;
  }

  BlockNum a_ = 0, b_ = 0, x_ = 0, xr_ = 0, xa_ = 0, bx_ = 0;
  BlockNum coarse_ = 0, sub_ = 0, port_ = 0, coarseLink_ = 0;
};

// The outside node x made a region (of a node, or of that node's region): the port
// node standing for it, the coarse connector and the hidden originals go to the new
// owner; Refine then shows the originals from the owner with their arrowheads.
class OutsideRegionTest : public RegionHierarchyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutsideRegionTest, TheHierarchyStandsForTheNewOwner) {
  const bool ontoRegion = GetParam();
  const BlockNum d = AddBox(280, 220, 100, 40);
  BlockNum container = d;
  if (ontoRegion) {
    container = AddBox(310, 220, 20, 20);
    MakeRegionOn(container, d);
    ASSERT_EQ(GetBlockField(container, SEL_KIND), KIND_REGION);
  }
  MakeRegionOn(x_, container);
  ASSERT_EQ(GetBlockField(x_, SEL_KIND), KIND_REGION);
  EXPECT_EQ(GetBlockField(port_, SEL_PORT_OF), d);
  for (BlockNum k : {xa_, coarseLink_}) {
    EXPECT_EQ(GetBlockField(k, SEL_SOURCE), d);
    EXPECT_EQ(GetBlockField(k, SEL_SOURCE_END), x_);
  }
  EXPECT_EQ(GetBlockField(bx_, SEL_DEST), d);
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  Refine();
  EXPECT_EQ(GetBlockField(xa_, SEL_SOURCE), d);
  EXPECT_EQ(GetBlockField(xa_, SEL_SOURCE_END), x_);
  EXPECT_EQ(GetBlockField(xa_, SEL_ARROWS), ARROWS_DEST);
  EXPECT_EQ(GetBlockField(bx_, SEL_DEST_END), x_);
  EXPECT_EQ(GetBlockField(bx_, SEL_ARROWS), ARROWS_DEST);
  ExpectSoundAfterSaveAndOpen("C:\\OUTSIDE.DSD");
}

INSTANTIATE_TEST_SUITE_P(Regions, OutsideRegionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OntoARegion" : "OntoANode"; });

// An inner node made a region on the subpage: its port connector and the hidden
// original on the parent page both end on the region with the new owner, and Refine
// shows the original ending there.
TEST_F(RegionHierarchyTest, AnInnerNodeMadeARegionTakesItsCrossLinkAlong) {
  Work(sub_);
  MakeRegionOn(a_, b_);
  ASSERT_EQ(GetBlockField(a_, SEL_KIND), KIND_REGION);
  const BlockNum pc = PortConnectorOf(xa_);
  ASSERT_NE(pc, 0);
  for (BlockNum k : {pc, xa_}) {
    EXPECT_EQ(GetBlockField(k, SEL_DEST), b_);
    EXPECT_EQ(GetBlockField(k, SEL_DEST_END), a_);
  }
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  Refine();
  EXPECT_EQ(PageOf(a_), page_);
  EXPECT_EQ(GetBlockField(xa_, SEL_DEST), b_);
  EXPECT_EQ(GetBlockField(xa_, SEL_DEST_END), a_);
  EXPECT_EQ(GetBlockField(xa_, SEL_ARROWS), ARROWS_DEST);
  ExpectSoundAfterSaveAndOpen("C:\\INNER.DSD");
}

// A port node takes no regions: Refine leaves it behind with what is on it, so a
// node made its region would be lost. The click on it picks nothing to hold the node,
// and Refine brings the node back.
TEST_F(RegionHierarchyTest, APortNodeHoldsNoRegion) {
  Work(sub_);
  MakeRegionOn(a_, port_);
  EXPECT_EQ(GetBlockField(a_, SEL_KIND), KIND_NODE);
  EXPECT_EQ(RegionCount(port_), 0);
  Refine();
  ASSERT_TRUE(IsValidBlock(a_));
  EXPECT_EQ(PageOf(a_), page_);
}

// A node with a connector made a region of the coarse node: the subpage gets a port
// node standing for the connector's far end, which goes again when the region
// becomes a node; made a region once more, Refine leaves it a region of the node.
TEST_F(RegionHierarchyTest, ARegionOfTheCoarseNodeGetsAPortNodeOnItsSubpage) {
  const auto [cx, cy] = Centre(coarse_);
  const BlockNum y = AddBox(cx, cy, 10, 10);
  const BlockNum z = AddNode(TEMPLATE_ELLIPSE, cx, cy + 200, 30, 20);
  const BlockNum yz = Join(y, z);
  auto portFor = [&](BlockNum connector) -> BlockNum {
    for (BlockNum n = FirstChild(PageStub(sub_, NODE_STUB)); n; n = NextSibling(n))
      if (GetBlockField(n, SEL_PORT_OF) && GetBlockField(n, SEL_ATTACHMENT) == connector) return n;
    return 0;
  };
  MakeRegionOn(y, coarse_);
  ASSERT_EQ(GetBlockField(y, SEL_KIND), KIND_REGION);
  EXPECT_EQ(GetBlockField(yz, SEL_SOURCE), coarse_);
  const BlockNum port = portFor(yz);
  ASSERT_NE(port, 0);
  EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), z);
  EXPECT_EQ(GetBlockField(port, SEL_SHAPE), SHAPE_ELLIPSE);  // z's outline is no box
  EXPECT_EQ(Size(port), std::make_pair(16, 16));
  // On the border, straight below the centre: z lies straight below the node.
  EXPECT_EQ(Centre(port), std::make_pair(0, CoordToInt(GetBlockField(sub_, SEL_HEIGHT) / 2)));
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  Select(y);
  ASSERT_NO_FATAL_FAILURE(ChooseWithShift(kCreateMenu, "Make Region"));
  ASSERT_EQ(GetBlockField(y, SEL_KIND), KIND_NODE);
  EXPECT_FALSE(IsValidBlock(port) && GetBlockField(port, SEL_PORT_OF) == z);
  EXPECT_EQ(portFor(yz), 0);

  MakeRegionOn(y, coarse_);
  ASSERT_NE(portFor(yz), 0);
  Refine();
  EXPECT_EQ(GetBlockField(y, SEL_KIND), KIND_REGION);
  EXPECT_EQ(GetBlockField(yz, SEL_SOURCE), coarse_);
  ExpectSoundAfterSaveAndOpen("C:\\COARSE.DSD");
}

// With x's connector to a starting on x's region, the one port node for x serves
// both originals. When the region becomes a node (or a region of another node), its
// original gets a port node of its own standing for its new owner, and Refine shows
// both originals from their owners with their arrowheads.
class SharedPortTest : public RegionHierarchyTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool RegionOnX() const override { return true; }
};

TEST_P(SharedPortTest, TheRegionsOriginalGetsAPortNodeOfItsOwn) {
  const bool moved = GetParam();
  BlockNum owner = xr_;
  if (moved) {
    owner = AddBox(300, 220, 60, 40);
    MakeRegionOn(xr_, owner);
    ASSERT_EQ(ParentOf(ParentOf(xr_)), owner);
  } else {
    // Clicked, as the user does, so that the menus follow.
    ASSERT_TRUE(user_.Pause().Click(150, 300).Play());
    ASSERT_EQ(currentObject, xr_);
    ASSERT_NO_FATAL_FAILURE(ChooseWithShift(kCreateMenu, "Make Region"));
    ASSERT_EQ(GetBlockField(xr_, SEL_KIND), KIND_NODE);
  }
  EXPECT_EQ(GetBlockField(xa_, SEL_SOURCE), owner);
  EXPECT_EQ(GetBlockField(xa_, SEL_SOURCE_END), xr_);
  const BlockNum own = GetBlockField(PortConnectorOf(xa_), SEL_SOURCE);
  EXPECT_NE(own, port_);
  EXPECT_EQ(GetBlockField(own, SEL_PORT_OF), owner);
  EXPECT_EQ(Centre(own), Centre(port_));
  EXPECT_EQ(GetBlockField(PortConnectorOf(bx_), SEL_SOURCE), port_);
  EXPECT_EQ(GetBlockField(port_, SEL_PORT_OF), x_);
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  Refine();
  EXPECT_EQ(GetBlockField(xa_, SEL_SOURCE), owner);
  EXPECT_EQ(GetBlockField(xa_, SEL_ARROWS), ARROWS_DEST);
  EXPECT_EQ(GetBlockField(bx_, SEL_DEST), x_);
  EXPECT_EQ(GetBlockField(bx_, SEL_ARROWS), ARROWS_DEST);
  ExpectSoundAfterSaveAndOpen("C:\\SHARED.DSD");
}

INSTANTIATE_TEST_SUITE_P(Regions, SharedPortTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "MovedToAnotherNode" : "MadeANode";
});

// Merging into a target: the outside node x on the parent page, or the inner node a
// on the subpage. The port node and the hidden original that named the merged node
// name the target, and Refine shows the original ending on it.
struct MergeCase {
  const char* name;
  bool inner;
};
void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name;
}

class MergeHierarchyTest : public RegionHierarchyTest,
                           public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeHierarchyTest, TheHierarchyFollowsTheMergeAndRefineRestoresIt) {
  const bool inner = GetParam().inner;
  BlockNum merged = x_, target = 0;
  if (inner) {
    Work(sub_);
    merged = a_;
    target = b_;
  } else {
    target = AddBox(300, 300, 40, 30);
  }
  const auto [h, v] = Centre(target);
  ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, merged, h, v);
  ASSERT_FALSE(IsValidBlock(merged) && GetBlockField(merged, SEL_KIND) == KIND_NODE &&
               PageOf(merged) != 0);
  const int16_t owner = inner ? SEL_DEST : SEL_SOURCE;
  const int16_t end = inner ? SEL_DEST_END : SEL_SOURCE_END;
  EXPECT_EQ(GetBlockField(xa_, owner), target);
  EXPECT_EQ(GetBlockField(xa_, end), target);
  EXPECT_TRUE(Hidden(xa_));
  EXPECT_EQ(GetBlockField(port_, SEL_PORT_OF), inner ? x_ : target);
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  Refine();
  ASSERT_TRUE(IsValidBlock(xa_));
  EXPECT_EQ(PageOf(xa_), page_);
  EXPECT_EQ(GetBlockField(xa_, owner), target);
  EXPECT_EQ(GetBlockField(xa_, SEL_ARROWS), ARROWS_DEST);
  ExpectSoundAfterSaveAndOpen("C:\\MERGED.DSD");
}

INSTANTIATE_TEST_SUITE_P(Merge, MergeHierarchyTest,
                         ::testing::Values(MergeCase{"TheOutsideNode", false},
                                           MergeCase{"AnInnerNode", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
