// Metafile bits: checking untrusted bits, copying, and walking the records of a
// metafile for playing and enumeration.
#include <cstring>

#include "platform/gdi_internal.h"
#include "platform/metafile_internal.h"

namespace {

// Reads low byte first, one byte at a time, so the host's byte order and the alignment of p do not
// matter: 0x34, 0x12 gives 0x1234.
uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The cast makes the shift unsigned; a high word of 0x8000 or more would otherwise be shifted into
// the sign bit of an int.
uint32_t Dword(const uint8_t* p) {
  return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16);
}

// The fewest parameters a record needs before a player or a rewriter may touch
// them; records not listed need none.
uint32_t MinParams(uint16_t function) {
  switch (function) {
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETTEXTALIGN:
    case META_RESTOREDC:
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
    // For these three only the leading count is required here; MetaRecordFits then measures the
    // length that count implies.
    case META_POLYGON:
    case META_POLYLINE:
    case META_TEXTOUT:
      return 1;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
      return 2;
    case META_CREATEBRUSHINDIRECT:
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_FLOODFILL:
    case META_RECTANGLE:
    case META_SETPIXEL:
    case META_EXTTEXTOUT:
      return 4;
    case META_CREATEPENINDIRECT:
      return 5;
    case META_ROUNDRECT:
    case META_PATBLT:
      return 6;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
      return 8;
    case META_CREATEFONTINDIRECT:
      return 9;
    case META_BITBLT:
      return 8;
    case META_STRETCHBLT:
    case 0x0B41:  // stretch block transfer of a device-independent bitmap
      return 10;
    case 0x0940:  // block transfer of a device-independent bitmap
      return 8;
    case 0x0F43:  // stretched device-independent bitmap
      return 11;
    default:
      return 0;
  }
}

}  // namespace

// n counts the 16-bit words after the record's size and function. Nothing past params[3] is read,
// so the caller need supply only the first four words. The minimum is tested first because it
// proves that the count words used below are present.
bool MetaRecordFits(const uint16_t* params, uint32_t n, uint16_t function) {
  if (n < MinParams(function)) return false;
  switch (function) {
    case META_POLYGON:
    case META_POLYLINE:
      // One count word, then two words per point: 3 points need 7 words.
      return 1 + 2u * params[0] <= n;
    case META_TEXTOUT:
      // The count, the text rounded up to whole words, then two more words: 5 bytes of text need 1
      // + 3 + 2 = 6.
      return 1 + (params[0] + 1u) / 2 + 2 <= n;
    case META_EXTTEXTOUT: {
      // Four fixed words, and four more when either option bit is set, come before the text: 5
      // bytes with an option bit need 8 + 3 = 11 words.
      uint32_t at = 4 + ((params[3] & 6) != 0 ? 4 : 0);
      return at + (params[2] + 1u) / 2 <= n;
    }
    default:
      return true;
  }
}

// Checks a metafile's header and every record; gives its size in bytes.
bool CheckMetafileBits(const uint8_t* bits, uint32_t count, uint32_t* bytes) {
  if (bits == nullptr || count < 18) return false;
  uint16_t type = Word(bits), headerWords = Word(bits + 2), version = Word(bits + 4);
  // The header stores the size in words. Doubling it in 64 bits keeps 0x80000000 from wrapping to
  // 0 and passing the comparison with count.
  uint64_t total = static_cast<uint64_t>(Dword(bits + 6)) * 2;
  uint16_t objects = Word(bits + 10);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0300 && version != 0x0100)) {
    return false;
  }
  // Bytes after the stated total are allowed and ignored. The minimum is the 18-byte header plus
  // one 6-byte record, and the object limit bounds the table EnumMetafile allocates.
  if (total > count || total < 18 + 6 || objects > kMaxMetaObjects) return false;
  uint64_t at = 18;
  while (at + 6 <= total) {
    uint64_t size = static_cast<uint64_t>(Dword(bits + at)) * 2;
    uint16_t function = Word(bits + at + 4);
    // A record holds at least its own size and function, 6 bytes; a size of 0 would also keep the
    // loop from ever advancing.
    if (size < 6 || at + size > total) return false;
    uint32_t n = static_cast<uint32_t>(size / 2 - 3);
    uint16_t params[4] = {0, 0, 0, 0};  // the counts sit in the first four words
    for (uint32_t i = 0; i < n && i < 4; ++i)
      params[i] = Word(bits + at + 6 + 2 * i);
    if (!MetaRecordFits(params, n, function)) return false;
    // Only an end record gives success. The result is the header's total, even if the end record
    // comes before it.
    if (function == META_EOF) {
      *bytes = static_cast<uint32_t>(total);
      return true;
    }
    at += size;
  }
  return false;
}

// Copies the bits into a new block, so the caller keeps its own buffer. Only the size stated in
// the header is copied, not all of `count`.
Metafile MetafileFromBits(const void* bits, uint32_t count) {
  uint32_t bytes = 0;
  if (!CheckMetafileBits(static_cast<const uint8_t*>(bits), count, &bytes)) return 0;
  Metafile mf = MemAlloc(bytes, MEM_MOVABLE);
  if (mf == 0) return 0;
  void* p = MemLock(mf);
  if (p == nullptr) {
    MemFree(mf);
    return 0;
  }
  std::memcpy(p, bits, bytes);
  MemUnlock(mf);
  return mf;
}

void DeleteMetafile(Metafile metafile) {
  MemFree(metafile);
}

// Gives the size the header states, which need not equal the block's size; CopyMetafile compares
// the two before copying.
uint32_t MetafileByteSize(Metafile metafile) {
  if (!MemIsBlock(metafile) || MemSize(metafile) < 18) return 0;
  auto* p = static_cast<const uint8_t*>(MemLock(metafile));
  if (p == nullptr) return 0;
  uint32_t bytes = Dword(p + 6) * 2;
  MemUnlock(metafile);
  return bytes;
}

Metafile CopyMetafile(Metafile metafile) {
  uint32_t bytes = MetafileByteSize(metafile);
  if (bytes == 0 || bytes > MemSize(metafile)) return 0;
  Metafile copy = MemAlloc(bytes, MEM_MOVABLE);
  if (copy == 0) return 0;
  void* dst = MemLock(copy);
  void* src = MemLock(metafile);
  if (dst != nullptr && src != nullptr) std::memcpy(dst, src, bytes);
  // Each lock that succeeded is released before the failure test, so both outcomes leave the lock
  // counts balanced.
  if (src != nullptr) MemUnlock(metafile);
  if (dst != nullptr) MemUnlock(copy);
  if (dst == nullptr || src == nullptr) {
    MemFree(copy);
    return 0;
  }
  return copy;
}

bool EnumMetafile(DcHandle dc, Metafile metafile, MetaRecordVisitor visit, void* context) {
  Dc* d = FindDc(dc);
  if (d == nullptr || visit == nullptr || !MemIsBlock(metafile)) return false;
  uint32_t blockSize = MemSize(metafile);
  // The block stays locked for the whole walk, because the visitor gets pointers into it and an
  // unlocked block may move when memory is compacted.
  auto* bits = static_cast<uint8_t*>(MemLock(metafile));
  if (bits == nullptr) return false;
  uint32_t bytes = 0;
  // The bits may have been changed in place since they were made: check them again.
  if (!CheckMetafileBits(bits, blockSize, &bytes)) {
    MemUnlock(metafile);
    return false;
  }
  MetaObjectTable table;
  table.objects.assign(Word(bits + 10), 0);
  GdiObject pen = d->s.pen, brush = d->s.brush, font = d->s.font;
  size_t depth = d->saved.size();
  uint64_t at = 18;
  bool ok = true;
  while (at + 6 <= bytes) {
    auto* record = reinterpret_cast<MetaRecord*>(bits + at);
    // The visitor gets a writable record, so the step to the next one must not depend on what it
    // leaves in the size field.
    uint64_t size = static_cast<uint64_t>(Dword(bits + at)) * 2;  // read before the visitor
    if (Word(bits + at + 4) == META_EOF) break;
    // A visitor's false ends the walk and becomes the result, but the cleanup below still runs.
    if (!visit(dc, &table, record, context)) {
      ok = false;
      break;
    }
    at += size;
  }
  // Leave the context as it was found: unbalanced saves undone, the metafile's
  // objects deselected and deleted.
  if (FindDc(dc) == d) {
    // With 2 saves on entry and 4 now, this asks for level 3, the first one made during the walk.
    if (d->saved.size() > depth) RestoreDc(dc, static_cast<int16_t>(depth + 1));
    // Selecting the former objects first ensures the metafile's own are no longer in use by this
    // context when they are deleted below. One that was deleted during the walk is skipped.
    for (GdiObject o : {pen, brush, font}) {
      if (IsGdiObject(o)) SelectObject(dc, o);
    }
  }
  for (GdiObject o : table.objects) {
    if (o != 0 && o != kMetaPlaceholder) DeleteObject(o);
  }
  for (GdiObject o : table.pending)
    DeleteObject(o);
  MemUnlock(metafile);
  return ok;
}

// The visitor returns true for each record, so false comes only from the checks EnumMetafile makes
// before its walk.
bool PlayMetafile(DcHandle dc, Metafile metafile) {
  return EnumMetafile(
      dc, metafile,
      [](DcHandle target, MetaObjectTable* table, MetaRecord* record, void*) {
        PlayMetaRecord(target, table, record);
        return true;
      },
      nullptr);
}
