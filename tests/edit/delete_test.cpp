// Deleting a node with its connectors, asking first, and the nodes the page
// hierarchy still holds on to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/not_built.h"
#include "editor/status.h"
#include "objects/connectors.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"

namespace {

class DeleteTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    InitDefaultAttributes();
    WindowRecord* record = nullptr;
    page_ = ShowNewPage(&record);
    ASSERT_NE(page_, 0);
  }

  BlockNum AddBox(int x, int y) { return MakeDefaultNode(page_, TEMPLATE_BOX, x, y, 60, 40, 2); }

  static std::vector<BlockNum> Children(BlockNum b) {
    std::vector<BlockNum> out;
    for (BlockNum c = FirstChild(b); c && out.size() < 100; c = NextSibling(c))
      out.push_back(c);
    return out;
  }
  static std::string Questions() {
    std::string all;
    for (const HostMessageBox& b : HostMessageBoxes())
      all += b.text + "|";
    ClearHostMessageBoxes();
    return all;
  }

  BlockNum page_ = 0;
};

TEST_F(DeleteTest, DeletingANodeAsksAndTakesItsConnectorsWithoutFurtherQuestions) {
  const BlockNum a = AddBox(100, 100), b = AddBox(300, 100), c = AddBox(100, 300);
  const BlockNum ab = CreateConnector(&pageDefaults, page_, a, b);
  const BlockNum bc = CreateConnector(&pageDefaults, page_, b, c);
  const BlockNum ac = CreateConnector(&pageDefaults, page_, a, c);
  ASSERT_TRUE(ab && bc && ac);
  SetCurrentObject(b, 0);
  ASSERT_TRUE(Run());
  ClearHostMessageBoxes();

  AnswerNextMessageBox("No");
  EXPECT_FALSE(DeleteNode(b, 0));
  EXPECT_EQ(Questions(), std::string(MessageText(171)) + "|");
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (std::vector<BlockNum>{a, b, c}));
  EXPECT_FALSE(TestBlockFlag(b, FLAG_MARKED));

  AnswerNextMessageBox("Yes");
  EXPECT_TRUE(DeleteNode(b, 0));
  EXPECT_EQ(Questions(), std::string(MessageText(171)) + "|");
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (std::vector<BlockNum>{a, c}));
  EXPECT_EQ(Children(PageStub(page_, CONNECTOR_STUB)), (std::vector<BlockNum>{ac}));
  EXPECT_FALSE(IsValidBlock(b));
  EXPECT_EQ(currentObject, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(GetBlockField(PageStub(page_, NODE_STUB), SEL_HISTORY + i), b);
    EXPECT_NE(GetBlockField(PageStub(page_, CONNECTOR_STUB), SEL_HISTORY + i), ab);
  }

  // Without asking; a member leaves the group.
  AddToGroup(a);
  AddToGroup(c);
  ASSERT_EQ(GroupMemberCount(), 2);
  EXPECT_TRUE(DeleteNode(c, DELETE_NO_ASK));
  EXPECT_EQ(GroupMemberCount(), 1);
  EXPECT_EQ(GroupMember(0), a);
  EXPECT_EQ(Questions(), "");
  EXPECT_TRUE(Children(PageStub(page_, CONNECTOR_STUB)).empty());
  // Not a node: nothing happens.
  EXPECT_FALSE(DeleteNode(page_, DELETE_NO_ASK));
  EXPECT_FALSE(DeleteNode(ac, DELETE_NO_ASK));
}

// A coarse node's subpage and a port node's coarse connector are the page
// hierarchy's to undo: until it can, such nodes stay, and the user is told.
// A coarse node lets go of its subpage, which stays; a port node takes the connector
// that ties what it stands for to the coarse level (its slot 21).
TEST_F(DeleteTest, CoarseAndPortNodesUndoTheirLinksToTheHierarchy) {
  const BlockNum coarse = AddBox(100, 100), other = AddBox(300, 100);
  const BlockNum subpage = NewPage(2);
  SetBlockField(coarse, SEL_SUBPAGE, subpage);
  SetBlockField(subpage, SEL_COARSE_NODE, coarse);
  const BlockNum coarseLink = CreateConnector(&pageDefaults, page_, other, coarse);
  ASSERT_NE(coarseLink, 0);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  const BlockNum port = CreateNode(&pageDefaults, subpage, t, 0, 0, nullptr, 0);
  SetBlockField(port, SEL_PORT_OF, other);
  SetBlockField(port, SEL_ATTACHMENT, coarseLink);
  EXPECT_TRUE(DeleteNode(port, DELETE_NO_ASK));
  EXPECT_FALSE(IsValidBlock(coarseLink));
  EXPECT_TRUE(DeleteNode(coarse, DELETE_NO_ASK));
  EXPECT_FALSE(IsValidBlock(coarse));
  EXPECT_EQ(GetBlockField(subpage, SEL_KIND), KIND_PAGE);
  EXPECT_EQ(Children(PageStub(page_, NODE_STUB)), (std::vector<BlockNum>{other}));
}

}  // namespace
