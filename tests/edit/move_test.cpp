// Dragging and displacing nodes through the mouse and the MakeUp menu, duplicating
// while moving, and moving nodes to another page.
#include <gtest/gtest.h>

#include <vector>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/keyboard.h"
#include "platform/window_input.h"
#include "render/render.h"
#include "resources/commands.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

// ChooseMenuItem takes this number as the menu to look in.
constexpr int16_t kMakeUpMenu = 3;
// The tool's number serves as the cursor shape too, so the two compare directly.
constexpr int16_t kDragCursor = TOOL_DRAG;

// The drag cursor is the outward sign that a drag is running. Scripts hand this function to
// During, so that their next steps wait for the drag and are not sent too early.
bool Dragging() {
  return CurrentCursorShape() == kDragCursor;
}

// Gives each test a new page in its own window, with a scripted user attached to that window. The
// helpers take page points as (h, v), horizontal first, and turn them into coordinates or pixels
// as needed.
class MoveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The printer page size is set before the page is made and shown.
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
  }

  void TearDown() override {
    // The user lets go of the window before the base class takes the shell down, the reverse of
    // the order in SetUp.
    user_.Detach();
    ShellTest::TearDown();
  }

  // The box is centred on (x, y): with the default size, a box at (0, 0) covers -30 to 30 across
  // and -20 to 20 down. The black fill is what lets BlackAt find it on the screen.
  BlockNum AddBox(int x, int y, int w = 60, int h = 40) {
    return MakeTestNode(page_, TEMPLATE_BOX, x, y, w, h, FILL_BLACK, 2);
  }

  // Makes the node current and lets the shell finish its work before the test goes on.
  void Select(BlockNum node) {
    SetCurrentObject(node, 0);
    ASSERT_TRUE(Run());
  }

  // A page point in the frame's client coordinates, where TestMouse takes it.
  WinPoint At(int h, int v) const { return user_.At(h, v); }

  // Press on (h, v) and hold; once the drag runs, move to (h2, v2) and release.
  void PressDragRelease(int h, int v, int h2, int v2, uint32_t mods = 0) {
    // The modifiers go with the press, the move and the release alike, so a key such as Control
    // counts as held throughout.
    EXPECT_TRUE(user_.Press(h, v, mods)
                    .During("dragging", Dragging)
                    .Move(h2, v2, mods)
                    .Release(h2, v2, mods)
                    .Play());
  }

  static std::pair<int, int> Centre(BlockNum node) {
    return {CoordToInt(GetBlockField(node, SEL_CENTER_X)),
            CoordToInt(GetBlockField(node, SEL_CENTER_Y))};
  }
  PixelBuffer Screen() {
    // Pending painting has to finish before the window is copied, or the picture would show an
    // earlier state.
    EXPECT_TRUE(Run());
    return GrabWindowClient(record_->window);
  }
  // Takes a page point, not a pixel: the port area's corner is subtracted first, so with a left
  // edge of -100, h = 50 reads column 150. The mask drops the top byte and leaves the colour.
  bool BlackAt(const PixelBuffer& b, int h, int v) const {
    const Rect& a = record_->port.portArea;
    return (b.At(h - a.left, v - a.top) & 0xFFFFFF) == 0;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

// Nodes joined by connectors, moved together or apart.
class MoveConnectorTest : public MoveTest {
 protected:
  // A connector from `a` to `b` through the bends (page points).
  BlockNum Join(BlockNum a, BlockNum b, std::vector<std::pair<int, int>> bends = {}) {
    // The connector is created without bends first, because its two end points are needed to frame
    // the bends given here.
    const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
    EXPECT_NE(c, 0);
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(c, &t, &points);
    std::vector<ConnectorPoint> all = {points.front()};
    for (auto [h, v] : bends)
      all.push_back({CoordFromInt(h), CoordFromInt(v)});
    all.push_back(points.back());
    // The template and end points were copied out above, so the old geometry can be released
    // before the new one is built in its place.
    FreeConnectorGeometry(c);
    EXPECT_TRUE(BuildConnectorGeometry(t, c, static_cast<int16_t>(all.size()), all.data()));
    return c;
  }
  // The first and last points are the ends and are left out. Writing the test as i + 1 < size, not
  // i < size - 1, keeps an empty list from wrapping round to a huge count.
  static std::vector<std::pair<int, int>> Bends(BlockNum c) {
    ConnectorTemplate t;
    std::vector<ConnectorPoint> points;
    ReadConnector(c, &t, &points);
    std::vector<std::pair<int, int>> bends;
    for (size_t i = 1; i + 1 < points.size(); ++i)
      bends.emplace_back(CoordToInt(points[i].x), CoordToInt(points[i].y));
    return bends;
  }
  // Reads the end fields, which are separate from SEL_SOURCE and SEL_DEST; a test that cares about
  // both has to check both.
  static std::pair<int, int> Ends(BlockNum c) {
    return {GetBlockField(c, SEL_SOURCE_END), GetBlockField(c, SEL_DEST_END)};
  }
  // Returns the connectors in sibling order, which the duplication test relies on to tell
  // originals from copies.
  static std::vector<BlockNum> Connectors(BlockNum page) {
    std::vector<BlockNum> found;
    for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c))
      found.push_back(c);
    return found;
  }
  // Where the drawn path begins, which is on the node's edge and not at its centre. A Point holds
  // v before h, so {0, 30} is 30 right of the origin.
  static Point Start(BlockNum c) { return ConnectorPathPoints(c).front(); }
};

TEST_F(MoveTest, PressAndDragMovesTheNodeByThePointersTravel) {
  BlockNum box = AddBox(0, 0);
  ASSERT_TRUE(Run());
  // The press is off the centre on purpose: the travel is (35 - 5, -15 - 5) = (30, -20), and the
  // node must move by that, not jump to the pointer.
  PressDragRelease(5, 5, 35, -15);
  EXPECT_EQ(currentObject, box);
  EXPECT_EQ(Centre(box), std::make_pair(30, -20));
  Rect r;
  GetBlockRect(box, &r);
  // A Rect runs top, left, bottom, right: the centre (30, -20) less and plus half of 60 by 40
  // gives these edges.
  EXPECT_TRUE(RectEqual(r, Rect{-40, 0, 0, 60}));
  EXPECT_EQ(lastDisplacementX, CoordFromInt(30));
  EXPECT_EQ(lastDisplacementY, CoordFromInt(-20));
  const PixelBuffer b = Screen();
  // This point is inside the new rectangle but right of the old one, which ended at h = 30.
  EXPECT_TRUE(BlackAt(b, 50, -10));
  EXPECT_FALSE(BlackAt(b, -20, 10));  // where it was
  EXPECT_NE(CurrentCursorShape(), kDragCursor);
}

// Sizes are compared without sign. A travel of (30, 10) keeps the 30, so -100 becomes -70 and y
// stays; (-8, 25) keeps the 25, so x stays at 100.
TEST_F(MoveTest, ControlKeepsTheLargerComponentOfTheMotion) {
  struct Case {
    int x, h, v, cx, cy;  // the box's centre x, the pointer's travel, the centre after
  };
  // The boxes lie apart so that the second press is not taken for a double click.
  for (Case c : {Case{-100, 30, 10, -70, 0}, Case{100, -8, 25, 100, 25}}) {
    SCOPED_TRACE(c.x);
    BlockNum box = AddBox(c.x, 0);
    ASSERT_TRUE(Run());
    PressDragRelease(c.x, 0, c.x + c.h, c.v, HOST_CONTROL);
    EXPECT_EQ(Centre(box), std::make_pair(c.cx, c.cy));
  }
}

TEST_F(MoveTest, EscapeAndDoubleClickPutTheImageBackAndChangeNothing) {
  // Presses far apart still count as a double click.
  SetDoubleClickLimits(60000, 1000);
  BlockNum box = AddBox(0, 0);
  // Selecting the box before the first picture keeps any selection marks from counting as a
  // difference later.
  Select(box);
  const PixelBuffer before = Screen();
  // The double click first: the press after it starts a new click, not a double one.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    user_.Press(0, 0).During("dragging", Dragging).Move(40, 30);
    if (escape) {
      user_.KeyDown(HOST_KEY_ESCAPE, 0, "\x1b");
    } else {
      // The second press comes while the first drag is still running, and ends it as a double
      // click.
      user_.Press(40, 30);
    }
    // The drag is over by now, so the release must not be tied to the drag cursor.
    EXPECT_TRUE(user_.AnyMoment().Release(40, 30).Play());
    EXPECT_EQ(Centre(box), std::make_pair(0, 0));
    // A cancelled drag must not become the displacement that Displace would repeat.
    EXPECT_EQ(lastDisplacementX, 0);
    EXPECT_EQ(lastDisplacementY, 0);
    const PixelBuffer after = Screen();
    EXPECT_EQ(after.pixels, before.pixels);
    if (escape) {
      // Escape comes up only after the checks, so the cancel is shown to follow from the key going
      // down.
      EXPECT_TRUE(user_.KeyUp(HOST_KEY_ESCAPE, 0, "\x1b").Play());
    }
  }
}

// The centre goes from (10, 5) to (20, 10) with Displace, back to (10, 5) with Shift, and on to
// (0, 0) without it, since the reversed displacement is the one kept.
TEST_F(MoveTest, DisplaceRepeatsTheLastDragAndShiftReversesIt) {
  BlockNum box = AddBox(0, 0);
  ASSERT_TRUE(Run());
  PressDragRelease(0, 0, 10, 5);
  ASSERT_EQ(Centre(box), std::make_pair(10, 5));

  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Displace"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Centre(box), std::make_pair(20, 10));

  TestHostKey(HOST_KEY_SHIFT, HOST_SHIFT, 0, nullptr, true);
  // The key event has to be processed before GetKeyState can report Shift as down.
  ASSERT_TRUE(Run());
  ASSERT_TRUE(GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN);
  MakeUpCommand(CMD_DISPLACE);
  TestHostKey(HOST_KEY_SHIFT, 0, 0, nullptr, false);
  ASSERT_TRUE(Run());
  EXPECT_EQ(Centre(box), std::make_pair(10, 5));
  // It stays reversed.
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Displace"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Centre(box), std::make_pair(0, 0));
}

TEST_F(MoveTest, DragToolMovesThePointerToTheImageCentreFirst) {
  BlockNum box = AddBox(-100, -50);
  // The press below lands outside the box, so the tool has to find what to drag from the
  // selection.
  Select(box);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Drag"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetMode(), TOOL_DRAG);
  WinPoint pointer{};
  // Pressed away from the node: the pointer jumps to its centre. Offscreen the jump
  // is virtual, so the host's later positions are taken relative to the press.
  ASSERT_TRUE(user_.Press(50, 60)
                  .During("dragging", Dragging)
                  .Do("note the pointer", [&] { pointer = GetCursorPos(); })
                  .AnyMoment()
                  .Release(70, 70)
                  .Play());
  // This is the centre before the drag, in screen coordinates like those GetCursorPos gives.
  const WinPoint centre = ClientToScreen(frameWindow, At(-100, -50));
  EXPECT_EQ(pointer.x, centre.x);
  EXPECT_EQ(pointer.y, centre.y);
  // The travel is measured from the centre: 20 right and 10 down.
  EXPECT_EQ(Centre(box), std::make_pair(-80, -40));
  EXPECT_EQ(GetMode(), TOOL_DRAG);  // the tool stays
}

TEST_F(MoveTest, DuplicateMovesACopyAndLeavesTheOriginal) {
  NodeVertex v[3] = {{CoordFromInt(0), CoordFromInt(0)},
                     {CoordFromInt(40), CoordFromInt(0)},
                     {CoordFromInt(20), CoordFromInt(30)}};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
  BlockNum polygon = CreateNode(&pageDefaults, page_, t, 0, 3, v, 0);
  ASSERT_NE(polygon, 0);
  // Set by hand in place of a drag; MOVE_DISPLACE takes its distance from here.
  lastDisplacementX = CoordFromInt(12);
  lastDisplacementY = CoordFromInt(12);
  ASSERT_TRUE(MoveObjects(page_, &polygon, 1, 1, MOVE_DISPLACE));
  BlockNum copy = NextSibling(polygon);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(Centre(polygon), std::make_pair(20, 15));
  EXPECT_EQ(Centre(copy), std::make_pair(32, 27));
  // The copy must own its vertices. With a shared handle, moving the copy would shift the
  // original's points, and destroying it would release them.
  EXPECT_NE(GetBlockField(copy, SEL_GEOMETRY2), GetBlockField(polygon, SEL_GEOMETRY2));
  auto* moved = static_cast<const NodeVertex*>(HandleAddress(GetBlockField(copy, SEL_GEOMETRY2)));
  // The third vertex was at y = 30 and moved down by 12.
  EXPECT_EQ(moved[2].y, CoordFromInt(42));
  // Releasing the copy leaves the original whole.
  DestroyBlock(copy);
  auto* kept = static_cast<const NodeVertex*>(HandleAddress(GetBlockField(polygon, SEL_GEOMETRY2)));
  EXPECT_EQ(kept[2].y, CoordFromInt(30));
}

// The pages form a chain: coarse on the first page is refined by other, and inner on other is
// refined by deeper. Moving coarse to deeper must be refused as well, though deeper is two levels
// down and not its own subpage.
TEST_F(MoveTest, MoveToPageRefusesPortNodesAndOwnRefinements) {
  BlockNum other = NewPage(2);
  BlockNum deeper = NewPage(3);
  BlockNum coarse = AddBox(0, 0);
  BlockNum inner =
      CreateNode(&pageDefaults, other, PrepareNodeTemplate(TEMPLATE_BOX), 0, 0, nullptr, 0);
  // The link is stored at both ends, as the node's subpage and the page's coarse node, so both
  // fields are set.
  SetBlockField(coarse, SEL_SUBPAGE, other);
  SetBlockField(other, SEL_COARSE_NODE, coarse);
  SetBlockField(inner, SEL_SUBPAGE, deeper);
  SetBlockField(deeper, SEL_COARSE_NODE, inner);
  BlockNum port = AddBox(100, 0);
  SetBlockField(port, SEL_PORT_OF, coarse);
  struct Case {
    BlockNum node, target;
    const char* message;
  };
  for (Case c : {Case{port, other, "Cannot move a port node."},
                 Case{coarse, other, "Cannot make a page contain its own refinement."},
                 Case{coarse, deeper, "Cannot make a page contain its own refinement."}}) {
    ClearHostMessageBoxes();
    EXPECT_FALSE(MoveToPage(page_, &c.node, 1, c.target));
    ASSERT_EQ(HostMessageBoxes().size(), 1u);
    EXPECT_EQ(HostMessageBoxes()[0].text, c.message);
    // A refused move leaves the node in its old list.
    EXPECT_EQ(ParentOf(c.node), PageStub(page_, NODE_STUB));
  }
}

TEST_F(MoveTest, MoveToPageRescalesByThePagesScales) {
  BlockNum other = NewPage(2);
  // Just the x scale is changed, yet both directions double: the centre (10, -20) becomes (20,
  // -40) and the width 60 becomes 120.
  SetBlockField(other, SEL_SCALE_X, 512);
  BlockNum box = AddBox(10, -20, 60, 40);
  const BlockNum list = PageStub(page_, NODE_STUB);
  // Shows that the page's history names the box beforehand, so the later check for BLOCK_ROOT
  // proves that the move cleared it.
  ASSERT_EQ(GetBlockField(list, SEL_HISTORY), box);
  ASSERT_TRUE(MoveToPage(page_, &box, 1, other));
  EXPECT_EQ(ParentOf(box), PageStub(other, NODE_STUB));
  EXPECT_EQ(FirstChild(list), 0);
  EXPECT_EQ(GetBlockField(list, SEL_HISTORY), BLOCK_ROOT);
  EXPECT_EQ(Centre(box), std::make_pair(20, -40));
  EXPECT_EQ(CoordToInt(GetBlockField(box, SEL_WIDTH)), 120);
}

TEST_F(MoveConnectorTest, DraggingANodeRebuildsItsConnectors) {
  const BlockNum a = AddBox(0, 0), b = AddBox(200, 0);
  const BlockNum c = Join(a, b, {{100, 100}});
  ASSERT_TRUE(Run());
  PressDragRelease(5, 5, 5, -95);
  // From this centre the line to the bend at (100, 100) falls 200 for 100 across, so it crosses
  // the bottom edge, 20 below the centre, 10 to the right. That is the start point expected next.
  ASSERT_EQ(Centre(a), std::make_pair(0, -100));
  // The end left the box's bottom edge where the box went; the bend of a connector
  // with one end moved stays.
  EXPECT_TRUE(PointEqual(Start(c), Point{-80, 10}));
  EXPECT_EQ(Bends(c), (std::vector<std::pair<int, int>>{{100, 100}}));
  EXPECT_EQ(Ends(c), std::make_pair(a, b));
  EXPECT_TRUE(HostMessageBoxes().empty());
}

TEST_F(MoveConnectorTest, ResizingOrPlacingANodeRebuildsItsConnectors) {
  const BlockNum a = AddBox(0, 0), b = AddBox(200, 0);
  const BlockNum c = Join(a, b);
  ASSERT_TRUE(PointEqual(Start(c), Point{0, 30}));
  SetObjectGeometry(a, 0, 0, CoordFromInt(100), CoordFromInt(40), 1);
  // The connector leaves through the right edge, which goes from 30 to 50 as the width grows from
  // 60 to 100. No Run is needed for the rebuild.
  EXPECT_TRUE(PointEqual(Start(c), Point{0, 50}));
  MoveObjectTo(b, CoordFromInt(0), CoordFromInt(200));
  // With b straight below, the path now leaves through the bottom edge, 20 under the centre of a.
  EXPECT_TRUE(PointEqual(Start(c), Point{20, 0}));
}

TEST_F(MoveConnectorTest, DuplicatingCopiesTheConnectorsWithEndsOnTheCopies) {
  const BlockNum a = AddBox(0, 0), b = AddBox(200, 0), outside = AddBox(100, 200);
  const BlockNum inner = Join(a, b, {{100, -100}});
  // One end is among the duplicated nodes and the other is not.
  const BlockNum crossing = Join(b, outside);
  lastDisplacementX = CoordFromInt(12);
  lastDisplacementY = CoordFromInt(12);
  const BlockNum objects[] = {a, b};
  ASSERT_TRUE(MoveObjects(page_, objects, 2, 1, MOVE_DISPLACE));
  // The copies follow the last existing node, in the order of the objects array.
  const BlockNum copyA = NextSibling(outside), copyB = NextSibling(copyA);
  ASSERT_NE(copyB, 0);
  EXPECT_EQ(Centre(copyA), std::make_pair(12, 12));
  const std::vector<BlockNum> all = Connectors(page_);
  // Two originals come first, then their copies in the same order, so all[2] copies inner and
  // all[3] copies crossing.
  ASSERT_EQ(all.size(), 4u);
  // The originals are as they were.
  EXPECT_EQ(Ends(inner), std::make_pair(a, b));
  EXPECT_EQ(Bends(inner), (std::vector<std::pair<int, int>>{{100, -100}}));
  EXPECT_EQ(Ends(crossing), std::make_pair(b, outside));
  // The copies: the internal one between the copies, its bend moved along; the
  // crossing one keeps its outside end.
  EXPECT_EQ(Ends(all[2]), std::make_pair(copyA, copyB));
  EXPECT_EQ(GetBlockField(all[2], SEL_SOURCE), copyA);
  EXPECT_EQ(GetBlockField(all[2], SEL_DEST), copyB);
  // The bend (100, -100) moves by (12, 12) like the nodes.
  EXPECT_EQ(Bends(all[2]), (std::vector<std::pair<int, int>>{{112, -88}}));
  EXPECT_EQ(Ends(all[3]), std::make_pair(copyB, outside));
  EXPECT_NE(GetBlockField(all[2], SEL_GEOMETRY), GetBlockField(inner, SEL_GEOMETRY));
  // Releasing a copy leaves its original whole.
  DestroyBlock(all[2]);
  EXPECT_EQ(Bends(inner), (std::vector<std::pair<int, int>>{{100, -100}}));
  EXPECT_TRUE(HostMessageBoxes().empty());
}

TEST_F(MoveConnectorTest, MoveToPageTakesInternalConnectorsAndDeletesCrossingOnes) {
  BlockNum other = NewPage(2);
  SetBlockField(other, SEL_SCALE_X, 512);
  const BlockNum a = AddBox(0, 0), b = AddBox(200, 0), outside = AddBox(100, 200);
  const BlockNum inner = Join(a, b, {{100, -100}});
  const BlockNum crossing = Join(b, outside);
  // Makes the connector that is about to be deleted the current object, so that the move has to
  // clear the selection.
  SetCurrentObject(crossing, 0);
  const BlockNum objects[] = {a, b};
  ASSERT_TRUE(MoveToPage(page_, objects, 2, other));
  EXPECT_EQ(Connectors(other), std::vector<BlockNum>{inner});
  EXPECT_TRUE(Connectors(page_).empty());
  EXPECT_EQ(currentObject, 0);
  // Rescaled with its ends, bend included.
  EXPECT_EQ(Bends(inner), (std::vector<std::pair<int, int>>{{200, -200}}));
  EXPECT_EQ(Ends(inner), std::make_pair(a, b));
  // The box is now 120 by 80 and the bend is at (200, -200), so the line rises at 45 degrees and
  // meets the top edge 40 up and 40 across.
  EXPECT_TRUE(PointEqual(Start(inner), Point{-40, 40}));
  const BlockNum history = PageStub(page_, CONNECTOR_STUB);
  // Neither the deleted connector nor the one that changed pages may remain in the old page's
  // history.
  for (int16_t i = 0; i < 4; ++i)
    EXPECT_EQ(GetBlockField(history, static_cast<int16_t>(SEL_HISTORY + i)), BLOCK_ROOT);
  EXPECT_TRUE(HostMessageBoxes().empty());
}

}  // namespace
