// The paging files' windows: what waits in them is read back from them, the files'
// failures still hit the same operations, and a failed write-back is reported once.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "store/store_state.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr char kOutOfSpace[] =
    "Alert: Critical Error: Out of temporary disk space.\nIncrease space on temp drive.|";

class FileCacheTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Few windows, so that a handful of objects already outgrows them.
    SetFileWindowLimit(32);
    tmp_.Set(tmpDir_.path());
    Open("CacheSize=20\n");
  }
  void TearDown() override {
    StoreTest::TearDown();
    SetFileWindowLimit(FILE_WINDOWS);
  }
  // Touches `count` distinct blocks of `pool`, pushing others out of the cache.
  void Flood(int count) {
    if (pool_.empty())
      for (int i = 0; i < 300; ++i)
        pool_.push_back(AllocBlock());
    for (int i = 0; i < count; ++i)
      GetBlockField(pool_[next_++ % pool_.size()], SEL_KIND);
  }
  BlockNum TextNode(const std::string& text) {
    BlockNum b = NewNode(RootStub(PAGE_LIST));
    GiveText(b, text);
    return b;
  }
  uint64_t HanOnDisk() { return fs::file_size(g_store.handleData.file.path); }

  TempDir tmpDir_;
  std::vector<BlockNum> pool_;
  size_t next_ = 0;
};

TEST_F(FileCacheTest, WhatWaitsInAWindowIsReadBackFromIt) {
  BlockNum b = TextNode("waiting");
  SetBlockField(b, 20, 4321);
  Flood(20);
  ASSERT_NE(g_store.slots[0].block, b);
  EXPECT_EQ(HanOnDisk(), 1u) << "the text has not reached the file yet";
  EXPECT_EQ(TextOf(b), "waiting");
  EXPECT_EQ(GetBlockField(b, 20), 4321);
  EXPECT_EQ(Shown(), "");
}

// More text than all the windows of the handle data file hold, so that they are
// written back and loaded again, and one object larger than two windows.
TEST_F(FileCacheTest, ContentsSurviveWriteBackAndLargeObjectsGoStraightThrough) {
  std::vector<BlockNum> blocks;
  auto textFor = [](int i) { return std::string(30000, static_cast<char>('a' + i % 26)); };
  size_t windowBytes = FileWindowLimit() * FILE_WINDOW_BYTES;
  for (int i = 0; static_cast<size_t>(i) * 30000 < 2 * windowBytes; ++i) {
    blocks.push_back(TextNode(textFor(i)));
    SetBlockField(blocks.back(), 20, i);
  }
  BlockNum big = NewNode(RootStub(PAGE_LIST));
  uint32_t bigSize = 2 * FILE_WINDOW_BYTES + 100;
  uint8_t* data = AttachBlockData(big, bigSize) ? LockBlockData(big) : nullptr;
  ASSERT_NE(data, nullptr);
  for (uint32_t i = 0; i < bigSize; ++i)
    data[i] = static_cast<uint8_t>(i * 7);
  UnlockBlockData(big);
  for (int round = 0; round < 2; ++round) {
    Flood(40);
    for (size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_EQ(TextOf(blocks[i]), textFor(static_cast<int>(i))) << i;
      ASSERT_EQ(GetBlockField(blocks[i], 20), static_cast<int32_t>(i));
    }
  }
  Flood(40);
  data = LockBlockData(big);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(BlockDataSize(big), bigSize);
  uint32_t wrong = 0;
  for (uint32_t i = 0; i < bigSize; ++i)
    wrong += data[i] != static_cast<uint8_t>(i * 7);
  UnlockBlockData(big);
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(HanOnDisk(), windowBytes);
  EXPECT_EQ(Shown(), "");
}

TEST_F(FileCacheTest, FileFailuresStillHitTheOperationsThatWaitInWindows) {
  BlockNum b = TextNode("kept");
  Flood(20);  // b's text waits in a window of the handle data file
  FailTempFileReads("HAN", -1);
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), 0) << "its read fails although the bytes are at hand";
  EXPECT_EQ(Shown(), kOutOfSpace);
  FailTempFileReads("HAN", 0);
  Flood(20);
  EXPECT_EQ(TextOf(b), "kept") << "the stored copy was kept";

  // One failing record write: the evicted record is lost, as it is without windows.
  BlockNum r = NewNode(RootStub(PAGE_LIST));
  SetBlockField(r, 20, 77);
  Flood(19);
  FailTempFileWrites("SEB", 1);
  Flood(1);  // r leaves the cache now
  EXPECT_NE(GetBlockField(r, 20), 77);
}

TEST_F(FileCacheTest, AFailedWriteBackIsReportedOnce) {
  std::vector<BlockNum> blocks;
  for (size_t i = 0; i * 30000 < 2 * FileWindowLimit() * FILE_WINDOW_BYTES; ++i)
    blocks.push_back(TextNode(std::string(30000, 'w')));
  Flood(40);  // the last texts wait in windows
  ASSERT_EQ(Shown(), "");
  // Writes to the handle data file fail underneath the store from now on; reading
  // the first texts back needs the windows, so those waiting are written back.
  CachedFile& han = g_store.handleData;
  int readOnly = open(han.file.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  int saved = dup(han.file.fd);
  ASSERT_GE(dup2(readOnly, han.file.fd), 0);
  for (size_t i = 0; i < blocks.size() / 2; ++i)
    GetBlockField(blocks[i], SEL_KIND);
  EXPECT_EQ(Shown(), kOutOfSpace) << "many windows failed, one report";
  dup2(saved, han.file.fd);
  close(saved);
  close(readOnly);
}

TEST_F(FileCacheTest, ResetAndGrowthLeaveNothingStaleInTheWindows) {
  BlockNum b = TextNode("old diagram");
  SetBlockField(b, 20, 9);
  Flood(20);  // b's record and text wait in windows
  ASSERT_TRUE(InitObjectStore());
  EXPECT_EQ(HanOnDisk(), 1u);
  for (int i = 0; i < 4; ++i)
    NewBlock(BLOCK_ROOT, POS_LAST);
  BlockNum again = 0;
  while ((again = AllocBlock()) != b)
    ASSERT_NE(again, 0);
  EXPECT_EQ(GetBlockField(b, 20), 0);
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), 0);

  SetBlockField(b, 20, 10);
  while (CountFreeBlocks() > 0)
    AllocBlock();
  BlockNum grown = AllocBlock();
  ASSERT_EQ(grown, 1024);
  EXPECT_EQ(fs::file_size(g_store.records.file.path), (1024u + 256) * 112 + 1);
  EXPECT_EQ(fs::file_size(g_store.handleTable.file.path), (1024u + 256) * 72);
  EXPECT_EQ(GetBlockField(grown, 20), 0);
  for (int i = 0; i < 30; ++i)
    GetBlockField(grown + 1 + i, SEL_KIND);
  EXPECT_EQ(GetBlockField(b, 20), 10);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
