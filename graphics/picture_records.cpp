// Rewriting the coordinates of metafile records: moving a stored picture in place,
// and scaling a copy of each record into a destination while playing it.
//
// Records keep their parameters in the metafile's order: a point is y then x, a
// rectangle bottom, right, top, left; only polygon points and the ExtTextOut
// clip rectangle run x first. A record whose counts do not fit its size is left as
// it is.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/port.h"

namespace {

uint16_t* Params(MetaRecord* record) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(record) + 6);
}

uint32_t ParamCount(const MetaRecord* record) {
  return record->size < 3 ? 0 : record->size - 3;
}

int16_t Word(uint16_t w) {
  return static_cast<int16_t>(w);
}

void Add(uint16_t* w, int16_t d) {
  *w = static_cast<uint16_t>(Word(*w) + d);
}

// The parameter index of the destination (height, width, y, x) of a block transfer:
// records without a bitmap carry one reserved word before it.
// The device-independent forms: DIBBITBLT and DIBSTRETCHBLT lie as BITBLT and
// STRETCHBLT do; STRETCHDIB has its colour usage word first and always a bitmap.
constexpr uint16_t kDibBitBlt = 0x0940;
constexpr uint16_t kDibStretchBlt = 0x0B41;
constexpr uint16_t kStretchDib = 0x0F43;

uint32_t BltDestination(const MetaRecord* record) {
  if (record->function == kStretchDib) return 7;
  bool noBitmap = record->size == static_cast<uint32_t>((record->function >> 8) + 3);
  uint32_t withBitmap = record->function == META_BITBLT || record->function == kDibBitBlt ? 4 : 6;
  return withBitmap + (noBitmap ? 1 : 0);
}

// Calls f(p, i) for each (y, x) pair that `function` moves as a point; false when
// the record does not carry them.
template <typename F>
bool ForEachPointPair(MetaRecord* record, F f) {
  uint16_t* p = Params(record);
  uint32_t n = ParamCount(record);
  auto pairs = [&](uint32_t first, uint32_t count) {
    if (first + 2 * count > n) return false;
    for (uint32_t k = 0; k < count; ++k)
      f(p, first + 2 * k);
    return true;
  };
  switch (record->function) {
    case META_TEXTOUT:
      return n >= 2 && pairs(n - 2, 1);
    case META_ROUNDRECT:
      return pairs(2, 2);
    case META_PATBLT:
      return pairs(4, 1);
    case META_ARC:
    case META_PIE:
    case META_CHORD:
    case 0x0630:
      return pairs(0, 4);
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
      return pairs(0, 2);
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN:
    case META_EXTTEXTOUT:
      return pairs(0, 1);
    case META_FLOODFILL:
    case META_SETPIXEL:
      return pairs(2, 1);
    case META_BITBLT:
    case META_STRETCHBLT:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
      return pairs(BltDestination(record) + 2, 1);
    default:
      return false;
  }
}

// Polygon and polyline points, x first: calls f(x, y) for each; false when the
// count does not fit.
template <typename F>
bool ForEachPolyPoint(MetaRecord* record, F f) {
  uint16_t* p = Params(record);
  uint32_t n = ParamCount(record);
  if (n < 1 || 1 + 2 * static_cast<uint32_t>(p[0]) > n) return false;
  for (uint32_t k = 0; k < p[0]; ++k)
    f(&p[1 + 2 * k], &p[2 + 2 * k]);
  return true;
}

bool IsPoly(uint16_t function) {
  return function == META_POLYGON || function == META_POLYLINE;
}

// Records of the mapping are not played when a picture is scaled: the scaling
// replaces them.
bool IsDroppedWhenScaled(uint16_t function) {
  switch (function) {
    case META_SETMAPMODE:
    case 0x012A:
    case 0x012B:
    case 0x012C:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
    case 0x0228:
    case 0x0400:
    case META_SCALEVIEWPORTEXT:
    case 0x0429:
      return true;
    default:
      return false;
  }
}

int16_t Divisor(int16_t size) {
  return size == 0 ? 1 : size;
}

// Spreads the change of the total advance over the characters: each gets the
// quotient, the first (remainder) one more unit in its direction; a width that
// would go below 0 stays at 0 and its shortfall is taken one unit at a time from
// the following non-zero widths.
void ScaleAdvances(uint16_t* widths, uint32_t count, const PictureTransform& t) {
  if (count == 0) return;
  int64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i)
    sum += Word(widths[i]);
  auto change = static_cast<int32_t>(sum * (t.dstWidth - t.srcWidth) / Divisor(t.srcWidth));
  int32_t quotient = change / static_cast<int32_t>(count);
  int32_t remainder = change % static_cast<int32_t>(count);
  int32_t step = remainder < 0 ? -1 : 1;
  std::vector<int32_t> w(count);
  for (uint32_t i = 0; i < count; ++i)
    w[i] = Word(widths[i]) + quotient + (static_cast<int32_t>(i) < std::abs(remainder) ? step : 0);
  for (uint32_t i = 0; i < count; ++i) {
    if (w[i] >= 0) continue;
    int32_t shortfall = -w[i];
    w[i] = 0;
    bool took = true;
    while (shortfall > 0 && took) {
      took = false;
      for (uint32_t j = i + 1; j < count && shortfall > 0; ++j) {
        if (w[j] > 0) --w[j], --shortfall, took = true;
      }
    }
  }
  for (uint32_t i = 0; i < count; ++i)
    widths[i] = static_cast<uint16_t>(w[i]);
}

void ScaleExtTextOut(MetaRecord* record, const PictureTransform& t) {
  uint16_t* p = Params(record);
  uint32_t n = ParamCount(record);
  if (n < 4) return;
  uint32_t count = p[2];
  bool hasRect = (p[3] & 0x0006) != 0;  // opaque or clipped
  uint32_t text = hasRect ? 8 : 4;
  if (hasRect && n >= 8) {
    p[4] = static_cast<uint16_t>(ScaleX(t, Word(p[4])));
    p[5] = static_cast<uint16_t>(ScaleY(t, Word(p[5])));
    p[6] = static_cast<uint16_t>(ScaleX(t, Word(p[6])));
    p[7] = static_cast<uint16_t>(ScaleY(t, Word(p[7])));
  }
  uint32_t widths = text + (count + 1) / 2;
  if (widths + count <= n) ScaleAdvances(&p[widths], count, t);
}

}  // namespace

int16_t ScaleX(const PictureTransform& t, int16_t x) {
  return static_cast<int16_t>(t.left + (x - t.left) * t.dstWidth / Divisor(t.srcWidth));
}

int16_t ScaleY(const PictureTransform& t, int16_t y) {
  return static_cast<int16_t>(t.top + (y - t.top) * t.dstHeight / Divisor(t.srcHeight));
}

int16_t ScaleWidth(const PictureTransform& t, int16_t w) {
  return static_cast<int16_t>(w * t.dstWidth / Divisor(t.srcWidth));
}

int16_t ScaleHeight(const PictureTransform& t, int16_t h) {
  return static_cast<int16_t>(h * t.dstHeight / Divisor(t.srcHeight));
}

void OffsetPictureRecords(MetaRecord* record, int16_t dh, int16_t dv) {
  if (IsPoly(record->function)) {
    ForEachPolyPoint(record, [&](uint16_t* x, uint16_t* y) { Add(x, dh), Add(y, dv); });
    return;
  }
  switch (record->function) {
    // Records that carry a point or a rectangle whatever they mean.
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG:
      if (ParamCount(record) >= 2) Add(&Params(record)[0], dv), Add(&Params(record)[1], dh);
      return;
    case 0x0400:
    case META_SCALEVIEWPORTEXT:
      if (ParamCount(record) >= 4)
        for (int i = 0; i < 4; i += 2)
          Add(&Params(record)[i], dv), Add(&Params(record)[i + 1], dh);
      return;
    case META_EXTTEXTOUT:
      // The position, and the clip rectangle (x first) when there is one.
      if (ParamCount(record) >= 4) {
        uint16_t* p = Params(record);
        Add(&p[0], dv), Add(&p[1], dh);
        if ((p[3] & 0x0006) && ParamCount(record) >= 8)
          Add(&p[4], dh), Add(&p[5], dv), Add(&p[6], dh), Add(&p[7], dv);
      }
      return;
    default:
      ForEachPointPair(record,
                       [&](uint16_t* p, uint32_t i) { Add(&p[i], dv), Add(&p[i + 1], dh); });
  }
}

void ScalePictureRecords(DcHandle dc, MetaObjectTable* table, const MetaRecord* record,
                         const PictureTransform& t) {
  if (IsDroppedWhenScaled(record->function)) return;
  // The stored picture keeps its coordinates: the rewriting is done on a copy.
  std::vector<uint16_t> words(record->size < 3 ? 3 : record->size);
  std::memcpy(words.data(), record, words.size() * 2);
  auto* copy = reinterpret_cast<MetaRecord*>(words.data());
  uint16_t* p = Params(copy);
  uint32_t n = ParamCount(copy);
  auto word = [](int16_t v) { return static_cast<uint16_t>(v); };
  auto point = [&](uint16_t* q, uint32_t i) {
    q[i] = word(ScaleY(t, Word(q[i])));
    q[i + 1] = word(ScaleX(t, Word(q[i + 1])));
  };
  auto size = [&](uint32_t i) {  // a (height, width) pair
    p[i] = word(ScaleHeight(t, Word(p[i])));
    p[i + 1] = word(ScaleWidth(t, Word(p[i + 1])));
  };
  switch (copy->function) {
    case META_CREATEPENINDIRECT:
      if (n >= 2) p[1] = word(ScaleWidth(t, Word(p[1])));
      break;
    case META_CREATEFONTINDIRECT:
      if (n >= 2) size(0);
      break;
    case META_POLYGON:
    case META_POLYLINE:
      ForEachPolyPoint(copy, [&](uint16_t* x, uint16_t* y) {
        *x = word(ScaleX(t, Word(*x)));
        *y = word(ScaleY(t, Word(*y)));
      });
      break;
    case META_ROUNDRECT:
      if (ForEachPointPair(copy, point)) size(0);
      break;
    case META_PATBLT:
      if (ForEachPointPair(copy, point)) size(2);
      break;
    case META_BITBLT:
    case META_STRETCHBLT:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
      if (ForEachPointPair(copy, point)) size(BltDestination(copy));
      break;
    case META_EXTTEXTOUT:
      if (ForEachPointPair(copy, point)) ScaleExtTextOut(copy, t);
      break;
    default:
      ForEachPointPair(copy, point);
      break;
  }
  PlayMetaRecord(dc, table, copy);
}
