// Copying an object with everything below it, shared by duplicating, the clipboards
// and palette pages.
#pragma once

#include "store/store.h"

// Copies `source` with its subtree to `position` under `parent` (POS_LAST, or the
// child the copy goes after); the copies of nodes and regions get their own handles,
// list stubs an empty history. Iterative, block by block in the order a depth-first
// walk meets them, so that a damaged file's deep nesting cannot exhaust the stack.
// 0 on failure, with everything made destroyed.
BlockNum CopySubtree(BlockNum source, BlockNum parent, int32_t position);
