// Walking an object's subtree in drawing order: the object, then each child's subtree
// in turn. Iterative, so that a deeply nested tree from a damaged file cannot exhaust
// the stack, and reading each block once (on a page larger than the store's cache
// every read is a fetch).
#pragma once

#include <vector>

#include "store/store.h"

// `visit(block)` answers whether the walk goes into the block's children.
template <typename Visit>
void WalkSubtree(BlockNum object, Visit visit) {
  std::vector<BlockNum> resume;  // where the walk goes on after a subtree
  BlockNum b = object;
  while (b != 0 || !resume.empty()) {
    if (b == 0) {
      b = resume.back();
      resume.pop_back();
      continue;
    }
    const bool descend = visit(b);
    const BlockNum next = b == object ? 0 : NextSibling(b);
    const BlockNum child = descend ? FirstChild(b) : 0;
    if (child == 0) {
      b = next;
    } else {
      if (next != 0) resume.push_back(next);
      b = child;
    }
  }
}
