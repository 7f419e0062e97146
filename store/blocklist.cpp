// Block lists. Every operation that adds entries stops at the list's capacity, so
// a source array longer than the list (all the children of a block, an extended
// group) never writes past its memory.
#include <cstring>

#include "store/handles.h"
#include "store/store.h"

namespace {

int16_t g_capacity = 200;

}  // namespace

void SetBlockListCapacity(uint32_t freeBytes) {
  g_capacity = 200;
  if (freeBytes < 500000) g_capacity = 100;
  if (freeBytes > 1600000) g_capacity = 400;
}

int16_t BlockListCapacity() {
  return g_capacity;
}

int16_t NewBlockList(BlockList* list, int16_t capacity) {
  *list = BlockList{};
  if (capacity <= 0) return 0;
  list->items = static_cast<BlockNum*>(AllocFixed(static_cast<uint32_t>(capacity) * 4));
  if (!list->items) return 0;
  list->capacity = capacity;
  return 1;
}

void FreeBlockList(BlockList* list) {
  FreeFixed(list->items);
  *list = BlockList{};
}

int16_t BlockListAppend(BlockList* list, BlockNum block) {
  if (list->count >= list->capacity) return 0;
  list->items[list->count++] = block;
  return 1;
}

int16_t CopyBlockList(BlockList* list, const BlockNum* from, int16_t count) {
  list->count = 0;
  for (int16_t i = 0; i < count; ++i)
    if (!BlockListAppend(list, from[i])) return 0;
  return 1;
}

int16_t BlockListIndex(const BlockList& list, BlockNum block) {
  for (int16_t i = 0; i < list.count; ++i)
    if (list.items[i] == block) return i;
  return -1;
}

int16_t BlockListContains(const BlockList& list, BlockNum block) {
  return BlockListIndex(list, block) >= 0;
}

int16_t BlockListAddUnique(BlockList* list, BlockNum block) {
  if (BlockListContains(*list, block)) return 1;
  return BlockListAppend(list, block);
}

int16_t BlockListRemove(BlockList* list, BlockNum block) {
  int16_t i = BlockListIndex(*list, block);
  if (i < 0) return 0;
  std::memmove(&list->items[i], &list->items[i + 1],
               static_cast<size_t>(list->count - i - 1) * sizeof(BlockNum));
  --list->count;
  return 1;
}

void BlockListRemoveAll(BlockList* list, const BlockNum* other, int16_t count) {
  if (other == list->items) {
    // Removing a list from itself: removing entry i would shift entry i + 1 under
    // the loop, so take the first entry away as many times instead.
    for (int16_t n = list->count; n > 0; --n)
      BlockListRemove(list, list->items[0]);
    return;
  }
  for (int16_t i = 0; i < count; ++i)
    BlockListRemove(list, other[i]);
}

int16_t BlockListUnion(BlockList* list, const BlockNum* other, int16_t count) {
  if (list->count == 0) return CopyBlockList(list, other, count);
  for (int16_t i = 0; i < count; ++i)
    if (!BlockListAddUnique(list, other[i])) return 0;
  return 1;
}

int16_t BlockListToggle(BlockList* list, const BlockNum* other, int16_t count) {
  if (list->count == 0) return CopyBlockList(list, other, count);
  for (int16_t i = 0; i < count; ++i) {
    if (BlockListContains(*list, other[i])) {
      BlockListRemove(list, other[i]);
    } else if (!BlockListAppend(list, other[i])) {
      return 0;
    }
  }
  return 1;
}

int16_t BlockListFillChildren(BlockList* list, BlockNum parent) {
  list->count = 0;
  for (BlockNum c = FirstChild(parent); c != 0; c = NextSibling(c))
    if (!BlockListAppend(list, c)) return 0;
  return 1;
}
