// Scan conversion with the classic device coverage rules, into coverage masks, and
// the raster operations that apply a mask to an image once per covered pixel.
//
// All coordinates here are device pixels. A mask covers an area of the device (the
// figure's bounds clipped to what can be seen); setting pixels outside it is a no-op,
// so figures are traced whole (dash phases stay right) but stored clipped.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class QImage;

namespace raster {

// Half-open: [l, r) x [t, b).
struct IRect {
  int l = 0, t = 0, r = 0, b = 0;
  bool Empty() const { return r <= l || b <= t; }
};
IRect Intersect(const IRect& a, const IRect& b);
IRect Inflate(const IRect& a, int by);

// Coverage values; a higher one wins where parts of one figure overlap.
enum : uint8_t { kNone = 0, kGap = 1, kInk = 2 };

class Mask {
 public:
  explicit Mask(const IRect& area);
  const IRect& Area() const { return area_; }
  void Set(int x, int y, uint8_t v) {
    if (x < area_.l || x >= area_.r || y < area_.t || y >= area_.b) return;
    uint8_t& p = bits_[static_cast<size_t>(y - area_.t) * width_ + (x - area_.l)];
    if (v > p) p = v;
  }
  // The coverage of row y from the area's left edge (y inside the area).
  const uint8_t* RowData(int y) const {
    return bits_.data() + static_cast<size_t>(y - area_.t) * width_;
  }
  uint8_t At(int x, int y) const {
    if (x < area_.l || x >= area_.r || y < area_.t || y >= area_.b) return kNone;
    return bits_[static_cast<size_t>(y - area_.t) * width_ + (x - area_.l)];
  }
  void Span(int y, int x0, int x1, uint8_t v);  // [x0, x1) of row y
  // A square pen of width w centred on (x, y): columns x - w/2 to x - w/2 + w - 1.
  void Square(int x, int y, int w);
  void Subtract(const Mask& other);  // clears every pixel `other` covers

 private:
  IRect area_;
  int width_;
  std::vector<uint8_t> bits_;
};

// Dash styles use the pen style numbers of gdi.h; wider pens are always solid.
struct Pen {
  int width = 1;
  int style = 0;
};

// Lays a pen along a path given pixel by pixel, carrying the dash phase.
class PenPath {
 public:
  PenPath(Mask& mask, Pen pen, int phase) : mask_(mask), pen_(pen), phase_(phase) {}
  void Pixel(int x, int y);
  int Phase() const { return phase_; }

 private:
  Mask& mask_;
  Pen pen_;
  int phase_;
};

// Whether pixel number `phase` of a styled one-pixel pen is ink (else a gap).
bool DashInk(int style, int phase);

// The pixels of a line from (x0, y0) towards (x1, y1), the end point excluded
// (Bresenham).
template <typename F>
void LinePixels(int x0, int y0, int x1, int y1, F&& f) {
  int dx = x1 > x0 ? x1 - x0 : x0 - x1;
  int dy = y1 > y0 ? y1 - y0 : y0 - y1;
  int sx = x1 > x0 ? 1 : -1;
  int sy = y1 > y0 ? 1 : -1;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0, y = y0, x = x0; i < dx; ++i, x += sx) {
      f(x, y);
      if (err > 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0, x = x0, y = y0; i < dy; ++i, y += sy) {
      f(x, y);
      if (err > 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
    }
  }
}

using PixelList = std::vector<std::pair<int, int>>;

// A convex figure given row by row: the rectangle [l, r) x [t, b) with corners
// rounded by an ellipse of cornerW x cornerH pixels (0 gives square corners, the
// box's size an ellipse). A pixel belongs to an ellipse of A x B pixels when its
// centre lies strictly inside the ellipse half a pixel larger than the one through
// the centres of the box's outer pixels, so the figure touches all four sides.
class SpanShape {
 public:
  SpanShape(const IRect& box, int cornerW, int cornerH);
  // Works out rows [t, b) of the box once, so that Row, and OutlineRow with its
  // neighbours, read them from a table instead of solving the ellipse each time.
  void Prepare(int t, int b);
  bool Row(int y, int* x0, int* x1) const {  // the span [x0, x1) of row y
    const size_t at = static_cast<size_t>(y - rowsTop_);
    if (y < rowsTop_ || at >= rows_.size()) return Solve(y, x0, x1);
    *x0 = rows_[at].x0;
    *x1 = rows_[at].x1;
    return rows_[at].in;
  }
  const IRect& Box() const { return box_; }
  void Fill(Mask& mask) const;
  // The figure's pixels with a 4-neighbour outside it (a one-pixel outline).
  PixelList Boundary() const;
  // Row y split into outline and inside: the outline is [x0, in0) and [in1, x1),
  // the inside [in0, in1) (empty, in1 <= in0, when the whole row is outline).
  bool OutlineRow(int y, int* x0, int* in0, int* in1, int* x1) const;
  // Centre of the box in doubled coordinates (2x, 2y of pixel centres).
  int CenterX2() const { return box_.l + box_.r - 1; }
  int CenterY2() const { return box_.t + box_.b - 1; }

 private:
  bool Solve(int y, int* x0, int* x1) const;

  struct Span {
    int x0, x1;
    bool in;  // the row holds part of the figure
  };
  IRect box_;
  int cw_, ch_;
  int rowsTop_ = 0;
  std::vector<Span> rows_;
};

// Sorts pixels counter-clockwise (as seen on screen) around a doubled centre,
// starting at the ray through (startX2, startY2) (doubled, relative to the centre).
void SortByAngle(PixelList& pixels, int cx2, int cy2, double startAngle);

// Whether a doubled offset (px, py) from the centre lies in the counter-clockwise
// sweep from direction s to direction e (screen coordinates, y down).
bool InSweep(long long sx, long long sy, long long ex, long long ey, long long px, long long py);

// Alternate-rule fill of a closed polygon: a pixel is covered when its centre is
// inside (left and top edges in, right and bottom edges out).
void FillPolygon(Mask& mask, const std::vector<std::pair<int, int>>& points);

// What a mask is painted with. Ink pixels take `fg` (or, for a hatch, `fg` where
// the 8 x 8 pattern is set and the gap rule elsewhere); gap pixels take `bg` when
// `opaque`, else stay untouched. Colours are 0xRRGGBB.
struct Paint {
  uint32_t fg = 0;
  uint32_t bg = 0xFFFFFF;
  bool opaque = false;
  int hatch = -1;  // -1: solid
  int rop2 = 13;
};
bool HatchBit(int hatch, int x, int y);  // aligned to the device origin
uint32_t Rop2(int rop2, uint32_t p, uint32_t d);
// A ternary raster operation's result (the truth table in bits 16..23 of rop3).
uint32_t Rop3(uint32_t rop3, uint32_t p, uint32_t s, uint32_t d);

// A binary raster operation folded with its pen colour P: the result is
// (D AND a) OR (NOT D AND b), bit for bit the operation's truth table.
struct RopColor {
  uint32_t a = 0, b = 0;
  RopColor() = default;
  RopColor(int rop2, uint32_t p) {
    unsigned c = static_cast<unsigned>(rop2 - 1) & 15;
    a = ((c & 8) ? p : 0) | ((c & 2) ? ~p : 0);
    b = ((c & 4) ? p : 0) | ((c & 1) ? ~p : 0);
  }
  // The result does not depend on the pixel: painting it again changes nothing.
  bool Constant() const { return ((a ^ b) & 0xFFFFFF) == 0; }
  uint32_t operator()(uint32_t d) const { return 0xFF000000u | (((d & a) | (~d & b)) & 0xFFFFFF); }
};

// Paints spans and pixels straight into an image with one Paint, inside the clip
// rectangles (disjoint) cut to the image and to `bounds`: what Apply does with a
// mask, without building one. Ink and gap mean what they mean in a mask; each call
// paints its pixels once, so callers give every pixel once unless Idempotent().
class Painter {
 public:
  Painter(QImage& image, const IRect* clip, size_t clipCount, const IRect& bounds,
          const Paint& paint);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  bool Empty() const { return count_ == 0; }
  bool Idempotent() const { return ink_.Constant() && (!paint_.opaque || gap_.Constant()); }
  void Ink(int y, int x0, int x1);
  void Gap(int y, int x0, int x1);
  void InkPixel(int x, int y) {
    for (size_t i = 0; i < count_; ++i) {
      const IRect& c = rects_[i];
      if (x >= c.l && x < c.r && y >= c.t && y < c.b) {
        InkAt(Row(y), x, y);
        return;
      }
    }
  }

 private:
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(bits_ + stride_ * y); }
  void InkAt(uint32_t* row, int x, int y) const {
    if (paint_.hatch < 0 || HatchBit(paint_.hatch, x, y)) {
      row[x] = ink_(row[x]);
    } else if (paint_.opaque) {
      row[x] = gap_(row[x]);
    }
  }
  void Run(int y, int x0, int x1, bool ink);

  static constexpr size_t kLocal = 8;
  IRect local_[kLocal];
  std::vector<IRect> more_;
  const IRect* rects_ = local_;
  size_t count_ = 0;
  uint8_t* bits_ = nullptr;
  long stride_ = 0;
  Paint paint_;
  RopColor ink_, gap_;
};

// Applies the mask to the image inside the clip rectangles (disjoint).
void Apply(QImage& image, const Mask& mask, const std::vector<IRect>& clip, const Paint& paint);
void Apply(QImage& image, const Mask& mask, const IRect* clip, size_t clipCount,
           const Paint& paint);

}  // namespace raster
