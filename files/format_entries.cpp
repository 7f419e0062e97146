// Reading block entries: the number, the record, and the memory objects the block
// owns (page name, polygon data, picture, text, data buffer). Every length comes
// from the file and is checked against the bytes that remain.
#include <algorithm>
#include <cstring>

#include "files/fileio.h"
#include "files/format_internal.h"
#include "files/format_services.h"
#include "store/kind_slots.h"

namespace {

constexpr int16_t kMinPageScale = 64;
constexpr int16_t kMaxPageScale = 1024;
constexpr uint32_t kPolygonMinimum = 4 * 8;  // a closed triangle
constexpr uint32_t kDataPiece = 32768;       // below the largest single read
constexpr int16_t kNewTextLines = 4;

enum EntryResult { ENTRY_OK, ENTRY_END, ENTRY_FAILED };

// A failure of variable data: a file error through its table, damage as message 46.
bool DataFailure(int16_t code) {
  if (code < 0 && code != ERR_EOF)
    ReportReadError(code);
  else
    formatServices.alert(MSG_DATA_STRUCTURE_ERROR);
  return false;
}

bool ReadPageName(FormatReader* r, const EntryReading& e, BlockNum page) {
  uint8_t length = 0;
  uint8_t characters[255];
  if (e.version >= 11) {
    int16_t code = GetBytes(r, &length, 1);
    if (code == FILE_OK && length > BytesLeft(r)) code = ERR_EOF;
    if (code == FILE_OK) code = GetRun(r, characters, length);
    if (code != FILE_OK) return DataFailure(code);
  } else {
    const char* name = formatServices.messageText(32);
    length = static_cast<uint8_t>(std::min<size_t>(std::strlen(name), 254));
    std::memcpy(characters, name, length);
  }
  Handle name = MakeCountedName(characters, length);
  if (!name) return DataFailure(0);
  SetBlockField(page, SEL_PAGE_NAME, static_cast<int32_t>(name));
  return true;
}

bool ReadPolygonData(FormatReader* r, BlockNum b, int32_t shape) {
  int16_t word;
  int16_t code = Get16(r, &word);
  if (code != FILE_OK) return DataFailure(code);
  uint32_t size = static_cast<uint16_t>(word);
  // Whole (x, y) points; a polygon node needs at least a closed triangle, a straight
  // connector may have no bends at all.
  if (size % 8 != 0 || size > static_cast<uint32_t>(BytesLeft(r)) ||
      (shape == SHAPE_POLYGON && size < kPolygonMinimum))
    return DataFailure(0);
  if (size == 0) return true;
  Handle points = AllocHandle(size);
  if (!points) return DataFailure(0);
  auto* p = static_cast<uint8_t*>(HandleAddress(points));
  code = GetBytes(r, p, size);
  if (code != FILE_OK) {
    FreeHandle(points);
    return DataFailure(code);
  }
  if (r->foreign) {
    static const uint8_t kPoint[] = {4, 4, 0};
    for (uint32_t at = 0; at < size; at += 8)
      SwapFields(p + at, kPoint);
  }
  SetBlockField(b, SEL_GEOMETRY2, static_cast<int32_t>(points));
  return true;
}

bool ReadBlockPicture(FormatReader* r, BlockNum b) {
  int32_t before = r->position;
  int16_t code = HandOverFile(r);
  Handle picture = 0;
  int16_t result = code == FILE_OK
                       ? formatServices.readPicture(r->file, r->foreign, BytesLeft(r), &picture)
                       : code;
  code = TakeBackFile(r);
  if (result == PICTURE_READ && code == FILE_OK) {
    SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(picture));
    return true;
  }
  if (result == PICTURE_READ) formatServices.killPicture(picture);  // no use without a position
  // A picture whose sizes were right but whose contents were refused has been read
  // past: the node loses it. Wrong sizes leave the rest of the file unreadable.
  int32_t record = r->foreign ? 10 : 16;
  bool readPast = result == PICTURE_DAMAGED && r->position - before > record;
  if ((result == PICTURE_NONE || readPast) && code == FILE_OK) {
    // No picture in the file: the node becomes an empty box.
    SetBlockField(b, SEL_SHAPE, SHAPE_BOX);
    SetBlockField(b, 10, 0);  // fill pattern
    SetBlockField(b, 7, 7);   // line pattern
    return true;
  }
  return DataFailure(result < 0 ? result : static_cast<int16_t>(code));
}

bool ReadText(FormatReader* r, BlockNum b) {
  uint8_t h[20];
  uint32_t headerSize = r->foreign ? 20 : 19;  // a pad byte after the flags
  int16_t code = GetBytes(r, h, headerSize);
  if (code != FILE_OK) return DataFailure(code);
  if (r->foreign) {
    static const uint8_t kHeader[] = {2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 0};
    SwapFields(h, kHeader);
    std::memmove(h + 11, h + 12, 8);
  }
  int16_t length = Le16(h + 6);
  if (length < 0 || length > BytesLeft(r)) return DataFailure(0);

  uint32_t recordSize = TEXT_LINE_STARTS + kNewTextLines * 2;
  Handle text = AllocHandle(recordSize);
  Handle buffer = text ? AllocHandle(static_cast<uint32_t>(length)) : 0;
  if (!buffer) {
    FreeHandle(text);
    return DataFailure(0);
  }
  code = length ? GetRun(r, HandleAddress(buffer), static_cast<uint32_t>(length))
                : static_cast<int16_t>(FILE_OK);
  if (code != FILE_OK) {
    FreeHandle(buffer);
    FreeHandle(text);
    return DataFailure(code);
  }

  auto* t = static_cast<TextRecord*>(HandleAddress(text));
  std::memset(t, 0, recordSize);
  t->lineHeight = std::max<int16_t>(Le16(h + 0), 1);
  t->ascent = Le16(h + 2);
  int16_t justification = Le16(h + 4);
  t->justification = justification >= -1 && justification <= 1 ? justification : 0;
  t->length = length;
  t->font = formatServices.clampFont(Le16(h + 8));
  t->style = h[10];
  t->attributeWord = Le16(h + 11);
  t->size = std::max<int16_t>(Le16(h + 13), 1);
  int16_t start = std::clamp<int16_t>(Le16(h + 15), 0, length);
  t->selStart = start;
  t->selEnd = std::clamp<int16_t>(Le16(h + 17), start, length);
  t->text = buffer;
  t->lineCapacity = kNewTextLines;
  t->wrapMode = TestBlockFlag(b, FLAG_LABEL_TEXT) ? -1 : 1;
  // One line until the text engine lays the text out again.
  t->lineCount = 1;
  TextLineStarts(t)[0] = 0;
  TextLineStarts(t)[1] = static_cast<uint16_t>(length);
  SetBlockField(b, SEL_TEXT, static_cast<int32_t>(text));
  return true;
}

bool ReadData(FormatReader* r, BlockNum b, uint32_t size) {
  if (size > static_cast<uint32_t>(BytesLeft(r))) return DataFailure(0);
  if (!AttachBlockData(b, size)) return DataFailure(0);
  uint8_t* data = LockBlockData(b);
  int16_t code = FILE_OK;
  for (uint32_t done = 0; done < size && code == FILE_OK; done += kDataPiece)
    code = GetRun(r, data + done, std::min(kDataPiece, size - done));
  UnlockBlockData(b);
  if (code != FILE_OK) {
    DetachBlockData(b);
    return DataFailure(code);
  }
  return true;
}

// The number of the next entry, checked, and the block it goes into.
EntryResult TakeNumber(FormatReader* r, EntryReading* e, BlockNum* block) {
  if (BytesLeft(r) == 0) return ENTRY_END;
  int16_t number;
  int16_t code = Get16(r, &number);
  if (code != FILE_OK) {
    ReportReadError(code);
    return ENTRY_FAILED;
  }
  bool inRange = number > 0 && number < e->count;
  if (!inRange || e->seen[number]) {
    formatServices.alert(MSG_ILLEGAL_BLOCK_NUMBER);
    return ENTRY_FAILED;
  }
  e->seen[number] = 1;
  if (!e->loading) {
    *block = number;
  } else {
    *block = AllocBlock();
    if (*block == 0) {
      formatServices.alert(MSG_NO_FREE_OBJECTS);
      return ENTRY_FAILED;
    }
    e->newOf[number] = *block;
    e->fileNumber.push_back(number);
  }
  e->blocks.push_back(*block);
  return ENTRY_OK;
}

// The record as the file gives it, made safe: no handle value from the file stays,
// and the window number and old-version marks are converted.
struct RecordFacts {
  int32_t kind;
  int32_t shape;
  bool hasText;
  bool hasData;
  uint32_t dataSize;
};

bool PrepareRecord(const EntryReading& e, StructureBlock* rec, RecordFacts* f) {
  uint32_t* s = rec->slots;
  f->kind = RecordKind(*rec);
  f->shape = static_cast<int32_t>(s[SEL_SHAPE]);
  f->hasText = f->kind != KIND_NONE && s[SEL_TEXT] != 0;
  f->hasData = f->kind != KIND_NONE && (s[SEL_FLAGS] & FLAG_HAS_DATA);
  f->dataSize = s[SEL_DATA];
  s[SEL_TEXT] = s[SEL_GEOMETRY] = s[SEL_GEOMETRY2] = 0;
  s[SEL_DATA] = 0;
  s[SEL_FLAGS] &= ~static_cast<uint32_t>(FLAG_HAS_DATA);
  if (f->kind == KIND_NONE) {
    if (e.version < 9) s[SEL_FLAGS] = 0;
    return true;
  }
  if (e.version < 13) {
    uint32_t& line = s[7];
    uint32_t& fill = s[10];
    if (line == 0 && fill == 0) line = 1;
    if (f->kind != KIND_PAGE && (s[SEL_FLAGS] & FLAG_OLD_LABEL_MARK) &&
        !(s[SEL_FLAGS] & FLAG_LABEL)) {
      line = fill = 0;
      s[SEL_FLAGS] &= ~static_cast<uint32_t>(FLAG_OLD_LABEL_MARK);
    }
  }
  if (e.version <= 18 && f->hasText && (s[SEL_FLAGS] & FLAG_LABEL) &&
      (s[SEL_FLAGS] & FLAG_OLD_LABEL_MARK))
    s[SEL_FLAGS] |= FLAG_LABEL_TEXT;
  if (f->kind == KIND_PAGE) {
    s[SEL_PAGE_NAME] = 0;
    s[SEL_PAGE_CLEANED] = 0;
    auto window = static_cast<int16_t>(s[22] >> 16);
    if (e.version < 10 || window > 0) s[22] &= 0xFFFF;  // only a stored position stays
    auto scaleX = static_cast<int16_t>(s[1] >> 16);
    auto scaleY = static_cast<int16_t>(s[2] & 0xFFFF);
    if (scaleX < kMinPageScale || scaleX > kMaxPageScale || scaleY < kMinPageScale ||
        scaleY > kMaxPageScale) {
      formatServices.alert(MSG_DATA_STRUCTURE_ERROR);
      return false;
    }
  }
  return true;
}

EntryResult ReadEntry(FormatReader* r, EntryReading* e) {
  BlockNum b = 0;
  EntryResult taken = TakeNumber(r, e, &b);
  if (taken != ENTRY_OK) return taken;
  e->failedBlock = b;

  StructureBlock rec;
  int16_t code = GetBytes(r, &rec, sizeof rec);
  if (code != FILE_OK) {
    ReportReadError(code);
    return ENTRY_FAILED;
  }
  if (r->foreign) SwapBlockRecord(reinterpret_cast<uint8_t*>(&rec));
  RecordFacts f;
  if (!PrepareRecord(*e, &rec, &f)) return ENTRY_FAILED;
  WriteBlockSlots(b, SLOTS_ALL, &rec);

  if (f.kind == KIND_PAGE && !ReadPageName(r, *e, b)) return ENTRY_FAILED;
  if (f.kind != KIND_NONE) {
    if ((f.shape == SHAPE_POLYGON || f.shape == SHAPE_STRAIGHT) && !ReadPolygonData(r, b, f.shape))
      return ENTRY_FAILED;
    if (f.shape == SHAPE_PICTURE && !ReadBlockPicture(r, b)) return ENTRY_FAILED;
    if (f.hasText && !ReadText(r, b)) return ENTRY_FAILED;
    if (f.hasData && !ReadData(r, b, f.dataSize)) return ENTRY_FAILED;
  }
  // The copy for the checks is taken as the block now stands, with its new handles,
  // the data mark and a picture turned box: a check that writes a field back from
  // the copy must not undo them.
  ReadBlockSlots(b, SLOTS_ALL, &rec);
  e->records.push_back(rec);
  e->failedBlock = 0;
  return ENTRY_OK;
}

}  // namespace

Handle MakeCountedName(const uint8_t* characters, uint8_t length) {
  Handle name = AllocHandle(static_cast<uint32_t>(length) + 1);
  if (!name) return 0;
  auto* p = static_cast<uint8_t*>(HandleAddress(name));
  p[0] = length;
  if (length) std::memcpy(p + 1, characters, length);
  return name;
}

bool ReadBlockEntries(FormatReader* r, EntryReading* e) {
  for (;;) {
    EntryResult result = ReadEntry(r, e);
    if (result == ENTRY_END) return true;
    if (result == ENTRY_FAILED) return false;
  }
}
