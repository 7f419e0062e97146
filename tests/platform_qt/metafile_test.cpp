// Memory metafiles: the standard record layout, recording and playing back to the
// same pixels, enumeration that rewrites records in place, copying, and bits from
// outside checked before use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/metafile.h"
#include "tests/platform_qt/draw_support.h"

namespace {

// Metafiles are checked from three sides: as 16-bit words, as a list of records and as pixels.
// Words copies the bits out while the memory is locked, Build makes such bits by hand, and
// MetafileFromBits turns either into a metafile. Records walks one through EnumMetafile. Scene and
// Moving make the same calls on a bitmap or a recording context, so a playback can be compared
// with direct drawing. Record sizes count words and include a three-word head: two for the size,
// low word first, and one for the function.
std::vector<uint16_t> Words(Metafile mf) {
  uint32_t bytes = MetafileByteSize(mf);
  std::vector<uint16_t> w(bytes / 2);
  std::memcpy(w.data(), MemLock(mf), bytes);
  MemUnlock(mf);
  return w;
}

// The parameters exclude the three-word head, so a rectangle record of size 7 has 4 of them. The
// defaulted comparison lets whole lists be compared at once.
struct Rec {
  uint16_t function;
  std::vector<uint16_t> params;
  bool operator==(const Rec&) const = default;
};

// Every record but the end, as enumeration hands them out.
std::vector<Rec> Records(Metafile mf) {
  std::vector<Rec> out;
  // Enumeration needs a context even though this visitor plays nothing, so the smallest bitmap
  // will do.
  DcHandle dc = CreateBitmapDc(1, 1);
  EnumMetafile(
      dc, mf,
      [](DcHandle, MetaObjectTable*, MetaRecord* r, void* ctx) {
        // The parameters are copied because the record belongs to the walk. The vector to fill
        // comes in through the context pointer.
        static_cast<std::vector<Rec>*>(ctx)->push_back(
            Rec{r->function, std::vector<uint16_t>(r->params, r->params + (r->size - 3))});
        return true;
      },
      &out);
  DeleteDc(dc);
  return out;
}

// Builds metafile bits from records: header, the records, the end record.
std::vector<uint16_t> Build(const std::vector<Rec>& recs, uint16_t objects = 0) {
  // Nine words are held back for the header, which can be filled in only after the records are
  // laid out and their total and largest size are known.
  std::vector<uint16_t> w(9, 0);
  // The end record is 3 words long, so the largest size is at least 3 even with no other records.
  uint32_t largest = 3;
  for (const Rec& r : recs) {
    uint32_t size = static_cast<uint32_t>(r.params.size()) + 3;
    largest = std::max(largest, size);
    w.push_back(static_cast<uint16_t>(size));
    w.push_back(static_cast<uint16_t>(size >> 16));
    w.push_back(r.function);
    w.insert(w.end(), r.params.begin(), r.params.end());
  }
  w.insert(w.end(), {3, 0, 0});
  // The total counts words and covers the header and the end record: records of 8 and 7 words give
  // 9 + 8 + 7 + 3 = 27.
  uint32_t total = static_cast<uint32_t>(w.size());
  uint16_t header[9] = {1,
                        9,
                        0x0300,
                        static_cast<uint16_t>(total),
                        static_cast<uint16_t>(total >> 16),
                        objects,
                        static_cast<uint16_t>(largest),
                        0,
                        0};
  std::copy(header, header + 9, w.begin());
  return w;
}

// One set of objects serves both the direct and the recorded drawing. The destructor deletes them,
// so tests declare the set before their contexts and delete the contexts first.
struct SceneObjects {
  GdiObject widePen = CreatePen(PEN_STYLE_SOLID, 3, RgbColor(0, 0, 160));
  GdiObject dashPen = CreatePen(PEN_STYLE_DASH, 1, COLOR_BLACK);
  GdiObject grey = CreateSolidBrush(RgbColor(120, 120, 120));
  GdiObject hatch = CreateHatchBrush(HATCH_CROSS, RgbColor(200, 0, 0));
  GdiObject font;
  SceneObjects() {
    LogFont lf{};
    lf.height = 15;
    lf.weight = 700;
    lf.italic = 1;
    std::snprintf(lf.faceName, sizeof lf.faceName, "Tms Rmn");
    font = CreateFontFrom(lf);
  }
  ~SceneObjects() {
    for (GdiObject o : {widePen, dashPen, grey, hatch, font})
      DeleteObject(o);
  }
};

// A scene using every kind of call, drawn the same into any context.
void Scene(DcHandle dc, const SceneObjects& o) {
  SelectObject(dc, o.widePen);
  SelectObject(dc, o.grey);
  DrawRectangle(dc, 2, 2, 30, 20);
  // This mode combines the ellipse with the pixels below it, so the result depends on the earlier
  // rectangle. The copy mode has to come back before the next shape.
  SetRop2(dc, ROP2_NOTXORPEN);
  DrawEllipse(dc, 10, 5, 50, 40);
  SetRop2(dc, ROP2_COPYPEN);
  SelectObject(dc, o.hatch);
  // In opaque mode the gaps of a hatch are filled with the background colour, so both settings
  // become visible in the next shape.
  SetBkMode(dc, BK_OPAQUE);
  SetBkColor(dc, RgbColor(255, 255, 0));
  DrawRoundRect(dc, 34, 2, 62, 22, 8, 8);
  SelectObject(dc, GetStockObject(STOCK_NULL_BRUSH));
  DrawArc(dc, 4, 24, 30, 46, 30, 35, 17, 24);
  SelectObject(dc, GetStockObject(STOCK_LTGRAY_BRUSH));
  DrawPie(dc, 30, 24, 50, 46, 50, 35, 40, 24);
  DrawChord(dc, 44, 20, 64, 40, 44, 30, 54, 40);
  SelectObject(dc, o.dashPen);
  DevPoint poly[] = {{3, 44}, {20, 30}, {40, 46}, {60, 30}};
  DrawPolyline(dc, poly, 4);
  SelectObject(dc, GetStockObject(STOCK_BLACK_PEN));
  DevPoint tri[] = {{50, 2}, {62, 14}, {44, 14}};
  DrawPolygon(dc, tri, 3);
  MoveTo(dc, 1, 47);
  LineTo(dc, 63, 1);
  SetPixel(dc, 5, 5, RgbColor(0, 200, 0));
  SelectObject(dc, GetStockObject(STOCK_GRAY_BRUSH));
  PatBlt(dc, 20, 10, 10, 6, ROP3_PATINVERT);
  InvertRect(dc, 0, 0, 6, 6);
  FillRectWith(dc, 56, 40, 64, 48, o.hatch);
  SelectObject(dc, o.font);
  SetTextColor(dc, RgbColor(0, 0, 255));
  SetBkMode(dc, BK_TRANSPARENT);
  TextOut(dc, 4, 12, "Ab\xAB", 3);
  const int16_t adv[] = {9, 9, 9};
  SetTextAlign(dc, ALIGN_BASELINE);
  // Explicit advances place the letters 9 units apart whatever the font's own widths are.
  ExtTextOut(dc, 30, 46, "xyz", 3, adv);
  SetTextAlign(dc, ALIGN_TOP);
  // Saving and restoring keeps the clip from cutting off what is drawn later. The clip is a 10 x
  // 10 square with a 2 x 2 hole, so the large rectangle reaches only 96 pixels.
  SaveDc(dc);
  IntersectClipRect(dc, 10, 10, 20, 20);
  ExcludeClipRect(dc, 12, 12, 14, 14);
  SelectObject(dc, GetStockObject(STOCK_BLACK_BRUSH));
  DrawRectangle(dc, 0, 0, 64, 48);
  RestoreDc(dc, -1);
  // The mode is set first because the extents matter only in a scaling mode. A window extent of 2
  // over a viewport extent of 1 halves coordinates: the ellipse from (60, 60) to (100, 90) lands
  // at (30, 30) to (50, 45).
  SetMapMode(dc, MAP_ANISOTROPIC);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 2, 2);
  SetViewportExt(dc, 1, 1);
  DrawEllipse(dc, 60, 60, 100, 90);
  SetMapMode(dc, MAP_TEXT);
  // Stock objects replace the scene's own, so that those are no longer selected when they are
  // deleted.
  SelectObject(dc, GetStockObject(STOCK_BLACK_PEN));
  SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
  SelectObject(dc, GetStockObject(STOCK_SYSTEM_FONT));
}

Metafile RecordScene(const SceneObjects& o) {
  DcHandle mdc = CreateMetafileDc();
  EXPECT_TRUE(IsMetafileDc(mdc));
  Scene(mdc, o);
  // Closing uses up the recording context: its handle stops being valid, and the caller gets a
  // metafile to delete instead.
  Metafile mf = CloseMetafileDc(mdc);
  EXPECT_FALSE(IsDc(mdc));
  return mf;
}

TEST(Metafile, PlayingARecordingGivesTheDirectPixels) {
  SceneObjects o;
  DcHandle direct = CreateBitmapDc(64, 48);
  Scene(direct, o);
  Metafile mf = RecordScene(o);
  ASSERT_NE(mf, 0);
  // Through the bits, as a diagram file carries them (with 18 bytes of slack).
  std::vector<uint16_t> bits = Words(mf);
  bits.resize(bits.size() + 9, 0);
  Metafile rebuilt = MetafileFromBits(bits.data(), static_cast<uint32_t>(bits.size() * 2));
  ASSERT_NE(rebuilt, 0);
  // The slack is not kept. The total in the header decides the size, both as reported and as
  // allocated.
  EXPECT_EQ(MetafileByteSize(rebuilt), MetafileByteSize(mf));
  EXPECT_EQ(MemSize(rebuilt), MetafileByteSize(mf));
  DcHandle played = CreateBitmapDc(64, 48);
  EXPECT_TRUE(PlayMetafile(played, rebuilt));
  EXPECT_EQ(drawtest::Pixels(played), drawtest::Pixels(direct));
  // The player leaves its objects behind in nobody's hands.
  EXPECT_TRUE(IsGdiObject(o.widePen));
  DeleteMetafile(mf);
  DeleteMetafile(rebuilt);
  DeleteDc(direct);
  DeleteDc(played);
}

TEST(Metafile, HeaderAndRecordsHaveTheStandardLayout) {
  DcHandle mdc = CreateMetafileDc();
  GdiObject pen = CreatePen(PEN_STYLE_DOT, 2, RgbColor(1, 2, 3));
  // The previous pen is the black stock pen. Selecting it again below makes it the third object in
  // the file, since a metafile has to describe stock objects like any others.
  GdiObject old = SelectObject(mdc, pen);
  SelectObject(mdc, GetStockObject(STOCK_NULL_BRUSH));
  SelectObject(mdc, old);
  SelectObject(mdc, pen);  // already in the table: selected again by index
  DrawRectangle(mdc, 1, 2, 3, 4);
  MoveTo(mdc, 5, 6);
  LineTo(mdc, 7, 8);
  DevPoint pts[] = {{10, 11}, {12, 13}};
  DrawPolyline(mdc, pts, 2);
  TextOut(mdc, 20, 21, "abc", 3);
  DrawArc(mdc, 1, 2, 3, 4, 5, 6, 7, 8);
  SetBkColor(mdc, RgbColor(0x11, 0x22, 0x33));
  PatBlt(mdc, 1, 2, 3, 4, ROP3_PATCOPY);
  // The pen is deselected before it is deleted. Deleting it while the recording is still open adds
  // a record that frees slot 0.
  SelectObject(mdc, old);
  EXPECT_TRUE(DeleteObject(pen));
  Metafile mf = CloseMetafileDc(mdc);
  ASSERT_NE(mf, 0);

  std::vector<uint16_t> w = Words(mf);
  // The shortest metafile is 12 words: 9 of header and 3 of end record.
  ASSERT_GE(w.size(), 12u);
  EXPECT_EQ(w[0], 1);       // memory metafile
  EXPECT_EQ(w[1], 9);       // header words
  EXPECT_EQ(w[2], 0x0300);  // version
  EXPECT_EQ(w[3] | (w[4] << 16), static_cast<int>(w.size()));
  EXPECT_EQ(w[5], 3);  // pen, null brush, black pen
  EXPECT_EQ(w[8], 0);
  EXPECT_EQ(std::vector<uint16_t>(w.end() - 3, w.end()), (std::vector<uint16_t>{3, 0, 0}));

  // Parameters are mostly stored in the reverse order of the call, so a rectangle given as 1, 2,
  // 3, 4 reads 4, 3, 2, 1. Text puts its count and packed characters first: "abc" becomes 0x6261
  // and 0x0063, padded to a full word. Colours and raster operations take two words, low word
  // first: RGB 1, 2, 3 becomes 0x0201, 0x0003.
  const std::vector<Rec> want = {
      {META_CREATEPENINDIRECT, {PEN_STYLE_DOT, 2, 0, 0x0201, 0x0003}},
      {META_SELECTOBJECT, {0}},
      {META_CREATEBRUSHINDIRECT, {BRUSH_STYLE_NULL, 0, 0, 0}},
      {META_SELECTOBJECT, {1}},
      {META_CREATEPENINDIRECT, {PEN_STYLE_SOLID, 0, 0, 0, 0}},  // the black stock pen
      {META_SELECTOBJECT, {2}},
      {META_SELECTOBJECT, {0}},
      {META_RECTANGLE, {4, 3, 2, 1}},  // bottom, right, top, left
      {META_MOVETO, {6, 5}},           // y, x
      {META_LINETO, {8, 7}},
      {META_POLYLINE, {2, 10, 11, 12, 13}},  // count, then x, y pairs
      {META_TEXTOUT, {3, 0x6261, 0x0063, 21, 20}},
      {META_ARC, {8, 7, 6, 5, 4, 3, 2, 1}},
      {META_SETBKCOLOR, {0x2211, 0x0033}},
      {META_PATBLT, {0x0021, 0x00F0, 4, 3, 2, 1}},
      {META_SELECTOBJECT, {2}},
      {META_DELETEOBJECT, {0}},
  };
  std::vector<Rec> got = Records(mf);
  EXPECT_EQ(got, want);
  // The arc is the longest here with 8 parameters, so the header has to say 11. The end record is
  // missing from this list but is shorter.
  uint32_t largest = 0;
  for (const Rec& r : got)
    largest = std::max<uint32_t>(largest, r.params.size() + 3);
  EXPECT_EQ(w[6] | (w[7] << 16), static_cast<int>(largest));
  DeleteMetafile(mf);
}

TEST(Metafile, FontsAreRecordedAsTheirFiftyByteLogicalFont) {
  LogFont lf{};
  lf.height = -13;
  lf.weight = 700;
  lf.charSet = CHARSET_OEM;
  std::snprintf(lf.faceName, sizeof lf.faceName, "Modern");
  GdiObject font = CreateFontFrom(lf);
  DcHandle mdc = CreateMetafileDc();
  SelectObject(mdc, font);
  // Selecting the system font frees the tested one for deletion. It adds records after the first,
  // which is why only a minimum count is required below.
  SelectObject(mdc, GetStockObject(STOCK_SYSTEM_FONT));
  Metafile mf = CloseMetafileDc(mdc);
  std::vector<Rec> got = Records(mf);
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0].function, META_CREATEFONTINDIRECT);
  // Fifty bytes are 25 words. The whole structure can be compared because it was zeroed first,
  // including the bytes after the face name.
  ASSERT_EQ(got[0].params.size(), 25u);
  EXPECT_EQ(std::memcmp(got[0].params.data(), &lf, sizeof lf), 0);
  DeleteObject(font);
  DeleteMetafile(mf);
}

// Moves a drawing record in place by (dh, dv), reading the standard layout.
bool OffsetAndPlay(DcHandle dc, MetaObjectTable* table, MetaRecord* r, void* ctx) {
  auto* d = static_cast<const int*>(ctx);
  uint16_t* p = r->params;
  // Coordinates are signed values in unsigned words. Going through int16_t lets negative ones move
  // correctly: 0xFFFF is -1, and adding 11 gives 10.
  auto add = [](uint16_t& w, int by) { w = static_cast<uint16_t>(static_cast<int16_t>(w) + by); };
  switch (r->function) {
    case META_RECTANGLE:
    case META_ELLIPSE:
      // Vertical values come before horizontal ones here, so even positions move by dv and odd
      // ones by dh.
      add(p[0], d[1]), add(p[1], d[0]), add(p[2], d[1]), add(p[3], d[0]);
      break;
    case META_MOVETO:
    case META_LINETO:
      add(p[0], d[1]), add(p[1], d[0]);
      break;
    case META_POLYLINE:
      // The first word is the point count and must stay as it is. Unlike the other shapes, points
      // are stored x first.
      for (int i = 0; i < p[0]; ++i)
        add(p[1 + 2 * i], d[0]), add(p[2 + 2 * i], d[1]);
      break;
    case META_TEXTOUT:
      // The position follows the characters, so it is found from the record's end. "abc" makes a
      // record of size 8 with y at parameter 3 and x at parameter 4.
      add(p[r->size - 5], d[1]), add(p[r->size - 4], d[0]);
      break;
    default:
      break;
  }
  // Records left unchanged, such as object selections and the background mode, have to be played
  // as well, or the shapes would be drawn with the wrong brush.
  PlayMetaRecord(dc, table, r);
  return true;
}

// The offset is added to every coordinate before drawing, which gives the picture that moving the
// records should produce. A new shape used here also needs a case in OffsetAndPlay.
void Moving(DcHandle dc, int dh, int dv) {
  auto h = [&](int v) { return static_cast<int16_t>(v + dh); };
  auto v = [&](int y) { return static_cast<int16_t>(y + dv); };
  SelectObject(dc, GetStockObject(STOCK_LTGRAY_BRUSH));
  DrawRectangle(dc, h(1), v(1), h(12), v(9));
  DrawEllipse(dc, h(5), v(3), h(20), v(15));
  MoveTo(dc, h(0), v(16));
  LineTo(dc, h(18), v(2));
  DevPoint pts[] = {{h(2), v(12)}, {h(9), v(4)}, {h(16), v(14)}};
  DrawPolyline(dc, pts, 3);
  SetBkMode(dc, BK_TRANSPARENT);
  TextOut(dc, h(3), v(5), "Hi", 2);
  SelectObject(dc, GetStockObject(STOCK_WHITE_BRUSH));
}

TEST(Metafile, EnumerationRewritesRecordsInPlace) {
  DcHandle mdc = CreateMetafileDc();
  Moving(mdc, 0, 0);
  Metafile mf = CloseMetafileDc(mdc);
  DcHandle want = CreateBitmapDc(40, 40);
  Moving(want, 11, 7);
  DcHandle got = CreateBitmapDc(40, 40);
  const int by[2] = {11, 7};
  // The cast is needed because the context pointer is not const; OffsetAndPlay only reads the two
  // offsets.
  EXPECT_TRUE(EnumMetafile(got, mf, OffsetAndPlay, const_cast<int*>(by)));
  EXPECT_EQ(drawtest::Pixels(got), drawtest::Pixels(want));
  // The stored records moved: playing them plainly now draws at the new place.
  DcHandle again = CreateBitmapDc(40, 40);
  PlayMetafile(again, mf);
  EXPECT_EQ(drawtest::Pixels(again), drawtest::Pixels(want));
  // A visitor that says stop ends the walk.
  int seen = 0;
  EnumMetafile(
      got, mf,
      [](DcHandle, MetaObjectTable*, MetaRecord*, void* c) { return ++*static_cast<int*>(c) < 2; },
      &seen);
  // The count is 1 after the first record, which continues the walk, and 2 after the second, which
  // stops it. The record that says stop is itself counted.
  EXPECT_EQ(seen, 2);
  for (DcHandle dc : {want, got, again})
    DeleteDc(dc);
  DeleteMetafile(mf);
}

TEST(Metafile, CopiesAreIndependent) {
  SceneObjects o;
  Metafile mf = RecordScene(o);
  Metafile copy = CopyMetafile(mf);
  ASSERT_NE(copy, 0);
  ASSERT_NE(copy, mf);
  EXPECT_EQ(Words(copy), Words(mf));
  // The original goes before the copy is played, so a copy that still shared its memory could not
  // pass unnoticed.
  DeleteMetafile(mf);
  DcHandle a = CreateBitmapDc(64, 48), b = CreateBitmapDc(64, 48);
  Scene(a, o);
  EXPECT_TRUE(PlayMetafile(b, copy));
  EXPECT_EQ(drawtest::Pixels(a), drawtest::Pixels(b));
  DeleteMetafile(copy);
  DeleteDc(a);
  DeleteDc(b);
}

TEST(Metafile, CorruptBitsAreRefused) {
  // The polyline record has 8 words and the text record 7, which with header and end makes 27.
  // These bits must be accepted first, or the refusals below would prove nothing.
  const std::vector<uint16_t> good =
      Build({{META_POLYLINE, {2, 1, 1, 5, 5}}, {META_TEXTOUT, {2, 0x6968, 3, 3}}});
  ASSERT_NE(MetafileFromBits(good.data(), static_cast<uint32_t>(good.size() * 2)), 0);
  // The second record starts at word 17. Adding 3 to either start skips the head and reaches the
  // first parameter, which is the count.
  const size_t firstRecord = 9, secondRecord = 9 + 8;
  struct Case {
    const char* name;
    size_t at;
    uint16_t value;
    int shorten;  // bytes taken off the count
  };
  // Each case spoils one thing. A polyline count of 3 needs 7 parameters where there are 5, and a
  // text count of 9 needs 5 words of characters where there is 1. The shortened case writes the
  // correct version back and only takes 2 bytes off the length.
  const Case cases[] = {
      {"type", 0, 3, 0},
      {"header size", 1, 8, 0},
      {"version", 2, 0x0200, 0},
      {"total beyond the bits", 3, static_cast<uint16_t>(good.size() + 1), 0},
      {"bits cut short", 2, 0x0300, 2},
      {"record size 0", firstRecord, 0, 0},
      {"record size 2", firstRecord, 2, 0},
      {"record past the end", secondRecord, 200, 0},
      {"no end record", good.size() - 1, META_SETBKMODE, 0},
      {"object count", 5, 5000, 0},
      {"polyline count", firstRecord + 3, 3, 0},
      {"text count", secondRecord + 3, 9, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> bad = good;
    bad[c.at] = c.value;
    EXPECT_EQ(MetafileFromBits(bad.data(), static_cast<uint32_t>(bad.size() * 2 - c.shorten)), 0)
        << c.name;
  }
  // The header takes 18 bytes, so 17 cannot hold even that.
  EXPECT_EQ(MetafileFromBits(good.data(), 17), 0);
  EXPECT_EQ(MetafileFromBits(nullptr, 100), 0);
}

TEST(Metafile, UnknownRecordsAreSkippedAndObjectIndicesKept) {
  // A palette takes slot 0, so the brush is object 1; the unknown record is skipped.
  std::vector<uint16_t> bits = Build({{0x00F7, {0x0300, 0}},
                                      {META_CREATEBRUSHINDIRECT, {BRUSH_STYLE_SOLID, 0, 0, 0}},
                                      {0x0999, {1, 2, 3}},
                                      {META_SELECTOBJECT, {1}},
                                      {META_SELECTOBJECT, {0}},
                                      {META_SELECTOBJECT, {77}},
                                      {META_RECTANGLE, {4, 4, 1, 1}}},
                                     2);
  Metafile mf = MetafileFromBits(bits.data(), static_cast<uint32_t>(bits.size() * 2));
  ASSERT_NE(mf, 0);
  DcHandle dc = CreateBitmapDc(6, 6);
  EXPECT_TRUE(PlayMetafile(dc, mf));
  // Selecting the palette's slot 0 or index 77, outside the table of 2, must leave the black brush
  // selected. Right and bottom edges are exclusive, so the rectangle covers columns 1 to 3 and row
  // 2 passes through its inside.
  EXPECT_EQ(drawtest::Ascii(dc)[2], ".###..");  // black brush inside the black outline
  DeleteMetafile(mf);
  DeleteDc(dc);
}

std::vector<uint16_t> AsWords(const std::vector<uint8_t>& bytes) {
  // An odd byte count is rounded up, and the spare byte stays 0.
  std::vector<uint16_t> w((bytes.size() + 1) / 2, 0);
  std::memcpy(w.data(), bytes.data(), bytes.size());
  return w;
}

// This is the 40-byte bitmap header. Sizes are stored as 32-bit values; planes and bits per pixel
// are small enough to set only the low byte of their fields. A positive height means that rows run
// from bottom to top.
std::vector<uint8_t> DibHeader(int w, int h, int bpp, int colors) {
  std::vector<uint8_t> b(40, 0);
  auto put32 = [&](int at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(w));
  put32(8, static_cast<uint32_t>(h));
  b[12] = 1;
  b[14] = static_cast<uint8_t>(bpp);
  put32(32, static_cast<uint32_t>(colors));
  return b;
}

TEST(Metafile, BlockTransfersCarryBitmaps) {
  // A 2 x 2 monochrome checkerboard stretched to 4 x 4 at (1, 1).
  std::vector<uint8_t> mono = DibHeader(2, 2, 1, 2);
  mono.insert(mono.end(), {0, 0, 0, 0, 255, 255, 255, 0});  // black, white
  // Each row is padded to 4 bytes. The bottom row 0x80 is white then black, and the top row 0x40
  // is black then white.
  mono.insert(mono.end(), {0x80, 0, 0, 0, 0x40, 0, 0, 0});  // rows bottom-up
  // The raster operation comes first, low word before high, then source height, width, y and x,
  // then the same four for the target. The bitmap follows directly.
  std::vector<uint16_t> stretch = {0x0020, 0x00CC, 2, 2, 0, 0, 4, 4, 1, 1};
  auto monoWords = AsWords(mono);
  stretch.insert(stretch.end(), monoWords.begin(), monoWords.end());
  // A 2 x 1 true-colour strip, red then green, at (5, 5).
  std::vector<uint8_t> rgb = DibHeader(2, 1, 24, 0);
  // Pixels are stored blue, green, red, so 0, 0, 255 is red. Two zero bytes pad the 6-byte row to
  // 8.
  rgb.insert(rgb.end(), {0, 0, 255, 0, 255, 0, 0, 0});
  std::vector<uint16_t> blit = {0x0020, 0x00CC, 0, 0, 1, 2, 5, 5};
  auto rgbWords = AsWords(rgb);
  blit.insert(blit.end(), rgbWords.begin(), rgbWords.end());
  // An old monochrome bitmap: 0 bits in the text colour, 1 bits in the background.
  std::vector<uint16_t> old = {0x0020, 0x00CC, 0, 0, 1, 8, 7, 0, 0, 8, 1, 2, 0x0101, 0x00F0};
  std::vector<uint16_t> bits =
      Build({{META_STRETCHBLT, stretch}, {META_BITBLT, blit}, {META_BITBLT, old}});
  Metafile mf = MetafileFromBits(bits.data(), static_cast<uint32_t>(bits.size() * 2));
  ASSERT_NE(mf, 0);
  DcHandle dc = CreateBitmapDc(8, 8);
  // The old-style bitmap has no colours of its own, so its 1 bits appear in this red.
  SetBkColor(dc, RgbColor(255, 0, 0));
  EXPECT_TRUE(PlayMetafile(dc, mf));
  auto rows = drawtest::Ascii(dc);
  EXPECT_EQ(rows[0], "........");
  // Every source pixel becomes a 2 x 2 block. The top source row gives black in columns 1 and 2
  // here, and the bottom one gives black in columns 3 and 4 from row 3 on.
  EXPECT_EQ(rows[1], ".##.....");
  EXPECT_EQ(rows[2], ".##.....");
  EXPECT_EQ(rows[3], "...##...");
  EXPECT_EQ(rows[4], "...##...");
  EXPECT_EQ(drawtest::Pixel(dc, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(drawtest::Pixel(dc, 6, 5), 0xFF00FF00u);
  // The bitmap's byte 0xF0 has its upper four bits set: four pixels of background, then four in
  // the text colour.
  EXPECT_EQ(rows[7], "rrrr####");
  DeleteMetafile(mf);
  DeleteDc(dc);
}

TEST(Metafile, AnIndependentReaderAcceptsTheRecording) {
  if (std::FILE* f = std::fopen("/usr/bin/wmf2svg", "r")) {
    std::fclose(f);
  } else {
    // The outside program is optional, so its absence skips the test and does not fail it.
    GTEST_SKIP() << "wmf2svg is not installed";
  }
  SceneObjects o;
  Metafile mf = RecordScene(o);
  char dir[] = "/tmp/wmfXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string in = std::string(dir) + "/scene.wmf", out = std::string(dir) + "/scene.svg";
  std::vector<uint16_t> w = Words(mf);
  std::FILE* f = std::fopen(in.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(w.data(), 2, w.size(), f);
  // Closing writes out buffered data, so the reader finds a complete file.
  std::fclose(f);
  // The reader wants its PostScript base fonts for text; the DejaVu files stand in.
  std::string map = std::string(dir) + "/fonts.map";
  const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
  const char* names[][2] = {{"Times-Roman", "DejaVuSerif"},
                            {"Times-Italic", "DejaVuSerif-Italic"},
                            {"Times-Bold", "DejaVuSerif-Bold"},
                            {"Times-BoldItalic", "DejaVuSerif-BoldItalic"},
                            {"Helvetica", "DejaVuSans"},
                            {"Helvetica-Oblique", "DejaVuSans-Oblique"},
                            {"Helvetica-Bold", "DejaVuSans-Bold"},
                            {"Helvetica-BoldOblique", "DejaVuSans-BoldOblique"},
                            {"Courier", "DejaVuSansMono"},
                            {"Courier-Oblique", "DejaVuSansMono-Oblique"},
                            {"Courier-Bold", "DejaVuSansMono-Bold"},
                            {"Courier-BoldOblique", "DejaVuSansMono-BoldOblique"},
                            {"Symbol", "DejaVuSans"},
                            {"ZapfDingbats", "DejaVuSans"}};
  std::FILE* m = std::fopen(map.c_str(), "w");
  ASSERT_NE(m, nullptr);
  // Each pair becomes one line that maps a PostScript name to a full font path, such as /Courier
  // to DejaVuSansMono.ttf in the font directory.
  for (const auto& n : names)
    std::fprintf(m, "/%s (%s%s.ttf) ;\n", n[0], kDejaVu, n[1]);
  std::fclose(m);
  std::string cmd =
      "/usr/bin/wmf2svg --wmf-gs-fontmap=" + map + " -o " + out + " " + in + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string svg;
  if (std::FILE* s = std::fopen(out.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, s)) > 0)
      svg.append(buf, n);
    std::fclose(s);
  }
  // A zero exit code alone would not show that shapes survived, so each kind of element has to
  // appear in the output.
  for (const char* element :
       {"<svg", "<rect", "<ellipse", "<polyline", "<polygon", "<path", "<line", "<text"}) {
    EXPECT_NE(svg.find(element), std::string::npos) << element;
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(map.c_str());
  rmdir(dir);
  DeleteMetafile(mf);
}

}  // namespace

namespace {

// Plays records the caller built, each in a block of exactly its own size, through
// the table of a metafile being enumerated.
bool PlayShortRecords(DcHandle dc, MetaObjectTable* table, MetaRecord*, void*) {
  // Five functions with 0 to 11 parameters each make 60 records, from 3 to 14 words long.
  const uint16_t kinds[] = {0x0940, 0x0B41, 0x0F43, META_BITBLT, META_STRETCHBLT};
  for (uint16_t fn : kinds) {
    for (uint32_t params = 0; params < 12; ++params) {
      // The block ends exactly where the record does, so reading a parameter that is not there
      // would leave the allocation, which a memory checker can report.
      std::vector<uint16_t> words(3 + params, 0);
      // The high word of the size stays 0 from the fill, and every parameter becomes 1.
      words[0] = static_cast<uint16_t>(3 + params);
      words[2] = fn;
      for (uint32_t i = 3; i < words.size(); ++i)
        words[i] = 1;
      PlayMetaRecord(dc, table, reinterpret_cast<const MetaRecord*>(words.data()));
    }
  }
  // One visit plays all the lengths, so the walk ends here. Running inside a visitor is what
  // supplies the object table that PlayMetaRecord takes.
  return false;
}

TEST(MetafilePlayRecord, BlitRecordsShorterThanTheirLayoutAreSkipped) {
  DcHandle mdc = CreateMetafileDc();
  // One rectangle is enough: the recording needs at least one record for the visitor to be called.
  DrawRectangle(mdc, 0, 0, 1, 1);
  Metafile mf = CloseMetafileDc(mdc);
  DcHandle dc = CreateBitmapDc(4, 4);
  // No pixels are compared. The test passes when every short record is handled without a crash or
  // a memory checker's report.
  EnumMetafile(dc, mf, PlayShortRecords, nullptr);
  DeleteDc(dc);
  DeleteMetafile(mf);
}

}  // namespace
