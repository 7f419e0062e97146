// Merge from the MakeUp menu and its options, set by Set Merge Attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/format_settings.h"
#include "platform/testing.h"
#include "tests/edit/edit_fixture.h"
#include "text/text.h"

namespace {

using MergeTest = EditFixture;

struct Shown {
  int mergeText = -1, mergeConnectorText = -1;
};

// Chooses the command; the dialog as it opens, then the clicks given, with OK or
// Cancel at the end.
void AnswerMergeAttributes(std::vector<uint16_t> clicks, uint16_t end, Shown* shown) {
  AnswerNextDialog({[=](DialogHandle) {
    EXPECT_EQ(TestDialogCaption(), "Merge Attributes");
    TestDialogItem item;
    if (ReadTestDialogItem(4, &item)) shown->mergeText = item.check;
    if (ReadTestDialogItem(5, &item)) shown->mergeConnectorText = item.check;
    for (uint16_t c : clicks)
      TestClickDialogItem(c);
    TestClickDialogItem(end);
  }});
  EXPECT_TRUE(ChooseMenuItem(3, "Set Merge Attributes..."));
}

TEST_F(MergeTest, SetMergeAttributesShowsTogglesResetsAndStoresOnOkOnly) {
  Shown s;
  AnswerMergeAttributes({4}, 1, &s);  // Merge Text off, OK
  ASSERT_TRUE(Run());
  EXPECT_EQ(s.mergeText, 1);
  EXPECT_EQ(s.mergeConnectorText, 1);
  EXPECT_EQ(documentSettings.mergeText, 0);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);

  AnswerMergeAttributes({5}, 2, &s);  // Cancel keeps them
  ASSERT_TRUE(Run());
  EXPECT_EQ(s.mergeText, 0);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);

  AnswerMergeAttributes({5, 3}, 1, &s);  // Reset turns both on
  ASSERT_TRUE(Run());
  EXPECT_EQ(documentSettings.mergeText, 1);
  EXPECT_EQ(documentSettings.mergeConnectorText, 1);
}

}  // namespace

namespace {

// The text of an object as a string ("" without one).
std::string TextOf(BlockNum object) {
  const Handle h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!h) return "";
  return std::string(reinterpret_cast<const char*>(TextBytes(h)), TextLength(h));
}
void GiveText(BlockNum object, const char* text) {
  const Handle h = TextForObject(object);
  ASSERT_NE(h, 0);
  ASSERT_TRUE(TextInsert(reinterpret_cast<const uint8_t*>(text),
                         static_cast<int16_t>(std::strlen(text)), h));
}

class MergeConnectorTest : public EditFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void Merge(BlockNum object, int h, int v) {
    ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, object, h, v);
  }
};

// The merged node's connector to C, running either way with its arrow at C, is the
// target's connector to C with its arrow at C: one connector stays, with both texts.
TEST_P(MergeConnectorTest, AnEquivalentConnectorIsMergedWithItsTextJoined) {
  const bool reversed = GetParam();
  const BlockNum merged = AddBox(60, 60, 40, 30);
  const BlockNum target = AddBox(220, 60, 40, 30);
  const BlockNum c = AddBox(140, 220, 40, 30);
  const BlockNum other = AddBox(400, 60, 40, 30);
  const BlockNum gone = reversed ? Join(c, merged) : Join(merged, c);
  SetBlockField(gone, SEL_ARROWS, reversed ? ARROWS_SOURCE : ARROWS_DEST);
  const BlockNum kept = Join(target, c);
  SetBlockField(kept, SEL_ARROWS, ARROWS_DEST);
  const BlockNum moved = Join(merged, other);
  GiveText(kept, "kept ");
  GiveText(gone, "gone");
  GiveText(merged, "merged");
  GiveText(target, "target ");
  Merge(merged, 220, 60);
  EXPECT_FALSE(IsValidBlock(merged));
  EXPECT_FALSE(IsValidBlock(gone));
  EXPECT_EQ(TextOf(kept), "kept gone");
  EXPECT_EQ(TextOf(target), "target merged");
  // The connector to an object the target has none to goes over to it.
  EXPECT_EQ(GetBlockField(moved, SEL_SOURCE), target);
  EXPECT_EQ(GetBlockField(moved, SEL_SOURCE_END), target);
  EXPECT_EQ(Children(CONNECTOR_STUB), (std::vector<BlockNum>{kept, moved}));
  EXPECT_EQ(currentObject, target);
  EXPECT_TRUE(Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Merge, MergeConnectorTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reversed" : "SameWay"; });

TEST_F(MergeTest, ArrowsAtDifferentEndsKeepBothConnectorsAndTextsStayWhenTurnedOff) {
  const BlockNum merged = AddBox(60, 60, 40, 30);
  const BlockNum target = AddBox(220, 60, 40, 30);
  const BlockNum c = AddBox(140, 220, 40, 30);
  const BlockNum first = Join(merged, c);
  SetBlockField(first, SEL_ARROWS, ARROWS_SOURCE);  // at the merged node
  const BlockNum second = Join(target, c);
  SetBlockField(second, SEL_ARROWS, ARROWS_DEST);  // at C
  GiveText(merged, "merged");
  SetMergeText(0);
  ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, merged, 220, 60);
  EXPECT_EQ(Children(CONNECTOR_STUB), (std::vector<BlockNum>{first, second}));
  EXPECT_EQ(GetBlockField(first, SEL_SOURCE), target);
  EXPECT_EQ(TextOf(target), "");
  EXPECT_EQ(GetBlockField(target, SEL_TEXT), 0);
}

TEST_F(MergeTest, RegionsOfAMergedNodeKeepTheirPlacesOnTheTargetFiftyPointsLeft) {
  const BlockNum target = AddBox(100, 100, 60, 40);
  const BlockNum merged = AddBox(150, 200, 60, 40);
  const BlockNum r1 = AddBox(140, 200, 10, 10);
  const BlockNum r2 = AddBox(160, 200, 10, 10);
  ASSERT_TRUE(MakeRegion(merged, r1));
  ASSERT_TRUE(MakeRegion(merged, r2));
  ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, merged, 100, 100);
  EXPECT_FALSE(IsValidBlock(merged));
  for (BlockNum r : {r1, r2}) {
    ASSERT_TRUE(IsValidBlock(r));
    EXPECT_EQ(ParentOf(ParentOf(r)), target);
  }
  EXPECT_EQ(Centre(r1), std::make_pair(90, 100));
  EXPECT_EQ(Centre(r2), std::make_pair(110, 100));
}

// The page hierarchy's links to the merged node go to the target: the port node on a
// coarse neighbour's subpage standing for it, and a hidden cross link.
TEST_F(MergeTest, PortNodesAndCrossLinksOfTheMergedNodeStandForTheTarget) {
  const BlockNum merged = AddBox(60, 60, 40, 30);
  const BlockNum target = AddBox(220, 60, 40, 30);
  const BlockNum coarse = AddBox(140, 220, 40, 30);
  const BlockNum subpage = NewPage(2);
  SetBlockField(coarse, SEL_SUBPAGE, subpage);
  const BlockNum c = Join(merged, coarse);
  const BlockNum port =
      CreateNode(&pageDefaults, subpage, PrepareNodeTemplate(TEMPLATE_BOX), 0, 0, nullptr, 0);
  SetBlockField(port, SEL_PORT_OF, merged);
  SetBlockField(port, SEL_ATTACHMENT, c);
  const BlockNum link = Join(merged, target);
  SetBlockFlag(link, CROSS_LINK_FLAGS, 1);
  ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, merged, 220, 60);
  EXPECT_FALSE(IsValidBlock(merged));
  EXPECT_EQ(GetBlockField(c, SEL_SOURCE), target);
  EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), target);
  EXPECT_EQ(GetBlockField(link, SEL_SOURCE), target);
  EXPECT_EQ(GetBlockField(link, SEL_SOURCE_END), target);
}

TEST_F(MergeTest, CoarseNodesAreNotMergedAndAPickOfItselfDoesNothing) {
  const BlockNum node = AddBox(100, 100, 60, 40);
  const BlockNum coarse = AddBox(300, 100, 60, 40);
  SetBlockField(coarse, SEL_SUBPAGE, NewPage(2));
  // The menu offers Merge for a group holding one (for the coarse node alone it is
  // greyed).
  Select(node);
  const BlockNum both[] = {node, coarse};
  SetGroup(both, 2);
  ASSERT_TRUE(ChooseMenuItem(kMakeUpMenu, "Merge"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Cannot merge a Node with refinements."}));
  ClearGroup();
  ChooseAndPick(kMakeUpMenu, "Merge", CMD_MERGE, node, 100, 100);
  EXPECT_TRUE(IsValidBlock(node));
  EXPECT_EQ(GetBlockField(node, SEL_KIND), KIND_NODE);
}

}  // namespace
