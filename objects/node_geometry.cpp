// Deriving a node's drawable geometry (slots 4-5) and its text box from its stored
// centre and size, and re-deriving both after the centre or size changed.
#include <algorithm>

#include "graphics/port.h"
#include "objects/nodes.h"
#include "platform/narrow.h"

namespace {

// Turns a node's stored centre and size into what is drawn: a rectangle for plain shapes, a closed
// vertex array plus a rounded outline for polygons, while a picture keeps the frame in its own
// record. New nodes go through ToPageUnits and then BuildNodeGeometry; later changes go through
// RederiveGeometry, which reads the new values from the block's slots. Both paths place the text
// after the shape, so the slots must hold the final centre and size by then. The hook table is
// shared with the code that creates nodes, and each hook is tested for null before it is called.
NodeHooks g_hooks = {};

constexpr int16_t kWrapReturnsOnly = -1;  // a text record's wrap mode for labels

// A centre moved by half a size, saturated: values from a damaged file may not fit.
Coord Edge(Coord centre, int64_t by) {
  return static_cast<Coord>(std::clamp<int64_t>(int64_t{centre} + by, INT32_MIN, INT32_MAX));
}

// The box spanned by centre and size, rounded to drawing coordinates.
Rect CentredRect(Coord cx, Coord cy, Coord w, Coord h) {
  Rect r;
  r.left = Clamp16(CoordToInt(Edge(cx, -(w >> 1))));
  r.top = Clamp16(CoordToInt(Edge(cy, -(h >> 1))));
  r.right = Clamp16(CoordToInt(Edge(cx, w >> 1)));
  r.bottom = Clamp16(CoordToInt(Edge(cy, h >> 1)));
  return r;
}

PolyRecord* Poly(Handle h) {
  return static_cast<PolyRecord*>(HandleAddress(h));
}

// The outline of a closed vertex array: vertices 0 .. n-1 and back to 0, rounded to
// drawing coordinates, with their bounds.
Handle BuildOutline(int16_t count, const NodeVertex* vertices) {
  const int32_t points = count + 1;
  Handle outline = AllocHandle(POLY_HEADER_SIZE + 4 * points);
  if (!outline) return 0;
  PolyRecord* p = Poly(outline);
  p->size = static_cast<uint16_t>(POLY_HEADER_SIZE + 4 * points);
  int16_t minH = 32767, minV = 32767, maxH = -32767, maxV = -32767;
  for (int32_t i = 0; i < points; ++i) {
    const NodeVertex& v = vertices[i < count ? i : 0];
    int16_t h = Clamp16(CoordToInt(v.x)), y = Clamp16(CoordToInt(v.y));
    p->points[i] = {h, y};
    minH = std::min(minH, h);
    maxH = std::max(maxH, h);
    minV = std::min(minV, y);
    maxV = std::max(maxV, y);
  }
  p->bounds = {minV, minH, maxV, maxH};
  return outline;
}

void FreeSlot(BlockNum node, int16_t selector) {
  Handle h = static_cast<Handle>(GetBlockField(node, selector));
  if (h) FreeHandle(h);
  SetBlockField(node, selector, 0);
}

// Fits a polygon's vertices to the node's new centre and size and rebuilds its
// outline; the stored size and centre then follow the new vertices' bounds.
int16_t RefitPolygon(BlockNum node) {
  Handle array = static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY2));
  if (!IsLiveHandle(array)) return 0;
  const int32_t points = static_cast<int32_t>(HandleSize(array) / sizeof(NodeVertex));
  // The array's size tells its length, closing vertex included, so a triangle has four entries and
  // anything shorter is no polygon.
  if (points < 4) return 0;
  const int16_t n = static_cast<int16_t>(points - 1);
  auto* v = static_cast<NodeVertex*>(HandleAddress(array));
  // The old extent comes from the vertices, since the slots already hold the new size and centre.
  Coord minX = v[0].x, maxX = minX, minY = v[0].y, maxY = minY;
  for (int16_t i = 1; i < n; ++i) {
    minX = std::min(minX, v[i].x);
    maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y);
    maxY = std::max(maxY, v[i].y);
  }
  const Coord w0 = maxX - minX, h0 = maxY - minY;
  const Coord cx0 = (minX + maxX) / 2, cy0 = (minY + maxY) / 2;
  const Coord w = GetBlockField(node, SEL_WIDTH), h = GetBlockField(node, SEL_HEIGHT);
  const Coord cx = GetBlockField(node, SEL_CENTER_X), cy = GetBlockField(node, SEL_CENTER_Y);
  // Coord ratios as Fixed; a factor of 0 (or no extent) leaves that axis unscaled.
  const Fixed fx = w0 ? FixedDiv(w, w0) : 0;
  const Fixed fy = h0 ? FixedDiv(h, h0) : 0;
  for (int16_t i = 0; i < n; ++i) {
    // Each vertex is taken relative to the old centre, scaled, then moved to the new one. With
    // width 100 going to 200 and centre 50 going to 80, x = 30 becomes -20, then -40, then 40.
    Coord x = v[i].x - cx0, y = v[i].y - cy0;
    if (fx) x = FixedMul(x, fx);
    if (fy) y = FixedMul(y, fy);
    v[i] = {x + cx, y + cy};
  }
  v[n] = v[0];
  minX = maxX = v[0].x;
  minY = maxY = v[0].y;
  for (int16_t i = 1; i < n; ++i) {
    minX = std::min(minX, v[i].x);
    maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y);
    maxY = std::max(maxY, v[i].y);
  }
  // An axis without extent stays flat whatever size was asked for, so the slots are set to what
  // the vertices really cover.
  SetBlockField(node, SEL_WIDTH, maxX - minX);
  SetBlockField(node, SEL_HEIGHT, maxY - minY);
  SetBlockField(node, SEL_CENTER_X, (minX + maxX) / 2);
  SetBlockField(node, SEL_CENTER_Y, (minY + maxY) / 2);

  // BuildOutline allocates memory while it reads through this address, so the array is pinned to
  // keep it from moving.
  PinHandle(array);
  Handle outline = BuildOutline(n, static_cast<const NodeVertex*>(HandleAddress(array)));
  UnpinHandle(array);
  // The old outline is freed only once the new one exists; on failure the slot still holds a valid
  // handle.
  if (!outline) return 0;
  FreeSlot(node, SEL_GEOMETRY);
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(outline));
  return 1;
}

}  // namespace

// Places the node's text in the box spanned by its centre and size.
void PlaceNodeText(BlockNum node) {
  Handle text = static_cast<Handle>(GetBlockField(node, SEL_TEXT));
  if (!IsLiveHandle(text) || HandleSize(text) < sizeof(TextRecord)) return;
  Rect box = CentredRect(GetBlockField(node, SEL_CENTER_X), GetBlockField(node, SEL_CENTER_Y),
                         GetBlockField(node, SEL_WIDTH), GetBlockField(node, SEL_HEIGHT));
  auto* record = static_cast<TextRecord*>(HandleAddress(text));
  int32_t t = CoordToInt(GetBlockField(node, SEL_LINE_THICKNESS));
  const int32_t labelBits = int32_t{FLAG_LABEL} | int32_t{FLAG_NO_OUTLINE};
  if ((GetBlockField(node, SEL_FLAGS) & labelBits) == labelBits &&
      record->wrapMode == kWrapReturnsOnly)
    t = 0;
  int16_t inset = Clamp16(t == 0 ? 2 : t + 1);
  box.top = Clamp16(box.top + inset);
  box.left = Clamp16(box.left + inset);
  box.bottom = Clamp16(box.bottom - inset);
  box.right = Clamp16(box.right - inset);
  record->view = box;
  int16_t dh = Clamp16(CoordToInt(GetBlockField(node, SEL_TEXT_DX)));
  int16_t dv = Clamp16(CoordToInt(GetBlockField(node, SEL_TEXT_DY)));
  record->destination = {Clamp16(box.top + dv), Clamp16(box.left + dh), Clamp16(box.bottom + dv),
                         Clamp16(box.right + dh)};
  if (g_hooks.layoutText) g_hooks.layoutText(node);
}

void SetNodeHooks(const NodeHooks& hooks) {
  g_hooks = hooks;
}

const NodeHooks& CurrentNodeHooks() {
  return g_hooks;
}

void ToPageUnits(NodeTemplate* tmpl, BlockNum page, int16_t count, NodeVertex* vertices) {
  // The slots store the scale 256 times coarser than Fixed. The template is scaled in place, so a
  // second call would scale it again.
  const Fixed sx = GetBlockField(page, SEL_SCALE_X) * 256;
  const Fixed sy = GetBlockField(page, SEL_SCALE_Y) * 256;
  tmpl->width = FixedMul(tmpl->width, sx);
  tmpl->attributes.lineThickness = FixedMul(tmpl->attributes.lineThickness, sx);
  tmpl->height = FixedMul(tmpl->height, sy);
  // Nodes are made only in pages, whose origin is (0, 0): the centre and the
  // vertices stay where they are.
  (void)count;
  (void)vertices;
}

int16_t BuildNodeGeometry(BlockNum node, const NodeTemplate& tmpl, int16_t count,
                          const NodeVertex* vertices) {
  SetBlockField(node, SEL_CENTER_X, tmpl.centerX);
  SetBlockField(node, SEL_CENTER_Y, tmpl.centerY);
  switch (tmpl.shape) {
    case SHAPE_POLYGON: {
      if (count < 3 || !vertices) return 0;
      Handle array = AllocHandle(sizeof(NodeVertex) * (count + 1));
      if (!array) return 0;
      auto* v = static_cast<NodeVertex*>(HandleAddress(array));
      std::copy(vertices, vertices + count, v);
      v[count] = v[0];
      Handle outline = BuildOutline(count, vertices);
      if (!outline) {
        FreeHandle(array);
        return 0;
      }
      SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(outline));
      SetBlockField(node, SEL_GEOMETRY2, static_cast<int32_t>(array));
      break;
    }
    case SHAPE_PICTURE:
      break;  // the picture record holds the frame
    default:
      SetBlockRect(node, CentredRect(tmpl.centerX, tmpl.centerY, tmpl.width, tmpl.height));
      break;
  }
  PlaceNodeText(node);
  return 1;
}

Rect NodeRect(BlockNum node) {
  Rect r = {0, 0, 0, 0};
  switch (GetBlockField(node, SEL_SHAPE)) {
    case SHAPE_POLYGON: {
      const PolyRecord* p = Poly(static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY)));
      if (p) r = p->bounds;
      break;
    }
    case SHAPE_PICTURE: {
      const auto* pic =
          static_cast<const PictureRecord*>(HandleAddress(GetBlockField(node, SEL_GEOMETRY)));
      if (pic) r = pic->frame;
      break;
    }
    default:
      GetBlockRect(node, &r);
      break;
  }
  return r;
}

void RederiveGeometry(BlockNum object) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_NODE && kind != KIND_REGION && kind != KIND_PAGE) return;
  if (g_hooks.invalidateArea) g_hooks.invalidateArea(object);
  if (kind != KIND_PAGE) {
    const int32_t shape = GetBlockField(object, SEL_SHAPE);
    if (shape == SHAPE_POLYGON) {
      RefitPolygon(object);
    } else if (shape != SHAPE_PICTURE) {
      SetBlockRect(
          object,
          CentredRect(GetBlockField(object, SEL_CENTER_X), GetBlockField(object, SEL_CENTER_Y),
                      GetBlockField(object, SEL_WIDTH), GetBlockField(object, SEL_HEIGHT)));
    }
    PlaceNodeText(object);
  }
  if (g_hooks.invalidateArea) g_hooks.invalidateArea(object);
  if (kind != KIND_PAGE && g_hooks.rederiveRegions) g_hooks.rederiveRegions(object);
}
