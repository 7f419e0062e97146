/*
 * Drives a block allocator through its tokens: a block is allocated, locked to get an address,
 * unlocked and freed, while the counters for bytes in use and room left are watched around it. The
 * budget, the injected failures and the moving compaction are settings shared by the whole
 * process, so the fixture sets them again before each test. It compares the bytes in use at the
 * end with those at the start, which pins a leak on the test that made it. The parser of the
 * budget setting is checked apart from the fixture, since it only turns text into a number.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test starts with a known budget and leaves no block behind.
class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemSetBudget(1024 * 1024);
    MemFailNextAllocs(0);
    MemSetMovingCompaction(false);
    // Read rather than assumed to be zero, so blocks that were already held before the test do not
    // count as its leak.
    base_ = MemBytesInUse();
  }
  void TearDown() override {
    EXPECT_EQ(MemBytesInUse(), base_) << "a test leaked a block";
    MemSetBudget(16 * 1024 * 1024);
  }
  uint32_t base_ = 0;
};

TEST_F(MemoryTest, BlocksAreZeroedSmallTokensThatDieWhenFreed) {
  MemBlock a = MemAlloc(100, MEM_MOVABLE);
  ASSERT_NE(a, 0);
  EXPECT_TRUE(MemIsBlock(a));
  EXPECT_EQ(MemSize(a), 100u);
  auto* p = static_cast<uint8_t*>(MemLock(a));
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(p[i], 0);
  MemUnlock(a);
  MemFree(a);
  EXPECT_FALSE(MemIsBlock(a));
  EXPECT_EQ(MemSize(a), 0u);
  EXPECT_EQ(MemLock(a), nullptr);
  MemFree(a);  // a second free of a dead token is harmless
}

TEST_F(MemoryTest, FreedTokensAreNotReusedAtOnce) {
  MemBlock a = MemAlloc(8, 0);
  MemFree(a);
  MemBlock b = MemAlloc(8, 0);
  EXPECT_NE(a, b);
  MemFree(b);
}

TEST_F(MemoryTest, BudgetIsChargedInSixteensAndRefusesBeyond) {
  uint32_t before = MemLargestFree();
  MemBlock a = MemAlloc(1, 0);
  EXPECT_EQ(before - MemLargestFree(), 16u);
  // The figure in "before" was taken before the one-byte block cost 16, so a request of that size
  // is now 16 bytes too large.
  EXPECT_EQ(MemAlloc(before, 0), 0) << "no room for the whole budget any more";
  MemFree(a);
  EXPECT_EQ(MemLargestFree(), before);
  // Rounding this size up to a multiple of 16 in 32 bits would wrap to 0, so it has to be refused
  // and not pass as a tiny block.
  EXPECT_EQ(MemAlloc(0xFFFFFFFFu, 0), 0);
  EXPECT_EQ(MemAllocFixed(0xFFFFFFFFu), nullptr);
}

// The setting counts kilobytes and the budget is 32-bit bytes: 4194303 * 1024 = 4294966272 still
// fits, while 4194304 * 1024 is exactly 2^32.
TEST(MemoryBudgetTest, OnlyAPositiveNumberOfKilobytesSetsTheBudget) {
  constexpr uint32_t kDefault = 16u * 1024 * 1024;
  struct Case {
    const char* setting;
    uint32_t budget;
  } cases[] = {
      {nullptr, kDefault},
      {"1", 1024},
      {"2048", 2048u * 1024},
      {"4194303", 4194303u * 1024},  // the largest that fits
      {"", kDefault},
      {"0", kDefault},
      {"-1", kDefault},
      {"-16384", kDefault},
      {"+512", kDefault},
      {" 512", kDefault},
      {"512kb", kDefault},
      {"512 ", kDefault},
      {"1e3", kDefault},
      {"4194304", kDefault},  // 4 GB does not fit
      {"99999999999999999999999", kDefault},
  };
  for (const Case& t : cases)
    EXPECT_EQ(MemBudgetFromSetting(t.setting), t.budget) << (t.setting ? t.setting : "(unset)");
}

TEST_F(MemoryTest, InjectedFailuresHitTheNextAllocationsOfAnyKind) {
  MemFailNextAllocs(2);
  EXPECT_EQ(MemAlloc(8, 0), 0);
  EXPECT_EQ(MemAllocFixed(8), nullptr);
  void* f = MemAllocFixed(8);
  EXPECT_NE(f, nullptr);
  MemFreeFixed(f);
}

TEST_F(MemoryTest, ReallocKeepsBytesZeroesGrowthAndKeepsOldBlockOnFailure) {
  MemBlock a = MemAlloc(4, 0);
  std::memcpy(MemLock(a), "abcd", 4);
  MemUnlock(a);
  ASSERT_TRUE(MemReAlloc(a, 8));
  auto* p = static_cast<char*>(MemLock(a));
  EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
  MemUnlock(a);
  MemFailNextAllocs(1);
  EXPECT_FALSE(MemReAlloc(a, 64));
  EXPECT_EQ(MemSize(a), 8u);
  EXPECT_EQ(std::memcmp(MemLock(a), "abcd", 4), 0);
  MemUnlock(a);
  MemFree(a);
}

TEST_F(MemoryTest, MovingCompactionMovesOnlyUnlockedBlocks) {
  MemSetMovingCompaction(true);
  MemBlock locked = MemAlloc(32, 0);
  MemBlock loose = MemAlloc(32, 0);
  void* lockedAt = MemLock(locked);
  // Both addresses are noted under a lock; only this block is unlocked before compaction, so only
  // this one may move.
  void* looseAt = MemLock(loose);
  std::memcpy(looseAt, "moved", 6);
  MemUnlock(loose);
  MemCompact(0);
  EXPECT_EQ(MemLock(locked), lockedAt);
  MemUnlock(locked);
  void* now = MemLock(loose);
  EXPECT_NE(now, looseAt);
  EXPECT_STREQ(static_cast<char*>(now), "moved");
  MemUnlock(loose);
  // Locked twice and unlocked once, so one lock is left.
  EXPECT_EQ(MemLockCount(locked), 1);
  MemFree(locked);  // freed whatever its lock count
  MemFree(loose);
}

}  // namespace
