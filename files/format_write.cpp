// Writing diagrams and page files: the header records, then every block reachable
// from the root (or from the saved pages), each followed by the memory objects it
// owns. Runs without any window: WriteDiagram and WritePageFile (format_open.cpp)
// name the pages whose windows are open.
#include <algorithm>
#include <cstring>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "files/format_internal.h"
#include "files/format_services.h"
#include "store/kind_slots.h"

namespace {

constexpr int32_t kDataFollows = 1;  // what a handle slot says in a file

FormatWriter g_writer;

void WritePageName(FormatWriter* w, BlockNum page) {
  auto name = static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME));
  uint8_t length = 0;
  const uint8_t* characters = nullptr;
  if (IsLiveHandle(name) && HandleSize(name) >= 1) {
    const auto* counted = static_cast<const uint8_t*>(HandleAddress(name));
    // The count byte is not trusted beyond the handle's size: a count of 20 in an 11-byte handle
    // writes 10 characters.
    length = static_cast<uint8_t>(std::min<uint32_t>(counted[0], HandleSize(name) - 1));
    characters = counted + 1;
  }
  Put8(w, length);
  if (length) PutBytes(w, characters, length);
}

// One block as its entry is written. Most blocks are peeked at: their record and the
// objects they have out on the paging files are read without bringing them into the
// store's cache, so that saving a diagram larger than the cache neither reads every
// object into fresh memory nor writes it out again to make room. Pages and pictures,
// which are written through the block itself, are brought in.
struct EntryBlock {
  BlockNum number;
  bool peeked;            // else in the cache, read through the block's fields
  StructureBlock record;  // as the cache would hold it, but for the objects out
  PeekedObjects out;
};

using Bytes = PeekedObjects::Bytes;

struct WriteState {
  FormatWriter* w;
  const std::vector<BlockNum>* openPages;  // back to front
  int32_t highest;
  EntryBlock entry;  // the block being written; its room for bytes is kept
  // Every block's links, read at the first subtree (writing changes no link).
  bool linksRead;
  std::vector<BlockLinks> links;
};

Bytes HandleBytes(Handle h) {
  if (!IsLiveHandle(h)) return {nullptr, 0};
  return {static_cast<const uint8_t*>(HandleAddress(h)), HandleSize(h)};
}

uint32_t LengthPrefix(const uint8_t* at) {
  uint32_t size;
  std::memcpy(&size, at, sizeof size);
  return size;
}

void ReadEntryBlock(EntryBlock* e, BlockNum b) {
  e->number = b;
  const int16_t peeked = PeekBlockObjects(b, &e->record, &e->out);
  const Bytes data = e->out.objects[PEEKED_DATA];
  // A length prefix beyond the buffer is left to the usual way.
  const bool sound = !data.at || data.size < 4 || LengthPrefix(data.at) <= data.size - 4;
  e->peeked = peeked && sound && RecordKind(e->record) != KIND_PAGE &&
              e->record.slots[SEL_SHAPE] != static_cast<uint32_t>(SHAPE_PICTURE);
  if (e->peeked) return;
  for (Bytes& o : e->out.objects)
    o = {nullptr, 0};
  ReadBlockSlots(b, SLOTS_ALL, &e->record);
}

// An object in a handle slot: the bytes read from the paging file, or its handle's.
Bytes ObjectOf(const EntryBlock& e, PeekedObject which, int16_t slot) {
  if (e.out.objects[which].at) return e.out.objects[which];
  return HandleBytes(e.peeked ? static_cast<Handle>(e.record.slots[slot])
                              : static_cast<Handle>(GetBlockField(e.number, slot)));
}

// Whether a handle slot holds something, as it would with the block in the cache.
bool SlotFilled(const EntryBlock& e, PeekedObject which, int16_t slot) {
  return e.record.slots[slot] != 0 || e.out.objects[which].at != nullptr;
}

// The text record if it is whole, with the bytes of its text.
bool TextOf(const EntryBlock& e, TextRecord* t, Bytes* bytes) {
  const Bytes record = ObjectOf(e, PEEKED_TEXT, SEL_TEXT);
  if (!record.at || record.size < sizeof(TextRecord)) return false;
  std::memcpy(t, record.at, sizeof *t);
  // A text record read from the file names its old buffer: the stored bytes are its.
  *bytes = e.out.objects[PEEKED_TEXT].at ? e.out.objects[PEEKED_TEXT_BUFFER] : HandleBytes(t->text);
  return true;
}

// The data buffer (its length prefix, then the data), or none.
struct DataOf {
  explicit DataOf(const EntryBlock& e) : e_(e) {
    if (e.out.objects[PEEKED_DATA].at) {
      const Bytes stored = e.out.objects[PEEKED_DATA];
      present = true;
      size = stored.size < 4 ? 0 : LengthPrefix(stored.at);
      return;
    }
    if (!e.peeked) {
      present = GetBlockData(e.number) != 0;
      size = present ? BlockDataSize(e.number) : 0;
      return;
    }
    const StructureBlock& r = e.record;
    buffer_ = (r.slots[SEL_FLAGS] & FLAG_HAS_DATA) ? static_cast<MemBlock>(r.slots[SEL_DATA]) : 0;
    present = buffer_ != 0;
    if (present && MemSize(buffer_) >= 4) {
      size = LengthPrefix(static_cast<uint8_t*>(MemLock(buffer_)));
      MemUnlock(buffer_);
    }
  }
  // The data bytes, between Lock and Unlock.
  const uint8_t* Lock() {
    if (e_.out.objects[PEEKED_DATA].at) return e_.out.objects[PEEKED_DATA].at + 4;
    if (!e_.peeked) return LockBlockData(e_.number);
    return static_cast<uint8_t*>(MemLock(buffer_)) + 4;
  }
  void Unlock() {
    if (e_.out.objects[PEEKED_DATA].at) return;
    if (!e_.peeked) return UnlockBlockData(e_.number);
    MemUnlock(buffer_);
  }

  bool present = false;
  uint32_t size = 0;

 private:
  const EntryBlock& e_;
  MemBlock buffer_ = 0;
};

void WritePolygonData(FormatWriter* w, Bytes points) {
  uint32_t size = points.at ? points.size : 0;
  size = std::min<uint32_t>(size, 65528) & ~7u;  // whole points in a 16-bit length
  Put16(w, static_cast<int16_t>(size));
  if (size) PutBytes(w, points.at, size);
}

void WriteText(FormatWriter* w, const TextRecord& t, Bytes bytes) {
  int16_t length = t.length;
  if (length < 0 || !bytes.at || bytes.size < static_cast<uint32_t>(length)) length = 0;
  // The fixed part in one piece: nine 16-bit fields and the style byte.
  uint8_t head[19];
  uint8_t* p = head;
  auto put16 = [&p](int16_t v) {
    SetLe16(p, v);
    p += 2;
  };
  put16(t.lineHeight);
  put16(t.ascent);
  put16(t.justification);
  put16(length);
  put16(t.font);
  *p++ = t.style;
  put16(t.attributeWord);
  put16(t.size);
  put16(std::clamp<int16_t>(t.selStart, 0, length));
  put16(std::clamp<int16_t>(t.selEnd, 0, length));
  PutBytes(w, head, sizeof head);
  if (length) PutBytes(w, bytes.at, static_cast<uint32_t>(length));
}

// One block's entry: its number, its record as the file shows it, and its objects.
bool WriteEntry(WriteState* s, EntryBlock* e) {
  FormatWriter* w = s->w;
  const BlockNum b = e->number;
  int32_t kind = RecordKind(e->record);
  int16_t windowPosition = 0;
  bool shownPage = false;
  if (kind == KIND_PAGE && GetBlockField(b, SEL_PAGE_WINDOW) > 0) {
    const std::vector<BlockNum>& open = *s->openPages;
    auto at = std::find(open.begin(), open.end(), b);
    if (at != open.end()) {
      shownPage = true;
      formatServices.storePageWindowState(b);
      windowPosition =
          static_cast<int16_t>((at - open.begin()) - static_cast<int32_t>(open.size()));
    }
  }
  if (kind == KIND_PAGE) ReadBlockSlots(b, SLOTS_ALL, &e->record);  // with its window state

  StructureBlock record = e->record;
  Put16(w, static_cast<int16_t>(b));

  // Handle slots only say whether data follows; the data buffer slot holds its length.
  int32_t shape = kind ? static_cast<int32_t>(record.slots[SEL_SHAPE]) : 0;
  TextRecord textRecord;
  Bytes textBytes{nullptr, 0};
  const bool hasText = kind && TextOf(*e, &textRecord, &textBytes);
  record.slots[SEL_TEXT] = hasText ? kDataFollows : 0;
  bool rectangle = shape != SHAPE_POLYGON && shape != SHAPE_STRAIGHT && shape != SHAPE_PICTURE &&
                   shape != 7 && shape != SHAPE_CURVE_TOP && shape != SHAPE_CURVE_SIDE;
  if (!rectangle || kind == KIND_NONE) {
    record.slots[SEL_GEOMETRY] = SlotFilled(*e, PEEKED_SHAPE_A, SEL_GEOMETRY) ? kDataFollows : 0;
    record.slots[SEL_GEOMETRY2] = SlotFilled(*e, PEEKED_SHAPE_B, SEL_GEOMETRY2) ? kDataFollows : 0;
  }
  if (kind == KIND_PAGE)
    record.slots[SEL_PAGE_NAME] = record.slots[SEL_PAGE_NAME] ? kDataFollows : 0;
  DataOf data(*e);
  const bool hasData = kind != KIND_NONE && data.present;
  if (!hasData) record.slots[SEL_FLAGS] &= ~static_cast<uint32_t>(FLAG_HAS_DATA);
  record.slots[SEL_DATA] = hasData ? data.size : 0;
  if (kind == KIND_PAGE)
    record.slots[22] = (record.slots[22] & 0xFFFF) | (static_cast<uint32_t>(windowPosition) << 16);
  PutBytes(w, &record, sizeof record);

  if (shownPage) {
    SetBlockField(b, SEL_PAGE_FRAME_TOPLEFT, 0);
    SetBlockField(b, SEL_PAGE_FRAME_BOTRIGHT, 0);
    SetBlockField(b, SEL_PAGE_SCROLL, 0);
  }
  if (kind == KIND_PAGE) WritePageName(w, b);
  if (kind == KIND_NONE) return !w->failed;

  if (shape == SHAPE_POLYGON || shape == SHAPE_STRAIGHT)
    WritePolygonData(w, ObjectOf(*e, PEEKED_SHAPE_B, SEL_GEOMETRY2));
  if (shape == SHAPE_PICTURE && FlushWriter(w)) {
    auto picture = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY));
    NoteWriteResult(w, formatServices.writePicture(w->file, IsLiveHandle(picture) ? picture : 0));
  }
  // Read again: writing the picture may have used the store.
  if (!e->peeked) {
    Bytes again{nullptr, 0};
    if (TextOf(*e, &textRecord, &again)) WriteText(w, textRecord, again);
  } else if (hasText) {
    WriteText(w, textRecord, textBytes);
  }
  if (hasData) {
    const uint8_t* bytes = data.Lock();
    PutBytes(w, bytes, data.size);
    data.Unlock();
  }
  return !w->failed;
}

// The tree links of a block, read as FirstChild, NextSibling and ParentOf read them:
// from the links of every block read beforehand, or from the block itself.
struct TreeLinks {
  const std::vector<BlockLinks>& all;

  BlockLinks Of(BlockNum b) const {
    if (b > 0 && static_cast<size_t>(b) < all.size()) return all[static_cast<size_t>(b)];
    StructureBlock r;  // a number outside the store: what the store answers for it
    ReadBlockSlots(b, SLOTS_ALL, &r);
    return {r.slots[0], r.slots[1]};
  }
  static BlockNum FirstChild(BlockLinks l) { return static_cast<int16_t>(l.slot0 & 0xFFFF); }
  static BlockNum NextSibling(BlockLinks l) { return static_cast<int16_t>(l.slot0 >> 16); }
  static BlockNum Parent(BlockLinks l) { return static_cast<int16_t>(l.slot1 & 0xFFFF); }
};

// The blocks of `top`'s subtree in the order their entries are written, depth first,
// without recursion; one more than `limit` when a damaged tree goes round in a loop.
// Writing changes no link, so the order can be known before the first entry. A
// damaged tree (or records that could not be read) may also lead the climb back to
// no block, or round a loop of parents: the walk ends there, and *whole says so.
std::vector<BlockNum> WriteOrder(const TreeLinks& links, BlockNum top, int32_t limit, bool* whole) {
  std::vector<BlockNum> order;
  *whole = true;
  int32_t climbed = 0;
  BlockNum b = top;
  while (b != 0 && order.size() <= static_cast<size_t>(limit)) {
    order.push_back(b);
    BlockLinks l = links.Of(b);
    BlockNum next = TreeLinks::FirstChild(l);
    while (next == 0 && b != top) {
      next = TreeLinks::NextSibling(l);
      if (next != 0) break;
      b = TreeLinks::Parent(l);
      if (b == 0 || ++climbed > limit) {
        *whole = false;
        return order;
      }
      l = links.Of(b);
    }
    b = next;
  }
  return order;
}

// The entries of `top` and everything below it; false, before any entry, when the
// tree goes round in a loop or leads back to no block. The walk has read every record once;
// the blocks' entries and objects are asked of the memory some blocks ahead, so that
// their reads overlap instead of waiting one after another.
bool WriteSubtree(WriteState* s, BlockNum top) {
  const int32_t limit = BlockMaximum();
  if (!s->linksRead) {
    s->linksRead = true;
    if (!ReadAllLinks(&s->links)) s->links.clear();  // each block is then read on its own
  }
  bool whole = true;
  const std::vector<BlockNum> order = WriteOrder(TreeLinks{s->links}, top, limit, &whole);
  if (!whole || order.size() > static_cast<size_t>(limit)) return false;
  for (BlockNum b : order)
    s->highest = std::max(s->highest, b);
  constexpr size_t kAhead = 8;
  const size_t n = order.size();
  for (size_t i = 0; i < std::min(n, kAhead); ++i)
    PrefetchBlock(order[i], PREFETCH_RECORD);
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) PrefetchBlock(order[i + 2 * kAhead], PREFETCH_RECORD);
    if (i + kAhead < n) PrefetchBlock(order[i + kAhead], PREFETCH_OBJECTS);
    ReadEntryBlock(&s->entry, order[i]);
    if (!WriteEntry(s, &s->entry)) return false;
  }
  return true;
}

// Drops what the page structure window left in the scratch holder.
void DropScratchObject() {
  BlockNum scratch = FirstChild(RootStub(SCRATCH_STUB));
  if (scratch != 0) DestroyBlock(scratch);
}

void StartWriter(FormatWriter* w, int16_t file) {
  // The one static writer serves every save, so a failure left from the last must be cleared.
  w->file = file;
  w->failed = false;
  w->used = 0;
}

// The writer's answer: a file is saved only when every block reachable was written
// as the store holds it. A tree that goes round in a loop or leads back to no block,
// or a block the store could not read back whole, fails the save like a failed
// write (the old file stays), with the write error's message.
int16_t FinishWriter(FormatWriter* w, bool written, uint32_t readFailuresBefore) {
  if (w->failed) return 0;  // reported where it failed
  if (!written || StoreReadFailures() != readFailuresBefore) {
    ReportWriteError(ERR_IO);
    return 0;
  }
  return 1;
}

}  // namespace

int16_t WriteDiagramContents(int16_t file, const std::vector<BlockNum>& open) {
  DropScratchObject();
  FormatWriter* w = &g_writer;
  StartWriter(w, file);
  Put16(w, FORMAT_VERSION);
  WriteSettingsRecord(w, BlockMaximum());
  WritePatternTable(w);
  WritePrinterRecord(w);
  WritePageDefaultsRecord(w);

  const uint32_t readFailures = StoreReadFailures();
  WriteState s{w, &open, 1, {}, false, {}};
  HideHeldObjects(1);
  const bool written = WriteSubtree(&s, BLOCK_ROOT);
  HideHeldObjects(0);
  if (FlushWriter(w)) Patch32(w, SETTINGS_OFFSET, s.highest);
  return FinishWriter(w, written, readFailures);
}

int16_t WritePageFileContents(int16_t file, BlockNum page) {
  DropScratchObject();
  FormatWriter* w = &g_writer;
  StartWriter(w, file);
  Put16(w, FORMAT_VERSION);
  Put32(w, 0);

  // The page and, again and again, the subpages of the pages' nodes that
  // are not attached pages.
  // A list that goes round in a loop is left after as many nodes as there are
  // numbers: its page's walk below fails the save.
  std::vector<BlockNum> set;
  if (GetBlockField(page, SEL_KIND) == KIND_PAGE) set.push_back(page);
  const int32_t limit = BlockMaximum();
  for (size_t i = 0; i < set.size(); ++i) {
    int32_t seen = 0;
    for (BlockNum node = FirstChild(PageStub(set[i], NODE_STUB)); node && seen++ < limit;
         node = NextSibling(node)) {
      BlockNum sub = GetBlockField(node, SEL_SUBPAGE);
      if (sub == 0 || GetBlockField(node, SEL_ATTACHMENT) != 0) continue;
      if (GetBlockField(sub, SEL_KIND) != KIND_PAGE) continue;
      if (std::find(set.begin(), set.end(), sub) == set.end()) set.push_back(sub);
    }
  }

  std::vector<BlockNum> open;
  if (!set.empty() && GetBlockField(page, SEL_PAGE_WINDOW) > 0) open.push_back(page);
  const uint32_t readFailures = StoreReadFailures();
  WriteState s{w, &open, 1, {}, false, {}};
  bool written = true;
  for (BlockNum each : set)
    if (!(written = WriteSubtree(&s, each))) break;
  if (FlushWriter(w)) Patch32(w, 2, s.highest);
  return FinishWriter(w, written, readFailures);
}
