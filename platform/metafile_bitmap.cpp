// Decoding the bitmaps of block-transfer records, with every size checked against
// the bytes there are.
#include "platform/metafile_bitmap.h"

#include "platform/gdi_internal.h"

namespace {

// Turns the stored bytes of a device-independent or an old device-dependent bitmap into an RGB32
// image. Both decoders assemble header fields from single little-endian bytes, check the
// dimensions and the space the rows need against `count`, and only then read pixels row by row
// through PixelAt. The caller's image is assigned last, so a false return leaves it as it was.
uint32_t U16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return U16(p) | (U16(p + 2) << 16);
}

constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// Pixels narrower than a byte start at the high bits: at 1 bit per pixel, x = 10 reads bit 5 of
// byte 1. An index past the colour table gives black; 24 and 32 bit pixels are stored blue, green,
// red and bypass the table.
uint32_t PixelAt(const uint8_t* row, int x, int bpp, const uint32_t* colors, uint32_t ncolors) {
  uint32_t index;
  switch (bpp) {
    case 1:
      index = (row[x / 8] >> (7 - x % 8)) & 1;
      break;
    case 4:
      index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
      break;
    case 8:
      index = row[x];
      break;
    case 24:
      return (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
    default:
      return (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
  }
  return index < ncolors ? colors[index] : 0;
}

}  // namespace

bool DecodeDib(const uint8_t* p, size_t count, QImage* image) {
  if (count < 40) return false;
  uint32_t headerSize = U32(p);
  auto width = static_cast<int32_t>(U32(p + 4));
  auto height = static_cast<int32_t>(U32(p + 8));
  uint32_t bpp = U16(p + 14), compression = U32(p + 16), used = U32(p + 32);
  if (headerSize < 40 || headerSize > count || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  bool bottomUp = height > 0;
  // Widened before negating, because the lowest 32-bit height has no positive 32-bit counterpart.
  int64_t h = bottomUp ? height : -static_cast<int64_t>(height);
  if (width <= 0 || h <= 0 || static_cast<int64_t>(width) * h > kMaxPixels) return false;
  // A zero count means a full table, 256 colours at 8 bits per pixel. At 24 and 32 bits a table is
  // optional but still shifts the rows.
  uint32_t ncolors = bpp <= 8 ? (used != 0 ? used : 1u << bpp) : used;
  if (ncolors > 256) return false;
  uint64_t colorsAt = headerSize;
  uint64_t bitsAt = colorsAt + 4ull * ncolors;
  // Rows are padded to 32 bits: 10 pixels at 24 bits make 240 bits, so 8 double words or 32 bytes.
  uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  if (bitsAt + stride * static_cast<uint64_t>(h) > count) return false;
  uint32_t colors[256] = {};
  for (uint32_t i = 0; i < ncolors && i < 256; ++i) {
    const uint8_t* c = p + colorsAt + 4 * i;
    colors[i] = (c[2] << 16) | (c[1] << 8) | c[0];
  }
  QImage out(width, static_cast<int>(h), QImage::Format_RGB32);
  if (out.isNull()) return false;
  for (int y = 0; y < h; ++y) {
    // With h = 3 and a positive height, image row 0 comes from stored row 2.
    const uint8_t* row = p + bitsAt + stride * static_cast<uint64_t>(bottomUp ? h - 1 - y : y);
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      dst[x] = 0xFF000000u | PixelAt(row, x, static_cast<int>(bpp), colors, ncolors);
    }
  }
  *image = out;
  return true;
}

bool DecodeBitmap16(const uint8_t* p, size_t count, Color text, Color back, QImage* image) {
  if (count < 10) return false;
  int width = static_cast<int16_t>(U16(p + 2)), height = static_cast<int16_t>(U16(p + 4));
  uint32_t widthBytes = U16(p + 6), planes = p[8], bpp = p[9];
  if (width <= 0 || height <= 0 || planes != 1) return false;
  if (bpp != 1 && bpp != 24 && bpp != 32) return false;
  // The stored row length may include padding but must cover the pixels: 10 monochrome pixels need
  // at least 2 bytes.
  if (widthBytes < (static_cast<uint32_t>(width) * bpp + 7) / 8) return false;
  if (10 + static_cast<uint64_t>(widthBytes) * height > count) return false;
  uint32_t colors[2] = {ToRgb(text), ToRgb(back)};
  QImage out(width, height, QImage::Format_RGB32);
  if (out.isNull()) return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = p + 10 + static_cast<size_t>(widthBytes) * y;
    auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < width; ++x)
      dst[x] = 0xFF000000u | PixelAt(row, x, static_cast<int>(bpp), colors, 2);
  }
  *image = out;
  return true;
}
