// The edit library's global state in one structure: the last displacement, the
// group list and the pool of working block lists. ResetEditState puts it back.
#pragma once

#include <cstdint>

#include "graphics/fixed.h"
#include "store/blocklist.h"

constexpr int16_t kBlockListPoolSize = 32;
constexpr int16_t kBlockListsAtStart = 9;

struct BlockListPool {
  BlockList lists[kBlockListPoolSize];
  bool inUse[kBlockListPoolSize] = {};
};

struct EditState {
  Coord lastDisplacementX = 0;
  Coord lastDisplacementY = 0;
  BlockList group;  // the group's members, kept across Ungroup
  BlockListPool pool;
};

extern EditState g_edit;
