// Releasing blocks with what they own, data buffers, hiding the held objects, and
// block lists.
#include <iterator>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

using ReleaseTest = StoreTest;

// Remembers what a block owned. Once the block is destroyed its slots can no longer be asked, so
// tests collect the values beforehand and check them afterwards.
struct Owned {
  std::vector<Handle> handles;
  std::vector<MemBlock> blocks;
};

// Gives `b` the objects its shape owns and returns them.
Owned GiveShape(BlockNum b, int32_t shape) {
  Owned o;
  SetBlockField(b, SEL_SHAPE, shape);
  // Shapes without a case, such as the box and the ellipse, get no objects and return an empty
  // Owned.
  switch (shape) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT:
    case 7:
      o.handles = {AllocHandle(40)};
      SetBlockField(b, SEL_GEOMETRY, o.handles[0]);
      // Shape 7 owns a single handle; the polygon and the straight line also fill the second
      // geometry slot.
      if (shape != 7) {
        o.handles.push_back(AllocHandle(80));
        SetBlockField(b, SEL_GEOMETRY2, o.handles[1]);
      }
      break;
    case SHAPE_PICTURE: {
      Handle pic = AllocHandle(sizeof(PictureRecord));
      // The bits are a memory block and not a handle, reachable only through the picture record.
      // Releasing has to free them before that record goes.
      MemBlock bits = MemAlloc(300, MEM_MOVABLE);
      static_cast<PictureRecord*>(HandleAddress(pic))->metafile = bits;
      o.handles = {pic};
      o.blocks = {bits};
      SetBlockField(b, SEL_GEOMETRY, pic);
      break;
    }
    case SHAPE_CURVE_TOP: {
      Handle curve = AllocHandle(sizeof(CurveRecord));
      // Both handles are allocated before the curve record's address is used, as an allocation
      // could move it. The arrow is named only inside that record, so releasing the curve must
      // look there.
      Handle arrow = AllocHandle(30);
      static_cast<CurveRecord*>(HandleAddress(curve))->srcArrow = arrow;
      o.handles = {curve, arrow};
      SetBlockField(b, SEL_GEOMETRY, curve);
      break;
    }
  }
  return o;
}

TEST_F(ReleaseTest, ReleasingABlockFreesEverythingItsShapeOwns) {
  // In the memory mode nothing is swapped out, so a handle that is no longer live was freed by the
  // release and not by an eviction.
  Open("CacheSize=0\n");
  for (int32_t shape : {int32_t{SHAPE_POLYGON}, int32_t{SHAPE_STRAIGHT}, int32_t{7},
                        int32_t{SHAPE_PICTURE}, int32_t{SHAPE_CURVE_TOP}}) {
    BlockNum b = NewNode(RootStub(PAGE_LIST));
    Owned o = GiveShape(b, shape);
    Handle text = GiveText(b, "hello");
    // Fetched now, because the record that names the buffer is freed together with it.
    Handle buffer = static_cast<TextRecord*>(HandleAddress(text))->text;
    MemBlock data = AttachBlockData(b, 10);
    ASSERT_TRUE(DestroyBlock(b));
    for (Handle h : o.handles)
      EXPECT_FALSE(IsLiveHandle(h)) << "shape " << shape;
    for (MemBlock m : o.blocks)
      EXPECT_FALSE(MemIsBlock(m)) << "shape " << shape;
    EXPECT_FALSE(IsLiveHandle(text));
    EXPECT_FALSE(IsLiveHandle(buffer));
    EXPECT_FALSE(MemIsBlock(data));
    // The block must also be unlinked from its parent, which has no other child here.
    EXPECT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
  }
  BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  // A page keeps its name as a handle in slot 19, which is freed because of the block's kind and
  // not its shape.
  Handle name = AllocHandle(12);
  SetBlockField(page, 19, name);
  ASSERT_TRUE(DestroyBlock(page));
  EXPECT_FALSE(IsLiveHandle(name)) << "the page name";
}

// Tearing a large tree down in the paged store frees whatever its blocks hold in
// memory, in the cache or out on the paging files, and nothing stays behind.
TEST_F(ReleaseTest, TeardownOfAPagedTreeFreesEverythingItHoldsInMemory) {
  Open("CacheSize=20\n");
  {  // the handle table grows once to the size the tree needs and stays so
    std::vector<Handle> handles;
    for (int i = 0; i < 1000; ++i)
      handles.push_back(AllocHandle(8));
    for (Handle h : handles)
      FreeHandle(h);
  }
  // Measured after the handle table has grown, as that growth stays and would otherwise look like
  // a leak.
  const uint32_t before = MemBytesInUse();
  BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
  SetBlockField(page, SEL_KIND, KIND_PAGE);
  SetBlockField(page, 19, AllocHandle(12));
  BlockNum stub = NewBlock(page, POS_LAST);
  const int32_t shapes[] = {SHAPE_BOX,     SHAPE_POLYGON, SHAPE_STRAIGHT, 7,
                            SHAPE_PICTURE, SHAPE_ELLIPSE, SHAPE_CURVE_TOP};
  // Far more nodes than the twenty slots, so at release most of them are out on file. The steps of
  // 3, 5 and 11 mix texts, data and nested nodes with the seven shapes in different combinations.
  for (int i = 0; i < 300; ++i) {
    BlockNum b = NewNode(stub);
    GiveShape(b, shapes[i % std::size(shapes)]);
    if (i % 3 == 0) GiveText(b, "some words");
    if (i % 5 == 0) AttachBlockData(b, 16);
    if (i % 11 == 0) GiveText(NewNode(b), "a region");
  }
  SetTeardown(1);
  ASSERT_TRUE(DestroyBlock(page));
  SetTeardown(0);
  // Compares bytes in use, so an object of any type left behind would show, even one the test has
  // no handle for.
  EXPECT_EQ(MemBytesInUse(), before);
}

// A slot can hold a handle value that is no longer valid. Releasing must check each value before
// freeing it, or it would free whatever now lives in that record.
TEST_F(ReleaseTest, StaleHandleValuesInSlotsFreeNothingElse) {
  Open("CacheSize=0\n");
  Handle other = AllocHandle(16);
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  Handle gone = AllocHandle(16);
  FreeHandle(gone);
  Handle reused = AllocHandle(16);  // may take the record `gone` named
  SetBlockField(b, SEL_SHAPE, SHAPE_POLYGON);
  SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(gone));
  // A made-up value in the second slot, to go with the once valid one in the first.
  SetBlockField(b, SEL_GEOMETRY2, 12345);
  SetBlockField(b, SEL_TEXT, static_cast<int32_t>(gone));
  ASSERT_TRUE(DestroyBlock(b));
  EXPECT_TRUE(IsLiveHandle(other));
  // This is the object at risk: it may occupy the record that the stale value points to.
  EXPECT_TRUE(IsLiveHandle(reused));
}

TEST_F(ReleaseTest, SubtreeReleaseFreesEveryNumberOnceAndTeardownKeepsThem) {
  Open("CacheSize=0\n");
  BlockNum top = NewNode(RootStub(PAGE_LIST));
  std::vector<Handle> texts;
  for (int i = 0; i < 3; ++i) {
    BlockNum child = NewNode(top);
    texts.push_back(GiveText(child, "x"));
    // The second text sits two levels below the child, under a block that is not a node itself, so
    // the release has to go down through blocks of every kind.
    texts.push_back(GiveText(NewNode(NewBlock(child, POS_LAST)), "y"));
  }
  // Counted after the tree is built, so the difference is exactly what the release gives back.
  int16_t freeBefore = CountFreeBlocks();
  ASSERT_TRUE(DestroyBlock(top));
  // The top block makes one; each of the three children adds itself, the block below it and the
  // node below that, which makes ten in all.
  EXPECT_EQ(CountFreeBlocks(), freeBefore + 1 + 3 * 3);
  for (Handle h : texts)
    EXPECT_FALSE(IsLiveHandle(h));

  top = NewNode(RootStub(PAGE_LIST));
  Handle t = GiveText(NewNode(top), "z");
  freeBefore = CountFreeBlocks();
  SetTeardown(1);
  ASSERT_TRUE(DestroyBlock(top));
  SetTeardown(0);
  EXPECT_EQ(CountFreeBlocks(), freeBefore) << "teardown leaves the numbers to the next reset";
  EXPECT_FALSE(IsLiveHandle(t)) << "but still frees what the blocks own";
}

TEST_F(ReleaseTest, LoopingLinksEndTheReleaseInsteadOfRunningForever) {
  Open("CacheSize=0\n");
  BlockNum top = NewNode(RootStub(PAGE_LIST));
  BlockNum a = NewNode(top), b = NewNode(top);
  SetBlockField(b, SEL_NEXT_SIBLING, a);  // a -> b -> a ...
  SetTeardown(1);                         // numbers stay taken, so only the step bound can stop it
  // False reports that the walk was given up and not finished.
  EXPECT_FALSE(ReleaseBlock(top, 1));
  SetTeardown(0);
}

TEST_F(ReleaseTest, TextLinkHooksRunForParentsAndChildrenButNotInTeardown) {
  Open("CacheSize=0\n");
  // Static because the hooks capture nothing. It is cleared at the start, since it outlives the
  // test.
  static std::vector<std::pair<char, BlockNum>> calls;
  calls.clear();
  SetTextLinkHooks({[](BlockNum b) {
                      calls.push_back({'P', b});
                    },
                    [](BlockNum b) {
                      calls.push_back({'C', b});
                    },
                    nullptr});
  BlockNum parent = NewNode(RootStub(PAGE_LIST));
  BlockNum child = NewNode(RootStub(PAGE_LIST));
  GiveText(parent, "see 12");
  // The flags decide which hook runs; the words in the text do not matter here.
  SetBlockFlag(parent, FLAG_TEXT_PARENT, 1);
  SetBlockFlag(child, FLAG_TEXT_CHILD, 1);
  ASSERT_TRUE(DestroyBlock(parent));
  ASSERT_TRUE(DestroyBlock(child));
  EXPECT_EQ(calls, (std::vector<std::pair<char, BlockNum>>{{'P', parent}, {'C', child}}));
  calls.clear();
  BlockNum again = NewNode(RootStub(PAGE_LIST));
  SetBlockFlag(again, FLAG_TEXT_CHILD, 1);
  SetTeardown(1);
  DestroyBlock(again);
  SetTeardown(0);
  EXPECT_TRUE(calls.empty());
  // The hooks stay installed in the store until replaced, so they are taken out before other tests
  // run.
  SetTextLinkHooks({nullptr, nullptr, nullptr});
}

TEST_F(ReleaseTest, DataBuffersHoldALengthPrefixAndAreRefusedWhenTooLarge) {
  Open("CacheSize=0\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  EXPECT_EQ(GetBlockData(b), 0);
  MemBlock d = AttachBlockData(b, 5);
  ASSERT_NE(d, 0);
  EXPECT_EQ(GetBlockData(b), d);
  EXPECT_EQ(BlockDataSize(b), 5u);
  // Five bytes of data and a length of four bytes in front. Lock and size calls deal with the data
  // part alone.
  EXPECT_EQ(MemSize(d), 9u);
  std::memcpy(LockBlockData(b), "abcde", 5);
  UnlockBlockData(b);
  ASSERT_TRUE(ResizeBlockData(b, 8));
  EXPECT_EQ(BlockDataSize(b), 8u);
  // The old bytes are kept and the three added ones read as zeros.
  EXPECT_EQ(std::memcmp(LockBlockData(b), "abcde\0\0\0", 8), 0);
  UnlockBlockData(b);
  // 0xFFFFFFFF + 4 is 3 in 32 bits, so an unchecked resize would shrink the buffer and record a
  // huge length. The refusal leaves the old size in place.
  EXPECT_FALSE(ResizeBlockData(b, 0xFFFFFFFFu)) << "size + 4 would wrap";
  EXPECT_EQ(BlockDataSize(b), 8u);

  // Here the sum would wrap to 2. Unlike a refused resize, a refused attach does not leave the old
  // buffer behind.
  EXPECT_EQ(AttachBlockData(b, 0xFFFFFFFEu), 0);
  EXPECT_FALSE(MemIsBlock(d)) << "attaching detaches the old buffer first";
  EXPECT_FALSE(TestBlockFlag(b, FLAG_HAS_DATA));

  // A stub owns its buffer too, though it is not looked up by kind.
  BlockNum stub = RootStub(PAGE_LIST);
  MemBlock s = AttachBlockData(stub, 3);
  EXPECT_EQ(GetBlockData(stub), 0);
  // Has to find the buffer without GetBlockData, which has just returned 0 for this block.
  DetachBlockData(stub);
  EXPECT_FALSE(MemIsBlock(s));
}

TEST_F(ReleaseTest, HidingHeldObjectsTwiceStillRestoresThem) {
  Open("CacheSize=0\n");
  BlockNum clipped = NewNode(RootStub(CUT_COPY_STUB));
  BlockNum cleared = NewNode(RootStub(DELETED_STUB));
  HideHeldObjects(1);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), 0);
  EXPECT_EQ(FirstChild(RootStub(DELETED_STUB)), 0);
  // The stubs are already empty, so a second hide that saved their links again would overwrite the
  // remembered children with 0 and lose them.
  HideHeldObjects(1);
  HideHeldObjects(0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), clipped);
  EXPECT_EQ(FirstChild(RootStub(DELETED_STUB)), cleared);
  // Showing again with nothing hidden must leave the links alone.
  HideHeldObjects(0);
  EXPECT_EQ(FirstChild(RootStub(CUT_COPY_STUB)), clipped);
}

TEST_F(ReleaseTest, BlockListsNeverGrowPastTheirCapacity) {
  Open("CacheSize=0\n");
  // The rows sit on both sides of the two limits: 500000 is the first value to get 200, and
  // 1600000 the last.
  struct {
    uint32_t freeBytes;
    int16_t capacity;
  } caps[] = {{499999, 100}, {500000, 200}, {1600000, 200}, {1600001, 400}};
  for (auto c : caps) {
    SetBlockListCapacity(c.freeBytes);
    EXPECT_EQ(BlockListCapacity(), c.capacity);
  }

  BlockList list;
  ASSERT_TRUE(NewBlockList(&list, 3));
  BlockNum many[] = {10, 11, 12, 13, 14};
  // False means that not everything fitted; the first three items are copied all the same.
  EXPECT_FALSE(CopyBlockList(&list, many, 5));
  EXPECT_EQ(list.count, 3);
  list.count = 0;
  EXPECT_FALSE(BlockListUnion(&list, many, 5)) << "an empty list copies, within capacity";
  EXPECT_EQ(list.count, 3);
  BlockNum some[] = {11, 20, 21};
  // From 10, 11, 12 the toggle removes 11, which makes room for 20 and leaves none for 21. The
  // result depends on taking the items in their given order.
  EXPECT_FALSE(BlockListToggle(&list, some, 3));  // 11 out, 20 in, 21 does not fit
  EXPECT_EQ(std::vector<BlockNum>(list.items, list.items + list.count),
            (std::vector<BlockNum>{10, 12, 20}));
  EXPECT_FALSE(BlockListAppend(&list, 30));
  EXPECT_EQ(BlockListIndex(list, 20), 2);
  EXPECT_EQ(BlockListIndex(list, 11), -1);
  // The list is full, but 12 is already in it, so no room is needed and the call succeeds.
  EXPECT_TRUE(BlockListAddUnique(&list, 12));

  // The items to remove are the list's own storage, which shifts as entries go. Removing while
  // reading from it would skip some of them.
  BlockListRemoveAll(&list, list.items, list.count);
  EXPECT_EQ(list.count, 0) << "removing a list from itself empties it";

  BlockNum parent = NewNode(RootStub(PAGE_LIST));
  for (int i = 0; i < 4; ++i)
    NewNode(parent);
  // Four children do not fit in three places, so the list is filled and the call returns false.
  EXPECT_FALSE(BlockListFillChildren(&list, parent));
  EXPECT_EQ(list.count, 3);
  EXPECT_TRUE(BlockListRemove(&list, FirstChild(parent)));
  // The first call took this child out, so there is nothing left to remove and the count stays at
  // two.
  EXPECT_FALSE(BlockListRemove(&list, FirstChild(parent)));
  EXPECT_EQ(list.count, 2);
  FreeBlockList(&list);
}

}  // namespace
