// Block numbers: the free map, allocation with the rover, and growth.
#include <bit>
#include <cstring>

#include "store/store_state.h"

namespace {

uint16_t* FreeMapWords() {
  return static_cast<uint16_t*>(HandleAddress(g_store.freeMap));
}

}  // namespace

int32_t BlockMaximum() {
  return g_store.maximum;
}

void SetTeardown(int16_t on) {
  g_store.teardown = on;
}

int16_t InitObjectStore() {
  ObjectStore& s = g_store;
  if (!s.open) return 0;
  int32_t maximum = s.paged ? PAGED_START_MAXIMUM : s.strMax;
  int16_t words = static_cast<int16_t>((maximum - 1) / 16 + 1);

  FreeHandle(s.freeMap);
  s.freeMap = AllocHandle(static_cast<uint32_t>(words) * 2);
  if (!s.freeMap) return 0;
  s.maximum = maximum;
  s.wordCount = words;
  s.rover = 0;
  uint16_t* map = FreeMapWords();
  for (int16_t w = 0; w < words; ++w)
    map[w] = 0xFFFF;
  map[0] = 0xFFFC;  // 0 is "none" and 1 the root
  // Numbers at or above the maximum share the last word in the memory mode; they
  // are never handed out.
  int32_t beyond = words * 16 - maximum;
  if (beyond > 0) map[words - 1] &= static_cast<uint16_t>(0xFFFFu >> beyond);
  s.hiddenClip = s.hiddenDeleted = 0;
  s.heldHidden = false;
  ForgetAllLastChildren();

  if (!ResetPagedStore(maximum)) return 0;
  std::memset(&s.scratch, 0, sizeof s.scratch);
  StructureBlock* root = BlockAddress(BLOCK_ROOT);
  std::memset(root, 0, sizeof *root);
  SetBlockField(BLOCK_ROOT, SEL_SCALE_X, 256);
  SetBlockField(BLOCK_ROOT, SEL_SCALE_Y, 256);
  return 1;
}

namespace {

// Grows the paged store by one step of numbers, all free. Only the paged store can
// grow, and never to numbers a link cannot hold.
bool GrowNumbers() {
  ObjectStore& s = g_store;
  if (!s.paged || s.maximum + GROWTH_STEP > BLOCK_LIMIT) return false;
  int16_t oldWords = s.wordCount;
  if (!ResizeHandle(s.freeMap, static_cast<uint32_t>(oldWords + 16) * 2)) return false;
  if (!GrowPagedStore(s.maximum + GROWTH_STEP, 0)) {
    FlushStoreAlerts();
    return false;
  }
  uint16_t* map = FreeMapWords();
  for (int16_t w = oldWords; w < oldWords + 16; ++w)
    map[w] = 0xFFFF;
  s.rover = oldWords;
  s.wordCount = static_cast<int16_t>(oldWords + 16);
  s.maximum += GROWTH_STEP;
  return true;
}

}  // namespace

BlockNum AllocBlock() {
  ObjectStore& s = g_store;
  if (!s.freeMap) return 0;
  uint16_t* map = FreeMapWords();
  int16_t found = -1;
  for (int16_t w = s.rover; w < s.wordCount && found < 0; ++w)
    if (map[w]) found = w;
  for (int16_t w = 0; w < s.rover && found < 0; ++w)
    if (map[w]) found = w;

  if (found < 0) {
    if (!GrowNumbers()) return 0;
    map = FreeMapWords();
    found = s.rover;  // the first word of the new numbers
  }
  int bit = std::countr_zero(map[found]);
  map[found] &= static_cast<uint16_t>(~(1u << bit));
  s.rover = found;
  BlockNum block = found * 16 + bit;
  std::memset(BlockAddress(block), 0, sizeof(StructureBlock));
  ForgetLastChildrenOf(block);
  return block;
}

int16_t ClaimBlockNumbers(BlockNum end) {
  ObjectStore& s = g_store;
  if (!s.freeMap || end > BLOCK_LIMIT) return 0;
  while (s.maximum < end)
    if (!GrowNumbers()) return 0;
  uint16_t* map = FreeMapWords();
  for (BlockNum b = 2; b < end; ++b) {
    if (!(map[b / 16] & (1u << (b % 16)))) return 0;  // taken already: not a fresh store
    map[b / 16] &= static_cast<uint16_t>(~(1u << (b % 16)));
    // The paged store's files start as zeros; the memory store's records are cleared.
    if (!s.paged) std::memset(BlockAddress(b), 0, sizeof(StructureBlock));
    ForgetLastChildrenOf(b);
  }
  s.rover = static_cast<int16_t>((end - 1) / 16);
  return 1;
}

// Marks a number free again and forgets its cached record.
void FreeBlockNumber(BlockNum block) {
  ObjectStore& s = g_store;
  if (block <= 0 || block >= s.maximum || !s.freeMap) return;
  FreeMapWords()[block / 16] |= static_cast<uint16_t>(1u << (block % 16));
  ForgetLastChildrenOf(block);
  DropFromCache(block);
}

int16_t CountFreeBlocks() {
  ObjectStore& s = g_store;
  if (!s.freeMap) return 0;
  const uint16_t* map = FreeMapWords();
  int32_t count = 0;
  for (int16_t w = 0; w < s.wordCount; ++w)
    count += std::popcount(map[w]);
  return static_cast<int16_t>(count);
}

int16_t IsValidBlock(BlockNum block) {
  ObjectStore& s = g_store;
  if (block < 1 || block >= s.maximum) return 0;
  // A destroyed block keeps its parent link, but its number is free: a number
  // stored elsewhere (a connector's end, a cross link) may still name it.
  if (s.freeMap && (FreeMapWords()[block / 16] & (1u << (block % 16)))) return 0;
  return block == BLOCK_ROOT || ParentOf(block) != 0;
}

int16_t IsHeldForUndo(BlockNum block) {
  if (!IsValidBlock(block)) return 0;
  BlockNum deleted = RootStub(DELETED_STUB);
  if (block == deleted) return 1;
  if (GetBlockField(block, SEL_KIND) == KIND_REGION) block = ParentOf(ParentOf(block));
  int32_t kind = GetBlockField(block, SEL_KIND);
  return (kind == KIND_NODE || kind == KIND_CONNECTOR) && ParentOf(block) == deleted;
}
