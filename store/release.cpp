// Releasing blocks: the memory objects a block owns, its number, and its subtree.
#include <vector>

#include "store/store_state.h"

void SetTextLinkHooks(TextLinkHooks hooks) {
  g_store.textLinks = hooks;
}

namespace {

// Frees a text record and the text buffer held inside it.
void FreeTextRecord(Handle text) {
  if (!IsLiveHandle(text)) return;
  if (g_store.textLinks.forgetRecord) g_store.textLinks.forgetRecord(text);
  auto* record = static_cast<TextRecord*>(HandleAddress(text));
  if (HandleSize(text) >= sizeof(TextRecord)) FreeHandle(record->text);
  FreeHandle(text);
}

void FreePicture(Handle picture) {
  if (!IsLiveHandle(picture)) return;
  auto* record = static_cast<PictureRecord*>(HandleAddress(picture));
  if (HandleSize(picture) >= sizeof(PictureRecord)) MemFree(record->metafile);
  FreeHandle(picture);
}

void FreeCurve(Handle curve) {
  if (!IsLiveHandle(curve)) return;
  auto* record = static_cast<CurveRecord*>(HandleAddress(curve));
  if (HandleSize(curve) >= sizeof(CurveRecord)) {
    FreeHandle(record->destArrow);
    FreeHandle(record->srcArrow);
  }
  FreeHandle(curve);
}

void FreeSlotHandle(BlockNum block, int16_t selector) {
  Handle h = static_cast<Handle>(GetBlockField(block, selector));
  if (h != 0) FreeHandle(h);
  SetBlockField(block, selector, 0);
}

// Frees what the block owns. Handles are checked for liveness before use, so a
// slot holding a stale value frees nothing that belongs to someone else.
int16_t ReleaseResources(BlockNum block) {
  ObjectStore& s = g_store;
  if (block == 0) return 0;
  int32_t kind = GetBlockField(block, SEL_KIND);
  if (kind == KIND_NONE) return 1;

  if (kind == KIND_PAGE) FreeSlotHandle(block, 19);  // the page name

  Handle text = static_cast<Handle>(GetBlockField(block, SEL_TEXT));
  if (text != 0) {
    if (!s.teardown && TestBlockFlag(block, FLAG_TEXT_PARENT) && s.textLinks.releaseChildren)
      s.textLinks.releaseChildren(block);
    FreeTextRecord(static_cast<Handle>(GetBlockField(block, SEL_TEXT)));
    SetBlockField(block, SEL_TEXT, 0);
  }
  if (!s.teardown && TestBlockFlag(block, FLAG_TEXT_CHILD) && s.textLinks.leaveParent)
    s.textLinks.leaveParent(block);

  DetachBlockData(block);

  int32_t shape = GetBlockField(block, SEL_SHAPE);
  Handle a = static_cast<Handle>(GetBlockField(block, SEL_GEOMETRY));
  switch (shape) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT:
      FreeSlotHandle(block, SEL_GEOMETRY);
      FreeSlotHandle(block, SEL_GEOMETRY2);
      break;
    case SHAPE_PICTURE:
      if (a) FreePicture(a);
      SetBlockField(block, SEL_GEOMETRY, 0);
      break;
    case 7:  // made by no command, but it owns the handle in slot 4
      FreeSlotHandle(block, SEL_GEOMETRY);
      break;
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      if (a) FreeCurve(a);
      SetBlockField(block, SEL_GEOMETRY, 0);
      break;
    default:
      break;
  }
  return 1;
}

// Under teardown, a block of the paged store that is out of the cache holds nothing
// in memory when its record, as the paging file has it, names no memory object
// (swapping out writes each object to the handle file and clears its slot). Such a
// block is passed over without bringing it in, its links read from that record, so
// that closing or reopening a large diagram does not page all of it in to free
// nothing. Pages keep their names in memory and are always released in full.
bool PassedOver(BlockNum block, BlockNum* firstChild, BlockNum* nextSibling) {
  if (!g_store.paged || IsInCache(block)) return false;
  StructureBlock r;
  if (!(PeekBlockRecord(block, &r) & PEEK_RECORD)) return false;
  if (r.slots[SEL_KIND] == KIND_PAGE || r.slots[SEL_TEXT] != 0) return false;
  if ((r.slots[SEL_FLAGS] & FLAG_HAS_DATA) && r.slots[SEL_DATA] != 0) return false;
  switch (r.slots[SEL_SHAPE]) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT:
    case SHAPE_PICTURE:
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
    case 7:
      if (r.slots[SEL_GEOMETRY] != 0 || r.slots[SEL_GEOMETRY2] != 0) return false;
      break;
    default:  // slots 4 and 5 hold the block's rectangle, no handle
      break;
  }
  *firstChild = static_cast<int16_t>(LowWord(r.slots[0]));
  *nextSibling = static_cast<int16_t>(HighWord(r.slots[0]));
  return true;
}

}  // namespace

int16_t ReleaseBlock(BlockNum block, int16_t withSubtree) {
  ObjectStore& s = g_store;
  if (block < 1 || block >= s.maximum) return 0;
  if (!ReleaseResources(block)) return 0;
  BlockNum child = withSubtree ? FirstChild(block) : 0;
  if (!s.teardown) FreeBlockNumber(block);

  // Depth first without recursion: each entry is the next sibling still to release
  // at one level. A tree holds each number once, so more steps than numbers means
  // the links loop; stop there rather than run forever.
  std::vector<BlockNum> pending;
  if (child != 0) pending.push_back(child);
  int32_t steps = 0;
  while (!pending.empty()) {
    BlockNum c = pending.back();
    if (c == 0) {
      pending.pop_back();
      continue;
    }
    if (c < 1 || c >= s.maximum || ++steps > s.maximum) return 0;
    BlockNum grandchild = 0, next = 0;
    if (s.teardown && PassedOver(c, &grandchild, &next)) {
      pending.back() = next;
    } else {
      pending.back() = NextSibling(c);
      if (!ReleaseResources(c)) return 0;
      grandchild = FirstChild(c);
    }
    if (!s.teardown) FreeBlockNumber(c);
    if (grandchild != 0) pending.push_back(grandchild);
  }
  return 1;
}

int16_t DestroyBlock(BlockNum block) {
  if (block == 0) return 0;
  UnlinkBlock(block);
  return ReleaseBlock(block, 1);
}
