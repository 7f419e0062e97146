// The drawing calls: each figure becomes a coverage mask for its fill and one for
// its outline (fill first), painted with the raster operation once per pixel; on a
// metafile context each call becomes its record instead. Figures whose pixels are
// known row by row (solid one-pixel outlines, fills, lines) are painted as spans
// straight into the image, with the same pixels and the same single visit each.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gdi_internal.h"
#include "platform/gdi_vector.h"
#include "platform/metafile_internal.h"

using raster::IRect;
using raster::Mask;

namespace {

// A context that has pixels to draw into.
Dc* Drawable(DcHandle dc) {
  // The kind is tested first, so an information or metafile context gives nullptr here. MakePixels
  // must run before the caller draws, because Visible and the painting code read the size and rows
  // of the real image, which is still null while it is deferred.
  Dc* d = FindDc(dc);
  return d != nullptr && d->kind == DcKind::Bitmap && MakePixels(*d) ? d : nullptr;
}

// Bounds the work with a single box around the clip rectangles, so it may include pixels that lie
// between them: clips 0,0,10,10 and 20,20,30,30 give 0,0,30,30. Painting must still go through the
// clip list. A clipped context with an empty list yields an empty box, and nothing is drawn.
IRect Visible(const Dc& d) {
  IRect all{0, 0, d.image.width(), d.image.height()};
  if (!d.s.clipped) return all;
  IRect box{0, 0, 0, 0};
  bool first = true;
  for (const IRect& c : d.s.clip) {
    if (first) {
      box = c;
      first = false;
    } else {
      box = IRect{std::min(box.l, c.l), std::min(box.t, c.t), std::max(box.r, c.r),
                  std::max(box.b, c.b)};
    }
  }
  return raster::Intersect(all, box);
}

struct PenInfo {
  bool none;
  raster::Pen pen;
  Color color;
};

// A pen handle that names no object is treated like the null pen, so callers need only test `none`
// before using the rest.
PenInfo PenOf(const Dc& d) {
  const GdiEntry* e = FindObject(d.s.pen);
  if (e == nullptr || e->pen.style == PEN_STYLE_NULL) return PenInfo{true, {}, 0};
  // Pens wider than this are surely a mistake (or hostile metafile data).
  constexpr int kWidestPen = 512;
  // The limits apply after mapping, so they are in device pixels: a logical width of 0, or one
  // that scales down to 0, still draws one pixel wide.
  int width = std::clamp(MapWidth(d, e->pen.width), 1, kWidestPen);
  // Styled pens wider than one pixel are drawn solid.
  int style = width > 1 ? static_cast<int>(PEN_STYLE_SOLID) : e->pen.style;
  return PenInfo{false, raster::Pen{width, style}, e->pen.color};
}

// Returns a pointer into the handle table's entry, not a copy. nullptr covers both a missing
// object and the null brush, and callers take it as leaving the inside unpainted.
const BrushObject* BrushOf(const Dc& d) {
  const GdiEntry* e = FindObject(d.s.brush);
  if (e == nullptr || e->brush.style == BRUSH_STYLE_NULL) return nullptr;
  return &e->brush;
}

// The raster operation is a parameter because PatBlt and FillRectWith use their own instead of the
// context's. A hatch of -1 stands for a solid brush.
raster::Paint BrushPaint(const Dc& d, const BrushObject& b, int rop2) {
  raster::Paint p;
  p.fg = ToRgb(b.color);
  p.bg = ToRgb(d.s.bkColor);
  p.opaque = d.s.bkMode == BK_OPAQUE;
  p.hatch = b.style == BRUSH_STYLE_HATCHED ? b.hatch : -1;
  p.rop2 = rop2;
  return p;
}

// `all` backs the clip pointer when the context is unclipped, so it has to live until Apply
// returns. The noted area is cut to the visible box, which can be larger than what is painted but
// covers it.
void ApplyMask(Dc& d, const Mask& m, const raster::Paint& p) {
  IRect all;
  size_t n = 0;
  const IRect* clip = ClipList(d, &all, &n);
  NoteDrawn(d, raster::Intersect(m.Area(), Visible(d)));
  raster::Apply(d.image, m, clip, n, p);
}

void PaintFill(Dc& d, const Mask& m) {
  if (const BrushObject* b = BrushOf(d)) ApplyMask(d, m, BrushPaint(d, *b, d.s.rop));
}

raster::Paint PenPaint(const Dc& d, Color color) {
  raster::Paint p;
  p.fg = ToRgb(color);
  p.bg = ToRgb(d.s.bkColor);
  p.opaque = d.s.bkMode == BK_OPAQUE;
  p.rop2 = d.s.rop;
  return p;
}

void PaintPen(Dc& d, const Mask& m, Color color) {
  ApplyMask(d, m, PenPaint(d, color));
}

// Paints into the context's image inside its clip and `bounds`, without a mask.
void MakePainter(std::optional<raster::Painter>& out, Dc& d, const IRect& bounds,
                 const raster::Paint& p) {
  IRect all;
  size_t n = 0;
  const IRect* clip = ClipList(d, &all, &n);
  // The damage is noted once here for the whole bounds, so the span and pixel loops that use the
  // painter need not report anything themselves.
  NoteDrawn(d, raster::Intersect(bounds, Visible(d)));
  out.emplace(d.image, clip, n, bounds, p);
}

// Decides whether a figure may skip the outline mask. The width tested is the mapped one, so a
// wide logical pen that scales down to one pixel qualifies too.
bool SimplePen(const PenInfo& pen) {
  return !pen.none && pen.pen.width == 1 && pen.pen.style == PEN_STYLE_SOLID;
}

// Sorts the corners after mapping, because a mapping may flip an axis or the caller may swap them:
// corners that map to 10,50 and 30,20 give the box 10,20,30,50. The right and bottom edges are
// exclusive.
IRect DeviceBox(const Dc& d, int l, int t, int r, int b) {
  IPoint p = MapPoint(d, l, t), q = MapPoint(d, r, b);
  return IRect{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

void TracePixels(Mask& m, const raster::PixelList& pixels, const raster::Pen& pen, int phase = 0) {
  raster::PenPath path(m, pen, phase);
  for (const auto& [x, y] : pixels)
    path.Pixel(x, y);
}

// Rectangles, rounded rectangles and ellipses.
void DrawSpanFigure(Dc& d, IRect box, int cw, int ch, bool ellipse) {
  if (box.Empty()) return;
  PenInfo pen = PenOf(d);
  // The margin of pen width plus one leaves room for a wide pen, whose ink reaches outside the
  // box.
  IRect area = raster::Intersect(raster::Inflate(box, pen.pen.width + 1), Visible(d));
  if (area.Empty()) return;
  if (pen.none) {
    // Without a pen the figure is one column and one row smaller.
    IRect small{box.l, box.t, box.r - 1, box.b - 1};
    const BrushObject* brush = BrushOf(d);
    if (small.Empty() || brush == nullptr) return;
    // An ellipse is built as a rounded rectangle whose corners take up the full size. The size
    // comes from the shrunken box: a 10 by 6 figure without a pen becomes a 9 by 5 ellipse with
    // corners of 9 and 5.
    raster::SpanShape shape(small, ellipse ? small.r - small.l : cw,
                            ellipse ? small.b - small.t : ch);
    std::optional<raster::Painter> fill;
    MakePainter(fill, d, area, BrushPaint(d, *brush, d.s.rop));
    for (int y = std::max(area.t, small.t); y < std::min(area.b, small.b); ++y) {
      int x0, x1;
      if (shape.Row(y, &x0, &x1)) fill->Ink(y, x0, x1);
    }
    return;
  }
  raster::SpanShape shape(box, ellipse ? box.r - box.l : cw, ellipse ? box.b - box.t : ch);
  if (SimplePen(pen)) {
    // Outline and inside are disjoint row by row, so each is painted as spans.
    std::optional<raster::Painter> line, fill;
    MakePainter(line, d, area, PenPaint(d, pen.color));
    if (line->Empty()) return;
    // `fill` stays empty when there is no brush, and the row loop tests it before painting the
    // inside.
    if (const BrushObject* brush = BrushOf(d))
      MakePainter(fill, d, area, BrushPaint(d, *brush, d.s.rop));
    const int top = std::max(area.t, box.t), bottom = std::min(area.b, box.b);
    shape.Prepare(top - 1, bottom + 1);  // each row is read with its neighbours
    for (int y = top; y < bottom; ++y) {
      int x0, in0, in1, x1;
      if (!shape.OutlineRow(y, &x0, &in0, &in1, &x1)) continue;
      // A row without an inside, such as the top edge, is a single outline span. Otherwise a row
      // with x0=0, in0=1, in1=9, x1=10 inks 0 to 1 and 9 to 10 with the pen and 1 to 9 with the
      // brush, so no pixel is painted twice.
      if (in1 <= in0) {
        line->Ink(y, x0, x1);
        continue;
      }
      line->Ink(y, x0, in0);
      line->Ink(y, in1, x1);
      if (fill) fill->Ink(y, in0, in1);
    }
    return;
  }
  // All rows of the box are prepared, not just the visible ones, because Boundary gives the
  // outline of the whole shape and clipping comes later through the mask.
  shape.Prepare(box.t, box.b);
  raster::PixelList outline = shape.Boundary();
  // Dashes depend on the order in which pixels are visited, so the outline is sorted to run around
  // the centre. A solid pen gives the same mask in whatever order.
  if (pen.pen.style != PEN_STYLE_SOLID) {
    raster::SortByAngle(outline, shape.CenterX2(), shape.CenterY2(), 0.0);
  }
  Mask line(area);
  TracePixels(line, outline, pen.pen);
  if (BrushOf(d) != nullptr) {
    Mask fill(area);
    shape.Fill(fill);
    // Removing the outline from the fill keeps a pixel from being painted by both brush and pen.
    // With an operation that depends on the destination, such as XOR, the second visit would
    // combine with the first.
    fill.Subtract(line);
    PaintFill(d, fill);
  }
  PaintPen(d, line, pen.color);
}

enum class ArcKind { Arc, Pie, Chord };

// Works on the full ellipse first and then keeps the part between two rays from its centre, which
// pass through the mapped points x1,y1 and x2,y2. Only the directions of those points matter; p1
// and p2 are where the rays meet the ellipse.
void DrawArcFigure(Dc& d, ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2,
                   int y2) {
  IRect box = DeviceBox(d, l, t, r, b);
  if (box.Empty()) return;
  PenInfo pen = PenOf(d);
  // Filled kinds lose a column and a row without a pen, as in DrawSpanFigure. That can empty a box
  // one pixel wide or high, hence the second test.
  if (kind != ArcKind::Arc && pen.none) box = IRect{box.l, box.t, box.r - 1, box.b - 1};
  if (box.Empty()) return;
  raster::SpanShape shape(box, box.r - box.l, box.b - box.t);
  shape.Prepare(box.t, box.b);  // the boundary and the fill read every row
  int cx2 = shape.CenterX2(), cy2 = shape.CenterY2();
  IPoint s = MapPoint(d, x1, y1), e = MapPoint(d, x2, y2);
  // The ray directions are doubled like the centre, so a centre that falls between two pixels
  // needs no fractions. The long long type keeps the doubling from overflowing int.
  long long sx = 2LL * s.x - cx2, sy = 2LL * s.y - cy2;
  long long ex = 2LL * e.x - cx2, ey = 2LL * e.y - cy2;
  // A point exactly on the centre has no direction and would make onEllipse divide by zero, so
  // that ray is taken to point right.
  if (sx == 0 && sy == 0) sx = 1;
  if (ex == 0 && ey == 0) ex = 1;
  auto inSweep = [&](int x, int y) {
    return raster::InSweep(sx, sy, ex, ey, 2LL * x - cx2, 2LL * y - cy2);
  };
  // Where a ray from the centre meets the ellipse through the outer pixels' centres.
  // (In doubled units, like the centre and the ray directions.)
  double a = std::max(1, box.r - box.l - 1), bb = std::max(1, box.b - box.t - 1);
  // Scales the direction until it lands on the ellipse. For an 11 by 11 box at 0,0 the doubled
  // centre is 10 and a is 10; the ray 4,0 gives k = 2.5 and the point (10 + 10) / 2 = 10, the last
  // column, with y at 5. Flooring after adding a half rounds negative coordinates the same way as
  // positive ones. The minimum of 1 for a and bb avoids dividing by zero in a box one pixel
  // across.
  auto onEllipse = [&](long long dx, long long dy) {
    double k = 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / bb) * (dy / bb));
    return IPoint{static_cast<int>(std::floor((cx2 + k * dx) / 2.0 + 0.5)),
                  static_cast<int>(std::floor((cy2 + k * dy) / 2.0 + 0.5))};
  };
  IPoint p1 = onEllipse(sx, sy), p2 = onEllipse(ex, ey);
  IRect area = raster::Intersect(raster::Inflate(box, pen.pen.width + 1), Visible(d));
  if (area.Empty()) return;

  raster::PixelList arc;
  for (const auto& p : shape.Boundary()) {
    if (inSweep(p.first, p.second)) arc.push_back(p);
  }
  // For a styled pen the pixels are ordered beginning at the start ray, so the dashes run from
  // there. The y is negated because device y grows downward while atan2 takes it as growing
  // upward.
  if (pen.pen.style != PEN_STYLE_SOLID) {
    raster::SortByAngle(arc, cx2, cy2,
                        std::atan2(-static_cast<double>(sy), static_cast<double>(sx)));
  }
  Mask line(area);
  if (!pen.none) {
    raster::PenPath path(line, pen.pen, 0);
    for (const auto& [x, y] : arc)
      path.Pixel(x, y);
    // The straight edges go through the same path as the arc, so a dash pattern carries on from
    // the arc's end along the edge to the centre and back to the arc's start.
    if (kind == ArcKind::Pie) {
      int cx = cx2 / 2, cy = cy2 / 2;
      raster::LinePixels(p2.x, p2.y, cx, cy, [&](int x, int y) { path.Pixel(x, y); });
      raster::LinePixels(cx, cy, p1.x, p1.y, [&](int x, int y) { path.Pixel(x, y); });
    } else if (kind == ArcKind::Chord) {
      raster::LinePixels(p2.x, p2.y, p1.x, p1.y, [&](int x, int y) { path.Pixel(x, y); });
    }
  }
  if (kind != ArcKind::Arc && BrushOf(d) != nullptr) {
    // The chord's inside is the side of the line p1-p2 that holds the arc's middle.
    auto side = [&](long long x, long long y) {
      // A cross product whose sign tells the side of the line from p1 to p2, with 0 on the line
      // itself. With p1 at 0,0 and p2 at 10,0, the point 5,3 gives 30 and the point 5,-3 gives
      // -30.
      return (p2.x - p1.x) * (y - p1.y) - (p2.y - p1.y) * (x - p1.x);
    };
    long long midSide = 0;
    if (!arc.empty()) {
      // A sorted copy is needed here because a solid pen leaves `arc` in boundary order, where the
      // middle element need not be the middle of the sweep.
      raster::PixelList sorted = arc;
      raster::SortByAngle(sorted, cx2, cy2,
                          std::atan2(-static_cast<double>(sy), static_cast<double>(sx)));
      const auto& m = sorted[sorted.size() / 2];
      midSide = side(m.first, m.second);
    }
    Mask fill(area);
    for (int y = area.t; y < area.b; ++y) {
      int x0, x1;
      if (!shape.Row(y, &x0, &x1)) continue;
      // The columns are cut to the area before the test, so the sweep or side check runs only on
      // pixels that can be visible.
      for (int x = std::max(x0, area.l); x < std::min(x1, area.r); ++x) {
        bool in = kind == ArcKind::Pie ? inSweep(x, y)
                                       : (midSide >= 0 ? side(x, y) >= 0 : side(x, y) <= 0);
        if (in) fill.Set(x, y, raster::kInk);
      }
    }
    fill.Subtract(line);
    PaintFill(d, fill);
  }
  if (!pen.none) PaintPen(d, line, pen.color);
}

// Keeps the order and any duplicates, since TracePath gives repeated points a meaning of their
// own. The results are full ints, as mapping can leave the 16-bit range.
std::vector<std::pair<int, int>> DevicePoints(const Dc& d, const DevPoint* points, int count) {
  std::vector<std::pair<int, int>> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    IPoint p = MapPoint(d, points[i].x, points[i].y);
    out.emplace_back(p.x, p.y);
  }
  return out;
}

// Needs at least one point, because the first seeds the box. The far edges are exclusive: points
// 2,3 and 5,1 give 2,1,6,4.
IRect PointsBox(const std::vector<std::pair<int, int>>& pts) {
  IRect box{pts[0].first, pts[0].second, pts[0].first + 1, pts[0].second + 1};
  for (const auto& [x, y] : pts) {
    box = IRect{std::min(box.l, x), std::min(box.t, y), std::max(box.r, x + 1),
                std::max(box.b, y + 1)};
  }
  return box;
}

// One path through the points, each segment without its end point; a zero-length
// segment of a wide pen leaves the pen's square.
void TracePath(Mask& m, const std::vector<std::pair<int, int>>& pts, bool closed,
               const raster::Pen& pen, int* phase) {
  // The phase goes in and comes back out, which lets LineTo continue a dash pattern across
  // separate calls. Polygons and polylines pass a local that starts at 0 and leave the context's
  // own phase alone.
  raster::PenPath path(m, pen, *phase);
  size_t n = pts.size();
  // A closed path has one more segment, from the last point back to the first, which the modulo
  // below provides. An open path of n points has n - 1, so an empty list must not get here: the
  // subtraction would wrap around.
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    auto [x0, y0] = pts[i];
    auto [x1, y1] = pts[(i + 1) % n];
    if (x0 == x1 && y0 == y1) {
      if (pen.width > 1) path.Pixel(x0, y0);
      continue;
    }
    raster::LinePixels(x0, y0, x1, y1, [&](int x, int y) { path.Pixel(x, y); });
  }
  *phase = path.Phase();
}

// The count comes first, then each point as x before y, unlike the fixed records here, which list
// their arguments last to first. The casts keep the 16-bit pattern of negative values: -1 is
// stored as 0xFFFF.
std::vector<uint16_t> PointParams(const DevPoint* points, int16_t count) {
  std::vector<uint16_t> p;
  p.push_back(static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    p.push_back(static_cast<uint16_t>(points[i].x));
    p.push_back(static_cast<uint16_t>(points[i].y));
  }
  return p;
}

// With `allPixels` the hatch is dropped, so the operation reaches every pixel of the rectangle and
// not just those the pattern would ink.
void FillDeviceRect(Dc& d, IRect box, const raster::Paint& paint, bool allPixels) {
  IRect area = raster::Intersect(box, Visible(d));
  if (area.Empty()) return;
  raster::Paint p = paint;
  if (allPixels) p.hatch = -1;
  std::optional<raster::Painter> fill;
  MakePainter(fill, d, area, p);
  for (int y = area.t; y < area.b; ++y)
    fill->Ink(y, area.l, area.r);
}

// A context with vector output gets copy-mode drawing through `vector`, which
// gives whether it drew and sets the device area it covers; drawing it cannot show
// is noted by that area. Gives the context to rasterise into, or nullptr when there
// is nothing more to do.
template <class F>
Dc* Route(DcHandle dc, F&& vector) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return nullptr;
  // The callback must set the area even when it returns false, because NoteRasterArea then
  // receives it. When the target has a shadow, rasterising goes on even after the vector drawing
  // succeeded; without one, the call ends here either way.
  if (VectorTarget* v = VectorOf(*d)) {
    IRect area{0, 0, 0, 0};
    if (!vector(*d, &area)) NoteRasterArea(*d, area);
    if (!v->shadow) return nullptr;
  }
  return Drawable(dc);
}

// The same margin the raster paths add around a figure, so the area noted for vector output
// matches what they would touch.
int PenReach(const Dc& d) {
  return PenOf(d).pen.width + 1;
}

// Ray directions from the centre of `box` in doubled device units.
void Rays(const Dc& d, IRect box, int x1, int y1, int x2, int y2, int* r) {
  IPoint s = MapPoint(d, x1, y1), e = MapPoint(d, x2, y2);
  // The far edges are exclusive, hence the -1: a box from 0 to 10 covers pixels 0 to 9 and has the
  // doubled centre 9, meaning 4.5.
  const int cx2 = box.l + box.r - 1, cy2 = box.t + box.b - 1;
  r[0] = 2 * s.x - cx2;
  r[1] = 2 * s.y - cy2;
  r[2] = 2 * e.x - cx2;
  r[3] = 2 * e.y - cy2;
}

}  // namespace

// The position is kept in logical units and is updated on metafile contexts too, so the returned
// old position is right while recording.
DevPoint MoveTo(DcHandle dc, int16_t x, int16_t y) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return DevPoint{0, 0};
  DevPoint old = d->s.pos;
  d->s.pos = DevPoint{x, y};
  // A move starts a new path, so the dash pattern of a styled pen begins again.
  d->s.dashPhase = 0;
  if (MetaRecorder* r = RecorderOf(dc)) r->Add(META_MOVETO, {y, x});
  return old;
}

DevPoint CurrentPosition(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr ? d->s.pos : DevPoint{0, 0};
}

void LineTo(DcHandle dc, int16_t x, int16_t y) {
  Dc* d0 = FindDc(dc);
  if (d0 == nullptr) return;
  // The start is saved and the position moved before anything can return, so the position advances
  // even when the line is recorded, has no pen or lies outside the clip.
  DevPoint from = d0->s.pos;
  d0->s.pos = DevPoint{x, y};
  if (MetaRecorder* r = RecorderOf(dc)) {
    r->Add(META_LINETO, {y, x});
    return;
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    std::vector<std::pair<int, int>> ends = DevicePoints(v, &from, 1);
    IPoint to = MapPoint(v, x, y);
    ends.emplace_back(to.x, to.y);
    *area = raster::Inflate(PointsBox(ends), PenReach(v));
    // A null pen counts as drawn: there is nothing to show, so no raster area should be noted for
    // it.
    return PenOf(v).none || VectorPoly(v, ends, false);
  });
  if (d == nullptr) return;
  PenInfo pen = PenOf(*d);
  if (pen.none) return;
  std::vector<std::pair<int, int>> pts = DevicePoints(*d, &from, 1);
  IPoint to = MapPoint(*d, x, y);
  pts.emplace_back(to.x, to.y);
  IRect area = raster::Intersect(raster::Inflate(PointsBox(pts), pen.pen.width + 1), Visible(*d));
  if (SimplePen(pen)) {
    // A single segment visits each pixel once; a solid pen keeps the dash phase.
    if (area.Empty()) return;
    std::optional<raster::Painter> line;
    MakePainter(line, *d, area, PenPaint(*d, pen.color));
    if (line->Empty()) return;
    raster::LinePixels(pts[0].first, pts[0].second, pts[1].first, pts[1].second,
                       [&](int px, int py) { line->InkPixel(px, py); });
    return;
  }
  // The path is traced even when the visible area is empty, because that is what advances the dash
  // phase. Returning early would shift the dashes of the next line that can be seen.
  Mask m(area);
  TracePath(m, pts, false, pen.pen, &d->s.dashPhase);
  if (!area.Empty()) PaintPen(*d, m, pen.color);
}

void DrawRectangle(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  // The record keeps logical coordinates, listed from the last argument to the first. Nothing is
  // mapped or drawn while recording.
  if (MetaRecorder* r = RecorderOf(dc)) return r->Add(META_RECTANGLE, {bottom, right, top, left});
  if (Dc* d = Route(dc, [&](Dc& v, IRect* area) {
        IRect box = DeviceBox(v, left, top, right, bottom);
        *area = raster::Inflate(box, PenReach(v));
        return VectorSpanFigure(v, VectorFigure::Rectangle, box, 0, 0);
      }))
    DrawSpanFigure(*d, DeviceBox(*d, left, top, right, bottom), 0, 0, false);
}

void DrawEllipse(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (MetaRecorder* r = RecorderOf(dc)) return r->Add(META_ELLIPSE, {bottom, right, top, left});
  if (Dc* d = Route(dc, [&](Dc& v, IRect* area) {
        IRect box = DeviceBox(v, left, top, right, bottom);
        *area = raster::Inflate(box, PenReach(v));
        return VectorSpanFigure(v, VectorFigure::Ellipse, box, 0, 0);
      }))
    DrawSpanFigure(*d, DeviceBox(*d, left, top, right, bottom), 0, 0, true);
}

void DrawRoundRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   int16_t cornerWidth, int16_t cornerHeight) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    return r->Add(META_ROUNDRECT, {cornerHeight, cornerWidth, bottom, right, top, left});
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    IRect box = DeviceBox(v, left, top, right, bottom);
    *area = raster::Inflate(box, PenReach(v));
    // MapHeight is signed and turns negative when the y axis is flipped, so the corner height is
    // made positive: -8 becomes 8. MapWidth is unsigned already.
    return VectorSpanFigure(v, VectorFigure::RoundRect, box, MapWidth(v, cornerWidth),
                            std::abs(MapHeight(v, cornerHeight)));
  });
  if (d == nullptr) return;
  DrawSpanFigure(*d, DeviceBox(*d, left, top, right, bottom), MapWidth(*d, cornerWidth),
                 std::abs(MapHeight(*d, cornerHeight)), false);
}

void DrawArc(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
             int16_t y1, int16_t x2, int16_t y2) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    return r->Add(META_ARC, {y2, x2, y1, x1, bottom, right, top, left});
  }
  auto vector = [&](Dc& v, IRect* area) {
    IRect box = DeviceBox(v, left, top, right, bottom);
    *area = raster::Inflate(box, PenReach(v));
    int r[4];
    // Rays measures from the same box the vector figure gets, in the doubled units DrawArcFigure
    // also uses, so both outputs cut the ellipse in the same directions.
    Rays(v, box, x1, y1, x2, y2, r);
    return VectorArcFigure(v, VectorArc::Arc, box, r[0], r[1], r[2], r[3]);
  };
  if (Dc* d = Route(dc, vector))
    DrawArcFigure(*d, ArcKind::Arc, left, top, right, bottom, x1, y1, x2, y2);
}

void DrawPie(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
             int16_t y1, int16_t x2, int16_t y2) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    return r->Add(META_PIE, {y2, x2, y1, x1, bottom, right, top, left});
  }
  auto vector = [&](Dc& v, IRect* area) {
    IRect box = DeviceBox(v, left, top, right, bottom);
    *area = raster::Inflate(box, PenReach(v));
    int r[4];
    Rays(v, box, x1, y1, x2, y2, r);
    return VectorArcFigure(v, VectorArc::Pie, box, r[0], r[1], r[2], r[3]);
  };
  if (Dc* d = Route(dc, vector))
    DrawArcFigure(*d, ArcKind::Pie, left, top, right, bottom, x1, y1, x2, y2);
}

void DrawChord(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
               int16_t y1, int16_t x2, int16_t y2) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    return r->Add(META_CHORD, {y2, x2, y1, x1, bottom, right, top, left});
  }
  auto vector = [&](Dc& v, IRect* area) {
    IRect box = DeviceBox(v, left, top, right, bottom);
    *area = raster::Inflate(box, PenReach(v));
    int r[4];
    Rays(v, box, x1, y1, x2, y2, r);
    return VectorArcFigure(v, VectorArc::Chord, box, r[0], r[1], r[2], r[3]);
  };
  if (Dc* d = Route(dc, vector)) {
    DrawArcFigure(*d, ArcKind::Chord, left, top, right, bottom, x1, y1, x2, y2);
  }
}

void DrawPolygon(DcHandle dc, const DevPoint* points, int16_t count) {
  // Refusing counts below two, negative ones included, also guarantees that PointsBox finds a
  // first point and that TracePath has a segment.
  if (points == nullptr || count < 2) return;
  if (MetaRecorder* r = RecorderOf(dc)) return r->Add(META_POLYGON, PointParams(points, count));
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    auto pts = DevicePoints(v, points, count);
    *area = raster::Inflate(PointsBox(pts), PenReach(v));
    return VectorPoly(v, pts, true);
  });
  if (d == nullptr) return;
  auto pts = DevicePoints(*d, points, count);
  PenInfo pen = PenOf(*d);
  IRect area = raster::Intersect(raster::Inflate(PointsBox(pts), pen.pen.width + 1), Visible(*d));
  if (area.Empty()) return;
  // The outline mask is built before the fill so that it can be subtracted from it, but it is
  // painted last.
  Mask line(area);
  if (!pen.none) {
    int phase = 0;
    TracePath(line, pts, true, pen.pen, &phase);
  }
  if (BrushOf(*d) != nullptr) {
    Mask fill(area);
    raster::FillPolygon(fill, pts);
    fill.Subtract(line);
    PaintFill(*d, fill);
  }
  if (!pen.none) PaintPen(*d, line, pen.color);
}

void DrawPolyline(DcHandle dc, const DevPoint* points, int16_t count) {
  if (points == nullptr || count < 2) return;
  if (MetaRecorder* r = RecorderOf(dc)) return r->Add(META_POLYLINE, PointParams(points, count));
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    auto pts = DevicePoints(v, points, count);
    *area = raster::Inflate(PointsBox(pts), PenReach(v));
    // As in LineTo, a null pen counts as drawn, since a polyline has no inside to paint.
    return PenOf(v).none || VectorPoly(v, pts, false);
  });
  if (d == nullptr) return;
  PenInfo pen = PenOf(*d);
  if (pen.none) return;
  auto pts = DevicePoints(*d, points, count);
  IRect area = raster::Intersect(raster::Inflate(PointsBox(pts), pen.pen.width + 1), Visible(*d));
  if (area.Empty()) return;
  if (SimplePen(pen)) {
    // Segments may cross; painting a pixel twice only matters when the result
    // depends on what is there.
    std::optional<raster::Painter> direct;
    MakePainter(direct, *d, area, PenPaint(*d, pen.color));
    if (direct->Empty()) return;
    // With an operation such as XOR, inking a crossing twice would undo it. Those operations fall
    // through to the mask below, which holds a pixel once however many segments pass over it.
    if (direct->Idempotent()) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        raster::LinePixels(pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second,
                           [&](int px, int py) { direct->InkPixel(px, py); });
      }
      return;
    }
  }
  Mask line(area);
  int phase = 0;
  TracePath(line, pts, false, pen.pen, &phase);
  PaintPen(*d, line, pen.color);
}

void PatBlt(DcHandle dc, int16_t left, int16_t top, int16_t width, int16_t height, uint32_t rop3) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    // The 32-bit operation is stored as two 16-bit words, the low one first.
    return r->Add(META_PATBLT, {static_cast<int>(rop3 & 0xFFFF), static_cast<int>(rop3 >> 16),
                                height, width, top, left});
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    *area = DeviceBox(v, left, top, left + width, top + height);
    if (rop3 == ROP3_BLACKNESS || rop3 == ROP3_WHITENESS)
      return VectorFillRect(v, *area, false, rop3 == ROP3_BLACKNESS ? 0 : 0xFFFFFF, 0, 0, 0);
    // Vector output shows only results that do not depend on the pixels below, so other operations
    // return false and have their area noted. A null brush with pattern copy counts as drawn
    // because it paints nothing.
    if (rop3 != ROP3_PATCOPY) return false;
    const BrushObject* b = BrushOf(v);
    return b == nullptr || VectorFillRect(v, *area, true, 0, b->style, b->color, b->hatch);
  });
  if (d == nullptr) return;
  // This byte is the truth table of the operation, indexed by pattern (4), source (2) and
  // destination (1). Pattern copy has 0xF0: bits 4 and 5 are set, so the code is 4 + 8 = 12 and
  // rop2 is 13, the copy operation. Destination invert has 0x55, which gives code 5 and rop2 6,
  // the NOT operation.
  unsigned t = (rop3 >> 16) & 0xFF;
  // The equivalent binary operation with the source taken as 0 (no source here).
  int code = (t & 1) | (((t >> 1) & 1) << 1) | (((t >> 4) & 1) << 2) | (((t >> 5) & 1) << 3);
  // The upper four bits are the results with the pattern set, the lower four those with it clear.
  // If the halves are equal the pattern has no influence, so no brush is needed: 0x55 has 5 and 5,
  // 0xF0 has 15 and 0.
  bool usesPattern = (t >> 4) != (t & 0x0F);
  raster::Paint paint;
  paint.rop2 = code + 1;
  if (usesPattern) {
    const BrushObject* b = BrushOf(*d);
    if (b == nullptr) return;
    paint = BrushPaint(*d, *b, code + 1);
  }
  FillDeviceRect(*d, DeviceBox(*d, left, top, left + width, top + height), paint, !usesPattern);
}

void InvertRect(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    // Inversion is recorded as a pattern blit, which stores a width and height instead of the
    // right and bottom edges.
    return r->Add(META_PATBLT,
                  {static_cast<int>(ROP3_DSTINVERT & 0xFFFF),
                   static_cast<int>(ROP3_DSTINVERT >> 16), bottom - top, right - left, top, left});
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    *area = DeviceBox(v, left, top, right, bottom);
    // Inverting depends on what is already drawn, so vector output only gets the area noted.
    return false;
  });
  if (d == nullptr) return;
  raster::Paint paint;
  paint.rop2 = ROP2_NOT;
  FillDeviceRect(*d, DeviceBox(*d, left, top, right, bottom), paint, true);
}

void FillRectWith(DcHandle dc, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  GdiObject brush) {
  const GdiEntry* e = FindObject(brush);
  // FindObject also finds pens and fonts, so the kind has to be checked before the brush fields
  // mean anything.
  if (e == nullptr || e->kind != EntryKind::Brush) return;
  if (RecorderOf(dc) != nullptr) {
    // The pattern blit record uses whichever brush is selected, so the brush is selected around it
    // and the old one put back. Without the second call later figures in the recording would be
    // filled with the wrong brush.
    GdiObject old = SelectObject(dc, brush);
    PatBlt(dc, left, top, static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top),
           ROP3_PATCOPY);
    SelectObject(dc, old);
    return;
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    *area = DeviceBox(v, left, top, right, bottom);
    return VectorFillRect(v, *area, true, 0, e->brush.style, e->brush.color, e->brush.hatch);
  });
  if (d == nullptr || e->brush.style == BRUSH_STYLE_NULL) return;
  // Always copies, whatever raster operation the context has set. The hatch is kept because
  // `allPixels` is false.
  FillDeviceRect(*d, DeviceBox(*d, left, top, right, bottom),
                 BrushPaint(*d, e->brush, ROP2_COPYPEN), false);
}

void SetPixel(DcHandle dc, int16_t x, int16_t y, Color color) {
  if (MetaRecorder* r = RecorderOf(dc)) {
    return r->Add(META_SETPIXEL,
                  {static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), y, x});
  }
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    IPoint p = MapPoint(v, x, y);
    *area = IRect{p.x, p.y, p.x + 1, p.y + 1};
    return VectorFillRect(v, *area, false, ToRgb(color), 0, 0, 0);
  });
  if (d == nullptr) return;
  // Only the position is mapped, not a size, so one device pixel is set whatever the scale.
  IPoint p = MapPoint(*d, x, y);
  raster::Paint paint;
  paint.fg = ToRgb(color);
  FillDeviceRect(*d, IRect{p.x, p.y, p.x + 1, p.y + 1}, paint, true);
}

void BlitImage(DcHandle dc, const QImage* source, int sx, int sy, int sw, int sh, int dx, int dy,
               int dw, int dh, uint32_t rop3) {
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    *area = DeviceBox(v, dx, dy, dx + dw, dy + dh);
    constexpr uint32_t kSourceCopy = 0x00CC0020;
    // Only a plain source copy with a non-empty source extent can go out as an image; other
    // operations read the pattern or the destination and need pixels.
    return source != nullptr && rop3 == kSourceCopy && sw != 0 && sh != 0 &&
           VectorImage(v, *source, sx, sy, sw, sh, *area);
  });
  if (d == nullptr || dw == 0 || dh == 0) return;
  IRect box = DeviceBox(*d, dx, dy, dx + dw, dy + dh);
  // An empty box ends the call here, so the divisions by bw and bh below cannot be by zero.
  IRect area = raster::Intersect(box, Visible(*d));
  if (area.Empty()) return;
  const BrushObject* brush = BrushOf(*d);
  raster::Paint pat = brush != nullptr ? BrushPaint(*d, *brush, ROP2_COPYPEN) : raster::Paint{};
  NoteDrawn(*d, area);
  int bw = box.r - box.l, bh = box.b - box.t;
  // The clip rectangles are disjoint, so no pixel is visited twice. That matters because the
  // operation may read the destination it has just written.
  for (const IRect& c : ClipRects(*d)) {
    IRect part = raster::Intersect(area, c);
    for (int y = part.t; y < part.b; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(d->image.scanLine(y));
      for (int x = part.l; x < part.r; ++x) {
        uint32_t s = 0;
        if (source != nullptr) {
          // Nearest source pixel; a negative source extent mirrors.
          long long ix = sx + static_cast<long long>(x - box.l) * std::abs(sw) / bw;
          // Scales the offset inside the box to the source: with a source height of 4 and a box
          // height of 8, row 5 reads source row 5 * 4 / 8 = 2. The product is taken in long long
          // so that large extents do not overflow.
          long long iy = sy + static_cast<long long>(y - box.t) * std::abs(sh) / bh;
          // With sx = 10 and sw = -4, offsets 0 to 3 read columns 9 down to 6: the source lies
          // before sx and is read backwards.
          if (sw < 0) ix = sx - 1 - (ix - sx);
          if (sh < 0) iy = sy - 1 - (iy - sy);
          // Destination pixels whose source falls outside the image are left as they were.
          if (ix < 0 || iy < 0 || ix >= source->width() || iy >= source->height()) continue;
          s = reinterpret_cast<const uint32_t*>(source->constScanLine(static_cast<int>(iy)))[ix] &
              0xFFFFFF;
        }
        uint32_t p = pat.fg;
        if (pat.hatch >= 0 && !raster::HatchBit(pat.hatch, x, y)) p = pat.bg;
        // The operation works on the 24 colour bits alone, and the top byte is set again to keep
        // the pixel opaque.
        row[x] = 0xFF000000u | raster::Rop3(rop3, p, s, row[x] & 0xFFFFFF);
      }
    }
  }
}

void FloodFillDc(DcHandle dc, int x, int y, Color border) {
  // A flood fill reads what is drawn: it is always rasterised.
  Dc* d = Route(dc, [&](Dc& v, IRect* area) {
    *area = DcArea(v);
    return false;
  });
  if (d == nullptr || BrushOf(*d) == nullptr) return;
  IPoint start = MapPoint(*d, x, y);
  IRect area = Visible(*d);
  uint32_t stop = ToRgb(border);
  auto at = [&](int px, int py) {
    return reinterpret_cast<const uint32_t*>(d->image.constScanLine(py))[px] & 0xFFFFFF;
  };
  // The start must lie in the visible area before its pixel is read, since `at` does no range
  // check.
  if (start.x < area.l || start.y < area.t || start.x >= area.r || start.y >= area.b) return;
  if (at(start.x, start.y) == stop) return;
  // Everything 4-connected to the start that is not the border colour.
  Mask m(area);
  std::vector<std::pair<int, int>> todo{{start.x, start.y}};
  // Pixels are marked when they are put on the list, not when taken off, so none is queued twice
  // and the loop must end. Nothing is painted during the search, so the comparisons with the
  // border see the original colours.
  m.Set(start.x, start.y, raster::kInk);
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : step) {
      int nx = px + s[0], ny = py + s[1];
      // The area is one box around the clip, so the search can pass through gaps between clip
      // rectangles; PaintFill then paints only inside the clip.
      if (nx < area.l || ny < area.t || nx >= area.r || ny >= area.b) continue;
      if (m.At(nx, ny) != raster::kNone || at(nx, ny) == stop) continue;
      m.Set(nx, ny, raster::kInk);
      todo.emplace_back(nx, ny);
    }
  }
  PaintFill(*d, m);
}

void OffsetClip(DcHandle dc, int dx, int dy) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return;
  // While recording, only the record is added and the context's own clip stays as it is. The
  // offsets are logical and are mapped on playback.
  if (MetaRecorder* r = RecorderOf(dc)) return r->Add(META_OFFSETCLIPRGN, {dy, dx});
  if (!d->s.clipped) return;
  // Taking the difference of two mapped points cancels the origins and leaves the scaled offset.
  // If 0 maps to 100 and 5 maps to 110, the clip moves by 10 pixels, not 110.
  IPoint o = MapPoint(*d, 0, 0), p = MapPoint(*d, dx, dy);
  for (IRect& c : d->s.clip)
    c = IRect{c.l + p.x - o.x, c.t + p.y - o.y, c.r + p.x - o.x, c.b + p.y - o.y};
}
