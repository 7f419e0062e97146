// Connector geometry: reading a connector's template and points, building its
// drawable geometry (the outline polygon of a straight connector, the curve record of
// a curved one), its text box, and copying and freeing what it owns.
#include <algorithm>
#include <cstring>

#include "graphics/port.h"
#include "objects/connector_geometry.h"
#include "platform/narrow.h"

namespace {

// Line segments that stand for one rounded bend.
constexpr int32_t kBendSteps = 4;

bool IsCurve(int32_t shape) {
  return shape == SHAPE_CURVE_TOP || shape == SHAPE_CURVE_SIDE;
}

void FreeSlot(BlockNum connector, int16_t selector) {
  Handle h = static_cast<Handle>(GetBlockField(connector, selector));
  if (IsLiveHandle(h)) FreeHandle(h);
  SetBlockField(connector, selector, 0);
}

void FreeCurveRecord(Handle curve) {
  if (!IsLiveHandle(curve)) return;
  if (HandleSize(curve) >= sizeof(CurveRecord)) {
    const auto* r = static_cast<const CurveRecord*>(HandleAddress(curve));
    Handle dest = r->destArrow, source = r->srcArrow;
    if (IsLiveHandle(dest)) FreeHandle(dest);
    if (IsLiveHandle(source)) FreeHandle(source);
  }
  FreeHandle(curve);
}

// A polygon record of the points, with their bounds; 0 when memory ran out.
Handle MakePoly(const std::vector<Point>& points) {
  if (points.empty() || points.size() > static_cast<size_t>(POLY_MAX_VERTICES)) return 0;
  const uint32_t size = POLY_HEADER_SIZE + 4 * static_cast<uint32_t>(points.size());
  Handle h = AllocHandle(size);
  if (!h) return 0;
  auto* p = static_cast<PolyRecord*>(HandleAddress(h));
  p->size = static_cast<uint16_t>(size);
  Rect b = {points[0].v, points[0].h, points[0].v, points[0].h};
  for (size_t i = 0; i < points.size(); ++i) {
    p->points[i] = {points[i].h, points[i].v};
    b.top = std::min(b.top, points[i].v);
    b.left = std::min(b.left, points[i].h);
    b.bottom = std::max(b.bottom, points[i].v);
    b.right = std::max(b.right, points[i].h);
  }
  p->bounds = b;
  return h;
}

// The point at `distance` from `from` towards `to`.
ConnectorPoint Towards(ConnectorPoint from, ConnectorPoint to, Coord distance, Coord length) {
  if (length == 0) return from;
  return {static_cast<Coord>(from.x + (int64_t{to.x} - from.x) * distance / length),
          static_cast<Coord>(from.y + (int64_t{to.y} - from.y) * distance / length)};
}

// The line's path in drawing coordinates; with `radius` > 0 every interior bend is
// replaced by a curve tangent to both of its segments, beginning and ending at
// `radius` from the bend (at most half the shorter segment).
std::vector<Point> TracePath(const std::vector<ConnectorPoint>& line, Coord radius) {
  std::vector<Point> out;
  const size_t n = line.size();
  out.push_back(ToDrawingPoint(line[0]));
  for (size_t i = 1; i + 1 < n; ++i) {
    const ConnectorPoint a = line[i - 1], bend = line[i], c = line[i + 1];
    const Coord la = CoordLength(a.x - bend.x, a.y - bend.y);
    const Coord lc = CoordLength(c.x - bend.x, c.y - bend.y);
    const Coord d = std::min({radius, la / 2, lc / 2});
    if (d <= 0) {
      out.push_back(ToDrawingPoint(bend));
      continue;
    }
    const ConnectorPoint t1 = Towards(bend, a, d, la), t2 = Towards(bend, c, d, lc);
    // A quadratic curve with the bend as its control point is tangent to both
    // segments at t1 and t2.
    for (int32_t k = 0; k <= kBendSteps; ++k) {
      const int64_t u = kBendSteps - k, t = k, all = kBendSteps * kBendSteps;
      const int64_t x = (u * u * t1.x + 2 * u * t * bend.x + t * t * t2.x) / all;
      const int64_t y = (u * u * t1.y + 2 * u * t * bend.y + t * t * t2.y) / all;
      out.push_back(ToDrawingPoint({static_cast<Coord>(x), static_cast<Coord>(y)}));
    }
  }
  out.push_back(ToDrawingPoint(line[n - 1]));
  return out;
}

// The three lines of an arrowhead drawn from its base: to one corner, the tip, the
// other corner.
void AppendArrow(std::vector<Point>* out, const ConnectorArrow& a) {
  out->push_back(ToDrawingPoint(a.left));
  out->push_back(ToDrawingPoint(a.tip));
  out->push_back(ToDrawingPoint(a.right));
}

// The closed outline of a straight connector: forward along the path, the arrowhead
// at the destination, back along the path, the arrowhead at the source, back to the
// start.
std::vector<Point> StraightOutline(const ConnectorLayout& l, Coord radius) {
  const std::vector<Point> path = TracePath(l.line, radius);
  std::vector<Point> out(path);
  if (l.dest.present) {
    AppendArrow(&out, l.dest);
    out.push_back(path.back());
  }
  out.insert(out.end(), path.rbegin() + 1, path.rend());
  if (l.source.present) {
    AppendArrow(&out, l.source);
    out.push_back(path.front());
  }
  return out;
}

Handle ArrowPoly(const ConnectorArrow& a) {
  if (!a.present) return 0;
  const Point tip = ToDrawingPoint(a.tip);
  return MakePoly({tip, ToDrawingPoint(a.left), ToDrawingPoint(a.right), tip});
}

// The curve record with its arrowheads; 0 (nothing left allocated) on failure.
Handle MakeCurve(const ConnectorTemplate& tmpl, const ConnectorLayout& l, QuarterArc* arc) {
  *arc = CurveArc(tmpl.shape, ToDrawingPoint(l.line.front()), ToDrawingPoint(l.line.back()));
  Handle dest = ArrowPoly(l.dest), source = ArrowPoly(l.source);
  Handle curve = AllocHandle(sizeof(CurveRecord));
  if ((l.dest.present && !dest) || (l.source.present && !source) || !curve) {
    for (Handle h : {dest, source, curve})
      if (h) FreeHandle(h);
    return 0;
  }
  auto* r = static_cast<CurveRecord*>(HandleAddress(curve));
  *r = {};
  r->destArrow = dest;
  r->srcArrow = source;
  r->bounds = arc->bounds;
  r->startAngle = arc->startAngle;
  r->arcAngle = arc->arc;
  return curve;
}

// A text-box side from its ratio: arrowhead width x ratio / 64; a width of 0, which
// no ratio could be made from, counts as 1 point.
Coord TextSide(Coord arrowWidth, int32_t ratio) {
  const int64_t width = arrowWidth > 0 ? arrowWidth : CoordFromInt(1);
  const int64_t side = width * std::max(ratio, 0) / 64;
  return static_cast<Coord>(std::min<int64_t>(side, INT32_MAX));
}

// Centres the text box on `centre` (drawing coordinates): the view rectangle, and the
// destination moved by the text offset; then lays the text out.
void PlaceText(BlockNum connector, const ConnectorTemplate& tmpl, Point centre) {
  Handle text = static_cast<Handle>(GetBlockField(connector, SEL_TEXT));
  if (!IsLiveHandle(text) || HandleSize(text) < sizeof(TextRecord)) return;
  const int32_t w = CoordToInt(TextSide(tmpl.arrowWidth, GetBlockField(connector, SEL_SCALE_X)));
  const int32_t h = CoordToInt(TextSide(tmpl.arrowWidth, GetBlockField(connector, SEL_SCALE_Y)));
  Rect box = {Clamp16(centre.v - h / 2), Clamp16(centre.h - w / 2), Clamp16(centre.v - h / 2 + h),
              Clamp16(centre.h - w / 2 + w)};
  const int32_t dh = CoordToInt(tmpl.textDx), dv = CoordToInt(tmpl.textDy);
  auto* r = static_cast<TextRecord*>(HandleAddress(text));
  r->view = box;
  r->destination = {Clamp16(box.top + dv), Clamp16(box.left + dh), Clamp16(box.bottom + dv),
                    Clamp16(box.right + dh)};
  if (CurrentNodeHooks().layoutText) CurrentNodeHooks().layoutText(connector);
}

Point Middle(const Rect& r) {
  return {static_cast<int16_t>((r.top + r.bottom) / 2),
          static_cast<int16_t>((r.left + r.right) / 2)};
}

// The quarter of the arc's bounds in which the arc lies: the rectangle its ends span.
Rect ArcQuarterRect(Point start, Point end) {
  return {std::min(start.v, end.v), std::min(start.h, end.h), std::max(start.v, end.v),
          std::max(start.h, end.h)};
}

// Copies the handle in the copy's slot (which still holds the source's); 0 in the
// slot when that fails.
int16_t CopySlot(BlockNum copy, int16_t selector, Handle source) {
  SetBlockField(copy, selector, 0);
  if (!IsLiveHandle(source)) return 1;
  Handle h = source;
  if (CopyHandle(&h) != MEM_ERR_NONE || !h) return 0;
  SetBlockField(copy, selector, static_cast<int32_t>(h));
  return 1;
}

int16_t CopyCurve(BlockNum copy, Handle source) {
  if (!CopySlot(copy, SEL_GEOMETRY, source)) return 0;
  Handle curve = static_cast<Handle>(GetBlockField(copy, SEL_GEOMETRY));
  if (!curve || HandleSize(curve) < sizeof(CurveRecord)) return 1;
  auto* r = static_cast<CurveRecord*>(HandleAddress(curve));
  Handle arrows[2] = {r->destArrow, r->srcArrow};
  r->destArrow = r->srcArrow = 0;  // until they are the copy's own
  for (Handle& a : arrows) {
    if (!IsLiveHandle(a)) {
      a = 0;
      continue;
    }
    if (CopyHandle(&a) != MEM_ERR_NONE || !a) {
      a = 0;
      FreeCurveRecord(curve);  // frees the arrowhead copied before
      SetBlockField(copy, SEL_GEOMETRY, 0);
      return 0;
    }
    r = static_cast<CurveRecord*>(HandleAddress(curve));
    (&a == &arrows[0] ? r->destArrow : r->srcArrow) = a;
  }
  return 1;
}

}  // namespace

void ReadConnector(BlockNum connector, ConnectorTemplate* tmpl,
                   std::vector<ConnectorPoint>* points) {
  ReadBlockSlots(connector, SLOTS_6_27, tmpl);
  points->assign(1, ConnectorPoint{0, 0});
  Handle bends = static_cast<Handle>(GetBlockField(connector, SEL_GEOMETRY2));
  if (!IsCurve(tmpl->shape) && IsLiveHandle(bends)) {
    const size_t count = HandleSize(bends) / sizeof(ConnectorPoint);
    const auto* p = static_cast<const ConnectorPoint*>(HandleAddress(bends));
    points->insert(points->end(), p, p + count);
  }
  points->push_back({0, 0});
}

void FreeConnectorGeometry(BlockNum connector) {
  const int32_t shape = GetBlockField(connector, SEL_SHAPE);
  if (shape == SHAPE_STRAIGHT) {
    FreeSlot(connector, SEL_GEOMETRY);
  } else if (IsCurve(shape)) {
    FreeCurveRecord(static_cast<Handle>(GetBlockField(connector, SEL_GEOMETRY)));
    SetBlockField(connector, SEL_GEOMETRY, 0);
  } else {
    SetBlockField(connector, SEL_GEOMETRY, 0);  // not a handle of a connector's shape
    SetBlockField(connector, SEL_GEOMETRY2, 0);
    return;
  }
  FreeSlot(connector, SEL_GEOMETRY2);
}

int16_t BuildConnectorGeometry(const ConnectorTemplate& tmpl, BlockNum connector, int16_t count,
                               const ConnectorPoint* points) {
  // Whatever geometry the block still holds goes first (it may be of another shape).
  FreeConnectorGeometry(connector);
  const ConnectorLayout l = LayoutConnector(tmpl, points ? count : 0, points);
  ConnectorTemplate written = tmpl;
  written.attributes.kind = KIND_CONNECTOR;

  Handle geometry = 0, bends = 0;
  Point textCentre;
  if (l.curved) {
    QuarterArc arc;
    geometry = MakeCurve(tmpl, l, &arc);
    if (!geometry) return 0;
    textCentre =
        Middle(ArcQuarterRect(ToDrawingPoint(l.line.front()), ToDrawingPoint(l.line.back())));
  } else {
    const bool rounded = (tmpl.curvature & CURVATURE_ROUNDED) != 0 && l.line.size() > 2;
    const Coord radius = rounded ? (tmpl.curvature & CURVATURE_MASK) : 0;
    std::vector<Point> outline = StraightOutline(l, radius);
    // Rounding multiplies the vertices; a path too long for one polygon keeps its
    // bends sharp.
    if (outline.size() > static_cast<size_t>(POLY_MAX_VERTICES)) outline = StraightOutline(l, 0);
    geometry = MakePoly(outline);
    if (!geometry) return 0;
    if (l.line.size() > 2) {
      const size_t inner = l.line.size() - 2;
      bends = AllocHandle(static_cast<uint32_t>(inner * sizeof(ConnectorPoint)));
      if (!bends) {
        FreeHandle(geometry);
        return 0;
      }
      std::memcpy(HandleAddress(bends), l.line.data() + 1, inner * sizeof(ConnectorPoint));
    }
    textCentre = Middle(static_cast<const PolyRecord*>(HandleAddress(geometry))->bounds);
  }
  WriteBlockSlots(connector, SLOTS_6_27, &written);
  SetBlockField(connector, SEL_GEOMETRY, static_cast<int32_t>(geometry));
  SetBlockField(connector, SEL_GEOMETRY2, static_cast<int32_t>(bends));
  PlaceText(connector, written, textCentre);
  return 1;
}

std::vector<Point> ConnectorPathPoints(BlockNum connector) {
  if (GetBlockField(connector, SEL_KIND) != KIND_CONNECTOR) return {};
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &tmpl, &points);
  const ConnectorLayout l =
      LayoutConnector(tmpl, static_cast<int16_t>(points.size()), points.data());
  std::vector<Point> out;
  if (!l.curved) {
    for (const ConnectorPoint& p : l.points)
      out.push_back(ToDrawingPoint(p));
    return out;
  }
  const Point start = ToDrawingPoint(l.points.front()), end = ToDrawingPoint(l.points.back());
  const QuarterArc arc =
      CurveArc(tmpl.shape, ToDrawingPoint(l.line.front()), ToDrawingPoint(l.line.back()));
  Point middle = EllipseAt(arc.bounds, arc.startAngle + arc.arc / 2);
  if (arc.arc == 0)
    middle = {static_cast<int16_t>((start.v + end.v) / 2),
              static_cast<int16_t>((start.h + end.h) / 2)};
  return {start, middle, end};
}

int16_t CopyConnectorResources(BlockNum source, BlockNum copy) {
  // The copy holds the source's handles until it has its own: take them out first,
  // so that a failure part way leaves nothing that releasing the copy would free
  // from under the source.
  const Handle geometry = static_cast<Handle>(GetBlockField(source, SEL_GEOMETRY));
  const Handle bends = static_cast<Handle>(GetBlockField(source, SEL_GEOMETRY2));
  SetBlockField(copy, SEL_GEOMETRY, 0);
  SetBlockField(copy, SEL_GEOMETRY2, 0);
  // The text and data are copied as for nodes, which clears slots 18 and 19 (a
  // node's subpage and port): a connector keeps its own.
  const int32_t slot18 = GetBlockField(source, SEL_COARSE_SUBPAGE);
  const int32_t slot19 = GetBlockField(source, SEL_ARROWS);
  const int16_t copied = CopyNodeResources(source, copy);
  SetBlockField(copy, SEL_COARSE_SUBPAGE, slot18);
  SetBlockField(copy, SEL_ARROWS, slot19);
  if (!copied) return 0;
  const int32_t shape = GetBlockField(source, SEL_SHAPE);
  if (IsCurve(shape)) return CopyCurve(copy, geometry);
  if (shape != SHAPE_STRAIGHT) return 1;
  return CopySlot(copy, SEL_GEOMETRY, geometry) && CopySlot(copy, SEL_GEOMETRY2, bends);
}

// ConnectorTextRatio is defined with the connector settings that the file format
// checks with it (files/format_records.cpp).
