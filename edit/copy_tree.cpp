// Copying an object with everything below it.
#include "edit/copy_tree.h"

#include <vector>

#include "objects/nodes.h"

namespace {

// A copy of the block alone at `position` under `parent`: the links NewBlock gave it
// stay, everything else is the source's. 0 on failure, with nothing left made.
BlockNum CopyBlock(BlockNum source, BlockNum parent, int32_t position) {
  const BlockNum copy = NewBlock(parent, position);
  if (!copy) return 0;
  const int32_t next = GetBlockField(copy, SEL_NEXT_SIBLING);
  StructureBlock image;
  ReadBlockSlots(source, SLOTS_ALL, image.slots);
  WriteBlockSlots(copy, SLOTS_ALL, image.slots);
  SetBlockField(copy, SEL_FIRST_CHILD, 0);
  SetBlockField(copy, SEL_PARENT, parent);
  SetBlockField(copy, SEL_NEXT_SIBLING, next);
  const int32_t kind = GetBlockField(source, SEL_KIND);
  if (kind == KIND_NODE || kind == KIND_REGION) {
    if (!CopyNodeResources(source, copy)) {
      // Nothing the copy still holds belongs to the source: it can go with its own.
      DestroyBlock(copy);
      return 0;
    }
  } else {
    // A list stub: its history starts empty.
    SetBlockField(copy, SEL_TEXT, 0);
    for (int16_t i = 0; i < 4; ++i)
      SetBlockField(copy, static_cast<int16_t>(SEL_HISTORY + i), BLOCK_ROOT);
  }
  return copy;
}

}  // namespace

BlockNum CopySubtree(BlockNum source, BlockNum parent, int32_t position) {
  const BlockNum top = CopyBlock(source, parent, position);
  if (!top) return 0;
  struct Place {
    BlockNum next;  // the next child of a source block to copy
    BlockNum copy;  // the copy of that block, where the child's copy goes
  };
  std::vector<Place> pending = {{FirstChild(source), top}};
  while (!pending.empty()) {
    const Place place = pending.back();
    if (place.next == 0) {
      pending.pop_back();
      continue;
    }
    pending.back().next = NextSibling(place.next);
    const BlockNum copy = CopyBlock(place.next, place.copy, POS_LAST);
    if (!copy) {
      DestroyBlock(top);
      return 0;
    }
    pending.push_back({FirstChild(place.next), copy});
  }
  return top;
}
