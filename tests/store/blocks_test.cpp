// Fields by selector, block numbers and their allocation.
#include <set>

#include "store/store_state.h"
#include "tests/store/store_fixture.h"

namespace {

using BlocksTest = StoreTest;

// Checks block fields through their selectors and against the raw slots at BlockAddress, then the
// handing out of block numbers. A test opens its own store first: CacheSize=0 gives the memory
// mode with a fixed number range, CacheSize=20 the paged store, which can grow. AllocBlock returns
// 0 when no number is left, and the exhausting loops end on that. An empty diagram already
// occupies the lowest numbers, so the first fresh one is 6.
TEST_F(BlocksTest, BlockZeroAndOutOfRangeNumbersReadZerosAndIgnoreWrites) {
  Open("CacheSize=0\n");
  for (BlockNum b : {0, -5, BlockMaximum(), 99999}) {
    for (int16_t sel : {SEL_FIRST_CHILD, SEL_NEXT_SIBLING, SEL_PARENT, SEL_KIND, SEL_DATA,
                        SEL_PAGE_WINDOW, SEL_TEXT_PARENT})
      EXPECT_EQ(GetBlockField(b, sel), 0) << b << " " << sel;
    // The write goes to number b but the check reads block 0, so a stray write must not change
    // what block 0 reads as.
    SetBlockField(b, SEL_FIRST_CHILD, 42);
    SetBlockField(b, SEL_DATA, 42);
    EXPECT_EQ(GetBlockField(0, SEL_FIRST_CHILD), 0);
    EXPECT_EQ(GetBlockField(0, SEL_DATA), 0);
  }
  EXPECT_EQ(FirstChild(0), 0);
  EXPECT_EQ(ParentOf(0), 0);
}

TEST_F(BlocksTest, KindReadsOnlyValidCodes) {
  Open("CacheSize=0\n");
  BlockNum b = AllocBlock();
  // Zero and the single bits 1 to 32 read back; the combination 3, the next bit 64 and -1 read as
  // 0. 0x10002 shows that the whole slot is judged, since its low word alone would be the valid 2.
  struct {
    int32_t stored, read;
  } cases[] = {{0, 0},   {1, 1},   {2, 2},  {3, 0},       {4, 4}, {8, 8},
               {16, 16}, {32, 32}, {64, 0}, {0x10002, 0}, {-1, 0}};
  for (auto c : cases) {
    SetBlockField(b, SEL_KIND, c.stored);
    EXPECT_EQ(GetBlockField(b, SEL_KIND), c.read) << c.stored;
    EXPECT_EQ(static_cast<int32_t>(BlockAddress(b)->slots[6]), c.stored) << "written unfiltered";
  }
}

TEST_F(BlocksTest, WordSelectorsShareSlotsAndSignExtend) {
  Open("CacheSize=0\n");
  BlockNum b = AllocBlock();
  struct {
    int16_t low, high;
    int slot;
  } pairs[] = {{SEL_FIRST_CHILD, SEL_NEXT_SIBLING, 0},
               {SEL_PARENT, SEL_SCALE_X, 1},
               {SEL_SCALE_Y, SEL_TEXT_SIZE, 2},
               {SEL_PAGE_NUMBER, SEL_PAGE_WINDOW, 22}};
  for (auto p : pairs) {
    // Two 16-bit fields share one slot. 0x12345 is cut to 0x2345 and 0xFFFF reads as -1, which
    // makes the slot 0xFFFF2345. Writing -2 to the low half afterwards must not spill its sign
    // into the high half.
    SetBlockField(b, p.low, 0x12345);
    SetBlockField(b, p.high, 0xFFFF);
    EXPECT_EQ(GetBlockField(b, p.low), 0x2345);
    EXPECT_EQ(GetBlockField(b, p.high), -1);
    EXPECT_EQ(BlockAddress(b)->slots[p.slot], 0xFFFF2345u) << "low word is the first";
    SetBlockField(b, p.low, -2);
    EXPECT_EQ(GetBlockField(b, p.low), -2);
    EXPECT_EQ(GetBlockField(b, p.high), -1);
  }
  SetBlockField(b, SEL_TEXT, -7);
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), -7);
}

TEST_F(BlocksTest, RectAndSlotCopiesMoveTheRightBytes) {
  Open("CacheSize=0\n");
  BlockNum b = AllocBlock();
  Rect r{-10, 20, 300, -400};
  SetBlockRect(b, r);
  Rect back{};
  GetBlockRect(b, &back);
  EXPECT_EQ(std::memcmp(&r, &back, sizeof r), 0);
  // The rectangle's first two coordinates fill one slot: -10 is 0xFFF6 in the low word, 20 is
  // 0x0014 in the high word.
  EXPECT_EQ(GetBlockField(b, SEL_GEOMETRY), static_cast<int32_t>(0x0014FFF6));

  uint32_t pattern[28];
  for (int i = 0; i < 28; ++i)
    pattern[i] = 1000 + i;
  WriteBlockSlots(b, SLOTS_ALL, pattern);
  struct {
    BlockSlots range;
    int first, count;
  } ranges[] = {{SLOTS_ALL, 0, 28},
                {SLOTS_6_27, 6, 22},
                {SLOTS_6_17, 6, 12},
                {SLOTS_6_11, 6, 6},
                {SLOTS_12_17, 12, 6}};
  for (auto rg : ranges) {
    uint32_t out[28] = {};
    ReadBlockSlots(b, rg.range, out);
    for (int i = 0; i < rg.count; ++i)
      EXPECT_EQ(out[i], 1000u + rg.first + i);
    // For the full range 28 % 28 is 0, so this looks at out[0], which holds 1000; for shorter
    // ranges it looks at the first element past the copy.
    EXPECT_EQ(out[rg.count % 28], rg.count == 28 ? 1000u : 0u) << "nothing past the range";
    uint32_t in[28];
    for (int i = 0; i < 28; ++i)
      in[i] = 5000 + i;
    WriteBlockSlots(b, rg.range, in);
    for (int i = 0; i < 28; ++i) {
      bool inside = i >= rg.first && i < rg.first + rg.count;
      // The source is read from its start, not from the slot's index: with SLOTS_12_17, slot 12
      // gets 5000, slot 17 gets 5005 and slot 18 keeps 1018.
      EXPECT_EQ(BlockAddress(b)->slots[i], inside ? 5000u + i - rg.first : 1000u + i);
    }
    // Restores the pattern, since the next range is checked against it.
    WriteBlockSlots(b, SLOTS_ALL, pattern);
  }
}

TEST_F(BlocksTest, FlagsSetClearAndTest) {
  Open("CacheSize=0\n");
  BlockNum b = AllocBlock();
  SetBlockField(b, SEL_FLAGS, 0x10001);
  SetBlockFlag(b, FLAG_HAS_DATA | FLAG_TEXT_CHILD, 1);
  // 0x10001 plus the two flags, 0x60 together, is 0x10061: bits already set stay set.
  EXPECT_EQ(GetBlockField(b, SEL_FLAGS), 0x10061);
  SetBlockFlag(b, FLAG_TEXT_CHILD, 0);
  EXPECT_EQ(TestBlockFlag(b, FLAG_TEXT_CHILD | FLAG_HAS_DATA), FLAG_HAS_DATA);
  EXPECT_EQ(TestBlockFlag(b, 0x10000), 0) << "only the low 16 bits are tested";
}

TEST_F(BlocksTest, AllocationTakesNumbersInOrderAndWrapsOnlyAfterTheEnd) {
  Open("CacheSize=0\nStrMax=96\n");
  // The empty diagram took 2 to 5.
  EXPECT_EQ(ChildAtPath(BLOCK_ROOT, 0, 1, 0), 2);
  EXPECT_EQ(RootStub(DELETED_STUB), 5);
  for (BlockNum want = 6; want <= 40; ++want)
    ASSERT_EQ(AllocBlock(), want);
  ReleaseBlock(7, 0);
  EXPECT_EQ(AllocBlock(), 41) << "the rover's word and later words come first";
  for (BlockNum want = 42; want <= 95; ++want)
    ASSERT_EQ(AllocBlock(), want);
  EXPECT_EQ(AllocBlock(), 7) << "after the last word the search wraps to word 0";
  EXPECT_EQ(AllocBlock(), 0) << "the memory mode cannot grow";
  EXPECT_EQ(CountFreeBlocks(), 0);
}

TEST_F(BlocksTest, MemoryModeNeverHandsOutNumbersAtOrAboveStrMax) {
  // StrMax is held between 32 and 585: 5 is raised to 32 and 5000 lowered to 585.
  struct {
    const char* setting;
    int32_t maximum;
  } cases[] = {
      {"StrMax=32\n", 32}, {"StrMax=100\n", 100}, {"StrMax=5\n", 32}, {"StrMax=5000\n", 585}};
  for (auto c : cases) {
    Open(std::string("CacheSize=0\n") + c.setting);
    EXPECT_EQ(BlockMaximum(), c.maximum);
    std::set<BlockNum> seen;
    for (BlockNum b; (b = AllocBlock()) != 0;) {
      ASSERT_LT(b, c.maximum);
      ASSERT_TRUE(seen.insert(b).second);
    }
    // With a maximum of 32 the numbers 6 to 31 are handed out, which is 26.
    EXPECT_EQ(static_cast<int32_t>(seen.size()), c.maximum - 6) << "2 to 5 are the stubs";
    CloseObjectStore();
  }
}

TEST_F(BlocksTest, PagedStoreGrowsBy256AndStopsBelow32768) {
  Open("CacheSize=20\n");
  for (BlockNum want = 6; want < 1024; ++want)
    ASSERT_EQ(AllocBlock(), want);
  EXPECT_EQ(CountFreeBlocks(), 0);
  // No number is free, so this call grows the store from 1024 to 1280; it takes 1024 itself and
  // leaves 255.
  EXPECT_EQ(AllocBlock(), 1024);
  EXPECT_EQ(BlockMaximum(), 1280);
  EXPECT_EQ(CountFreeBlocks(), 255);
  BlockNum last = 1024;
  for (BlockNum b; (b = AllocBlock()) != 0;) {
    ASSERT_EQ(b, last + 1);
    last = b;
  }
  // 124 growths of 256 lead from 1024 to 32768, and 32767 is the largest number a signed 16-bit
  // value can hold.
  EXPECT_EQ(last, 32767);
  EXPECT_EQ(BlockMaximum(), 32768);
  EXPECT_EQ(Shown(), "") << "running out of numbers is the caller's message";
}

TEST_F(BlocksTest, ValidityAndHeldForUndo) {
  Open("CacheSize=0\n");
  // Builds a chain below the deleted stub: node, its region list, then a region. Only the list
  // between the two does not count as held.
  BlockNum deleted = RootStub(DELETED_STUB);
  BlockNum node = NewNode(deleted);
  BlockNum regionList = NewBlock(node, POS_LAST);
  BlockNum region = NewBlock(regionList, POS_LAST);
  SetBlockField(region, SEL_KIND, KIND_REGION);
  BlockNum loose = AllocBlock();
  BlockNum live = NewNode(RootStub(PAGE_LIST));

  EXPECT_TRUE(IsValidBlock(BLOCK_ROOT));
  EXPECT_FALSE(IsValidBlock(loose)) << "no parent";
  EXPECT_FALSE(IsValidBlock(0));
  EXPECT_FALSE(IsValidBlock(BlockMaximum()));
  // A destroyed block keeps its parent link; its freed number is still not valid.
  BlockNum gone = NewNode(RootStub(PAGE_LIST));
  ASSERT_TRUE(IsValidBlock(gone));
  DestroyBlock(gone);
  EXPECT_FALSE(IsValidBlock(gone));
  EXPECT_TRUE(IsHeldForUndo(deleted));
  EXPECT_TRUE(IsHeldForUndo(node));
  EXPECT_TRUE(IsHeldForUndo(region)) << "a region counts as its container";
  EXPECT_FALSE(IsHeldForUndo(live));
  EXPECT_FALSE(IsHeldForUndo(regionList)) << "a stub is no node";
}

}  // namespace
