// The store's internal state, shared by its source files and by nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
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
  StructureBlock record;
  HandleTableEntry entry;
};
static_assert(sizeof(CacheSlot) == 192);

// A paging file with a few windows of its bytes in memory (filecache.cpp).
constexpr uint32_t FILE_WINDOW_BYTES = 32 * 1024;
// Windows are made as the file's bytes are first used, up to this many (16 MB).
constexpr size_t FILE_WINDOWS = 512;

struct FileWindow {
  uint64_t start;             // file offset of its first byte; UINT64_MAX when unused
  uint32_t dirtyLo, dirtyHi;  // bytes changed since it was read, none when lo >= hi
  uint64_t lastUse;
};

struct CachedFile {
  TempFile file;
  std::vector<FileWindow> windows;
  std::vector<std::vector<uint8_t>> bytes;  // FILE_WINDOW_BYTES for each window
  bool open = false;                        // between StartCachedFile and release
  uint64_t onDisk = 0;                      // bytes the file itself holds
  uint64_t length = 0;                      // and with what waits in the windows
  uint64_t setAside = 0;                    // end of the room reserved beyond the file's end
  uint64_t reserved = 0;                    // the file's first bytes known to have room on disk
  uint64_t clock = 0;
  std::vector<int32_t> index;  // by window number (start / window size): loaded window, -1
  int32_t lastHit = -1;        // the window used last
};

// Windows for a file just made with `size` bytes.
void StartCachedFile(CachedFile* f, uint64_t size);
// Deletes the file, dropping what waits for it; ReleaseCachedFile also frees the windows.
void DeleteCachedFile(CachedFile* f);
void ReleaseCachedFile(CachedFile* f);
// As TempFileRead and TempFileWrite, and failing where they would fail; a write may
// wait in a window, and a failure to write it back later is reported then.
bool CachedRead(CachedFile* f, uint64_t offset, void* data, uint32_t count);
bool CachedWrite(CachedFile* f, uint64_t offset, const void* data, uint32_t count,
                 uint32_t zeros = 0);
// Asks the memory for bytes the windows hold, to be read soon; reads nothing.
void CachedPrefetch(CachedFile* f, uint64_t offset, uint32_t count);
// A write that reaches the file before it returns, for failures that are shown at once.
bool CachedWriteThrough(CachedFile* f, uint64_t offset, const void* data, uint32_t count,
                        uint32_t zeros = 0);
bool CachedSetLength(CachedFile* f, uint64_t length);
// Makes every byte of the file read as zeros, keeping its length and the room it has
// on the disk (no byte is released, so the file system has nothing to free).
bool CachedZeroAll(CachedFile* f);
bool CachedReserve(CachedFile* f, uint64_t length);
// Test support: the most windows a file gets (FILE_WINDOWS unless a test sets fewer).
void SetFileWindowLimit(size_t windows);
size_t FileWindowLimit();

constexpr int32_t PAGED_START_MAXIMUM = 1024;
constexpr int32_t GROWTH_STEP = 256;
constexpr int16_t CACHE_SIZE_DEFAULT = 140;
constexpr int16_t CACHE_SIZE_MIN = 20;
constexpr int16_t CACHE_SIZE_MAX = 320;  // the slot table once was one 64 KB segment
constexpr int16_t STR_MAX_DEFAULT = 96;
constexpr int16_t STR_MAX_MIN = 32;
constexpr int16_t STR_MAX_MAX = 585;  // likewise for the memory-mode array
constexpr uint32_t HAN_SLACK = 50;
constexpr int32_t RECENT_SLOTS = 512;  // a power of two above CACHE_SIZE_MAX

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
  TextLinkHooks textLinks{nullptr, nullptr, nullptr};
  // The last children found lately, so that appending to a long list (a page's
  // nodes) walks it once, not once for every new child. A write of a link that
  // could make an entry wrong forgets it (tree.cpp).
  struct LastChildEntry {
    BlockNum parent = 0, last = 0;
  };
  LastChildEntry lastChildren[4];
  int16_t lastChildNext = 0;  // the entry replaced next
  uint32_t treeChanges = 0;   // counts writes of links and kinds (TreeChangeCount)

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
  int16_t bucketCount = 0;
  int16_t lookupDepth = 0;  // non-zero while a block is being moved into the cache
  BlockNum lastBlock = -1;
  StructureBlock* lastRecord = nullptr;
  // The slot each block number was last found in, by the number's low bits; a hit
  // checks the slot's block and needs neither the chain nor its division.
  int16_t recentSlots[RECENT_SLOTS];
  // Each slot's last use by the use clock (0: taken before any other); the slot
  // with the lowest is the least recently used.
  uint64_t useClock = 0;
  std::vector<uint64_t> lastUse;
  // The slots in the order of their last use, oldest on top, kept lazily so that a
  // hit only stamps its slot: an entry whose stamp is out of date is renewed when it
  // comes to the top, and one that is no longer its slot's live entry is dropped.
  std::vector<std::pair<uint64_t, int16_t>> useOrder;
  std::vector<uint64_t> orderedStamp;  // each slot's live entry; UINT64_MAX for none
  BlockNum pinned = 0;
  CachedFile records, handleData, handleTable;  // "SEB", "HAN", "TAB"
  uint64_t handleDataEnd = 0;
  uint32_t writeCount = 0;
  uint64_t spaceCheckedAtEnd = 0;  // the HAN file's end at the last space check
  uint64_t reqdTempSpace = 0;      // bytes
  bool spaceWarned = false;
  bool recordErrorReported = false;
  bool handleWriteFailed = false;  // reported; reported again only after a good write
  // Times a block could not be given whole: its record, or objects it had out, could
  // not be read back (StoreReadFailures). A record that could not be read is handed
  // out as this record of zeros, which belongs to no block.
  uint32_t readFailures = 0;
  StructureBlock unreadRecord{};
  // Slots whose objects could not be brought back in: their stored copies are kept.
  std::vector<uint8_t> restoreFailed;
  // Each slot's record as its file holds it (when known: storedKnown), so that a
  // record that leaves the cache unchanged is not written again.
  std::vector<StructureBlock> asStored;
  std::vector<uint8_t> storedKnown;
};

extern ObjectStore g_store;

// The remembered last children (tree.cpp): a link written on `block` through a field
// selector forgets what it could make wrong; a number handed out or freed, or a write
// of whole records, forgets the entries that name it, or all of them.
void ForgetLastChildLinks(BlockNum block, int16_t selector);
void ForgetLastChildrenOf(BlockNum block);
void ForgetAllLastChildren();

// Paged store internals. PagedLookup gives the record of a block, brought into the
// cache when it is not there, as the most recently used (see also cache_use.h).
StructureBlock* PagedLookup(BlockNum block);
// Whether the paged store holds the block's record in its cache now.
bool IsInCache(BlockNum block);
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
