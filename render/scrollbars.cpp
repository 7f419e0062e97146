// The page windows' scroll bars: their records, ranges that follow the page and its
// scale, positions that follow the view, and the scrolling a press on them asks for.
#include "render/scrollbars.h"

#include <algorithm>

#include "editor/editor.h"
#include "graphics/fixed.h"
#include "platform/window.h"
#include "print/print.h"
#include "render/render.h"
#include "store/handles.h"

namespace {

// One bar. Page windows use the window's own bars, so `next` and the place stay 0.
struct ScrollBarRecord {
  uint32_t next;   // the next child bar of the same window
  uint32_t owner;  // WindowRecordId of the window record
  uint8_t visible;
  int16_t value;
  int16_t minimum;
  int16_t maximum;
  int32_t direction;    // BAR_HORZ or BAR_VERT
  WindowHandle window;  // the system window that carries the bar
  int32_t bar;          // which of its bars
  int16_t place[4];     // a child bar's position and size
};

// The largest maximum a bar can hold.
constexpr int32_t kMaxRange = 32767;

ScrollBarRecord* BarOf(Handle handle) {
  return handle ? static_cast<ScrollBarRecord*>(HandleAddress(handle)) : nullptr;
}

Handle MakeBar(const WindowRecord* record, int16_t direction) {
  Handle handle = AllocHandle(sizeof(ScrollBarRecord));
  ScrollBarRecord* bar = BarOf(handle);
  if (!bar) return 0;
  *bar = {};
  bar->owner = WindowRecordId(record);
  bar->maximum = 100;
  bar->direction = direction;
  bar->window = record->window;
  bar->bar = direction;
  return handle;
}

bool HasBars(const WindowRecord* record) {
  return record && record->window && PageWindowSlot(record) >= 0 && record->hScrollBar &&
         record->vScrollBar;
}

// The page's scale as a factor: SEL_SCALE_X / 256 (1.0 without a page).
Fixed PageFactor(const WindowRecord* record) {
  int32_t scale = record->page ? GetBlockField(record->page, SEL_SCALE_X) : 256;
  return static_cast<Fixed>(scale << 8);
}

// Eight times the scaled printer page side, computed in 32 bits and capped so that
// a large page at a large scale still fits a bar's 16-bit range.
int16_t RangeMaximum(Fixed factor, Coord side) {
  int64_t maximum = int64_t{FixedScale(factor, CoordToInt(side))} * 8;
  return static_cast<int16_t>(std::clamp<int64_t>(maximum, 0, kMaxRange));
}

void SetRanges(WindowRecord* record) {
  Coord width = 0, height = 0;
  PrinterPageSize(&width, &height);
  Fixed factor = PageFactor(record);
  BarOf(record->hScrollBar)->maximum = RangeMaximum(factor, width);
  BarOf(record->vScrollBar)->maximum = RangeMaximum(factor, height);
}

// The position the view stands for: its centre plus half the range, so the page
// origin sits in the middle of the range. Not yet kept inside the range.
int32_t ViewPosition(const WindowRecord* record, const ScrollBarRecord* bar) {
  const Rect& area = record->port.portArea;
  int32_t centre = bar->direction == BAR_HORZ ? (int32_t{area.left} + area.right) / 2
                                              : (int32_t{area.top} + area.bottom) / 2;
  return centre + bar->maximum / 2;
}

void SetPosition(const WindowRecord* record, ScrollBarRecord* bar) {
  int32_t position = std::clamp<int32_t>(ViewPosition(record, bar), bar->minimum, bar->maximum);
  bar->value = static_cast<int16_t>(position);
  if (bar->visible) SetScrollPos(bar->window, static_cast<int16_t>(bar->bar), bar->value);
}

void SetPositions(WindowRecord* record) {
  SetPosition(record, BarOf(record->hScrollBar));
  SetPosition(record, BarOf(record->vScrollBar));
}

// The platform calls may send size messages whose handling allocates, so the
// record is read before them and not kept across them.
void ShowBar(Handle handle) {
  ScrollBarRecord* r = BarOf(handle);
  r->visible = 1;
  const ScrollBarRecord bar = *r;
  SetScrollRange(bar.window, static_cast<int16_t>(bar.bar), bar.minimum, bar.maximum);
  SetScrollPos(bar.window, static_cast<int16_t>(bar.bar), bar.value);
}

// An empty range hides a window's own bar.
void HideBar(Handle handle) {
  ScrollBarRecord* r = BarOf(handle);
  r->visible = 0;
  const ScrollBarRecord bar = *r;
  SetScrollRange(bar.window, static_cast<int16_t>(bar.bar), bar.maximum, bar.maximum);
}

// Showing or hiding a bar changes the client area and so the view: the positions
// are taken again afterwards.
void ShowBars(WindowRecord* record) {
  ShowBar(record->hScrollBar);
  ShowBar(record->vScrollBar);
  SetPositions(record);
}

void HideBars(WindowRecord* record) {
  HideBar(record->hScrollBar);
  HideBar(record->vScrollBar);
}

// The arrows move by half the scroll rate, at least 1.
int16_t LineAmount() {
  return static_cast<int16_t>(std::max(1, scrollRate / 2));
}

// The page areas move by three quarters of the view (the quarter by a shift).
int16_t PageAmount(const WindowRecord* record, int32_t direction) {
  const Rect& area = record->port.portArea;
  int16_t extent =
      static_cast<int16_t>(direction == BAR_HORZ ? area.right - area.left : area.bottom - area.top);
  return static_cast<int16_t>(extent - (extent >> 2));
}

}  // namespace

void AddScrollBars(WindowRecord* record) {
  if (!record || !record->window || PageWindowSlot(record) < 0) return;
  if (!record->hScrollBar) record->hScrollBar = MakeBar(record, BAR_HORZ);
  if (!record->vScrollBar) record->vScrollBar = MakeBar(record, BAR_VERT);
  if (!HasBars(record)) return;
  SetRanges(record);
  SetPositions(record);
  if (record == TopWindow()) {
    ShowBars(record);
  } else {
    HideBars(record);
  }
}

void RemoveScrollBars(WindowRecord* record) {
  if (HasBars(record)) HideBars(record);
}

void SetScrollRanges() {
  if (!windowScrollBars) return;
  for (WindowRecord& record : PageWindowTable) {
    if (!HasBars(&record)) continue;
    SetRanges(&record);
    if (BarOf(record.hScrollBar)->visible) {
      ShowBars(&record);
    } else {
      // Hidden bars keep an empty range at the new maximum.
      HideBars(&record);
      SetPositions(&record);
    }
  }
}

void UpdateScrollPositions(WindowRecord* record) {
  if (windowScrollBars && HasBars(record)) SetPositions(record);
}

void HideInactiveScrollBars(WindowRecord* record) {
  if (!windowScrollBars || !HasBars(record)) return;
  if (record != CurrentWindow) HideBars(record);
}

void ScrollBarsOnActivate(WindowRecord* record, bool activated) {
  if (!windowScrollBars || !HasBars(record)) return;
  if (activated) {
    ShowBars(record);
  } else {
    HideBars(record);
  }
}

void ScrollBarsAfterResize(WindowRecord* record) {
  if (!windowScrollBars || !HasBars(record)) return;
  if (record == TopWindow()) ShowBars(record);
}

void TrackScrollBar(WindowRecord* record, int16_t bar, Point) {
  if (!windowScrollBars || !HasBars(record)) return;
  ScrollBarRecord* r = BarOf(bar == BAR_HORZ ? record->hScrollBar : record->vScrollBar);
  int16_t amount = 0;
  bool jump = false;
  switch (currentMessage.wParam) {
    case SCROLL_LINE_UP:
      amount = LineAmount();
      break;
    case SCROLL_LINE_DOWN:
      amount = static_cast<int16_t>(-LineAmount());
      break;
    case SCROLL_PAGE_UP:
      amount = PageAmount(record, r->direction);
      break;
    case SCROLL_PAGE_DOWN:
      amount = static_cast<int16_t>(-PageAmount(record, r->direction));
      break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_TOP:
    case SCROLL_BOTTOM: {
      int32_t target = static_cast<int16_t>(currentMessage.lParam & 0xFFFF);
      if (currentMessage.wParam == SCROLL_TOP) target = r->minimum;
      if (currentMessage.wParam == SCROLL_BOTTOM) target = r->maximum;
      // Measured from where the view is, so that a position kept at the end of a
      // capped range still puts the view where the thumb says.
      int32_t difference = target - ViewPosition(record, r);
      amount = static_cast<int16_t>(std::clamp<int32_t>(difference, -kMaxRange, kMaxRange));
      jump = true;
      break;
    }
    default:
      return;  // thumb tracking, the end of a press
  }
  bool horizontal = r->direction == BAR_HORZ;
  if (jump) {
    JumpScroll(horizontal ? amount : 0, horizontal ? 0 : amount);
  } else {
    ScrollPageWindow(record, horizontal ? amount : 0, horizontal ? 0 : amount);
  }
  UpdateScrollPositions(record);
}

int16_t ScrollBarAt(WindowRecord* record, Point) {
  // Every scroll message of the window is a press on one of its bars, so that none
  // of them, thumb tracking included, reaches selection.
  if (!record || currentMessage.window != record->window) return -1;
  if (currentMessage.message == MSG_HSCROLL) return BAR_HORZ;
  if (currentMessage.message == MSG_VSCROLL) return BAR_VERT;
  return -1;
}
