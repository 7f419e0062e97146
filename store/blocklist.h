// Block lists: fixed-capacity arrays of block numbers in one fixed memory block.
// The capacity of the lists that editing commands use is set once at start-up from
// the free memory.
#pragma once

#include <cstdint>

using BlockNum = int32_t;

struct BlockList {
  BlockNum* items = nullptr;
  int16_t count = 0;
  int16_t capacity = 0;
};

// 200 entries; 100 below 500,000 free bytes, 400 above 1,600,000.
void SetBlockListCapacity(uint32_t freeBytes);
int16_t BlockListCapacity();

int16_t NewBlockList(BlockList* list, int16_t capacity);
void FreeBlockList(BlockList* list);
// Each of these refuses (returns 0) once the list is full; what fitted stays.
int16_t CopyBlockList(BlockList* list, const BlockNum* from, int16_t count);
int16_t BlockListIndex(const BlockList& list, BlockNum block);  // -1 when absent
int16_t BlockListContains(const BlockList& list, BlockNum block);
int16_t BlockListAppend(BlockList* list, BlockNum block);
int16_t BlockListAddUnique(BlockList* list, BlockNum block);
int16_t BlockListRemove(BlockList* list, BlockNum block);
void BlockListRemoveAll(BlockList* list, const BlockNum* other, int16_t count);
int16_t BlockListUnion(BlockList* list, const BlockNum* other, int16_t count);
int16_t BlockListToggle(BlockList* list, const BlockNum* other, int16_t count);
int16_t BlockListFillChildren(BlockList* list, BlockNum parent);
