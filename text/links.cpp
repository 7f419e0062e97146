// The text-parent and text-child marks, the text tree that references make, and
// adopting the objects a range of text refers to.
#include <vector>

#include "store/blocklist.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

// Depth first in text order from `object`. `enter` is called once for each block
// reached (the object first) and says whether to go on below it; a block already
// entered is passed over, so a cycle of references is walked once. `visited` is
// indexed by block number. The path is kept on a stack of its own, not the
// machine's: a damaged or loaded text can chain references thousands deep.
template <typename Enter>
bool WalkTextTree(BlockNum object, std::vector<bool>* visited, Enter& enter) {
  // Each frame: a block on the path and where the search for its next reference
  // goes on.
  struct Frame {
    BlockNum object;
    int16_t from;
  };
  (*visited)[static_cast<size_t>(object)] = true;
  if (!enter(object)) return false;
  std::vector<Frame> path = {{object, 0}};
  while (!path.empty()) {
    Frame& frame = path.back();
    // The record is looked up again after every step: bringing other blocks in may
    // move or swap out this one's text.
    const Handle record = TextRecordOf(frame.object);
    int32_t number = 0;
    int16_t start = 0, end = 0;
    if (!record ||
        !FindReference(TextBytes(record), frame.from, TextLength(record), &number, &start, &end)) {
      path.pop_back();
      continue;
    }
    frame.from = end;
    if (!IsTextObject(number) || (*visited)[static_cast<size_t>(number)]) continue;
    (*visited)[static_cast<size_t>(number)] = true;
    if (!enter(number)) return false;
    path.push_back({number, 0});
  }
  return true;
}

}  // namespace

bool IsTextObject(BlockNum block) {
  if (block <= 0 || block >= BLOCK_LIMIT || !IsValidBlock(block)) return false;
  const int32_t kind = GetBlockField(block, SEL_KIND);
  return kind == KIND_NODE || kind == KIND_CONNECTOR || kind == KIND_REGION;
}

Handle TextRecordOf(BlockNum object) {
  if (object == 0) return 0;
  const auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return 0;
  return record;
}

bool FindReferenceTo(Handle record, BlockNum block, int16_t from, int16_t* start, int16_t* end) {
  int32_t number = 0;
  while (FindReference(TextBytes(record), from, TextLength(record), &number, start, end)) {
    if (number == block) return true;
    from = *end;
  }
  return false;
}

void SetTextChild(BlockNum object, BlockNum parent) {
  SetBlockFlag(object, FLAG_TEXT_CHILD, parent != 0);
  SetBlockField(object, SEL_TEXT_PARENT, parent);
}

void RecheckTextParent(BlockNum object) {
  const Handle record = TextRecordOf(object);
  if (record && FindReference(TextBytes(record), 0, TextLength(record), nullptr, nullptr, nullptr))
    return;
  SetBlockFlag(object, FLAG_TEXT_PARENT, 0);
}

void CollectTextTree(BlockNum object, BlockList* list) {
  if (!IsTextObject(object) || !list) return;
  std::vector<bool> visited(BLOCK_LIMIT, false);
  for (int16_t i = 0; i < list->count; ++i)
    if (list->items[i] > 0 && list->items[i] < BLOCK_LIMIT)
      visited[static_cast<size_t>(list->items[i])] = true;
  if (visited[static_cast<size_t>(object)]) return;
  auto enter = [list](BlockNum b) { return BlockListAppend(list, b) != 0; };
  WalkTextTree(object, &visited, enter);
}

bool InTextTree(BlockNum root, BlockNum object) {
  if (!IsTextObject(root)) return false;
  std::vector<bool> visited(BLOCK_LIMIT, false);
  bool found = false;
  auto enter = [&found, object](BlockNum b) {
    found = b == object;
    return !found;
  };
  WalkTextTree(root, &visited, enter);
  return found;
}

namespace {

// `named`: whether any text names the object; when none does, no reference leads
// back to it and the walk for a cycle is left out.
bool Adopt(Handle record, BlockNum object, BlockNum from, bool named) {
  if (!record) return false;
  bool found = false;
  int16_t at = 0, to = 0;
  TextSelectionOf(record, &at, &to);
  // The text stays in memory while the referenced objects are read: reading them may
  // take the object's own block, and its text with it, out of the paged store's cache.
  const bool pinned = IsPinnedHandle(record);
  PinHandle(record);
  while (IsLiveHandle(record)) {
    int32_t number = 0;
    int16_t start = 0, end = 0;
    if (!FindReference(TextBytes(record), at, to, &number, &start, &end)) break;
    at = end;
    found = true;
    if (!IsTextObject(number) || number == object) continue;
    // A child of another text keeps its parent; the text it came from gives its
    // children up.
    if (TestBlockFlag(number, FLAG_TEXT_CHILD) && GetBlockField(number, SEL_TEXT_PARENT) != from)
      continue;
    // No cycle: the object must not lie in the adopted one's text tree.
    if (named && InTextTree(number, object)) continue;
    SetTextChild(number, object);
  }
  if (!pinned) UnpinHandle(record);
  return found;
}

}  // namespace

bool AdoptReferencesFrom(Handle record, BlockNum object, BlockNum from) {
  return Adopt(record, object, from, true);
}

bool AdoptReferencesForUnnamed(Handle record, BlockNum object) {
  return Adopt(record, object, 0, false);
}

bool AdoptReferences(Handle record, BlockNum object) {
  return AdoptReferencesFrom(record, object, 0);
}

void TextSelectionOf(Handle record, int16_t* start, int16_t* end) {
  *start = *end = 0;
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return;
  const auto* r = static_cast<const TextRecord*>(HandleAddress(record));
  const int16_t length = TextLength(record);
  *end = r->selEnd < 0 ? 0 : r->selEnd > length ? length : r->selEnd;
  *start = r->selStart < 0 ? 0 : r->selStart > *end ? *end : r->selStart;
}
