// Page windows: which slot shows which page, the window state a page keeps while
// it has no window, reclaiming a slot, and where a new page window goes.
#include <algorithm>

#include "editor/windows.h"
#include "pages/pages_internal.h"
#include "text/text.h"

WindowRecord* PageWindowOf(BlockNum page) {
  if (!IsPage(page)) return nullptr;
  int32_t n = GetBlockField(page, SEL_PAGE_WINDOW);
  if (n < 1 || n > MAX_PAGE_WINDOWS) return nullptr;
  WindowRecord* record = &PageWindowTable[n - 1];
  return record->window && record->page == page ? record : nullptr;
}

void StorePageWindowState(BlockNum page, int16_t mode, Rect* frame) {
  if (!IsPage(page)) return;
  if (mode == 2) {
    Point topLeft = UnpackPoint(GetBlockField(page, SEL_PAGE_FRAME_TOPLEFT));
    Point bottomRight = UnpackPoint(GetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT));
    if (frame) RectSet(frame, topLeft.h, topLeft.v, bottomRight.h, bottomRight.v);
    SetBlockField(page, SEL_PAGE_FRAME_TOPLEFT, 0);
    SetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT, 0);
    return;
  }
  WindowRecord* record = PageWindowOf(page);
  if (record) {
    const Rect& r = record->frameRect;
    SetBlockField(page, SEL_PAGE_FRAME_TOPLEFT, PackPoint(r.top, r.left));
    SetBlockField(page, SEL_PAGE_FRAME_BOTRIGHT, PackPoint(r.bottom, r.right));
    const Rect& area = record->port.portArea;
    SetBlockField(page, SEL_PAGE_SCROLL, PackPoint(area.top, area.left));
  }
  if (mode == 0) {
    SetBlockField(page, SEL_PAGE_WINDOW, 0);
    SetPageTextWindows(page, 0);  // its texts draw nowhere until it is shown again
  }
}

void ReleasePageWindowSlot(int16_t slot) {
  if (slot < 0 || slot >= MAX_PAGE_WINDOWS) return;
  WindowRecord* record = &PageWindowTable[slot];
  DisposeWindowRecord(record);
  *record = {};
}

int16_t FindFreeWindowSlot() {
  for (int16_t slot = 0; slot < MAX_PAGE_WINDOWS; ++slot)
    if (!PageWindowTable[slot].window) return slot;
  return -1;
}

int16_t ReclaimWindowSlot() {
  WindowRecord* rearmost = nullptr;
  for (WindowRecord* r = WindowList; r; r = r->next)
    if (PageWindowSlot(r) >= 0 && r->window && !IsPalettePage(r->page)) rearmost = r;
  if (!rearmost) return -1;
  int16_t slot = PageWindowSlot(rearmost);
  StorePageWindowState(rearmost->page, 0);
  ReleasePageWindowSlot(slot);
  return slot;
}

namespace {

// The top of the area page windows may use: below the status bar when it is shown.
int16_t TopLimit() {
  return statusRecord.window ? STATUS_HEIGHT : 0;
}

// Cuts the rectangle back from the edge a palette window claims, as long as what
// remains keeps more than half of the client area's width or height.
void AvoidPalette(Rect* r, const Rect& palette, const Rect& c) {
  Rect inner = c;
  RectInset(&inner, 20, 20);
  int16_t sides = 0;
  if (palette.left < inner.left) sides |= 1;
  if (palette.right > inner.right) sides |= 2;
  if (palette.top < inner.top) sides |= 4;
  if (palette.bottom > inner.bottom) sides |= 8;
  if ((sides & 3) == 3) sides &= ~3;
  if ((sides & 12) == 12) sides &= ~12;
  if ((sides & 3) && (sides & 12)) {
    bool wide = palette.right - palette.left > palette.bottom - palette.top;
    sides &= wide ? 12 : 3;
  }
  int32_t halfWidth = (c.right - c.left) / 2;
  int32_t halfHeight = (c.bottom - c.top) / 2;
  if (sides & 1) {
    int32_t line = palette.right + 4;
    if (r->right - line > halfWidth && r->left < line) r->left = static_cast<int16_t>(line);
  }
  if (sides & 2) {
    int32_t line = palette.left - 4;
    if (line - r->left > halfWidth && r->right > line) r->right = static_cast<int16_t>(line);
  }
  if (sides & 4) {
    int32_t line = palette.bottom + 4;
    if (r->bottom - line > halfHeight && r->top < line) r->top = static_cast<int16_t>(line);
  }
  if (sides & 8) {
    int32_t line = palette.top - 4;
    if (line - r->top > halfHeight && r->bottom > line) r->bottom = static_cast<int16_t>(line);
  }
}

}  // namespace

void PlacePageWindow(Rect* rect, bool avoidPaletteWindows) {
  const Rect c = frameClient;
  const int16_t t = TopLimit();
  Rect& r = *rect;
  if (r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0) {
    // Cascade below the frontmost ordinary page window, back to the top past the middle.
    int32_t top = t;
    for (WindowRecord* w = WindowList; w; w = w->next) {
      if (PageWindowSlot(w) < 0 || !w->window || IsPalettePage(w->page)) continue;
      top = w->frameRect.top + 4;
      if (top > (c.top + c.bottom) / 2) top = t;
      break;
    }
    RectSet(&r, 4, static_cast<int16_t>(top), static_cast<int16_t>(c.right - 4),
            static_cast<int16_t>(c.bottom - 4));
  } else {
    // A saved frame that lies out of reach comes back, keeping its size.
    if (r.right - 30 < c.left || r.left + 30 > c.right)
      RectOffset(&r, static_cast<int16_t>(c.left + 4 - r.left), 0);
    if (r.top < t || r.top > c.bottom) RectOffset(&r, 0, static_cast<int16_t>(t - r.top));
  }
  if (avoidPaletteWindows) {
    for (WindowRecord* w = WindowList; w; w = w->next)
      if (PageWindowSlot(w) >= 0 && w->window && IsPalettePage(w->page))
        AvoidPalette(&r, w->frameRect, c);
  }
  r.top = std::max(r.top, t);
}
