// Playing one record: its parameters (each checked against the record's size)
// become the matching drawing call on the context; object records work on the
// metafile's object table; records of unknown kinds are skipped.
#include <algorithm>
#include <cstring>

#include "platform/gdi_internal.h"
#include "platform/metafile_bitmap.h"
#include "platform/metafile_internal.h"

namespace {

// Replays one metafile record on a drawing context. PlayMetaRecord lets MetaRecordFits compare the
// record's counts with its length before it reads any parameter, and the helpers for block
// transfers and extended text rely on that. Shape and origin records store their coordinates last
// argument first, which is why s(1), s(0) become x, y. Create records fill slots of the object
// table, while select and delete records name objects by slot number, so a metafile's records must
// be played in stored order with the same table.
enum : uint16_t {
  // Further record kinds that old metafiles carry.
  kDibBitBlt = 0x0940,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kDibCreatePatternBrush = 0x0142,
  kCreateRegion = 0x06FF,
};

// The low word comes first and the top byte is dropped: words 0x3344 and 0xFF22 give 0x223344.
Color ColorOf(const uint16_t* p) {
  return (p[0] | (static_cast<Color>(p[1]) << 16)) & 0xFFFFFF;
}

// Takes the lowest free slot, the same choice RecordSelect makes while recording, so slot numbers
// in later records find the right object. The table keeps the size it was given.
void AddObject(MetaObjectTable* table, GdiObject object) {
  for (GdiObject& slot : table->objects) {
    if (slot == 0) {
      slot = object;
      return;
    }
  }
  // No room: the metafile asked for fewer objects than it makes.
  if (object != kMetaPlaceholder) DeleteObject(object);
}

// A block transfer: `fixed` parameters come before the bitmap, and a record of
// exactly `bare` parameters has no bitmap at all.
void PlayBlit(DcHandle dc, const uint16_t* p, uint32_t n, uint16_t function) {
  auto s = [&](uint32_t i) { return static_cast<int16_t>(p[i]); };
  bool stretch = function != META_BITBLT && function != kDibBitBlt;
  uint32_t at = 0;
  uint32_t rop = p[0] | (static_cast<uint32_t>(p[1]) << 16);
  if (function == kStretchDib) at = 1;  // the colour usage word
  // The high byte of the function number is the parameter count of the form without a bitmap:
  // 0x0922 gives 9 (operation 2, source 2, reserved 1, destination 4), and 0x0B23 gives 11.
  uint32_t bare = function >> 8;
  bool hasBitmap = function == kStretchDib || n != bare;
  // Without a bitmap there is one reserved word before the destination size.
  uint32_t base = 2 + at;
  int srcW = 0, srcH = 0, srcX, srcY, w, h, x, y;
  if (stretch) {
    if (n < base + 8) return;
    srcH = s(base);
    srcW = s(base + 1);
    srcY = s(base + 2);
    srcX = s(base + 3);
    // Moves past the four source words to the destination size. A stretch record with a bitmap
    // goes from 2 to 6, so its bitmap starts at word 10; the colour usage word of kStretchDib
    // shifts both by one.
    base += 4 + (hasBitmap ? 0 : 1);
  } else {
    if (n < base + 6) return;
    srcY = s(base);
    srcX = s(base + 1);
    base += 2 + (hasBitmap ? 0 : 1);
  }
  if (n < base + 4) return;
  h = s(base);
  w = s(base + 1);
  y = s(base + 2);
  x = s(base + 3);
  // An unstretched transfer stores one size only, so the source takes the destination's.
  if (!stretch) {
    srcW = w;
    srcH = h;
  }
  // Done before any decoding, so even a bitmap that the decoders here would refuse is kept in the
  // new recording.
  if (MetaRecorder* r = RecorderOf(dc)) {
    // Into another recording: the record goes in as it is.
    r->Add(function, std::vector<uint16_t>(p, p + n));
    return;
  }
  if (!hasBitmap) return BlitImage(dc, nullptr, 0, 0, 1, 1, x, y, w, h, rop);
  const auto* bytes = reinterpret_cast<const uint8_t*>(p + base + 4);
  // The check on base + 4 above keeps this subtraction from wrapping. With n = 20 and base = 4, 12
  // words or 24 bytes are left for the bitmap.
  size_t count = (n - base - 4) * 2u;
  QImage image;
  // The bytes decide the format, not the function number: an info header opens with its own size,
  // 40, as a 32-bit value. Anything else is tried as the old device-dependent layout.
  bool dib = count >= 4 && bytes[0] == 40 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  bool ok = dib ? DecodeDib(bytes, count, &image)
                : DecodeBitmap16(bytes, count, d->s.textColor, d->s.bkColor, &image);
  if (ok) BlitImage(dc, &image, srcX, srcY, srcW, srcH, x, y, w, h, rop);
}

void PlayExtTextOut(DcHandle dc, const uint16_t* p, uint32_t n) {
  int16_t y = static_cast<int16_t>(p[0]), x = static_cast<int16_t>(p[1]);
  uint16_t count = p[2], options = p[3];
  uint32_t at = 4;
  bool saved = false;
  // The rectangle is stored only when one of these two bits is set, so the text starts at word 8
  // with it and at word 4 without.
  if ((options & 6) != 0) {
    // left, top, right, bottom: filled with the background colour and/or clipped to.
    int16_t l = static_cast<int16_t>(p[4]), t = static_cast<int16_t>(p[5]);
    int16_t r = static_cast<int16_t>(p[6]), b = static_cast<int16_t>(p[7]);
    at = 8;
    if (options & 2) {
      Dc* d = FindDc(dc);
      GdiObject brush = CreateSolidBrush(d != nullptr ? d->s.bkColor : COLOR_WHITE);
      FillRectWith(dc, l, t, r, b, brush);
      DeleteObject(brush);
    }
    if (options & 4) {
      // The narrowed clip must last for this text only, so the state is saved first and restored
      // after the output.
      saved = SaveDc(dc) != 0;
      IntersectClipRect(dc, l, t, r, b);
    }
  }
  uint32_t textWords = (count + 1u) / 2;
  std::vector<char> text(count + 1u);  // never empty: data() is never null
  std::memcpy(text.data(), p + at, count);
  const int16_t* dx = nullptr;
  std::vector<int16_t> widths;
  // Character widths are optional and are recognised by the record's length. Five characters
  // without a rectangle take 3 words from word 4, so widths are present only when n is at least
  // 12.
  if (at + textWords + count <= n) {
    widths.resize(count + 1u);
    std::memcpy(widths.data(), p + at + textWords, count * 2u);
    dx = widths.data();
  }
  ExtTextOut(dc, x, y, text.data(), static_cast<int16_t>(std::min<int>(count, 0x7FFF)), dx);
  // Skipped if the save failed, since -1 would then undo a level that one of the metafile's own
  // save records had made.
  if (saved) RestoreDc(dc, -1);
}

}  // namespace

void PlayMetaRecord(DcHandle dc, MetaObjectTable* table, const MetaRecord* record) {
  // A size below 3 would make the subtraction that follows wrap to a huge parameter count.
  if (record == nullptr || record->size < 3 || table == nullptr) return;
  uint32_t n = record->size - 3;
  const uint16_t* p = record->params;
  uint16_t fn = record->function;
  if (!MetaRecordFits(p, n, fn)) return;
  auto s = [&](uint32_t i) { return static_cast<int16_t>(p[i]); };
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  switch (fn) {
    case META_SETBKCOLOR:
      SetBkColor(dc, ColorOf(p));
      break;
    case META_SETBKMODE:
      SetBkMode(dc, s(0));
      break;
    case META_SETMAPMODE:
      SetMapMode(dc, s(0));
      break;
    case META_SETROP2:
      SetRop2(dc, s(0));
      break;
    case META_SETTEXTCOLOR:
      SetTextColor(dc, ColorOf(p));
      break;
    case META_SETTEXTALIGN:
      SetTextAlign(dc, p[0]);
      break;
    case META_SETWINDOWORG:
      SetWindowOrg(dc, s(1), s(0));
      break;
    case META_SETWINDOWEXT:
      SetWindowExt(dc, s(1), s(0));
      break;
    case META_SETVIEWPORTORG:
      SetViewportOrg(dc, s(1), s(0));
      break;
    case META_SETVIEWPORTEXT:
      SetViewportExt(dc, s(1), s(0));
      break;
    // Played as an absolute origin worked out from the current one: origin 100 with offset -30
    // sets 70.
    case META_OFFSETWINDOWORG:
      SetWindowOrg(dc, static_cast<int16_t>(d->s.winOrg.x + s(1)),
                   static_cast<int16_t>(d->s.winOrg.y + s(0)));
      break;
    case META_OFFSETVIEWPORTORG:
      SetViewportOrg(dc, static_cast<int16_t>(d->s.vpOrg.x + s(1)),
                     static_cast<int16_t>(d->s.vpOrg.y + s(0)));
      break;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
      // Words 0 and 2 are the divisors for y and x; if either is zero, the extents stay unchanged.
      if (s(0) == 0 || s(2) == 0) break;
      DevPoint e = fn == META_SCALEWINDOWEXT ? d->s.winExt : d->s.vpExt;
      // Multiplying before dividing keeps the precision: an extent of 200 scaled by 3 / 4 gives
      // 150, where 3 / 4 alone would be 0.
      auto nx = static_cast<int16_t>(e.x * s(3) / s(2)),
           ny = static_cast<int16_t>(e.y * s(1) / s(0));
      if (fn == META_SCALEWINDOWEXT) {
        SetWindowExt(dc, nx, ny);
      } else {
        SetViewportExt(dc, nx, ny);
      }
      break;
    }
    case META_LINETO:
      LineTo(dc, s(1), s(0));
      break;
    case META_MOVETO:
      MoveTo(dc, s(1), s(0));
      break;
    case META_OFFSETCLIPRGN:
      OffsetClip(dc, s(1), s(0));
      break;
    case META_SAVEDC:
      SaveDc(dc);
      break;
    case META_RESTOREDC:
      RestoreDc(dc, s(0));
      break;
    case META_EXCLUDECLIPRECT:
      ExcludeClipRect(dc, s(3), s(2), s(1), s(0));
      break;
    case META_INTERSECTCLIPRECT:
      IntersectClipRect(dc, s(3), s(2), s(1), s(0));
      break;
    case META_SELECTOBJECT:
      if (p[0] < table->objects.size()) {
        GdiObject o = table->objects[p[0]];
        if (o != 0 && o != kMetaPlaceholder) SelectObject(dc, o);
      }
      break;
    case META_DELETEOBJECT:
      if (p[0] < table->objects.size()) {
        GdiObject o = table->objects[p[0]];
        // The slot is freed even if DeleteObject refuses, because later create records count on
        // reusing it. The refused handle moves to `pending` so that it isn't lost.
        table->objects[p[0]] = 0;
        if (o != 0 && o != kMetaPlaceholder && !DeleteObject(o)) table->pending.push_back(o);
      }
      break;
    case META_CREATEPENINDIRECT:
      // Word 2 is the y half of the pen width, which is not used; RecordSelect writes 0 there.
      AddObject(table, CreatePen(s(0), s(1), ColorOf(p + 3)));
      break;
    case META_CREATEBRUSHINDIRECT: {
      GdiObject b;
      if (s(0) == BRUSH_STYLE_NULL) {
        b = CreateNullBrush();
      } else if (s(0) == BRUSH_STYLE_HATCHED && s(3) >= HATCH_HORIZONTAL &&
                 s(3) <= HATCH_DIAGCROSS) {
        b = CreateHatchBrush(s(3), ColorOf(p + 1));
      } else {
        // Unknown styles and hatches out of range end up here too, so the record still makes an
        // object and later slot numbers keep their meaning.
        b = CreateSolidBrush(ColorOf(p + 1));
      }
      AddObject(table, b);
      break;
    }
    case META_CREATEFONTINDIRECT: {
      LogFont f{};
      // A short record leaves the remaining fields zero, and a long one is cut to the structure.
      // The face name may fill its whole array, hence the forced terminator.
      std::memcpy(&f, p, std::min<size_t>(sizeof f, n * 2u));
      f.faceName[31] = '\0';
      AddObject(table, CreateFontFrom(f));
      break;
    }
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
      // Pattern bitmaps are not kept; a mid grey stands in for them.
      AddObject(table, CreateSolidBrush(RgbColor(128, 128, 128)));
      break;
    case kCreatePalette:
    case kCreateRegion:
      // Nothing is created, but the slot must be taken, or every later object would land one slot
      // too low.
      AddObject(table, kMetaPlaceholder);
      break;
    case META_ELLIPSE:
      DrawEllipse(dc, s(3), s(2), s(1), s(0));
      break;
    case META_RECTANGLE:
      DrawRectangle(dc, s(3), s(2), s(1), s(0));
      break;
    case META_ROUNDRECT:
      DrawRoundRect(dc, s(5), s(4), s(3), s(2), s(1), s(0));
      break;
    case META_ARC:
      DrawArc(dc, s(7), s(6), s(5), s(4), s(3), s(2), s(1), s(0));
      break;
    case META_PIE:
      DrawPie(dc, s(7), s(6), s(5), s(4), s(3), s(2), s(1), s(0));
      break;
    case META_CHORD:
      DrawChord(dc, s(7), s(6), s(5), s(4), s(3), s(2), s(1), s(0));
      break;
    case META_POLYGON:
    case META_POLYLINE: {
      std::vector<DevPoint> pts(p[0]);
      // Points are stored x first, unlike the single-point records: point 2 is in words 5 and 6.
      for (uint16_t i = 0; i < p[0]; ++i)
        pts[i] = DevPoint{s(1 + 2 * i), s(2 + 2 * i)};
      auto count = static_cast<int16_t>(std::min<size_t>(pts.size(), 0x7FFF));
      if (fn == META_POLYGON) {
        DrawPolygon(dc, pts.data(), count);
      } else {
        DrawPolyline(dc, pts.data(), count);
      }
      break;
    }
    case META_TEXTOUT: {
      uint16_t count = p[0];
      uint32_t words = (count + 1u) / 2;
      std::vector<char> text(count + 1u);
      std::memcpy(text.data(), p + 1, count);
      // The position follows the text, which is padded to whole words: 5 characters fill words 1
      // to 3, so y is word 4 and x is word 5.
      TextOut(dc, s(2 + words), s(1 + words), text.data(),
              static_cast<int16_t>(std::min<int>(count, 0x7FFF)));
      break;
    }
    case META_EXTTEXTOUT:
      PlayExtTextOut(dc, p, n);
      break;
    case META_PATBLT:
      PatBlt(dc, s(5), s(4), s(3), s(2), p[0] | (static_cast<uint32_t>(p[1]) << 16));
      break;
    case META_SETPIXEL:
      SetPixel(dc, s(3), s(2), ColorOf(p));
      break;
    case META_FLOODFILL:
      if (MetaRecorder* r = RecorderOf(dc)) {
        r->Add(fn, std::vector<uint16_t>(p, p + n));
      } else {
        FloodFillDc(dc, s(3), s(2), ColorOf(p));
      }
      break;
    case META_BITBLT:
    case META_STRETCHBLT:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
      PlayBlit(dc, p, n, fn);
      break;
    default:
      break;  // other kinds are skipped
  }
}
