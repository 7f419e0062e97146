// Deleting in a coarsened diagram (Clear, Cut with its Undo, Delete Page, a new
// connector to a coarse node) leaves no number naming what went: the diagram checks
// clean, and saved and opened it keeps every link it had.
#include <cstdlib>
#include <functional>
#include <string>

#include "edit/edit.h"
#include "files/files.h"
#include "objects/connectors.h"
#include "render/render.h"
#include "tests/pages/hierarchy_links.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kEditMenu = 1;
constexpr int16_t kGroupMenu = 5;

class HierarchyDeleteTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  BlockNum Add(NodeTemplateKind kind, int x, int y) {
    NodeTemplate* t = PrepareNodeTemplate(kind);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(40);
    t->height = CoordFromInt(30);
    return CreateNode(&pageDefaults, page_, t, 0, 0, nullptr, 0);
  }
  static std::vector<BlockNum> On(BlockNum page, int16_t stub) {
    std::vector<BlockNum> list;
    for (BlockNum b = FirstChild(PageStub(page, stub)); b; b = NextSibling(b))
      list.push_back(b);
    return list;
  }
  static BlockNum PortFor(BlockNum subpage, BlockNum object) {
    for (BlockNum n : On(subpage, NODE_STUB))
      if (GetBlockField(n, SEL_PORT_OF) == object) return n;
    return 0;
  }
  void Menu(int16_t menu, const char* item) {
    ASSERT_TRUE(ChooseMenuItem(menu, item)) << item;
    ASSERT_TRUE(Run());
  }
  // The object made current on its page, as a click would.
  void Pick(BlockNum object) {
    SetCurrentPage(PageOf(object), 0);
    ASSERT_TRUE(Run());
    SetCurrentObject(object, 0);
    UpdateMenus();
  }
  // New Page discards the undo record: what Clear or Cut took goes for good.
  void LetUndoGo() { Menu(kPageMenu, "New Page"); }

  // a and b coarsened into a new box; n outside, joined to both.
  void Coarsened() {
    a_ = Add(TEMPLATE_BOX, 0, 0);
    b_ = Add(TEMPLATE_BOX, 80, 0);
    n_ = Add(TEMPLATE_ELLIPSE, 40, 150);
    ASSERT_NE(CreateConnector(&pageDefaults, page_, a_, b_), 0);
    ASSERT_NE(CreateConnector(&pageDefaults, page_, a_, n_), 0);
    ASSERT_NE(CreateConnector(&pageDefaults, page_, n_, b_), 0);
    const BlockNum both[] = {a_, b_};
    SetGroup(both, 2);
    ASSERT_TRUE(Run());
    Menu(kGroupMenu, "Coarsen");
    coarse_ = currentObject;
    subpage_ = GetBlockField(coarse_, SEL_SUBPAGE);
    ASSERT_TRUE(IsListedPage(subpage_));
    port_ = PortFor(subpage_, n_);
    ASSERT_NE(port_, 0);
    for (BlockNum k : On(page_, CONNECTOR_STUB))
      if (GetBlockField(k, SEL_COARSE_SUBPAGE) == subpage_) coarseLink_ = k;
    ASSERT_NE(coarseLink_, 0);
    // The coarse connector and the two hidden originals, no cross link of its own
    // for either port connector.
    ASSERT_EQ(On(page_, CONNECTOR_STUB).size(), 3u);
    ASSERT_TRUE(hierarchy_links::Problems().empty());
  }

  // Clean now, and saved and opened with every link kept.
  void ExpectSoundAfterSaveAndOpen(const std::string& name) {
    SCOPED_TRACE(name);
    hierarchy_links::ExpectSoundAfterSaveAndOpen("C:\\LINKS.DSD");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Run());
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  }

  // The cases' lambdas read these.
 public:
  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  BlockNum a_ = 0, b_ = 0, n_ = 0, coarse_ = 0, subpage_ = 0, port_ = 0, coarseLink_ = 0;
};

// The checker these tests rely on reports each stored link made wrong, one at a
// time in the sound coarsened diagram, and nothing once it is put back.
TEST_F(HierarchyDeleteTest, TheLinkCheckerReportsEachWrongLink) {
  Coarsened();
  BlockNum inner = 0, portLink = 0;  // a to b on the subpage; a port connector
  for (BlockNum k : On(subpage_, CONNECTOR_STUB))
    (GetBlockField(k, SEL_CROSS_LINK) ? portLink : inner) = k;
  ASSERT_NE(inner, 0);
  ASSERT_NE(portLink, 0);
  constexpr BlockNum kFree = BLOCK_LIMIT - 1;
  const std::string free = std::to_string(kFree);
  struct Change {
    BlockNum block;
    int16_t slot;
    BlockNum value;
  };
  struct Case {
    std::vector<Change> changes;
    std::string reported;
  };
  const Case cases[] = {
      {{{subpage_, SEL_COARSE_NODE, a_}}, "coarse node"},
      {{{subpage_, SEL_PAGE_ATTACH_COUNT, 1}}, "attach count"},
      {{{coarse_, SEL_SUBPAGE, kFree}}, "subpage " + free + ": no listed page"},
      {{{coarse_, SEL_SUBPAGE, page_}}, "its coarse node is another"},
      {{{port_, SEL_PORT_OF, coarseLink_}}, "port of " + std::to_string(coarseLink_) + ": no node"},
      {{{port_, SEL_PORT_OF, a_}}, "off the parent page"},
      {{{port_, SEL_ATTACHMENT, a_}}, "port connector"},
      {{{portLink, SEL_CROSS_LINK, inner}}, "no hidden connector"},
      {{{inner, SEL_SOURCE, b_}}, "not its end's owner"},
      {{{inner, SEL_SOURCE, kFree}}, "owner " + free + ": no node or region"},
      {{{inner, SEL_DEST_END, kFree}}, "end " + free + ": no node or region"},
      {{{inner, SEL_DEST, n_}, {inner, SEL_DEST_END, n_}}, "off page"},
      {{{coarseLink_, SEL_COARSE_SUBPAGE, a_}}, "coarse subpage"},
      // Unlinked with nothing held for Undo to link back: the port node is stray.
      {{{coarse_, SEL_SUBPAGE, 0}, {subpage_, SEL_COARSE_NODE, 0}}, "off the parent page"},
  };
  ASSERT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  for (const Case& c : cases) {
    std::vector<Change> before;
    for (const Change& change : c.changes) {
      before.push_back({change.block, change.slot, GetBlockField(change.block, change.slot)});
      SetBlockField(change.block, change.slot, change.value);
    }
    const std::vector<std::string> problems = hierarchy_links::Problems();
    bool found = false;
    for (const std::string& p : problems)
      found = found || p.find(c.reported) != std::string::npos;
    EXPECT_TRUE(found) << c.reported << " among " << testing::PrintToString(problems);
    for (auto it = before.rbegin(); it != before.rend(); ++it)
      SetBlockField(it->block, it->slot, it->value);
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{}) << c.reported;
  }
}

// What each deletion must leave: the port node for n goes with n and with the coarse
// connector; an inner node takes its port connector and that one's hidden original;
// a cleared coarse node lets its subpage go as a top-level page without port nodes.
TEST_F(HierarchyDeleteTest, ClearingInACoarsenedDiagramLeavesNothingDangling) {
  struct Case {
    const char* name;
    std::function<BlockNum(HierarchyDeleteTest&)> object;
    std::function<void(HierarchyDeleteTest&)> expect;
  };
  const Case cases[] = {
      {"the outside node", [](HierarchyDeleteTest& t) { return t.n_; },
       [](HierarchyDeleteTest& t) {
         EXPECT_EQ(PortFor(t.subpage_, t.n_), 0);
         EXPECT_EQ(On(t.page_, CONNECTOR_STUB).size(), 0u);     // the hidden originals too
         EXPECT_EQ(On(t.subpage_, CONNECTOR_STUB).size(), 1u);  // a to b
       }},
      {"an inner node", [](HierarchyDeleteTest& t) { return t.a_; },
       [](HierarchyDeleteTest& t) {
         EXPECT_NE(PortFor(t.subpage_, t.n_), 0);
         // The coarse connector and n's hidden connector to b stay.
         EXPECT_EQ(On(t.page_, CONNECTOR_STUB).size(), 2u);
         EXPECT_EQ(On(t.subpage_, CONNECTOR_STUB).size(), 1u);  // the port to b
       }},
      {"the coarse connector", [](HierarchyDeleteTest& t) { return t.coarseLink_; },
       [](HierarchyDeleteTest& t) {
         EXPECT_EQ(PortFor(t.subpage_, t.n_), 0);
         EXPECT_EQ(On(t.page_, CONNECTOR_STUB).size(), 0u);
       }},
      {"the coarse node", [](HierarchyDeleteTest& t) { return t.coarse_; },
       [](HierarchyDeleteTest& t) {
         EXPECT_TRUE(IsListedPage(t.subpage_));
         EXPECT_EQ(GetBlockField(t.subpage_, SEL_COARSE_NODE), 0);
         EXPECT_EQ(On(t.subpage_, NODE_STUB), (std::vector<BlockNum>{t.a_, t.b_}));
         EXPECT_EQ(On(t.page_, CONNECTOR_STUB).size(), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Coarsened();
    const BlockNum object = c.object(*this);
    const BlockNum list = ParentOf(object);
    Pick(object);
    Menu(kEditMenu, "Clear");
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
    LetUndoGo();
    EXPECT_FALSE(IsChildOf(list, object));
    c.expect(*this);
    ExpectSoundAfterSaveAndOpen(c.name);
    page_ = ShowNewPage(&record_);  // the next case on a page of its own
  }
}

// Cut of a coarse node cuts both sides of its link, Undo puts both back; the same
// for an attached node and its page's attach count.
TEST_F(HierarchyDeleteTest, CutAndUndoOfCoarseAndAttachedNodes) {
  Coarsened();
  const BlockNum attached = Add(TEMPLATE_BOX, 200, 200);
  const BlockNum other = NewPage(7);
  ASSERT_EQ(LinkAttachment(attached, other, 0, nullptr, nullptr), 1);
  for (BlockNum node : {coarse_, attached}) {
    SCOPED_TRACE(node == coarse_ ? "coarse" : "attached");
    const BlockNum page = GetBlockField(node, SEL_SUBPAGE);
    Pick(node);
    Menu(kEditMenu, "Cut");
    EXPECT_EQ(GetBlockField(node, SEL_SUBPAGE), 0);
    EXPECT_EQ(GetBlockField(page, SEL_COARSE_NODE), 0);
    EXPECT_EQ(GetBlockField(page, SEL_PAGE_ATTACH_COUNT), 0);
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
    Menu(kEditMenu, "Undo Cut");
    EXPECT_EQ(GetBlockField(node, SEL_SUBPAGE), page);
    EXPECT_EQ(GetBlockField(page, SEL_COARSE_NODE), node == coarse_ ? coarse_ : 0);
    EXPECT_EQ(GetBlockField(page, SEL_PAGE_ATTACH_COUNT), node == attached ? 1 : 0);
    EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  }
  // Cut for good: the attached page no longer counts the node.
  Pick(attached);
  Menu(kEditMenu, "Cut");
  LetUndoGo();
  EXPECT_EQ(GetBlockField(other, SEL_PAGE_ATTACH_COUNT), 0);
  ExpectSoundAfterSaveAndOpen("cut attached node");
}

// Delete Page of the subpage, of the parent page, and of a page holding a node
// attached elsewhere.
TEST_F(HierarchyDeleteTest, DeletePageInACoarsenedDiagram) {
  struct Case {
    const char* name;
    bool subpage;  // else the parent page
  };
  for (const Case c : {Case{"subpage", true}, Case{"parent page", false}}) {
    SCOPED_TRACE(c.name);
    Coarsened();
    SetCurrentPage(c.subpage ? subpage_ : page_, 0);
    ASSERT_TRUE(Run());
    AnswerNextMessageBox("Yes");
    Menu(kPageMenu, "Delete Page");
    if (c.subpage) {
      EXPECT_EQ(GetBlockField(coarse_, SEL_SUBPAGE), 0);
      // The coarse connector and the hidden originals went with the subpage.
      EXPECT_EQ(On(page_, CONNECTOR_STUB).size(), 0u);
      EXPECT_EQ(On(page_, NODE_STUB), (std::vector<BlockNum>{n_, coarse_}));
    } else {
      EXPECT_TRUE(IsListedPage(subpage_));
      EXPECT_EQ(GetBlockField(subpage_, SEL_COARSE_NODE), 0);
      // Its port node stays as a plain node.
      EXPECT_EQ(GetBlockField(port_, SEL_PORT_OF), 0);
      EXPECT_EQ(On(subpage_, NODE_STUB).size(), 3u);
    }
    ExpectSoundAfterSaveAndOpen(c.name);
    page_ = ShowNewPage(&record_);
  }
  // A node attaching another page goes with its page: that page counts it no more
  // and can be refined again.
  Coarsened();
  const BlockNum attaching = NewPage(8);
  const BlockNum node =
      CreateNode(&pageDefaults, attaching, PrepareNodeTemplate(TEMPLATE_BOX), 0, 0, nullptr, 0);
  ASSERT_EQ(LinkAttachment(node, subpage_, 0, nullptr, nullptr), 1);
  SetCurrentPage(attaching, 0);
  ASSERT_TRUE(Run());
  AnswerNextMessageBox("Yes");
  Menu(kPageMenu, "Delete Page");
  EXPECT_EQ(GetBlockField(subpage_, SEL_PAGE_ATTACH_COUNT), 0);
  ExpectSoundAfterSaveAndOpen("attaching page");
  EXPECT_TRUE(Refine(page_, coarse_));
}

// Attach with the grammar carries the subpage's port connectors over to the
// attaching node's page as hidden connectors naming the inner nodes: clearing an
// inner node takes those naming it.
TEST_F(HierarchyDeleteTest, ClearingAnInnerNodeTakesTheConnectorsAttachCarriedOver) {
  Coarsened();
  const BlockNum other = NewPage(7);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  const BlockNum node = CreateNode(&pageDefaults, other, t, 0, 0, nullptr, 0);
  t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(100);
  const BlockNum m = CreateNode(&pageDefaults, other, t, 0, 0, nullptr, 0);
  ASSERT_EQ(LinkAttachment(node, subpage_, 1, &m, &port_), 1);
  auto namingA = [&] {
    int count = 0;
    for (BlockNum c : On(other, CONNECTOR_STUB))
      count += GetBlockField(c, SEL_SOURCE) == a_ || GetBlockField(c, SEL_DEST) == a_;
    return count;
  };
  ASSERT_EQ(namingA(), 1);
  ASSERT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  Pick(a_);
  Menu(kEditMenu, "Clear");
  LetUndoGo();
  EXPECT_EQ(namingA(), 0);
  ExpectSoundAfterSaveAndOpen("inner node of an attached page");
}

// A connector drawn to a coarse node leaves a port node on the subpage for its other
// end; deleting the connector takes it.
TEST_F(HierarchyDeleteTest, AConnectorToACoarseNodeHasAPortNodeOnTheSubpage) {
  Coarsened();
  const BlockNum m = Add(TEMPLATE_BOX, -200, 0);
  const BlockNum k = CreateConnector(&pageDefaults, page_, m, coarse_);
  ASSERT_NE(k, 0);
  const BlockNum port = PortFor(subpage_, m);
  ASSERT_NE(port, 0);
  EXPECT_EQ(GetBlockField(port, SEL_ATTACHMENT), k);
  // On the subpage's border.
  EXPECT_TRUE(
      std::abs(GetBlockField(port, SEL_CENTER_X)) == GetBlockField(subpage_, SEL_WIDTH) / 2 ||
      std::abs(GetBlockField(port, SEL_CENTER_Y)) == GetBlockField(subpage_, SEL_HEIGHT) / 2);
  EXPECT_EQ(GetBlockField(k, SEL_COARSE_SUBPAGE), subpage_);
  EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
  Pick(k);
  Menu(kEditMenu, "Clear");
  LetUndoGo();
  EXPECT_EQ(PortFor(subpage_, m), 0);
  EXPECT_NE(PortFor(subpage_, n_), 0);  // coarsening's own port node stays
  ExpectSoundAfterSaveAndOpen("connector deleted");
}

// Child from a coarse or an attached node goes to its page, Parent from a subpage
// back to the coarse node, through Shift+Down and Shift+Up.
TEST_F(HierarchyDeleteTest, ChildAndParentByKeys) {
  Coarsened();
  const BlockNum attached = Add(TEMPLATE_BOX, 200, 200);
  const BlockNum other = NewPage(7);
  ASSERT_EQ(LinkAttachment(attached, other, 0, nullptr, nullptr), 1);
  constexpr int kDown = 0x01000015, kUp = 0x01000013;
  // The Shift key held down around the key, as a user types it.
  auto key = [&](int k) {
    TestHostKey(HOST_KEY_SHIFT, HOST_SHIFT, 0, nullptr, true);
    TestHostKey(k, HOST_SHIFT, 0, nullptr, true);
    TestHostKey(k, HOST_SHIFT, 0, nullptr, false);
    TestHostKey(HOST_KEY_SHIFT, 0, 0, nullptr, false);
    ASSERT_TRUE(Run());
  };
  Pick(coarse_);
  key(kDown);
  EXPECT_EQ(currentPage, subpage_);
  key(kUp);
  EXPECT_EQ(currentPage, page_);
  EXPECT_EQ(currentObject, coarse_);
  Pick(attached);
  key(kDown);
  EXPECT_EQ(currentPage, other);
  // An attached page is no subpage: Parent stays.
  key(kUp);
  EXPECT_EQ(currentPage, other);
  // A link naming no page leads nowhere.
  SetBlockField(attached, SEL_SUBPAGE, RootStub(PAGE_LIST));
  Pick(attached);
  key(kDown);
  EXPECT_EQ(currentPage, page_);
}

}  // namespace
