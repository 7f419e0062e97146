// Movable and fixed memory blocks measured against the layer's memory budget.
//
// A movable block is named by a small 16-bit token (never a host pointer), so the
// token fits the 16-bit handle fields of the editor's records. Its bytes are reached
// by locking it; an unlocked block may move when memory is compacted. Fixed blocks
// never move and are named by their address.
#pragma once

#include <cstdint>

using MemBlock = uint16_t;  // 0 = no block

enum : uint16_t {
  MEM_MOVABLE = 0x0002,
  MEM_ZEROINIT = 0x0040,
};

// Allocates a movable block of `size` bytes (a size of 0 gives an empty block that
// can be resized later). Returns 0 when the budget cannot hold it.
MemBlock MemAlloc(uint32_t size, uint16_t flags);
// Changes the size, keeping the bytes (new bytes are zero). The block keeps its
// token; it may move unless it is locked. Returns false and keeps the old block when
// the budget cannot hold the new size.
bool MemReAlloc(MemBlock block, uint32_t size);
// Frees the block whatever its lock count. Unknown tokens are ignored.
void MemFree(MemBlock block);
// Fixes the block and returns its address; every lock needs one unlock.
void* MemLock(MemBlock block);
void MemUnlock(MemBlock block);
uint16_t MemLockCount(MemBlock block);
uint32_t MemSize(MemBlock block);  // 0 for unknown tokens
// Whether the token names a block that is allocated now; never dereferences anything.
bool MemIsBlock(MemBlock block);

// Fixed blocks: never move; nullptr when the budget cannot hold them.
void* MemAllocFixed(uint32_t size);
void MemFreeFixed(void* p);

// Compacts memory so that, if possible, a free block of `wanted` bytes exists, and
// gives the size of the largest free block.
uint32_t MemCompact(uint32_t wanted);
uint32_t MemLargestFree();
uint32_t MemBytesInUse();

// Low memory: the hook is called when an allocation leaves less free memory than
// the low-water mark (default: 1/16 of the budget), then not again until the free
// memory is back above twice the mark.
using LowMemoryHook = void (*)();
void SetLowMemoryHook(LowMemoryHook hook);  // nullptr: none
// 0 restores the default mark.
void MemSetLowWaterMark(uint32_t bytes);
uint32_t MemLowWaterMark();

// --- Test and debugging support -------------------------------------------------
// The budget is 16 MB unless ZOZADI_MEMORY gives a number of kilobytes.
void MemSetBudget(uint32_t bytes);
uint32_t MemBudget();
// The budget a ZOZADI_MEMORY value gives: that many kilobytes when it is a
// positive whole number (digits only) whose bytes fit in 32 bits, else the default
// 16 MB (also for nullptr, the variable unset).
uint32_t MemBudgetFromSetting(const char* kilobytes);
// Makes the next `count` allocations (movable, fixed or growing reallocations) fail.
void MemFailNextAllocs(int count);
// While on, compaction moves every unlocked movable block to a new address and frees
// the old one, so a stale address shows up under AddressSanitizer. Also switched on
// by ZOZADI_MOVE_ON_COMPACT=1.
void MemSetMovingCompaction(bool on);
