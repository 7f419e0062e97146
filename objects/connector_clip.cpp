// A connector's path before anything is allocated: its ends on the outlines of the
// objects they belong to, a curve's corner, and the arrowheads.
#include <algorithm>
#include <cstdlib>

#include "graphics/port.h"
#include "objects/connector_geometry.h"
#include "platform/narrow.h"

namespace {

using Wide = __int128;

int32_t Sign(int64_t v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

Coord Saturate(int64_t v) {
  return static_cast<Coord>(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX));
}

// The ray (dx, dy) from the centre of a w x h rectangle meets its edge here (relative).
ConnectorPoint ClipRect(Coord dx, Coord dy, Coord w, Coord h) {
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const int64_t hw = w / 2, hh = h / 2;
  if (dy != 0 && static_cast<Wide>(ady) * w >= static_cast<Wide>(adx) * h)
    return {Saturate(hh * dx / ady), static_cast<Coord>(Sign(dy) * hh)};
  if (dx != 0) return {static_cast<Coord>(Sign(dx) * hw), Saturate(hw * dy / adx)};
  return {0, 0};
}

// The point of the w x h ellipse in the direction (dx, dy) (relative): its parameter
// angle from tan t = (dy / dx) * (w / h).
ConnectorPoint ClipEllipse(Coord dx, Coord dy, Coord w, Coord h) {
  if (dx == 0 && dy == 0) return {0, 0};
  if (dx == 0) return {0, static_cast<Coord>(Sign(dy) * (h / 2))};
  const Wide num = static_cast<Wide>(std::llabs(dy)) * w;
  const Wide den = static_cast<Wide>(std::llabs(dx)) * h;
  Fixed tangent = FIXED_INFINITY;
  if (den != 0) {
    Wide t = (num << 16) / den;
    tangent = t >= FIXED_INFINITY ? FIXED_INFINITY : static_cast<Fixed>(t);
  }
  const int32_t angle = AtanDeg(tangent);
  return {Sign(dx) * FixedMul(w / 2, CosDeg(angle)), Sign(dy) * FixedMul(h / 2, SinDeg(angle))};
}

// Among the crossings of the segment from `from` to `to` with the polygon's edges,
// the one nearest to `from`; false when there is none. An edge counts when the
// crossing lies on it within 1/512 of its length at either end.
bool ClipPolygon(BlockNum object, ConnectorPoint from, ConnectorPoint to, ConnectorPoint* hit) {
  Handle array = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY2));
  if (!IsLiveHandle(array)) return false;
  const int32_t count = static_cast<int32_t>(HandleSize(array) / sizeof(NodeVertex));
  if (count < 2) return false;
  const auto* v = static_cast<const NodeVertex*>(HandleAddress(array));
  const Wide rx = Wide{to.x} - from.x, ry = Wide{to.y} - from.y;
  bool found = false;
  Wide bestNum = 0, bestDen = 1;
  for (int32_t i = 0; i + 1 < count; ++i) {
    const Wide ex = Wide{v[i + 1].x} - v[i].x, ey = Wide{v[i + 1].y} - v[i].y;
    const Wide wx = Wide{v[i].x} - from.x, wy = Wide{v[i].y} - from.y;
    Wide den = rx * ey - ry * ex;
    if (den == 0) continue;         // parallel
    Wide tNum = wx * ey - wy * ex;  // along the segment
    Wide sNum = wx * ry - wy * rx;  // along the edge
    if (den < 0) den = -den, tNum = -tNum, sNum = -sNum;
    if (tNum < 0 || tNum > den) continue;
    if (sNum * 512 < -den || sNum * 512 > den * 513) continue;
    if (!found || tNum * bestDen < bestNum * den) {
      found = true;
      bestNum = tNum;
      bestDen = den;
    }
  }
  if (!found) return false;
  hit->x = Saturate(static_cast<int64_t>(from.x + rx * bestNum / bestDen));
  hit->y = Saturate(static_cast<int64_t>(from.y + ry * bestNum / bestDen));
  return true;
}

}  // namespace

int16_t ToDrawing(Coord c) {
  return Clamp16(CoordToInt(c));
}

Point ToDrawingPoint(const ConnectorPoint& p) {
  return {ToDrawing(p.y), ToDrawing(p.x)};
}

Coord CoordLength(Coord dx, Coord dy) {
  const uint64_t sq =
      static_cast<uint64_t>(int64_t{dx} * dx) + static_cast<uint64_t>(int64_t{dy} * dy);
  if (sq == 0) return 0;
  // Newton's method from above: the root of a 64-bit value is below 2^32.
  uint64_t x = uint64_t{1} << 32, y = (x + sq / x) / 2;
  while (y < x) {
    x = y;
    y = (x + sq / x) / 2;
  }
  return static_cast<Coord>(std::min<uint64_t>(x, INT32_MAX));
}

bool SamePoint(const ConnectorPoint& a, const ConnectorPoint& b) {
  return std::llabs(int64_t{a.x} - b.x) < kNoOffset && std::llabs(int64_t{a.y} - b.y) < kNoOffset;
}

ConnectorPoint EndCentre(BlockNum object) {
  if (GetBlockField(object, SEL_KIND) == KIND_PAGE) return {0, 0};
  return {GetBlockField(object, SEL_CENTER_X), GetBlockField(object, SEL_CENTER_Y)};
}

ConnectorPoint ClipToOutline(BlockNum object, ConnectorPoint centre, ConnectorPoint toward) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_NODE && kind != KIND_REGION) return centre;
  const Coord dx = Saturate(int64_t{toward.x} - centre.x);
  const Coord dy = Saturate(int64_t{toward.y} - centre.y);
  const Coord w = std::max(0, GetBlockField(object, SEL_WIDTH));
  const Coord h = std::max(0, GetBlockField(object, SEL_HEIGHT));
  ConnectorPoint offset;
  switch (GetBlockField(object, SEL_SHAPE)) {
    case SHAPE_BOX:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_PICTURE:
      offset = ClipRect(dx, dy, w, h);
      break;
    case SHAPE_ELLIPSE:
    case SHAPE_WEDGE:
      offset = ClipEllipse(dx, dy, w, h);
      break;
    case SHAPE_POLYGON: {
      ConnectorPoint hit;
      return ClipPolygon(object, toward, centre, &hit) ? hit : centre;
    }
    default:
      return centre;
  }
  return {Saturate(int64_t{centre.x} + offset.x), Saturate(int64_t{centre.y} + offset.y)};
}

ConnectorPoint CurveCorner(int32_t shape, ConnectorPoint start, ConnectorPoint end) {
  const Coord onePoint = CoordFromInt(1);
  ConnectorPoint corner;
  if (shape == SHAPE_CURVE_TOP) {
    corner = {start.x, end.y};
    if (corner.x == end.x) corner.x -= onePoint;
    if (corner.y == start.y) corner.y -= onePoint;
  } else {
    corner = {end.x, start.y};
    if (corner.x == start.x) corner.x -= onePoint;
    if (corner.y == end.y) corner.y -= onePoint;
  }
  return corner;
}

ConnectorArrow MakeArrow(const ConnectorPoint* points, int16_t count, bool atDest, Coord length,
                         Coord halfWidth) {
  ConnectorArrow a;
  a.present = true;
  const int16_t tipAt = atDest ? static_cast<int16_t>(count - 1) : 0;
  const int16_t step = atDest ? -1 : 1;
  a.tip = points[tipAt];
  // The nearest point that differs from the tip; equal ones are passed over while
  // others remain beyond them.
  int16_t j = static_cast<int16_t>(tipAt + step);
  while (j + step >= 0 && j + step < count && SamePoint(points[j], a.tip))
    j = static_cast<int16_t>(j + step);
  const ConnectorPoint& n = points[j];
  const int64_t dx = int64_t{n.x} - a.tip.x, dy = int64_t{n.y} - a.tip.y;
  Fixed ux = 0, uy = 0;  // the unit vector from the tip towards the neighbour
  if (std::llabs(dx) < kNoOffset && std::llabs(dy) < kNoOffset) {
    // No direction: the arrowhead shrinks to its tip.
  } else if (std::llabs(dx) < kNoOffset) {
    uy = Sign(dy) * FIXED_ONE;
  } else if (std::llabs(dy) < kNoOffset) {
    ux = Sign(dx) * FIXED_ONE;
  } else {
    const int32_t angle = AtanDeg(FixedDiv(Saturate(std::llabs(dy)), Saturate(std::llabs(dx))));
    ux = Sign(dx) * CosDeg(angle);
    uy = Sign(dy) * SinDeg(angle);
  }
  a.base = {Saturate(int64_t{a.tip.x} + FixedMul(length, ux)),
            Saturate(int64_t{a.tip.y} + FixedMul(length, uy))};
  // p is u turned by 90 degrees.
  const Coord px = FixedMul(halfWidth, -uy), py = FixedMul(halfWidth, ux);
  a.left = {Saturate(int64_t{a.base.x} + px), Saturate(int64_t{a.base.y} + py)};
  a.right = {Saturate(int64_t{a.base.x} - px), Saturate(int64_t{a.base.y} - py)};
  return a;
}

ConnectorLayout LayoutConnector(const ConnectorTemplate& tmpl, int16_t count,
                                const ConnectorPoint* points) {
  ConnectorLayout l;
  const ConnectorPoint start = EndCentre(tmpl.sourceEnd), end = EndCentre(tmpl.destEnd);
  l.curved = tmpl.shape == SHAPE_CURVE_TOP || tmpl.shape == SHAPE_CURVE_SIDE;
  if (l.curved) {
    // Ends on one horizontal or vertical line make a straight piece, whose ends are
    // clipped along it; otherwise the curve leaves and reaches the ends through the
    // corner.
    const bool straight =
        ToDrawing(start.x) == ToDrawing(end.x) || ToDrawing(start.y) == ToDrawing(end.y);
    if (straight)
      l.points = {start, end};
    else
      l.points = {start, CurveCorner(tmpl.shape, start, end), end};
  } else {
    l.points.assign(points, points + std::max<int16_t>(count, 2));
    if (count < 2) l.points.resize(2);
    l.points.front() = start;
    l.points.back() = end;
  }
  const size_t n = l.points.size();
  const ConnectorPoint first = l.points[0], last = l.points[n - 1];
  l.points[0] = ClipToOutline(tmpl.sourceEnd, first, l.points[1]);
  l.points[n - 1] = ClipToOutline(tmpl.destEnd, last, l.points[n - 2]);

  const int16_t m = static_cast<int16_t>(n);
  if (tmpl.arrows == ARROWS_DEST || tmpl.arrows == ARROWS_BOTH)
    l.dest = MakeArrow(l.points.data(), m, true, tmpl.arrowLength, tmpl.arrowWidth);
  if (tmpl.arrows == ARROWS_SOURCE || tmpl.arrows == ARROWS_BOTH)
    l.source = MakeArrow(l.points.data(), m, false, tmpl.arrowLength, tmpl.arrowWidth);
  l.line = l.points;
  if (l.dest.present) l.line[n - 1] = l.dest.base;
  if (l.source.present) l.line[0] = l.source.base;
  return l;
}
