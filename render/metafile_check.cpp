// Checking metafile bits that come from outside (diagram files, the clipboard)
// before they are accepted: the bits are later walked record by record and even
// rewritten in place, using sizes and counts found inside them.
#include "platform/metafile.h"
#include "render/picture_io.h"

namespace {

constexpr uint32_t kHeaderBytes = 18;
constexpr uint32_t kRecordHeaderWords = 3;

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Dword(const uint8_t* p) {
  return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16);
}

// Whether a record of `n` parameter words (at `p`) holds every parameter that
// moving or scaling it touches, and whatever its counts promise.
bool RecordFits(uint16_t function, const uint8_t* p, uint32_t n) {
  auto param = [&](uint32_t i) { return Word(p + 2 * i); };
  switch (function) {
    case META_POLYGON:
    case META_POLYLINE:
      return n >= 1 && 1 + 2u * param(0) <= n;
    case META_TEXTOUT:
      return n >= 1 && 1 + (param(0) + 1u) / 2 + 2 <= n;
    case META_EXTTEXTOUT: {
      if (n < 4) return false;
      uint32_t count = param(2);
      uint32_t text = (param(3) & 0x0006) != 0 ? 8 : 4;  // after the clip rectangle
      uint32_t widths = text + (count + 1) / 2;
      // The character widths are optional; when there are any, all are there.
      return widths <= n && (widths == n || widths + count <= n);
    }
    case META_CREATEPENINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
      return n >= 2;
    case 0x0400:
    case META_SCALEVIEWPORTEXT:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_FLOODFILL:
    case META_SETPIXEL:
      return n >= 4;
    case META_ROUNDRECT:
    case META_PATBLT:
      return n >= 6;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
      return n >= 8;
    case META_BITBLT:
    case META_STRETCHBLT: {
      // The destination (height, width, y, x); records without a bitmap carry one
      // more word before it.
      bool noBitmap = n == static_cast<uint32_t>(function >> 8);
      uint32_t destination = (function == META_BITBLT ? 4 : 6) + (noBitmap ? 1 : 0);
      return destination + 4 <= n;
    }
    default:
      return true;
  }
}

}  // namespace

bool CheckMetafileBits(const uint8_t* bits, uint32_t size) {
  if (bits == nullptr || size < kHeaderBytes) return false;
  uint16_t type = Word(bits), headerWords = Word(bits + 2);
  uint64_t total = static_cast<uint64_t>(Dword(bits + 6)) * 2;
  if ((type != 1 && type != 2) || headerWords != kHeaderBytes / 2) return false;
  if (total > size || total < kHeaderBytes + 2 * kRecordHeaderWords) return false;
  uint64_t at = kHeaderBytes;
  while (at + 2 * kRecordHeaderWords <= total) {
    uint64_t words = Dword(bits + at);
    uint16_t function = Word(bits + at + 4);
    if (words < kRecordHeaderWords || at + 2 * words > total) return false;
    // The end record is the last one: it ends where the header says the bits end.
    if (function == META_EOF) return at + 2 * words == total;
    auto n = static_cast<uint32_t>(words - kRecordHeaderWords);
    if (!RecordFits(function, bits + at + 2 * kRecordHeaderWords, n)) return false;
    at += 2 * words;
  }
  return false;
}
