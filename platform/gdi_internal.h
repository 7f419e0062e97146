// Inside the drawing layer: the handle table of contexts and objects, a context's
// state, and what the window, metafile and text parts reach of them.
#pragma once

#include <QtGui/QImage>
#include <memory>
#include <vector>

#include "platform/damage.h"
#include "platform/gdi.h"
#include "platform/raster.h"

struct MetaRecorder;  // metafile_internal.h
struct RealFont;      // text.h
struct VectorTarget;  // gdi_vector.h

enum class DcKind { Bitmap, Info, Metafile };

struct DcState {
  GdiObject pen = 0;
  GdiObject brush = 0;
  GdiObject font = 0;
  int16_t rop = ROP2_COPYPEN;
  Color bkColor = COLOR_WHITE;
  int16_t bkMode = BK_OPAQUE;
  Color textColor = COLOR_BLACK;
  uint16_t textAlign = 0;
  int16_t mapMode = MAP_TEXT;
  DevPoint winOrg{0, 0}, winExt{1, 1}, vpOrg{0, 0}, vpExt{1, 1};
  DevPoint pos{0, 0};
  int dashPhase = 0;  // of the styled pen along the path since the last move
  bool clipped = false;
  std::vector<raster::IRect> clip;  // device pixels, disjoint; only when clipped
};

struct Dc {
  DcKind kind = DcKind::Bitmap;
  QImage image;      // Bitmap only
  DamageList drawn;  // what changed in the image since the frame last took it
  // Bitmap only: the size of the white image it starts with, made when its pixels
  // are first drawn or read (a hidden window never shown costs none); empty once made.
  QSize deferred;
  int dpiX = 96, dpiY = 96;
  int pageWidth = 0, pageHeight = 0;  // Info only
  DcState s;
  std::vector<DcState> saved;
  std::unique_ptr<MetaRecorder> recorder;  // Metafile only
  // Bitmap only: where copy-mode drawing goes as vectors (owned elsewhere), or nullptr.
  VectorTarget* vector = nullptr;
  ~Dc();
};

struct PenObject {
  int16_t style;
  int16_t width;
  Color color;
};
struct BrushObject {
  int16_t style;
  Color color;
  int16_t hatch;
};

enum class EntryKind { Free, Context, Pen, Brush, Font };

struct GdiEntry {
  EntryKind kind = EntryKind::Free;
  bool stock = false;
  std::unique_ptr<Dc> dc;
  PenObject pen{};
  BrushObject brush{};
  LogFont font{};
};

// The entry a handle names, or nullptr.
Dc* FindDc(DcHandle dc);
// Makes a bitmap context's deferred white image before its pixels are drawn or read;
// false when it has none.
bool MakePixels(Dc& dc);
// The rectangle of a bitmap context's image, made or not.
inline raster::IRect DcArea(const Dc& dc) {
  const QSize size = dc.image.isNull() ? dc.deferred : dc.image.size();
  return raster::IRect{0, 0, size.width(), size.height()};
}
GdiEntry* FindObject(GdiObject object);  // pens, brushes and fonts only
std::vector<Dc*> AllDcs();

// Every change to a bitmap context's pixels goes through here (or marks the whole
// image), so that the frame composes and shows only what changed.
inline void NoteDrawn(Dc& d, const raster::IRect& area) {
  d.drawn.Add(raster::Intersect(area, raster::IRect{0, 0, d.image.width(), d.image.height()}));
}

// The image a context draws into (bitmap contexts), for the window layer.
const QImage* DcImage(DcHandle dc);
// The size of the white image a bitmap context has not made yet; empty once it is
// made (and for other contexts). Drawing white into such a context changes nothing.
QSize DeferredDcSize(DcHandle dc);
// Bytes of pixels a bitmap context holds now (for tests: 0 before its first use).
int64_t DcPixelBytes(DcHandle dc);
// Makes a context draw into an image it owns, as a bitmap context does; for the
// window layer's backing images. The image is converted to RGB32.
DcHandle CreateImageDc(QImage image);

// Adds a context made elsewhere (the metafile recorder) to the handle table, with
// the default objects selected.
DcHandle CreateMetafileDcEntry(std::unique_ptr<Dc> dc);

// Mapping helpers in device pixels (not limited to 16 bits).
struct IPoint {
  int x, y;
};
IPoint MapPoint(const Dc& dc, int x, int y);
int MapWidth(const Dc& dc, int width);    // a logical length along x, unsigned
int MapHeight(const Dc& dc, int height);  // a logical length along y, signed
int UnmapWidth(const Dc& dc, int pixels);
int UnmapHeight(const Dc& dc, int pixels);

// Colours: 0x00BBGGRR to the image's 0xRRGGBB and back.
inline uint32_t ToRgb(Color c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline Color FromRgb(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// Operations only metafile records reach. Blits take the source's pixels as
// 0xRRGGBB; a null source makes them pattern operations.
void BlitImage(DcHandle dc, const QImage* source, int sx, int sy, int sw, int sh, int dx, int dy,
               int dw, int dh, uint32_t rop3);
void FloodFillDc(DcHandle dc, int x, int y, Color border);
void OffsetClip(DcHandle dc, int dx, int dy);

// The clip rectangles of a context in device pixels (the whole image when unclipped).
std::vector<raster::IRect> ClipRects(const Dc& dc);
// The same without a copy: the context's own list, or `all` set to the whole image.
inline const raster::IRect* ClipList(const Dc& dc, raster::IRect* all, size_t* count) {
  if (dc.s.clipped) {
    *count = dc.s.clip.size();
    return dc.s.clip.data();
  }
  *all = DcArea(dc);
  *count = 1;
  return all;
}
