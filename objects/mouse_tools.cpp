// The creation tools with the mouse: rectangles dragged out from the press, polygons
// clicked vertex by vertex, regular polygons placed and sized, and pictures of what
// lies in a drawn frame.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connector_internal.h"
#include "objects/objects.h"
#include "platform/metafile.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr int16_t kMaxPolygonVertices = 60;
constexpr int16_t kMaxSides = 60;
constexpr int16_t kBottomRight = 4;
constexpr int16_t kAboutCentre = -1;

constexpr int16_t kPolygonPrompt = 182;
constexpr int16_t kNoObjectsInFrame = 52;
constexpr int16_t kTooFewVertices = 53;
constexpr int16_t kPictureTooBig = 252;

// A picture's stored size (its metafile plus 18 bytes) is a signed 16-bit count.
constexpr uint32_t kPictureSizeLimit = 32767;
constexpr uint32_t kPictureHeaderBytes = 18;

constexpr int32_t kPictureFill = 2;

// ---------------------------------------------------------------------------------
// The page and its window

Fixed ScaleX(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_X) * 256;
}
Fixed ScaleY(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_Y) * 256;
}

// A page size back at 100 %, exact at 100 % where FixedDiv's rounding is not.
Coord Unscaled(Coord size, int32_t scale) {
  return scale > 0 ? static_cast<Coord>(int64_t{size} * 256 / scale) : size;
}

// Template sizes measured on the page are kept at 100 %: creating scales them once.
void UnscaleSize(NodeTemplate* t, BlockNum page) {
  t->width = Unscaled(t->width, GetBlockField(page, SEL_SCALE_X));
  t->height = Unscaled(t->height, GetBlockField(page, SEL_SCALE_Y));
}

// The Rect a centre and size cover, rounded as node geometry rounds it.
Rect CentredRect(Coord cx, Coord cy, Coord w, Coord h) {
  return {Clamp16(CoordToInt(cy - (h >> 1))), Clamp16(CoordToInt(cx - (w >> 1))),
          Clamp16(CoordToInt(cy + (h >> 1))), Clamp16(CoordToInt(cx + (w >> 1)))};
}

Point LocalOf(Point global) {
  GlobalToPort(&global);
  return global;
}

// Puts the pointer on a corner of the rect about to be tracked. The press that
// started the tool now stands where the pointer went, so that tracking measures
// the motion from there.
void MovePointerToCorner(Point corner) {
  MovePointerTo(corner);
  Point p;
  MousePosition(&p);
  PortToGlobal(&p);
  inputEvent.pos = p;
}

bool IsEscape(const InputEvent& e) {
  return e.type == EV_KEY_DOWN && (e.detail & 0xFF) == '.' && (e.mods & MOD_ALT) != 0;
}

// ---------------------------------------------------------------------------------
// Deleting a node the tool made, without asking

void DeleteWithoutAsking(BlockNum node) {
  EraseObject(node);
  RemoveFromHistory(ParentOf(node), node);
  if (currentObject == node) SetCurrentObject(0, -1);
  DestroyBlock(node);
}

// ---------------------------------------------------------------------------------
// Rectangles dragged out from the press

// Fills the template's size from the page and puts its top-left at the press, then
// lets the user drag its bottom-right corner. False when the drag was cancelled.
bool DragOutRect(BlockNum page, Point press, NodeTemplate* t) {
  t->width = FixedScale(ScaleX(page), t->width);
  t->height = FixedScale(ScaleY(page), t->height);
  t->centerX = CoordFromInt(press.h) + (t->width >> 1);
  t->centerY = CoordFromInt(press.v) + (t->height >> 1);
  const Rect start = CentredRect(t->centerX, t->centerY, t->width, t->height);
  Rect r = start;
  MovePointerToCorner({r.bottom, r.right});
  int16_t handle = kBottomRight;
  if (!TrackRectangle(&r, t->shape, &handle, 0)) return false;
  // An untouched rect keeps the exact size, which rounding to drawing units may not.
  if (!RectEqual(r, start)) {
    t->width = CoordFromInt(r.right - r.left);
    t->height = CoordFromInt(r.bottom - r.top);
    t->centerX = CoordFromInt(r.left) + (t->width >> 1);
    t->centerY = CoordFromInt(r.top) + (t->height >> 1);
  }
  UnscaleSize(t, page);
  return true;
}

BlockNum CreateRectNode(BlockNum page, Point press, NodeTemplateKind kind) {
  NodeTemplate* t = PrepareNodeTemplate(kind);
  if (!DragOutRect(page, press, t)) return 0;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
}

// ---------------------------------------------------------------------------------
// Polygons clicked vertex by vertex

struct PolygonEntry {
  Point vertices[kMaxPolygonVertices];
  int16_t count;
  Point end;  // where the rubber band ends now
  bool controlHeld;
  Point controlOrigin;
};

// The placed edges and the rubber band (from the third vertex on also back to the
// first), in XOR: drawing it again removes it.
void DrawPolygonFeedback(const PolygonEntry& e) {
  PenState saved;
  SavePen(&saved);
  ResetPen();
  SetPenMode(PEN_XOR);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  SetPenSize(1, 1);
  PenMoveTo(e.vertices[0].h, e.vertices[0].v);
  for (int16_t i = 1; i < e.count; ++i)
    PenLineTo(e.vertices[i].h, e.vertices[i].v);
  PenLineTo(e.end.h, e.end.v);
  if (e.count >= 2) PenLineTo(e.vertices[0].h, e.vertices[0].v);
  RestorePen(saved);
}

Point ConstrainedEnd(PolygonEntry* e, Point pointer, uint16_t mods) {
  AxisLock lock = {e->controlHeld, e->controlOrigin};
  const Point p = ConstrainedPoint(&lock, pointer, mods, e->vertices, e->count);
  e->controlHeld = lock.held;
  e->controlOrigin = lock.origin;
  return p;
}

// Collects the clicks; false when the entry was cancelled before its second vertex.
bool EnterPolygon(WindowRecord* record, PolygonEntry* e) {
  DrawPolygonFeedback(*e);
  for (;;) {
    InputEvent ev;
    const int16_t got = PollEvent(MASK_MOUSE_DOWN | MASK_KEY_DOWN, &ev);
    if (got && IsEscape(ev)) break;
    const bool press = got && ev.type == EV_MOUSE_DOWN;
    // A double click ends the entry; its point is not added.
    if (press && currentMessage.message == MSG_LBUTTON_DOUBLE) break;
    Point pointer;
    if (press) {
      pointer = LocalOf(ev.pos);
    } else {
      MousePosition(&pointer);
    }
    const Point end = ConstrainedEnd(e, pointer, ev.mods);
    const bool outside = record && !RectContainsPoint(pointer, record->port.portArea);
    if (!PointEqual(end, e->end) || outside) {
      // Off the screen first, so that a scroll moves no feedback with the pixels.
      DrawPolygonFeedback(*e);
      if (outside) AutoScroll(record, pointer);
      e->end = end;
      DrawPolygonFeedback(*e);
    }
    if (!press || PointEqual(end, e->vertices[e->count - 1])) continue;
    DrawPolygonFeedback(*e);
    e->vertices[e->count++] = end;
    if (e->count == kMaxPolygonVertices) return true;
    DrawPolygonFeedback(*e);
  }
  DrawPolygonFeedback(*e);
  return e->count >= 2;
}

// Merges consecutive equal vertices, the last and the first included.
int16_t MergeEqualVertices(Point* v, int16_t count) {
  int16_t n = 0;
  for (int16_t i = 0; i < count; ++i)
    if (n == 0 || !PointEqual(v[i], v[n - 1])) v[n++] = v[i];
  while (n > 1 && PointEqual(v[n - 1], v[0]))
    --n;
  return n;
}

BlockNum CreatePolygon(BlockNum page, WindowRecord* record, Point press) {
  PolygonEntry e = {};
  e.vertices[0] = press;
  e.count = 1;
  e.end = press;
  ShowStatusMessage(kPolygonPrompt);
  const bool entered = EnterPolygon(record, &e);
  RestoreStatus();
  if (!entered) return 0;
  const int16_t n = MergeEqualVertices(e.vertices, e.count);
  if (n < 3) {
    ShowAlert(kTooFewVertices);
    return 0;
  }
  NodeVertex vertices[kMaxPolygonVertices + 1];
  for (int16_t i = 0; i < n; ++i)
    vertices[i] = {CoordFromInt(e.vertices[i].h), CoordFromInt(e.vertices[i].v)};
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, n, vertices);
  UnscaleSize(t, page);
  return CreateNode(&pageDefaults, page, t, 0, n, vertices, 2);
}

// ---------------------------------------------------------------------------------
// Regular polygons: placed at the press, then sized about their centre

BlockNum CreateRegularPolygon(BlockNum page, Point press) {
  NodeVertex vertices[kMaxSides + 1];
  const Coord radius = FixedScale(ScaleX(page), pageDefaults.boxHeight) / 2;
  const int16_t n =
      RegularPolygonVertices(CoordFromInt(press.h), CoordFromInt(press.v), radius, vertices);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, n, vertices);
  UnscaleSize(t, page);
  const BlockNum node = CreateNode(&pageDefaults, page, t, 0, n, vertices, 2);
  if (!node) return 0;

  const Rect start = NodeRect(node);
  Rect r = start;
  MovePointerToCorner({r.bottom, r.right});
  int16_t handle = kAboutCentre;
  // A cancelled sizing keeps the polygon as it was placed.
  if (TrackRectangle(&r, SHAPE_POLYGON, &handle, 0, node) && !RectEqual(r, start)) {
    SetBlockField(node, SEL_WIDTH, CoordFromInt(r.right - r.left));
    SetBlockField(node, SEL_HEIGHT, CoordFromInt(r.bottom - r.top));
    RederiveGeometry(node);
  }
  return node;
}

// ---------------------------------------------------------------------------------
// Pictures of the nodes within a drawn frame

std::vector<BlockNum> NodesWithin(BlockNum page, BlockNum frame) {
  NodeTemplate container, candidate;
  ReadBlockSlots(frame, SLOTS_6_27, &container);
  std::vector<BlockNum> found;
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n)) {
    if (n == frame || GetBlockField(n, SEL_KIND) != KIND_NODE) continue;
    ReadBlockSlots(n, SLOTS_6_27, &candidate);
    if (ShapeContains(container, candidate)) found.push_back(n);
  }
  return found;
}

// The connectors of the page whose two owners are both among the nodes; hidden
// cross links are left out.
std::vector<BlockNum> ConnectorsWithin(BlockNum page, const std::vector<BlockNum>& nodes) {
  std::vector<BlockNum> found;
  auto among = [&nodes](BlockNum b) {
    return std::find(nodes.begin(), nodes.end(), b) != nodes.end();
  };
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (GetBlockField(c, SEL_KIND) != KIND_CONNECTOR) continue;
    if (GetBlockField(c, SEL_FLAGS) & FLAG_CROSS_LINK) continue;
    if (among(GetBlockField(c, SEL_SOURCE)) && among(GetBlockField(c, SEL_DEST)))
      found.push_back(c);
  }
  return found;
}

// Records the nodes into a picture of the frame's rect; 0 when there is no memory
// for it or it outgrows the size a picture can store.
Handle RecordPicture(BlockNum page, WindowRecord* record, const Rect& frame,
                     const std::vector<BlockNum>& nodes) {
  Handle picture = 0;
  {
    const ScopedSetting port(CurrentPort(), SelectPort);
    if (record) SelectPort(&record->port);
    picture = PictureOpen(frame);
    if (picture) {
      {
        const ScopedChange everything(updateRect, Rect{-30000, -30000, 30000, 30000});
        for (BlockNum n : nodes)
          DrawObject(n);
        for (BlockNum c : ConnectorsWithin(page, nodes))
          DrawObject(c);
      }
      PictureClose();
    }
  }
  if (!picture) return 0;
  const auto* p = static_cast<const PictureRecord*>(HandleAddress(picture));
  if (!p || !p->metafile ||
      MetafileByteSize(p->metafile) + kPictureHeaderBytes > kPictureSizeLimit) {
    PictureKill(picture);
    return 0;
  }
  return picture;
}

// The frame, 2 points larger about its centre, becomes the picture node. The picture
// keeps the frame it was recorded in: the node's fill, inset by its 1-point line,
// draws it there, unmoved and unscaled, so it covers the nodes exactly.
void MakePictureNode(BlockNum frame, Handle picture) {
  EraseObject(frame);
  const Coord w = GetBlockField(frame, SEL_WIDTH) + CoordFromInt(2);
  const Coord h = GetBlockField(frame, SEL_HEIGHT) + CoordFromInt(2);
  SetBlockField(frame, SEL_WIDTH, w);
  SetBlockField(frame, SEL_HEIGHT, h);
  SetBlockField(frame, SEL_SHAPE, SHAPE_PICTURE);
  SetBlockField(frame, SEL_LINE_PATTERN, LINE_NONE);
  SetBlockField(frame, SEL_FILL_PATTERN, kPictureFill);
  SetBlockField(frame, SEL_LINE_THICKNESS, CoordFromInt(1));
  SetBlockField(frame, SEL_GEOMETRY, static_cast<int32_t>(picture));
  SetBlockField(frame, SEL_GEOMETRY2, 0);
  SetBlockField(frame, SEL_RECT_OUTLINE, GetBlockField(frame, SEL_RECT_OUTLINE) | RECT_OUTLINE_BIT);
  EraseObject(frame);
}

BlockNum CreatePicture(BlockNum page, WindowRecord* record, Point press) {
  // The frame is a box with the start attributes, whatever the defaults are now.
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->attributes = InitialAttributes();
  if (!DragOutRect(page, press, t)) return 0;
  const BlockNum frame = CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 2);
  if (!frame) return 0;
  const std::vector<BlockNum> nodes = NodesWithin(page, frame);
  if (nodes.empty()) {
    ShowAlert(kNoObjectsInFrame);
    DeleteWithoutAsking(frame);
    return 0;
  }
  Rect r;
  GetBlockRect(frame, &r);
  const Handle picture = RecordPicture(page, record, r, nodes);
  if (!picture) {
    ShowAlert(kPictureTooBig);
    DeleteWithoutAsking(frame);
    return 0;
  }
  MakePictureNode(frame, picture);
  return frame;
}

}  // namespace

Point ConstrainedPoint(AxisLock* lock, Point pointer, uint16_t mods, const Point* points,
                       int16_t count) {
  Point p = pointer;
  if (mods & MOD_CONTROL) {
    if (!lock->held) {
      lock->held = true;
      lock->origin = pointer;
    }
    const Point o = lock->origin;
    if (std::abs(pointer.h - o.h) >= std::abs(pointer.v - o.v)) {
      p.v = o.v;
    } else {
      p.h = o.h;
    }
  } else {
    lock->held = false;
  }
  if ((mods & MOD_ALT) && count >= 2) {
    const Point first = points[0], last = points[count - 1];
    const Point a = {first.v, last.h}, b = {last.v, first.h};
    auto distance = [pointer](Point q) {
      const int32_t dh = q.h - pointer.h, dv = q.v - pointer.v;
      return dh * dh + dv * dv;
    };
    p = distance(a) <= distance(b) ? a : b;
  }
  return p;
}

BlockNum CreateWithMouse(int16_t tool) {
  const BlockNum page = currentPage;
  if (page == 0 || GetBlockField(page, SEL_KIND) != KIND_PAGE) return 0;
  WindowRecord* record = WindowOfPage(page);
  if (record) SelectPort(&record->port);
  const Point press = LocalOf(inputEvent.pos);
  switch (tool) {
    case TOOL_BOX:
      return CreateRectNode(page, press, TEMPLATE_BOX);
    case TOOL_ROUNDED_BOX:
      return CreateRectNode(page, press, TEMPLATE_ROUNDED_BOX);
    case TOOL_ELLIPSE:
      return CreateRectNode(page, press, TEMPLATE_ELLIPSE);
    case TOOL_WEDGE:
      return CreateRectNode(page, press, TEMPLATE_WEDGE);
    case TOOL_POLYGON:
      return CreatePolygon(page, record, press);
    case TOOL_REGULAR_POLYGON:
      return CreateRegularPolygon(page, press);
    case TOOL_PICTURE:
      return CreatePicture(page, record, press);
    case TOOL_CONNECTOR:
      return DrawConnector(page);
    case TOOL_LABEL:
      return CreateLabel(page, &press);
    case TOOL_PALETTE_DROP:
      return DropPickedObject(page, press);
    default:
      return 0;
  }
}
