// Hit testing: which object of a page lies under a point, and the handle points
// of an object that both the selection marks and the scoring use.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "edit/edit.h"  // IsGroupMember
#include "editor/state.h"
#include "graphics/port.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/narrow.h"
#include "render/render.h"
#include "render/walk.h"

namespace {

constexpr int32_t kNoScore = INT32_MAX;
constexpr int16_t kPageBand = 5;  // a page is hit only this close to its border

struct Candidate {
  BlockNum object;
  int32_t kind;
};

Rect Grown(const Rect& r, int16_t by) {
  return {Clamp16(r.top - by), Clamp16(r.left - by), Clamp16(r.bottom + by), Clamp16(r.right + by)};
}

// Halves round toward minus infinity.
int16_t Middle(int32_t a, int32_t b) {
  return Clamp16((a + b) >> 1);
}

// Each point followed by the midpoint of the edge to the next one.
void AddWithMidpoints(const std::vector<Point>& corners, HandleTable* table) {
  table->points.clear();
  table->points.reserve(corners.empty() ? 0 : 2 * corners.size() - 1);
  for (size_t i = 0; i < corners.size(); ++i) {
    table->points.push_back(corners[i]);
    if (i + 1 < corners.size())
      table->points.push_back(
          {Middle(corners[i].v, corners[i + 1].v), Middle(corners[i].h, corners[i + 1].h)});
  }
}

// The closed vertex list of a polygon: its vertex array, else its outline.
std::vector<Point> PolygonCorners(BlockNum object) {
  std::vector<Point> corners;
  Handle array = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY2));
  if (IsLiveHandle(array)) {
    const auto* v = static_cast<const NodeVertex*>(HandleAddress(array));
    const uint32_t n = HandleSize(array) / sizeof(NodeVertex);
    for (uint32_t i = 0; i < n; ++i)
      corners.push_back({Clamp16(CoordToInt(v[i].y)), Clamp16(CoordToInt(v[i].x))});
    return corners;
  }
  Handle outline = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
  if (!IsLiveHandle(outline) || HandleSize(outline) < POLY_HEADER_SIZE) return corners;
  const auto* poly = static_cast<const PolyRecord*>(HandleAddress(outline));
  const int32_t n =
      std::min<int32_t>(PolyVertexCount(poly), (HandleSize(outline) - POLY_HEADER_SIZE) / 4);
  for (int32_t i = 0; i < n; ++i)
    corners.push_back({poly->points[i].y, poly->points[i].x});
  return corners;
}

const CurveRecord* CurveOf(BlockNum object) {
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(CurveRecord)) return nullptr;
  return static_cast<const CurveRecord*>(HandleAddress(h));
}

// The vertices of a connector's outline polygon, forward and back again.
std::vector<Point> OutlinePoints(BlockNum object) {
  std::vector<Point> points;
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
  if (!IsLiveHandle(h) || HandleSize(h) < POLY_HEADER_SIZE) return points;
  const auto* poly = static_cast<const PolyRecord*>(HandleAddress(h));
  const int32_t n =
      std::min<int32_t>(PolyVertexCount(poly), (HandleSize(h) - POLY_HEADER_SIZE) / 4);
  for (int32_t i = 0; i < n; ++i)
    points.push_back({poly->points[i].y, poly->points[i].x});
  return points;
}

// How far from its line a point still counts as on a connector: half the line's
// width and 3 units more.
int32_t NearDistance(BlockNum object) {
  return CoordToInt(GetBlockField(object, SEL_LINE_THICKNESS)) / 2 + 3;
}

// Whether p lies within `d` of the segment from a to b.
bool NearSegment(Point a, Point b, Point p, int32_t d) {
  const int64_t abh = b.h - a.h, abv = b.v - a.v, aph = p.h - a.h, apv = p.v - a.v;
  const int64_t dot = abh * aph + abv * apv, length2 = abh * abh + abv * abv;
  const int64_t d2 = int64_t{d} * d;
  if (dot <= 0 || length2 == 0) return aph * aph + apv * apv <= d2;
  if (dot >= length2) {
    const int64_t bph = p.h - b.h, bpv = p.v - b.v;
    return bph * bph + bpv * bpv <= d2;
  }
  const int64_t cross = abh * apv - abv * aph;
  return cross * cross <= d2 * length2;
}

bool NearPolyline(const std::vector<Point>& points, Point p, int32_t d) {
  if (points.size() == 1) return NearSegment(points[0], points[0], p, d);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (NearSegment(points[i], points[i + 1], p, d)) return true;
  return false;
}

// Near a straight connector: close to a segment of its path. Without a path the
// whole outline stands for it.
bool NearConnectorPath(BlockNum object, Point p) {
  std::vector<Point> path = ConnectorPathPoints(object);
  if (path.empty()) path = OutlinePoints(object);  // a damaged block of connector shape
  return !path.empty() && NearPolyline(path, p, NearDistance(object));
}

// Whether p lies in the quarter of r that an arc from `start` over `arc` draws.
bool InQuarter(const Rect& r, int16_t start, int16_t arc, Point p) {
  const int32_t cx = Middle(r.left, r.right), cy = Middle(r.top, r.bottom);
  switch (ArcQuarter(start, arc)) {
    case 0:
      return p.h >= cx && p.v <= cy;
    case 90:
      return p.h >= cx && p.v >= cy;
    case 180:
      return p.h <= cx && p.v >= cy;
    case 270:
      return p.h <= cx && p.v <= cy;
    default:
      return false;
  }
}

// Whether p lies inside the ellipse in r with both axes changed by 2 x `grow`.
bool InEllipse(const Rect& r, int32_t grow, Point p) {
  const int32_t width = r.right - r.left + 2 * grow, height = r.bottom - r.top + 2 * grow;
  if (width <= 0 || height <= 0) return false;
  return PointInEllipse(CoordFromInt(p.h), CoordFromInt(p.v), CoordFromInt(height),
                        CoordFromInt(width), CoordFromInt(r.left + r.right) / 2,
                        CoordFromInt(r.top + r.bottom) / 2);
}

// Near a curved connector: in the band 3 units either side of its quarter
// ellipse, within the quarter the arc occupies; a degenerate arc is a straight
// piece from the Rect's top-left to its bottom-right.
bool NearConnectorCurve(BlockNum object, Point p) {
  const CurveRecord* curve = CurveOf(object);
  if (!curve) return false;
  const Rect r = curve->bounds;
  const int16_t start = curve->startAngle, arc = curve->arcAngle;
  if (start == 0 && arc == 0)
    return NearSegment({r.top, r.left}, {r.bottom, r.right}, p, NearDistance(object));
  return InQuarter(r, start, arc, p) && InEllipse(r, 3, p) && !InEllipse(r, -3, p);
}

bool Inside(Point p, const Rect& r, int16_t grow) {
  return RectContainsPoint(p, Grown(r, grow));
}

// The shape test nodes use for containment, with a point as the candidate; `grow`
// widens (or narrows) the shape by that many units on every side.
bool InShape(const NodeTemplate& shape, Point p, int32_t grow) {
  NodeTemplate t = shape;
  t.width += CoordFromInt(2 * grow);
  t.height += CoordFromInt(2 * grow);
  if (t.width < 0 || t.height < 0) return false;
  NodeTemplate at = {};
  at.centerX = CoordFromInt(p.h);
  at.centerY = CoordFromInt(p.v);
  return ShapeContains(t, at);
}

// The area scored and tested: a page keeps no block Rect, and is found by its
// border.
Rect BoundsOf(BlockNum object, int32_t kind) {
  if (kind == KIND_PAGE) return PageBorderRect(object);
  Rect r;
  ObjectBounds(object, &r);
  return r;
}

bool Hits(BlockNum object, int32_t kind, Point p) {
  const Rect bounds = BoundsOf(object, kind);
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  switch (shape) {
    case SHAPE_STRAIGHT:
      return Inside(p, bounds, 3) && NearConnectorPath(object, p);
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      return Inside(p, bounds, 1) && NearConnectorCurve(object, p);
    default:
      break;
  }
  if (shape == SHAPE_BOX || IsGroupMember(object)) {
    if (kind == KIND_PAGE) return Inside(p, bounds, kPageBand) && !Inside(p, bounds, -kPageBand);
    return Inside(p, bounds, 1);
  }
  NodeTemplate t;
  ReadBlockSlots(object, SLOTS_6_27, &t);
  if (kind == KIND_PAGE) {
    // A page's centre slots hold its window frame; its border is centred on 0, 0.
    t.centerX = 0;
    t.centerY = 0;
    return InShape(t, p, 2) && !InShape(t, p, -kPageBand);
  }
  return InShape(t, p, 0);
}

// Degrees clockwise from twelve o'clock of (dx, up), up being positive upwards.
int32_t CompassAngle(int32_t dx, int32_t up) {
  if (dx == 0 && up == 0) return 0;
  const int64_t ax = std::llabs(dx), au = std::llabs(up);
  int32_t a = 90;
  if (au != 0) a = AtanDeg(static_cast<Fixed>(std::min<int64_t>((ax << 16) / au, FIXED_INFINITY)));
  if (up >= 0) return dx >= 0 ? a : (360 - a) % 360;
  return dx >= 0 ? 180 - a : 180 + a;
}

// How far the point's direction from the wedge's centre lies inside its angle
// range, to the nearer edge; a direction outside the range scores nothing.
int32_t WedgeScore(BlockNum object, Point p) {
  Rect r;
  GetBlockRect(object, &r);
  const int32_t width = std::max(1, r.right - r.left), height = std::max(1, r.bottom - r.top);
  const int32_t dx = p.h - Middle(r.left, r.right);
  // The ellipse seen as a circle: the vertical offset in horizontal units.
  const int32_t up = static_cast<int32_t>(int64_t{Middle(r.top, r.bottom) - p.v} * width / height);
  int32_t start = GetBlockField(object, SEL_SHAPE_PARAM_A);
  int32_t arc = GetBlockField(object, SEL_SHAPE_PARAM_B);
  if (arc < 0) {
    start += arc;
    arc = -arc;
  }
  if (arc >= 360) arc = 360;
  const int32_t from = ((CompassAngle(dx, up) - start) % 360 + 360) % 360;
  if (from > arc) return kNoScore;
  return std::min(from, arc - from);
}

int32_t HandleScore(BlockNum object, Point p) {
  HandleTable table;
  if (!CollectHandlePoints(object, &table) || table.points.empty()) return kNoScore;
  int64_t best = INT64_MAX;
  for (const Point& h : table.points) {
    const int64_t dh = h.h - p.h, dv = h.v - p.v;
    best = std::min(best, dh * dh + dv * dv);
  }
  return IntSqrt(static_cast<uint32_t>(std::min<int64_t>(best, UINT32_MAX)));
}

int32_t EdgeScore(BlockNum object, Point p) {
  const Rect r = BoundsOf(object, GetBlockField(object, SEL_KIND));
  return std::min({std::abs(p.h - r.left), std::abs(p.h - r.right), std::abs(p.v - r.top),
                   std::abs(p.v - r.bottom)});
}

int32_t Score(BlockNum object, Point p) {
  switch (GetBlockField(object, SEL_SHAPE)) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT:
      return HandleScore(object, p);
    case SHAPE_WEDGE:
      return WedgeScore(object, p);
    default:
      return EdgeScore(object, p);
  }
}

// The candidates in drawing order, so the last one is the topmost.
// Whether the record alone shows that the point misses the object: a box, rounded
// box, ellipse or wedge lies within its Rect (slots 4 and 5), so a point more than a
// unit outside it cannot hit. Other shapes keep their geometry in handles, and pages
// take a band around their border: those are tested in full.
bool MissedByRecord(const StructureBlock& record, int32_t kind, Point p) {
  if (kind == KIND_PAGE) return false;
  switch (record.slots[SEL_SHAPE]) {
    case SHAPE_BOX:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_ELLIPSE:
    case SHAPE_WEDGE:
      break;
    default:
      return false;
  }
  Rect r;
  std::memcpy(&r, &record.slots[4], sizeof r);
  if (r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0) return false;
  return !Inside(p, r, 1);
}

// The objects hit at the point, in drawing order. The walk peeks at each record and
// brings in only the objects the point may hit, so that a page larger than the
// store's cache is not paged through at every click.
std::vector<Candidate> CollectCandidates(BlockNum page, int16_t kindMask, Point p) {
  std::vector<Candidate> found;
  PeekWalkSubtree(page, [&](BlockNum b, const StructureBlock& record) {
    const int32_t flags = static_cast<int32_t>(record.slots[SEL_FLAGS]);
    if (flags & FLAG_MARKED) return false;  // nor anything below it
    const int32_t kind = RecordKind(record);
    const bool wanted = kind != KIND_NONE && (kindMask <= 0 || (kind & kindMask) != 0);
    if (!wanted || (flags & FLAG_HIDDEN) || MissedByRecord(record, kind, p)) return true;
    const bool hasGeometry = kind == KIND_PAGE || GetBlockField(b, SEL_GEOMETRY) != 0 ||
                             GetBlockField(b, SEL_GEOMETRY2) != 0;
    if (hasGeometry && Hits(b, kind, p)) found.push_back({b, kind});
    return true;
  });
  return found;
}

// The index of the best candidate, examined from the topmost down; -1 for none.
int32_t Choose(const std::vector<Candidate>& candidates, Point p) {
  const int32_t n = static_cast<int32_t>(candidates.size());
  if (n <= 1) return n - 1;
  int32_t best = -1, bestScore = kNoScore;
  for (int32_t i = n - 1; i >= 0; --i) {
    const bool connector = candidates[i].kind == KIND_CONNECTOR;
    if (best >= 0 && candidates[best].kind == KIND_CONNECTOR && !connector) continue;
    const int32_t score = Score(candidates[i].object, p);
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
    if (candidates[best].kind != KIND_CONNECTOR &&
        GetBlockField(candidates[best].object, SEL_FILL_PATTERN) != 0)
      break;
  }
  return best;
}

bool Selectable(BlockNum object) {
  if (!TestBlockFlag(object, FLAG_NOT_SELECTABLE)) return true;
  return object == currentObject || IsGroupMember(object);
}

}  // namespace

int16_t CollectHandlePoints(BlockNum object, HandleTable* table) {
  table->points.clear();
  Rect r;
  switch (GetBlockField(object, SEL_SHAPE)) {
    case SHAPE_BOX:
    case SHAPE_ELLIPSE:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_WEDGE:
      GetBlockRect(object, &r);
      break;
    case SHAPE_PICTURE:
    case 7:
    case 8:
      ObjectBounds(object, &r);
      break;
    case SHAPE_POLYGON:
      AddWithMidpoints(PolygonCorners(object), table);
      return !table->points.empty();
    case SHAPE_STRAIGHT:
      AddWithMidpoints(ConnectorPathPoints(object), table);
      return !table->points.empty();
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      table->points = ConnectorPathPoints(object);
      return !table->points.empty();
    default:
      return 0;
  }
  const int16_t midH = Middle(r.left, r.right), midV = Middle(r.top, r.bottom);
  table->points = {{r.top, r.left},     {r.top, midH},    {r.top, r.right},   {midV, r.right},
                   {r.bottom, r.right}, {r.bottom, midH}, {r.bottom, r.left}, {midV, r.left}};
  return 1;
}

int16_t FindObjectAt(BlockNum page, int16_t kindMask, Point point, BlockNum* found,
                     int16_t firstOnly) {
  *found = 0;
  std::vector<Candidate> candidates = CollectCandidates(page, kindMask, point);
  for (;;) {
    const int32_t best = Choose(candidates, point);
    if (best < 0) return 0;
    const BlockNum object = candidates[best].object;
    if (firstOnly || Selectable(object)) {
      *found = object;
      return 1;
    }
    candidates.erase(candidates.begin() + best);
  }
}
