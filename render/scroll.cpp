// Scrolling page windows: moving their pixels and origin, jumping, limiting the
// amounts to the page, and bringing an area into view.
#include <algorithm>

#include "editor/events.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/windows.h"
#include "platform/scoped_change.h"
#include "platform/window.h"
#include "print/print.h"
#include "render/render.h"
#include "render/scrollbars.h"
#include "text/text.h"

namespace {

// One direction of the limit: the view's centre `centre` may move at most `reach`
// from the page origin. A positive amount moves the centre towards the minus side.
// An amount is only ever shortened, never turned round, and the view's edges stay
// inside 16-bit coordinates.
int16_t LimitAmount(int16_t amount, int32_t low, int32_t high, int32_t reach) {
  int32_t centre = (low + high) / 2;
  int32_t limited = amount;
  if (amount > 0) {
    limited = std::min<int32_t>({limited, centre + reach, low + INT16_MAX});
    limited = std::max<int32_t>(limited, 0);
  } else if (amount < 0) {
    limited = std::max<int32_t>({limited, centre - reach, high - INT16_MAX});
    limited = std::min<int32_t>(limited, 0);
  }
  return static_cast<int16_t>(limited);
}

// Four times the printable page at the page's scale, in either direction.
void LimitForPage(BlockNum page, const Rect& portArea, int16_t* dh, int16_t* dv) {
  int32_t scale = page ? GetBlockField(page, SEL_SCALE_X) : 256;
  Coord width = 0, height = 0;
  PrinterPageSize(&width, &height);
  int32_t reachH = 4 * (CoordToInt(width) * scale / 256);
  int32_t reachV = 4 * (CoordToInt(height) * scale / 256);
  if (dh) *dh = LimitAmount(*dh, portArea.left, portArea.right, reachH);
  if (dv) *dv = LimitAmount(*dv, portArea.top, portArea.bottom, reachV);
}

// The page window the user works in.
WindowRecord* ActivePageWindow() {
  WindowRecord* front = TopWindow();
  if (front && PageWindowSlot(front) >= 0 && front->window) return front;
  if (CurrentWindow && PageWindowSlot(CurrentWindow) >= 0 && CurrentWindow->window)
    return CurrentWindow;
  return nullptr;
}

// The amount that brings [low, high) into [viewLow, viewHigh); a span longer than
// the view shows its start.
int32_t MinimalAmount(int32_t low, int32_t high, int32_t viewLow, int32_t viewHigh) {
  if (low < viewLow || high - low > viewHigh - viewLow) return viewLow - low;
  if (high > viewHigh) return viewHigh - high;
  return 0;
}

int16_t ToAmount(int32_t amount) {
  return static_cast<int16_t>(std::clamp<int32_t>(amount, -INT16_MAX, INT16_MAX));
}

}  // namespace

void LimitScrollAmounts(const Rect& portArea, int16_t* dh, int16_t* dv) {
  LimitForPage(currentPage, portArea, dh, dv);
}

void ScrollPageWindow(WindowRecord* record, int16_t dh, int16_t dv) {
  if (!record || !record->window) return;
  // The window's own page sets the limit (the current page's, for the front window).
  LimitForPage(record->page, record->port.portArea, &dh, &dv);
  if (dh == 0 && dv == 0) return;
  // Marks in the strips painted anew would be lost while counted as shown; the
  // edited text's caret or highlight is shown again where its text went.
  ShowSelection(currentObject, 0);
  HideTextSelection(textEditing);
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  const Rect& area = record->port.portArea;
  ScrollPortRect(area, dh, dv);
  // Pending repaints move with the pixels; the strips uncovered need painting.
  ScrollUpdateRegion(record->window, nullptr, dh, dv);
  SetPortOrigin(static_cast<int16_t>(area.left - dh), static_cast<int16_t>(area.top - dv));
  PlacePortBounds(record);
  PaintPageWindow(record);
  UpdateScrollPositions(record);
  ShowTextSelection(textEditing);
  UpdateTextScrollBar();
}

void JumpScroll(int16_t dh, int16_t dv) {
  WindowRecord* record = ActivePageWindow();
  if (!record) return;
  // Moving the origin by (dh, dv) shows what scrolling by (-dh, -dv) would.
  int16_t sh = static_cast<int16_t>(-dh);
  int16_t sv = static_cast<int16_t>(-dv);
  LimitForPage(record->page, record->port.portArea, &sh, &sv);
  if (sh == 0 && sv == 0) return;
  ShowSelection(currentObject, 0);  // the whole window is painted anew
  HideTextSelection(textEditing);
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  const Rect& area = record->port.portArea;
  EraseRectShape(area);
  InvalidateRect(record->window, nullptr, true);
  SetPortOrigin(static_cast<int16_t>(area.left - sh), static_cast<int16_t>(area.top - sv));
  PlacePortBounds(record);
  PaintPageWindow(record);
  UpdateScrollPositions(record);
  ShowTextSelection(textEditing);
  UpdateTextScrollBar();
}

void ScrollRectIntoView(WindowRecord* record, const Rect& area, bool centre) {
  if (!record || !record->window) return;
  const Rect& view = record->port.portArea;
  if (area.left >= view.left && area.right <= view.right && area.top >= view.top &&
      area.bottom <= view.bottom)
    return;
  int32_t dh = 0;
  int32_t dv = 0;
  if (centre) {
    // A positive amount moves the view towards the left or top.
    dh = (int32_t{view.left} + view.right) / 2 - (int32_t{area.left} + area.right) / 2;
    dv = (int32_t{view.top} + view.bottom) / 2 - (int32_t{area.top} + area.bottom) / 2;
  } else {
    dh = MinimalAmount(area.left, area.right, view.left, view.right);
    dv = MinimalAmount(area.top, area.bottom, view.top, view.bottom);
  }
  ScrollPageWindow(record, ToAmount(dh), ToAmount(dv));
}

bool AutoScroll(WindowRecord* record, Point local) {
  if (!record || !record->window) return false;
  const Rect view = record->port.portArea;
  // A positive amount shows what lies left of or above the view.
  auto amount = [](int16_t at, int16_t low, int16_t high) -> int16_t {
    if (at < low) return scrollRate;
    if (at >= high) return static_cast<int16_t>(-scrollRate);
    return 0;
  };
  int16_t dh = amount(local.h, view.left, view.right);
  int16_t dv = amount(local.v, view.top, view.bottom);
  if (dh == 0 && dv == 0) return false;
  ScrollPageWindow(record, dh, dv);
  return !RectEqual(record->port.portArea, view);
}
