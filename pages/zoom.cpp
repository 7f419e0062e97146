// Blowup, Reduce and Cleanup of a page.
#include <algorithm>

#include "editor/cursors.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages_internal.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/scrollbars.h"

namespace {

constexpr int32_t kMinScale = 64;
constexpr int32_t kMaxScale = 1024;
// Half the side of the square around the old view's centre that stays in view.
constexpr int32_t kKeptHalf = 300;

void InvalidateWindow(WindowRecord* record) {
  if (record && record->window) InvalidateRect(record->window, nullptr, true);
}

// Every node's drawable geometry and text box derived anew from its centre and size
// (its regions follow inside RederiveGeometry), then every connector built again
// onto the new outlines.
void RederivePageObjects(BlockNum page) {
  RederiveGeometry(page);
  for (BlockNum node = FirstChild(PageStub(page, NODE_STUB)); node; node = NextSibling(node))
    RederiveGeometry(node);
  RerouteConnectors(page);
}

}  // namespace

void ZoomPage(BlockNum page, Fixed factor) {
  if (!IsPage(page)) return;
  const int32_t scale = GetBlockField(page, SEL_SCALE_X);
  const int32_t next = FixedScale(factor, scale);
  if (next < kMinScale || next > kMaxScale || next == scale) return;

  WindowRecord* record = PageWindowOf(page);
  const Rect view = record ? record->port.portArea : Rect{0, 0, 0, 0};

  // The walk scales every object below the page; the border is the page's own.
  const Coord width = GetBlockField(page, SEL_WIDTH);
  const Coord height = GetBlockField(page, SEL_HEIGHT);
  ScaleObjectTree(page, factor);
  SetBlockField(page, SEL_WIDTH, FixedScale(factor, width));
  SetBlockField(page, SEL_HEIGHT, FixedScale(factor, height));
  SetBlockField(page, SEL_SCALE_X, next);
  SetBlockField(page, SEL_SCALE_Y, next);
  // Scaled by itself, a whole-unit Rect or outline loses a unit at odd coordinates
  // that the centre and size keep: derived from those, the page shows what Cleanup
  // would make of it.
  RederivePageObjects(page);
  DiagramChanged = true;
  if (!record) return;

  // The content at the old view's centre now lies at that point times the factor.
  const int32_t cx = FixedScale(factor, (view.left + view.right) / 2);
  const int32_t cy = FixedScale(factor, (view.top + view.bottom) / 2);
  const Rect kept = {Clamp16(cy - kKeptHalf), Clamp16(cx - kKeptHalf), Clamp16(cy + kKeptHalf),
                     Clamp16(cx + kKeptHalf)};
  ScrollRectIntoView(record, kept, true);
  SetScrollRanges();
  InvalidateWindow(record);
}

void CleanupPage(BlockNum page) {
  if (!IsPage(page)) return;
  if (!drawingSuppressed) InvalidateWindow(PageWindowOf(page));
  {
    const ScopedSetting busy(SetCursorShape(CURSOR_BUSY), SetCursorShape);
    RederivePageObjects(page);
  }
  SetBlockField(page, SEL_PAGE_CLEANED, 1);
}
