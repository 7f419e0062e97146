// The paged store: settings, eviction with the objects a block owns, and the ways
// the temporary files can fail.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "store/store_state.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace {

class PagedTest : public StoreTest {
 protected:
  // Touches `count` fresh blocks so that everything else leaves a cache of that size.
  void Flood(int count) {
    // Reading a field is what brings a spare into the cache. Up to 400 spares in a row are
    // distinct, so Flood(20) turns over a cache of twenty slots.
    for (int i = 0; i < count; ++i)
      GetBlockField(Spare(), SEL_KIND);
  }
  // The spares are allocated on first use and belong to the store open at that time. A test that
  // opens another store and floods again must clear spares_ and reset next_.
  BlockNum Spare() {
    if (spares_.empty())
      for (int i = 0; i < 400; ++i)
        spares_.push_back(AllocBlock());
    // next_ keeps counting and wraps through the modulo. Until it passes 400, the last n spares
    // touched are the n entries just before spares_[next_], which the eviction tests rely on.
    BlockNum b = spares_[next_++ % spares_.size()];
    return b;
  }
  // A node with a text, a picture with its bits, and a data buffer.
  BlockNum RichNode(const std::string& text) {
    BlockNum b = NewNode(RootStub(PAGE_LIST));
    GiveText(b, text);
    // The shape decides what the geometry slot means: a handle to a record here, but a plain
    // rectangle in a node such as the peek test's first one.
    SetBlockField(b, SEL_SHAPE, SHAPE_PICTURE);
    Handle pic = AllocHandle(sizeof(PictureRecord));
    MemBlock bits = MemAlloc(64, MEM_MOVABLE);
    std::memset(MemLock(bits), 0xAB, 64);
    MemUnlock(bits);
    // The address is taken after both allocations, because handle memory can move when it is
    // compacted.
    auto* p = static_cast<PictureRecord*>(HandleAddress(pic));
    p->metafile = bits;
    p->frame = Rect{1, 2, 30, 40};
    p->size = 82;
    SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(pic));
    // Six bytes without a terminator, so readers must go by the stored size.
    AttachBlockData(b, 6);
    std::memcpy(LockBlockData(b), "datum!", 6);
    UnlockBlockData(b);
    return b;
  }
  // Joins frame.right, the size of the bits and their first and last byte. For RichNode that gives
  // "40/64/171/171": Rect lists top, left, bottom, right, so 40 is the right edge, and 0xAB is
  // 171.
  static std::string PictureOf(BlockNum b) {
    auto h = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY));
    if (!IsLiveHandle(h)) return "<none>";
    auto* p = static_cast<PictureRecord*>(HandleAddress(h));
    if (!MemIsBlock(p->metafile)) return "<no bits>";
    auto* bits = static_cast<uint8_t*>(MemLock(p->metafile));
    std::string s = std::to_string(p->frame.right) + "/" + std::to_string(MemSize(p->metafile)) +
                    "/" + std::to_string(bits[0]) + "/" + std::to_string(bits[63]);
    MemUnlock(p->metafile);
    return s;
  }
  static std::string DataOf(BlockNum b) {
    uint8_t* d = LockBlockData(b);
    if (!d) return "<none>";
    // The bytes are copied before the unlock, since the address is good only while the buffer is
    // locked.
    std::string s(reinterpret_cast<char*>(d), BlockDataSize(b));
    UnlockBlockData(b);
    return s;
  }
  // Looks through the slots directly. Asking with GetBlockField would load the block and renew its
  // place in the eviction order, which would spoil the answer.
  static bool Cached(BlockNum b) {
    for (int i = 0; i < g_store.slotCount; ++i)
      if (g_store.slots[i].block == b) return true;
    return false;
  }
  // Gives a reference into the slot, whose contents change when another block takes it over, so
  // callers copy what they need before flooding. A block outside the cache yields a shared empty
  // entry, so tests read a field of the block first.
  static const HandleTableEntry& EntryOf(BlockNum b) {
    for (int i = 0; i < g_store.slotCount; ++i)
      if (g_store.slots[i].block == b) return g_store.slots[i].entry;
    static HandleTableEntry none{};
    return none;
  }

  std::vector<BlockNum> spares_;
  size_t next_ = 0;
};

TEST_F(PagedTest, CacheSizeAndStrMaxSettings) {
  // With CacheSize=0 the maximum follows StrMax, 96 by default and held between 32 and 585.
  // Otherwise the slots are cut down to a multiple of twenty and held between 20 and 320, so 159
  // gives 140 and 35 gives 20, with two buckets for each slot.
  struct {
    const char* settings;
    int16_t slots, buckets;
    int32_t maximum;
  } cases[] = {
      {"", 140, 280, 1024},
      {"CacheSize=0\n", 0, 0, 96},
      {"CacheSize=0\nStrMax=10\n", 0, 0, 32},
      {"CacheSize=0\nStrMax=2000\n", 0, 0, 585},
      {"CacheSize=35\n", 20, 40, 1024},
      {"CacheSize=5\n", 20, 40, 1024},
      {"CacheSize=-3\n", 20, 40, 1024},
      {"CacheSize=159\n", 140, 280, 1024},
      {"CacheSize=5000\n", 320, 640, 1024},
  };
  for (auto c : cases) {
    Open(c.settings);
    EXPECT_EQ(CacheSlotCount(), c.slots) << c.settings;
    EXPECT_EQ(IsPagedStore() ? g_store.bucketCount : 0, c.buckets) << c.settings;
    EXPECT_EQ(BlockMaximum(), c.maximum) << c.settings;
    // Closed on every pass so that the next Open reads its own settings.
    CloseObjectStore();
  }
}

TEST_F(PagedTest, EvictedBlocksComeBackWithTextPictureAndData) {
  Open("CacheSize=20\n");
  BlockNum b = RichNode("the quick brown fox");
  // Kept to show that the memory object itself was freed; the text that returns may have another
  // handle.
  auto oldText = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
  SetBlockField(b, 20, 777);
  Flood(20);
  // Without this the reads below could be answered from the cache and would prove nothing about
  // the files.
  ASSERT_FALSE(Cached(b));
  EXPECT_FALSE(IsLiveHandle(oldText)) << "swapped-out objects are freed";
  EXPECT_EQ(TextOf(b), "the quick brown fox");
  EXPECT_EQ(PictureOf(b), "40/64/171/171");
  EXPECT_EQ(DataOf(b), "datum!");
  EXPECT_EQ(GetBlockField(b, 20), 777);
  EXPECT_EQ(ParentOf(b), RootStub(PAGE_LIST));
  // And again, now rewritten in place.
  uint32_t textAt = EntryOf(b).textBuffer.offset;
  Flood(20);
  EXPECT_EQ(TextOf(b), "the quick brown fox");
  // The text has not changed size, so its second write must reuse the reserved place instead of
  // adding to the end of the file.
  EXPECT_EQ(EntryOf(b).textBuffer.offset, textAt);
  EXPECT_EQ(Shown(), "");
}

TEST_F(PagedTest, OnlyTheTwentyFirstBlockEvictsTheFirst) {
  Open("CacheSize=20\n");
  Flood(20);  // the cache is full of spares now
  // The oldest of the twenty spares just read, and so the next to leave.
  BlockNum first = spares_[next_ - 20];
  EXPECT_TRUE(Cached(first));
  GetBlockField(Spare(), SEL_KIND);
  EXPECT_FALSE(Cached(first)) << "the least recently used leaves first";
}

TEST_F(PagedTest, HitsRenewBlocksSoEvictionFollowsTheLastUseExactly) {
  Open("CacheSize=20\n");
  Flood(20);
  // Oldest first, so an index here is also the rank in the eviction order until the reads below
  // change it.
  std::vector<BlockNum> cached(spares_.begin() + static_cast<long>(next_) - 20,
                               spares_.begin() + static_cast<long>(next_));
  // Read again in another order: 7, then 0, then 3 are now the most recently used.
  for (int k : {7, 0, 3})
    GetBlockField(cached[static_cast<size_t>(k)], SEL_FLAGS);
  // A dropped block's slot is taken before any block is evicted.
  DropFromCache(cached[12]);
  // Takes the slot that block 12 gave up, so nothing else may leave.
  GetBlockField(Spare(), SEL_KIND);
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(Cached(cached[static_cast<size_t>(k)]), k != 12) << k;
  // The expected order is the sixteen untouched blocks from oldest to newest, then 7, 0 and 3 in
  // the order they were read again.
  std::vector<int> order;
  for (int k = 0; k < 20; ++k)
    if (k != 0 && k != 3 && k != 7 && k != 12) order.push_back(k);
  for (int k : {7, 0, 3})
    order.push_back(k);
  // Each pass loads one new spare and must push out exactly the next block in the order. The check
  // before the load catches a block that left too early.
  for (int k : order) {
    EXPECT_TRUE(Cached(cached[static_cast<size_t>(k)])) << k;
    GetBlockField(Spare(), SEL_KIND);
    EXPECT_FALSE(Cached(cached[static_cast<size_t>(k)])) << k << " leaves next";
  }
}

TEST_F(PagedTest, BlocksWhoseNumbersShareTheirLowBitsKeepTheirOwnRecords) {
  Open("CacheSize=20\n");
  std::vector<BlockNum> blocks;
  for (int i = 0; i < 600; ++i)
    blocks.push_back(AllocBlock());
  const BlockNum a = blocks[10];
  // The two numbers differ by RECENT_SLOTS, so a table of that many entries indexed by the low
  // bits would put both in the same entry. A lookup that did not compare the whole number would
  // return the other block's record.
  const auto b = std::find(blocks.begin(), blocks.end(), a + RECENT_SLOTS);
  ASSERT_NE(b, blocks.end());
  SetBlockField(a, 20, 111);
  SetBlockField(*b, 20, 222);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(GetBlockField(a, 20), 111);
    EXPECT_EQ(GetBlockField(*b, 20), 222);
    GetBlockField(blocks[500], SEL_FLAGS);  // neither is the last looked up
  }
  // Both records go out and come back, so the values below also show that each was stored under
  // its own number.
  Flood(20);
  EXPECT_EQ(GetBlockField(*b, 20), 222);
  EXPECT_EQ(GetBlockField(a, 20), 111);
}

TEST_F(PagedTest, PolygonHandlesSurviveEviction) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  SetBlockField(b, SEL_SHAPE, SHAPE_POLYGON);
  Handle outline = AllocHandle(10), vertices = AllocHandle(3);
  std::memcpy(HandleAddress(outline), "0123456789", 10);
  std::memcpy(HandleAddress(vertices), "xyz", 3);
  SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(outline));
  SetBlockField(b, SEL_GEOMETRY2, static_cast<int32_t>(vertices));
  Flood(20);
  // The handles are read again from the slots, because the reloaded objects need not have the old
  // values. What has to match is their size and bytes.
  auto a = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY));
  auto v = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY2));
  ASSERT_TRUE(IsLiveHandle(a) && IsLiveHandle(v));
  EXPECT_EQ(HandleSize(a), 10u);
  EXPECT_EQ(std::string(static_cast<char*>(HandleAddress(a)), 10), "0123456789");
  EXPECT_EQ(std::string(static_cast<char*>(HandleAddress(v)), 3), "xyz");
}

// A peek reads a record in or out of the cache as it is, says which memory objects
// are out, and brings nothing into the cache.
TEST_F(PagedTest, PeekingReadsRecordsWithoutCachingThem) {
  Open("CacheSize=20\n");
  BlockNum plain = NewNode(RootStub(PAGE_LIST));
  SetBlockField(plain, SEL_FLAGS, 0x1234);
  SetBlockRect(plain, Rect{-5, -6, 7, 8});
  BlockNum polygon = NewNode(RootStub(PAGE_LIST));
  SetBlockField(polygon, SEL_SHAPE, SHAPE_POLYGON);
  constexpr int16_t kCentreX = 14;  // a node's centre, kept in the record itself
  SetBlockField(polygon, kCentreX, 4321);
  SetBlockField(polygon, SEL_GEOMETRY, static_cast<int32_t>(AllocHandle(10)));
  BlockNum texted = NewNode(RootStub(PAGE_LIST));
  GiveText(texted, "words");

  StructureBlock cached;
  // The block is still in its slot here and owns no memory objects, so the record bit stands
  // alone.
  EXPECT_EQ(PeekBlockRecord(plain, &cached), PEEK_RECORD);
  EXPECT_EQ(cached.slots[SEL_FLAGS], 0x1234u);

  Flood(20);
  // The peeks below have to find their records outside the cache.
  ASSERT_FALSE(Cached(plain) || Cached(polygon) || Cached(texted));
  struct Case {
    BlockNum block;
    int16_t peeked;
  };
  for (Case c : {Case{plain, PEEK_RECORD}, Case{polygon, PEEK_RECORD | PEEK_SHAPE_OUT},
                 Case{texted, PEEK_RECORD | PEEK_TEXT_OUT}}) {
    StructureBlock peeked;
    EXPECT_EQ(PeekBlockRecord(c.block, &peeked), c.peeked);
    // Checked before the links are compared, because BlockAddress on the line after next does
    // bring the block in.
    EXPECT_FALSE(Cached(c.block));
    EXPECT_EQ(peeked.slots[SEL_KIND], static_cast<uint32_t>(KIND_NODE));
    EXPECT_EQ(peeked.slots[0], BlockAddress(c.block)->slots[0]);  // the links
  }
  StructureBlock r;
  PeekBlockRecord(polygon, &r);
  EXPECT_EQ(static_cast<int32_t>(r.slots[kCentreX]), 4321);
  PeekBlockRecord(plain, &r);
  Rect rect;
  // The rectangle lies across the slots from SEL_GEOMETRY on, in the order top, left, bottom,
  // right, so {-5, -6, 7, 8} has left -6 and bottom 7.
  std::memcpy(&rect, &r.slots[SEL_GEOMETRY], sizeof rect);
  EXPECT_EQ(rect.left, -6);
  EXPECT_EQ(rect.bottom, 7);
  // Block numbers run from 1 to BlockMaximum() - 1; zero and the maximum itself get no bits back.
  EXPECT_EQ(PeekBlockRecord(0, &r), 0);
  EXPECT_EQ(PeekBlockRecord(BlockMaximum(), &r), 0);
}

// Pinning keeps memory objects alive, not the block's slot: the block may leave the cache while
// its handles stay valid. When it returns it must take up the same handles, so that edits made
// meanwhile are not replaced by a stored copy.
TEST_F(PagedTest, PinnedBlockAndPinnedHandlesStayInMemory) {
  Open("CacheSize=20\n");
  BlockNum edited = NewNode(RootStub(PAGE_LIST));
  Handle editedText = GiveText(edited, "being edited");
  BlockNum held = NewNode(RootStub(PAGE_LIST));
  Handle heldText = GiveText(held, "held across calls");
  SetPinnedBlock(edited);
  PinHandle(heldText);
  Flood(25);
  EXPECT_FALSE(Cached(edited));
  EXPECT_TRUE(IsLiveHandle(editedText));
  EXPECT_TRUE(IsLiveHandle(heldText));
  // Edit both while their blocks are out of the cache.
  static_cast<char*>(HandleAddress(static_cast<TextRecord*>(HandleAddress(editedText))->text))[0] =
      'B';
  // The same handle value shows that the live text was taken up again and not loaded anew.
  EXPECT_EQ(GetBlockField(edited, SEL_TEXT), static_cast<int32_t>(editedText));
  EXPECT_EQ(TextOf(edited), "Being edited");
  EXPECT_EQ(GetBlockField(held, SEL_TEXT), static_cast<int32_t>(heldText));

  // Unpinned again, the live text is what goes out and comes back, not an old copy.
  SetPinnedBlock(0);
  UnpinHandle(heldText);
  // With the pins gone the edited text is written and freed, so the reads below come from the
  // file.
  Flood(25);
  EXPECT_EQ(TextOf(edited), "Being edited");
  EXPECT_EQ(TextOf(held), "held across calls");
}

TEST_F(PagedTest, ObjectsFreedInTheCacheDoNotComeBackFromOldCopies) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  GiveText(b, "old");
  Flood(20);
  ASSERT_EQ(TextOf(b), "old");  // back in, with its stored copy on file
  Handle t = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
  // The inner buffer goes first, because its handle is found through the text record.
  FreeHandle(static_cast<TextRecord*>(HandleAddress(t))->text);
  FreeHandle(t);
  // The empty slot is what tells the store that the text is gone. The copy on file still exists,
  // and writing the block out must forget it.
  SetBlockField(b, SEL_TEXT, 0);
  Flood(20);
  EXPECT_EQ(TextOf(b), "<none>");
}

TEST_F(PagedTest, AFreedNumberComesBackAsAZeroedBlock) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  GiveText(b, "gone");
  SetBlockField(b, 15, 1234);
  Flood(20);
  GetBlockField(b, SEL_KIND);  // b is the last lookup now
  ASSERT_TRUE(DestroyBlock(b));
  // Take every number up to and including b again.
  BlockNum again = 0;
  // Freed numbers come back in an order the test does not assume, so it allocates until b turns
  // up. Zero means the store has run out and ends the loop as a failure.
  while ((again = AllocBlock()) != b)
    ASSERT_NE(again, 0);
  EXPECT_EQ(GetBlockField(b, 15), 0);
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), 0);
  SetBlockField(b, SEL_KIND, KIND_NODE);
  Flood(20);
  EXPECT_EQ(TextOf(b), "<none>") << "nothing of the old block is read back";
}

TEST_F(PagedTest, TextsGrowInPlaceWithinTheSlack) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  GiveText(b, std::string(100, 'a'));
  Flood(20);
  // Loads b again, since EntryOf finds entries of cached blocks only.
  GetBlockField(b, SEL_KIND);
  StoredObject first = EntryOf(b).textBuffer;
  // 100 bytes reserve 150, which leaves fifty bytes of slack.
  EXPECT_EQ(first.capacity, 150u);

  // Enlarges the text buffer through its handle and brings the record's length into line with it.
  // The block must be readable, because its text handle is looked up on each call.
  auto grow = [&](size_t by) {
    auto t = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
    Handle buffer = static_cast<TextRecord*>(HandleAddress(t))->text;
    ASSERT_TRUE(ResizeHandle(buffer, HandleSize(buffer) + static_cast<uint32_t>(by)));
    // Resizing may compact, so the record is read through its handle again.
    static_cast<TextRecord*>(HandleAddress(t))->length = static_cast<int16_t>(HandleSize(buffer));
  };
  grow(30);
  Flood(20);
  GetBlockField(b, SEL_KIND);
  EXPECT_EQ(EntryOf(b).textBuffer.offset, first.offset) << "130 bytes fit the 150 reserved";
  // The second step takes the text from 130 to 160 bytes, ten more than its place holds.
  grow(30);
  Flood(20);
  // The 60 added bytes read as zeros: the replace call turns positions 100 to 159 of the expected
  // string into them.
  EXPECT_EQ(TextOf(b), std::string(160, 'a').replace(100, 60, 60, '\0'));
  EXPECT_GT(EntryOf(b).textBuffer.offset, first.offset) << "160 bytes move to the end";
  EXPECT_EQ(EntryOf(b).textBuffer.capacity, 210u);
}

TEST_F(PagedTest, AFailedWriteKeepsTheObjectInMemory) {
  Open("CacheSize=20\n");
  BlockNum b = RichNode("precious");
  Flood(20);
  ASSERT_EQ(TextOf(b), "precious");  // stored once already: a stale copy exists
  auto text = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
  // Changed in memory after it was stored, so "Precious" and "precious" tell the live text from
  // the copy on file.
  static_cast<char*>(HandleAddress(static_cast<TextRecord*>(HandleAddress(text))->text))[0] = 'P';
  // A count of -1 makes the writes fail until the count is set back to 0; a positive count fails
  // that many.
  FailTempFileWrites("HAN", -1);
  Flood(40);
  EXPECT_TRUE(IsLiveHandle(text)) << "not freed";
  EXPECT_EQ(Shown(),
            "Alert: Critical Error: Out of temporary disk space.\nIncrease space on temp drive.|")
      << "shown once while the writes keep failing";
  FailTempFileWrites("HAN", 0);
  EXPECT_EQ(TextOf(b), "Precious") << "the edited text, not the stale copy on file";
  EXPECT_EQ(PictureOf(b), "40/64/171/171");
  EXPECT_EQ(DataOf(b), "datum!");
  Flood(20);
  EXPECT_EQ(TextOf(b), "Precious") << "written out properly once the disk has room";
}

// A record that cannot be read reads as zeros, and those zeros never reach the file:
// once the file reads again, the block is as it was (it was lost before, written over
// by the zeros when its slot was taken).
TEST_F(PagedTest, AnUnreadableRecordReadsAsZerosAndIsKeptOnFile) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  SetBlockField(b, 20, 55);
  GiveText(b, "kept");
  Flood(20);
  // The starting count is taken before reads begin to fail, so that the increase can be put down
  // to them.
  const uint32_t failures = StoreReadFailures();
  FailTempFileReads("SEB", -1);
  EXPECT_EQ(GetBlockField(b, 20), 0) << "an unreadable record reads as zeros";
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), 0);
  SetBlockField(b, 20, 77);  // goes nowhere: the block is not in the cache
  EXPECT_EQ(GetBlockField(b, 20), 0);
  EXPECT_GT(StoreReadFailures(), failures) << "every failed read is counted";
  Flood(45);
  FailTempFileReads("SEB", 0);
  // More loads than there are slots, so zeros held for b in a slot would have to be written out
  // before the check.
  Flood(25);
  EXPECT_EQ(GetBlockField(b, 20), 55) << "the record on file is intact";
  EXPECT_EQ(TextOf(b), "kept");
  EXPECT_EQ(Shown(),
            "Alert: Critical Error: Out of temporary disk space.\nIncrease space on temp drive.|")
      << "reported once";
}

TEST_F(PagedTest, ObjectsThatCouldNotBeBroughtInReturnLater) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  GiveText(b, "patience");
  Flood(20);
  // One failed allocation is enough: the record comes in, but its text has nowhere to go.
  MemFailNextAllocs(1);
  EXPECT_EQ(GetBlockField(b, SEL_TEXT), 0) << "used without its text";
  EXPECT_EQ(
      Shown(),
      "Alert: Critical Error: Unable to allocate handles.\nReduce CacheSize setting in WIN.INI|");
  // The block leaves with an empty text slot that was never cleared on purpose, so its stored copy
  // must survive this write-out. Compare the test of objects freed in the cache, where the copy
  // must not come back.
  Flood(20);
  EXPECT_EQ(TextOf(b), "patience");
}

TEST_F(PagedTest, AKeptDataCopyDoesNotReturnOnceTheBufferIsDetached) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  AttachBlockData(b, 6);
  Flood(20);
  MemFailNextAllocs(1);
  ASSERT_EQ(GetBlockData(b), 0) << "used without its buffer; the stored copy is kept";
  // Detaching has to drop the copy on file as well, although there is no buffer in memory to free.
  DetachBlockData(b);
  Flood(20);
  EXPECT_EQ(GetBlockField(b, SEL_DATA), 0) << "no buffer without FLAG_HAS_DATA";
  EXPECT_EQ(GetBlockData(b), 0);
}

TEST_F(PagedTest, LowTempSpaceIsWarnedOnceAndLargeDisksAreNotLow) {
  Open("CacheSize=20\nReqdTempSpace=100\n");
  SetTempFreeSpaceOverride(5ull * 1024 * 1024 * 1024);  // 5 GB: 32-bit products would wrap
  std::vector<BlockNum> texts;
  // Thirty texts outgrow the twenty slots, so some are written out even before the flood.
  for (int i = 0; i < 30; ++i) {
    texts.push_back(NewNode(RootStub(PAGE_LIST)));
    GiveText(texts.back(), "t");
  }
  Flood(60);
  EXPECT_EQ(Shown(), "");
  // The setting counts kilobytes, so this is one byte less than the 100 asked for.
  SetTempFreeSpaceOverride(100 * 1024 - 1);
  for (BlockNum b : texts)
    GetBlockField(b, SEL_KIND);
  Flood(60);
  // A second round of loading and evicting while space is still low, to show that the warning is
  // not repeated.
  for (BlockNum b : texts)
    GetBlockField(b, SEL_KIND);
  Flood(60);
  EXPECT_EQ(Shown(),
            "Alert: Temp Space is Low!\nSave File Now!\nExit program and increase space on temp "
            "drive.|");
}

TEST_F(PagedTest, ReqdTempSpaceNeitherWrapsNorTurnsNegativeIntoHuge) {
  // 4194304 kilobytes are exactly 2^32 bytes, which would wrap to 0 in 32 bits and never warn. The
  // last row has exactly the space it asks for, and that is not low.
  struct {
    const char* setting;
    uint64_t freeBytes;
    bool warned;
  } cases[] = {
      {"ReqdTempSpace=-1\n", 1024 * 1024, false},                // asks for nothing
      {"ReqdTempSpace=4194304\n", 1024ull * 1024 * 1024, true},  // 4 GB wanted, 1 GB free
      {"ReqdTempSpace=100\n", 100 * 1024, false},
  };
  for (auto c : cases) {
    Open(std::string("CacheSize=20\n") + c.setting);
    SetTempFreeSpaceOverride(c.freeBytes);
    for (int i = 0; i < 45; ++i)
      GiveText(NewNode(RootStub(PAGE_LIST)), "t");
    Flood(100);
    EXPECT_EQ(Shown().find("Temp Space is Low!") != std::string::npos, c.warned) << c.setting;
    CloseObjectStore();
    SetTempFreeSpaceOverride(UINT64_MAX);
    // The spares are numbers of the store just closed; the next pass needs blocks allocated in its
    // own.
    spares_.clear();
    next_ = 0;
  }
}

// A reset keeps the files (making them anew stalled on a busy disk) but empties
// them: every record, table entry and object of the old diagram is gone.
TEST_F(PagedTest, TempFilesLiveInTmpAreEmptiedOnResetAndDeletedOnClose) {
  TempDir tmp;
  tmp_.Set(tmp.path());
  Open("CacheSize=20\n");
  // Sorted because a directory is listed in no fixed order. The tests below count on HAN, SEB and
  // TAB coming in that order.
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(tmp.path()))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto files = names();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].substr(0, 4), "~HAN");
  EXPECT_EQ(files[1].substr(0, 4), "~SEB");
  EXPECT_EQ(files[2].substr(0, 4), "~TAB");
  // For each of the 1024 block numbers there is a record of 112 bytes here and an entry of 72
  // bytes in the table file. The record file is one byte longer.
  EXPECT_EQ(fs::file_size(tmp / files[1]), 1024u * 112 + 1);
  EXPECT_EQ(fs::file_size(tmp / files[2]), 1024u * 72);
  std::vector<BlockNum> old;
  // 1100 nodes pass the first maximum of 1024, and one growth step of 256 brings the files to 1280
  // numbers.
  for (int i = 0; i < 1100; ++i) {  // beyond the first maximum: the files grow
    BlockNum b = NewNode(RootStub(PAGE_LIST));
    SetBlockField(b, 20, 7);
    if (i % 50 == 0) GiveText(b, "old");
    old.push_back(b);
  }
  ASSERT_TRUE(InitObjectStore());
  EXPECT_EQ(names(), files) << "kept";
  EXPECT_EQ(fs::file_size(tmp / files[2]), 1280u * 72) << "not cut back to the first maximum";
  ASSERT_TRUE(MakeRootStubs());
  // Takes the numbers again, so that the reads below see blocks in use and not free ones.
  for (int i = 0; i < 1100; ++i)
    AllocBlock();
  for (BlockNum b : old) {
    ASSERT_EQ(GetBlockField(b, 20), 0) << b;
    ASSERT_EQ(GetBlockField(b, SEL_TEXT), 0) << b;
  }
  EXPECT_EQ(Shown(), "");
  CloseObjectStore();
  EXPECT_TRUE(names().empty());
  CloseObjectStore();  // a second close does nothing
}

TEST_F(PagedTest, UncreatableFilesFallBackToTheMemoryMode) {
  struct {
    const char* failing;
    const char* caption;
  } cases[] = {{"SEB", "SEB Init"}, {"HAN", "Handle Init"}, {"TAB", "Handle Table Init"}};
  for (auto c : cases) {
    TempDir tmp;
    tmp_.Set(tmp.path());
    ClearShownMessageBoxes();
    FailTempFileWrites(c.failing, 1);
    // No CacheSize is given, so the store first tries the paged mode. StrMax has no say there, and
    // a maximum of 40 shows that the memory mode took over with its own setting.
    WriteFile(drive_ / "WINDOWS/WIN.INI", "[Zozadi]\r\nStrMax=40\r\n");
    ASSERT_TRUE(OpenObjectStore());
    EXPECT_FALSE(IsPagedStore());
    EXPECT_EQ(BlockMaximum(), 40);
    EXPECT_EQ(Shown(), std::string(c.caption) + ": No Room for temp file|");
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the files made are deleted again";
    CloseObjectStore();
    tmp_.Set(nullptr);
  }
}

TEST_F(PagedTest, RefusedGrowthShowsItsBoxAndAllocationFails) {
  Open("CacheSize=20\n");
  while (CountFreeBlocks() > 0)
    AllocBlock();
  // A single failure: the first growth is refused and the second goes through.
  FailTempFileWrites("SEB", 1);
  EXPECT_EQ(AllocBlock(), 0);
  EXPECT_EQ(Shown(), "SEB Cache: No Room to grow temp file|");
  EXPECT_EQ(BlockMaximum(), 1024);
  // The old numbers end at 1023, so the first new one is 1024.
  EXPECT_EQ(AllocBlock(), 1024) << "growth works again once the disk has room";
}

TEST_F(PagedTest, DropFromCacheIgnoresNumbersOutsideTheStore) {
  Open("CacheSize=140\n");  // 7 buckets, so a negative number would pick a bucket before them
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  SetBlockField(b, 20, 5);
  // Each of these lies outside 1 to BlockMaximum() - 1, at or beyond one of its ends.
  for (BlockNum n : {-5, -1, 0, BlockMaximum(), 99999})
    DropFromCache(n);
  EXPECT_EQ(GetBlockField(b, 20), 5);
  EXPECT_EQ(Shown(), "");
}

TEST_F(PagedTest, AlertsWaitUntilTheBlockIsInTheCache) {
  Open("CacheSize=20\n");
  BlockNum b = NewNode(RootStub(PAGE_LIST));
  GiveText(b, "t");
  SetBlockField(b, 20, 99);
  Flood(20);
  // Both are static because the handler captures nothing and can reach them in no other way.
  static BlockNum seenWhileShown;
  static BlockNum probe;
  probe = b;
  // An alert handler that reads blocks, as a repainting window would.
  SetStoreAlertHandler([](const char*) {
    // Thirty reads turn over the twenty slots while BlockAddress is still at work, so a slot
    // chosen before the alert could now belong to another block.
    for (int i = 0; i < 30; ++i)
      GetBlockField(probe + 1 + i, SEL_KIND);
    seenWhileShown = GetBlockField(probe, 20);
  });
  // The failed allocation for the text is what raises the alert during the next call.
  MemFailNextAllocs(1);
  StructureBlock* r = BlockAddress(b);
  // The handler read the real value, so the record was complete before the alert was shown.
  EXPECT_EQ(seenWhileShown, 99);
  EXPECT_EQ(r->slots[20], 99u) << "the address handed back is still the block's";
}

}  // namespace
