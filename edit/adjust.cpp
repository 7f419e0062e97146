// Adjusting an object by its handles, and the one way sizes and positions change.
#include <algorithm>
#include <cstdlib>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/state.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/regions.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr int16_t kHandleReach = 5;
constexpr int16_t kAdjustingCursor = 500;  // "fingers_cur"

bool IsConnectorShape(int32_t shape) {
  return shape == SHAPE_STRAIGHT || shape == SHAPE_CURVE_TOP || shape == SHAPE_CURVE_SIDE;
}

// The rect an object is tracked on: the one its handles stand on.
Rect TrackedRect(BlockNum object) {
  Rect r = {0, 0, 0, 0};
  switch (GetBlockField(object, SEL_SHAPE)) {
    case SHAPE_PICTURE:
      ObjectBounds(object, &r);
      break;
    case SHAPE_POLYGON:
      r = NodeRect(object);
      break;
    default:
      GetBlockRect(object, &r);
      break;
  }
  return r;
}

// How far the centre moves along one axis after the tracked edges moved from
// [low, high) to [newLow, newHigh), in Coord. `lowSide` and `highSide` say whether
// the handle dragged the low or the high edge; neither, for a mid-edge handle of
// the other axis; both, for a resize about the centre.
Coord CentreShift(int32_t low, int32_t high, int32_t newLow, int32_t newHigh, bool lowSide,
                  bool highSide, Coord centre) {
  const int32_t change = (newHigh - newLow) - (high - low);
  if (change == 0) return CoordFromInt(newLow - low);
  const Coord half = CoordFromInt(change) / 2;
  if (lowSide && highSide) return (CoordFromInt(newLow) + CoordFromInt(newHigh)) / 2 - centre;
  if (lowSide) return CoordFromInt(newHigh - high) - half;
  if (highSide) return CoordFromInt(newLow - low) + half;
  return 0;
}

// Which edges a handle drags: left or right, top or bottom.
bool DragsLeft(int16_t h) {
  return h == 0 || h == 6 || h == 7 || h < 0;
}
bool DragsRight(int16_t h) {
  return h == 2 || h == 3 || h == 4 || h < 0;
}
bool DragsTop(int16_t h) {
  return h == 0 || h == 1 || h == 2 || h < 0;
}
bool DragsBottom(int16_t h) {
  return h == 4 || h == 5 || h == 6 || h < 0;
}

// The object's connectors are rebuilt to its new outline.
void UpdateConnectorsOf(BlockNum object) {
  UpdateConnectors(PageOf(object), &object, 1);
}

}  // namespace

int16_t HandleAt(BlockNum object, Point local) {
  if (!object || groupMode) return -1;
  HandleTable table;
  if (!CollectHandlePoints(object, &table)) return -1;
  int32_t count = static_cast<int32_t>(table.points.size());
  // A polygon's last handle is its first vertex again, and not shown.
  if (GetBlockField(object, SEL_SHAPE) == SHAPE_POLYGON && count > 1) --count;
  int16_t best = -1;
  int32_t bestDistance = kHandleReach + 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t dh = std::abs(table.points[i].h - local.h);
    const int32_t dv = std::abs(table.points[i].v - local.v);
    const int32_t distance = std::max(dh, dv);
    // Handles of a small object overlap: the nearest one is meant.
    if (distance < bestDistance) {
      best = static_cast<int16_t>(i);
      bestDistance = distance;
    }
  }
  return best;
}

void ResizeByHandle(BlockNum object, int16_t handle) {
  AdjustObject(object, handle);
}

void AdjustObject(BlockNum object, int16_t handle) {
  if (!object || !CurrentWindow) return;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_NODE && kind != KIND_REGION && kind != KIND_CONNECTOR) return;
  if (GetBlockField(object, SEL_FLAGS) & FLAG_LABEL) return;
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  if (IsConnectorShape(shape)) {
    // A curved connector's middle handle does nothing; a connector has no rect.
    const bool curve = shape != SHAPE_STRAIGHT;
    if (handle >= 0 && !(curve && handle == 1)) EditVertices(object, handle);
    return;
  }
  if (shape == SHAPE_POLYGON && handle >= 0) {
    EditVertices(object, handle);
    return;
  }

  ShowSelection(object, 0);
  const Rect old = TrackedRect(object);
  if (handle < 0) MovePointerTo({old.bottom, old.right});
  EraseObject(object);
  SetBlockFlag(object, FLAG_MARKED, 1);
  Rect tracked = old;
  int16_t finalHandle = handle;
  int16_t accepted = 0;
  {
    const ScopedSetting cursor(SetCursorShape(kAdjustingCursor), SetCursorShape);
    accepted = TrackRectangle(&tracked, shape, &finalHandle, 0, object);
  }
  SetBlockFlag(object, FLAG_MARKED, 0);
  if (!accepted) return;  // the area erased above is painted again as it was

  const Coord cx = GetBlockField(object, SEL_CENTER_X), cy = GetBlockField(object, SEL_CENTER_Y);
  const Coord w = GetBlockField(object, SEL_WIDTH), h = GetBlockField(object, SEL_HEIGHT);
  const int16_t k = finalHandle;
  const Coord dx = CentreShift(old.left, old.right, tracked.left, tracked.right, DragsLeft(k),
                               DragsRight(k), cx);
  const Coord dy = CentreShift(old.top, old.bottom, tracked.top, tracked.bottom, DragsTop(k),
                               DragsBottom(k), cy);
  const Coord dw = CoordFromInt((tracked.right - tracked.left) - (old.right - old.left));
  const Coord dh = CoordFromInt((tracked.bottom - tracked.top) - (old.bottom - old.top));
  SetObjectGeometry(object, cx + dx, cy + dy, w + dw, h + dh, 1);
}

void SetObjectGeometry(BlockNum object, Coord cx, Coord cy, Coord width, Coord height,
                       int16_t redraw) {
  const Coord oldX = GetBlockField(object, SEL_CENTER_X),
              oldY = GetBlockField(object, SEL_CENTER_Y);
  const Coord oldW = GetBlockField(object, SEL_WIDTH), oldH = GetBlockField(object, SEL_HEIGHT);
  lastDisplacementX = cx - oldX;
  lastDisplacementY = cy - oldY;
  if (cx == oldX && cy == oldY && width == oldW && height == oldH) {
    EraseObject(object);
    return;
  }
  // A factor of 0 leaves the regions' offsets and sizes along that axis alone.
  const Fixed fx = width != oldW && oldW != 0 ? FixedDiv(width, oldW) : 0;
  const Fixed fy = height != oldH && oldH != 0 ? FixedDiv(height, oldH) : 0;
  if (redraw) EraseObject(object);
  SetBlockField(object, SEL_CENTER_X, cx);
  SetBlockField(object, SEL_CENTER_Y, cy);
  SetBlockField(object, SEL_WIDTH, width);
  SetBlockField(object, SEL_HEIGHT, height);
  // The regions keep their offsets from the new centre, scaled with the size.
  MoveRegions(object, fx, fy, cx, cy);
  // The drawable geometry and the text box follow whether or not the caller
  // wants the area redrawn at once.
  RederiveGeometry(object);
  if (redraw) EraseObject(object);
  UpdateConnectorsOf(object);
}

void MoveObjectTo(BlockNum object, Coord x, Coord y) {
  SetObjectGeometry(object, x, y, GetBlockField(object, SEL_WIDTH),
                    GetBlockField(object, SEL_HEIGHT), 1);
}
