// Walking an object's subtree in drawing order: the object, then each child's subtree
// in turn. Iterative, so that a deeply nested tree from a damaged file cannot exhaust
// the stack, and reading each block once (on a page larger than the store's cache
// every read is a fetch).
#pragma once

#include <vector>

#include "store/store.h"

// One step of a walk: whether it goes into the block's children, and the links it
// goes on by.
struct WalkStep {
  bool descend;
  BlockNum firstChild;
  BlockNum nextSibling;
};

// The walk itself: `step(block)` visits the block and gives its links. The object's
// own siblings are not visited.
template <typename Step>
void WalkBlocks(BlockNum object, Step step) {
  std::vector<BlockNum> resume;  // where the walk goes on after a subtree
  BlockNum b = object;
  while (b != 0 || !resume.empty()) {
    if (b == 0) {
      b = resume.back();
      resume.pop_back();
      continue;
    }
    const WalkStep s = step(b);
    const BlockNum next = b == object ? 0 : s.nextSibling;
    const BlockNum child = s.descend ? s.firstChild : 0;
    if (child == 0) {
      b = next;
    } else {
      if (next != 0) resume.push_back(next);
      b = child;
    }
  }
}

// `visit(block)` answers whether the walk goes into the block's children; the links
// are read after the visit. This walks the object's whole subtree, the object first;
// the store's WalkSubtree(object, includeFirst, visitor, context) walks only the
// regions below a node (see store/store.h).
template <typename Visit>
void WalkSubtree(BlockNum object, Visit visit) {
  WalkBlocks(object, [&](BlockNum b) {
    const bool descend = visit(b);
    return WalkStep{descend, descend ? FirstChild(b) : 0, b == object ? 0 : NextSibling(b)};
  });
}

// The same walk over records peeked at without bringing the blocks into the store's
// cache (links read from the record): `visit(block, record)` answers whether the walk
// goes into the children, and brings in only the blocks it looks at more closely.
template <typename Visit>
void PeekWalkSubtree(BlockNum object, Visit visit) {
  WalkBlocks(object, [&](BlockNum b) {
    StructureBlock record;
    PeekBlockRecord(b, &record);
    const bool descend = visit(b, static_cast<const StructureBlock&>(record));
    return WalkStep{descend, static_cast<int16_t>(record.slots[0] & 0xFFFF),
                    static_cast<int16_t>(record.slots[0] >> 16)};
  });
}
