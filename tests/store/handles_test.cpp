// Movable memory handles: pools, compaction, resizing and the low-memory policy.
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

// Checks movable memory through handles on a store in memory mode: addresses, sizes, liveness and
// LastMemoryError after each kind of call. With MemSetMovingCompaction on, a compaction shows as a
// changed address of an unpinned handle, so tests compare addresses before and after.
// MemFailNextAllocs(1) makes the next allocation fail and is therefore set right before the call
// under test.
class HandlesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open("CacheSize=0\n");
  }
  static int32_t LiveCount() {
    static int32_t n;
    // The callback captures nothing, so the counter is static and must be zeroed on each call.
    n = 0;
    ForEachHandle([](Handle) { ++n; });
    return n;
  }
};

TEST_F(HandlesTest, CompactionComesWithTheAllocationAfterThe1000thFree) {
  MemSetMovingCompaction(true);
  Handle watched = AllocHandle(64);
  CompactMemory();  // start counting frees from here
  // Taken after CompactMemory, which may itself have moved the block.
  void* at = HandleAddress(watched);
  for (int i = 0; i < 999; ++i)
    FreeHandle(AllocHandle(8));
  Handle h = AllocHandle(8);
  EXPECT_EQ(HandleAddress(watched), at) << "999 frees do not compact";
  FreeHandle(h);  // the 1000th
  EXPECT_EQ(HandleAddress(watched), at) << "nor does the free itself";
  h = AllocHandle(8);
  EXPECT_NE(HandleAddress(watched), at) << "the next allocation compacts";
  FreeHandle(h);
  FreeHandle(watched);
}

TEST_F(HandlesTest, PinnedHandlesKeepTheirAddressAcrossCompaction) {
  MemSetMovingCompaction(true);
  Handle pinned = AllocHandle(32), loose = AllocHandle(32);
  // The 11 bytes include the terminating zero that the later string comparison relies on.
  std::memcpy(HandleAddress(loose), "still here", 11);
  PinHandle(pinned);
  void* pinnedAt = HandleAddress(pinned);
  void* looseAt = HandleAddress(loose);
  CompactMemory();
  EXPECT_EQ(HandleAddress(pinned), pinnedAt);
  EXPECT_NE(HandleAddress(loose), looseAt);
  EXPECT_STREQ(static_cast<char*>(HandleAddress(loose)), "still here");
  EXPECT_TRUE(IsPinnedHandle(pinned));
  UnpinHandle(pinned);
  EXPECT_FALSE(IsPinnedHandle(pinned));
  FreeHandle(pinned);
  FreeHandle(loose);
}

TEST_F(HandlesTest, ResizeWithinTheRoundingOnlyChangesTheSize) {
  Handle h = AllocHandle(20);
  void* at = HandleAddress(h);
  ASSERT_TRUE(ResizeHandle(h, 30));
  EXPECT_EQ(HandleSize(h), 30u);
  EXPECT_EQ(HandleAddress(h), at) << "20 and 30 both round to 32";
  std::memset(HandleAddress(h), 'x', 30);
  ASSERT_TRUE(ResizeHandle(h, 40));
  EXPECT_EQ(HandleSize(h), 40u);
  // Byte 29 is the last one filled before the handle grew from 30 to 40.
  EXPECT_EQ(static_cast<char*>(HandleAddress(h))[29], 'x') << "bytes kept";
  ASSERT_TRUE(ResizeHandle(h, 45));
  // The block really holds 45 bytes (the sanitizer checks this write).
  std::memset(HandleAddress(h), 'y', 45);
  ASSERT_TRUE(ResizeHandle(h, 0));
  EXPECT_EQ(HandleSize(h), 0u);
  MemFailNextAllocs(1);
  EXPECT_FALSE(ResizeHandle(h, 1000));
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_MEMORY);
  EXPECT_EQ(HandleSize(h), 0u) << "a failed resize leaves the handle as it was";
  FreeHandle(h);
  EXPECT_FALSE(ResizeHandle(h, 8));
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_HANDLE);
}

TEST_F(HandlesTest, FreedHandlesAreDeadEvenWhenTheirRecordIsReused) {
  Handle h = AllocHandle(8);
  FreeHandle(h);
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NONE);
  Handle again = AllocHandle(8);
  // The old value stays dead although a new handle may take over its record, so a handle value
  // must differ between two uses of one record.
  EXPECT_NE(again, h);
  EXPECT_FALSE(IsLiveHandle(h));
  EXPECT_EQ(HandleAddress(h), nullptr);
  FreeHandle(h);
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_HANDLE);
  EXPECT_TRUE(IsLiveHandle(again)) << "freeing the stale value left the new one alone";
  for (Handle junk : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    EXPECT_FALSE(IsLiveHandle(junk));
  EXPECT_GE(again, 1u << 20) << "handle values are never small numbers";
  FreeHandle(again);
}

TEST_F(HandlesTest, PoolsGrowByOneWhenEveryRecordIsInUse) {
  AddHandlePools(4);
  int32_t pools = HandlePoolCount();
  ASSERT_GE(pools, 5);
  std::vector<Handle> taken;
  // Fills the existing pools to the last record: one more handle then needs a new pool.
  while (LiveCount() < pools * HANDLES_PER_POOL)
    taken.push_back(AllocHandle(1));
  EXPECT_EQ(HandlePoolCount(), pools);
  taken.push_back(AllocHandle(1));
  EXPECT_EQ(HandlePoolCount(), pools + 1);
  // With every record in use and no memory for a pool, the allocation fails.
  while (LiveCount() < (pools + 1) * HANDLES_PER_POOL)
    taken.push_back(AllocHandle(1));
  ClearShownMessageBoxes();
  MemFailNextAllocs(1);
  EXPECT_EQ(AllocHandle(1), 0u);
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_MEMORY);
  EXPECT_EQ(Shown(), "Alert: Ouch! No more handles left!|");
  for (Handle h : taken)
    FreeHandle(h);
}

TEST_F(HandlesTest, RefusedAllocationsGiveBackTheRecord) {
  int32_t live = LiveCount();
  MemFailNextAllocs(1);
  EXPECT_EQ(AllocHandle(100), 0u);
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_MEMORY);
  // The record taken for the handle is free again after the refusal, so the live count is
  // unchanged.
  EXPECT_EQ(LiveCount(), live);
  // The first two sizes are so close to the 32-bit limit that rounding them up could wrap to a
  // small number; the third asks for the whole budget.
  for (uint32_t size : {0xFFFFFFFFu, 0xFFFFFFF8u, MemBudget()}) {
    EXPECT_EQ(AllocHandle(size), 0u) << size;
    EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_MEMORY);
  }
  EXPECT_EQ(LiveCount(), live);
  Handle empty = AllocHandle(0);
  // A size of 0 still gives a real handle, so 0 as a return value means failure.
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(HandleSize(empty), 0u);
  FreeHandle(empty);
}

TEST_F(HandlesTest, CopyFixedBlocksAndTheLowMemoryWarning) {
  Handle h = AllocHandle(5);
  std::memcpy(HandleAddress(h), "copy", 5);
  Handle c = h;
  // CopyHandle works in place: on success the variable holds the copy's handle, on failure it
  // keeps the original one.
  EXPECT_EQ(CopyHandle(&c), MEM_ERR_NONE);
  EXPECT_NE(c, h);
  EXPECT_STREQ(static_cast<char*>(HandleAddress(c)), "copy");
  EXPECT_TRUE(IsLiveHandle(h)) << "the original stays";
  MemFailNextAllocs(1);
  Handle d = h;
  EXPECT_EQ(CopyHandle(&d), MEM_ERR_NO_MEMORY);
  EXPECT_EQ(d, h);
  FreeHandle(h);
  FreeHandle(c);

  EXPECT_EQ(AllocFixed(0), nullptr);
  void* f = AllocFixed(24);
  ASSERT_NE(f, nullptr);
  FreeFixed(f);
  // Null is accepted, so the result of AllocFixed(0) can be passed on without a check.
  FreeFixed(nullptr);

  ClearShownMessageBoxes();
  LowMemoryWarning();
  EXPECT_EQ(LastMemoryError(), MEM_ERR_NO_MEMORY);
  EXPECT_EQ(Shown(), "Alert: Remaining free memory is dangerously low!|");
}

TEST_F(HandlesTest, FreeAllHandlesFreesEveryBlock) {
  uint32_t before = MemBytesInUse();
  // The handle values are not kept, so these blocks can be released only by the sweep.
  for (int i = 0; i < 10; ++i)
    AllocHandle(1000);
  EXPECT_GT(MemBytesInUse(), before);
  // Closed first, so that no open store still refers to handles the sweep kills.
  CloseObjectStore();
  FreeAllHandles();
  EXPECT_EQ(LiveCount(), 0);
}

}  // namespace
