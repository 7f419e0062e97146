// Invalid areas and painting.
#include "platform/window.h"
#include "platform/window_internal.h"

using namespace window_internal;

namespace {

WindowHandle FindInTree(WindowHandle window) {
  const WindowData* w = Find(window);
  // A hidden window ends the search of its whole subtree, even if children carry the visible
  // style.
  if (!(w->style & STYLE_VISIBLE)) return 0;
  if (!w->update.Empty()) return window;
  for (WindowHandle c : w->children) {
    if (WindowHandle found = FindInTree(c)) return found;
  }
  return 0;
}

}  // namespace

namespace window_internal {

WindowHandle FindWindowToPaint(WindowHandle filter) {
  if (filter) {
    const WindowData* w = Find(filter);
    // With a filter only that window is tested; its children are not searched.
    return w && !w->update.Empty() && IsWindowVisible(filter) ? filter : 0;
  }
  for (WindowHandle top = GetFirstTopLevel(); top; top = GetNextSibling(top)) {
    if (WindowHandle found = FindInTree(top)) return found;
  }
  return 0;
}

}  // namespace window_internal

// A null rectangle means the whole client area. The erase request is only ever set here, so
// passing false keeps an earlier one; a rectangle outside the client area changes nothing.
void InvalidateRect(WindowHandle window, const WinRect* rect, bool erase) {
  WindowData* w = Find(window);
  if (!w) return;
  WinRect client = GetClientRect(window);
  WinRect area = rect ? IntersectRects(*rect, client) : client;
  if (RectEmpty(area)) return;
  w->update.Add(area);
  if (erase) w->erasePending = true;
}

void ValidateRect(WindowHandle window, const WinRect* rect) {
  WindowData* w = Find(window);
  if (!w) return;
  if (rect) {
    w->update.Subtract(*rect);
  } else {
    w->update.Clear();
  }
  // An erase request lasts until no invalid area is left; validating a part keeps it.
  if (w->update.Empty()) w->erasePending = false;
}

bool GetUpdateRect(WindowHandle window, WinRect* rect) {
  const WindowData* w = Find(window);
  WinRect bounds = w ? w->update.Bounds() : WinRect{0, 0, 0, 0};
  if (rect) *rect = bounds;
  return w && !w->update.Empty();
}

namespace {

// The window being erased by BeginPaint and what it had invalid.
WindowHandle g_erasing = 0;
WinRect g_eraseRect = {0, 0, 0, 0};

}  // namespace

// Answers only while BeginPaint is sending the erase message. By then the update region is already
// cleared, so the handler learns the area from here.
bool GetEraseRect(WindowHandle window, WinRect* rect) {
  if (window == 0 || window != g_erasing) return false;
  if (rect) *rect = g_eraseRect;
  return true;
}

bool IsErasePending(WindowHandle window) {
  const WindowData* w = Find(window);
  return w && w->erasePending;
}

// Sends the paint message directly instead of leaving it to the queue, and does nothing when
// nothing is invalid.
void UpdateWindow(WindowHandle window) {
  const WindowData* w = Find(window);
  if (w && !w->update.Empty()) SendMessage(window, MSG_PAINT, 0, 0);
}

DcHandle BeginPaint(WindowHandle window, PaintInfo* info) {
  WindowData* w = Find(window);
  PaintInfo result{};
  if (w) {
    result.dc = w->dc;
    result.paint = w->update.Bounds();
    bool erase = w->erasePending;
    // Validate first: what the erase handler invalidates stays invalid.
    w->update.Clear();
    w->erasePending = false;
    if (erase) {
      // The erase handler may itself begin painting another window, so the outer values are kept
      // and put back afterwards.
      WindowHandle outer = g_erasing;
      WinRect outerRect = g_eraseRect;
      g_erasing = window;
      g_eraseRect = result.paint;
      // A result of 0 means the handler did not erase, which leaves it to the painter. From here
      // on w is not used, as the handler may destroy the window.
      result.mustErase = SendMessage(window, MSG_ERASE_BACKGROUND, result.dc, 0) == 0;
      g_erasing = outer;
      g_eraseRect = outerRect;
    }
  }
  if (info) *info = result;
  return result.dc;
}

// Nothing is left to do: BeginPaint has already validated the area and handed out the window's own
// DC.
void EndPaint(WindowHandle, const PaintInfo*) {}

// Shifts the invalid area along with scrolled pixels. In an area of rows 0 to 100 with dy -10,
// invalid rows 20 to 30 become 10 to 20, and rows 90 to 100 become invalid with an erase request.
// Invalid parts outside the area stay put.
void ScrollUpdateRegion(WindowHandle window, const WinRect* rect, int16_t dx, int16_t dy) {
  WindowData* w = Find(window);
  if (!w) return;
  WinRect client = GetClientRect(window);
  WinRect area = rect ? IntersectRects(*rect, client) : client;
  if (RectEmpty(area)) return;
  UpdateRegion inside = w->update;
  inside.IntersectWith(area);
  w->update.Subtract(area);
  inside.Offset(dx, dy);
  // What was shifted out of the area is dropped, since no pixels are scrolled there.
  inside.IntersectWith(area);
  w->update.AddRegion(inside);
  // What the moved pixels no longer cover.
  UpdateRegion uncovered;
  uncovered.Add(area);
  WinRect moved{static_cast<int16_t>(area.left + dx), static_cast<int16_t>(area.top + dy),
                static_cast<int16_t>(area.right + dx), static_cast<int16_t>(area.bottom + dy)};
  uncovered.Subtract(moved);
  if (!uncovered.Empty()) {
    w->update.AddRegion(uncovered);
    w->erasePending = true;
  }
}
