// Buffered reading and writing of diagram files, and the byte-order rules for files
// written in the other byte order.
#include <algorithm>
#include <array>
#include <cstring>

#include "files/fileio.h"
#include "files/format_internal.h"

// --- Writing -----------------------------------------------------------------------

bool FlushWriter(FormatWriter* w) {
  // Once a write has failed, the writer stays shut: buffered bytes are no longer sent and callers
  // get false.
  if (w->failed) return false;
  if (w->used == 0) return true;
  uint32_t wanted = w->used;
  uint32_t count = wanted;
  int16_t code = FileWrite(w->file, &count, w->buffer);
  // The buffer is emptied before the result is checked, so a failed batch is dropped and not tried
  // again.
  w->used = 0;
  // A short write that reports no error still counts as one: 100 bytes wanted and 60 written
  // becomes ERR_IO.
  if (code != FILE_OK || count != wanted) {
    if (code == FILE_OK) code = ERR_IO;
    ReportWriteError(code);
    w->failed = true;
    return false;
  }
  return true;
}

// Takes in the result of a file call made outside the buffer. Only the first failure of a writer
// is reported; later ones are ignored.
void NoteWriteResult(FormatWriter* w, int16_t code) {
  if (w->failed || code == FILE_OK) return;
  ReportWriteError(code);
  w->failed = true;
}

void PutBytes(FormatWriter* w, const void* bytes, uint32_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0 && !w->failed) {
    // A full buffer is sent only when more bytes arrive, so the last bytes stay in memory until
    // someone calls FlushWriter.
    if (w->used == sizeof w->buffer && !FlushWriter(w)) return;
    uint32_t n = std::min<uint32_t>(count, sizeof w->buffer - w->used);
    std::memcpy(w->buffer + w->used, p, n);
    w->used += n;
    p += n;
    count -= n;
  }
}

void Put8(FormatWriter* w, uint8_t value) {
  PutBytes(w, &value, 1);
}

void Put16(FormatWriter* w, int16_t value) {
  uint8_t b[2];
  SetLe16(b, value);
  PutBytes(w, b, 2);
}

void Put32(FormatWriter* w, int32_t value) {
  uint8_t b[4];
  SetLe32(b, value);
  PutBytes(w, b, 4);
}

// Overwrites four bytes at an absolute file offset, then returns to where writing stood. The first
// flush makes the file's position match the bytes put so far.
void Patch32(FormatWriter* w, int32_t offset, int32_t value) {
  if (!FlushWriter(w)) return;
  int32_t here = 0;
  int16_t code = FilePosition(w->file, &here);
  if (code == FILE_OK) code = FileSeek(w->file, SEEK_FROM_START, offset);
  if (code != FILE_OK) return NoteWriteResult(w, code);
  Put32(w, value);
  // The new value must reach the file before the seek back, or it would land at the old position
  // instead.
  if (!FlushWriter(w)) return;
  NoteWriteResult(w, FileSeek(w->file, SEEK_FROM_START, here));
}

// --- Reading -----------------------------------------------------------------------

int16_t StartReader(FormatReader* r, int16_t file) {
  // Reading may begin in mid-file: position starts wherever the file stands now. The foreign flag
  // is not touched here.
  r->file = file;
  r->start = r->end = 0;
  int16_t code = FileLength(file, &r->length);
  if (code == FILE_OK) code = FilePosition(file, &r->position);
  return code;
}

namespace {

// Refills the buffer; ERR_EOF at the end of the file.
int16_t Refill(FormatReader* r) {
  r->start = r->end = 0;
  uint32_t count = sizeof r->buffer;
  int16_t code = FileRead(r->file, &count, r->buffer);
  if (code != FILE_OK) return code;
  r->end = count;
  return FILE_OK;
}

}  // namespace

int16_t GetBytes(FormatReader* r, void* bytes, uint32_t count) {
  auto* p = static_cast<uint8_t*>(bytes);
  // The whole request is checked first, so one that runs past the end copies nothing.
  if (static_cast<int64_t>(count) > BytesLeft(r)) {
    // Hand out what there is so that the position stays true, then say why.
    r->position = r->length;
    return ERR_EOF;
  }
  while (count > 0) {
    if (r->start == r->end) {
      int16_t code = Refill(r);
      if (code != FILE_OK) return code;
    }
    uint32_t n = std::min(count, r->end - r->start);
    std::memcpy(p, r->buffer + r->start, n);
    r->start += n;
    // position counts bytes handed out, not bytes read from the file, which runs ahead by whatever
    // is still buffered. HandOverFile depends on this.
    r->position += static_cast<int32_t>(n);
    p += n;
    count -= n;
  }
  return FILE_OK;
}

void MapForeignBytes(uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (bytes[i] == 199)
      bytes[i] = LINK_OPEN_CHAR;
    else if (bytes[i] == 200)
      bytes[i] = LINK_CLOSE_CHAR;
  }
}

// For character data only: a number read this way could have a byte of 199 or 200 changed.
int16_t GetRun(FormatReader* r, void* bytes, uint32_t count) {
  int16_t code = GetBytes(r, bytes, count);
  if (code == FILE_OK && r->foreign) MapForeignBytes(static_cast<uint8_t*>(bytes), count);
  return code;
}

int16_t Get16(FormatReader* r, int16_t* value) {
  uint8_t b[2];
  int16_t code = GetBytes(r, b, 2);
  if (code != FILE_OK) return code;
  // Le16 expects the low byte first. A foreign 258 arrives as 1, 2 and is turned into 2, 1 before
  // decoding.
  if (r->foreign) std::swap(b[0], b[1]);
  *value = Le16(b);
  return FILE_OK;
}

int16_t Get32(FormatReader* r, int32_t* value) {
  uint8_t b[4];
  int16_t code = GetBytes(r, b, 4);
  if (code != FILE_OK) return code;
  if (r->foreign) {
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
  }
  *value = Le32(b);
  return FILE_OK;
}

// Drops the read-ahead and seeks to the logical position, so that other code can read the file
// directly. TakeBackFile must follow before buffered reading resumes.
int16_t HandOverFile(FormatReader* r) {
  r->start = r->end = 0;
  return FileSeek(r->file, SEEK_FROM_START, r->position);
}

int16_t TakeBackFile(FormatReader* r) {
  r->start = r->end = 0;
  return FilePosition(r->file, &r->position);
}

// --- Byte order ----------------------------------------------------------------------

void SwapFields(uint8_t* bytes, const uint8_t* widths) {
  // The pointer advances by the current width before the width list moves on. Single bytes are
  // stepped over unchanged, and a zero ends the list.
  for (; *widths; bytes += *widths, ++widths) {
    if (*widths == 2) std::swap(bytes[0], bytes[1]);
    if (*widths == 4) {
      std::swap(bytes[0], bytes[3]);
      std::swap(bytes[1], bytes[2]);
    }
  }
}

void SwapBlockRecord(uint8_t* record) {
  // Kept because the general swap treats slots 14, 15 and 22 as 32-bit values, which is wrong for
  // pages. Bytes 1 2 3 4 become 4 3 2 1, but as two words they must become 2 1 4 3, so those slots
  // are redone from this copy.
  uint8_t original[BLOCK_SIZE];
  std::memcpy(original, record, BLOCK_SIZE);
  // Slots 0 to 2 as six words, slot 3, slots 4 and 5 as four coordinates, then
  // slots 6 to 27 as 32-bit values.
  static const auto kWidths = [] {
    std::array<uint8_t, 6 + 1 + 4 + 22 + 1> w{};
    size_t i = 0;
    for (int n = 0; n < 6; ++n)
      w[i++] = 2;
    w[i++] = 4;
    for (int n = 0; n < 4; ++n)
      w[i++] = 2;
    for (int n = 0; n < 22; ++n)
      w[i++] = 4;
    return w;  // ends with 0
  }();
  SwapFields(record, kWidths.data());
  // The kind can be read only now, after its own slot has been swapped.
  if (Le32(record + 4 * SEL_KIND) != KIND_PAGE) return;
  // Pages keep two words in slot 22 and two points in slots 14 and 15.
  static const uint8_t kWords[] = {2, 2, 0};
  for (int slot : {14, 15, 22}) {
    std::memcpy(record + 4 * slot, original + 4 * slot, 4);
    SwapFields(record + 4 * slot, kWords);
  }
}
