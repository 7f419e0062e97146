// The object store: structure blocks named by number, their fields by selector, the
// object tree, block lists, the paged store behind BlockAddress, and the movable
// memory handles that blocks own.
#pragma once

#include <cstdint>
#include <vector>

#include "store/blocklist.h"
#include "store/handles.h"
#include "store/records.h"

#include "graphics/geometry.h"

using BlockNum = int32_t;

constexpr BlockNum BLOCK_NONE = 0;
constexpr BlockNum BLOCK_ROOT = 1;
constexpr int32_t BLOCK_SIZE = 112;  // 28 slots of 32 bits
constexpr int32_t BLOCK_SLOTS = 28;
// Tree links are 16-bit words, so no number at or above this is ever handed out.
constexpr BlockNum BLOCK_LIMIT = 32768;

// The 112-byte record of one block.
struct StructureBlock {
  uint32_t slots[BLOCK_SLOTS];
};
static_assert(sizeof(StructureBlock) == BLOCK_SIZE);

// Field selectors. Word selectors name one half of a slot (the first word is the
// low half); every other selector n names the whole slot n.
enum : int16_t {
  SEL_FIRST_CHILD = 0,
  SEL_PARENT = 1,
  SEL_SCALE_Y = 2,
  SEL_TEXT = 3,
  SEL_GEOMETRY = 4,
  SEL_GEOMETRY2 = 5,
  SEL_KIND = 6,
  SEL_FLAGS = 11,
  SEL_SHAPE = 12,
  SEL_HEIGHT = 16,   // a node's height, a page's border height (Coord)
  SEL_WIDTH = 17,    // likewise the width
  SEL_HISTORY = 18,  // 18 to 21 on list stubs
  SEL_DATA = 26,
  SEL_TEXT_PARENT = 27,
  SEL_NEXT_SIBLING = 100,
  SEL_SCALE_X = 101,
  SEL_TEXT_SIZE = 102,
  SEL_PAGE_NUMBER = 105,
  SEL_PAGE_WINDOW = 220,
};

// Kind codes (SEL_KIND). 1 and 32 are also read back as given; nothing makes them.
enum : int32_t {
  KIND_NONE = 0,
  KIND_PAGE = 2,
  KIND_NODE = 4,
  KIND_CONNECTOR = 8,
  KIND_REGION = 16,
};

// Generic flags (SEL_FLAGS); the other bits belong to the kinds that use them.
enum : int32_t {
  FLAG_TEXT_PARENT = 0x10,
  FLAG_TEXT_CHILD = 0x20,
  FLAG_HAS_DATA = 0x40,
};

// Children of the root, by index (ChildAtPath(BLOCK_ROOT, index, 1, 4)).
enum : int16_t {
  SCRATCH_STUB = 0,
  PAGE_LIST = 1,
  CUT_COPY_STUB = 2,
  DELETED_STUB = 3,
};
// Children of a page, by index.
enum : int16_t {
  NODE_STUB = 1,
  CONNECTOR_STUB = 2,
};

// Positions for InsertBlock, NewBlock and MoveBlock (or a child to go after).
enum : int32_t {
  POS_FIRST = -2,
  POS_LAST = -1,
};

// Ranges of slots for the block copies.
enum BlockSlots : int16_t {
  SLOTS_ALL,    // slots 0 to 27, 112 bytes
  SLOTS_6_27,   // 88 bytes
  SLOTS_6_17,   // 48 bytes
  SLOTS_6_11,   // 24 bytes
  SLOTS_12_17,  // 24 bytes
};

// --- Fields --------------------------------------------------------------------
int32_t GetBlockField(BlockNum block, int16_t selector);
void SetBlockField(BlockNum block, int16_t selector, int32_t value);
void GetBlockRect(BlockNum block, Rect* rect);
void SetBlockRect(BlockNum block, const Rect& rect);
void ReadBlockSlots(BlockNum block, BlockSlots range, void* buffer);
void WriteBlockSlots(BlockNum block, BlockSlots range, const void* buffer);
// The record of a block; valid only until the next store operation. Numbers outside
// 1 to maximum - 1 give a scratch record that belongs to no block.
StructureBlock* BlockAddress(BlockNum block);
// A copy of a block's record read without bringing the block into the cache, for
// walks that look at many blocks once. 0 for a number outside the store; else
// PEEK_RECORD with a bit for each kind of memory object that is out on the paging
// files, whose handle slots then hold no usable handle in the copy.
enum : int16_t {
  PEEK_RECORD = 1,
  PEEK_TEXT_OUT = 2,   // the text record (slot 3)
  PEEK_SHAPE_OUT = 4,  // a picture or a polygon's geometry (slots 4 and 5)
  PEEK_DATA_OUT = 8,   // the data buffer (slot 26)
};
int16_t PeekBlockRecord(BlockNum block, StructureBlock* record);
// The memory objects a block owns, in the order of their descriptors on the paging
// files (the picture record and a polygon's slot 4 share one descriptor).
enum PeekedObject : int16_t {
  PEEKED_TEXT,          // the text record (slot 3)
  PEEKED_TEXT_BUFFER,   // its bytes
  PEEKED_SHAPE_A,       // the picture record, or a polygon's slot 4
  PEEKED_PICTURE_BITS,  // the picture's metafile
  PEEKED_SHAPE_B,       // a polygon's slot 5
  PEEKED_DATA,          // the data buffer with its length prefix
  PEEKED_OBJECTS
};
// The bytes of the objects that are out on the paging files, read as PeekBlockObjects
// found them; `at` is nullptr for an object that is not out (it is in memory, under its
// handle in the record, or there is none).
struct PeekedObjects {
  struct Bytes {
    const uint8_t* at;
    uint32_t size;
  };
  Bytes objects[PEEKED_OBJECTS];
  std::vector<uint8_t> room;  // holds the bytes read
};
// As PeekBlockRecord, and also reads every object that bringing the block into the
// cache would bring back from the paging files, without allocating any. 0 also when
// an object cannot be read: the block is then to be brought in the usual way, which
// reports what failed.
int16_t PeekBlockObjects(BlockNum block, StructureBlock* record, PeekedObjects* objects);
// For walks that peek at many blocks out of the cache, one after another: asks the
// memory for a block's record and its entry on the paging files (PREFETCH_RECORD),
// or, once those have had time to arrive, for the objects the entry names
// (PREFETCH_OBJECTS). Reads nothing that a peek could not, and changes nothing.
// The first two slots of every record (the tree links: first child and next sibling,
// then the parent and the x scale), by block number, read in one pass over the
// records in the order they lie, without bringing any block into the cache; for
// walks over the whole tree. 0 when the records cannot be read.
struct BlockLinks {
  uint32_t slot0, slot1;
};
int16_t ReadAllLinks(std::vector<BlockLinks>* links);
// How many times so far a block could not be given whole: its record, or the memory
// objects it had out, could not be read back from the paging files (or had no memory
// to come back into). A walk that compares the count before and after knows whether
// every block it read was the block itself.
uint32_t StoreReadFailures();
enum PrefetchPart : int16_t { PREFETCH_RECORD, PREFETCH_OBJECTS };
void PrefetchBlock(BlockNum block, PrefetchPart part);
// The kind a record holds, as GetBlockField(SEL_KIND) reads it (KIND_NONE for any
// value that is not a kind), for walks over peeked records.
int32_t RecordKind(const StructureBlock& record);
int16_t SetBlockFlag(BlockNum block, int32_t bits, int16_t on);
int16_t TestBlockFlag(BlockNum block, int32_t bits);

// --- Numbers -------------------------------------------------------------------
int16_t InitObjectStore();
BlockNum AllocBlock();
// In a store just initialised, takes every number from 2 up to `end` - 1, as that
// many AllocBlock calls would, growing the paged store as needed, but without
// bringing the records into the cache: they are all zeros already. 0 on failure.
int16_t ClaimBlockNumbers(BlockNum end);
int32_t BlockMaximum();  // one more than the highest usable number
int16_t CountFreeBlocks();
// Counts the writes of tree links and kinds: while it stays the same, what lies
// above a block has not changed.
uint32_t TreeChangeCount();
int16_t IsValidBlock(BlockNum block);
int16_t IsHeldForUndo(BlockNum block);
// While on, releasing a block neither frees its number nor repairs text links.
void SetTeardown(int16_t on);

// --- The tree ------------------------------------------------------------------
BlockNum NewBlock(BlockNum parent, int32_t position);
int16_t InsertBlock(BlockNum block, BlockNum parent, int32_t position);
int16_t UnlinkBlock(BlockNum block);
int16_t MoveBlock(BlockNum block, BlockNum parent, int32_t position);
// Takes every block of `blocks` that is a child of `parent` out of its list in one
// walk (UnlinkBlock walks the list once for each), the others keeping their order;
// the blocks taken have no parent afterwards. Gives how many were taken.
int32_t UnlinkChildren(BlockNum parent, const BlockNum* blocks, int32_t count);
int16_t DestroyBlock(BlockNum block);
int16_t ReleaseBlock(BlockNum block, int16_t withSubtree);
BlockNum FirstChild(BlockNum block);
BlockNum NextSibling(BlockNum block);
BlockNum ParentOf(BlockNum block);
BlockNum LastChild(BlockNum block);
BlockNum PreviousSibling(BlockNum block);
int16_t CountChildren(BlockNum block);
int16_t IsChildOf(BlockNum parent, BlockNum block);
BlockNum ChildAtPath(BlockNum block, int32_t path, int16_t depth, int16_t width);
// The root's stub with the given index, and a page's.
BlockNum RootStub(int16_t index);
BlockNum PageStub(BlockNum page, int16_t index);
// Fills a new fixed array (freed by the caller with FreeFixed) with the children.
int16_t CollectChildren(BlockNum block, int16_t* count, BlockNum** children);
using BlockVisitor = void (*)(BlockNum block, void* context);
// The regions below a node or connector (or a region), depth first: the walk starts
// at the object's first child, which is its region list, and visits the children of
// that list, each followed by the regions below it. It is not a walk of the whole
// subtree: the object itself, its other children and their subtrees are not visited
// (for a page, only what hangs from its stub 0, which holds neither its nodes nor
// its connectors). With `includeFirst` the lists are visited too, each before its
// regions; an empty list is not. CountPageObjects counts each node's and
// connector's regions with it.
void WalkSubtree(BlockNum object, int16_t includeFirst, BlockVisitor visit, void* context);
int32_t CountPageObjects(BlockNum page);
int16_t RecordInHistory(BlockNum stub, BlockNum object);
// Takes the object out of the stub's history; the later entries close up.
void RemoveFromHistory(BlockNum stub, BlockNum object);
// The root's four stubs, appended to a root that has none, with the page list's
// history empty (every entry the root's number). 0 when a stub cannot be made.
int16_t MakeRootStubs();

// --- Data buffers ----------------------------------------------------------------
// A block's data buffer is a movable memory block: a 4-byte length, then the data.
MemBlock GetBlockData(BlockNum block);
MemBlock AttachBlockData(BlockNum block, uint32_t size);
uint32_t BlockDataSize(BlockNum block);
int16_t ResizeBlockData(BlockNum block, uint32_t size);
void DetachBlockData(BlockNum block);
// The data bytes (past the length); every lock needs an unlock.
uint8_t* LockBlockData(BlockNum block);
void UnlockBlockData(BlockNum block);

// Hides the cut-and-copy and deleted objects from the tree (on) or brings them back
// (off), around writing a diagram.
void HideHeldObjects(int16_t on);

// --- Text links ------------------------------------------------------------------
// Releasing a block keeps the marks of text references consistent through these:
// `releaseChildren` runs for a block that is a text parent before its text is freed,
// `leaveParent` for a block that is a text child. Both are skipped during teardown.
// `forgetRecord` runs for every text record the store frees (released or swapped
// out), before it is freed, so the text engine holds no handle to it afterwards.
struct TextLinkHooks {
  void (*releaseChildren)(BlockNum parent);
  void (*leaveParent)(BlockNum child);
  void (*forgetRecord)(Handle record);
};
void SetTextLinkHooks(TextLinkHooks hooks);

// --- The paged store ---------------------------------------------------------------
int16_t OpenObjectStore();
int16_t ResetPagedStore(int32_t maximum);
int16_t GrowPagedStore(int32_t maximum, int16_t rewriteTable);
void DropFromCache(BlockNum block);
void SetPinnedBlock(BlockNum block);
int16_t CacheSlotCount();
void CloseObjectStore();
int16_t IsPagedStore();

// --- Alerts ------------------------------------------------------------------------
// The store's warnings are shown through this, once the store is in a consistent
// state again (never in the middle of moving a block in or out of the cache). The
// default shows a box captioned "Alert" with the warning icon.
using StoreAlertHandler = void (*)(const char* text);
void SetStoreAlertHandler(StoreAlertHandler handler);
