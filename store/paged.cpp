// The paged store: records in a temporary file behind a cache of slots, with hash
// chains linked by slot index and a use clock. Also the memory mode's single array.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "platform/profile.h"
#include "store/cache_use.h"
#include "store/store_state.h"

namespace {

ObjectStore& S() {
  return g_store;
}

CacheSlot& Slot(int16_t i) {
  return S().slots[i];
}

// --- Hash chains and use (the use clock is in cache_use.h) --------------------------

int16_t Bucket(BlockNum block) {
  return static_cast<int16_t>(block % S().bucketCount);
}

// The chain head is found through slot.block, so this must run while the slot still carries the
// number it was chained under. Changing the number first would alter the wrong chain.
void UnlinkChain(int16_t i) {
  CacheSlot& slot = Slot(i);
  if (slot.prevInChain != SLOT_NONE) {
    Slot(slot.prevInChain).nextInChain = slot.nextInChain;
  } else {
    S().buckets[Bucket(slot.block)] = slot.nextInChain;
  }
  if (slot.nextInChain != SLOT_NONE) Slot(slot.nextInChain).prevInChain = slot.prevInChain;
  slot.prevInChain = slot.nextInChain = SLOT_NONE;
}

// Takes the number as an argument because PagedLookup links the slot before it stores the new
// number in slot.block.
void PushChain(int16_t i, BlockNum block) {
  int16_t b = Bucket(block);
  CacheSlot& slot = Slot(i);
  slot.prevInChain = SLOT_NONE;
  slot.nextInChain = S().buckets[b];
  if (slot.nextInChain != SLOT_NONE) Slot(slot.nextInChain).prevInChain = i;
  S().buckets[b] = i;
}

int16_t FindSlot(BlockNum block) {
  const int16_t recent = RecentSlot(block);
  if (recent != SLOT_NONE && Slot(recent).block == block) return recent;
  for (int16_t i = S().buckets[Bucket(block)]; i != SLOT_NONE; i = Slot(i).nextInChain)
    if (Slot(i).block == block) return i;
  return SLOT_NONE;
}

constexpr uint64_t kNoEntry = UINT64_MAX;

// Gives a slot in use its live entry in the use order, with its stamp now. When the
// order holds many dropped entries, it is made again from the slots in use (those at
// and above freeSlots), one entry each.
void Order(int16_t i) {
  ObjectStore& s = S();
  auto& order = s.useOrder;
  if (order.size() > 2 * static_cast<size_t>(s.slotCount) + 16) {
    order.clear();
    for (int16_t k = s.freeSlots; k < s.slotCount; ++k)
      if (k != i && s.orderedStamp[k] != kNoEntry) {
        s.orderedStamp[k] = s.lastUse[k];
        order.push_back({s.lastUse[k], k});
      }
    std::make_heap(order.begin(), order.end(), std::greater<>());
  }
  s.orderedStamp[i] = s.lastUse[i];
  order.push_back({s.lastUse[i], i});
  std::push_heap(order.begin(), order.end(), std::greater<>());
}

// The slot whose last use lies furthest back (when every slot is taken); the lowest
// such slot on a tie, as a scan would give. Its entry leaves the order.
int16_t LeastRecentlyUsed() {
  ObjectStore& s = S();
  auto& order = s.useOrder;
  while (!order.empty()) {
    std::pop_heap(order.begin(), order.end(), std::greater<>());
    const auto [stamp, i] = order.back();
    order.pop_back();
    if (stamp != s.orderedStamp[i]) continue;  // no longer the slot's entry
    if (stamp == s.lastUse[i]) {
      s.orderedStamp[i] = kNoEntry;
      return i;
    }
    Order(i);  // used since it was ordered
  }
  const std::vector<uint64_t>& use = s.lastUse;
  return static_cast<int16_t>(std::min_element(use.begin(), use.end()) - use.begin());
}

StructureBlock* UseSlot(int16_t i, BlockNum block) {
  MarkUsed(i);
  RecentSlot(block) = i;
  S().lastBlock = block;
  S().lastRecord = &Slot(i).record;
  return S().lastRecord;
}

void EmptyCache() {
  ObjectStore& s = S();
  s.freeSlots = s.slotCount;
  s.useClock = 0;
  s.lastUse.assign(static_cast<size_t>(s.slotCount), 0);
  s.useOrder.clear();
  s.orderedStamp.assign(static_cast<size_t>(s.slotCount), kNoEntry);
  s.lastBlock = -1;
  s.lastRecord = nullptr;
  std::memset(s.slots, 0, sizeof(CacheSlot) * s.slotCount);
  for (int16_t b = 0; b < s.bucketCount; ++b)
    s.buckets[b] = SLOT_NONE;
  std::fill(std::begin(s.recentSlots), std::end(s.recentSlots), SLOT_NONE);
  s.restoreFailed.assign(s.slotCount, 0);
  s.asStored.assign(s.slotCount, StructureBlock{});
  s.storedKnown.assign(s.slotCount, 0);
}

// --- Files -----------------------------------------------------------------------

void DeleteFiles() {
  DeleteCachedFile(&S().records);
  DeleteCachedFile(&S().handleData);
  DeleteCachedFile(&S().handleTable);
}

// Creates one file of `size` bytes by writing its last byte, with the disk space
// for all of it reserved, so that writing a record back cannot fail later for lack
// of room.
bool CreateFile(const char* prefix, CachedFile* f, uint64_t size) {
  if (!CreateTempFile(prefix, &f->file)) return false;
  static const uint8_t zero = 0;
  if (TempFileWrite(f->file, size - 1, &zero, 1) && TempFileReserve(f->file, size)) {
    StartCachedFile(f, size);
    f->reserved = size;
    return true;
  }
  DeleteCachedFile(f);
  return false;
}

// Makes the three files or none: the caption tells which one failed, and a failure deletes those
// already made. The message is only queued, so the caller has to flush it.
bool CreateFiles(int32_t maximum) {
  ObjectStore& s = S();
  const char* caption = nullptr;
  if (!CreateFile("SEB", &s.records, static_cast<uint64_t>(maximum) * BLOCK_SIZE)) {
    caption = "SEB Init";
  } else if (!CreateFile("HAN", &s.handleData, 1)) {
    caption = "Handle Init";
  } else if (!CreateFile("TAB", &s.handleTable, static_cast<uint64_t>(maximum) * 72)) {
    caption = "Handle Table Init";
  }
  if (!caption) {
    s.handleDataEnd = 1;  // offset 0 means "nothing stored"
    s.spaceCheckedAtEnd = 0;
    return true;
  }
  QueueStoreBox("No Room for temp file", caption);
  DeleteFiles();
  return false;
}

bool SetUpPagedStore(int32_t maximum, int16_t slots) {
  ObjectStore& s = S();
  s.maximum = maximum;
  s.slotCount = slots;
  s.freeSlots = slots;
  // Twice as many chains as slots: a lookup compares one or two slots, also on the
  // misses of a walk over a page larger than the cache.
  s.bucketCount = static_cast<int16_t>(slots * 2);
  if (!CreateFiles(maximum)) return false;
  s.slots = static_cast<CacheSlot*>(AllocFixed(sizeof(CacheSlot) * slots));
  if (!s.slots) {
    DeleteFiles();
    return false;
  }
  s.buckets = static_cast<int16_t*>(AllocFixed(sizeof(int16_t) * s.bucketCount));
  if (!s.buckets) {
    DeleteFiles();
    FreeFixed(s.slots);
    s.slots = nullptr;
    return false;
  }
  EmptyCache();
  return true;
}

}  // namespace

bool IsInCache(BlockNum block) {
  return FindSlot(block) != SLOT_NONE;
}

// --- Record file I/O -----------------------------------------------------------------

void ReportRecordFileError() {
  // One message per opening: OpenObjectStore clears the flag, and later failures stay silent until
  // then.
  if (S().recordErrorReported) return;
  S().recordErrorReported = true;
  QueueStoreAlert("Critical Error: Out of temporary disk space.\nIncrease space on temp drive.");
}

StructureBlock* PagedLookup(BlockNum block) {
  ObjectStore& s = S();
  int16_t i = FindSlot(block);
  if (i != SLOT_NONE) return UseSlot(i, block);

  ++s.lookupDepth;
  if (s.freeSlots > 0) {
    i = --s.freeSlots;
  } else {
    i = LeastRecentlyUsed();
    CacheSlot& old = Slot(i);
    if (old.block != 0) {
      SwapOut(i);
      const bool unchanged =
          s.storedKnown[i] && std::memcmp(&old.record, &s.asStored[i], BLOCK_SIZE) == 0;
      if (!unchanged && !CachedWrite(&s.records, static_cast<uint64_t>(old.block) * BLOCK_SIZE,
                                     &old.record, BLOCK_SIZE))
        ReportRecordFileError();
      UnlinkChain(i);
    }
  }
  CacheSlot& slot = Slot(i);
  if (!CachedRead(&s.records, static_cast<uint64_t>(block) * BLOCK_SIZE, &slot.record,
                  BLOCK_SIZE)) {
    // The block does not come in: a record of zeros in the cache would be written
    // over the good one on file when it left. The slot stays empty, to be taken
    // first; the caller gets zeros that belong to no block, and every later look
    // at the block tries the file again.
    ++s.readFailures;
    ReportRecordFileError();
    s.storedKnown[i] = 0;
    slot.block = 0;
    s.lastUse[static_cast<size_t>(i)] = 0;
    Order(i);
    s.lastBlock = -1;
    s.lastRecord = nullptr;
    s.unreadRecord = StructureBlock{};
    --s.lookupDepth;
    return &s.unreadRecord;
  }
  PushChain(i, block);
  MarkUsed(i);
  Order(i);
  RecentSlot(block) = i;
  s.asStored[i] = slot.record;
  s.storedKnown[i] = 1;
  slot.block = block;
  s.restoreFailed[i] = 0;
  s.lastBlock = block;
  s.lastRecord = &slot.record;
  SwapIn(i);
  --s.lookupDepth;
  return s.lastRecord;
}

// --- Opening, resetting, growing, closing ---------------------------------------------

int16_t OpenObjectStore() {
  ObjectStore& s = S();
  if (s.open) return 1;
  // Kilobytes; a negative value asks for nothing, and large ones must not wrap.
  int32_t reqd = ReadProfileInt("Zozadi", "ReqdTempSpace", 50);
  s.reqdTempSpace = static_cast<uint64_t>(reqd > 0 ? reqd : 0) * 1024;
  s.spaceWarned = s.recordErrorReported = false;
  int32_t cache = ReadProfileInt("Zozadi", "CacheSize", CACHE_SIZE_DEFAULT);
  // A CacheSize of 0 chooses the memory mode outright; a negative one is raised to the minimum.
  if (cache != 0) {
    if (cache < CACHE_SIZE_MIN) cache = CACHE_SIZE_MIN;
    if (cache > CACHE_SIZE_MAX) cache = CACHE_SIZE_MAX;
    // Rounds down to a multiple of 20, so 333, if within the limits, becomes 320.
    cache -= cache % 20;
    if (SetUpPagedStore(PAGED_START_MAXIMUM, static_cast<int16_t>(cache))) {
      s.paged = true;
      s.open = true;
      FlushStoreAlerts();
      return 1;
    }
  }
  s.paged = false;
  int32_t records = ReadProfileInt("Zozadi", "StrMax", STR_MAX_DEFAULT);
  if (records < STR_MAX_MIN) records = STR_MAX_MIN;
  if (records > STR_MAX_MAX) records = STR_MAX_MAX;
  // Reached by choice or after the paged set-up failed; messages queued by that failure are shown
  // by the flush below. If this allocation fails too, the store stays closed.
  s.memory = static_cast<StructureBlock*>(AllocFixed(sizeof(StructureBlock) * records));
  FlushStoreAlerts();
  if (!s.memory) return 0;
  // InitObjectStore takes its maximum from strMax each time it resets the memory mode.
  s.strMax = records;
  s.maximum = records;
  s.open = true;
  return 1;
}

namespace {

// Empties the files for a new diagram, keeping them: every record and table entry
// reads as zeros again and the handle data starts anew. Deleting and making them
// anew had the file system free and allocate all their room again, and closing a
// deleted file of some megabytes stalled for many milliseconds on a busy disk.
bool ReuseFiles() {
  ObjectStore& s = S();
  if (!s.records.open || !s.handleData.open || !s.handleTable.open) return false;
  if (!CachedZeroAll(&s.records) || !CachedZeroAll(&s.handleTable)) return false;
  s.handleDataEnd = 1;  // what lies beyond is never read: no entry names it
  s.spaceCheckedAtEnd = 0;
  return true;
}

}  // namespace

int16_t ResetPagedStore(int32_t maximum) {
  ObjectStore& s = S();
  if (!s.paged) return 1;
  EmptyCache();
  const bool reused = ReuseFiles();
  bool made = reused;
  if (!reused) {
    DeleteFiles();
    made = CreateFiles(PAGED_START_MAXIMUM);
  }
  // Kept files hold zeros in every entry of the table already.
  int16_t ok = made && GrowPagedStore(maximum, reused ? 0 : 1);
  FlushStoreAlerts();
  return ok;
}

int16_t GrowPagedStore(int32_t maximum, int16_t rewriteTable) {
  ObjectStore& s = S();
  if (!s.paged || maximum <= 0 || maximum > BLOCK_LIMIT) return 0;
  static const uint8_t zero = 0;
  uint64_t recordBytes = static_cast<uint64_t>(maximum) * BLOCK_SIZE;
  if (!CachedWriteThrough(&s.records, recordBytes, &zero, 1) ||
      !CachedReserve(&s.records, recordBytes + 1)) {
    QueueStoreBox("No Room to grow temp file", "SEB Cache");
    return 0;
  }
  bool ok;
  if (rewriteTable) {
    static const uint8_t zeros[72 * 64] = {};
    ok = true;
    for (int32_t done = 0; ok && done < maximum; done += 64) {
      int32_t n = maximum - done < 64 ? maximum - done : 64;
      ok = CachedWriteThrough(&s.handleTable, static_cast<uint64_t>(done) * 72, zeros,
                              static_cast<uint32_t>(n) * 72);
    }
  } else {
    // A kept file may be longer already; beyond its end, new entries read as zeros.
    const uint64_t tableBytes = static_cast<uint64_t>(maximum) * 72;
    ok = s.handleTable.length >= tableBytes || CachedSetLength(&s.handleTable, tableBytes);
  }
  ok = ok && CachedReserve(&s.handleTable, static_cast<uint64_t>(maximum) * 72);
  if (!ok) {
    QueueStoreBox("No Room to grow temp file", "Handle Table Cache");
    return 0;
  }
  return 1;
}

// Copies a record without taking a slot, changing the use order or swapping anything in, so
// looking at many blocks does not push others out of the cache. A number outside the store gives a
// zeroed record and 0.
int16_t PeekBlockRecord(BlockNum block, StructureBlock* record) {
  ObjectStore& s = S();
  if (block <= 0 || block >= s.maximum) {
    *record = {};
    return 0;
  }
  if (!s.paged) {
    *record = *BlockAddress(block);
    return PEEK_RECORD;
  }
  const int16_t i = FindSlot(block);
  if (i != SLOT_NONE) {
    *record = Slot(i).record;
    return PEEK_RECORD;
  }
  // Out of the cache, the paging file holds the record as it is; the handle table
  // says whether any of its memory objects went out with it.
  HandleTableEntry e;
  // The table is written elsewhere in steps of 72 bytes, so sizeof e has to be 72 for this offset
  // to reach the right entry.
  if (!CachedRead(&s.records, static_cast<uint64_t>(block) * BLOCK_SIZE, record, BLOCK_SIZE) ||
      !CachedRead(&s.handleTable, static_cast<uint64_t>(block) * sizeof e, &e, sizeof e)) {
    *record = *BlockAddress(block);  // the usual way, which reports what failed
    return PEEK_RECORD;
  }
  int16_t result = PEEK_RECORD;
  // Offset 0 means nothing is stored, because the handle data starts at 1. The flags add up: a
  // stored textBuffer and data give PEEK_RECORD with both PEEK_TEXT_OUT and PEEK_DATA_OUT.
  if (e.textRecord.offset || e.textBuffer.offset) result |= PEEK_TEXT_OUT;
  if (e.shapeA.offset || e.pictureBits.offset || e.shapeB.offset) result |= PEEK_SHAPE_OUT;
  if (e.data.offset) result |= PEEK_DATA_OUT;
  return result;
}

int16_t ReadAllLinks(std::vector<BlockLinks>* links) {
  ObjectStore& s = S();
  links->assign(static_cast<size_t>(std::max(s.maximum, 0)), BlockLinks{0, 0});
  if (!s.paged) {
    for (BlockNum b = 1; b < s.maximum && s.memory; ++b)
      (*links)[b] = {s.memory[b].slots[0], s.memory[b].slots[1]};
    return 1;
  }
  // The records file a window's worth at a time; the cache holds the newer records.
  constexpr BlockNum kPerRead = FILE_WINDOW_BYTES / BLOCK_SIZE;
  std::vector<StructureBlock> records(kPerRead);
  for (BlockNum first = 1; first < s.maximum; first += kPerRead) {
    const BlockNum n = std::min(kPerRead, s.maximum - first);
    if (!CachedRead(&s.records, static_cast<uint64_t>(first) * BLOCK_SIZE, records.data(),
                    static_cast<uint32_t>(n) * BLOCK_SIZE))
      return 0;
    for (BlockNum k = 0; k < n; ++k)
      (*links)[first + k] = {records[k].slots[0], records[k].slots[1]};
  }
  for (int16_t i = 0; i < s.slotCount; ++i) {
    const CacheSlot& slot = Slot(i);
    if (slot.block > 0 && slot.block < s.maximum)
      (*links)[slot.block] = {slot.record.slots[0], slot.record.slots[1]};
  }
  return 1;
}

void DropFromCache(BlockNum block) {
  ObjectStore& s = S();
  // Numbers outside the store were never cached and have no table entry.
  if (!s.paged || block <= 0 || block >= s.maximum) return;
  int16_t i = FindSlot(block);
  if (i != SLOT_NONE) {
    UnlinkChain(i);
    s.lastUse[static_cast<size_t>(i)] = 0;  // taken first
    Order(i);
    Slot(i).block = 0;
  }
  if (s.lastBlock == block) {
    s.lastBlock = -1;
    s.lastRecord = nullptr;
  }
  // Nothing may be brought back in for the next block with this number.
  static const HandleTableEntry empty{};
  if (!CachedWrite(&s.handleTable, static_cast<uint64_t>(block) * 72, &empty, sizeof empty))
    ReportRecordFileError();
}

void SetPinnedBlock(BlockNum block) {
  S().pinned = block;
}

int16_t CacheSlotCount() {
  // The mode is tested because slotCount keeps its value after a failed paged set-up and after
  // closing.
  return S().paged ? S().slotCount : 0;
}

uint32_t StoreReadFailures() {
  return S().readFailures;
}

int16_t IsPagedStore() {
  return S().paged;
}

void CloseObjectStore() {
  ObjectStore& s = S();
  if (!s.open) return;  // closing twice must not free twice
  if (s.paged) {
    ReleaseCachedFile(&s.records);
    ReleaseCachedFile(&s.handleData);
    ReleaseCachedFile(&s.handleTable);
    FreeFixed(s.slots);
    FreeFixed(s.buckets);
    s.slots = nullptr;
    s.buckets = nullptr;
    s.restoreFailed.clear();
    s.asStored.clear();
    s.storedKnown.clear();
    s.lastUse.clear();
    s.useOrder.clear();
    s.orderedStamp.clear();
  } else {
    FreeFixed(s.memory);
    s.memory = nullptr;
  }
  FreeHandle(s.freeMap);
  s.freeMap = 0;
  s.open = s.paged = false;
  s.maximum = 0;
  s.lastBlock = -1;
  s.lastRecord = nullptr;
  s.pinned = 0;
}
