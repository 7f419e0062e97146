// The areas objects and subtrees cover, and the scaling of a subtree's stored
// geometry (Blowup and Reduce, scale-to-fit printing, pasting).
#include <algorithm>
#include <vector>

#include "editor/preferences.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "platform/narrow.h"
#include "render/page_of.h"
#include "render/render.h"
#include "render/walk.h"
#include "text/text.h"

namespace {

// The largest text size ScaleText stores while no drawing offset is on.
constexpr int16_t kTextSizeLimit = 127;

template <typename T>
T* Record(int32_t slot) {
  Handle h = static_cast<Handle>(slot);
  if (!IsLiveHandle(h)) return nullptr;
  return static_cast<T*>(HandleAddress(h));
}

// Whether slots 4-5 hold anything: a Rect, or the handles of the shapes that keep
// their geometry elsewhere.
bool HasGeometry(BlockNum object) {
  return GetBlockField(object, SEL_GEOMETRY) != 0 || GetBlockField(object, SEL_GEOMETRY2) != 0;
}

// The object's text record, or nullptr when the handle is dead or its memory is too short to hold
// one.
const TextRecord* TextOf(BlockNum object) {
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(TextRecord)) return nullptr;
  return static_cast<const TextRecord*>(HandleAddress(h));
}

// A centre moved by half a size, saturated: values from a damaged file may not fit.
Coord Edge(Coord centre, int64_t by) {
  // The sum is made in 64 bits and only then cut to the 32-bit range, so it cannot wrap round to
  // the other side.
  return static_cast<Coord>(std::clamp<int64_t>(int64_t{centre} + by, INT32_MIN, INT32_MAX));
}

// Empty bounds are replaced rather than united, so the starting (0, 0, 0, 0) does not pull the
// origin in: a first Rect from 100 to 200 gives 100 to 200, not 0 to 200.
void Include(const Rect& r, Rect* bounds) {
  if (RectIsEmpty(r)) return;
  if (RectIsEmpty(*bounds))
    *bounds = r;
  else
    RectUnion(*bounds, r, bounds);
}

// Every edge is scaled about the origin, so the Rect moves as well as changing size.
void ScaleRect(Fixed factor, Rect* r) {
  r->top = Clamp16(FixedScale(factor, r->top));
  r->left = Clamp16(FixedScale(factor, r->left));
  r->bottom = Clamp16(FixedScale(factor, r->bottom));
  r->right = Clamp16(FixedScale(factor, r->right));
}

void ScaleField(BlockNum object, int16_t selector, Fixed factor) {
  SetBlockField(object, selector, FixedScale(factor, GetBlockField(object, selector)));
}

void ScalePoly(Handle h, Fixed factor) {
  if (!IsLiveHandle(h) || HandleSize(h) < POLY_HEADER_SIZE) return;
  auto* poly = static_cast<PolyRecord*>(HandleAddress(h));
  ScaleRect(factor, &poly->bounds);
  int32_t n = PolyVertexCount(poly);
  // The stored count is not relied on alone: at four bytes a vertex, a handle with 40 bytes after
  // its header holds 10, and a count of 50 stops there.
  n = std::min<int32_t>(n, (HandleSize(h) - POLY_HEADER_SIZE) / 4);
  for (int32_t i = 0; i < n; ++i) {
    poly->points[i].x = Clamp16(FixedScale(factor, poly->points[i].x));
    poly->points[i].y = Clamp16(FixedScale(factor, poly->points[i].y));
  }
}

// The number of vertices comes from the handle's size. These coordinates keep their full width,
// unlike the polygon's 16-bit points.
void ScaleVertices(Handle h, Fixed factor) {
  if (!IsLiveHandle(h)) return;
  auto* v = static_cast<NodeVertex*>(HandleAddress(h));
  const uint32_t n = HandleSize(h) / sizeof(NodeVertex);
  for (uint32_t i = 0; i < n; ++i) {
    v[i].x = FixedScale(factor, v[i].x);
    v[i].y = FixedScale(factor, v[i].y);
  }
}

void ScaleText(BlockNum object, int32_t kind, Fixed factor) {
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(TextRecord)) return;
  // A connector's text offsets are left as they are; its text Rects and size are still scaled
  // below.
  if (kind != KIND_CONNECTOR) {
    ScaleField(object, SEL_TEXT_DX, factor);
    ScaleField(object, SEL_TEXT_DY, factor);
  }
  auto* text = static_cast<TextRecord*>(HandleAddress(h));
  ScaleRect(factor, &text->destination);
  ScaleRect(factor, &text->view);
  BlockNum page = PageAbove(object);
  // The page's own scale counts as well as the factor. A scale of 256 becomes 256 * 256 = 65536
  // for FixedMul, and a block under no page is treated as having 256.
  const int32_t scale = page ? GetBlockField(page, SEL_SCALE_X) : 256;
  // The size starts from the object's stored text size, which is not changed here, and not from
  // text->size. Repeated calls therefore do not multiply their factors into the record's size.
  int32_t size = FixedScale(FixedMul(factor, scale * 256), GetBlockField(object, SEL_TEXT_SIZE));
  if (!drawOffset.on) size = std::min<int32_t>(size, kTextSizeLimit);
  // A strong reduction still leaves a size of at least 1.
  text->size = Clamp16(std::max<int32_t>(size, 1));
  TakeFontMetrics(h, Clamp16(GetBlockField(object, SEL_TEXT_SIZE)));
}

void ScaleOne(BlockNum object, Fixed factor) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind == KIND_NONE) return;
  if (!lineCompatibility) ScaleField(object, SEL_LINE_THICKNESS, factor);
  if (kind == KIND_REGION) {
    ScaleField(object, SEL_REGION_REF_X, factor);
    ScaleField(object, SEL_REGION_REF_Y, factor);
  }
  // Without geometry the size and centre stay unscaled too, but the text below is scaled all the
  // same.
  if (HasGeometry(object)) {
    ScaleField(object, SEL_WIDTH, factor);
    ScaleField(object, SEL_HEIGHT, factor);
    ScaleField(object, SEL_CENTER_X, factor);
    ScaleField(object, SEL_CENTER_Y, factor);
    switch (GetBlockField(object, SEL_SHAPE)) {
      // Only the rounded box scales its two parameters, which are corner lengths. A wedge keeps
      // its parameters because they are angles, which do not change with size.
      case SHAPE_ROUNDED_BOX:
        ScaleField(object, SEL_SHAPE_PARAM_A, factor);
        ScaleField(object, SEL_SHAPE_PARAM_B, factor);
        [[fallthrough]];
      case SHAPE_BOX:
      case SHAPE_ELLIPSE:
      case SHAPE_WEDGE: {
        Rect r;
        GetBlockRect(object, &r);
        ScaleRect(factor, &r);
        SetBlockRect(object, r);
        break;
      }
      case SHAPE_POLYGON:
      case SHAPE_STRAIGHT:
        // The outline and the vertex list describe the same shape, so both are scaled by the same
        // factor to stay in step.
        ScalePoly(static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY)), factor);
        ScaleVertices(static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY2)), factor);
        break;
      case SHAPE_CURVE_TOP:
      case SHAPE_CURVE_SIDE:
        // The arc's angles are left alone; only its Rect and its two arrowheads change.
        if (auto* curve = Record<CurveRecord>(GetBlockField(object, SEL_GEOMETRY))) {
          Handle dest = curve->destArrow, src = curve->srcArrow;
          ScaleRect(factor, &curve->bounds);
          ScalePoly(dest, factor);
          ScalePoly(src, factor);
        }
        break;
      default:
        break;
    }
  }
  ScaleText(object, kind, factor);
}

}  // namespace

BlockNum PageAbove(BlockNum block) {
  // The remembered pages hold for one state of the tree only. When the change count differs, all
  // of them are dropped, since a block may have moved to another page.
  if (pageMemo.changes != TreeChangeCount()) {
    pageMemo.pageOf.clear();
    pageMemo.changes = TreeChangeCount();
  }
  // Up to the page or to a block whose page is known; every block passed lies on
  // the same page. The walk ends: the tree read from a file is checked, and the
  // root hangs under nothing.
  std::vector<BlockNum> passed;
  BlockNum page = 0;
  // The count of passed blocks also bounds the walk, at BLOCK_LIMIT steps.
  for (BlockNum b = block; b != 0 && passed.size() < BLOCK_LIMIT; b = ParentOf(b)) {
    if (const auto known = pageMemo.pageOf.find(b); known != pageMemo.pageOf.end()) {
      page = known->second;
      break;
    }
    passed.push_back(b);
    if (GetBlockField(b, SEL_KIND) == KIND_PAGE) {
      page = b;
      break;
    }
  }
  // A walk that met no page stores 0, so that answer is remembered too. After a region deep in a
  // node was asked for, its sibling needs one step up to find the page.
  for (BlockNum b : passed)
    pageMemo.pageOf[b] = page;
  return page;
}

// The halves are cut to whole units before the sign is applied, so the border stays symmetric
// about the origin: a width of 577 gives -288 to 288.
Rect PageBorderRect(BlockNum page) {
  const int32_t w = CoordToInt(GetBlockField(page, SEL_WIDTH));
  const int32_t h = CoordToInt(GetBlockField(page, SEL_HEIGHT));
  return {Clamp16(-(h / 2)), Clamp16(-(w / 2)), Clamp16(h / 2), Clamp16(w / 2)};
}

// Returns 0 only for block 0 or an object without a kind. A result of 1 can still come with an
// empty Rect, as when a polygon's handle is dead, so callers must allow for that.
int16_t ObjectBounds(BlockNum object, Rect* bounds) {
  *bounds = {0, 0, 0, 0};
  if (object == 0 || GetBlockField(object, SEL_KIND) == KIND_NONE) return 0;
  switch (GetBlockField(object, SEL_SHAPE)) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT: {
      Handle h = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
      if (!IsLiveHandle(h) || HandleSize(h) < POLY_HEADER_SIZE) break;
      *bounds = static_cast<const PolyRecord*>(HandleAddress(h))->bounds;
      // The pen draws below and to the right of the outline's path, so the line's thickness is
      // added on those two sides only.
      const int32_t w = CoordToInt(GetBlockField(object, SEL_LINE_THICKNESS));
      bounds->bottom = Clamp16(bounds->bottom + w);
      bounds->right = Clamp16(bounds->right + w);
      break;
    }
    case SHAPE_PICTURE:
    case 7:
    case 8: {
      // A picture's geometry slot holds a handle and not a Rect, so the area is worked out from
      // the centre and the size.
      const Coord x = GetBlockField(object, SEL_CENTER_X), y = GetBlockField(object, SEL_CENTER_Y);
      const Coord w = GetBlockField(object, SEL_WIDTH) / 2,
                  h = GetBlockField(object, SEL_HEIGHT) / 2;
      bounds->left = Clamp16(CoordToInt(Edge(x, -int64_t{w})));
      bounds->top = Clamp16(CoordToInt(Edge(y, -int64_t{h})));
      bounds->right = Clamp16(CoordToInt(Edge(x, w)));
      bounds->bottom = Clamp16(CoordToInt(Edge(y, h)));
      break;
    }
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      if (const auto* curve = Record<const CurveRecord>(GetBlockField(object, SEL_GEOMETRY))) {
        *bounds = curve->bounds;
        // Half the width is added on each side but the whole height above and below: a width of 20
        // and a height of 10 both widen the curve's Rect by 10 each way.
        const int32_t dh = CoordToInt(GetBlockField(object, SEL_WIDTH) / 2);
        const int32_t dv = CoordToInt(GetBlockField(object, SEL_HEIGHT));
        *bounds = {Clamp16(bounds->top - dv), Clamp16(bounds->left - dh),
                   Clamp16(bounds->bottom + dv), Clamp16(bounds->right + dh)};
      }
      break;
    default:
      GetBlockRect(object, bounds);
      break;
  }
  return 1;
}

// Adds to what bounds already holds and does not clear it, so a caller wanting this subtree alone
// must pass an empty Rect.
void TreeBounds(BlockNum object, Rect* bounds) {
  WalkSubtree(object, [bounds](BlockNum b) {
    // What is not drawn does not count: a marked object with its subtree (a hidden
    // substructure's regions too), a hidden one without its children.
    const int32_t flags = GetBlockField(b, SEL_FLAGS);
    if (flags & FLAG_MARKED) return false;
    if (flags & FLAG_HIDDEN) return true;
    Rect r;
    // Outline-only drawing frames even objects marked as having no outline, so they count then.
    // The text counts in either case.
    if ((outlineOnly || !(flags & FLAG_NO_OUTLINE)) && ObjectBounds(b, &r)) Include(r, bounds);
    if (const TextRecord* text = TextOf(b)) Include(text->destination, bounds);
    return true;
  });
}

// Unlike TreeBounds this also visits marked and hidden blocks, so they keep their proportion to
// the rest when they are shown again.
void ScaleObjectTree(BlockNum object, Fixed factor) {
  WalkSubtree(object, [factor](BlockNum b) {
    ScaleOne(b, factor);
    return true;
  });
}
