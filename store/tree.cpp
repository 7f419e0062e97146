// The object tree: links, insertion and unlinking, queries and walks.
#include <iterator>
#include <unordered_set>
#include <vector>

#include "store/store_state.h"

namespace {

int32_t Maximum() {
  return g_store.maximum;
}

void SetFirstChild(BlockNum b, BlockNum c) {
  SetBlockField(b, SEL_FIRST_CHILD, c);
}
void SetNextSibling(BlockNum b, BlockNum c) {
  SetBlockField(b, SEL_NEXT_SIBLING, c);
}

// The remembered last child of `parent`, if it still is one, else 0.
BlockNum RememberedLastChild(BlockNum parent) {
  // An emptied entry holds 0 in both fields and is skipped. A match is still checked against the
  // links themselves, so a stale entry costs a walk in LastChild and never a wrong answer here.
  for (const ObjectStore::LastChildEntry& e : g_store.lastChildren) {
    if (e.parent != parent || e.last == 0) continue;
    if (IsValidBlock(e.last) && ParentOf(e.last) == parent && NextSibling(e.last) == 0)
      return e.last;
  }
  return 0;
}

void RememberLastChild(BlockNum parent, BlockNum last) {
  ObjectStore& s = g_store;
  // A parent already listed keeps its entry, so no parent has two. Otherwise entries are replaced
  // in turn: after slot 3 the index wraps to slot 0.
  for (ObjectStore::LastChildEntry& e : s.lastChildren) {
    if (e.parent == parent) {
      e.last = last;
      return;
    }
  }
  s.lastChildren[s.lastChildNext] = {parent, last};
  s.lastChildNext = static_cast<int16_t>((s.lastChildNext + 1) % std::size(s.lastChildren));
}

}  // namespace

void ForgetLastChildLinks(BlockNum block, int16_t selector) {
  // A parent's first child changes its list; a child's sibling or parent link may
  // end the list elsewhere or take the child out of it; a whole slot may be both.
  const bool asParent = selector != SEL_NEXT_SIBLING && selector != SEL_PARENT;
  const bool asChild = selector != SEL_FIRST_CHILD;
  // Counted even when no entry matches, because TreeChangeCount reports link writes, not forgotten
  // entries.
  ++g_store.treeChanges;
  for (ObjectStore::LastChildEntry& e : g_store.lastChildren)
    if ((asParent && e.parent == block) || (asChild && e.last == block)) e = {};
}

void ForgetLastChildrenOf(BlockNum block) {
  ++g_store.treeChanges;
  for (ObjectStore::LastChildEntry& e : g_store.lastChildren)
    if (e.parent == block || e.last == block) e = {};
}

void ForgetAllLastChildren() {
  ++g_store.treeChanges;
  for (ObjectStore::LastChildEntry& e : g_store.lastChildren)
    e = {};
}

// The counter wraps to 0 after 0xFFFFFFFF, so two readings can be compared for equality but not
// for order.
uint32_t TreeChangeCount() {
  return g_store.treeChanges;
}

// Block 0 stands for no block and is answered without a record read, so chained calls may run off
// the tree.
BlockNum FirstChild(BlockNum block) {
  return block == 0 ? 0 : GetBlockField(block, SEL_FIRST_CHILD);
}

BlockNum NextSibling(BlockNum block) {
  return block == 0 ? 0 : GetBlockField(block, SEL_NEXT_SIBLING);
}

BlockNum ParentOf(BlockNum block) {
  return block == 0 ? 0 : GetBlockField(block, SEL_PARENT);
}

BlockNum LastChild(BlockNum block) {
  // A parent without children is not remembered; only a walk that found a last child is.
  if (BlockNum remembered = RememberedLastChild(block)) return remembered;
  BlockNum c = FirstChild(block);
  if (c == 0) return 0;
  for (BlockNum n = NextSibling(c); n != 0; n = NextSibling(c))
    c = n;
  RememberLastChild(block, c);
  return c;
}

int16_t CountChildren(BlockNum block) {
  int32_t count = 0;
  for (BlockNum c = FirstChild(block); c != 0; c = NextSibling(c))
    ++count;
  return static_cast<int16_t>(count);
}

// Walks the list instead of comparing ParentOf, because UnlinkBlock leaves the parent field set on
// a block that is no longer in the list.
int16_t IsChildOf(BlockNum parent, BlockNum block) {
  for (BlockNum c = FirstChild(parent); c != 0; c = NextSibling(c))
    if (c == block) return 1;
  return 0;
}

BlockNum PreviousSibling(BlockNum block) {
  BlockNum parent = ParentOf(block);
  if (parent == 0) return 0;
  BlockNum c = FirstChild(parent);
  if (c == 0 || c == block) return 0;
  for (BlockNum n = NextSibling(c); n != 0; n = NextSibling(c)) {
    if (n == block) return c;
    c = n;
  }
  return c;  // not among the children: the last child
}

// A positive position names the child to insert after. Everything is checked before the first
// write, so a refusal leaves the tree as it was. The block must already be out of its old list,
// since its links are simply overwritten.
int16_t InsertBlock(BlockNum block, BlockNum parent, int32_t position) {
  if (parent < 1 || parent >= Maximum()) return 0;
  if (position < 0 ? (position != POS_FIRST && position != POS_LAST)
                   : (position == 0 || !IsChildOf(parent, position)))
    return 0;
  SetBlockField(block, SEL_PARENT, parent);
  if (position == POS_FIRST) {
    // The block takes over the old first child before the parent points to it; in the other order
    // it would become its own sibling.
    SetNextSibling(block, FirstChild(parent));
    SetFirstChild(parent, block);
  } else if (position == POS_LAST) {
    SetNextSibling(block, 0);
    BlockNum last = LastChild(parent);
    if (last == 0) {
      SetFirstChild(parent, block);
    } else {
      SetNextSibling(last, block);
    }
    // Must follow the link writes above, which make the store forget entries naming this parent or
    // the old last child. Repeated appends then find the end without a walk.
    RememberLastChild(parent, block);
  } else {
    // With A followed by C, inserting B after A sets B to C, then A to B. Reversed, B would point
    // to itself and C would be lost.
    SetNextSibling(block, NextSibling(position));
    SetNextSibling(position, block);
  }
  return 1;
}

int16_t UnlinkBlock(BlockNum block) {
  BlockNum parent = ParentOf(block);
  if (parent == 0) return 0;
  // Read before the next line clears it. The search below stops at the block's predecessor, so it
  // never follows the cleared link.
  BlockNum next = NextSibling(block);
  SetNextSibling(block, 0);
  BlockNum c = FirstChild(parent);
  if (c == block) {
    SetFirstChild(parent, next);
    return 1;
  }
  for (; c != 0; c = NextSibling(c)) {
    if (NextSibling(c) == block) {
      SetNextSibling(c, next);
      return 1;
    }
  }
  return 0;
}

// Removes many children in one pass over the list. Duplicates in the array count once, and numbers
// that are not children of the parent are ignored. Unlike UnlinkBlock, this also clears the parent
// field.
int32_t UnlinkChildren(BlockNum parent, const BlockNum* blocks, int32_t count) {
  if (parent == 0 || count <= 0) return 0;
  const std::unordered_set<BlockNum> take(blocks, blocks + count);
  int32_t taken = 0;
  BlockNum previous = 0;
  // Bounded by the block count, so that looping links cannot hold the walk.
  int32_t steps = 0;
  for (BlockNum c = FirstChild(parent); c != 0 && steps < Maximum(); ++steps) {
    const BlockNum next = NextSibling(c);
    // The previous block moves on only over children that stay. Taking 6 and 7 from 5, 6, 7, 8
    // links 5 to 7, then 5 to 8, and returns 2.
    if (take.count(c)) {
      if (previous)
        SetNextSibling(previous, next);
      else
        SetFirstChild(parent, next);
      SetNextSibling(c, 0);
      SetBlockField(c, SEL_PARENT, 0);
      ++taken;
    } else {
      previous = c;
    }
    c = next;
  }
  return taken;
}

// The unlink comes first, so a position is judged against the list without the block; naming the
// block itself is refused.
int16_t MoveBlock(BlockNum block, BlockNum parent, int32_t position) {
  return UnlinkBlock(block) ? InsertBlock(block, parent, position) : 0;
}

BlockNum NewBlock(BlockNum parent, int32_t position) {
  BlockNum block = AllocBlock();
  if (block == 0) return 0;
  SetFirstChild(block, 0);
  SetBlockField(block, SEL_SCALE_X, 256);
  SetBlockField(block, SEL_SCALE_Y, 256);
  InsertBlock(block, parent, position);
  return block;
}

// The path packs one zero-based child index per level, the top level in the highest bits. Path
// 0x21 with depth 2 and width 4 takes the third child, then that block's second child. Depth 0
// gives the block itself, and a missing child gives 0.
BlockNum ChildAtPath(BlockNum block, int32_t path, int16_t depth, int16_t width) {
  if (width < 0) width = 0;
  uint32_t bits = static_cast<uint32_t>(path);
  // Shifting a 32-bit value by 32 or more is undefined, hence the guard here and on the shift
  // below.
  uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  for (; depth > 0; --depth) {
    BlockNum c = FirstChild(block);
    if (c == 0) return 0;
    uint32_t shift = static_cast<uint32_t>((depth - 1) * width);
    uint32_t index = shift >= 32 ? 0 : (bits >> shift) & mask;
    for (; index > 0 && c != 0; --index)
      c = NextSibling(c);
    if (c == 0) return 0;
    block = c;
  }
  return block;
}

// With width 4 only the low four bits of the index count, so it selects children 0 to 15.
BlockNum RootStub(int16_t index) {
  return ChildAtPath(BLOCK_ROOT, index, 1, 4);
}

BlockNum PageStub(BlockNum page, int16_t index) {
  return ChildAtPath(page, index, 1, 4);
}

// An empty list is a success with a null array; 0 means the allocation failed. The caller releases
// the array with FreeFixed.
int16_t CollectChildren(BlockNum block, int16_t* count, BlockNum** children) {
  *count = 0;
  *children = nullptr;
  int16_t n = CountChildren(block);
  if (n == 0) return 1;
  auto* array = static_cast<BlockNum*>(AllocFixed(static_cast<uint32_t>(n) * 4));
  if (!array) return 0;
  int16_t i = 0;
  for (BlockNum c = FirstChild(block); c != 0 && i < n; c = NextSibling(c))
    array[i++] = c;
  *count = i;
  *children = array;
  return 1;
}

// Each block is visited, then the blocks below its first child are; iterative, so
// that regions nested as deep as a damaged file makes them cannot exhaust the stack.
void WalkSubtree(BlockNum object, int16_t includeFirst, BlockVisitor visit, void* context) {
  std::vector<BlockNum> pending;  // the blocks still to visit, the next one last
  // The children of the block's first child go onto the stack in reverse, so that
  // they are visited in order, each with what lies below it before the next.
  const auto expand = [&](BlockNum block) {
    const BlockNum first = FirstChild(block);
    int16_t count = 0;
    BlockNum* children = nullptr;
    // A first child with no children of its own ends the branch here and is not visited, even with
    // includeFirst.
    if (!CollectChildren(first, &count, &children) || count == 0) return;
    if (includeFirst) visit(first, context);
    for (int16_t i = count; i > 0; --i)
      pending.push_back(children[i - 1]);
    FreeFixed(children);
  };
  // The object itself is not visited, only what hangs below it.
  expand(object);
  while (!pending.empty()) {
    const BlockNum b = pending.back();
    pending.pop_back();
    visit(b, context);
    expand(b);
  }
}

namespace {

void CountVisit(BlockNum, void* context) {
  ++*static_cast<int32_t*>(context);
}

int32_t CountListObjects(BlockNum stub) {
  int32_t count = 0;
  for (BlockNum b = FirstChild(stub); b != 0; b = NextSibling(b)) {
    ++count;
    // The visitor adds to the same count, including the first children that the walk passes
    // through.
    WalkSubtree(b, 1, CountVisit, &count);
  }
  return count;
}

}  // namespace

int32_t CountPageObjects(BlockNum page) {
  int32_t count = 5;  // the page and its four stubs
  if (GetBlockField(page, SEL_KIND) != KIND_PAGE) return count;
  count += CountListObjects(PageStub(page, NODE_STUB));
  count += CountListObjects(PageStub(page, CONNECTOR_STUB));
  return count;
}

int16_t RecordInHistory(BlockNum stub, BlockNum object) {
  BlockNum h[4];
  for (int i = 0; i < 4; ++i)
    h[i] = GetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + i));
  // Already in front, so no field is written.
  if (h[0] == object) return 1;
  // Shift down until the object's old place (if it had one) is filled.
  BlockNum carried = object;
  for (int i = 0; i < 4; ++i) {
    BlockNum old = h[i];
    SetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + i), carried);
    // From 7, 8, 9, 10, recording 9 gives 9, 7, 8, 10 and stops here; recording 12 gives 12, 7, 8,
    // 9 and drops 10.
    if (old == object) break;
    carried = old;
  }
  return 1;
}

void RemoveFromHistory(BlockNum stub, BlockNum object) {
  BlockNum h[4];
  int16_t n = 0;
  for (int16_t i = 0; i < 4; ++i) {
    const BlockNum entry = GetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + i));
    // Kept entries close up in order: removing 9 from 7, 9, 8, 10 leaves 7, 8, 10 and one empty
    // entry.
    if (entry != object) h[n++] = entry;
  }
  while (n < 4)
    h[n++] = BLOCK_ROOT;  // an empty entry
  for (int16_t i = 0; i < 4; ++i)
    SetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + i), h[i]);
}

int16_t MakeRootStubs() {
  // Appending at the end makes creation order the index order that RootStub relies on, provided
  // the root had no children before.
  for (int i = 0; i < 4; ++i)
    if (NewBlock(BLOCK_ROOT, POS_LAST) == 0) return 0;
  for (int i = 0; i < 4; ++i)
    SetBlockField(RootStub(PAGE_LIST), static_cast<int16_t>(SEL_HISTORY + i), BLOCK_ROOT);
  return 1;
}
