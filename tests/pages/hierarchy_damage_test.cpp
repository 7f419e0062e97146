// Links a damaged diagram stores (naming a free block, a block of another kind, the
// block itself) are followed by nothing that changes or destroys the block they
// name: Clear and Delete Page take what they should and leave the rest whole.
#include <string>

#include "edit/edit.h"
#include "objects/connectors.h"
#include "render/render.h"
#include "tests/pages/hierarchy_links.h"
#include "tests/pages/pages_fixture.h"

namespace {

constexpr int16_t kEditMenu = 1;

// Fixture whose helpers build nodes and run menu commands, and whose members hold the block
// numbers of a sound hierarchy. The test damages a fresh page in each run, then checks that those
// remembered blocks are still whole.
class HierarchyDamageTest : public PagesTest {
 protected:
  BlockNum Node(BlockNum page, int x) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
  }
  // A failed ASSERT here returns from this helper only; the calling test goes on, with the failure
  // recorded.
  void Menu(int16_t menu, const char* item) {
    ASSERT_TRUE(ChooseMenuItem(menu, item)) << item;
    ASSERT_TRUE(Run());
  }

  // A sound hierarchy nearby that nothing may touch: page R with r, the coarse node
  // of subpage Q, and r2; on Q a port node for r2 and two nodes joined.
  void Bystanders() {
    r_ = NewPage(50);
    q_ = NewPage(51);
    rNode_ = Node(r_, 0);
    r2_ = Node(r_, 100);
    // The link is stored on both sides: the node names its subpage and the page names its coarse
    // node. The link checker reports a pair that disagrees.
    SetBlockField(rNode_, SEL_SUBPAGE, q_);
    SetBlockField(q_, SEL_COARSE_NODE, rNode_);
    // A port node must stand for a node on the parent page, so this one on Q names r2 on R.
    qPort_ = Node(q_, -100);
    SetBlockField(qPort_, SEL_PORT_OF, r2_);
    q1_ = Node(q_, 0);
    q2_ = Node(q_, 100);
    qc_ = CreateConnector(&pageDefaults, q_, q1_, q2_);
    ASSERT_NE(qc_, 0);
  }
  void ExpectBystandersWhole(const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsListedPage(r_));
    EXPECT_TRUE(IsListedPage(q_));
    EXPECT_EQ(GetBlockField(q_, SEL_COARSE_NODE), rNode_);
    EXPECT_EQ(GetBlockField(rNode_, SEL_SUBPAGE), q_);
    EXPECT_EQ(GetBlockField(qPort_, SEL_PORT_OF), r2_);
    for (BlockNum n : {rNode_, r2_, qPort_, q1_, q2_})
      EXPECT_TRUE(IsKind(n, KIND_NODE) && IsListedPage(PageOf(n))) << n;
    EXPECT_TRUE(IsKind(qc_, KIND_CONNECTOR) && PageOf(qc_) == q_);
    EXPECT_EQ(GetBlockField(qc_, SEL_SOURCE), q1_);
    // The page list is itself one of the damage targets, so it must still hang under the root and
    // still hold R.
    EXPECT_EQ(ParentOf(RootStub(PAGE_LIST)), BLOCK_ROOT);
    EXPECT_TRUE(IsChildOf(RootStub(PAGE_LIST), r_));
  }

  BlockNum r_ = 0, q_ = 0, rNode_ = 0, r2_ = 0, qPort_ = 0, q1_ = 0, q2_ = 0, qc_ = 0;
};

// The values index targetNames and targets in the test, so all three keep one order, and kItself
// stays last as the loop's bound.
enum class Target { kFree, kPageList, kOtherPage, kOtherNode, kOtherConnector, kItself };
// The order matters twice: slotNames is indexed by it, and every slot from kCrossLink on is stored
// in a connector, the earlier ones in a node or page.
enum class Slot {
  kSubpage,
  kAttachedPage,
  kCoarseNode,
  kPortOf,
  kPortConnector,
  kCrossLink,
  kCoarseSubpage,
  kDestination
};

TEST_F(HierarchyDamageTest, DamagedLinksThroughClearAndDeletePage) {
  const char* slotNames[] = {"subpage", "attached page", "coarse node",    "port of",
                             "slot 21", "cross link",    "coarse subpage", "destination"};
  const char* targetNames[] = {"free",       "page list",       "other page",
                               "other node", "other connector", "itself"};
  // Built once and shared by all runs, so harm done in one run also shows in those after it.
  Bystanders();
  int runs = 0;
  for (int slot = 0; slot <= static_cast<int>(Slot::kDestination); ++slot) {
    for (int target = 0; target <= static_cast<int>(Target::kItself); ++target) {
      for (bool deletePage : {false, true}) {
        const std::string name = std::string(slotNames[slot]) + " naming " + targetNames[target] +
                                 (deletePage ? ", Delete Page" : ", Clear");
        SCOPED_TRACE(name);
        WindowRecord* record = nullptr;
        const BlockNum page = ShowNewPage(&record);
        ASSERT_NE(page, 0);
        const BlockNum v = Node(page, 0), w = Node(page, 100);
        const BlockNum vw = CreateConnector(&pageDefaults, page, v, w);
        ASSERT_NE(vw, 0);
        const bool onConnector = slot >= static_cast<int>(Slot::kCrossLink);
        // The block that stores the damaged link, which is also what "itself" names: the page for
        // its coarse node, otherwise the connector or the node v.
        const BlockNum owner = slot == static_cast<int>(Slot::kCoarseNode) ? page
                               : onConnector                               ? vw
                                                                           : v;
        // Made and destroyed after v, w and vw, so none of them can have taken the freed number.
        BlockNum freed = NewBlock(PageStub(page, 3), POS_LAST);
        DestroyBlock(freed);
        const BlockNum targets[] = {freed, RootStub(PAGE_LIST), q_, q1_, qc_, owner};
        const BlockNum t = targets[target];
        switch (static_cast<Slot>(slot)) {
          case Slot::kSubpage:
            SetBlockField(v, SEL_SUBPAGE, t);
            break;
          case Slot::kAttachedPage:
            SetBlockField(v, SEL_SUBPAGE, t);
            // Bit 0 marks the node as attached. The target's attach count is not raised, so a real
            // page named here, such as Q, still counts 0.
            SetBlockField(v, SEL_ATTACHMENT, 1);
            break;
          case Slot::kCoarseNode:
            SetBlockField(page, SEL_COARSE_NODE, t);
            break;
          case Slot::kPortOf:
            SetBlockField(v, SEL_PORT_OF, t);
            break;
          case Slot::kPortConnector:
            // Standing for the real node w makes v a port node, so its attachment slot is read as
            // a connector's number and only that number is damaged.
            SetBlockField(v, SEL_PORT_OF, w);
            SetBlockField(v, SEL_ATTACHMENT, t);
            break;
          case Slot::kCrossLink:
            SetBlockField(vw, SEL_CROSS_LINK, t);
            break;
          case Slot::kCoarseSubpage:
            SetBlockField(vw, SEL_COARSE_SUBPAGE, t);
            break;
          case Slot::kDestination:
            // Only the owner changes; SEL_DEST_END still names w, so the two disagree.
            SetBlockField(vw, SEL_DEST, t);
            break;
        }
        SetCurrentPage(page, 0);
        ASSERT_TRUE(Run());
        if (deletePage) {
          // The answer is set up first because the command asks for confirmation while Menu runs
          // it.
          AnswerNextMessageBox("Yes");
          Menu(kPageMenu, "Delete Page");
          EXPECT_FALSE(IsListedPage(page));
        } else {
          SetCurrentObject(onConnector ? vw : v, 0);
          UpdateMenus();
          Menu(kEditMenu, "Clear");
          Menu(kPageMenu, "New Page");  // the cleared objects go for good
          // Checked here as well as after Delete Page, to tell harm done by Clear from harm done
          // by deleting the page.
          ExpectBystandersWhole(name);
          // The page goes too, with what is left of the damage.
          SetCurrentPage(page, 0);
          ASSERT_TRUE(Run());
          AnswerNextMessageBox("Yes");
          Menu(kPageMenu, "Delete Page");
        }
        ExpectBystandersWhole(name);
        EXPECT_EQ(hierarchy_links::Problems(), std::vector<std::string>{});
        ++runs;
      }
    }
  }
  // 8 slots by 6 targets by 2 commands; a new slot or target changes this number.
  EXPECT_EQ(runs, 96);
}

}  // namespace
