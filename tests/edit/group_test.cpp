// Groups in the running editor: frames on an empty place and with the Group tools,
// Shift-clicks, Ungroup and Regroup, Duplicate, Spread, Adjust Group, the domain
// dialogs, the group marks, and a group at the list's capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/format_settings.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/menus.h"
#include "tests/objects/dialog_steps.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Exercises groups mostly as a user would: scripted frames, clicks and keys, menu commands and
// queued dialog answers, after which the tests read the group list, the blocks or the screen. Two
// pieces of state matter throughout: the ordered list of members and groupMode, which can be off
// while the list is kept. Dialog answers are queued before the command that opens the dialog, and
// user actions take effect when Play() runs them. A few tests call the group functions directly,
// for the extended group, the pool of lists and running out of memory or room.
constexpr int16_t kMakeUpMenu = 3;
constexpr int16_t kGroupMenu = 5;
constexpr int kKeyF4 = 0x01000033;

using Members = std::vector<BlockNum>;

class GroupTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (settings_) {
      // Started again with a store of the settings given.
      StopEditorForTests();
      // A fatal failure inside a called function returns from that function alone; the macro makes
      // it end SetUp too.
      ASSERT_NO_FATAL_FAILURE(StartEditorWith(settings_));
    }
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
  }

  void TearDown() override {
    user_.Detach();
    ShellTest::TearDown();
  }

  BlockNum AddBox(int x, int y, int w = 30, int h = 20) {
    return MakeTestNode(page_, TEMPLATE_BOX, x, y, w, h, FILL_BLACK, 2);
  }

  // A box whose left edge is at `left`, 10 points wide.
  BlockNum AddBoxAtLeft(int left, int y) { return AddBox(left + 5, y, 10, 10); }

  // A copy, so a test can hold on to it while the group itself changes.
  static Members Group() { return Members(GroupMembers(), GroupMembers() + GroupMemberCount()); }

  // A frame dragged from one page point to another on the page (or with a tool).
  void Frame(int fromH, int fromV, int toH, int toV, uint32_t mods = 0) {
    EXPECT_TRUE(user_.Drag(fromH, fromV, toH, toV, mods).Play());
  }

  // The menus as the last event left them would not know of state set directly.
  void Choose(int16_t menu, const char* item) {
    UpdateMenusIfChanged();
    ASSERT_TRUE(ChooseMenuItem(menu, item));
    ASSERT_TRUE(Run());
  }

  PixelBuffer Screen() {
    EXPECT_TRUE(Run());
    return GrabWindowClient(record_->window);
  }

  static Coord Left(BlockNum node) {
    return GetBlockField(node, SEL_CENTER_X) - (GetBlockField(node, SEL_WIDTH) >> 1);
  }
  // A Coord counts 32768ths of a point. The fraction is kept because Spread leaves edges at thirds
  // of a point, which whole points could not check.
  static double Points(Coord c) { return c / 32768.0; }
  static std::pair<int, int> Centre(BlockNum node) {
    return {CoordToInt(GetBlockField(node, SEL_CENTER_X)),
            CoordToInt(GetBlockField(node, SEL_CENTER_Y))};
  }

  const char* settings_ = nullptr;  // WIN.INI's [Zozadi] lines, when not the fixture's
  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

// A store that holds more nodes than a group can.
class GroupCapacityTest : public GroupTest {
 protected:
  // Set in the constructor, as SetUp reads it to decide whether the editor is started again.
  GroupCapacityTest() { settings_ = "CacheSize=0\r\nStrMax=585\r\n"; }
};

TEST_F(GroupTest, AFrameOnAnEmptyPlaceGroupsTheNodesWithinItAndUngroupKeepsThem) {
  const BlockNum a = AddBox(60, 60), b = AddBox(120, 60), outside = AddBox(300, 60);
  ASSERT_TRUE(Run());
  Frame(20, 30, 160, 100);
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
  EXPECT_FALSE(IsGroupMember(outside));
  EXPECT_EQ(statusShown.groupCount, 2);
  EXPECT_STREQ(statusShown.kindText, "Group");

  // F4 ungroups and regroups; the list stays the same throughout.
  EXPECT_TRUE(user_.Key(kKeyF4).Play());
  EXPECT_FALSE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
  Choose(kGroupMenu, "Regroup");
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
  Choose(kGroupMenu, "Ungroup");
  EXPECT_FALSE(groupMode);
  // The members given again, from the list itself.
  SetGroup(GroupMembers(), GroupMemberCount());
  EXPECT_EQ(Group(), (Members{a, b}));
}

TEST_F(GroupTest, AFrameAroundNothingEndsGroupModeAndRegroupBringsTheGroupBack) {
  const BlockNum a = AddBox(60, 60), b = AddBox(120, 60);
  ASSERT_TRUE(Run());
  Frame(20, 30, 160, 100);
  ASSERT_EQ(Group(), (Members{a, b}));
  // Group mode ends but the list is kept, which is what gives Regroup something to bring back.
  Frame(200, 200, 260, 260);
  EXPECT_FALSE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
  // With Shift a frame around nothing turns the kept group on again.
  user_.Pause();
  Frame(200, 200, 260, 260, HOST_SHIFT);
  EXPECT_TRUE(groupMode);
  user_.Pause();
  Frame(200, 200, 260, 260);
  EXPECT_FALSE(groupMode);
  Choose(kGroupMenu, "Regroup");
  EXPECT_TRUE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
}

TEST_F(GroupTest, ShiftFramesAndShiftClicksToggleMembers) {
  const BlockNum a = AddBox(60, 60), b = AddBox(120, 60), c = AddBox(180, 60);
  ASSERT_TRUE(Run());
  // Outside group mode Shift-clicking another node makes a group of the two.
  SetCurrentObject(a, 0);
  ASSERT_TRUE(user_.Click(120, 60, HOST_SHIFT).Pause().Play());
  EXPECT_EQ(Group(), (Members{a, b}));
  // Shift removes a member and adds a node; a plain click makes a node the only one.
  ASSERT_TRUE(user_.Click(60, 60, HOST_SHIFT).Pause().Click(180, 60, HOST_SHIFT).Pause().Play());
  EXPECT_EQ(Group(), (Members{b, c}));
  // A Shift frame over b and a toggles each (Shift let go once the frame is started,
  // as Shift held while tracking moves the frame).
  ASSERT_TRUE(user_.Press(20, 30, HOST_SHIFT)
                  .AnyMoment()
                  .KeyUp(HOST_KEY_SHIFT)
                  .Move(150, 100)
                  .Release(150, 100)
                  .Pause()
                  .Play());
  // A toggled node that was not a member goes to the end of the list: from b, c the frame drops b
  // and appends a, giving c, a. The frame stops at 150, short of c's left edge at 165.
  EXPECT_EQ(Group(), (Members{c, a}));
  ASSERT_TRUE(user_.Pause().Click(120, 60).Pause().Play());
  EXPECT_EQ(Group(), (Members{b}));
  EXPECT_TRUE(groupMode);
}

TEST_F(GroupTest, AClickOnAConnectorMakesItCurrentAndEndsGroupModeKeepingTheList) {
  const BlockNum a = AddBox(60, 60), b = AddBox(260, 60);
  const BlockNum c = CreateConnector(&pageDefaults, page_, a, b);
  ASSERT_NE(c, 0);
  ASSERT_TRUE(Run());
  const BlockNum pair[] = {a, b};
  SetGroup(pair, 2);
  // Halfway between the boxes, which end at 75 and begin at 245, so the click meets only the
  // connector.
  ASSERT_TRUE(user_.Click(160, 60).Pause().Play());
  EXPECT_EQ(currentObject, c);
  EXPECT_FALSE(groupMode);
  EXPECT_EQ(Group(), (Members{a, b}));
}

TEST_F(GroupTest, TheExtendedGroupTakesWhatTheDomainNamesInItsOrder) {
  const BlockNum a = AddBox(60, 60), b = AddBox(260, 60), c = AddBox(160, 200);
  // A region of a, a region of that region, and a region of the connector a-b.
  auto addRegion = [](BlockNum owner) {
    // Regions hang under a list block that is the owner's first child; it is made with the first
    // region. The region is written straight into the store with nothing but its kind, enough to
    // be found by the walk through the regions.
    BlockNum list = FirstChild(owner);
    if (!list) list = NewBlock(owner, POS_FIRST);
    const BlockNum region = NewBlock(list, POS_LAST);
    SetBlockField(region, SEL_KIND, KIND_REGION);
    return region;
  };
  const BlockNum inside = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum crossing = CreateConnector(&pageDefaults, page_, b, c);
  const BlockNum hidden = CreateConnector(&pageDefaults, page_, c, a);
  ASSERT_NE(hidden, 0);
  // Like crossing, this connector has one end at c, outside the group. With the low three flag
  // bits set it is expected in the extended group all the same, while crossing is left out.
  SetBlockField(hidden, SEL_FLAGS, GetBlockField(hidden, SEL_FLAGS) | 0x7);
  const BlockNum r1 = addRegion(a), r2 = addRegion(r1), r3 = addRegion(inside);
  // A block in the connector list that is not a connector (as a damaged file can
  // have) is not the group's, whatever its ends name.
  const BlockNum damaged = CreateConnector(&pageDefaults, page_, a, b);
  SetBlockField(damaged, SEL_KIND, KIND_PAGE);
  (void)crossing;
  const BlockNum pair[] = {a, b};
  // The order is nodes, connectors, regions of nodes, regions of connectors, as the last row shows
  // in full. Regions are followed to any depth shown here, r1 and then r2 inside it, unless
  // DOMAIN_FIRST_LEVEL stops at r1.
  const struct {
    int16_t flags;
    Members expected;
  } cases[] = {
      {DOMAIN_NODES, {a, b}},
      {DOMAIN_CONNECTORS, {inside, hidden}},
      {DOMAIN_NODES | DOMAIN_NODE_REGIONS, {a, b, r1, r2}},
      {DOMAIN_NODE_REGIONS | DOMAIN_FIRST_LEVEL, {r1}},
      {DOMAIN_CONNECTOR_REGIONS, {r3}},
      {0xF, {a, b, inside, hidden, r1, r2, r3}},
  };
  BlockList* list = TakeBlockList();
  ASSERT_NE(list, nullptr);
  // One list serves all rows without being emptied in between, so each call has to replace what
  // the last one left.
  for (const auto& c : cases) {
    ASSERT_TRUE(ExtendedGroup(pair, 2, c.flags, list));
    EXPECT_EQ(Members(list->items, list->items + list->count), c.expected) << c.flags;
  }
  GiveBackBlockList(list);
}

TEST_F(GroupTest, ConnectorAttributesInGroupModeChangeTheGroupsConnectors) {
  const BlockNum a = AddBox(60, 60), b = AddBox(260, 60), c = AddBox(160, 200);
  const BlockNum inside = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum crossing = CreateConnector(&pageDefaults, page_, b, c);
  ASSERT_TRUE(Run());
  const BlockNum pair[] = {a, b};
  SetGroup(pair, 2);
  const int32_t shape = GetBlockField(crossing, SEL_SHAPE);
  std::string shown;
  AnswerNextDialog({[&](DialogHandle) { shown = Shown(4).text; }, Click(38), Click(1)});
  Choose(2, "Set Conn Attributes...");
  EXPECT_EQ(shown, "Change Group");
  // inside has both ends in the group and changes; crossing leads out to c and must keep its
  // shape.
  EXPECT_EQ(GetBlockField(inside, SEL_SHAPE), SHAPE_CURVE_TOP);
  EXPECT_EQ(GetBlockField(crossing, SEL_SHAPE), shape);
}

TEST_F(GroupTest, TheGroupToolsFormAddAndSubtractByFrameAndEnd) {
  const BlockNum a = AddBox(60, 60), b = AddBox(120, 60), c = AddBox(180, 60);
  ASSERT_TRUE(Run());
  SetCurrentObject(a, 0);  // Form wants a selection
  // Each step starts from the group the last one left. The Add frame covers b as well as c, and b
  // must be neither doubled nor toggled off; the Subtract frame ends at 90, before b's left edge
  // at 105, and takes only a.
  struct Step {
    const char* item;
    int fromH, toH;
    Members group;
  } steps[] = {
      {"Form", 20, 150, {a, b}},
      {"Add", 90, 210, {a, b, c}},
      {"Subtract", 20, 90, {b, c}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    Choose(kGroupMenu, s.item);
    // The tool holds the mode until it has had its frame, and one frame ends it.
    EXPECT_NE(GetMode(), 0);
    Frame(s.fromH, 30, s.toH, 100);
    EXPECT_EQ(Group(), s.group);
    EXPECT_EQ(GetMode(), 0);
    user_.Pause();
  }
}

TEST_F(GroupTest, SpreadGivesEqualGapsBetweenTheFirstAndLastMember) {
  // Left edges 0, 10, 50 and 100, given out of order: the sort is by leading edge.
  const BlockNum boxes[] = {AddBoxAtLeft(50, 40), AddBoxAtLeft(0, 40), AddBoxAtLeft(100, 40),
                            AddBoxAtLeft(10, 40)};
  ASSERT_TRUE(Run());
  SetGroup(boxes, 4);
  AnswerNextDialog({[](DialogHandle) {
                      EXPECT_EQ(TestDialogCaption(), "Group Spread");
                      EXPECT_EQ(Shown(5).check, 0);
                      EXPECT_EQ(Shown(6).check, 0);
                    },
                    Click(5), Click(1)});
  Choose(kGroupMenu, "Spread...");
  // The boxes span 0 to 110 and fill 40 of that, so 70 points are free for three gaps of 23.33.
  // Left edges become 0, 33.33, 66.67 and 100, listed here in the order the boxes were made; the
  // outer two stay where they were.
  const double expected[] = {66.67, 0, 100, 33.33};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Points(Left(boxes[i])), expected[i], 0.01) << i;
    EXPECT_EQ(CoordToInt(GetBlockField(boxes[i], SEL_CENTER_Y)), 40);  // not spread vertically
  }
  // Cancel, and too few members or no free room, move nothing.
  const Coord before = Left(boxes[0]);
  AnswerNextDialog({Click(5), Click(6), Click(2)});
  Choose(kGroupMenu, "Spread...");
  EXPECT_EQ(Left(boxes[0]), before);
  // Three boxes 10 wide within 14 points: 30 points of width leave less than no room, so nothing
  // may move. With two members, as in the last call, there is none between the ends to place.
  const BlockNum overlapping[] = {AddBoxAtLeft(0, 200), AddBoxAtLeft(2, 200), AddBoxAtLeft(4, 200)};
  SpreadObjects(overlapping, 3, SPREAD_HORIZONTALLY);
  EXPECT_EQ(Left(overlapping[1]), CoordFromInt(2));
  SpreadObjects(boxes, 2, SPREAD_HORIZONTALLY);
}

TEST_F(GroupTest, DuplicatePlacesACopyTwelvePointsOnAndDisplaceMovesItTwelveMore) {
  const BlockNum box = AddBox(100, 100);
  ASSERT_TRUE(Run());
  SetCurrentObject(box, 0);
  Choose(kGroupMenu, "Duplicate");
  // The copy is expected right after its original in the node list.
  const BlockNum copy = NextSibling(box);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(Centre(box), std::make_pair(100, 100));
  EXPECT_EQ(Centre(copy), std::make_pair(112, 112));
  EXPECT_EQ(currentObject, copy);
  // The copy is current now, so it is the one that moves: 112 + 12 = 124, with the original left
  // at 100.
  Choose(kMakeUpMenu, "Displace");
  EXPECT_EQ(Centre(copy), std::make_pair(124, 124));
  EXPECT_EQ(Centre(box), std::make_pair(100, 100));

  // A group's copies, with the connector between them, become the group.
  const BlockNum other = AddBox(200, 100);
  ASSERT_NE(CreateConnector(&pageDefaults, page_, box, other), 0);
  const BlockNum pair[] = {box, other};
  SetGroup(pair, 2);
  Choose(kGroupMenu, "Duplicate");
  const Members copies = Group();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(Centre(copies[0]), std::make_pair(112, 112));
  EXPECT_EQ(Centre(copies[1]), std::make_pair(212, 112));
  int connectors = 0;
  for (BlockNum c = FirstChild(PageStub(page_, CONNECTOR_STUB)); c; c = NextSibling(c))
    ++connectors;
  // The connector from box to other and its copy between the two new nodes.
  EXPECT_EQ(connectors, 2);
  // Displace moves the members.
  Choose(kMakeUpMenu, "Displace");
  EXPECT_EQ(Centre(copies[0]), std::make_pair(124, 124));
  EXPECT_EQ(Centre(copies[1]), std::make_pair(224, 124));
}

TEST_F(GroupTest, ADuplicateThatFailsLeavesNoCopyBehind) {
  // Polygons: each copy needs memory for its vertices.
  NodeVertex v[3] = {{CoordFromInt(0), CoordFromInt(0)},
                     {CoordFromInt(40), CoordFromInt(0)},
                     {CoordFromInt(20), CoordFromInt(30)}};
  Members polygons;
  for (int i = 0; i < 3; ++i) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, 3, v);
    polygons.push_back(CreateNode(&pageDefaults, page_, t, 0, 3, v, 0));
  }
  ASSERT_TRUE(Run());
  auto count = [this] {
    int n = 0;
    for (BlockNum b = FirstChild(PageStub(page_, NODE_STUB)); b; b = NextSibling(b))
      ++n;
    return n;
  };
  // The budget a little above what is in use, more each time: the copies fail at
  // one step after another until they all fit. No failure leaves a copy behind.
  const uint32_t budget = MemBudget();
  int failures = 0;
  // The step is small so that the budget runs out at different points of the copying. The loop
  // ends at the first round that succeeds, where exactly three nodes must have been added.
  for (uint32_t slack = 0; slack < 16384; slack += 16) {
    ClearHostMessageBoxes();
    const int before = count();
    std::vector<BlockNum> copies;
    // MoveObjects is given no distance; with MOVE_DISPLACE it is set beforehand in these two
    // globals.
    lastDisplacementX = lastDisplacementY = CoordFromInt(12);
    MemSetBudget(MemBytesInUse() + slack);
    const int16_t ok = MoveObjects(page_, polygons.data(), 3, 1, MOVE_DISPLACE, &copies);
    // Restored before the checks, so that they and the next round's setup do not run under the
    // tight budget.
    MemSetBudget(budget);
    if (ok) {
      EXPECT_EQ(count(), before + 3);
      break;
    }
    ++failures;
    EXPECT_EQ(count(), before) << slack;
    bool told = false;
    for (const auto& box : HostMessageBoxes())
      told = told || box.text == "Cannot duplicate group.";
    EXPECT_TRUE(told) << slack;
  }
  // At least two rounds must fail, or the sweep would have tried little beyond a budget with no
  // slack at all.
  EXPECT_GT(failures, 1);
}

TEST_F(GroupTest, ClearDomainKeepsOutWhatGoesAnyway) {
  struct Case {
    const char* name;
    std::vector<uint16_t> clicks;
    std::vector<int> checked;  // Nodes, Node Regions, Connectors, Connector Regions
    std::vector<bool> enabled;
    int16_t result;
  };
  // Checking Nodes (4) unchecks and disables the other three, since connectors and regions go with
  // their nodes. Checking Connectors (6) does the same to Connector Regions (7) only. Unchecking
  // Nodes enables the others again but does not bring back the earlier check on Node Regions (5).
  // Reset (3) unchecks everything, after which 7 can be chosen alone.
  const Case cases[] = {
      {"Nodes after Connectors", {6, 4}, {1, 0, 0, 0}, {true, false, false, false}, DOMAIN_NODES},
      {"Connectors", {7, 6}, {0, 0, 1, 0}, {true, true, true, false}, DOMAIN_CONNECTORS},
      {"Nodes off again", {5, 4, 4}, {0, 0, 0, 0}, {true, true, true, true}, 0},
      {"Reset", {6, 5, 3, 7}, {0, 0, 0, 1}, {true, true, true, true}, DOMAIN_CONNECTOR_REGIONS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DialogStep> steps;
    for (uint16_t id : c.clicks)
      steps.push_back(Click(id));
    std::vector<int> checked;
    std::vector<bool> enabled;
    // Reads the boxes after the clicks but before OK, while the dialog is still there to be read.
    steps.push_back([&](DialogHandle) {
      EXPECT_EQ(TestDialogCaption(), "Clear Domain");
      for (uint16_t id = 4; id <= 7; ++id) {
        checked.push_back(Shown(id).check);
        enabled.push_back(Shown(id).enabled);
      }
    });
    steps.push_back(Click(1));
    AnswerNextDialog(steps);
    EXPECT_EQ(ClearDomainDialog(), c.result);
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(enabled, c.enabled);
  }
  // Cancel gives 0 even with Nodes checked, the same result as OK with nothing checked.
  AnswerNextDialog({Click(4), Click(2)});
  EXPECT_EQ(ClearDomainDialog(), 0);
}

TEST_F(GroupTest, GroupDomainShowsTogglesResetsAndStoresOnOkOnly) {
  EXPECT_EQ(documentSettings.groupDomain, DOMAIN_NODES);
  std::vector<int> shown;
  AnswerNextDialog({[&](DialogHandle) {
                      EXPECT_EQ(TestDialogCaption(), "Group Domain");
                      for (uint16_t id = 4; id <= 7; ++id)
                        shown.push_back(Shown(id).check);
                    },
                    Click(6), Click(7), Click(1)});
  Choose(kGroupMenu, "Group Domain...");
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(documentSettings.groupDomain,
            DOMAIN_NODES | DOMAIN_CONNECTORS | DOMAIN_CONNECTOR_REGIONS);
  // Reset followed by Cancel must leave the stored domain as it was. Followed by OK, further down,
  // it stores Nodes alone, not an empty domain as Reset leaves in Clear Domain.
  AnswerNextDialog({Click(3), Click(2)});
  Choose(kGroupMenu, "Group Domain...");
  EXPECT_EQ(documentSettings.groupDomain,
            DOMAIN_NODES | DOMAIN_CONNECTORS | DOMAIN_CONNECTOR_REGIONS);
  AnswerNextDialog({Click(3), Click(1)});
  Choose(kGroupMenu, "Group Domain...");
  EXPECT_EQ(documentSettings.groupDomain, DOMAIN_NODES);
}

TEST_F(GroupTest, AdjustGroupWithOnlyWidthGivesTheModelsWidthAboutEachCentre) {
  const BlockNum a = AddBox(60, 60, 30, 20), b = AddBox(140, 80, 50, 34);
  const BlockNum model = AddBox(250, 200, 70, 44);
  ASSERT_TRUE(Run());
  const BlockNum pair[] = {a, b};
  SetGroup(pair, 2);
  // Both dimensions start checked, and the click on 5 turns the height off. The click on 8 comes
  // first and opens another dialog in the middle of these steps; that one takes the answers queued
  // next.
  AnswerNextDialog({[](DialogHandle) {
                      EXPECT_EQ(TestDialogCaption(), "Adjust Group");
                      EXPECT_EQ(Shown(5).check, 1);
                      EXPECT_EQ(Shown(6).check, 1);
                    },
                    Click(8), Click(5), Click(1)});
  // Its "Set Group Domain" opens the Group Domain dialog: Node Regions added.
  AnswerNextDialog({Click(5), Click(1)});
  user_.Move(0, 0);
  user_.Do("choose Adjust", [] { EXPECT_TRUE(ChooseMenuItem(kMakeUpMenu, "Adjust")); });
  // The press waits until Adjust is running, so it is taken as the pick of the model and not as an
  // ordinary click on a box.
  user_.During("picking the model", [] { return runningCommand == CMD_ADJUST; });
  user_.Press(250, 200).AnyMoment().Release(250, 200);
  ASSERT_TRUE(user_.Play());
  EXPECT_EQ(currentObject, model);
  for (auto [node, height, centre] :
       {std::tuple{a, 20, std::pair{60, 60}}, std::tuple{b, 34, std::pair{140, 80}}}) {
    // Both take the model's 70 points of width but keep their own height and centre: a, once from
    // 45 to 75, now runs from 25 to 95.
    EXPECT_EQ(GetBlockField(node, SEL_WIDTH), CoordFromInt(70));
    EXPECT_EQ(GetBlockField(node, SEL_HEIGHT), CoordFromInt(height));
    EXPECT_EQ(Centre(node), centre);
  }
  EXPECT_EQ(GetBlockField(model, SEL_WIDTH), CoordFromInt(70));
  EXPECT_EQ(documentSettings.groupDomain, DOMAIN_NODES | DOMAIN_NODE_REGIONS);
}

TEST_F(GroupTest, AttributesInGroupModeChangeTheWholeExtendedGroup) {
  const BlockNum a = AddBox(60, 60), b = AddBox(160, 60), c = AddBox(300, 60);
  const BlockNum inside = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum crossing = CreateConnector(&pageDefaults, page_, b, c);
  ASSERT_NE(inside, 0);
  ASSERT_NE(crossing, 0);
  ASSERT_TRUE(Run());
  const BlockNum pair[] = {a, b};
  SetGroup(pair, 2);
  // Read before the change, for the two that must not follow it: c is outside the group and
  // crossing has one end there.
  const Coord keptThickness[] = {GetBlockField(c, SEL_LINE_THICKNESS),
                                 GetBlockField(crossing, SEL_LINE_THICKNESS)};
  // The domain is set from the dialog's own button: Nodes and Connectors.
  AnswerNextDialog({[](DialogHandle) { EXPECT_EQ(Shown(106).text, "Change Group"); }, Click(79),
                    Click(97), Click(1)});
  // For the Group Domain dialog, which 79 opens while the attributes dialog is still up. Nodes is
  // checked already, so the click on 6 adds Connectors to it.
  AnswerNextDialog({Click(6), Click(1)});
  Choose(2, "Set Attributes...");
  EXPECT_EQ(documentSettings.groupDomain, DOMAIN_NODES | DOMAIN_CONNECTORS);
  for (BlockNum changed : {a, b, inside})
    EXPECT_EQ(GetBlockField(changed, SEL_LINE_THICKNESS), CoordFromInt(16)) << changed;
  EXPECT_EQ(GetBlockField(c, SEL_LINE_THICKNESS), keptThickness[0]);
  EXPECT_EQ(GetBlockField(crossing, SEL_LINE_THICKNESS), keptThickness[1]);
}

TEST_F(GroupTest, TheGroupMarksAreDrawnAndTakenAwayPixelForPixel) {
  AddBox(60, 60);
  AddBox(120, 80);
  // The reference for the whole test. Marks must leave no pixel behind when F4 or ClearGroup takes
  // them away, and come back exactly as they were when F4 regroups. Screen() runs the editor
  // before it grabs the window, so pending drawing is done first.
  const PixelBuffer plain = Screen();
  Frame(20, 30, 160, 110);
  ASSERT_EQ(GroupMemberCount(), 2);
  const PixelBuffer marked = Screen();
  EXPECT_NE(marked.pixels, plain.pixels);
  EXPECT_TRUE(user_.Key(kKeyF4).Play());
  EXPECT_EQ(Screen().pixels, plain.pixels);
  EXPECT_TRUE(user_.Key(kKeyF4).Play());
  EXPECT_EQ(Screen().pixels, marked.pixels);
  ClearGroup();
  EXPECT_EQ(Screen().pixels, plain.pixels);
}

TEST_F(GroupCapacityTest, AGroupLargerThanTheListStopsAtItsCapacity) {
  const int16_t capacity = BlockListCapacity();
  ASSERT_GT(capacity, 0);
  Members nodes;
  // Rows of 25 boxes, 8 by 6 points each at steps of 16 and 12, so no two touch.
  for (int i = 0; i < capacity + 50; ++i)
    nodes.push_back(AddBox(20 + (i % 25) * 16, 20 + (i / 25) * 12, 8, 6));
  ASSERT_TRUE(Run());
  ASSERT_NE(nodes.back(), 0);
  SetCurrentObject(nodes[0], 0);  // Select All Nodes wants a selection
  Choose(1, "Select All Nodes");
  EXPECT_EQ(GroupMemberCount(), capacity);
  // Members are taken in the order of the node list and the rest is cut: the last place holds the
  // node with that same index.
  EXPECT_EQ(GroupMember(capacity - 1), nodes[capacity - 1]);
  ClearGroup();
  Frame(5, 5, 440, 300);
  EXPECT_EQ(GroupMemberCount(), capacity);
  // The list is full already. Neither a union with all the nodes nor toggling the last fifty may
  // push the count past the capacity.
  GroupUnion(nodes.data(), static_cast<int16_t>(nodes.size()));
  GroupToggle(nodes.data() + capacity, 50);
  EXPECT_EQ(GroupMemberCount(), capacity);
  // An extended group with connectors beyond the capacity is cut there too.
  for (int i = 0; i + 1 < capacity; ++i)
    CreateConnector(&pageDefaults, page_, nodes[i], nodes[i + 1]);
  BlockList* list = TakeBlockList();
  ASSERT_NE(list, nullptr);
  // The nodes come first and fill the list by themselves, so the connectors find no room. Being
  // cut short is not a failure: the result is still true.
  EXPECT_TRUE(ExtendedGroupOfMembers(DOMAIN_NODES | DOMAIN_CONNECTORS, list));
  EXPECT_EQ(list->count, capacity);
  GiveBackBlockList(list);
  // Set Attributes on it changes what the list holds, and nothing breaks.
  AnswerNextDialog({Click(97), Click(1)});
  Choose(2, "Set Attributes...");
  EXPECT_EQ(GetBlockField(nodes[0], SEL_LINE_THICKNESS), CoordFromInt(16));
}

TEST_F(GroupTest, ThePoolHandsOutThirtyTwoListsAndTakesThemBack) {
  std::vector<BlockList*> taken;
  // A null list means the pool is used up, and ends the loop.
  while (BlockList* list = TakeBlockList())
    taken.push_back(list);
  EXPECT_EQ(taken.size(), 32u);
  for (BlockList* list : taken)
    EXPECT_EQ(list->capacity, BlockListCapacity());
  GiveBackBlockList(taken[5]);
  // With the other 31 still out, the list just given back is the only one free, so it must be the
  // one handed out. It is then taken again, and the loop below returns each list once.
  EXPECT_EQ(TakeBlockList(), taken[5]);
  for (BlockList* list : taken)
    GiveBackBlockList(list);
}

TEST_F(GroupTest, AConnectorDrawnFromOutsideToAMemberFansOutToEveryMember) {
  const BlockNum a = AddBox(60, 60), b = AddBox(60, 140), outside = AddBox(300, 100);
  ASSERT_TRUE(Run());
  const BlockNum pair[] = {a, b};
  SetGroup(pair, 2);
  Choose(2, "Connector");
  // The first click, on the box outside, sets the source, and the second lands on a, which stands
  // for the whole group. One connector per member is expected, in the group's order, though b was
  // never clicked.
  ASSERT_TRUE(user_.Click(300, 100).AnyMoment().Pause().Click(60, 60).Play());
  std::vector<std::pair<BlockNum, BlockNum>> ends;
  for (BlockNum c = FirstChild(PageStub(page_, CONNECTOR_STUB)); c; c = NextSibling(c))
    ends.emplace_back(GetBlockField(c, SEL_SOURCE), GetBlockField(c, SEL_DEST));
  EXPECT_EQ(ends, (std::vector<std::pair<BlockNum, BlockNum>>{{outside, a}, {outside, b}}));
}

}  // namespace
