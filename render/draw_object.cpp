// Drawing one object and its subtree through the current port: outline first, then
// the fill inset inside it, culled against the update area; and erasing an object's
// area so that the window system repaints it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "editor/windows.h"
#include "files/format_settings.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "render/page_of.h"
#include "render/render.h"
#include "text/text.h"

namespace {

// Outlines reach this far beyond an object's bounds; culling allows for it.
constexpr int16_t kCullMargin = 3;

Rect Grown(Rect r, int32_t by) {
  return {Clamp16(r.top - by), Clamp16(r.left - by), Clamp16(r.bottom + by), Clamp16(r.right + by)};
}

bool IsZeroRect(const Rect& r) {
  return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

int16_t LineWidth(BlockNum object) {
  return Clamp16(CoordToInt(GetBlockField(object, SEL_LINE_THICKNESS)));
}

const PolyRecord* PolyOf(BlockNum object) {
  return static_cast<const PolyRecord*>(HandleAddress(GetBlockField(object, SEL_GEOMETRY)));
}

// A curved connector's record, or nullptr when slot 4 holds none.
const CurveRecord* CurveOf(BlockNum object) {
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(CurveRecord)) return nullptr;
  return static_cast<const CurveRecord*>(HandleAddress(h));
}

bool IsLivePoly(Handle poly) {
  return IsLiveHandle(poly) && HandleSize(poly) >= POLY_HEADER_SIZE;
}

// A page's border is centred on the page origin and kept only as its width and
// height; every other object has its block Rect.
Rect BlockRectOf(BlockNum object) {
  Rect r = {0, 0, 0, 0};
  if (GetBlockField(object, SEL_KIND) == KIND_PAGE) return PageBorderRect(object);
  GetBlockRect(object, &r);
  return r;
}

// The area an object's shape covers; a page's is its border.
Rect ShapeBounds(BlockNum object) {
  if (GetBlockField(object, SEL_KIND) == KIND_PAGE) return BlockRectOf(object);
  Rect r;
  ObjectBounds(object, &r);
  return r;
}

// Moves what a shape is drawn from by the drawing offset, and back.
void Shift(Rect* r, Handle poly, int16_t sign) {
  if (!drawOffset.on) return;
  int16_t dh = Clamp16(sign * drawOffset.dh), dv = Clamp16(sign * drawOffset.dv);
  if (r) RectOffset(r, dh, dv);
  if (poly) PolyOffset(poly, dh, dv);
}

// Frames (or paints) a polygon handle moved by the drawing offset; a missing or
// damaged handle draws nothing.
void DrawPoly(Handle poly, bool frame) {
  if (!IsLivePoly(poly)) return;
  Shift(nullptr, poly, 1);
  if (frame)
    FramePolyShape(poly);
  else
    PaintPolyShape(poly);
  Shift(nullptr, poly, -1);
}

// A curved connector: its arrowheads, then the quarter arc, or the straight piece
// from the record Rect's top-left to its bottom-right when the arc is degenerate.
void FrameCurve(BlockNum object) {
  const CurveRecord* curve = CurveOf(object);
  if (!curve) return;
  const Handle arrows[2] = {curve->destArrow, curve->srcArrow};
  Rect r = curve->bounds;
  const int16_t start = curve->startAngle, arc = curve->arcAngle;
  for (Handle arrow : arrows)
    DrawPoly(arrow, true);
  Shift(&r, 0, 1);
  if (start != 0 || arc != 0) {
    FrameArcShape(r, start, arc);
  } else {
    PenMoveTo(r.left, r.top);
    PenLineTo(r.right, r.bottom);
  }
}

void FrameShape(int32_t shape, Rect r, int32_t a, int32_t b, BlockNum object) {
  switch (shape) {
    case SHAPE_BOX:
      Shift(&r, 0, 1);
      FrameRectShape(r);
      break;
    case SHAPE_ELLIPSE:
      Shift(&r, 0, 1);
      FrameOvalShape(r);
      break;
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT: {
      Handle poly = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
      if (!HandleAddress(poly)) return;
      Shift(nullptr, poly, 1);
      FramePolyShape(poly);
      Shift(nullptr, poly, -1);
      break;
    }
    case SHAPE_ROUNDED_BOX:
      Shift(&r, 0, 1);
      FrameRoundRectShape(r, Clamp16(CoordToInt(a)), Clamp16(CoordToInt(b)));
      break;
    case SHAPE_WEDGE:
      Shift(&r, 0, 1);
      if (outlineOnly)
        FrameOvalShape(r);
      else
        FrameArcShape(r, Clamp16(a), Clamp16(b));
      break;
    case SHAPE_PICTURE:
      r = ShapeBounds(object);
      Shift(&r, 0, 1);
      FrameRectShape(r);
      break;
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      FrameCurve(object);
      break;
    default:
      break;
  }
}

// Whether the object's outline is drawn (it is, outside outline-only drawing, when it
// has a line pattern and is not marked as having none).
bool HasOutline(BlockNum object) {
  return GetBlockField(object, SEL_LINE_PATTERN) != 0 &&
         !(GetBlockField(object, SEL_FLAGS) & FLAG_NO_OUTLINE);
}

// Where the port's mapping shrinks (Show Page, Print Preview of a large page), an
// inset of a unit or two is less than a pixel, and the fill would cover the
// outline's left and top sides, which the device keeps at least one pixel wide.
// There the fill is kept inside the pixels the pen covers, axis by axis.
void KeepFillOffOutline(const Rect& outline, int16_t lineWidth, Rect* fill) {
  const DcHandle dc = CurrentPort()->dc;
  const DevPoint a = LogicalToDevice(dc, {outline.left, outline.top});
  const DevPoint b = LogicalToDevice(dc, {outline.right, outline.bottom});
  const DevPoint f0 = LogicalToDevice(dc, {fill->left, fill->top});
  const DevPoint f1 = LogicalToDevice(dc, {fill->right, fill->bottom});
  const DevPoint origin = LogicalToDevice(dc, {0, 0});
  const DevPoint width = LogicalToDevice(dc, {lineWidth, lineWidth});
  // A pen of p pixels reaches p - p / 2 inwards from the first column and row, and
  // p / 2 from the last; the fill, drawn without a pen, ends a pixel short itself.
  auto axis = [](int lo, int hi, int logicalSpan, int pen, int16_t* from, int16_t* to, int fromDev,
                 int toDev, auto toLogical) {
    if (hi - lo >= logicalSpan || hi <= lo) return;  // not shrunk along this axis
    pen = std::max(pen, 1);
    if (fromDev < lo + pen - pen / 2) *from = toLogical(lo + pen - pen / 2);
    if (toDev > hi - pen / 2) *to = toLogical(hi - pen / 2);
  };
  axis(a.x, b.x, outline.right - outline.left, std::abs(width.x - origin.x), &fill->left,
       &fill->right, f0.x, f1.x, [dc](int x) {
         return DeviceToLogical(dc, {static_cast<int16_t>(x), 0}).x;
       });
  axis(a.y, b.y, outline.bottom - outline.top, std::abs(width.y - origin.y), &fill->top,
       &fill->bottom, f0.y, f1.y, [dc](int y) {
         return DeviceToLogical(dc, {0, static_cast<int16_t>(y)}).y;
       });
}

void FillShape(int32_t shape, Rect r, int32_t a, int32_t b, BlockNum object) {
  if (shape == SHAPE_BOX || shape == SHAPE_ROUNDED_BOX) {
    if (penInset != 0) {
      int16_t w = LineWidth(object);
      if (w < 2)
        fillInsetAdjust = true;
      else if (w > 2)
        penInset = Clamp16(penInset - 1);
    }
  }
  Shift(&r, 0, 1);
  Rect inset = r;
  if (shape != SHAPE_POLYGON && shape != SHAPE_STRAIGHT && shape != SHAPE_PICTURE)
    RectInset(&inset, penInset, penInset);
  if ((shape == SHAPE_BOX || shape == SHAPE_ROUNDED_BOX || shape == SHAPE_ELLIPSE) &&
      HasOutline(object) && !IsZeroRect(inset)) {
    const int16_t w = LineWidth(object);
    KeepFillOffOutline(r, w == 0 ? int16_t{1} : w, &inset);
  }
  switch (shape) {
    case SHAPE_BOX:
      PaintRectShape(inset);
      break;
    case SHAPE_ELLIPSE:
      PaintOvalShape(inset);
      break;
    case SHAPE_ROUNDED_BOX:
      PaintRoundRectShape(inset, Clamp16(CoordToInt(a)), Clamp16(CoordToInt(b)));
      break;
    case SHAPE_WEDGE:
      PaintArcShape(inset, Clamp16(a), Clamp16(b));
      break;
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT: {
      Handle poly = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
      if (!HandleAddress(poly)) break;
      // Insetting a polygon moves its vertices; the inverse inset puts them back.
      const int16_t half = shape == SHAPE_POLYGON ? Clamp16(penInset / 2) : int16_t{0};
      Shift(nullptr, poly, 1);
      if (half) PolyInset(poly, half, half);
      PaintPolyShape(poly);
      if (half) PolyInset(poly, Clamp16(-half), Clamp16(-half));
      Shift(nullptr, poly, -1);
      break;
    }
    case SHAPE_PICTURE: {
      Rect frame = ShapeBounds(object);
      Shift(&frame, 0, 1);
      RectInset(&frame, penInset, penInset);
      Handle picture = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
      SelectEmptyBrush();
      if (HandleAddress(picture)) PictureDraw(picture, frame);
      break;
    }
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE:
      if (const CurveRecord* curve = CurveOf(object)) {
        // Copied first: drawing may move the record's memory.
        const Handle arrows[2] = {curve->destArrow, curve->srcArrow};
        for (Handle arrow : arrows)
          DrawPoly(arrow, false);
      }
      break;
    default:
      break;
  }
  fillInsetAdjust = false;
}

// A straight connector whose outline went missing gets it back from its slots.
void RebuildMissingOutline(BlockNum object) {
  if (GetBlockField(object, SEL_KIND) != KIND_CONNECTOR) return;
  if (IsLivePoly(static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY)))) return;
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
  ReadConnector(object, &tmpl, &points);
  if (points.size() < 2 || points.size() > static_cast<size_t>(INT16_MAX)) return;
  FreeConnectorGeometry(object);
  BuildConnectorGeometry(tmpl, object, static_cast<int16_t>(points.size()), points.data());
}

void DrawOwnShape(BlockNum object) {
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  if (shape == SHAPE_STRAIGHT) RebuildMissingOutline(object);
  const Rect r = BlockRectOf(object);
  if (IsZeroRect(r)) return;
  Rect bounds = Grown(ShapeBounds(object), kCullMargin);
  Rect common;
  if (!RectIntersect(&bounds, &updateRect, &common)) return;

  SetPenMode(static_cast<int16_t>(GetBlockField(object, SEL_PEN_MODE) & 0xFF));
  const int32_t flags = GetBlockField(object, SEL_FLAGS);
  const int32_t line = GetBlockField(object, SEL_LINE_PATTERN);
  const int32_t a = GetBlockField(object, SEL_SHAPE_PARAM_A);
  const int32_t b = GetBlockField(object, SEL_SHAPE_PARAM_B);
  if (outlineOnly || (line != 0 && !(flags & FLAG_NO_OUTLINE))) {
    UseLinePattern(static_cast<int16_t>(line));
    int16_t w = LineWidth(object);
    if (w == 0) w = 1;
    SetPenSize(w, w);
    DrawShape(1, shape, r, a, b, object);
  }
  int32_t fill = GetBlockField(object, SEL_FILL_PATTERN);
  // The text being edited shows on white.
  if (textMode && textEditing && GetBlockField(object, SEL_KIND) != KIND_CONNECTOR &&
      static_cast<Handle>(GetBlockField(object, SEL_TEXT)) == textEditing)
    fill = 0;
  if (!outlineOnly && fill != 0) {
    if (flags & FLAG_LABEL) {
      penInset = 1;
    } else {
      penInset = Clamp16(LineWidth(object) >> 1);
      if (penInset == 0 && shape != SHAPE_POLYGON) penInset = 1;
    }
    UseFillPattern(static_cast<int16_t>(fill));
    DrawShape(0, shape, r, a, b, object);
  }
  penInset = 0;
}

// Grows an erased area by the outline that reaches beyond the shape.
Rect AreaToErase(BlockNum object) {
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  const int16_t w = LineWidth(object);
  switch (shape) {
    case SHAPE_POLYGON:
    case SHAPE_STRAIGHT: {
      const PolyRecord* poly = PolyOf(object);
      return poly ? Grown(poly->bounds, std::max<int16_t>(w, 1) + 1) : Rect{0, 0, 0, 0};
    }
    case SHAPE_PICTURE:
    case 7:
    case 8:
      return ShapeBounds(object);
    case SHAPE_CURVE_TOP:
    case SHAPE_CURVE_SIDE: {
      // The arrowheads may reach beyond the curve's Rect.
      const CurveRecord* curve = CurveOf(object);
      return curve ? Grown(curve->bounds, 16) : Rect{0, 0, 0, 0};
    }
    default:
      return Grown(BlockRectOf(object), w / 2 + 1);
  }
}

// Whether the object covers an area to erase. A polygon's block Rect slots hold
// its geometry handles, not a Rect, so its outline's bounds decide for it;
// otherwise whether a new polygon showed would hang on its handles' numbers.
bool HasArea(BlockNum object) {
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  if (shape == SHAPE_POLYGON || shape == SHAPE_STRAIGHT) {
    return PolyOf(object) != nullptr;  // a flat one still has an outline to erase
  }
  if (shape == SHAPE_CURVE_TOP || shape == SHAPE_CURVE_SIDE) return CurveOf(object) != nullptr;
  return !RectIsEmpty(BlockRectOf(object));
}

void EraseArea(const Rect& r, WindowRecord* record) {
  EraseRectShape(r);
  const Rect& area = record->port.portArea;
  WinRect client = {Clamp16(r.left - area.left), Clamp16(r.top - area.top),
                    Clamp16(r.right - area.left), Clamp16(r.bottom - area.top)};
  InvalidateRect(record->window, &client, false);
}

// The laid-out rectangle of an object's text, or nullptr when it has none.
const Rect* TextRectOf(BlockNum object) {
  Handle h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(TextRecord)) return nullptr;
  return &static_cast<const TextRecord*>(HandleAddress(h))->destination;
}

// Step 4 of drawing an object: its text, when its rectangle meets the update area,
// in the object's text size and moved by the drawing offset.
void DrawOwnText(BlockNum object) {
  if (skipText) return;
  const Handle h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsLiveHandle(h) || HandleSize(h) < sizeof(TextRecord)) return;
  auto* text = static_cast<TextRecord*>(HandleAddress(h));
  Rect area = text->destination, common;
  if (drawOffset.on) RectOffset(&area, drawOffset.dh, drawOffset.dv);
  if (!RectIntersect(&area, &updateRect, &common)) return;
  const ScopedChange size(objectTextSize, Clamp16(GetBlockField(object, SEL_TEXT_SIZE)));
  if (drawOffset.on) {
    RectOffset(&text->destination, drawOffset.dh, drawOffset.dv);
    RectOffset(&text->view, drawOffset.dh, drawOffset.dv);
  }
  DrawTextRecord(updateRect, h);
  if (drawOffset.on) {
    text = static_cast<TextRecord*>(HandleAddress(h));
    RectOffset(&text->destination, Clamp16(-drawOffset.dh), Clamp16(-drawOffset.dv));
    RectOffset(&text->view, Clamp16(-drawOffset.dh), Clamp16(-drawOffset.dv));
  }
}

// The object's own area, and a connector's text box.
void EraseOwn(BlockNum object, WindowRecord* record) {
  if (HasArea(object)) EraseArea(Grown(AreaToErase(object), 1), record);
  // A connector's text box lies off its line. Erased even when the connector has
  // lost its geometry, so that no stale text stays behind.
  if (GetBlockField(object, SEL_KIND) == KIND_CONNECTOR) {
    if (const Rect* text = TextRectOf(object)) {
      const Rect r = *text;
      if (!RectIsEmpty(r)) EraseArea(r, record);
    }
  }
}

bool HasRegions(BlockNum object) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  return kind == KIND_NODE || kind == KIND_CONNECTOR || kind == KIND_REGION;
}

// The object and its regions at every depth. Iterative, so that regions nested as
// deep as a damaged file makes them cannot exhaust the stack.
void EraseOne(BlockNum object, WindowRecord* record) {
  std::vector<BlockNum> pending = {object};
  while (!pending.empty()) {
    const BlockNum b = pending.back();
    pending.pop_back();
    EraseOwn(b, record);
    if (!HasRegions(b)) continue;
    const BlockNum regions = FirstChild(b);
    for (BlockNum r = regions ? FirstChild(regions) : 0; r; r = NextSibling(r))
      pending.push_back(r);
  }
}

// The window record showing the object's page, or nullptr.
WindowRecord* WindowOf(BlockNum object) {
  const BlockNum page = PageAbove(object);
  const int32_t slot = page ? GetBlockField(page, SEL_PAGE_WINDOW) : 0;
  if (slot <= 0 || slot > MAX_PAGE_WINDOWS) return nullptr;
  WindowRecord* record = &PageWindowTable[slot - 1];
  return record->window ? record : nullptr;
}

template <typename Erase>
void EraseInWindow(BlockNum object, Erase erase) {
  WindowRecord* record = WindowOf(object);
  if (!record) return;
  {
    const ScopedSetting port(CurrentPort(), SelectPort);
    SelectPort(&record->port);
    erase(object, record);
  }
  DiagramChanged = true;
}

}  // namespace

void DrawShape(int16_t frame, int32_t shape, const Rect& rect, int32_t paramA, int32_t paramB,
               BlockNum object) {
  if (frame || outlineOnly)
    FrameShape(shape, rect, paramA, paramB, object);
  else
    FillShape(shape, rect, paramA, paramB, object);
}

// Whether a block, read whole as `record` (`peeked` tells what was out of memory),
// is a node or region without text that lies wholly outside the update area. Most
// blocks a repaint visits are such, so one read of the record settles them without
// the field reads, and the geometry a polygon keeps in memory, that drawing takes.
// (A text is culled by its own rectangle, not the shape's.)
bool CulledByRecord(const StructureBlock& record, int16_t peeked) {
  const uint32_t kind = record.slots[SEL_KIND];
  if (kind != KIND_NODE && kind != KIND_REGION) return false;  // a page's Rect is its size
  if (record.slots[SEL_TEXT] != 0 || (peeked & PEEK_TEXT_OUT)) return false;
  Rect r;
  switch (static_cast<int32_t>(record.slots[SEL_SHAPE])) {
    case SHAPE_BOX:
    case SHAPE_ELLIPSE:
    case SHAPE_ROUNDED_BOX:
    case SHAPE_WEDGE:
      std::memcpy(&r, &record.slots[SEL_GEOMETRY], sizeof r);
      if (IsZeroRect(r)) return true;  // neither shape nor text is drawn
      r = Grown(r, kCullMargin);
      break;
    case SHAPE_POLYGON: {
      // The vertices' bounding box is the centre and size; the outline adds its
      // line below and right, and rounding to drawing units a unit either way.
      const auto field = [&record](int16_t slot) { return static_cast<Coord>(record.slots[slot]); };
      const int64_t cx = field(SEL_CENTER_X), cy = field(SEL_CENTER_Y);
      const int64_t w = field(SEL_WIDTH), h = field(SEL_HEIGHT);
      if (w < 0 || h < 0) return false;
      // In 64 bits, so that values from a damaged file cannot overflow.
      const auto units = [](int64_t c) { return std::clamp<int64_t>(c >> 15, -32768, 32767); };
      const int64_t line = std::max<int32_t>(CoordToInt(field(SEL_LINE_THICKNESS)), 0);
      const int64_t slack = kCullMargin + 1;
      r = {Clamp16(static_cast<int32_t>(units(cy - h / 2) - slack)),
           Clamp16(static_cast<int32_t>(units(cx - w / 2) - slack)),
           Clamp16(static_cast<int32_t>(units(cy + h / 2) + line + slack)),
           Clamp16(static_cast<int32_t>(units(cx + w / 2) + line + slack))};
      break;
    }
    default:
      return false;
  }
  Rect common;
  return !RectIntersect(&r, &updateRect, &common);
}

void DrawObject(BlockNum object) {
  // Iterative, so that a deeply nested tree from a damaged file cannot exhaust the
  // stack: each entry is a block to draw with its subtree, and whether its next
  // siblings follow it.
  struct Pending {
    BlockNum block;
    bool siblings;
  };
  std::vector<Pending> pending = {{object, false}};
  while (!pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    const BlockNum b = p.block;
    if (b == 0) continue;
    // One read of the record gives the links, flags, kind, shape and Rect, without
    // pushing the blocks that are drawn out of the store's cache.
    StructureBlock record;
    const int16_t peeked = PeekBlockRecord(b, &record);
    const BlockNum first = static_cast<BlockNum>(record.slots[0] & 0xFFFF);
    const BlockNum next = static_cast<BlockNum>(record.slots[0] >> 16);
    if (p.siblings) pending.push_back({next, true});
    const int32_t flags = static_cast<int32_t>(record.slots[SEL_FLAGS]);
    if (flags & FLAG_MARKED) continue;  // with its subtree
    const int32_t kind = RecordKind(record);
    if (kind != KIND_NONE && !(flags & FLAG_HIDDEN) && !CulledByRecord(record, peeked)) {
      DrawOwnShape(b);
      if (kind != KIND_PAGE) DrawOwnText(b);
    }

    // With connectors first, a page's node and connector stubs trade places.
    if (documentSettings.connectorsFirst && kind == KIND_PAGE && first != 0) {
      BlockNum stubs[4] = {first, 0, 0, 0};
      for (int i = 1; i < 4 && stubs[i - 1]; ++i)
        stubs[i] = NextSibling(stubs[i - 1]);
      pending.push_back({stubs[3], true});  // the fourth and any after it
      pending.push_back({stubs[NODE_STUB], false});
      pending.push_back({stubs[CONNECTOR_STUB], false});
      pending.push_back({stubs[0], false});
    } else {
      pending.push_back({first, true});
    }
  }
}

void EraseObject(BlockNum object) {
  EraseInWindow(object, EraseOne);
}

void EraseOwnArea(BlockNum object) {
  EraseInWindow(object, EraseOwn);
}
