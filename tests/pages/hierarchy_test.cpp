// Delete Page with its questions and the links it undoes, Child and Parent
// between pages, subpages and regions, and the current object.
#include "objects/connectors.h"
#include "tests/pages/pages_fixture.h"

namespace {

class PageHierarchyTest : public PagesTest {
 protected:
  void DeleteCurrentPage(const char* answer) {
    ClearHostMessageBoxes();
    AnswerNextMessageBox(answer);
    ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Delete Page"));
    ASSERT_TRUE(Run());
  }
  static bool OnPageList(BlockNum page) { return IsListedPage(page); }
  // A coarse node on `page` refined by `subpage`.
  static BlockNum CoarseNode(BlockNum page, BlockNum subpage) {
    BlockNum node = Child(PageStub(page, NODE_STUB), KIND_NODE);
    SetBlockField(node, SEL_SUBPAGE, subpage);
    SetBlockField(subpage, SEL_COARSE_NODE, node);
    return node;
  }
};

TEST_F(PageHierarchyTest, DeletePageAsksAndNoChangesNothing) {
  std::vector<BlockNum> pages = MakePages(3);
  SetCurrentPage(pages[1], 0);
  ASSERT_TRUE(Run());
  DeleteCurrentPage("No");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Are you sure you want to delete this page?"}));
  EXPECT_EQ(HostMessageBoxes()[0].caption, "Confirm");
  EXPECT_TRUE(OnPageList(pages[1]));
  EXPECT_NE(PageWindowOf(pages[1]), nullptr);
  EXPECT_EQ(currentPage, pages[1]);

  DeleteCurrentPage("Yes");
  EXPECT_EQ(PageListOrder(), (std::vector<BlockNum>{pages[0], pages[2]}));
  EXPECT_EQ(PageWindowTable[1].window, 0);
  EXPECT_TRUE(currentPage == pages[0] || currentPage == pages[2]);
  // The freed number goes to the next new page, which comes last.
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Number(currentPage), 2);
  EXPECT_EQ(PageListOrder().back(), currentPage);
}

TEST_F(PageHierarchyTest, DeletePageUndoesTheLinksToIt) {
  std::vector<BlockNum> pages = MakePages(3);
  BlockNum parent = pages[0], page = pages[1], other = pages[2];
  BlockNum subpage = NewPage(9);
  BlockNum toPage = CoarseNode(parent, page);                      // page is a subpage
  BlockNum toSubpage = CoarseNode(page, subpage);                  // page has a subpage
  BlockNum port = Child(PageStub(subpage, NODE_STUB), KIND_NODE);  // on the subpage
  SetBlockField(port, SEL_PORT_OF, toSubpage);
  BlockNum crossing = Child(PageStub(subpage, CONNECTOR_STUB), KIND_CONNECTOR);
  SetBlockField(crossing, 21, 1234);
  BlockNum attached = Child(PageStub(other, NODE_STUB), KIND_NODE);  // attaches page
  SetBlockField(attached, SEL_SUBPAGE, page);
  SetBlockField(attached, SEL_ATTACHMENT, 1);
  SetBlockField(page, SEL_PAGE_ATTACH_COUNT, 1);
  // A node naming a block that is no page: nothing is done to that block.
  BlockNum bogus = Child(PageStub(page, NODE_STUB), KIND_NODE);
  SetBlockField(bogus, SEL_SUBPAGE, RootStub(PAGE_LIST));

  SetCurrentPage(page, 0);
  ASSERT_TRUE(Run());
  DeleteCurrentPage("Yes");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Page has children.  Still want to delete it?"}));
  EXPECT_FALSE(OnPageList(page));
  EXPECT_EQ(GetBlockField(toPage, SEL_SUBPAGE), 0);  // a plain node again
  EXPECT_EQ(GetBlockField(attached, SEL_SUBPAGE), 0);
  EXPECT_EQ(GetBlockField(attached, SEL_ATTACHMENT), 0);
  EXPECT_TRUE(OnPageList(subpage));  // survives as a top-level page
  EXPECT_EQ(GetBlockField(subpage, SEL_COARSE_NODE), 0);
  EXPECT_EQ(GetBlockField(port, SEL_PORT_OF), 0);
  EXPECT_EQ(GetBlockField(crossing, 21), 0);
  EXPECT_EQ(PageListOrder(), (std::vector<BlockNum>{parent, other, subpage}));

  // A page whose node is attached elsewhere asks the attachment question.
  BlockNum attaching = Child(PageStub(other, NODE_STUB), KIND_NODE);
  SetBlockField(attaching, SEL_SUBPAGE, parent);
  SetBlockField(attaching, SEL_ATTACHMENT, 1);
  SetCurrentPage(other, 0);
  ASSERT_TRUE(Run());
  DeleteCurrentPage("No");
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Page is attached to another.  Still want to delete it?"}));
  EXPECT_TRUE(OnPageList(other));
}

TEST_F(PageHierarchyTest, DeletePageTakesItsConnectorsCrossLinksOnly) {
  std::vector<BlockNum> pages = MakePages(2);
  BlockNum parent = pages[0], page = pages[1];
  BlockNum coarse = CoarseNode(parent, page);
  BlockNum parentConnectors = PageStub(parent, CONNECTOR_STUB);
  BlockNum link = Child(parentConnectors, KIND_CONNECTOR);  // a hidden cross link
  SetBlockField(link, SEL_FLAGS, CROSS_LINK_FLAGS);
  BlockNum visible = Child(parentConnectors, KIND_CONNECTOR);  // leads into the subpage
  SetBlockField(visible, SEL_COARSE_SUBPAGE, page);
  BlockNum node = Child(PageStub(parent, NODE_STUB), KIND_NODE);
  SetBlockField(node, SEL_FLAGS, FLAG_CROSS_LINK);
  // What the page's connectors name as their cross links; only the first is one.
  const BlockNum named[] = {link, visible, node, RootStub(PAGE_LIST), parent, parentConnectors};
  for (BlockNum target : named) {
    BlockNum c = Child(PageStub(page, CONNECTOR_STUB), KIND_CONNECTOR);
    SetBlockField(c, SEL_CROSS_LINK, target);
  }

  SetCurrentPage(page, 0);
  ASSERT_TRUE(Run());
  DeleteCurrentPage("Yes");
  EXPECT_FALSE(IsListedPage(page));
  EXPECT_FALSE(IsChildOf(parentConnectors, link));
  // Damaged numbers name blocks that are no cross links: each is left as it was.
  EXPECT_TRUE(IsKind(visible, KIND_CONNECTOR));
  EXPECT_EQ(ParentOf(visible), parentConnectors);
  EXPECT_EQ(GetBlockField(visible, SEL_COARSE_SUBPAGE), 0);  // the subpage is gone
  EXPECT_TRUE(IsKind(node, KIND_NODE));
  EXPECT_EQ(ParentOf(node), PageStub(parent, NODE_STUB));
  EXPECT_EQ(PageListOrder(), (std::vector<BlockNum>{parent}));
  EXPECT_EQ(PageStub(parent, CONNECTOR_STUB), parentConnectors);
  EXPECT_EQ(FirstChild(parentConnectors), visible);
  EXPECT_EQ(GetBlockField(coarse, SEL_SUBPAGE), 0);
}

TEST_F(PageHierarchyTest, ChildAndParentBetweenPageAndSubpage) {
  std::vector<BlockNum> pages = MakePages(2);
  BlockNum page = pages[0], subpage = pages[1];
  BlockNum coarse = CoarseNode(page, subpage);
  SetCurrentPage(page, 0);
  ASSERT_TRUE(Run());
  SetCurrentObject(coarse, 0);
  UpdateMenus();

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Child"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentPage, subpage);
  EXPECT_EQ(TopWindow(), PageWindowOf(subpage));

  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Parent"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentPage, page);
  EXPECT_EQ(currentObject, coarse);
  EXPECT_EQ(TopWindow(), PageWindowOf(page));
}

TEST_F(PageHierarchyTest, ChildAndParentBetweenObjectAndRegion) {
  BlockNum page = MakePages(1)[0];
  BlockNum node = Child(PageStub(page, NODE_STUB), KIND_NODE);
  BlockNum regions = Child(node, KIND_NONE);
  BlockNum region = Child(regions, KIND_REGION);
  SetCurrentObject(node, 0);
  UpdateMenus();
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Child"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, region);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Parent"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, node);
  // Hidden regions are not entered.
  SetBlockField(regions, SEL_FLAGS, 0x0006);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Child"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, node);
}

TEST_F(PageHierarchyTest, SetCurrentObjectRules) {
  BlockNum page = MakePages(1)[0];
  BlockNum node = Child(PageStub(page, NODE_STUB), KIND_NODE);
  BlockNum hidden = Child(PageStub(page, CONNECTOR_STUB), KIND_CONNECTOR);
  SetBlockField(hidden, SEL_FLAGS, 0x0007);
  SetCurrentObject(node, 0);
  EXPECT_EQ(currentObject, node);
  SetCurrentObject(BlockMaximum() + 5, 0);  // not a block: ignored
  EXPECT_EQ(currentObject, node);
  SetCurrentObject(hidden, 0);  // wholly hidden: none
  EXPECT_EQ(currentObject, 0);
  SetCurrentObject(page, -1);  // only stored
  EXPECT_EQ(currentObject, page);
  SetCurrentObject(page, 0);  // the same again: ignored
  EXPECT_EQ(currentObject, page);
  SetCurrentObject(0, 0);
  EXPECT_EQ(currentObject, 0);
}

}  // namespace
