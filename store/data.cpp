// Data buffers attached to blocks, and hiding the held objects around saving.
#include <cstring>

#include "store/store_state.h"

namespace {

// Gives a block one memory buffer, whose handle sits in the block's data slot and counts only
// while FLAG_HAS_DATA is set. The buffer starts with a 4-byte length, which callers never see
// because LockBlockData steps over it. The last function takes the held objects out of the tree
// and puts them back.
constexpr uint32_t kLengthPrefix = 4;

// The buffer in slot 26 while the flag says there is one, whatever the kind.
MemBlock AttachedBuffer(BlockNum block) {
  if (!TestBlockFlag(block, FLAG_HAS_DATA)) return 0;
  return static_cast<MemBlock>(GetBlockField(block, SEL_DATA));
}

void StoreLength(MemBlock buffer, uint32_t size) {
  void* p = MemLock(buffer);
  std::memcpy(p, &size, kLengthPrefix);
  MemUnlock(buffer);
}

}  // namespace

MemBlock GetBlockData(BlockNum block) {
  if (GetBlockField(block, SEL_KIND) == KIND_NONE) return 0;
  return AttachedBuffer(block);
}

MemBlock AttachBlockData(BlockNum block, uint32_t size) {
  DetachBlockData(block);
  // A size of 0xFFFFFFFC plus the prefix would wrap to 0. The old buffer is already gone when this
  // refuses.
  if (size > 0xFFFFFFFFu - kLengthPrefix || block <= 0 || block >= g_store.maximum) return 0;
  MemBlock buffer = MemAlloc(size + kLengthPrefix, MEM_MOVABLE | MEM_ZEROINIT);
  if (!buffer) return 0;
  StoreLength(buffer, size);
  SetBlockField(block, SEL_DATA, buffer);
  SetBlockFlag(block, FLAG_HAS_DATA, 1);
  return buffer;
}

uint32_t BlockDataSize(BlockNum block) {
  MemBlock buffer = GetBlockData(block);
  if (!buffer || MemSize(buffer) < kLengthPrefix) return 0;
  uint32_t size;
  std::memcpy(&size, MemLock(buffer), kLengthPrefix);
  MemUnlock(buffer);
  return size;
}

int16_t ResizeBlockData(BlockNum block, uint32_t size) {
  MemBlock buffer = GetBlockData(block);
  if (!buffer || size > 0xFFFFFFFFu - kLengthPrefix) return 0;
  if (!MemReAlloc(buffer, size + kLengthPrefix)) return 0;
  // Written only after the reallocation succeeded, so a refused resize keeps the old length.
  StoreLength(buffer, size);
  return 1;
}

void DetachBlockData(BlockNum block) {
  // Not GetBlockData, which gives 0 for a block of KIND_NONE and would leave its buffer unfreed.
  MemBlock buffer = AttachedBuffer(block);
  SetBlockFlag(block, FLAG_HAS_DATA, 0);
  if (buffer) {
    MemFree(buffer);
    SetBlockField(block, SEL_DATA, 0);
  }
}

uint8_t* LockBlockData(BlockNum block) {
  MemBlock buffer = GetBlockData(block);
  if (!buffer) return nullptr;
  return static_cast<uint8_t*>(MemLock(buffer)) + kLengthPrefix;
}

void UnlockBlockData(BlockNum block) {
  MemUnlock(GetBlockData(block));
}

void HideHeldObjects(int16_t on) {
  ObjectStore& s = g_store;
  BlockNum clip = RootStub(CUT_COPY_STUB);
  BlockNum deleted = RootStub(DELETED_STUB);
  // Hiding twice would forget the heads and lose the held objects.
  if ((on != 0) == s.heldHidden) return;
  s.heldHidden = on != 0;
  if (on) {
    // Only the two heads are saved, since the children keep their own links. Anything put under
    // these stubs while hidden is overwritten on restoring.
    s.hiddenClip = FirstChild(clip);
    s.hiddenDeleted = FirstChild(deleted);
    SetBlockField(clip, SEL_FIRST_CHILD, 0);
    SetBlockField(deleted, SEL_FIRST_CHILD, 0);
  } else {
    SetBlockField(clip, SEL_FIRST_CHILD, s.hiddenClip);
    SetBlockField(deleted, SEL_FIRST_CHILD, s.hiddenDeleted);
    s.hiddenClip = s.hiddenDeleted = 0;
  }
}
