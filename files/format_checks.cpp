// Checks on what a file put into the store, and the translation of a page file's
// block numbers into the new ones: the tree must be a tree, and every reference
// must name a block of the kind it stands for. They work on the copies of the
// records kept while reading and write to the store only what they change.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/format_internal.h"
#include "files/format_services.h"
#include "store/kind_slots.h"

namespace {

constexpr int16_t kPageStubs = 4;
constexpr int16_t kRootStubs = 4;
constexpr int16_t kOldRootStubs = 2;  // versions before 14

// Connector slots that name blocks.
enum : int16_t {
  SLOT_COARSE_SUBPAGE = 18,
  SLOT_CROSS_LINK = 21,
  SLOT_SOURCE = 22,
  SLOT_SOURCE_END = 23,
  SLOT_DEST = 24,
  SLOT_DEST_END = 25,
};

bool Fail() {
  formatServices.alert(MSG_DATA_STRUCTURE_ERROR);
  return false;
}

// The records of this reading by block number.
struct Copies {
  std::vector<int32_t> at;  // index into the reading's lists, -1 for other blocks
  const EntryReading* e;

  explicit Copies(const EntryReading& reading) : e(&reading) {
    at.assign(static_cast<size_t>(BlockMaximum()) + 1, -1);
    for (size_t i = 0; i < reading.blocks.size() && i < reading.records.size(); ++i) {
      BlockNum b = reading.blocks[i];
      if (b > 0 && b < static_cast<BlockNum>(at.size())) at[b] = static_cast<int32_t>(i);
    }
  }
  bool Has(BlockNum b) const { return b > 0 && b < static_cast<BlockNum>(at.size()) && at[b] >= 0; }
  const StructureBlock& Of(BlockNum b) const { return e->records[at[b]]; }
  int32_t Kind(BlockNum b) const { return Has(b) ? RecordKind(Of(b)) : 0; }
};

int32_t Word(uint32_t slot, bool high) {
  return static_cast<int16_t>(high ? slot >> 16 : slot & 0xFFFF);
}
BlockNum FirstOf(const StructureBlock& r) {
  return Word(r.slots[0], false);
}
BlockNum NextOf(const StructureBlock& r) {
  return Word(r.slots[0], true);
}
BlockNum ParentIn(const StructureBlock& r) {
  return Word(r.slots[1], false);
}
int32_t Slot(const StructureBlock& r, int16_t slot) {
  return static_cast<int32_t>(r.slots[slot]);
}

// Walks the children below `top`; every link must name a block of this reading
// that no walk has reached before and whose parent link names the block above it.
bool WalkChildren(const Copies& c, BlockNum top, std::vector<uint8_t>* reached, int32_t* count) {
  std::vector<BlockNum> pending{top};
  while (!pending.empty()) {
    BlockNum b = pending.back();
    pending.pop_back();
    for (BlockNum child = FirstOf(c.Of(b)); child != 0; child = NextOf(c.Of(child))) {
      if (!c.Has(child) || (*reached)[child] || ParentIn(c.Of(child)) != b) return false;
      (*reached)[child] = 1;
      ++*count;
      pending.push_back(child);
    }
  }
  return true;
}

// The first `stubs` children exist and are stubs (the walk has checked the links).
bool HasStubs(const Copies& c, BlockNum b, int16_t stubs) {
  int16_t n = 0;
  for (BlockNum child = FirstOf(c.Of(b)); child != 0 && n < stubs; child = NextOf(c.Of(child)), ++n)
    if (c.Kind(child) != KIND_NONE) return false;
  return n == stubs;
}

bool IsObject(int32_t kind) {
  return kind == KIND_NODE || kind == KIND_CONNECTOR || kind == KIND_REGION;
}
bool IsPageKind(int32_t k) {
  return k == KIND_PAGE;
}
bool IsNodeKind(int32_t k) {
  return k == KIND_NODE;
}
bool IsConnectorKind(int32_t k) {
  return k == KIND_CONNECTOR;
}
bool IsOwnerKind(int32_t k) {
  return k == KIND_NODE || k == KIND_CONNECTOR;
}
bool IsEndKind(int32_t k) {
  return k == KIND_NODE || k == KIND_REGION;
}

// Changes a slot in the store and in the copy.
void Change(EntryReading* e, size_t i, int16_t slot, int32_t value) {
  e->records[i].slots[slot] = static_cast<uint32_t>(value);
  SetBlockField(e->blocks[i], slot, value);
}

// A slot naming a block: kept when the block is one of this reading and of an
// accepted kind, else none.
void KeepIf(const Copies& c, EntryReading* e, size_t i, int16_t slot,
            bool (*accepted)(int32_t kind)) {
  BlockNum target = Slot(e->records[i], slot);
  if (target != 0 && !(c.Has(target) && accepted(c.Kind(target)))) Change(e, i, slot, 0);
}

// --- Translation of a page file's numbers --------------------------------------------

BlockNum NewNumber(const EntryReading& e, int32_t old) {
  if (old <= 0 || old >= e.count) return 0;
  return e.newOf[old];
}

void TranslateSlot(EntryReading* e, size_t i, int16_t slot) {
  int32_t old = Slot(e->records[i], slot);
  BlockNum now = NewNumber(*e, old);
  if (now != old) Change(e, i, slot, now);
}

// Rewrites the numbers inside the text links of a text; false when the text would
// grow beyond its limit or no memory is left for it.
bool TranslateTextLinks(const EntryReading& e, BlockNum b) {
  auto text = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
  if (!IsLiveHandle(text) || HandleSize(text) < sizeof(TextRecord)) return true;
  auto* t = static_cast<TextRecord*>(HandleAddress(text));
  int32_t length = t->length;
  if (length <= 0 || !IsLiveHandle(t->text)) return true;
  const auto* in = static_cast<const uint8_t*>(HandleAddress(t->text));

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(length) + 16);
  int32_t i = 0;
  bool changed = false;
  while (i < length) {
    int32_t open = -1, close = -1;
    for (int32_t p = i; p + 1 < length && open < 0; ++p)
      if (in[p] == LINK_OPEN_CHAR && in[p + 1] == LINK_OPEN_CHAR) open = p;
    for (int32_t p = open + 2; open >= 0 && p + 1 < length && close < 0; ++p)
      if (in[p] == LINK_CLOSE_CHAR && in[p + 1] == LINK_CLOSE_CHAR) close = p;
    if (close < 0) break;
    // The number is the last blank-separated word between the brackets.
    int32_t word = close;
    while (word > open + 2 && in[word - 1] != ' ')
      --word;
    int32_t digits = word;
    int64_t old = 0;
    while (digits < close && in[digits] >= '0' && in[digits] <= '9') {
      old = std::min<int64_t>(old * 10 + (in[digits] - '0'), BLOCK_LIMIT);
      ++digits;
    }
    if (digits == word) {
      out.insert(out.end(), in + i, in + close + 2);
      i = close + 2;
      continue;
    }
    out.insert(out.end(), in + i, in + word);
    char number[16];
    int n = std::snprintf(number, sizeof number, "%ld",
                          static_cast<long>(NewNumber(e, static_cast<int32_t>(old))));
    out.insert(out.end(), number, number + n);
    i = digits;
    changed = true;
  }
  if (!changed) return true;
  out.insert(out.end(), in + i, in + length);
  if (out.size() > static_cast<size_t>(MAX_TEXT_LENGTH)) return false;

  Handle buffer = AllocHandle(static_cast<uint32_t>(out.size()));
  if (!buffer) return false;
  std::memcpy(HandleAddress(buffer), out.data(), out.size());
  t = static_cast<TextRecord*>(HandleAddress(text));  // the allocation may move it
  FreeHandle(t->text);
  t->text = buffer;
  t->length = static_cast<int16_t>(out.size());
  t->selStart = std::min(t->selStart, t->length);
  t->selEnd = std::min(t->selEnd, t->length);
  TextLineStarts(t)[1] = static_cast<uint16_t>(t->length);
  return true;
}

}  // namespace

bool CheckDiagramTree(const EntryReading& e) {
  Copies c(e);
  if (!c.Has(BLOCK_ROOT)) return Fail();
  std::vector<uint8_t> reached(c.at.size(), 0);
  reached[BLOCK_ROOT] = 1;
  int32_t count = 1;
  if (!WalkChildren(c, BLOCK_ROOT, &reached, &count)) return Fail();
  if (count != static_cast<int32_t>(e.blocks.size())) return Fail();
  if (!HasStubs(c, BLOCK_ROOT, e.version < 14 ? kOldRootStubs : kRootStubs)) return Fail();
  BlockNum pageList = NextOf(c.Of(FirstOf(c.Of(BLOCK_ROOT))));
  for (BlockNum page = FirstOf(c.Of(pageList)); page != 0; page = NextOf(c.Of(page)))
    if (c.Kind(page) != KIND_PAGE || !HasStubs(c, page, kPageStubs)) return Fail();
  return true;
}

void TranslateTreeLinks(EntryReading* e) {
  for (size_t i = 0; i < e->blocks.size(); ++i) {
    StructureBlock& r = e->records[i];
    BlockNum first = NewNumber(*e, FirstOf(r));
    BlockNum next = NewNumber(*e, NextOf(r));
    BlockNum parent = NewNumber(*e, ParentIn(r));
    r.slots[0] = static_cast<uint16_t>(first) | (static_cast<uint32_t>(next) << 16);
    r.slots[1] = (r.slots[1] & 0xFFFF0000u) | static_cast<uint16_t>(parent);
    BlockNum b = e->blocks[i];
    SetBlockField(b, SEL_FIRST_CHILD, first);
    SetBlockField(b, SEL_NEXT_SIBLING, next);
    SetBlockField(b, SEL_PARENT, parent);
  }
}

bool CheckLoadedTree(const EntryReading& e, std::vector<BlockNum>* pages) {
  Copies c(e);
  std::vector<uint8_t> reached(c.at.size(), 0);
  int32_t count = 0;
  pages->clear();
  // The top-level entries hang under nothing that was loaded: they must be pages.
  for (BlockNum b : e.blocks) {
    if (ParentIn(c.Of(b)) != 0) continue;
    if (c.Kind(b) != KIND_PAGE) return Fail();
    reached[b] = 1;
    ++count;
    pages->push_back(b);
  }
  for (BlockNum page : *pages)
    if (!WalkChildren(c, page, &reached, &count) || !HasStubs(c, page, kPageStubs)) return Fail();
  if (count != static_cast<int32_t>(e.blocks.size())) return Fail();
  return true;
}

bool TranslateReferences(EntryReading* e) {
  for (size_t i = 0; i < e->blocks.size(); ++i) {
    const StructureBlock& r = e->records[i];
    int32_t kind = RecordKind(r);
    if (kind == KIND_PAGE) TranslateSlot(e, i, SEL_COARSE_NODE);
    if (kind == KIND_NODE || kind == KIND_REGION) TranslateSlot(e, i, SEL_SUBPAGE);
    // A region's slots 19 and 20 hold its reference point, not a port's links.
    if (kind == KIND_NODE) {
      if (Slot(r, SEL_PORT_OF) != 0) {
        TranslateSlot(e, i, SEL_PORT_OF);
        TranslateSlot(e, i, SEL_ATTACHMENT);
      }
    }
    if (kind == KIND_CONNECTOR)
      for (int16_t slot : {SLOT_COARSE_SUBPAGE, SLOT_CROSS_LINK, SLOT_SOURCE, SLOT_SOURCE_END,
                           SLOT_DEST, SLOT_DEST_END})
        TranslateSlot(e, i, slot);
    if (kind == KIND_NONE) {
      // History entries: 1 is the empty mark and stays; what cannot be translated
      // becomes empty.
      for (int16_t h = 0; h < 4; ++h) {
        int32_t old = Slot(r, SEL_HISTORY + h);
        if (old == 0 || old == BLOCK_ROOT) continue;
        BlockNum now = NewNumber(*e, old);
        Change(e, i, SEL_HISTORY + h, now ? now : BLOCK_ROOT);
      }
      continue;
    }
    if (r.slots[SEL_FLAGS] & FLAG_TEXT_CHILD) {
      BlockNum parent = NewNumber(*e, Slot(r, SEL_TEXT_PARENT));
      Change(e, i, SEL_TEXT_PARENT, parent);
      if (parent == 0)
        Change(e, i, SEL_FLAGS, Slot(r, SEL_FLAGS) & ~static_cast<int32_t>(FLAG_TEXT_CHILD));
    }
    if ((r.slots[SEL_FLAGS] & FLAG_TEXT_PARENT) && !TranslateTextLinks(*e, e->blocks[i]))
      return Fail();
  }
  return true;
}

void DropForeignReferences(EntryReading* e) {
  Copies c(*e);
  for (size_t i = 0; i < e->blocks.size(); ++i) {
    const StructureBlock& r = e->records[i];
    int32_t kind = RecordKind(r);
    if (kind == KIND_PAGE) KeepIf(c, e, i, SEL_COARSE_NODE, IsNodeKind);
    if (kind == KIND_NODE || kind == KIND_REGION) KeepIf(c, e, i, SEL_SUBPAGE, IsPageKind);
    if (kind == KIND_NODE) {
      if (Slot(r, SEL_PORT_OF) != 0) {
        KeepIf(c, e, i, SEL_PORT_OF, IsObject);
        // A node that stands for nothing is no port node: its slot 21 is no link.
        if (Slot(r, SEL_PORT_OF) == 0)
          Change(e, i, SEL_ATTACHMENT, 0);
        else
          KeepIf(c, e, i, SEL_ATTACHMENT, IsConnectorKind);
      }
    }
    if (kind == KIND_CONNECTOR) {
      KeepIf(c, e, i, SLOT_COARSE_SUBPAGE, IsPageKind);
      KeepIf(c, e, i, SLOT_CROSS_LINK, IsConnectorKind);
      KeepIf(c, e, i, SLOT_SOURCE, IsOwnerKind);
      KeepIf(c, e, i, SLOT_DEST, IsOwnerKind);
      KeepIf(c, e, i, SLOT_SOURCE_END, IsEndKind);
      KeepIf(c, e, i, SLOT_DEST_END, IsEndKind);
    }
    if (kind == KIND_NONE) {
      for (int16_t h = 0; h < 4; ++h) {
        BlockNum entry = Slot(r, SEL_HISTORY + h);
        if (entry == 0 || entry == BLOCK_ROOT) continue;
        int32_t k = c.Kind(entry);
        if (!c.Has(entry) || !(k == KIND_PAGE || IsObject(k)))
          Change(e, i, SEL_HISTORY + h, BLOCK_ROOT);
      }
      continue;
    }
    if (r.slots[SEL_FLAGS] & FLAG_TEXT_CHILD) {
      BlockNum parent = Slot(r, SEL_TEXT_PARENT);
      if (!c.Has(parent) || !IsObject(c.Kind(parent)) || parent == e->blocks[i]) {
        Change(e, i, SEL_TEXT_PARENT, 0);
        Change(e, i, SEL_FLAGS, Slot(r, SEL_FLAGS) & ~static_cast<int32_t>(FLAG_TEXT_CHILD));
      }
    }
  }
}
