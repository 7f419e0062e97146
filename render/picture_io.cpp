// Pictures in diagram files: the 16-byte record (size, frame, a placeholder for the
// handle, width, height) followed by `size` bytes, the metafile's bits and 18 bytes
// that carry nothing. Files of the other byte order hold size, frame and byte-coded
// picture data instead, translated into a metafile when read.
#include "render/picture_io.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/fileio.h"
#include "platform/metafile.h"
#include "store/records.h"

namespace {

constexpr uint32_t kRecordBytes = 16;         // a native picture's record
constexpr uint32_t kForeignRecordBytes = 10;  // size and frame
constexpr uint32_t kTrailerBytes = 18;        // after the metafile's bits

int16_t Little(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}
int16_t Big(const uint8_t* p) {
  return static_cast<int16_t>((p[0] << 8) | p[1]);
}
void PutLittle(uint8_t* p, int16_t value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int16_t Extent(int16_t low, int16_t high) {
  return static_cast<int16_t>(std::abs(high - low));
}

// Reads `count` bytes, in pieces that FileRead takes.
int16_t ReadBytes(int16_t file, uint8_t* buffer, uint32_t count) {
  while (count > 0) {
    uint32_t piece = std::min(count, FILE_READ_LIMIT);
    int16_t error = FileRead(file, &piece, buffer);
    if (error != FILE_OK) return error;
    if (piece == 0) return ERR_EOF;
    buffer += piece;
    count -= piece;
  }
  return FILE_OK;
}

// The frame as stored: top, left, bottom, right.
Rect FrameAt(const uint8_t* p, int16_t (*word)(const uint8_t*)) {
  return Rect{word(p), word(p + 2), word(p + 4), word(p + 6)};
}

}  // namespace

int16_t ReadPicture(int16_t file, bool foreign, int32_t bytesLeft, Handle* picture) {
  *picture = 0;
  const uint32_t headerBytes = foreign ? kForeignRecordBytes : kRecordBytes;
  if (bytesLeft < static_cast<int32_t>(headerBytes)) return PICTURE_DAMAGED;
  uint8_t header[kRecordBytes];
  if (int16_t error = ReadBytes(file, header, headerBytes)) return error;

  // The size is a signed 16-bit field: a "negative" size is as damaged as a short one.
  auto size = static_cast<uint16_t>(foreign ? Big(header) : Little(header));
  if (size == 0) return PICTURE_NONE;
  uint32_t minimum = foreign ? kForeignRecordBytes : kTrailerBytes;
  if (size < minimum || size > PICTURE_SIZE_LIMIT) return PICTURE_DAMAGED;
  // A foreign size counts its own record; a native one only what follows it.
  uint32_t dataBytes = foreign ? size - kForeignRecordBytes : size;
  if (headerBytes + dataBytes > static_cast<uint32_t>(bytesLeft)) return PICTURE_DAMAGED;

  std::vector<uint8_t> data(dataBytes);
  if (int16_t error = ReadBytes(file, data.data(), dataBytes)) return error;

  Handle handle = AllocHandle(sizeof(PictureRecord));
  if (!handle) return PICTURE_DAMAGED;
  auto* record = static_cast<PictureRecord*>(HandleAddress(handle));
  if (foreign) {
    record->frame = FrameAt(header + 2, Big);
    record->width = Extent(record->frame.left, record->frame.right);
    record->height = Extent(record->frame.top, record->frame.bottom);
    if (!TranslatePicture(handle, data.data(), dataBytes)) {
      FreeHandle(handle);
      return PICTURE_DAMAGED;
    }
    *picture = handle;
    return PICTURE_READ;
  }

  record->frame = FrameAt(header + 2, Little);
  record->width = Little(header + 12);
  record->height = Little(header + 14);
  // All `size` bytes go to the metafile layer; the bits may end before the trailer.
  Metafile metafile =
      CheckMetafileBits(data.data(), size) ? MetafileFromBits(data.data(), size) : 0;
  uint32_t stored = metafile ? MetafileByteSize(metafile) + kTrailerBytes : 0;
  if (!metafile || stored > PICTURE_SIZE_LIMIT) {
    if (metafile) DeleteMetafile(metafile);
    FreeHandle(handle);
    return PICTURE_DAMAGED;
  }
  record = static_cast<PictureRecord*>(HandleAddress(handle));
  record->metafile = metafile;
  record->size = static_cast<uint16_t>(stored);
  *picture = handle;
  return PICTURE_READ;
}

int16_t WritePicture(int16_t file, Handle picture) {
  const auto* record = static_cast<const PictureRecord*>(HandleAddress(picture));
  Metafile metafile = record ? record->metafile : 0;
  uint32_t bits = metafile ? MetafileByteSize(metafile) : 0;
  if (bits > MemSize(metafile)) bits = 0;

  std::vector<uint8_t> out(kRecordBytes, 0);
  if (bits > 0) {
    uint32_t size = std::max<uint32_t>(record->size, bits + kTrailerBytes);
    // A larger size would not survive its 16-bit field: the rest of the file
    // would be read out of step.
    if (size > PICTURE_SIZE_LIMIT) return ERR_IO;
    out.resize(kRecordBytes + size, 0);
    PutLittle(&out[0], static_cast<int16_t>(size));
    PutLittle(&out[2], record->frame.top);
    PutLittle(&out[4], record->frame.left);
    PutLittle(&out[6], record->frame.bottom);
    PutLittle(&out[8], record->frame.right);
    // Bytes 10 and 11 stand for the handle, which means nothing in a file.
    PutLittle(&out[12], record->width);
    PutLittle(&out[14], record->height);
    const void* p = MemLock(metafile);
    if (p == nullptr) return ERR_IO;
    std::memcpy(&out[kRecordBytes], p, bits);
    MemUnlock(metafile);
  }
  // A missing picture (or one without a metafile) is a record of size 0.
  auto count = static_cast<uint32_t>(out.size());
  return FileWrite(file, &count, out.data());
}
