// Regions in the running editor: Make Region picking the container, with Shift
// making nodes again, regions following their containers at every depth as these
// move and change size, regions on connectors, connectors ending on regions, and a
// diagram of regions saved and opened again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/windows.h"
#include "files/files.h"
#include "objects/objects.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int16_t kCreateMenu = 2;

// Whole points, so a shift of less than a point can go unnoticed in these comparisons.
std::pair<int, int> Centre(BlockNum b) {
  return {CoordToInt(GetBlockField(b, SEL_CENTER_X)), CoordToInt(GetBlockField(b, SEL_CENTER_Y))};
}
std::pair<int, int> Size(BlockNum b) {
  return {CoordToInt(GetBlockField(b, SEL_WIDTH)), CoordToInt(GetBlockField(b, SEL_HEIGHT))};
}
// The object a region lies on.
BlockNum ContainerOf(BlockNum region) {
  // Regions hang under a stub that is the container's first child, hence two steps up. For an
  // ordinary node the same two steps lead to its page, not to 0.
  return ParentOf(ParentOf(region));
}

// Each test gets a fresh page in a window and a scripted user working in that window. AddBox, Join
// and On build the diagram by direct calls, while MakeRegionByClick, UnmakeByMenu and
// PressDragRelease go through menus and the mouse. Coordinates are page points throughout.
class RegionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Set before the page is made, so that the page opens under a known size: 576 by 756 points,
    // or 8 by 10.5 inches.
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    // Has to follow ShowNewPage, which fills in record_.
    user_.Attach(record_);
    ClearHostMessageBoxes();
  }
  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  // x and y give the centre: a box at (200, 60) of 60 by 40 covers 170 to 230 across and 40 to 80
  // down. The default leaves the inside unfilled, so tests that look at pixels pass a fill for the
  // region.
  BlockNum AddBox(int x, int y, int w, int h, int32_t fill = FILL_NONE) {
    return MakeTestNode(page_, TEMPLATE_BOX, x, y, w, h, fill, 2);
  }
  BlockNum Join(BlockNum a, BlockNum b) {
    const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
    // EXPECT and not ASSERT, since gtest's fatal checks can only be used in functions returning
    // void.
    EXPECT_NE(c, 0);
    return c;
  }
  // A region made as Make Region makes it (the picking is tested on its own).
  BlockNum On(BlockNum container, BlockNum object) {
    // The object keeps its block number when it becomes a region, so the result can be passed on
    // as the container of the next, deeper region.
    EXPECT_TRUE(MakeRegion(container, object));
    return object;
  }

  // Make Region on the current object; the container is picked by a click at (h, v).
  void MakeRegionByClick(BlockNum object, int h, int v) {
    SetCurrentObject(object, 0);
    ASSERT_TRUE(Run());
    user_.Move(0, 0);
    // The menu choice is a step of the script because the picking click must arrive while the
    // command is still running. The press is therefore tied to runningCommand.
    user_.Do("choose Make Region", [] { EXPECT_TRUE(ChooseMenuItem(kCreateMenu, "Make Region")); });
    user_.During("Make Region", [] { return runningCommand == CMD_MAKE_REGION; });
    user_.Press(h, v).AnyMoment().Release(h, v);
    ASSERT_TRUE(user_.Play());
  }
  // Make Region with Shift held.
  void UnmakeByMenu(BlockNum object) {
    SetCurrentObject(object, 0);
    // A fatal failure inside ChooseWithShift would only leave that function; the wrapper makes
    // this one stop too.
    ASSERT_NO_FATAL_FAILURE(ChooseWithShift(kCreateMenu, "Make Region"));
  }
  // The object moves by the difference of the two points, so (60, 70) to (70, 70) shifts it by 10.
  // The first point must lie on the object to be dragged and clear of the regions on it, and the
  // move is tied to the drag cursor being shown.
  void PressDragRelease(int h, int v, int h2, int v2) {
    EXPECT_TRUE(user_.Pause()
                    .Press(h, v)
                    .During("dragging", [] { return CurrentCursorShape() == TOOL_DRAG; })
                    .Move(h2, v2)
                    .Release(h2, v2)
                    .AnyMoment()
                    .Play());
  }
  static std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const HostMessageBox& box : HostMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }
  PixelBuffer Repainted() {
    // The whole client area is invalidated with erasing and painted by Run before the grab, so no
    // pixels of an earlier picture remain.
    InvalidateRect(record_->window, nullptr, true);
    EXPECT_TRUE(Run());
    return GrabWindowClient(record_->window);
  }
  bool DarkAt(const PixelBuffer& b, int h, int v) const {
    // Subtracting the visible area's corner turns page points into window pixels, which fits only
    // while one point is one pixel. The mask leaves the colour bits, and whatever isn't pure white
    // counts as dark, grey included.
    const Rect& a = record_->port.portArea;
    return (b.At(h - a.left, v - a.top) & 0xFFFFFF) != 0xFFFFFF;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

// Where the container is picked, and whether the node becomes its region. The node
// and everything on it are passed over while the command picks.
struct PickCase {
  const char* what;
  int h, v;
  bool made;
};

class RegionPickTest : public RegionTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RegionPickTest, TheNodeGoesOnlyOnAnotherObject) {
  const PickCase c = GetParam();
  // The container covers 20 to 100 by 30 to 90, the node 170 to 230 by 40 to 80, and the node's
  // own region 190 to 210 by 50 to 70. So (180, 50) hits the node beside its region, and (400,
  // 300) hits nothing.
  const BlockNum container = AddBox(60, 60, 80, 60);
  const BlockNum node = AddBox(200, 60, 60, 40);
  const BlockNum own = On(node, AddBox(200, 60, 20, 20, FILL_BLACK));
  MakeRegionByClick(node, c.h, c.v);
  EXPECT_EQ(GetBlockField(node, SEL_KIND), c.made ? KIND_REGION : KIND_NODE);
  EXPECT_EQ(ParentOf(node), c.made ? FirstChild(container) : PageStub(page_, NODE_STUB));
  // Its own region goes with it.
  EXPECT_EQ(ContainerOf(own), node);
  // Checked for every pick, so the mark must be gone after a refused one as well.
  EXPECT_FALSE(TestBlockFlag(node, FLAG_MARKED));
  if (c.made) {
    // The reference is the container's centre, while the region's own centre stays in page
    // coordinates. The difference, here 140 across and 0 down, is the offset it keeps when the
    // container moves.
    EXPECT_EQ(GetBlockField(node, SEL_REGION_REF_X), CoordFromInt(60));
    EXPECT_EQ(GetBlockField(node, SEL_REGION_REF_Y), CoordFromInt(60));
    EXPECT_EQ(Centre(node), std::make_pair(200, 60));  // it keeps its place
  }
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionPickTest,
                         ::testing::Values(PickCase{"another node", 60, 60, true},
                                           PickCase{"itself", 180, 50, false},
                                           PickCase{"its own region", 200, 60, false},
                                           PickCase{"nothing", 400, 300, false}),
                         [](const auto& info) {
                           // gtest allows no spaces in parameter names, so "its own region"
                           // becomes "itsownregion".
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (*p != ' ') name += *p;
                           return name;
                         });

TEST_F(RegionTest, ANodeWithAConnectorGoesOnANodeButNotOnAConnector) {
  const BlockNum node = AddBox(60, 60, 40, 40);
  const BlockNum other = AddBox(60, 200, 40, 40);
  const BlockNum link = Join(node, other);
  const BlockNum left = AddBox(200, 150, 20, 20);
  const BlockNum right = AddBox(400, 150, 20, 20);
  Join(left, right);
  // The second connector runs level from (200, 150) to (400, 150), so this click falls on its
  // middle.
  MakeRegionByClick(node, 300, 150);  // on the connector
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Node cannot be made into a Region of a Connector; it has Connectors."}));
  EXPECT_EQ(GetBlockField(node, SEL_KIND), KIND_NODE);

  const BlockNum container = AddBox(60, 60, 120, 100);
  // The container covers 0 to 120 across and the node 40 to 80, so h = 15 hits the container and
  // not the node.
  MakeRegionByClick(node, 15, 60);
  ASSERT_EQ(ContainerOf(node), container);
  // The connector keeps the region as its end and gets the container as its owner.
  EXPECT_EQ(GetBlockField(link, SEL_SOURCE_END), node);
  EXPECT_EQ(GetBlockField(link, SEL_SOURCE), container);
  // Moving the container moves the region and rebuilds the connector to it.
  const Point before = ConnectorPathPoints(link).front();
  PressDragRelease(10, 20, 30, 20);
  EXPECT_EQ(Centre(node), std::make_pair(80, 60));
  const Point after = ConnectorPathPoints(link).front();
  EXPECT_NE(after.h, before.h);
  EXPECT_EQ(after.v, 80);  // on the region's bottom edge
}

TEST_F(RegionTest, TheGroupsMembersBecomeRegionsAndLeaveTheGroup) {
  const BlockNum container = AddBox(100, 100, 160, 100);
  const BlockNum a = AddBox(300, 60, 20, 20);
  const BlockNum b = AddBox(300, 140, 20, 20);
  const BlockNum members[] = {a, b};
  SetCurrentObject(a, 0);
  SetGroup(members, 2);
  ASSERT_TRUE(Run());
  // The same steps as in MakeRegionByClick, without its SetCurrentObject, as the group is already
  // set. The click at (40, 100) lies inside the container, which starts at 20.
  user_.Move(0, 0);
  user_.Do("choose Make Region", [] { EXPECT_TRUE(ChooseMenuItem(kCreateMenu, "Make Region")); });
  user_.During("Make Region", [] { return runningCommand == CMD_MAKE_REGION; });
  user_.Press(40, 100).AnyMoment().Release(40, 100);
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(ContainerOf(a), container);
  EXPECT_EQ(ContainerOf(b), container);
  EXPECT_EQ(GroupMemberCount(), 0);
  EXPECT_FALSE(groupMode);
  // With Shift in group mode, the members' regions become nodes again.
  SetCurrentObject(container, 0);
  // The group was emptied when its members became regions, so a new one is needed, this time
  // holding the container and not the regions.
  SetGroup(&container, 1);
  ASSERT_NO_FATAL_FAILURE(ChooseWithShift(kCreateMenu, "Make Region"));
  EXPECT_EQ(GetBlockField(a, SEL_KIND), KIND_NODE);
  EXPECT_EQ(GetBlockField(b, SEL_KIND), KIND_NODE);
}

TEST_F(RegionTest, RegionsFollowMovesAndSizeChangesAtEveryDepth) {
  const BlockNum a = AddBox(100, 100, 100, 80);
  const BlockNum r1 = On(a, AddBox(120, 100, 40, 40));
  const BlockNum r2 = On(r1, AddBox(130, 100, 16, 16));
  const BlockNum r3 = On(r2, AddBox(132, 100, 6, 6, FILL_BLACK));
  // The topmost region is hit first, and drawn.
  EXPECT_TRUE(DarkAt(Repainted(), 132, 100));
  // The point lies on all four objects, since the regions are nested around it; r3 covers 129 to
  // 135 by 97 to 103.
  user_.Pause().Click(132, 100);
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(currentObject, r3);

  SetCurrentObject(a, 0);
  ASSERT_TRUE(Run());
  PressDragRelease(60, 70, 70, 70);
  EXPECT_EQ(Centre(a), std::make_pair(110, 100));
  EXPECT_EQ(Centre(r1), std::make_pair(130, 100));
  EXPECT_EQ(Centre(r2), std::make_pair(140, 100));
  EXPECT_EQ(Centre(r3), std::make_pair(142, 100));
  EXPECT_TRUE(DarkAt(Repainted(), 142, 100));

  // Twice the width by the right-middle handle: the horizontal offsets and the
  // widths of the regions double, at every depth.
  ASSERT_EQ(HandleAt(a, {100, 160}), 3);
  // The left edge stays at 60 and the right goes from 160 to 260, which gives width 200 and centre
  // 160. The offsets 20, 10 and 2 become 40, 20 and 4, each counted from the next object out: 160
  // + 40 = 200, then 220, then 224. Heights don't change.
  ASSERT_TRUE(user_.Pause().Drag(160, 100, 260, 100).Play());
  ASSERT_EQ(Size(a), std::make_pair(200, 80));
  EXPECT_EQ(Centre(a), std::make_pair(160, 100));
  EXPECT_EQ(Centre(r1), std::make_pair(200, 100));
  EXPECT_EQ(Centre(r2), std::make_pair(220, 100));
  EXPECT_EQ(Centre(r3), std::make_pair(224, 100));
  EXPECT_EQ(Size(r1), std::make_pair(80, 40));
  EXPECT_EQ(Size(r3), std::make_pair(12, 6));
  Rect rect;
  GetBlockRect(r3, &rect);
  // Top, left, bottom, right: 100 less and plus 3, and 224 less and plus 6.
  EXPECT_TRUE(RectEqual(rect, Rect{97, 218, 103, 230}));
}

TEST_F(RegionTest, HiddenSubstructureIsNeitherDrawnNorPicked) {
  const BlockNum a = AddBox(100, 100, 100, 80);
  const BlockNum r = On(a, AddBox(100, 100, 20, 20, FILL_BLACK));
  SetCurrentObject(a, 0);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ChooseMenuItem(3, "Hide Substructure"));
  ASSERT_TRUE(Run());
  // The container is unfilled, so a dark pixel at its centre can only come from the region. The
  // clicks use the same point, which picks the container while the region is hidden.
  EXPECT_FALSE(DarkAt(Repainted(), 100, 100));
  ASSERT_TRUE(user_.Pause().Click(100, 100).Play());
  EXPECT_EQ(currentObject, a);
  ASSERT_TRUE(ChooseMenuItem(3, "Show Substructure"));
  ASSERT_TRUE(Run());
  EXPECT_TRUE(DarkAt(Repainted(), 100, 100));
  ASSERT_TRUE(user_.Pause().Click(100, 100).Play());
  EXPECT_EQ(currentObject, r);
}

TEST_F(RegionTest, ShiftTurnsEveryRegionOfTheNodeBackIntoANodeInItsPlace) {
  const BlockNum a = AddBox(100, 100, 120, 80);
  const BlockNum r1 = On(a, AddBox(70, 100, 40, 40));
  const BlockNum r2 = On(a, AddBox(130, 100, 30, 30));
  const BlockNum r3 = On(r1, AddBox(70, 100, 10, 10));
  const BlockNum other = AddBox(300, 100, 20, 20);
  const BlockNum link = Join(r1, other);
  UnmakeByMenu(a);
  for (BlockNum r : {r1, r2}) {
    EXPECT_EQ(GetBlockField(r, SEL_KIND), KIND_NODE);
    EXPECT_EQ(ParentOf(r), PageStub(page_, NODE_STUB));
  }
  EXPECT_EQ(Centre(r1), std::make_pair(70, 100));
  EXPECT_EQ(Centre(r2), std::make_pair(130, 100));
  // Only the regions directly on the node are turned back; r3 lies one level deeper and stays a
  // region of r1.
  EXPECT_EQ(ContainerOf(r3), r1);
  EXPECT_EQ(RegionCount(a), 0);
  EXPECT_EQ(GetBlockField(link, SEL_SOURCE), r1);
  // Moving the old container leaves them where they are.
  SetCurrentObject(a, 0);
  ASSERT_TRUE(Run());
  // The press falls between r1, which ends at 90, and r2, which starts at 115. Had r2 still been
  // following, it would have gone up by 20 to (130, 80).
  PressDragRelease(100, 75, 100, 55);
  EXPECT_EQ(Centre(r2), std::make_pair(130, 100));

  // With Shift on a region, only that region becomes a node.
  On(r1, r2);
  UnmakeByMenu(r3);
  EXPECT_EQ(GetBlockField(r3, SEL_KIND), KIND_NODE);
  EXPECT_EQ(ContainerOf(r2), r1);
}

// A coarse node's subpage holds port nodes for the connectors of its regions (slot
// 21 names the connector); they go when the region becomes a node, unless the
// subpage is attached.
TEST_F(RegionTest, MakingARegionOfACoarseNodeANodeDeletesItsPortNodes) {
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached);
    const BlockNum coarse = AddBox(100, 100, 100, 80);
    const BlockNum subpage = NewPage(attached ? 3 : 2);
    // The coarse node and its subpage must name each other. On the coarse node SEL_ATTACHMENT is
    // the attached flag, whereas on a port node below the same slot holds a connector.
    SetBlockField(coarse, SEL_SUBPAGE, subpage);
    SetBlockField(subpage, SEL_COARSE_NODE, coarse);
    SetBlockField(coarse, SEL_ATTACHMENT, attached ? 1 : 0);
    const BlockNum r = On(coarse, AddBox(100, 100, 20, 20));
    const BlockNum other = AddBox(300, 100, 20, 20);
    const BlockNum link = Join(r, other);
    const BlockNum unrelated = Join(coarse, other);
    auto port = [&](BlockNum forConnector) {
      NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
      const BlockNum n = CreateNode(&pageDefaults, subpage, t, 0, 0, nullptr, 0);
      SetBlockField(n, SEL_PORT_OF, other);
      SetBlockField(n, SEL_ATTACHMENT, forConnector);
      return n;
    };
    const BlockNum forLink = port(link);
    // This port names the coarse node's own connector, not one of the region's, so it has to
    // survive in both rounds.
    const BlockNum forOther = port(unrelated);
    UnmakeRegion(r);
    EXPECT_EQ(GetBlockField(r, SEL_KIND), KIND_NODE);
    // The kind is read only if the block is still valid.
    EXPECT_EQ(IsValidBlock(forLink) && GetBlockField(forLink, SEL_KIND) == KIND_NODE, attached);
    EXPECT_TRUE(IsValidBlock(forOther));
    EXPECT_EQ(GetBlockField(link, SEL_SOURCE), r);
  }
}

TEST_F(RegionTest, ARegionOfAConnectorKeepsItsOffsetFromTheMidpointOfTheEnds) {
  const BlockNum left = AddBox(50, 200, 40, 40);
  const BlockNum right = AddBox(250, 200, 40, 40);
  const BlockNum link = Join(left, right);
  const BlockNum g = AddBox(150, 150, 20, 20, FILL_BLACK);
  MakeRegionByClick(g, 150, 200);
  ASSERT_EQ(ContainerOf(g), link);
  EXPECT_EQ(GetBlockField(g, SEL_REGION_REF_X), CoordFromInt(150));
  SetCurrentObject(right, 0);
  ASSERT_TRUE(Run());
  // The ends' midpoint goes from (150, 200) to (170, 210), half of the 40 and 20 that the right
  // end moves. The region's offset of 50 upwards is kept, which puts it at (170, 160).
  PressDragRelease(250, 210, 290, 230);
  EXPECT_EQ(Centre(right), std::make_pair(290, 220));
  EXPECT_EQ(Centre(g), std::make_pair(170, 160));
  EXPECT_TRUE(DarkAt(Repainted(), 170, 160));
  EXPECT_FALSE(DarkAt(Repainted(), 150, 150));
}

TEST_F(RegionTest, DuplicatingANodeCopiesItsRegionsWhichFollowTheCopy) {
  const BlockNum a = AddBox(100, 100, 80, 60);
  const BlockNum r = On(a, AddBox(110, 100, 20, 20));
  SetCurrentObject(a, 0);
  ASSERT_TRUE(Run());
  std::vector<BlockNum> copies;
  // The first call copies and fills in copies; the second moves those copies by the displacement
  // set between the two.
  ASSERT_TRUE(MoveObjects(page_, &a, 1, 1, MOVE_DISPLACE, &copies));
  ASSERT_EQ(copies.size(), 1u);
  SetLastDisplacement(CoordFromInt(100), 0);
  MoveObjects(page_, copies.data(), 1, 0, MOVE_DISPLACE);
  const BlockNum copied = FirstChild(FirstChild(copies[0]));
  ASSERT_NE(copied, 0);
  ASSERT_NE(copied, r);
  EXPECT_EQ(GetBlockField(copied, SEL_KIND), KIND_REGION);
  // Measured from the copy's own centre, so the check holds wherever the copy ended up: 110 - 100
  // = 10.
  EXPECT_EQ(Centre(copied).first - Centre(copies[0]).first, 10);
  EXPECT_EQ(Centre(r), std::make_pair(110, 100));
}

TEST_F(RegionTest, MovingANodeToAPageOfTwiceTheScaleTakesItsRegionsScaled) {
  const BlockNum a = AddBox(100, 100, 80, 60);
  const BlockNum r = On(a, AddBox(110, 100, 20, 20));
  const BlockNum inner = On(r, AddBox(112, 100, 4, 4));
  const BlockNum target = NewPage(2);
  // Twice the 256 of the source page, so positions double: r goes from 110 to 220 and its
  // reference from 100 to 200. The inner region's reference is r's centre and doubles to 220 too.
  SetBlockField(target, SEL_SCALE_X, 512);
  SetBlockField(target, SEL_SCALE_Y, 512);
  ASSERT_TRUE(MoveToPage(page_, &a, 1, target));
  EXPECT_EQ(ParentOf(a), PageStub(target, NODE_STUB));
  EXPECT_EQ(ContainerOf(inner), r);
  EXPECT_EQ(Centre(r), std::make_pair(220, 200));
  EXPECT_EQ(GetBlockField(r, SEL_REGION_REF_X), CoordFromInt(200));
  EXPECT_EQ(GetBlockField(inner, SEL_REGION_REF_X), CoordFromInt(220));
  // Shows that the references were scaled with the positions: r's offset is 220 - 200 = 20 and the
  // inner one's 224 - 220 = 4, so moving the node to 300 gives 320 and 324.
  MoveObjectTo(a, CoordFromInt(300), CoordFromInt(200));
  EXPECT_EQ(Centre(r), std::make_pair(320, 200));
  EXPECT_EQ(Centre(inner), std::make_pair(324, 200));
}

// Regions three deep, a region on a connector and a connector ending on a region,
// saved and opened: the same picture, and the regions still follow.
TEST_F(RegionTest, RegionsSurviveSaveAndOpenAndStillFollow) {
  const BlockNum a = AddBox(100, 100, 120, 90);
  const BlockNum r1 = On(a, AddBox(120, 100, 50, 50, FILL_GREY));
  const BlockNum r2 = On(r1, AddBox(130, 100, 20, 20));
  On(r2, AddBox(134, 100, 8, 8, FILL_BLACK));
  const BlockNum left = AddBox(60, 300, 40, 40);
  const BlockNum right = AddBox(260, 300, 40, 40);
  const BlockNum link = Join(left, right);
  On(link, AddBox(160, 270, 16, 16, FILL_BLACK));
  Join(r2, right);
  // With no object current, selection marks can't make the two pictures differ.
  SetCurrentObject(0, 0);
  const PixelBuffer before = Repainted();
  {
    int16_t file = 0;
    ASSERT_EQ(FileCreate("C:\\REGIONS.DSD"), FILE_OK);
    ASSERT_EQ(FileOpen("C:\\REGIONS.DSD", &file), FILE_OK);
    ASSERT_EQ(WriteDiagram(file), 1);
    FileClose(file);
  }
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_EQ(LoadFromFile("C:\\REGIONS.DSD", LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  // The page comes back under its old block number, and the checks below rely on the same holding
  // for a, r1 and r2.
  ASSERT_EQ(currentPage, page_);
  const PixelBuffer after = Repainted();
  // The widths must agree before a comparison of the pixels means anything.
  ASSERT_EQ(after.width, before.width);
  EXPECT_EQ(after.pixels, before.pixels);

  EXPECT_EQ(GetBlockField(r1, SEL_KIND), KIND_REGION);
  EXPECT_EQ(GetBlockField(r1, SEL_REGION_REF_X), CoordFromInt(100));
  EXPECT_EQ(GetBlockField(r2, SEL_REGION_REF_X), CoordFromInt(120));
  SetCurrentObject(a, 0);
  ASSERT_TRUE(Run());
  PressDragRelease(50, 70, 60, 70);
  EXPECT_EQ(Centre(a), std::make_pair(110, 100));
  EXPECT_EQ(Centre(r1), std::make_pair(130, 100));
  EXPECT_EQ(Centre(r2), std::make_pair(140, 100));
}

}  // namespace
