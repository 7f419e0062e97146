// Deleting regions, objects that hold regions, and lists of objects: what hangs on
// them goes with them, asking once at most.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/status.h"
#include "tests/edit/edit_fixture.h"

namespace {

// Builds small pages of boxes, makes some of them regions of nodes, connectors or other regions,
// deletes one owner and checks by block number what is left. Questions() joins the texts of the
// message boxes shown, a bar after each, and clears them, so a call covers only what was asked
// since the one before. The answer to a question is queued before the deletion that asks it.
// Survivors are compared as whole child lists, so a block too many fails as surely as one too few.
class DeleteRegionsTest : public EditFixture {
 protected:
  static std::string Questions() {
    std::string all;
    for (const HostMessageBox& b : HostMessageBoxes())
      all += b.text + "|";
    ClearHostMessageBoxes();
    return all;
  }
};

TEST_F(DeleteRegionsTest, ARegionGoesWithItsRegionsAndTheirConnectorsAfterOneQuestion) {
  const BlockNum a = AddBox(100, 100, 80, 60);
  const BlockNum r = AddBox(90, 100, 30, 30);
  const BlockNum inner = AddBox(90, 100, 10, 10);
  ASSERT_TRUE(MakeRegion(a, r));
  ASSERT_TRUE(MakeRegion(r, inner));
  const BlockNum b = AddBox(300, 100, 40, 40);
  // toRegion and toInner end on the region and on the region inside it; toNode ends on the owner
  // a, and must be the one connector left.
  const BlockNum toRegion = Join(r, b);
  const BlockNum toInner = Join(b, inner);
  const BlockNum toNode = Join(a, b);
  Select(inner);

  AnswerNextMessageBox("No");
  EXPECT_FALSE(DeleteRegion(r, 0));
  EXPECT_EQ(Questions(), std::string(MessageText(173)) + "|");
  EXPECT_TRUE(IsValidBlock(r));
  EXPECT_FALSE(TestBlockFlag(r, FLAG_MARKED));

  AnswerNextMessageBox("Yes");
  EXPECT_TRUE(DeleteRegion(r, 0));
  EXPECT_EQ(Questions(), std::string(MessageText(173)) + "|");
  for (BlockNum gone : {r, inner, toRegion, toInner})
    EXPECT_FALSE(IsValidBlock(gone)) << gone;
  EXPECT_EQ(Children(CONNECTOR_STUB), (std::vector<BlockNum>{toNode}));
  EXPECT_EQ(RegionCount(a), 0);
  // inner was current and went only as a part of r, so the current object must be reset for more
  // than the block named in the call.
  EXPECT_EQ(currentObject, 0);
}

TEST_F(DeleteRegionsTest, AConnectorTakesTheConnectorsEndingOnItsRegions) {
  const BlockNum a = AddBox(60, 200, 40, 40);
  const BlockNum b = AddBox(260, 200, 40, 40);
  const BlockNum link = Join(a, b);
  const BlockNum g = AddBox(160, 150, 20, 20);
  ASSERT_TRUE(MakeRegion(link, g));
  const BlockNum c = AddBox(160, 40, 40, 40);
  const BlockNum onRegion = Join(c, g);
  // Deleting a node deletes its connector, and what ends on that connector's region.
  EXPECT_TRUE(DeleteNode(a, DELETE_NO_ASK));
  EXPECT_TRUE(Questions().empty());
  for (BlockNum gone : {link, g, onRegion})
    EXPECT_FALSE(IsValidBlock(gone)) << gone;
  EXPECT_TRUE(Children(CONNECTOR_STUB).empty());
  EXPECT_EQ(Children(NODE_STUB), (std::vector<BlockNum>{b, c}));
}

TEST_F(DeleteRegionsTest, DeleteObjectsTakesEachByItsKindAndPassesOverWhatWentBefore) {
  const BlockNum a = AddBox(60, 60, 60, 40);
  const BlockNum b = AddBox(200, 60, 40, 40);
  const BlockNum c = AddBox(340, 60, 40, 40);
  const BlockNum r = AddBox(60, 60, 10, 10);
  ASSERT_TRUE(MakeRegion(a, r));
  const BlockNum ab = Join(a, b);
  const BlockNum bc = Join(b, c);
  Select(a);
  const BlockNum members[] = {a, b};
  SetGroup(members, 2);
  // The connector and the region go with the node before their turn comes.
  const BlockNum list[] = {a, ab, r, b};
  // ab and r are stale numbers by their turn. b is still valid and takes bc with it, though bc is
  // not in the list.
  EXPECT_TRUE(DeleteObjects(list, 4, DELETE_NO_ASK));
  for (BlockNum gone : {a, b, r, ab, bc})
    EXPECT_FALSE(IsValidBlock(gone)) << gone;
  EXPECT_EQ(Children(NODE_STUB), (std::vector<BlockNum>{c}));
  EXPECT_FALSE(groupMode);
  EXPECT_EQ(GroupMemberCount(), 0);
  // Now all four numbers are stale: nothing is deleted, and the result is false.
  EXPECT_FALSE(DeleteObjects(list, 4, DELETE_NO_ASK));
}

TEST_F(DeleteRegionsTest, ARegionTwelveDeepThatIsCurrentIsForgottenWithItsNode) {
  const BlockNum a = AddBox(100, 100, 200, 100);
  BlockNum deepest = a;
  for (int i = 0; i < 12; ++i) {
    // Sizes run from 150 by 80 down to 40 by 25 about one centre, so each box lies within its
    // owner.
    const BlockNum r = AddBox(100, 100, 150 - 10 * i, 80 - 5 * i);
    ASSERT_TRUE(MakeRegion(deepest, r));
    deepest = r;
  }
  Select(deepest);
  EXPECT_TRUE(DeleteNode(a, DELETE_NO_ASK));
  EXPECT_FALSE(IsValidBlock(deepest));
  EXPECT_EQ(currentObject, 0);
  ASSERT_TRUE(Run());  // the status and menus read the current object
}

// Block numbers kept in objects come from files too: one that names a block of the
// wrong kind is passed over, never destroyed.
TEST_F(DeleteRegionsTest, ABlockNumberOfTheWrongKindInAConnectorIsLeftAlone) {
  const BlockNum a = AddBox(60, 60, 40, 40);
  const BlockNum b = AddBox(200, 60, 40, 40);
  const BlockNum c = Join(a, b);
  // The page list's stub here, and the page itself for d below, are valid blocks, so a check of
  // validity alone would let them be deleted.
  SetBlockField(c, SEL_CROSS_LINK, RootStub(PAGE_LIST));
  const BlockNum merged = AddBox(60, 200, 40, 40);
  const BlockNum d = Join(merged, b);
  SetBlockField(d, SEL_CROSS_LINK, page_);
  EXPECT_TRUE(DeleteConnector(c, DELETE_NO_ASK));
  EXPECT_TRUE(DeleteNode(merged, DELETE_NO_ASK));
  EXPECT_FALSE(IsValidBlock(d));
  EXPECT_EQ(FirstChild(RootStub(PAGE_LIST)), page_);
  EXPECT_EQ(GetBlockField(page_, SEL_KIND), KIND_PAGE);
  EXPECT_EQ(Children(NODE_STUB), (std::vector<BlockNum>{a, b}));
}

}  // namespace
