// Reading and writing block fields by selector.
#include <cstring>

#include "store/cache_use.h"
#include "store/store_state.h"

// Reads and writes block records, by selector, as a rectangle or as a run of slots. BlockAddress
// finds the record: in flat memory, through the cache when the store is paged, or as the scratch
// record for a number outside the store. Readers may get scratch, while the writers turn such
// numbers away first. In a paged store a later lookup can move a record, so the functions here use
// an address at once and don't keep it.
ObjectStore g_store;

StructureBlock* BlockAddress(BlockNum block) {
  ObjectStore& s = g_store;
  if (block <= 0 || block >= s.maximum) return &s.scratch;
  if (!s.paged) return s.memory ? &s.memory[block] : &s.scratch;
  // The cheapest test comes first: the last block looked up, then the recent-slot table, then the
  // full lookup that may bring the block in.
  if (block == s.lastBlock) return s.lastRecord;
  if (StructureBlock* cached = RecentRecord(block)) return cached;  // nothing came in
  PagedLookup(block);
  // Alerts raised while the block came in are shown now. Showing them may touch
  // other blocks and move this one, so its record is looked up again.
  FlushStoreAlerts();
  return s.lastBlock == block ? s.lastRecord : PagedLookup(block);
}

namespace {

// The slot and half (0 whole slot, 1 low word, 2 high word) a selector names.
struct FieldRef {
  int16_t slot;
  int16_t half;
};

// Named selectors are matched before plain slot numbers; slot -1 marks a selector that names
// nothing, which reads as 0 and ignores writes.
FieldRef Resolve(int16_t selector) {
  switch (selector) {
    case SEL_FIRST_CHILD:
      return {0, 1};
    case SEL_NEXT_SIBLING:
      return {0, 2};
    case SEL_PARENT:
      return {1, 1};
    case SEL_SCALE_X:
      return {1, 2};
    case SEL_SCALE_Y:
      return {2, 1};
    case SEL_TEXT_SIZE:
      return {2, 2};
    case SEL_PAGE_NUMBER:
      return {22, 1};
    case SEL_PAGE_WINDOW:
      return {22, 2};
    default:
      if (selector >= 0 && selector < BLOCK_SLOTS) return {selector, 0};
      return {-1, 0};
  }
}

// A kind is exactly one bit from 1 to 32, so 3 or 64 reads as KIND_NONE.
bool IsKindCode(uint32_t v) {
  return v == 1 || v == 2 || v == 4 || v == 8 || v == 16 || v == 32;
}

// Writes to numbers outside the store go nowhere, so block 0 always reads as zeros.
bool IsStoreNumber(BlockNum block) {
  return block > 0 && block < g_store.maximum;
}

}  // namespace

int32_t GetBlockField(BlockNum block, int16_t selector) {
  FieldRef f = Resolve(selector);
  if (f.slot < 0) return 0;
  uint32_t v = BlockAddress(block)->slots[f.slot];
  // Halves are sign-extended: a stored 0xFFFF reads as -1.
  if (f.half == 1) return static_cast<int16_t>(LowWord(v));
  if (f.half == 2) return static_cast<int16_t>(HighWord(v));
  if (selector == SEL_KIND && !IsKindCode(v)) return KIND_NONE;
  return static_cast<int32_t>(v);
}

int32_t RecordKind(const StructureBlock& record) {
  const uint32_t v = record.slots[SEL_KIND];
  return IsKindCode(v) ? static_cast<int32_t>(v) : KIND_NONE;
}

void SetBlockField(BlockNum block, int16_t selector, int32_t value) {
  FieldRef f = Resolve(selector);
  if (f.slot < 0 || !IsStoreNumber(block)) return;
  // Slots 0 and 1 hold the links, but the high half of slot 1 is the x scale, which leaves them
  // alone.
  if (f.slot <= 1 && selector != SEL_SCALE_X) ForgetLastChildLinks(block, selector);  // links
  if (f.slot == SEL_KIND) ++g_store.treeChanges;
  uint32_t& slot = BlockAddress(block)->slots[f.slot];
  // A half keeps only 16 bits and the other half stays as it was: writing 70000 stores 4464.
  uint32_t word = static_cast<uint32_t>(value) & 0xFFFF;
  if (f.half == 1) {
    slot = (slot & 0xFFFF0000u) | word;
  } else if (f.half == 2) {
    slot = (slot & 0x0000FFFFu) | (word << 16);
  } else {
    slot = static_cast<uint32_t>(value);
  }
}

void GetBlockRect(BlockNum block, Rect* rect) {
  std::memcpy(rect, &BlockAddress(block)->slots[4], sizeof(Rect));
}

void SetBlockRect(BlockNum block, const Rect& rect) {
  if (!IsStoreNumber(block)) return;
  std::memcpy(&BlockAddress(block)->slots[4], &rect, sizeof(Rect));
}

namespace {

struct SlotRange {
  int16_t first;
  int16_t count;
};

SlotRange RangeOf(BlockSlots range) {
  switch (range) {
    case SLOTS_6_27:
      return {6, 22};
    case SLOTS_6_17:
      return {6, 12};
    case SLOTS_6_11:
      return {6, 6};
    case SLOTS_12_17:
      return {12, 6};
    case SLOTS_ALL:
    default:
      return {0, BLOCK_SLOTS};
  }
}

}  // namespace

void ReadBlockSlots(BlockNum block, BlockSlots range, void* buffer) {
  SlotRange r = RangeOf(range);
  std::memcpy(buffer, &BlockAddress(block)->slots[r.first], r.count * 4);
}

void WriteBlockSlots(BlockNum block, BlockSlots range, const void* buffer) {
  if (!IsStoreNumber(block)) return;
  SlotRange r = RangeOf(range);
  // Only SLOTS_ALL starts low enough to cover the links.
  if (r.first <= 1) ForgetAllLastChildren();  // the links are written too
  ++g_store.treeChanges;                      // and the kind
  std::memcpy(&BlockAddress(block)->slots[r.first], buffer, r.count * 4);
}

// Bits outside the mask are kept. The result is 1 even when the block is outside the store and the
// write is dropped.
int16_t SetBlockFlag(BlockNum block, int32_t bits, int16_t on) {
  int32_t flags = GetBlockField(block, SEL_FLAGS);
  SetBlockField(block, SEL_FLAGS, on ? (flags | bits) : (flags & ~bits));
  return 1;
}

// Gives the matching bits themselves, from the low 16 only: a flag of 0x10000 tests as 0, and
// 0x8000 comes back negative, so compare with 0.
int16_t TestBlockFlag(BlockNum block, int32_t bits) {
  return static_cast<int16_t>(GetBlockField(block, SEL_FLAGS) & bits & 0xFFFF);
}
