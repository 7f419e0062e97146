// Editing the vertices of a polygon and the points of a connector: inserting,
// moving and deleting one.
//
// The point being edited follows the pointer between two rubber-band lines to its
// neighbours, drawn in XOR; the polygon's own edges next to it are XORed off while
// the drag lasts and XORed back before anything else is drawn, so the screen is
// restored whatever the drag ends with.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/narrow.h"
#include "platform/window.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgTooFewVertices = 74;
constexpr int16_t kMsgTooManyVertices = 75;
constexpr int16_t kMsgCannotUpdate = 103;
// A point list holding more points than this (a polygon's closing one counted)
// takes no further vertex.
constexpr size_t kMaxPointsForInsert = 60;
constexpr int16_t kMinVertices = 3;
constexpr int16_t kFingersCursor = 500;
constexpr uint16_t kTrackMask = MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN;

Point Drawn(const NodeVertex& v) {
  return {Clamp16(CoordToInt(v.y)), Clamp16(CoordToInt(v.x))};
}

// The n vertices of a polygon (its array without the closing copy); empty when the
// array is missing or too short to be a polygon.
std::vector<NodeVertex> ReadVertices(BlockNum object) {
  Handle array = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY2));
  if (!IsLiveHandle(array)) return {};
  const size_t points = HandleSize(array) / sizeof(NodeVertex);
  if (points < kMinVertices + 1u) return {};
  const auto* v = static_cast<const NodeVertex*>(HandleAddress(array));
  return std::vector<NodeVertex>(v, v + points - 1);
}

// The page window showing the object's page, or nullptr.
WindowRecord* WindowOf(BlockNum object) {
  const BlockNum page = PageOf(object);
  const int32_t slot = page ? GetBlockField(page, SEL_PAGE_WINDOW) : 0;
  if (slot <= 0 || slot > MAX_PAGE_WINDOWS) return nullptr;
  WindowRecord* record = &PageWindowTable[slot - 1];
  return record->window ? record : nullptr;
}

void XorPen() {
  SetPenMode(PEN_XOR);
  SetPenSize(1, 1);
  SetPenPattern(kPatternNames[PAT_BLACK]);
}

// a to p to b; each line leaves out its last pixel, so p is drawn once and b not
// at all, and drawing the same path again restores every pixel.
void XorPath(Point a, Point p, Point b) {
  XorPen();
  PenMoveTo(a.h, a.v);
  PenLineTo(p.h, p.v);
  PenLineTo(b.h, b.v);
}

struct VertexDrag {
  WindowRecord* record;
  bool inserting;
  NodeVertex a, b;        // the neighbours, exact
  NodeVertex startExact;  // the point before the drag (the edge's midpoint when inserting)
  Point start;            // the handle: where the point was drawn
  Point pointerStart;     // where the pointer pressed
  NodeVertex exact;       // the point now
  Point shown;            // where its rubber band is drawn
  bool moved;             // the point has been away from where it started
  bool scrolled;
};

// Of the two corners of a right angle with the neighbours, the nearer to p.
NodeVertex NearerCorner(const NodeVertex& a, const NodeVertex& b, const NodeVertex& p) {
  const NodeVertex c1 = {a.x, b.y}, c2 = {b.x, a.y};
  auto distance = [&](const NodeVertex& c) {
    const int64_t dx = int64_t{c.x} - p.x, dy = int64_t{c.y} - p.y;
    return dx * dx + dy * dy;
  };
  return distance(c2) < distance(c1) ? c2 : c1;
}

// A coordinate that rounds to a neighbour's takes the neighbour's exact value, so
// that the points line up exactly.
Coord Snap(Coord c, Coord a, Coord b) {
  if (CoordToInt(c) == CoordToInt(a)) return a;
  if (CoordToInt(c) == CoordToInt(b)) return b;
  return c;
}

// The point for a pointer position: the pointer's travel since the press moves it
// (Ctrl: only the larger component of the travel); Alt puts it on the nearer
// right-angle corner. An axis without travel keeps the exact starting value.
NodeVertex Follow(const VertexDrag& d, Point local, uint16_t mods) {
  int32_t dh = local.h - d.pointerStart.h, dv = local.v - d.pointerStart.v;
  if (mods & MOD_CONTROL) {
    if (std::abs(dh) >= std::abs(dv)) {
      dv = 0;
    } else {
      dh = 0;
    }
  }
  NodeVertex p = d.startExact;
  if (dh) p.x = CoordFromInt(Clamp16(d.start.h + dh));
  if (dv) p.y = CoordFromInt(Clamp16(d.start.v + dv));
  if (mods & MOD_ALT) p = NearerCorner(d.a, d.b, p);
  p.x = Snap(p.x, d.a.x, d.b.x);
  p.y = Snap(p.y, d.a.y, d.b.y);
  return p;
}

void MoveRubberBand(VertexDrag* d, const NodeVertex& p) {
  const Point shown = Drawn(p);
  d->exact = p;
  d->moved = d->moved || p.x != d->startExact.x || p.y != d->startExact.y;
  if (PointEqual(shown, d->shown)) return;
  const Point a = Drawn(d->a), b = Drawn(d->b);
  XorPath(a, d->shown, b);
  d->shown = shown;
  XorPath(a, d->shown, b);
}

// The polygon's edges next to the point, drawn (or removed) in XOR: the two edges
// of a vertex, or the one edge a new vertex splits.
void XorOwnEdges(const VertexDrag& d) {
  const Point a = Drawn(d.a), b = Drawn(d.b);
  if (d.inserting) {
    XorPen();
    PenMoveTo(a.h, a.v);
    PenLineTo(b.h, b.v);
  } else {
    XorPath(a, d.start, b);
  }
}

// Near an edge of the window, the window scrolls towards the pointer; the rubber
// band is taken off the screen while the pixels move.
void ScrollTowards(VertexDrag* d, const InputEvent& e, Point* local) {
  if (RectContainsPoint(*local, d->record->port.portArea)) return;
  const Point a = Drawn(d->a), b = Drawn(d->b);
  XorPath(a, d->shown, b);
  if (AutoScroll(d->record, *local)) d->scrolled = true;
  *local = e.pos;
  GlobalToPort(local);
  XorPath(a, d->shown, b);
}

enum DragEnd { DRAG_CANCELLED, DRAG_ACCEPTED, DRAG_DELETE };

// Follows the pointer until the drag ends. A press ends it (a double click
// cancels); the release of the starting press ends it too once the point has
// moved, so that both a drag and a click, move, click work. Escape cancels; Space
// deletes a vertex being moved.
DragEnd TrackPoint(VertexDrag* d) {
  for (;;) {
    InputEvent e;
    const int16_t got = PollEvent(kTrackMask, &e);
    Point local = e.pos;
    GlobalToPort(&local);
    if (got && (e.type == EV_KEY_DOWN || e.type == EV_AUTO_KEY)) {
      const char c = static_cast<char>(e.detail & 0xFF);
      if (c == '.' && (e.mods & MOD_ALT)) return DRAG_CANCELLED;
      // A key comes ahead of the moves waiting with it, and a modifier key changes
      // the point by itself: the point catches up with the pointer first.
      MousePosition(&local);
      MoveRubberBand(d, Follow(*d, local, e.mods));
      if (c == ' ' && !d->inserting) return DRAG_DELETE;
      continue;
    }
    // The message the press was made from tells a double click even when further
    // button messages were waiting behind it (the flag follows the last one seen).
    if (got && e.type == EV_MOUSE_DOWN &&
        (doubleClick || currentMessage.message == MSG_LBUTTON_DOUBLE))
      return DRAG_CANCELLED;
    ScrollTowards(d, e, &local);
    MoveRubberBand(d, Follow(*d, local, e.mods));
    if (got && (e.type == EV_MOUSE_DOWN || (e.type == EV_MOUSE_UP && d->moved)))
      return DRAG_ACCEPTED;
  }
}

// Replaces the polygon's vertex array; centre and size follow the vertices'
// bounding box, and the geometry is derived again; the old and the new areas are
// repainted.
void ReplaceVertices(BlockNum object, const std::vector<NodeVertex>& v) {
  const size_t n = v.size();
  Handle array = AllocHandle(static_cast<uint32_t>(sizeof(NodeVertex) * (n + 1)));
  if (!array) {
    Beep(0);
    return;
  }
  auto* out = static_cast<NodeVertex*>(HandleAddress(array));
  std::copy(v.begin(), v.end(), out);
  out[n] = v[0];
  Coord minX = v[0].x, maxX = minX, minY = v[0].y, maxY = minY;
  for (const NodeVertex& p : v) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  Handle old = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY2));
  SetBlockField(object, SEL_GEOMETRY2, static_cast<int32_t>(array));
  if (old) FreeHandle(old);
  SetBlockField(object, SEL_CENTER_X, (minX + maxX) / 2);
  SetBlockField(object, SEL_CENTER_Y, (minY + maxY) / 2);
  SetBlockField(object, SEL_WIDTH, maxX - minX);
  SetBlockField(object, SEL_HEIGHT, maxY - minY);
  EraseObject(object);
  RederiveGeometry(object);
  EraseObject(object);
  DiagramChanged = true;
  UpdateConnectors(PageOf(object), &object, 1);
}

// Drags the point with its rubber band from the press that started the edit; the
// object's window is the current port afterwards.
DragEnd RunDrag(BlockNum object, VertexDrag* d) {
  ShowSelection(object, 0);
  SelectPort(&d->record->port);
  // The press that started the edit says where the pointer was; without one the
  // pointer is taken to be there now.
  if (inputEvent.type == EV_MOUSE_DOWN) {
    d->pointerStart = inputEvent.pos;
    GlobalToPort(&d->pointerStart);
  } else {
    MousePosition(&d->pointerStart);
  }
  const int16_t previousCursor = SetCursorShape(kFingersCursor);
  PenState pen;
  SavePen(&pen);

  XorOwnEdges(*d);
  XorPath(Drawn(d->a), d->shown, Drawn(d->b));
  const DragEnd end = TrackPoint(d);
  XorPath(Drawn(d->a), d->shown, Drawn(d->b));
  XorOwnEdges(*d);

  RestorePen(pen);
  SetPenMode(pen.mode);
  SetCursorShape(previousCursor);
  return end;
}

// Sets the drag up for the point between `a` and `b`: a new one at their midpoint
// when inserting, else `point` itself.
void StartDrag(VertexDrag* d, const NodeVertex& a, const NodeVertex& b, const NodeVertex& point) {
  d->a = a;
  d->b = b;
  if (d->inserting) {
    d->startExact = {static_cast<Coord>((int64_t{a.x} + b.x) >> 1),
                     static_cast<Coord>((int64_t{a.y} + b.y) >> 1)};
    const Point pa = Drawn(a), pb = Drawn(b);
    d->start = {Clamp16((pa.v + pb.v) >> 1), Clamp16((pa.h + pb.h) >> 1)};
  } else {
    d->startExact = point;
    d->start = Drawn(point);
  }
  d->exact = d->startExact;
  d->shown = d->start;
}

void EditPolygonVertex(BlockNum object, int16_t handle) {
  std::vector<NodeVertex> v = ReadVertices(object);
  const int32_t n = static_cast<int32_t>(v.size());
  if (n == 0 || handle < 0 || handle > 2 * n) return;
  const bool inserting = handle & 1;
  // Handle 2n is the closing copy of vertex 0.
  const int32_t k = (handle / 2) % n;
  if (inserting && v.size() + 1 > kMaxPointsForInsert) {
    ShowAlert(kMsgTooManyVertices);
    return;
  }
  WindowRecord* record = WindowOf(object);
  if (!record) return;

  VertexDrag d = {};
  d.record = record;
  d.inserting = inserting;
  if (inserting)
    StartDrag(&d, v[k], v[(k + 1) % n], v[k]);
  else
    StartDrag(&d, v[(k + n - 1) % n], v[(k + 1) % n], v[k]);
  DrawPort* previousPort = CurrentPort();
  const DragEnd end = RunDrag(object, &d);

  bool changed = false;
  if (end == DRAG_DELETE) {
    if (n <= kMinVertices) {
      ShowAlert(kMsgTooFewVertices);
    } else {
      v.erase(v.begin() + k);
      changed = true;
    }
  } else if (end == DRAG_ACCEPTED) {
    if (inserting) {
      v.insert(v.begin() + k + 1, d.exact);
      changed = true;
    } else if (d.exact.x != v[k].x || d.exact.y != v[k].y) {
      v[k] = d.exact;
      changed = true;
    }
  }
  if (changed) {
    ReplaceVertices(object, v);
  } else if (d.scrolled) {
    // Pixels scrolled under the feedback: repaint the polygon's area to be sure;
    // the diagram itself is as it was.
    const bool wasChanged = DiagramChanged;
    EraseObject(object);
    DiagramChanged = wasChanged;
  }
  SelectPort(previousPort);
}

// A connector's points: the end handles reconnect, the others move, insert or
// delete a bend; the connector is built again afterwards.
void EditConnectorPoint(BlockNum connector, int16_t handle) {
  if (handle < 0) return;
  const int32_t shape = GetBlockField(connector, SEL_SHAPE);
  if (shape != SHAPE_STRAIGHT) {
    // A curve has its two ends and a middle handle that does nothing.
    if (handle == 0 || handle == 2) ReconnectEnd(connector, handle == 0 ? 0 : 1);
    return;
  }
  ConnectorTemplate t;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &t, &points);
  const std::vector<Point> path = ConnectorPathPoints(connector);
  const int32_t n = static_cast<int32_t>(points.size());
  if (n < 2 || path.size() != points.size() || handle > 2 * (n - 1)) return;
  if (handle == 0 || handle == 2 * (n - 1)) {
    ReconnectEnd(connector, handle == 0 ? 0 : 1);
    return;
  }
  // The ends stand where they were clipped to their objects' outlines.
  points.front() = {CoordFromInt(path.front().h), CoordFromInt(path.front().v)};
  points.back() = {CoordFromInt(path.back().h), CoordFromInt(path.back().v)};
  const bool inserting = handle & 1;
  const int32_t k = handle / 2;
  if (inserting && points.size() > kMaxPointsForInsert) {
    ShowAlert(kMsgTooManyVertices);
    return;
  }
  WindowRecord* record = WindowOf(connector);
  if (!record) return;
  VertexDrag d = {};
  d.record = record;
  d.inserting = inserting;
  if (inserting)
    StartDrag(&d, points[k], points[k + 1], points[k]);
  else
    StartDrag(&d, points[k - 1], points[k + 1], points[k]);
  DrawPort* previousPort = CurrentPort();
  const DragEnd end = RunDrag(connector, &d);

  bool changed = false;
  if (end == DRAG_DELETE) {
    points.erase(points.begin() + k);  // down to the two ends
    changed = true;
  } else if (end == DRAG_ACCEPTED) {
    if (inserting) {
      points.insert(points.begin() + k + 1, d.exact);
      changed = true;
    } else if (d.exact.x != points[k].x || d.exact.y != points[k].y) {
      points[k] = d.exact;
      changed = true;
    }
  }
  if (changed) {
    EraseObject(connector);
    FreeConnectorGeometry(connector);
    if (!BuildConnectorGeometry(t, connector, static_cast<int16_t>(points.size()), points.data()))
      ShowAlert(kMsgCannotUpdate);
    RecordInHistory(ParentOf(connector), connector);
    EraseObject(connector);
    DiagramChanged = true;
  } else if (d.scrolled) {
    const bool wasChanged = DiagramChanged;
    EraseObject(connector);
    DiagramChanged = wasChanged;
  }
  SelectPort(previousPort);
}

}  // namespace

void EditVertices(BlockNum object, int16_t handle) {
  switch (GetBlockField(object, SEL_KIND)) {
    case KIND_NODE:
    case KIND_REGION:
      if (GetBlockField(object, SEL_SHAPE) == SHAPE_POLYGON) EditPolygonVertex(object, handle);
      break;
    case KIND_CONNECTOR:
      EditConnectorPoint(object, handle);
      break;
    default:
      break;
  }
}
