// The diagram tree as a diagram file holds it, one line per block in the writer's
// order, for comparing a diagram with the one read back from what it was saved as.
// Memory handles appear only as "present", and what they own is shown by contents;
// the held objects (cut, copied, deleted) and a page's window mark are left out, as
// the writer leaves them out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pages/pages.h"
#include "platform/memory.h"
#include "platform/metafile.h"
#include "store/handles.h"
#include "store/records.h"
#include "store/store.h"

namespace format_tree {

inline void AddBytes(std::string* out, const char* label, const void* bytes, uint32_t size) {
  *out += ' ';
  *out += label;
  *out += '=';
  const auto* p = static_cast<const uint8_t*>(bytes);
  char hex[3];
  for (uint32_t i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", p[i]);
    *out += hex;
  }
}

// The bytes a live handle owns, or nothing.
inline void AddHandle(std::string* out, const char* label, uint32_t slot) {
  auto h = static_cast<Handle>(slot);
  if (IsLiveHandle(h)) AddBytes(out, label, HandleAddress(h), HandleSize(h));
}

// A page name: the characters of its counted string.
inline void AddName(std::string* out, uint32_t slot) {
  auto h = static_cast<Handle>(slot);
  const auto* counted = IsLiveHandle(h) && HandleSize(h) >= 1
                            ? static_cast<const uint8_t*>(HandleAddress(h))
                            : nullptr;
  uint32_t length = counted ? std::min<uint32_t>(counted[0], HandleSize(h) - 1) : 0;
  AddBytes(out, "name", counted ? counted + 1 : nullptr, length);
}

inline void AddText(std::string* out, uint32_t slot) {
  auto h = static_cast<Handle>(slot);
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(TextRecord)) return;
  TextRecord t = *static_cast<TextRecord*>(HandleAddress(h));
  char fields[128];
  std::snprintf(fields, sizeof fields, " text=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", t.lineHeight,
                t.ascent, t.justification, t.length, t.font, t.style, t.attributeWord, t.size,
                t.selStart, t.selEnd);
  *out += fields;
  if (t.length > 0 && IsLiveHandle(t.text) && HandleSize(t.text) >= static_cast<uint32_t>(t.length))
    AddBytes(out, "chars", HandleAddress(t.text), static_cast<uint32_t>(t.length));
}

inline void AddPicture(std::string* out, uint32_t slot) {
  auto h = static_cast<Handle>(slot);
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(PictureRecord)) return;
  PictureRecord r = *static_cast<PictureRecord*>(HandleAddress(h));
  Metafile metafile = r.metafile;
  r.metafile = 0;
  AddBytes(out, "picture", &r, sizeof r);
  if (!metafile) return;
  AddBytes(out, "bits", MemLock(metafile), MetafileByteSize(metafile));
  MemUnlock(metafile);
}

inline std::string Describe(BlockNum b) {
  StructureBlock r;
  ReadBlockSlots(b, SLOTS_ALL, &r);
  const int32_t kind = GetBlockField(b, SEL_KIND);
  const int32_t shape = kind ? GetBlockField(b, SEL_SHAPE) : 0;
  std::string out = std::to_string(b) + ':';
  for (int16_t slot = 0; slot < BLOCK_SLOTS; ++slot) {
    uint32_t value = r.slots[slot];
    bool handle =
        slot == SEL_TEXT || slot == SEL_GEOMETRY || slot == SEL_GEOMETRY2 || slot == SEL_DATA;
    if (handle) value = value != 0;
    // A page without a name is written with an empty one: only the name counts.
    if (kind == KIND_PAGE && slot == SEL_PAGE_NAME) value = 0;
    if (kind == KIND_PAGE && slot == 22) value &= 0xFFFF;  // the window mark
    out += ' ' + std::to_string(value);
  }
  if (kind == KIND_PAGE) AddName(&out, r.slots[SEL_PAGE_NAME]);
  if (kind == KIND_NONE) return out;
  if (shape == SHAPE_POLYGON || shape == SHAPE_STRAIGHT)
    AddHandle(&out, "points", r.slots[SEL_GEOMETRY2]);
  if (shape == SHAPE_PICTURE) AddPicture(&out, r.slots[SEL_GEOMETRY]);
  AddText(&out, r.slots[SEL_TEXT]);
  if (GetBlockData(b)) {
    uint32_t size = BlockDataSize(b);
    AddBytes(&out, "data", LockBlockData(b), size);
    UnlockBlockData(b);
  }
  return out;
}

// Every block a diagram file would hold, depth first from the root.
inline std::vector<std::string> Snapshot() {
  std::vector<std::string> blocks;
  HideHeldObjects(1);
  const size_t limit = static_cast<size_t>(BlockMaximum());
  for (BlockNum b = BLOCK_ROOT; b != 0 && blocks.size() <= limit;) {
    blocks.push_back(Describe(b));
    BlockNum next = FirstChild(b);
    while (next == 0 && b != BLOCK_ROOT) {
      next = NextSibling(b);
      if (next == 0) b = ParentOf(b);
    }
    b = next;
  }
  HideHeldObjects(0);
  return blocks;
}

}  // namespace format_tree
