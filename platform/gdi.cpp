// Device contexts and objects: the handle table, stock objects, selection and
// deletion, context state, mapping modes, clipping and saved states.
#include <algorithm>
#include <cstdlib>

#include "platform/app.h"
#include "platform/gdi_internal.h"
#include "platform/metafile_internal.h"
#include "platform/narrow.h"

namespace {

// Contexts and objects share one table, so a handle names exactly one thing.
std::vector<GdiEntry>& Table() {
  // Built on first call, so the table exists whenever code first asks for it, even during static
  // initialisation. The vector can move its entries when it grows, so a GdiEntry pointer or
  // reference must not be kept across a NewEntry call.
  static std::vector<GdiEntry> table(1);  // entry 0 is never used
  return table;
}

// The array is indexed by the STOCK_ constants. No constant has the value 9, so that slot stays 0
// and GetStockObject(9) gives 0, "no object".
constexpr int kStockCount = 14;
GdiObject g_stock[kStockCount];

// Finds the lowest free entry before growing the table, so the number of a deleted context or
// object is soon used again. The entry is not marked as taken here: the caller must set its kind
// before the next call, or the same number is handed out twice. 0 means the table is full.
uint16_t NewEntry() {
  auto& t = Table();
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i].kind == EntryKind::Free) return static_cast<uint16_t>(i);
  }
  if (t.size() >= 0xFFFF) return 0;  // 0xFFFF stays unused
  t.emplace_back();
  return static_cast<uint16_t>(t.size() - 1);
}

LogFont StockFont(const char* face, int16_t height, int16_t weight, uint8_t charSet,
                  uint8_t pitchAndFamily) {
  // Zeroing the whole struct also ends the face name, because the copy below writes at most 31 of
  // its 32 characters.
  LogFont f{};
  f.height = height;
  f.weight = weight;
  f.charSet = charSet;
  f.pitchAndFamily = pitchAndFamily;
  for (int i = 0; face[i] != '\0' && i < 31; ++i)
    f.faceName[i] = face[i];
  return f;
}

// Runs its body once. Every path that creates a context or object, or looks up an object, calls it
// first, so the stock handles are in place before any other entry is taken.
void MakeStock() {
  static bool made = false;
  if (made) return;
  made = true;
  // The reference returned points into the table and is good only until the next add, which may
  // grow it. Each use below therefore fills the entry in the same statement.
  auto add = [](int stock, EntryKind kind) -> GdiEntry& {
    uint16_t h = NewEntry();
    g_stock[stock] = h;
    GdiEntry& e = Table()[h];
    e.kind = kind;
    e.stock = true;
    return e;
  };
  // The order follows STOCK_WHITE_BRUSH to STOCK_BLACK_BRUSH (0 to 4): i = 1 gives the light grey
  // brush the value 192.
  const uint8_t greys[] = {255, 192, 128, 64, 0};
  for (int i = 0; i < 5; ++i) {
    add(STOCK_WHITE_BRUSH + i, EntryKind::Brush).brush = {
        BRUSH_STYLE_SOLID, RgbColor(greys[i], greys[i], greys[i]), 0};
  }
  add(STOCK_NULL_BRUSH, EntryKind::Brush).brush = {BRUSH_STYLE_NULL, 0, 0};
  add(STOCK_WHITE_PEN, EntryKind::Pen).pen = {PEN_STYLE_SOLID, 0, COLOR_WHITE};
  add(STOCK_BLACK_PEN, EntryKind::Pen).pen = {PEN_STYLE_SOLID, 0, COLOR_BLACK};
  add(STOCK_NULL_PEN, EntryKind::Pen).pen = {PEN_STYLE_NULL, 0, COLOR_BLACK};
  add(STOCK_OEM_FIXED_FONT, EntryKind::Font).font =
      StockFont("Terminal", 12, 400, CHARSET_OEM, 0x31);
  add(STOCK_ANSI_FIXED_FONT, EntryKind::Font).font =
      StockFont("Courier", 13, 400, CHARSET_ANSI, 0x31);
  add(STOCK_ANSI_VAR_FONT, EntryKind::Font).font = StockFont("Helv", 13, 400, CHARSET_ANSI, 0x22);
  add(STOCK_SYSTEM_FONT, EntryKind::Font).font = StockFont("System", 16, 700, CHARSET_ANSI, 0x22);
}

// Takes ownership of the context and gives it the default pen, brush and font. When the table is
// full it returns 0 and the context is destroyed with the unique_ptr.
DcHandle NewDc(std::unique_ptr<Dc> dc) {
  MakeStock();
  uint16_t h = NewEntry();
  if (h == 0) return 0;
  dc->s.pen = g_stock[STOCK_BLACK_PEN];
  dc->s.brush = g_stock[STOCK_WHITE_BRUSH];
  dc->s.font = g_stock[STOCK_SYSTEM_FONT];
  GdiEntry& e = Table()[h];
  e.kind = EntryKind::Context;
  e.dc = std::move(dc);
  return h;
}

GdiObject NewObject(EntryKind kind) {
  MakeStock();
  uint16_t h = NewEntry();
  if (h != 0) Table()[h].kind = kind;
  return h;
}

// Saved states count as well as the current one: RestoreDc can bring a saved handle back, and it
// must still name the same object then.
bool SelectedAnywhere(GdiObject object) {
  for (const GdiEntry& e : Table()) {
    if (e.kind != EntryKind::Context) continue;
    const Dc* dc = e.dc.get();
    auto holds = [&](const DcState& s) {
      return s.pen == object || s.brush == object || s.font == object;
    };
    if (holds(dc->s)) return true;
    for (const DcState& s : dc->saved) {
      if (holds(s)) return true;
    }
  }
  return false;
}

// Computes v * num / den in 64 bits, with halves rounded away from zero: 5 * 1 / 2 gives 3 and -5
// * 1 / 2 gives -3. The sign is moved to the numerator first because the rounding needs a positive
// divisor. A zero divisor leaves v unscaled.
int ScaleRound(long long v, long long num, long long den) {
  if (den == 0) return static_cast<int>(v);
  long long n = v * num;
  if (den < 0) {
    n = -n;
    den = -den;
  }
  return static_cast<int>(n >= 0 ? (n + den / 2) / den : -((-n + den / 2) / den));
}

// Shrinks one viewport extent so that both axes scale alike. With a 100 x 100 window and a 200 x
// 100 viewport, 200 * 100 exceeds 100 * 100, so the viewport's x extent becomes 100. The result
// replaces the extent asked for, so a later change of the window extent starts from the shrunken
// value.
void AdjustIsotropic(DcState& s) {
  if (s.mapMode != MAP_ISOTROPIC) return;
  long long wx = std::abs(s.winExt.x), wy = std::abs(s.winExt.y);
  long long vx = std::abs(s.vpExt.x), vy = std::abs(s.vpExt.y);
  if (wx == 0 || wy == 0 || vx == 0 || vy == 0) return;
  // Both axes get the smaller of the two scales; the signs stay.
  if (vx * wy < vy * wx) {
    // At least 1, so that rounding cannot turn an extent into 0, which the mapping functions would
    // later divide by.
    long long ny = std::max<long long>(1, (vx * wy + wx / 2) / wx);
    s.vpExt.y = Clamp16(s.vpExt.y < 0 ? -ny : ny);
  } else if (vx * wy > vy * wx) {
    long long nx = std::max<long long>(1, (vy * wx + wy / 2) / wy);
    s.vpExt.x = Clamp16(s.vpExt.x < 0 ? -nx : nx);
  }
}

// The corners are sorted after mapping, since extents of opposite sign flip an axis and callers
// may pass the corners in any order.
raster::IRect DeviceRect(const Dc& dc, int l, int t, int r, int b) {
  IPoint p = MapPoint(dc, l, t), q = MapPoint(dc, r, b);
  return raster::IRect{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                       std::max(p.y, q.y)};
}

// Half the side of the rectangle that stands for "no clip yet". It lies far outside the 2^18 limit
// of MapPoint, so it contains every rectangle DeviceRect can give.
constexpr int kHuge = 1 << 24;

}  // namespace

Dc::~Dc() = default;

// The table owns the Dc through a pointer, so the result stays valid when the table grows, and
// ends with DeleteDc. A handle kept after DeleteDc may name a newer context once its number is
// reused.
Dc* FindDc(DcHandle dc) {
  auto& t = Table();
  if (dc == 0 || dc >= t.size() || t[dc].kind != EntryKind::Context) return nullptr;
  return t[dc].dc.get();
}

// Creates the image that CreateBitmapDc only noted the size of. Call it before touching the
// pixels. The fill is needed because a new QImage has undefined contents. The noted size is
// cleared even when the allocation fails, so later calls then report false without trying again.
bool MakePixels(Dc& dc) {
  if (!dc.deferred.isEmpty()) {
    dc.image = QImage(dc.deferred, QImage::Format_RGB32);
    dc.deferred = QSize();
    if (!dc.image.isNull()) dc.image.fill(0xFFFFFFFFu);
  }
  return !dc.image.isNull();
}

// Accepts only pens, brushes and fonts, so a context's handle is refused although it comes from
// the same table. The pointer leads into the table itself: use it before anything new is created.
GdiEntry* FindObject(GdiObject object) {
  MakeStock();
  auto& t = Table();
  if (object == 0 || object >= t.size()) return nullptr;
  EntryKind k = t[object].kind;
  if (k != EntryKind::Pen && k != EntryKind::Brush && k != EntryKind::Font) return nullptr;
  return &t[object];
}

std::vector<Dc*> AllDcs() {
  std::vector<Dc*> out;
  for (auto& e : Table()) {
    if (e.kind == EntryKind::Context) out.push_back(e.dc.get());
  }
  return out;
}

// Forces a deferred image into being. The QImage pointed to can still be null, for a context of
// zero size for instance.
const QImage* DcImage(DcHandle dc) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind != DcKind::Bitmap) return nullptr;
  MakePixels(*d);
  return &d->image;
}

QSize DeferredDcSize(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? d->deferred : QSize();
}

// Does not call MakePixels, so an image still deferred counts as 0 bytes.
int64_t DcPixelBytes(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr && d->kind == DcKind::Bitmap ? d->image.sizeInBytes() : 0;
}

DcHandle CreateImageDc(QImage image) {
  EnsurePlatformStarted();
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Bitmap;
  // RGB32 makes each pixel one 32-bit word, which the casts to uint32_t in the scrolling, resizing
  // and DcPixels code depend on.
  dc->image = image.convertToFormat(QImage::Format_RGB32);
  NoteDrawn(*dc, raster::IRect{0, 0, dc->image.width(), dc->image.height()});
  dc->dpiX = dc->dpiY = ScreenDpi();
  return NewDc(std::move(dc));
}

// Only the size is stored, and the memory is taken when MakePixels first runs. If a side is 0 the
// context is still valid but has no pixels until ResizeBitmapDc gives it some.
DcHandle CreateBitmapDc(int16_t width, int16_t height) {
  if (width < 0 || height < 0) return 0;
  DcHandle dc = CreateImageDc(QImage());  // an empty image: nothing to draw on
  if (Dc* d = FindDc(dc); d != nullptr && width > 0 && height > 0)
    d->deferred = QSize(width, height);
  return dc;
}

DcHandle CreateInfoDc(int16_t dpiX, int16_t dpiY, int16_t pageWidth, int16_t pageHeight) {
  EnsurePlatformStarted();
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Info;
  dc->dpiX = dpiX > 0 ? dpiX : 96;
  dc->dpiY = dpiY > 0 ? dpiY : 96;
  dc->pageWidth = pageWidth;
  dc->pageHeight = pageHeight;
  return NewDc(std::move(dc));
}

DcHandle CreateMetafileDcEntry(std::unique_ptr<Dc> dc) {
  return NewDc(std::move(dc));
}

// Frees the context and its saved states, but not the objects selected into it. Those are merely
// no longer held by it, so DeleteObject may accept them afterwards.
void DeleteDc(DcHandle dc) {
  if (FindDc(dc) == nullptr) return;
  GdiEntry& e = Table()[dc];
  e.dc.reset();
  e.kind = EntryKind::Free;
}

bool ResizeBitmapDc(DcHandle dc, int16_t width, int16_t height) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind != DcKind::Bitmap || width < 0 || height < 0) return false;
  if (!d->deferred.isEmpty()) {  // still all white: only the size to make changes
    d->deferred = width > 0 && height > 0 ? QSize(width, height) : QSize();
    return true;
  }
  // The new image is complete before the old one is replaced, so a failed allocation returns false
  // with the old picture intact. A size with a zero side yields a null image and drops the old
  // pixels.
  QImage image(width, height, QImage::Format_RGB32);
  if (width > 0 && height > 0) {
    if (image.isNull()) return false;
    image.fill(0xFFFFFFFFu);
    // Only the shared part is copied: going from 100 x 80 to 120 x 60 keeps 100 x 60 pixels, and
    // the 20 columns on the right stay white. Rows are copied one by one because they are found
    // through scanLine.
    int w = std::min<int>(width, d->image.width()), h = std::min<int>(height, d->image.height());
    for (int y = 0; y < h; ++y) {
      std::copy_n(reinterpret_cast<const uint32_t*>(d->image.constScanLine(y)), w,
                  reinterpret_cast<uint32_t*>(image.scanLine(y)));
    }
  }
  d->image = image;
  NoteDrawn(*d, raster::IRect{0, 0, width, height});
  return true;
}

void ScrollDcPixels(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                    int16_t dx, int16_t dy) {
  Dc* d = FindDc(dc);
  // An image not made yet is all white: moving its pixels changes nothing.
  if (d == nullptr || d->kind != DcKind::Bitmap || !d->deferred.isEmpty() || d->image.isNull())
    return;
  // Cut to the image, so the loops below never index outside a row or past the last one.
  raster::IRect area = raster::Intersect(raster::IRect{left, top, right, bottom},
                                         raster::IRect{0, 0, d->image.width(), d->image.height()});
  if (area.Empty()) return;
  NoteDrawn(*d, area);
  // Source and target overlap, so reading from a copy keeps a pixel already moved from being moved
  // again, whatever the signs of dx and dy.
  QImage old = d->image.copy();
  for (int y = area.t; y < area.b; ++y) {
    int sy = y - dy;
    // Pixels whose source lies outside the area are left alone. With rows 0 to 99 and dy = -10,
    // rows 90 to 99 would read from rows 100 to 109 and so keep their old values.
    if (sy < area.t || sy >= area.b) continue;
    auto* dst = reinterpret_cast<uint32_t*>(d->image.scanLine(y));
    auto* src = reinterpret_cast<const uint32_t*>(old.constScanLine(sy));
    for (int x = area.l; x < area.r; ++x) {
      int sx = x - dx;
      if (sx >= area.l && sx < area.r) dst[x] = src[sx];
    }
  }
}

bool IsDc(DcHandle dc) {
  return FindDc(dc) != nullptr;
}

const uint32_t* DcPixels(DcHandle dc, int* width, int* height, int* stride) {
  Dc* d = FindDc(dc);
  if (d == nullptr || d->kind != DcKind::Bitmap || !MakePixels(*d)) return nullptr;
  if (width != nullptr) *width = d->image.width();
  if (height != nullptr) *height = d->image.height();
  // Converted from bytes to 32-bit words, the unit in which the caller steps from row to row.
  if (stride != nullptr) *stride = static_cast<int>(d->image.bytesPerLine() / 4);
  return reinterpret_cast<const uint32_t*>(d->image.constBits());
}

int16_t DcDpiX(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? static_cast<int16_t>(d->dpiX) : 0;
}

int16_t DcDpiY(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? static_cast<int16_t>(d->dpiY) : 0;
}

// --- Objects ------------------------------------------------------------------

GdiObject CreatePen(int16_t style, int16_t width, Color color) {
  // An unknown style falls back to solid, whereas CreateHatchBrush refuses an unknown hatch with
  // 0. A negative width becomes 0, and the colour's top byte is dropped.
  if (style < PEN_STYLE_SOLID || style > PEN_STYLE_NULL) style = PEN_STYLE_SOLID;
  GdiObject h = NewObject(EntryKind::Pen);
  if (h != 0)
    Table()[h].pen = {style, static_cast<int16_t>(width < 0 ? 0 : width), color & 0xFFFFFF};
  return h;
}

GdiObject CreateSolidBrush(Color color) {
  GdiObject h = NewObject(EntryKind::Brush);
  if (h != 0) Table()[h].brush = {BRUSH_STYLE_SOLID, color & 0xFFFFFF, 0};
  return h;
}

GdiObject CreateHatchBrush(int16_t hatch, Color color) {
  if (hatch < HATCH_HORIZONTAL || hatch > HATCH_DIAGCROSS) return 0;
  GdiObject h = NewObject(EntryKind::Brush);
  if (h != 0) Table()[h].brush = {BRUSH_STYLE_HATCHED, color & 0xFFFFFF, hatch};
  return h;
}

GdiObject CreateNullBrush() {
  GdiObject h = NewObject(EntryKind::Brush);
  if (h != 0) Table()[h].brush = {BRUSH_STYLE_NULL, 0, 0};
  return h;
}

GdiObject CreateFontFrom(const LogFont& font) {
  EnsurePlatformStarted();
  GdiObject h = NewObject(EntryKind::Font);
  if (h != 0) {
    Table()[h].font = font;
    // The caller's name may fill all 32 characters, so the last one is forced to end the string.
    Table()[h].font.faceName[31] = '\0';
  }
  return h;
}

GdiObject GetStockObject(int16_t stock) {
  MakeStock();
  if (stock < 0 || stock >= kStockCount) return 0;
  return g_stock[stock];
}

GdiObject SelectObject(DcHandle dc, GdiObject object) {
  Dc* d = FindDc(dc);
  GdiEntry* e = FindObject(object);
  if (d == nullptr || e == nullptr) return 0;
  // FindObject lets only three kinds through, so whatever is neither pen nor brush is a font.
  GdiObject* slot = e->kind == EntryKind::Pen     ? &d->s.pen
                    : e->kind == EntryKind::Brush ? &d->s.brush
                                                  : &d->s.font;
  GdiObject old = *slot;
  *slot = object;
  if (MetaRecorder* r = RecorderOf(dc)) RecordSelect(*r, object);
  return old;
}

// An object must first be selected out of every context, saved states included. The usual order is
// to select the old object back and then delete.
bool DeleteObject(GdiObject object) {
  GdiEntry* e = FindObject(object);
  if (e == nullptr || e->stock || SelectedAnywhere(object)) return false;
  // Must come before the entry is wiped, while the handle still names this object. Afterwards its
  // number may go to a new one.
  RecordObjectDeleted(object);
  *e = GdiEntry{};
  return true;
}

bool IsGdiObject(GdiObject object) {
  return FindObject(object) != nullptr;
}

// --- State -------------------------------------------------------------------

int16_t SetRop2(DcHandle dc, int16_t rop) {
  Dc* d = FindDc(dc);
  // Valid operations start at 1, so a result of 0 can only mean failure.
  if (d == nullptr || rop < ROP2_BLACK || rop > ROP2_WHITE) return 0;
  int16_t old = d->s.rop;
  d->s.rop = rop;
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_SETROP2, {rop});
  return old;
}

int16_t GetRop2(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? d->s.rop : 0;
}

Color SetBkColor(DcHandle dc, Color color) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return 0;
  Color old = d->s.bkColor;
  d->s.bkColor = color & 0xFFFFFF;
  if (MetaRecorder* r = RecorderOf(dc)) {
    // A record holds 16-bit words, so the colour goes in as low word, then high word: 0x123456
    // becomes 0x3456 and 0x12.
    r->Add(META_SETBKCOLOR, {static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16)});
  }
  return old;
}

int16_t SetBkMode(DcHandle dc, int16_t mode) {
  Dc* d = FindDc(dc);
  if (d == nullptr || (mode != BK_TRANSPARENT && mode != BK_OPAQUE)) return 0;
  int16_t old = d->s.bkMode;
  d->s.bkMode = mode;
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_SETBKMODE, {mode});
  return old;
}

Color SetTextColor(DcHandle dc, Color color) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return 0;
  Color old = d->s.textColor;
  d->s.textColor = color & 0xFFFFFF;
  if (MetaRecorder* r = RecorderOf(dc)) {
    r->Add(META_SETTEXTCOLOR, {static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16)});
  }
  return old;
}

uint16_t SetTextAlign(DcHandle dc, uint16_t align) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return 0;
  uint16_t old = d->s.textAlign;
  d->s.textAlign = align;
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_SETTEXTALIGN, {align});
  return old;
}

int16_t SetMapMode(DcHandle dc, int16_t mode) {
  Dc* d = FindDc(dc);
  if (d == nullptr || (mode != MAP_TEXT && mode != MAP_ISOTROPIC && mode != MAP_ANISOTROPIC)) {
    return 0;
  }
  int16_t old = d->s.mapMode;
  d->s.mapMode = mode;
  // Extents set under another mode are evened out as soon as the mode becomes isotropic. Switching
  // back does not restore them.
  AdjustIsotropic(d->s);
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_SETMAPMODE, {mode});
  return old;
}

namespace {

// The point setters: records store y before x.
DevPoint SetPointState(DcHandle dc, DevPoint DcState::*field, uint16_t function, int16_t x,
                       int16_t y, bool extent) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return DevPoint{0, 0};
  DevPoint old = d->s.*field;
  // A zero extent is ignored and not recorded, as extents serve as divisors in the mapping.
  if (extent && (x == 0 || y == 0)) return old;
  d->s.*field = DevPoint{x, y};
  if (extent) AdjustIsotropic(d->s);
  // The record carries the values the caller passed, not those left by the isotropic adjustment.
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(function, {y, x});
  return old;
}

}  // namespace

DevPoint SetWindowOrg(DcHandle dc, int16_t x, int16_t y) {
  return SetPointState(dc, &DcState::winOrg, META_SETWINDOWORG, x, y, false);
}
DevPoint SetWindowExt(DcHandle dc, int16_t x, int16_t y) {
  return SetPointState(dc, &DcState::winExt, META_SETWINDOWEXT, x, y, true);
}
DevPoint SetViewportOrg(DcHandle dc, int16_t x, int16_t y) {
  return SetPointState(dc, &DcState::vpOrg, META_SETVIEWPORTORG, x, y, false);
}
DevPoint SetViewportExt(DcHandle dc, int16_t x, int16_t y) {
  return SetPointState(dc, &DcState::vpExt, META_SETVIEWPORTEXT, x, y, true);
}

DevPoint GetWindowOrg(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? d->s.winOrg : DevPoint{0, 0};
}

// Subtracts the window origin, scales by viewport over window extent, adds the viewport origin and
// clamps. With origin 10, extents 100 to 200 and viewport origin 5, logical 35 becomes 25, then
// 50, then 55. In MAP_TEXT the scaling is skipped and the extents have no effect.
IPoint MapPoint(const Dc& dc, int x, int y) {
  const DcState& s = dc.s;
  // Device coordinates are kept within +-2^18: far beyond any image, yet small
  // enough that figures' sizes, pen margins and doubled centres stay inside an int
  // and that walking the outline of the largest figure (a wide or dotted pen
  // follows it whole) takes a few million steps, not billions.
  static constexpr long long kFar = 1 << 18;
  // Rounds as ScaleRound does but stays in 64 bits until the clamp, so a large product is limited
  // rather than cut off by the conversion to int.
  auto axis = [](long long v, int org, int ext, int wext, int vorg, bool scaled) {
    long long d = static_cast<long long>(v) - org;
    if (scaled && wext != 0) {
      long long n = d * ext;
      long long den = wext;
      if (den < 0) n = -n, den = -den;
      d = n >= 0 ? (n + den / 2) / den : -((-n + den / 2) / den);
    }
    return static_cast<int>(std::clamp(d + vorg, -kFar, kFar));
  };
  bool scaled = s.mapMode != MAP_TEXT;
  return IPoint{axis(x, s.winOrg.x, s.vpExt.x, s.winExt.x, s.vpOrg.x, scaled),
                axis(y, s.winOrg.y, s.vpExt.y, s.winExt.y, s.vpOrg.y, scaled)};
}

int MapWidth(const Dc& dc, int width) {
  if (dc.s.mapMode == MAP_TEXT) return std::abs(width);
  return std::abs(ScaleRound(width, dc.s.vpExt.x, dc.s.winExt.x));
}

// Unlike MapWidth this keeps the sign of the height, because a font height means something
// different when negative. Absolute extents stop a flipped y axis from changing it: -12 with
// extents 100 to -200 gives -24.
int MapHeight(const Dc& dc, int height) {
  if (dc.s.mapMode == MAP_TEXT) return height;
  return ScaleRound(height, std::abs(dc.s.vpExt.y), std::abs(dc.s.winExt.y));
}

int UnmapWidth(const Dc& dc, int pixels) {
  if (dc.s.mapMode == MAP_TEXT) return pixels;
  return std::abs(ScaleRound(pixels, dc.s.winExt.x, dc.s.vpExt.x));
}

int UnmapHeight(const Dc& dc, int pixels) {
  if (dc.s.mapMode == MAP_TEXT) return pixels;
  return ScaleRound(pixels, std::abs(dc.s.winExt.y), std::abs(dc.s.vpExt.y));
}

DevPoint LogicalToDevice(DcHandle dc, DevPoint p) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return p;
  IPoint q = MapPoint(*d, p.x, p.y);
  // MapPoint allows values up to 2^18, more than a 16-bit coordinate holds, hence the second
  // clamp.
  return DevPoint{Clamp16(q.x), Clamp16(q.y)};
}

// Undoes MapPoint in reverse order: 55 becomes 50, then 25, then 35 with the numbers used there.
// The round trip is inexact when the viewport is smaller than the window: at extents 200 to 100,
// logical 3 maps to pixel 2, which comes back as 4.
DevPoint DeviceToLogical(DcHandle dc, DevPoint p) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return p;
  const DcState& s = d->s;
  if (s.mapMode == MAP_TEXT) {
    return DevPoint{Clamp16(p.x - s.vpOrg.x + s.winOrg.x), Clamp16(p.y - s.vpOrg.y + s.winOrg.y)};
  }
  return DevPoint{Clamp16(ScaleRound(p.x - s.vpOrg.x, s.winExt.x, s.vpExt.x) + s.winOrg.x),
                  Clamp16(ScaleRound(p.y - s.vpOrg.y, s.winExt.y, s.vpExt.y) + s.winOrg.y)};
}

int16_t SaveDc(DcHandle dc) {
  Dc* d = FindDc(dc);
  // The limit keeps the returned level, which counts from 1, within int16_t.
  if (d == nullptr || d->saved.size() >= 0x7FFF) return 0;
  d->saved.push_back(d->s);
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_SAVEDC, {});
  return static_cast<int16_t>(d->saved.size());
}

bool RestoreDc(DcHandle dc, int16_t level) {
  Dc* d = FindDc(dc);
  if (d == nullptr || level == 0) return false;
  // With three states saved, level 1 is index 0 and level -1 is index 2. Level 0 names nothing and
  // was refused above.
  long index = level < 0 ? static_cast<long>(d->saved.size()) + level : level - 1;
  if (index < 0 || index >= static_cast<long>(d->saved.size())) return false;
  d->s = d->saved[static_cast<size_t>(index)];
  // The restored state and all those saved after it are dropped, so each can be restored once. The
  // copy has to be made first, since this destroys its source.
  d->saved.resize(static_cast<size_t>(index));
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_RESTOREDC, {level});
  return true;
}

void IntersectClipRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  // A recording context stores the call in logical units and leaves its own clip unchanged.
  if (MetaRecorder* r = RecorderOf(dc)) {
    r->Add(META_INTERSECTCLIPRECT, {bottom, right, top, left});
    return;
  }
  raster::IRect box = DeviceRect(*d, left, top, right, bottom);
  std::vector<raster::IRect> out;
  // The clip is a list of device rectangles that do not overlap, so a later change of mapping does
  // not move it. The first restriction starts from one huge rectangle.
  if (!d->s.clipped) d->s.clip = {raster::IRect{-kHuge, -kHuge, kHuge, kHuge}};
  for (const auto& c : d->s.clip) {
    raster::IRect part = raster::Intersect(c, box);
    if (!part.Empty()) out.push_back(part);
  }
  d->s.clip = std::move(out);
  // Set even when no rectangle is left: clipped with an empty list means nothing can be drawn,
  // while not clipped means no limit.
  d->s.clipped = true;
}

void ExcludeClipRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  if (MetaRecorder* r = RecorderOf(dc)) {
    r->Add(META_EXCLUDECLIPRECT, {bottom, right, top, left});
    return;
  }
  raster::IRect x = DeviceRect(*d, left, top, right, bottom);
  if (!d->s.clipped) d->s.clip = {raster::IRect{-kHuge, -kHuge, kHuge, kHuge}};
  std::vector<raster::IRect> out;
  for (const auto& c : d->s.clip) {
    raster::IRect cut = raster::Intersect(c, x);
    if (cut.Empty()) {
      out.push_back(c);
      continue;
    }
    // What is left of c: the bands above and below the cut, then left and right of it.
    raster::IRect parts[4] = {{c.l, c.t, c.r, cut.t},
                              {c.l, cut.b, c.r, c.b},
                              {c.l, cut.t, cut.l, cut.b},
                              {cut.r, cut.t, c.r, cut.b}};
    for (const auto& p : parts) {
      if (!p.Empty()) out.push_back(p);
    }
  }
  d->s.clip = std::move(out);
  d->s.clipped = true;
}

// A context that was never clipped gives its whole area as one rectangle. An empty result means
// that everything is clipped away.
std::vector<raster::IRect> ClipRects(const Dc& dc) {
  if (!dc.s.clipped) return {DcArea(dc)};
  return dc.s.clip;
}
