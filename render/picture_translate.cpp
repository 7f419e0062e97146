// Translation of byte-coded pictures (the picture data of diagram files written on
// big-endian machines) into memory metafiles: one opcode byte at a time, each
// followed by its big-endian operands, until opcode 255.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/port.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "render/picture_io.h"
#include "store/records.h"

namespace {

constexpr uint32_t kTrailerBytes = 18;

// Operands in the order they are stored.
struct PictRect {
  int16_t top, left, bottom, right;
};

// The operand stream; every read fails, consuming nothing, when the data ends first.
struct Operands {
  const uint8_t* data;
  uint32_t size;
  uint32_t at;

  bool Skip(uint32_t n) {
    if (n > size - at) return false;
    at += n;
    return true;
  }
  bool Byte(uint8_t* b) {
    if (at >= size) return false;
    *b = data[at++];
    return true;
  }
  bool Unsigned(uint16_t* w) {
    if (size - at < 2) return false;
    *w = static_cast<uint16_t>((data[at] << 8) | data[at + 1]);
    at += 2;
    return true;
  }
  bool Word(int16_t* w) {
    uint16_t u;
    if (!Unsigned(&u)) return false;
    *w = static_cast<int16_t>(u);
    return true;
  }
  // Vertical, then horizontal.
  bool Point(int16_t* v, int16_t* h) { return Word(v) && Word(h); }
  bool Rectangle(PictRect* r) {
    return Word(&r->top) && Word(&r->left) && Word(&r->bottom) && Word(&r->right);
  }
  // A region or polygon: its byte size (counting the size word, at least the size
  // word and the bounding rectangle) must fit the data that is left.
  bool Sized(uint16_t* bytes, PictRect* bounds) {
    return Unsigned(bytes) && *bytes >= 10 && *bytes - 2u <= size - at && Rectangle(bounds);
  }
  bool Region(PictRect* bounds) {
    uint16_t bytes;
    return Sized(&bytes, bounds) && Skip(bytes - 10u);
  }
  // A 16-bit count n, then n bytes.
  bool CountedBytes() {
    uint16_t n;
    return Unsigned(&n) && Skip(n);
  }
};

enum Family { FAMILY_RECT, FAMILY_ROUND_RECT, FAMILY_OVAL, FAMILY_ARC, FAMILY_REGION, FAMILIES };

struct Translation {
  DcHandle dc = 0;
  Operands in = {nullptr, 0, 0};
  int16_t h = 0, v = 0;  // the current point
  PictRect last[FAMILIES] = {};
  int16_t arcStart = 0, arcAngle = 0;
  int16_t cornerWidth = 0, cornerHeight = 0;
  bool cornerSizeSeen = false;  // per picture: it decides how opcodes 64-68 read
  LogFont font = {};
  bool fontFilled = false;
  int16_t penStyle = PEN_STYLE_SOLID, penWidth = 0;
  Color penColor = COLOR_BLACK;
  // Objects made here, deleted when they are replaced and at the end.
  GdiObject pen = 0, brush = 0, fontObject = 0;
};

// Selects an object made here in place of the last one of its kind.
bool SelectMade(Translation& t, GdiObject object, GdiObject* made) {
  if (object == 0) return false;
  SelectObject(t.dc, object);
  if (*made) DeleteObject(*made);
  *made = object;
  return true;
}

void SelectStock(Translation& t, int16_t stock, GdiObject* made) {
  SelectObject(t.dc, GetStockObject(stock));
  if (*made) DeleteObject(*made);
  *made = 0;
}

// The logical font starts, at the first font opcode, as the display's system font.
void FillFont(Translation& t) {
  if (t.fontFilled) return;
  t.fontFilled = true;
  DcHandle display = CreateBitmapDc(1, 1);
  TextMetrics tm = {};
  GetTextMetrics(display, &tm);
  t.font.height = tm.height;
  t.font.width = tm.aveCharWidth;
  t.font.weight = tm.weight;
  t.font.italic = tm.italic;
  t.font.underline = tm.underlined;
  t.font.charSet = tm.charSet;
  t.font.pitchAndFamily = tm.pitchAndFamily;
  GetTextFace(display, t.font.faceName, sizeof t.font.faceName);
  DeleteDc(display);
}

bool MakeFont(Translation& t) {
  return SelectMade(t, CreateFontFrom(t.font), &t.fontObject);
}

bool MakePen(Translation& t) {
  return SelectMade(t, CreatePen(t.penStyle, t.penWidth, t.penColor), &t.pen);
}

bool MakeBlackBrush(Translation& t) {
  return SelectMade(t, CreateSolidBrush(COLOR_BLACK), &t.brush);
}

// Within a family of five opcodes the offset chooses: 0 the outline (and then a
// black brush for later filled shapes), 1 and 4 drawn with the pen and brush, 2
// and 3 nothing. Arcs are drawn by every offset.
template <typename Draw>
bool DrawVariant(Translation& t, int offset, bool everyOffset, Draw draw) {
  if (offset == 0) {
    SelectStock(t, STOCK_NULL_BRUSH, &t.brush);
    draw();
    return MakeBlackBrush(t);
  }
  if (offset == 1 || offset == 4 || everyOffset) draw();
  return true;
}

void DrawRect(Translation& t, const PictRect& r) {
  DrawRectangle(t.dc, r.left, r.top, r.right, r.bottom);
}

// The quarter of the arc's ellipse that its first angle names, clockwise from
// 12 o'clock; arcs run counter-clockwise from the first ray to the second.
void DrawQuarterArc(Translation& t) {
  const PictRect& r = t.last[FAMILY_ARC];
  int a = t.arcAngle >= 0 ? t.arcStart : t.arcStart + t.arcAngle;
  if (a < 0) a += 360;
  DevPoint from, to;
  if (!QuarterArcEnds({r.left, r.top, r.right, r.bottom}, static_cast<int16_t>(a), &from, &to))
    return;
  DrawArc(t.dc, r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y);
}

// Text of opcodes 40 to 43: a count byte and the characters.
bool DrawText(Translation& t, int16_t x, int16_t y) {
  uint8_t n;
  if (!t.in.Byte(&n)) return false;
  const char* bytes = reinterpret_cast<const char*>(t.in.data + t.in.at);
  if (!t.in.Skip(n)) return false;
  TextOut(t.dc, x, y, bytes, n);
  return true;
}

bool Line(Translation& t, int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
  MoveTo(t.dc, h1, v1);
  t.h = h2, t.v = v2;
  LineTo(t.dc, h2, v2);
  return true;
}

bool Polygon(Translation& t, int offset) {
  uint16_t bytes;
  PictRect bounds;
  if (!t.in.Sized(&bytes, &bounds)) return false;
  std::vector<DevPoint> points((bytes - 10u) / 4);
  for (DevPoint& p : points) {
    if (!t.in.Point(&p.y, &p.x)) return false;
  }
  if (!t.in.Skip((bytes - 10u) % 4)) return false;
  auto count = static_cast<int16_t>(points.size());
  return DrawVariant(t, offset, false, [&] { DrawPolygon(t.dc, points.data(), count); });
}

// The bitmap opcodes: their lengths are skipped; 152 outlines its destination.
bool Bitmap(Translation& t, uint8_t op) {
  PictRect r;
  switch (op) {
    case 144:
      if (!t.in.Skip(28) || !t.in.CountedBytes()) return false;
      break;
    case 145:
    case 153:
      if (!t.in.Skip(28) || !t.in.Region(&r) || !t.in.CountedBytes()) return false;
      break;
    default: {  // 152
      uint16_t runs;
      if (!t.in.Unsigned(&runs) || !t.in.Skip(16) || !t.in.Rectangle(&r) || !t.in.Skip(2)) {
        return false;
      }
      for (uint16_t i = 0; i < runs; ++i) {
        uint8_t c;
        if (!t.in.Byte(&c) || !t.in.Skip(c)) return false;
      }
      SelectObject(t.dc, GetStockObject(STOCK_BLACK_PEN));
      SelectStock(t, STOCK_NULL_BRUSH, &t.brush);
      DrawRect(t, r);
    }
  }
  return MakeBlackBrush(t) && MakePen(t);
}

// A shape family of five opcodes from `first`: with operands for the first five,
// from the last shape of the family for the five opcodes 8 later.
bool Shape(Translation& t, uint8_t op, uint8_t first, Family family) {
  bool fresh = op < first + 8;
  int offset = op - (fresh ? first : first + 8);
  PictRect& r = t.last[family];
  switch (family) {
    case FAMILY_RECT:
      if (fresh && !t.in.Rectangle(&r)) return false;
      return DrawVariant(t, offset, false, [&] { DrawRect(t, r); });
    case FAMILY_ROUND_RECT:
      if (fresh) {
        if (!t.in.Rectangle(&r)) return false;
        if (!t.cornerSizeSeen && !t.in.Point(&t.cornerHeight, &t.cornerWidth)) return false;
      }
      return DrawVariant(t, offset, false, [&] {
        DrawRoundRect(t.dc, r.left, r.top, r.right, r.bottom, t.cornerWidth, t.cornerHeight);
      });
    case FAMILY_OVAL:
      if (fresh && !t.in.Rectangle(&r)) return false;
      return DrawVariant(t, offset, false,
                         [&] { DrawEllipse(t.dc, r.left, r.top, r.right, r.bottom); });
    case FAMILY_ARC:
      if (fresh && !(t.in.Rectangle(&r) && t.in.Word(&t.arcStart) && t.in.Word(&t.arcAngle))) {
        return false;
      }
      return DrawVariant(t, offset, true, [&] { DrawQuarterArc(t); });
    default:  // regions, drawn as their bounding rectangles
      if (fresh && !t.in.Region(&r)) return false;
      return DrawVariant(t, offset, false, [&] { DrawRect(t, r); });
  }
}

// One opcode with its operands; false when the picture is not acceptable.
bool Opcode(Translation& t, uint8_t op) {
  Operands& in = t.in;
  int16_t v, h, v2, h2;
  uint8_t b, b2;
  PictRect r;
  switch (op) {
    case 0:
      return true;
    case 1:
      if (!in.Region(&r)) return false;
      MoveTo(t.dc, r.left, r.top);
      t.h = r.left, t.v = r.top;
      return true;
    case 2:
      if (!in.Skip(8)) return false;
      SetBkColor(t.dc, COLOR_WHITE);
      return true;
    case 3:
    case 5:
      FillFont(t);
      return in.Skip(2) && MakeFont(t);
    case 4:
      FillFont(t);
      if (!in.Byte(&b)) return false;
      t.font.weight = 0;
      t.font.italic = t.font.underline = t.font.strikeOut = 0;
      if (b != 0) {
        if (b & 0x01) t.font.weight = 700;
        if (b & 0x02) t.font.italic = 1;
        if (b & 0x04) t.font.underline = 1;
        if (b & 0x60) {
          int width = t.font.height * 5 / 9;
          if (b & 0x20) width -= t.font.height * 5 / 27;
          if (b & 0x40) width += width / 3;
          t.font.width = static_cast<int16_t>(width);
        }
      }
      return MakeFont(t);
    case 6:
    case 12:
    case 14:
    case 15:
      return in.Skip(4);
    case 7:
      if (!in.Point(&v, &h)) return false;
      t.penWidth = v == 1 || h == 1 ? 0 : v;
      return MakePen(t);
    case 8:
      return in.Skip(2) && MakePen(t);
    case 9:
      if (!in.Skip(8)) return false;
      t.penStyle = PEN_STYLE_SOLID;
      t.penColor = COLOR_BLACK;
      return MakePen(t);
    case 10:
      if (!in.Skip(8)) return false;
      SelectStock(t, STOCK_WHITE_BRUSH, &t.brush);
      return true;
    case 11:
      if (!in.Point(&t.cornerHeight, &t.cornerWidth)) return false;
      t.cornerSizeSeen = true;
      return true;
    case 13:
      FillFont(t);
      if (!in.Word(&t.font.height)) return false;
      t.font.width = 0;
      return MakeFont(t);
    case 16:
      FillFont(t);
      return in.Skip(8);
    case 17:
      return in.Skip(1);
    case 32:
      return in.Point(&v, &h) && in.Point(&v2, &h2) && Line(t, h, v, h2, v2);
    case 33:
      if (!in.Point(&v, &h)) return false;
      t.h = h, t.v = v;
      LineTo(t.dc, h, v);
      return true;
    case 34:
      if (!in.Point(&v, &h) || !in.Byte(&b) || !in.Byte(&b2)) return false;
      return Line(t, h, v, static_cast<int16_t>(h + static_cast<int8_t>(b)),
                  static_cast<int16_t>(v + static_cast<int8_t>(b2)));
    case 35:
      if (!in.Byte(&b) || !in.Byte(&b2)) return false;
      return Line(t, t.h, t.v, static_cast<int16_t>(t.h + static_cast<int8_t>(b)),
                  static_cast<int16_t>(t.v + static_cast<int8_t>(b2)));
    case 40:
      if (!in.Point(&v, &h)) return false;
      SetTextAlign(t.dc, ALIGN_BASELINE);
      t.h = h, t.v = v;
      return DrawText(t, h, v);
    case 41:
    case 42:
    case 43:
      if (op != 42 && !in.Byte(&b)) return false;
      if (op != 42) t.h = static_cast<int16_t>(t.h + b);
      if (op != 41 && !in.Byte(&b2)) return false;
      if (op != 41) t.v = static_cast<int16_t>(t.v + b2);
      return DrawText(t, static_cast<int16_t>(t.h - 2), t.v);
    case 160:
      return in.Skip(2);
    case 161:
      return in.Skip(2) && in.CountedBytes();
    case 144:
    case 145:
    case 152:
    case 153:
      return Bitmap(t, op);
    default:
      break;
  }
  auto inFamily = [op](uint8_t first) {
    return (op >= first && op <= first + 4) || (op >= first + 8 && op <= first + 12);
  };
  if (inFamily(48)) return Shape(t, op, 48, FAMILY_RECT);
  if (inFamily(64)) return Shape(t, op, 64, FAMILY_ROUND_RECT);
  if (inFamily(80)) return Shape(t, op, 80, FAMILY_OVAL);
  if (inFamily(96)) return Shape(t, op, 96, FAMILY_ARC);
  if (inFamily(128)) return Shape(t, op, 128, FAMILY_REGION);
  if (op >= 112 && op <= 116) return Polygon(t, op - 112);
  return op >= 120 && op <= 124;  // the last polygon: nothing
}

void DeleteMade(Translation& t) {
  for (GdiObject o : {t.pen, t.brush, t.fontObject}) {
    if (o) DeleteObject(o);
  }
}

}  // namespace

bool TranslatePicture(Handle picture, const uint8_t* data, uint32_t size) {
  if (HandleAddress(picture) == nullptr || (data == nullptr && size > 0)) return false;
  Translation t;
  t.in = Operands{data, size, 0};
  t.dc = CreateMetafileDc();
  if (!t.dc) return false;
  SelectObject(t.dc, GetStockObject(STOCK_SYSTEM_FONT));
  SelectObject(t.dc, GetStockObject(STOCK_BLACK_PEN));
  SelectObject(t.dc, GetStockObject(STOCK_NULL_BRUSH));

  bool ok = false;
  uint8_t op;
  while (t.in.Byte(&op)) {
    if (op == 255) {
      ok = true;
      break;
    }
    if (!Opcode(t, op)) break;
  }
  Metafile metafile = CloseMetafileDc(t.dc);
  DeleteMade(t);  // after the recording: their deletion is not recorded
  uint32_t stored = metafile ? MetafileByteSize(metafile) + kTrailerBytes : 0;
  // A picture whose size field would not hold it cannot be kept.
  if (!ok || !metafile || stored > PICTURE_SIZE_LIMIT) {
    if (metafile) DeleteMetafile(metafile);
    return false;
  }
  auto* record = static_cast<PictureRecord*>(HandleAddress(picture));
  if (record->metafile) DeleteMetafile(record->metafile);
  record->metafile = metafile;
  record->size = static_cast<uint16_t>(stored);
  return true;
}
