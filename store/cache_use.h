// The paged store's cache, the parts every field access may need: the use clock that
// orders the slots from the least to the most recently used, and the direct-mapped
// table that finds the slot a block was last found in without its hash chain.
// Inline, since a hit costs only a few steps.
#pragma once

#include "store/store_state.h"

// Each lookup that finds or brings in a block stamps its slot from the clock, so the
// slot with the lowest stamp is exactly the one a use list moved to its front on
// every hit would give as the oldest, with nothing to relink on a hit.
inline void MarkUsed(int16_t i) {
  g_store.lastUse[static_cast<size_t>(i)] = ++g_store.useClock;
}

inline int16_t& RecentSlot(BlockNum block) {
  return g_store.recentSlots[block & (RECENT_SLOTS - 1)];
}

// The record of a block the table finds in the cache, now the most recently used and
// the last looked up; nullptr when the table does not know it (it may still be cached).
inline StructureBlock* RecentRecord(BlockNum block) {
  ObjectStore& s = g_store;
  const int16_t i = RecentSlot(block);
  if (i == SLOT_NONE || s.slots[i].block != block) return nullptr;
  MarkUsed(i);
  s.lastBlock = block;
  s.lastRecord = &s.slots[i].record;
  return s.lastRecord;
}
