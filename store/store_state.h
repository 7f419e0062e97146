// The store's internal state, shared by its source files and by nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/tempfile.h"
#include "store/store.h"

// Where one swapped-out memory object lies in the handle data file.
struct StoredObject {
  uint32_t offset;    // 0 = nothing stored
  uint32_t capacity;  // bytes reserved there
  uint32_t length;    // bytes stored
};

// What a block has put into the handle data file, one descriptor per object.
struct HandleTableEntry {
  StoredObject textRecord;
  StoredObject textBuffer;
  StoredObject shapeA;  // the picture record, or the slot 4 handle of a polygon
  StoredObject pictureBits;
  StoredObject shapeB;  // the slot 5 handle of a polygon
  StoredObject data;    // the data buffer with its length prefix
};
static_assert(sizeof(HandleTableEntry) == 72);

constexpr int16_t SLOT_NONE = -1;

struct CacheSlot {
  BlockNum block;  // 0 = empty
  int16_t prevInChain;
  int16_t nextInChain;
  int16_t newer;  // towards the most recently used end, SLOT_NONE at the newest
  int16_t older;  // towards the least recently used end, SLOT_NONE at the oldest
  StructureBlock record;
  HandleTableEntry entry;
};
static_assert(sizeof(CacheSlot) == 196);

constexpr int32_t PAGED_START_MAXIMUM = 1024;
constexpr int32_t GROWTH_STEP = 256;
constexpr int16_t CACHE_SIZE_DEFAULT = 140;
constexpr int16_t CACHE_SIZE_MIN = 20;
constexpr int16_t CACHE_SIZE_MAX = 320;  // the slot table once was one 64 KB segment
constexpr int16_t STR_MAX_DEFAULT = 96;
constexpr int16_t STR_MAX_MIN = 32;
constexpr int16_t STR_MAX_MAX = 585;  // likewise for the memory-mode array
constexpr uint32_t HAN_SLACK = 50;

struct ObjectStore {
  // Numbers and the free map.
  int32_t maximum = 0;
  Handle freeMap = 0;  // 16-bit words, a set bit means free
  int16_t wordCount = 0;
  int16_t rover = 0;
  int16_t teardown = 0;
  BlockNum hiddenClip = 0, hiddenDeleted = 0;
  bool heldHidden = false;
  StructureBlock scratch{};
  TextLinkHooks textLinks{nullptr, nullptr};

  // Mode.
  bool open = false;
  bool paged = false;

  // Memory mode.
  StructureBlock* memory = nullptr;
  int32_t strMax = 0;

  // Paged mode.
  CacheSlot* slots = nullptr;
  int16_t* buckets = nullptr;
  int16_t slotCount = 0;
  int16_t freeSlots = 0;
  int16_t newest = SLOT_NONE, oldest = SLOT_NONE;
  int16_t bucketCount = 0;
  int16_t lookupDepth = 0;  // non-zero while a block is being moved into the cache
  BlockNum lastBlock = -1;
  StructureBlock* lastRecord = nullptr;
  BlockNum pinned = 0;
  TempFile records, handleData, handleTable;  // "SEB", "HAN", "TAB"
  uint64_t handleDataEnd = 0;
  uint32_t writeCount = 0;
  uint64_t reqdTempSpace = 0;  // bytes
  bool spaceWarned = false;
  bool recordErrorReported = false;
  bool handleWriteFailed = false;  // reported; reported again only after a good write
  // Slots whose objects could not be brought back in: their stored copies are kept.
  std::vector<uint8_t> restoreFailed;
};

extern ObjectStore g_store;

// Paged store internals.
StructureBlock* PagedLookup(BlockNum block);
void SwapOut(int16_t slot);
void SwapIn(int16_t slot);
void ReportRecordFileError();

// Alerts are queued and shown at the end of the public call that raised them.
void QueueStoreAlert(const char* text);
void QueueStoreBox(const char* text, const char* caption);
void FlushStoreAlerts();

// Raw slot access on a record.
inline uint16_t LowWord(uint32_t slot) {
  return static_cast<uint16_t>(slot & 0xFFFF);
}
inline uint16_t HighWord(uint32_t slot) {
  return static_cast<uint16_t>(slot >> 16);
}

void FreeBlockNumber(BlockNum block);
