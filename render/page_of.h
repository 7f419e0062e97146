// The page a block lies on, found by walking up its parents. The answers are kept
// while no link or kind in the store changes, so that a walk over a chain of regions
// many thousands deep goes up the chain once rather than once for every region.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "store/store.h"

struct PageMemo {
  uint32_t changes = 0;  // TreeChangeCount() when the answers were found
  std::unordered_map<BlockNum, BlockNum> pageOf;
};
extern PageMemo& pageMemo;

// The page above the block (the block itself when it is a page); 0 when it hangs
// under no page.
BlockNum PageAbove(BlockNum block);
