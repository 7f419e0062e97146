// Coverage masks, the figures' scan conversion and the raster operations.
#include "platform/raster.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

#include "platform/gdi.h"

namespace raster {

// Figures become half-open pixel spans clipped to a visible area, and a binary raster operation
// then combines them with the pixels of a 32-bit image. Coverage travels by two routes: a Mask
// gathers it and Apply paints the result, or a Painter writes spans straight into the image.
// SpanShape solves rounded boxes and ellipses one row at a time; Fill, OutlineRow and Boundary get
// their rows through Row, which reads the table left by Prepare and solves whatever the table
// lacks. Both routes fold the colours into RopColor before touching pixels.
IRect Intersect(const IRect& a, const IRect& b) {
  IRect r{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
  if (r.Empty()) return IRect{};
  return r;
}

IRect Inflate(const IRect& a, int by) {
  return IRect{a.l - by, a.t - by, a.r + by, a.b + by};
}

// An empty or inverted area becomes the zero rectangle, so negative sides cannot reach the size
// product and later drawing falls outside the mask.
Mask::Mask(const IRect& area) : area_(area.Empty() ? IRect{} : area) {
  width_ = area_.r - area_.l;
  bits_.assign(static_cast<size_t>(width_) * static_cast<size_t>(area_.b - area_.t), kNone);
}

void Mask::Span(int y, int x0, int x1, uint8_t v) {
  if (y < area_.t || y >= area_.b) return;
  x0 = std::max(x0, area_.l);
  x1 = std::min(x1, area_.r);
  uint8_t* row = bits_.data() + static_cast<size_t>(y - area_.t) * width_;
  for (int x = x0; x < x1; ++x) {
    // The higher value stays, so a gap laid over ink does not erase it, whatever the drawing
    // order.
    if (v > row[x - area_.l]) row[x - area_.l] = v;
  }
}

void Mask::Square(int x, int y, int w) {
  // An even width reaches one pixel further left and up: at x = 10, w = 3 covers 9 to 11 and w = 4
  // covers 8 to 11.
  int x0 = x - w / 2;
  int y0 = y - w / 2;
  if (x0 >= area_.r || x0 + w <= area_.l) return;
  for (int yy = std::max(y0, area_.t); yy < std::min(y0 + w, area_.b); ++yy)
    Span(yy, x0, x0 + w, kInk);
}

void Mask::Subtract(const Mask& other) {
  IRect both = Intersect(area_, other.area_);
  for (int y = both.t; y < both.b; ++y) {
    // Both row pointers are shifted by their own left edge, so one device x indexes two masks with
    // different areas.
    uint8_t* row = bits_.data() + static_cast<size_t>(y - area_.t) * width_ - area_.l;
    const uint8_t* o = other.RowData(y) - other.area_.l;
    for (int x = both.l; x < both.r; ++x) {
      if (o[x] != kNone) row[x] = kNone;
    }
  }
}

namespace {

// On and off runs in pixels of the styled one-pixel pens.
struct DashPattern {
  int count;
  int runs[6];
};
// DashInk indexes this table by style, so the order must follow the pen style numbers from
// PEN_STYLE_DASH. Runs at even positions are ink, those at odd positions gaps.
constexpr DashPattern kDashes[] = {
    {2, {18, 6}},             // dash
    {2, {3, 3}},              // dot
    {4, {9, 6, 3, 6}},        // dash-dot
    {6, {9, 3, 3, 3, 3, 3}},  // dash-dot-dot
};

}  // namespace

bool DashInk(int style, int phase) {
  if (style < PEN_STYLE_DASH || style > PEN_STYLE_DASHDOTDOT) return true;
  const DashPattern& d = kDashes[style - PEN_STYLE_DASH];
  int period = 0;
  for (int i = 0; i < d.count; ++i)
    period += d.runs[i];
  // Dash-dot has period 24: phase 16 passes the runs 9 and 6, leaving 1 inside the third run,
  // which is ink. The remainder takes the sign of a negative phase, hence the correction below.
  int at = phase % period;
  if (at < 0) at += period;
  for (int i = 0; i < d.count; ++i) {
    if (at < d.runs[i]) return i % 2 == 0;
    at -= d.runs[i];
  }
  return true;
}

void PenPath::Pixel(int x, int y) {
  if (pen_.width > 1) {
    mask_.Square(x, y, pen_.width);
  } else if (pen_.style == PEN_STYLE_SOLID) {
    mask_.Set(x, y, kInk);
  } else {
    // The phase advances even when the mask clips the pixel away, which keeps the pattern in place
    // along a partly hidden path. Solid and wide pens leave it alone.
    mask_.Set(x, y, DashInk(pen_.style, phase_) ? kInk : kGap);
    ++phase_;
  }
}

SpanShape::SpanShape(const IRect& box, int cornerW, int cornerH)
    : box_(box),
      cw_(std::clamp(cornerW, 0, std::max(0, box.r - box.l))),
      ch_(std::clamp(cornerH, 0, std::max(0, box.b - box.t))) {
  // A corner under two pixels in either direction has nothing to round. Both sizes go to zero
  // together because Solve tests cw_ alone for a plain rectangle.
  if (cw_ < 2 || ch_ < 2) cw_ = ch_ = 0;
}

namespace {

// The largest doubled half-width X (X = A mod 2) of a corner ellipse with doubled
// semi-axes A, B at doubled height Y from its centre, or -1 when the row is outside.
long long EllipseHalfWidth(long long A, long long B, long long Y) {
  // Doubled lengths stay within 2^20 (device coordinates are kept within 2^18), so
  // these fit 64 bits; r needs 128.
  const long long d64 = (B + 1) * (B + 1), q = d64 - Y * Y;
  if (q <= 0) return -1;
  const __int128 d = d64;
  // With d this states the strict ellipse test without division: x is inside when x² (B+1)² <
  // (A+1)² ((B+1)² - Y²).
  const __int128 r = static_cast<__int128>((A + 1) * (A + 1)) * q;
  // An estimate in double, then made exact in integers.
  long long x = static_cast<long long>(
      static_cast<double>(A + 1) * std::sqrt(static_cast<double>(q)) / static_cast<double>(B + 1));
  while (static_cast<__int128>(x + 1) * (x + 1) * d < r)
    ++x;
  while (x >= 0 && static_cast<__int128>(x) * x * d >= r)
    --x;
  // X needs the parity of A to land on a pixel centre; it also makes the halvings in Solve exact,
  // so negative coordinates round correctly.
  if (x >= 0 && ((x - A) & 1) != 0) --x;
  return x;
}

}  // namespace

// Preparing is optional and changes speed, not results. A new call discards the earlier table, and
// an empty range leaves none, so Row goes back to Solve.
void SpanShape::Prepare(int t, int b) {
  t = std::max(t, box_.t);
  b = std::min(b, box_.b);
  rows_.clear();
  rowsTop_ = t;
  if (b <= t) return;
  rows_.resize(static_cast<size_t>(b - t));
  for (int y = t; y < b; ++y) {
    Span& s = rows_[static_cast<size_t>(y - t)];
    // Solve may return false without setting the ends, yet Row copies them regardless.
    s.x0 = s.x1 = 0;
    s.in = Solve(y, &s.x0, &s.x1);
  }
}

bool SpanShape::Solve(int y, int* x0, int* x1) const {
  if (box_.Empty() || y < box_.t || y >= box_.b) return false;
  *x0 = box_.l;
  *x1 = box_.r;
  if (cw_ == 0) return true;
  // The doubled centre rows of the top and bottom corner ellipses; rows from one to the other keep
  // the full box width.
  long long topC = 2LL * box_.t + ch_ - 1;
  long long botC = 2LL * box_.b - ch_ - 1;
  long long Y;
  if (2LL * y < topC) {
    Y = 2LL * y - topC;
  } else if (2LL * y > botC) {
    Y = 2LL * y - botC;
  } else {
    return true;
  }
  // For a 4 x 4 ellipse at the origin, row 0 has Y = -3 and X = 1, and both centres are 3, giving
  // the span [1, 3). Row 1 has Y = -1 and X = 3, giving [0, 4).
  long long X = EllipseHalfWidth(cw_ - 1, ch_ - 1, Y);
  if (X < 0) return false;
  long long leftC = 2LL * box_.l + cw_ - 1;
  long long rightC = 2LL * box_.r - cw_ - 1;
  *x0 = static_cast<int>((leftC - X) / 2);
  *x1 = static_cast<int>((rightC + X) / 2 + 1);
  return true;
}

void SpanShape::Fill(Mask& mask) const {
  const IRect& a = mask.Area();
  for (int y = std::max(a.t, box_.t); y < std::min(a.b, box_.b); ++y) {
    int x0, x1;
    if (Row(y, &x0, &x1)) mask.Span(y, x0, x1, kInk);
  }
}

bool SpanShape::OutlineRow(int y, int* x0, int* in0, int* in1, int* x1) const {
  int a, c;
  if (!Row(y, &a, &c)) return false;
  int pa, pc, na, nc;
  int i0 = a + 1, i1 = c - 1;  // interior candidates [i0, i1)
  // A pixel is inside when its left and right neighbours and the rows above and below all cover
  // it. A row missing either vertical neighbour is outline throughout.
  if (Row(y - 1, &pa, &pc) && Row(y + 1, &na, &nc)) {
    i0 = std::max({i0, pa, na});
    i1 = std::min({i1, pc, nc});
  } else {
    i1 = i0;
  }
  *x0 = a;
  *x1 = c;
  *in0 = i0;
  *in1 = i1;
  return true;
}

PixelList SpanShape::Boundary() const {
  PixelList out;
  for (int y = box_.t; y < box_.b; ++y) {
    int a, c, in0, in1;
    if (!OutlineRow(y, &a, &in0, &in1, &c)) continue;
    // This case must be separate: when in1 < in0 the two side ranges overlap and would list pixels
    // twice.
    if (in1 <= in0) {
      for (int x = a; x < c; ++x)
        out.emplace_back(x, y);
    } else {
      for (int x = a; x < in0; ++x)
        out.emplace_back(x, y);
      for (int x = in1; x < c; ++x)
        out.emplace_back(x, y);
    }
  }
  return out;
}

void SortByAngle(PixelList& pixels, int cx2, int cy2, double startAngle) {
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<std::pair<double, std::pair<int, int>>> keyed;
  keyed.reserve(pixels.size());
  for (const auto& p : pixels) {
    // startAngle is in radians. Screen y grows downwards, so it is negated to make angles grow
    // counter-clockwise; the loops then bring the difference into [0, 2π).
    double a = std::atan2(-(2.0 * p.second - cy2), 2.0 * p.first - cx2) - startAngle;
    while (a < 0)
      a += kTwoPi;
    while (a >= kTwoPi)
      a -= kTwoPi;
    keyed.emplace_back(a, p);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& p, const auto& q) { return p.first < q.first; });
  for (size_t i = 0; i < keyed.size(); ++i)
    pixels[i] = keyed[i].second;
}

bool InSweep(long long sx, long long sy, long long ex, long long ey, long long px, long long py) {
  // Flip y so that positive cross products mean counter-clockwise on screen.
  sy = -sy;
  ey = -ey;
  py = -py;
  auto cross = [](long long ax, long long ay, long long bx, long long by) {
    return ax * by - ay * bx;
  };
  long long c = cross(sx, sy, ex, ey);
  if (c == 0 && sx * ex + sy * ey > 0) return true;  // start and end agree: the whole figure
  // Below half a turn the point must lie between both rays, edges included. Otherwise it is out
  // only when strictly within the remaining sweep from e back to s.
  if (c > 0) return cross(sx, sy, px, py) >= 0 && cross(px, py, ex, ey) >= 0;
  return !(cross(ex, ey, px, py) > 0 && cross(px, py, sx, sy) > 0);
}

namespace {

long long CeilDiv(long long n, long long m) {  // m > 0
  // Integer division truncates towards zero, which already rounds negatives up: 7 / 4 gives 2 and
  // -7 / 4 gives -1.
  return n >= 0 ? (n + m - 1) / m : -((-n) / m);
}

}  // namespace

void FillPolygon(Mask& mask, const std::vector<std::pair<int, int>>& pts) {
  if (pts.size() < 3) return;
  const IRect& a = mask.Area();
  int ymin = a.b, ymax = a.t;
  for (const auto& p : pts) {
    ymin = std::min(ymin, p.second);
    ymax = std::max(ymax, p.second);
  }
  std::vector<long long> xs;
  for (int y = std::max(ymin, a.t); y < std::min(ymax, a.b); ++y) {
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [x0, y0] = pts[i];
      auto [x1, y1] = pts[(i + 1) % pts.size()];
      if (y0 == y1) continue;
      // The lower end of an edge is excluded, so a vertex joining two edges is not counted twice
      // and the crossings of a row come in pairs.
      if (y < std::min(y0, y1) || y >= std::max(y0, y1)) continue;
      // Crossing of the row's centre line, minus half a pixel, rounded up.
      long long den = 2LL * (y1 - y0);
      // Edge (0,0) to (3,2) on row 0: den = 4, num = 3, n = 2, m = 8, rounded up to 1. The
      // crossing is at 0.75, so pixel 1 is the first whose centre lies past it.
      long long num = (2LL * (y - y0) + 1) * (x1 - x0);
      long long n = 2LL * x0 * den + 2 * num - den;
      long long m = 2 * den;
      if (m < 0) {
        n = -n;
        m = -m;
      }
      xs.push_back(CeilDiv(n, m));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Clamping happens in 64 bits, before the narrowing to int; one pixel beyond the area is
      // enough, as Span clips again.
      mask.Span(y, static_cast<int>(std::max<long long>(xs[i], a.l - 1)),
                static_cast<int>(std::min<long long>(xs[i + 1], a.r + 1)), kInk);
    }
  }
}

bool HatchBit(int hatch, int x, int y) {
  // Masking keeps the pattern continuous across zero, since -1 & 7 is 7.
  int u = x & 7, v = y & 7;
  switch (hatch) {
    case HATCH_HORIZONTAL:
      return v == 0;
    case HATCH_VERTICAL:
      return u == 0;
    case HATCH_FDIAGONAL:
      return u == v;  // "\"
    case HATCH_BDIAGONAL:
      return u + v == 7;  // "/"
    case HATCH_CROSS:
      return u == 0 || v == 0;
    case HATCH_DIAGCROSS:
      return u == v || u + v == 7;
    default:
      return true;
  }
}

uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
  // The code less one is a truth table indexed by (P bit << 1 | D bit).
  unsigned c = static_cast<unsigned>(rop2 - 1) & 15;
  // Code 13 gives c = 12, so the first two terms apply and (p & d) | (p & ~d) leaves p. The top
  // byte is cleared, unlike in RopColor, which sets it.
  uint32_t r = 0;
  if (c & 8) r |= p & d;
  if (c & 4) r |= p & ~d;
  if (c & 2) r |= ~p & d;
  if (c & 1) r |= ~p & ~d;
  return r & 0xFFFFFF;
}

uint32_t Rop3(uint32_t rop3, uint32_t p, uint32_t s, uint32_t d) {
  unsigned t = (rop3 >> 16) & 0xFF;  // indexed by (P << 2 | S << 1 | D)
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if ((t & (1u << i)) == 0) continue;
    // Index i selects the pixels' bits where P, S and D have exactly that combination. A table of
    // 0xCC has bits 2, 3, 6 and 7, which together give s.
    uint32_t m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= m;
  }
  return r & 0xFFFFFF;
}

Painter::Painter(QImage& image, const IRect* clip, size_t clipCount, const IRect& bounds,
                 const Paint& paint)
    : paint_(paint), ink_(paint.rop2, paint.fg), gap_(paint.rop2, paint.bg) {
  IRect area = Intersect(bounds, IRect{0, 0, image.width(), image.height()});
  if (area.Empty()) return;
  for (size_t i = 0; i < clipCount; ++i) {
    IRect part = Intersect(area, clip[i]);
    if (part.Empty()) continue;
    if (count_ < kLocal) {
      local_[count_] = part;
    } else {
      // The ninth rectangle moves the list to the heap, taking the eight local ones along.
      if (more_.empty()) more_.assign(local_, local_ + kLocal);
      more_.push_back(part);
    }
    ++count_;
  }
  // Set after the loop, because push_back can relocate the vector's storage.
  if (count_ > kLocal) rects_ = more_.data();
  if (count_ == 0) return;
  // bits() detaches a shared QImage, so it is called only once something can be painted. The
  // pointer is kept, so the image must outlive the painter and keep its buffer.
  bits_ = image.bits();
  stride_ = image.bytesPerLine();
}

void Painter::Run(int y, int x0, int x1, bool ink) {
  const RopColor& op = ink ? ink_ : gap_;
  // A hatch applies to ink alone; gaps are filled evenly.
  bool solid = !ink || paint_.hatch < 0;
  for (size_t i = 0; i < count_; ++i) {
    const IRect& c = rects_[i];
    if (y < c.t || y >= c.b) continue;
    int l = std::max(x0, c.l), r = std::min(x1, c.r);
    if (l >= r) continue;
    uint32_t* row = Row(y);
    if (!solid) {
      for (int x = l; x < r; ++x)
        InkAt(row, x, y);
    } else if (op.Constant()) {
      std::fill(row + l, row + r, op(0));
    } else {
      for (int x = l; x < r; ++x)
        row[x] = op(row[x]);
    }
  }
}

void Painter::Ink(int y, int x0, int x1) {
  Run(y, x0, x1, true);
}

void Painter::Gap(int y, int x0, int x1) {
  if (paint_.opaque) Run(y, x0, x1, false);
}

void Apply(QImage& image, const Mask& mask, const IRect* clip, size_t clipCount,
           const Paint& paint) {
  IRect bounds{0, 0, image.width(), image.height()};
  IRect area = Intersect(mask.Area(), bounds);
  if (area.Empty()) return;
  RopColor ink(paint.rop2, paint.fg), gap(paint.rop2, paint.bg);
  uint8_t* bits = image.bits();
  long stride = image.bytesPerLine();
  // Overlapping clip rectangles would apply the operation twice to a pixel, and an inverting one
  // would then cancel itself.
  for (size_t i = 0; i < clipCount; ++i) {
    IRect part = Intersect(area, clip[i]);
    for (int y = part.t; y < part.b; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bits + stride * y);
      const uint8_t* m = mask.RowData(y) - mask.Area().l;
      for (int x = part.l; x < part.r; ++x) {
        uint8_t v = m[x];
        if (v == kNone) continue;
        // An ink pixel where the hatch is clear falls through to the gap rule.
        if (v == kInk && (paint.hatch < 0 || HatchBit(paint.hatch, x, y))) {
          row[x] = ink(row[x]);
        } else if (paint.opaque) {
          row[x] = gap(row[x]);
        }
      }
    }
  }
}

void Apply(QImage& image, const Mask& mask, const std::vector<IRect>& clip, const Paint& paint) {
  Apply(image, mask, clip.data(), clip.size(), paint);
}

}  // namespace raster
