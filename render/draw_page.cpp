// Drawing a page, and answering a page window's paint request with the part of the
// page that needs it.
#include "editor/state.h"
#include "editor/windows.h"
#include "platform/scoped_change.h"
#include "render/render.h"

void DrawPage(BlockNum page) {
  if (RectIsEmpty(updateRect)) return;
  skipText = false;
  DrawObject(page);
}

void DrawPageWithin(BlockNum page, const Rect& area) {
  const ScopedChange within(updateRect, area);
  DrawPage(page);
}

namespace {

// The palette node a pick-up came from stays inverted (its bounds grown by 1). Only
// the part inside the update area is drawn afresh, so only that part is inverted.
void InvertPickedSource(const WindowRecord* record) {
  const BlockNum node = PickedSource;
  if (!node || !record->page || ParentOf(ParentOf(node)) != record->page) return;
  Rect r;
  if (!ObjectBounds(node, &r)) return;
  RectSet(&r, static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1),
          static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1));
  Rect shown;
  if (RectIntersect(&r, &updateRect, &shown)) InvertRectShape(shown);
}

}  // namespace

void PaintPageWindow(WindowRecord* record) {
  if (!record || !record->window) return;
  if (printing) {
    ValidateRect(record->window, nullptr);
    return;
  }
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  PaintInfo info = {};
  DcHandle dc = BeginPaint(record->window, &info);
  const DcHandle ownDc = record->port.dc;
  if (dc) record->port.dc = dc;
  // The invalid area comes in client coordinates; the port's origin is the
  // top-left of its area.
  const Rect& area = record->port.portArea;
  RectSet(&updateRect, static_cast<int16_t>(info.paint.left + area.left),
          static_cast<int16_t>(info.paint.top + area.top),
          static_cast<int16_t>(info.paint.right + area.left),
          static_cast<int16_t>(info.paint.bottom + area.top));
  // The update area starts white, also where the window system was not asked to
  // erase (an invalidation without erasing still repaints everything in it).
  EraseRectShape(updateRect);
  // The scroll bars are the window system's own and paint themselves.
  DrawPage(record->page);
  InvertPickedSource(record);
  EndPaint(record->window, &info);
  record->port.dc = ownDc;
}
