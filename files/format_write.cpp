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

struct WriteState {
  FormatWriter* w;
  const std::vector<BlockNum>* openPages;  // back to front
  int32_t highest;
};

void WritePageName(FormatWriter* w, BlockNum page) {
  auto name = static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME));
  uint8_t length = 0;
  const uint8_t* characters = nullptr;
  if (IsLiveHandle(name) && HandleSize(name) >= 1) {
    const auto* counted = static_cast<const uint8_t*>(HandleAddress(name));
    length = static_cast<uint8_t>(std::min<uint32_t>(counted[0], HandleSize(name) - 1));
    characters = counted + 1;
  }
  Put8(w, length);
  if (length) PutBytes(w, characters, length);
}

void WritePolygonData(FormatWriter* w, Handle points) {
  uint32_t size = IsLiveHandle(points) ? HandleSize(points) : 0;
  size = std::min<uint32_t>(size, 65528) & ~7u;  // whole points in a 16-bit length
  Put16(w, static_cast<int16_t>(size));
  if (size) PutBytes(w, HandleAddress(points), size);
}

// The text record if it is whole, else nullptr.
TextRecord* WholeText(Handle text) {
  if (!IsLiveHandle(text) || HandleSize(text) < sizeof(TextRecord)) return nullptr;
  return static_cast<TextRecord*>(HandleAddress(text));
}

void WriteText(FormatWriter* w, TextRecord* t) {
  int16_t length = t->length;
  if (length < 0 || !IsLiveHandle(t->text) || HandleSize(t->text) < static_cast<uint32_t>(length))
    length = 0;
  Put16(w, t->lineHeight);
  Put16(w, t->ascent);
  Put16(w, t->justification);
  Put16(w, length);
  Put16(w, t->font);
  Put8(w, t->style);
  Put16(w, t->attributeWord);
  Put16(w, t->size);
  Put16(w, std::clamp<int16_t>(t->selStart, 0, length));
  Put16(w, std::clamp<int16_t>(t->selEnd, 0, length));
  if (length) PutBytes(w, HandleAddress(t->text), static_cast<uint32_t>(length));
}

// One block's entry: its number, its record as the file shows it, and its objects.
bool WriteEntry(WriteState* s, BlockNum b) {
  FormatWriter* w = s->w;
  int32_t kind = GetBlockField(b, SEL_KIND);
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

  StructureBlock record;
  ReadBlockSlots(b, SLOTS_ALL, &record);
  Put16(w, static_cast<int16_t>(b));

  // Handle slots only say whether data follows; the data buffer slot holds its length.
  int32_t shape = kind ? GetBlockField(b, SEL_SHAPE) : 0;
  Handle text = kind ? static_cast<Handle>(record.slots[SEL_TEXT]) : 0;
  TextRecord* textRecord = WholeText(text);
  record.slots[SEL_TEXT] = textRecord ? kDataFollows : 0;
  bool rectangle = shape != SHAPE_POLYGON && shape != SHAPE_STRAIGHT && shape != SHAPE_PICTURE &&
                   shape != 7 && shape != SHAPE_CURVE_TOP && shape != SHAPE_CURVE_SIDE;
  if (!rectangle || kind == KIND_NONE) {
    record.slots[SEL_GEOMETRY] = record.slots[SEL_GEOMETRY] ? kDataFollows : 0;
    record.slots[SEL_GEOMETRY2] = record.slots[SEL_GEOMETRY2] ? kDataFollows : 0;
  }
  if (kind == KIND_PAGE)
    record.slots[SEL_PAGE_NAME] = record.slots[SEL_PAGE_NAME] ? kDataFollows : 0;
  uint32_t dataSize = 0;
  bool hasData = kind != KIND_NONE && GetBlockData(b) != 0;
  if (hasData)
    dataSize = BlockDataSize(b);
  else
    record.slots[SEL_FLAGS] &= ~static_cast<uint32_t>(FLAG_HAS_DATA);
  record.slots[SEL_DATA] = dataSize;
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
    WritePolygonData(w, static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY2)));
  if (shape == SHAPE_PICTURE && FlushWriter(w)) {
    auto picture = static_cast<Handle>(GetBlockField(b, SEL_GEOMETRY));
    NoteWriteResult(w, formatServices.writePicture(w->file, IsLiveHandle(picture) ? picture : 0));
  }
  textRecord = WholeText(static_cast<Handle>(GetBlockField(b, SEL_TEXT)));
  if (textRecord) WriteText(w, textRecord);
  if (hasData) {
    uint8_t* data = LockBlockData(b);
    PutBytes(w, data, dataSize);
    UnlockBlockData(b);
  }
  return !w->failed;
}

// The entries of `top` and everything below it, depth first, without recursion.
bool WriteSubtree(WriteState* s, BlockNum top) {
  s->highest = std::max(s->highest, top);
  BlockNum b = top;
  int32_t steps = 0;
  const int32_t limit = BlockMaximum();
  while (b != 0) {
    if (++steps > limit || !WriteEntry(s, b)) return false;
    BlockNum next = FirstChild(b);
    while (next == 0 && b != top) {
      next = NextSibling(b);
      if (next == 0) b = ParentOf(b);
    }
    if (next != 0) s->highest = std::max(s->highest, next);
    b = next;
  }
  return true;
}

// Drops what the page structure window left in the scratch holder.
void DropScratchObject() {
  BlockNum scratch = FirstChild(RootStub(SCRATCH_STUB));
  if (scratch != 0) DestroyBlock(scratch);
}

void StartWriter(FormatWriter* w, int16_t file) {
  w->file = file;
  w->failed = false;
  w->used = 0;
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

  WriteState s{w, &open, 1};
  HideHeldObjects(1);
  WriteSubtree(&s, BLOCK_ROOT);
  HideHeldObjects(0);
  if (FlushWriter(w)) Patch32(w, SETTINGS_OFFSET, s.highest);
  return !w->failed;
}

int16_t WritePageFileContents(int16_t file, BlockNum page) {
  DropScratchObject();
  FormatWriter* w = &g_writer;
  StartWriter(w, file);
  Put16(w, FORMAT_VERSION);
  Put32(w, 0);

  // The page and, again and again, the subpages of the pages' nodes that
  // are not attached pages.
  std::vector<BlockNum> set;
  if (GetBlockField(page, SEL_KIND) == KIND_PAGE) set.push_back(page);
  for (size_t i = 0; i < set.size(); ++i) {
    for (BlockNum node = FirstChild(PageStub(set[i], NODE_STUB)); node; node = NextSibling(node)) {
      BlockNum sub = GetBlockField(node, SEL_SUBPAGE);
      if (sub == 0 || GetBlockField(node, SEL_ATTACHMENT) != 0) continue;
      if (GetBlockField(sub, SEL_KIND) != KIND_PAGE) continue;
      if (std::find(set.begin(), set.end(), sub) == set.end()) set.push_back(sub);
    }
  }

  std::vector<BlockNum> open;
  if (!set.empty() && GetBlockField(page, SEL_PAGE_WINDOW) > 0) open.push_back(page);
  WriteState s{w, &open, 1};
  for (BlockNum each : set)
    if (!WriteSubtree(&s, each)) break;
  if (FlushWriter(w)) Patch32(w, 2, s.highest);
  return !w->failed;
}
