// The object tree: linking, queries, walks and the history of list stubs.
#include <algorithm>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Every test starts with a newly opened store and one childless block, parent_, under which it
// builds its own lists.
class TreeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open("CacheSize=0\nStrMax=200\n");
    parent_ = AllocBlock();
    // Only the parent link is written, so parent_ names the root as its parent without standing in
    // the root's child list, which still holds just the four stubs.
    SetBlockField(parent_, SEL_PARENT, BLOCK_ROOT);
  }
  // Follows the first-child and next-sibling links alone and never calls LastChild, so its result
  // can serve as the reference for the queries under test. A cycle in the links would keep it
  // running forever.
  std::vector<BlockNum> Children(BlockNum b) {
    std::vector<BlockNum> out;
    for (BlockNum c = FirstChild(b); c != 0; c = NextSibling(c))
      out.push_back(c);
    return out;
  }
  BlockNum parent_ = 0;
};

using V = std::vector<BlockNum>;

TEST_F(TreeTest, InsertAtEveryPositionAndRefuseBadOnes) {
  BlockNum a = AllocBlock(), b = AllocBlock(), c = AllocBlock(), d = AllocBlock();
  EXPECT_TRUE(InsertBlock(a, parent_, POS_LAST)) << "into an empty parent";
  EXPECT_EQ(FirstChild(parent_), a);
  EXPECT_TRUE(InsertBlock(b, parent_, POS_FIRST));
  EXPECT_TRUE(InsertBlock(c, parent_, POS_LAST));
  // A block number given as the position means "after this child": the list grows as a, then b a,
  // then b a c, and d after b gives b d a c.
  EXPECT_TRUE(InsertBlock(d, parent_, b)) << "after a child";
  EXPECT_EQ(Children(parent_), (V{b, d, a, c}));
  for (BlockNum x : {a, b, c, d})
    EXPECT_EQ(ParentOf(x), parent_);

  // e stays unlinked through all five refusals, so a parent link still at 0 shows that none of
  // them wrote to it before failing.
  BlockNum e = AllocBlock();
  EXPECT_FALSE(InsertBlock(e, parent_, 0));
  EXPECT_FALSE(InsertBlock(e, parent_, -3));
  EXPECT_FALSE(InsertBlock(e, parent_, e)) << "not a child of the parent";
  EXPECT_FALSE(InsertBlock(e, 0, POS_LAST));
  EXPECT_FALSE(InsertBlock(e, BlockMaximum(), POS_LAST));
  EXPECT_EQ(ParentOf(e), 0) << "a refusal changes nothing";
  EXPECT_EQ(Children(parent_), (V{b, d, a, c}));
}

TEST_F(TreeTest, UnlinkMoveAndSiblingQueries) {
  BlockNum a = NewBlock(parent_, POS_LAST), b = NewBlock(parent_, POS_LAST),
           c = NewBlock(parent_, POS_LAST);
  EXPECT_EQ(PreviousSibling(a), 0);
  EXPECT_EQ(PreviousSibling(c), b);
  EXPECT_EQ(LastChild(parent_), c);
  EXPECT_EQ(CountChildren(parent_), 3);
  EXPECT_TRUE(IsChildOf(parent_, b));

  EXPECT_TRUE(UnlinkBlock(a));
  EXPECT_EQ(Children(parent_), (V{b, c})) << "the next sibling becomes the first child";
  EXPECT_EQ(ParentOf(a), parent_) << "the parent link is left";
  EXPECT_EQ(NextSibling(a), 0);
  // An answer from PreviousSibling is therefore no proof that the block is in the list; a caller
  // that needs to know must check that separately.
  EXPECT_EQ(PreviousSibling(a), c) << "not among the children: the last child";
  // The parent link of a still names parent_, so membership has to be decided by the list and not
  // by that link.
  EXPECT_FALSE(UnlinkBlock(a)) << "no longer in its parent's list";
  EXPECT_FALSE(UnlinkBlock(AllocBlock())) << "no parent";

  BlockNum other = NewBlock(BLOCK_ROOT, POS_LAST);
  EXPECT_TRUE(MoveBlock(c, other, POS_FIRST));
  EXPECT_EQ(Children(parent_), (V{b}));
  EXPECT_EQ(Children(other), (V{c}));
  EXPECT_EQ(ParentOf(c), other);
}

// Taking several children out in one walk: the first, middle ones and the last
// (which the list remembered), a block of another list left alone; the rest keep
// their order and appending still goes after the new last child.
TEST_F(TreeTest, UnlinkChildrenTakesManyInOneWalk) {
  V kids;
  for (int i = 0; i < 6; ++i)
    kids.push_back(NewBlock(parent_, POS_LAST));
  const BlockNum elsewhere = NewBlock(BLOCK_ROOT, POS_LAST);
  // The blocks are given out of list order, and elsewhere has another parent, so four are passed
  // but three are counted.
  const V take = {kids[5], kids[0], elsewhere, kids[3]};
  EXPECT_EQ(UnlinkChildren(parent_, take.data(), 4), 3);
  EXPECT_EQ(Children(parent_), (V{kids[1], kids[2], kids[4]}));
  for (BlockNum b : {kids[0], kids[3], kids[5]}) {
    // Unlike UnlinkBlock, which leaves the parent link, this call clears both links of each block
    // it takes out.
    EXPECT_EQ(ParentOf(b), 0);
    EXPECT_EQ(NextSibling(b), 0);
  }
  EXPECT_EQ(ParentOf(elsewhere), BLOCK_ROOT);
  EXPECT_EQ(LastChild(parent_), kids[4]);
  EXPECT_TRUE(InsertBlock(kids[5], parent_, POS_LAST));
  EXPECT_EQ(Children(parent_), (V{kids[1], kids[2], kids[4], kids[5]}));
  // kids[0] and kids[3] are already out, so of the six passed only 1, 2, 4 and 5 are counted.
  EXPECT_EQ(UnlinkChildren(parent_, kids.data(), 6), 4);
  EXPECT_EQ(FirstChild(parent_), 0);
}

// Appending remembers the last child so long lists are not walked again; whatever
// changes the lists, LastChild must still be what a walk finds.
TEST_F(TreeTest, LastChildStaysTrueThroughEveryKindOfChange) {
  std::vector<BlockNum> parents = {parent_};
  for (int i = 0; i < 3; ++i)
    parents.push_back(NewBlock(parent_, POS_LAST));
  // The three added parents are themselves children of parent_. Destroying one would leave a dead
  // number in the vector, and moving one could put it below itself.
  auto isParent = [&](BlockNum b) {
    return std::find(parents.begin(), parents.end(), b) != parents.end();
  };
  // The fixed seed gives the same sequence of changes on every run, so a failing step number can
  // be reproduced.
  uint32_t seed = 12345;
  // n must not be 0, as it is the divisor; callers test for an empty list first.
  auto next = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 16) % n);
  };
  auto checkAll = [&](int step) {
    for (BlockNum b : parents) {
      V kids = Children(b);
      if (LastChild(b) != (kids.empty() ? 0 : kids.back()))
        return testing::AssertionFailure() << "step " << step;
    }
    return testing::AssertionSuccess();
  };
  for (int step = 0; step < 3000; ++step) {
    // p and q may be the same block, so the move below is also tried within a single list.
    BlockNum p = parents[next(parents.size())], q = parents[next(parents.size())];
    V kids = Children(p);
    BlockNum child = kids.empty() ? 0 : kids[next(kids.size())];
    if (isParent(child)) child = 0;  // the parents stay where they are
    switch (next(8)) {
      case 0:
      case 1:
        NewBlock(p, POS_LAST);
        break;
      case 2:
        // InsertBlock refuses 0 as a position, so a missing child has to become POS_FIRST.
        NewBlock(p, child ? child : POS_FIRST);
        break;
      case 3:
        if (child) MoveBlock(child, q, POS_LAST);
        break;
      case 4:
        if (child) DestroyBlock(child);
        break;
      case 5:
        if (child) {  // taken out with its parent link kept, then gone
          UnlinkBlock(child);
          // Checked between the two calls, while the child is out of the list but its parent link
          // still names p.
          ASSERT_TRUE(checkAll(step));
          ReleaseBlock(child, 1);
        }
        break;
      case 6: {  // a list emptied and restored by its first-child link alone
        BlockNum first = FirstChild(p);
        // The children keep their own links meanwhile, so a remembered last child still looks
        // linked to p; LastChild must notice that the list is empty.
        SetBlockField(p, SEL_FIRST_CHILD, 0);
        EXPECT_EQ(LastChild(p), 0);
        SetBlockField(p, SEL_FIRST_CHILD, first);
        break;
      }
      default:
        if (child) {  // a whole record written back as it was
          StructureBlock record;
          ReadBlockSlots(child, SLOTS_ALL, &record);
          WriteBlockSlots(child, SLOTS_ALL, &record);
        }
        break;
    }
    ASSERT_TRUE(checkAll(step));
    // Three of the eight choices add a block and fewer remove one, so the store would fill up long
    // before step 3000. Children returns a copy, which lets the loop destroy blocks while going
    // through it.
    if (CountFreeBlocks() < 10)  // room again: every child that is not a parent goes
      for (BlockNum b : parents)
        for (BlockNum c : Children(b))
          if (!isParent(c)) DestroyBlock(c);
  }
}

TEST_F(TreeTest, ChildAtPathFollowsFieldsHighestFirst) {
  // The arguments after the block are the path, its number of fields and the bits in each; a field
  // is a child index counted from 0.
  EXPECT_EQ(ChildAtPath(BLOCK_ROOT, 3, 1, 4), RootStub(DELETED_STUB));
  EXPECT_EQ(ChildAtPath(BLOCK_ROOT, 1, 1, 4), RootStub(PAGE_LIST));
  EXPECT_EQ(ChildAtPath(BLOCK_ROOT, 9, 1, 4), 0) << "past the end of the list";
  // With no fields to follow, the starting block itself is the answer.
  EXPECT_EQ(ChildAtPath(parent_, 0, 0, 4), parent_);
  EXPECT_EQ(ChildAtPath(parent_, 0, 1, 4), 0) << "no children";
  BlockNum a = NewBlock(parent_, POS_LAST), b = NewBlock(parent_, POS_LAST);
  BlockNum b0 = NewBlock(b, POS_LAST), b1 = NewBlock(b, POS_LAST);
  // A field of no bits reads as 0 and so picks the first child.
  EXPECT_EQ(ChildAtPath(parent_, 0, 1, 0), a);
  // 0x11 splits into the fields 1 and 1: child 1 of parent_ is b, and child 1 of b is b1.
  EXPECT_EQ(ChildAtPath(parent_, 0x11, 2, 4), b1);
  EXPECT_EQ(ChildAtPath(parent_, 0x10, 2, 4), b0);
  EXPECT_EQ(ChildAtPath(parent_, 0x01, 2, 4), 0) << "a has no children";
}

TEST_F(TreeTest, CollectChildrenGivesAFixedArray) {
  int16_t n = -1;
  // Both outputs start with values that cannot be results, so the checks show that an empty parent
  // still sets them.
  BlockNum* kids = reinterpret_cast<BlockNum*>(1);
  EXPECT_TRUE(CollectChildren(parent_, &n, &kids));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(kids, nullptr);
  BlockNum a = NewBlock(parent_, POS_LAST), b = NewBlock(parent_, POS_LAST);
  ASSERT_TRUE(CollectChildren(parent_, &n, &kids));
  EXPECT_EQ(V(kids, kids + n), (V{a, b}));
  // The array belongs to the caller, who frees it; an empty parent gives a null pointer and
  // nothing to free.
  FreeFixed(kids);
  MemFailNextAllocs(1);
  EXPECT_FALSE(CollectChildren(parent_, &n, &kids));
}

TEST_F(TreeTest, RecordInHistoryKeepsFourMostRecentWithoutDuplicates) {
  BlockNum stub = RootStub(PAGE_LIST);
  auto set = [&](V h) {
    for (int i = 0; i < 4; ++i)
      SetBlockField(stub, SEL_HISTORY + i, h[i]);
  };
  auto get = [&] {
    V h;
    for (int i = 0; i < 4; ++i)
      h.push_back(GetBlockField(stub, SEL_HISTORY + i));
    return h;
  };
  // From 9 8 7 6, a number already present moves to the front and those before it shift down one,
  // so 7 gives 7 9 8 6. A new number, 5, pushes out the oldest, 6.
  struct {
    BlockNum record;
    V after;
  } cases[] = {{7, {7, 9, 8, 6}},
               {5, {5, 9, 8, 7}},
               {9, {9, 8, 7, 6}},
               {8, {8, 9, 7, 6}},
               {6, {6, 9, 8, 7}}};
  for (auto c : cases) {
    set({9, 8, 7, 6});
    EXPECT_TRUE(RecordInHistory(stub, c.record));
    EXPECT_EQ(get(), c.after) << "recording " << c.record;
  }
}

TEST_F(TreeTest, WalkSubtreeVisitsRegionsDepthFirst) {
  // node -> region list -> r1 (-> list -> r11), r2
  BlockNum node = NewBlock(parent_, POS_LAST);
  BlockNum list = NewBlock(node, POS_LAST);
  BlockNum r1 = NewBlock(list, POS_LAST), r2 = NewBlock(list, POS_LAST);
  BlockNum list1 = NewBlock(r1, POS_LAST);
  BlockNum r11 = NewBlock(list1, POS_LAST);
  NewBlock(r2, POS_LAST);  // r2's list stays empty
  auto visit = [](BlockNum b, void* v) { static_cast<V*>(v)->push_back(b); };
  V seen;
  // The flag 0 reports regions only and 1 reports their lists as well, each before its regions;
  // the starting block is not reported either way.
  WalkSubtree(node, 0, visit, &seen);
  EXPECT_EQ(seen, (V{r1, r11, r2}));
  seen.clear();
  WalkSubtree(node, 1, visit, &seen);
  EXPECT_EQ(seen, (V{list, r1, list1, r11, r2})) << "an empty list is not visited";
  seen.clear();
  WalkSubtree(r11, 1, visit, &seen);
  EXPECT_TRUE(seen.empty());
}

TEST_F(TreeTest, CountPageObjectsCountsThePageItsStubsAndEverythingBelow) {
  BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  // The four stubs must exist before PageStub is asked for one of them.
  for (int i = 0; i < 4; ++i)
    NewBlock(page, POS_LAST);
  for (int i = 0; i < 3; ++i)
    NewBlock(NewBlock(PageStub(page, NODE_STUB), POS_LAST), POS_LAST);
  NewBlock(NewBlock(PageStub(page, CONNECTOR_STUB), POS_LAST), POS_LAST);
  // The page and its stubs make 5, the three nodes and one connector 4 more; their lists are empty
  // and do not count.
  EXPECT_EQ(CountPageObjects(page), 9);
  // A region on the first node adds its list and itself.
  BlockNum list = FirstChild(FirstChild(PageStub(page, NODE_STUB)));
  NewBlock(list, POS_LAST);
  EXPECT_EQ(CountPageObjects(page), 11);
  // parent_ has no children, so the 5 is a fixed count for a page and four stubs, not the result
  // of a walk.
  EXPECT_EQ(CountPageObjects(parent_), 5) << "not a page";
}

}  // namespace
