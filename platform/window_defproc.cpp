// The default window procedure with its modal loops: moving and sizing a child
// window, and pressing its scroll bars.
#include <algorithm>

#include "platform/keyboard.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_internal.h"

using namespace window_internal;

namespace {

// TrackingInput, SetTimer and KillTimer must agree on this id. The filter matches it exactly, so
// timer messages with other ids are not taken by the tracking loops.
constexpr uint16_t kRepeatTimer = 0xFFF0;  // the scroll bars' auto-repeat
// The first step goes out on the press itself, the second after 400, and later ones every 50,
// because ScrollBarLoop arms the timer again with the shorter interval on each tick.
constexpr uint32_t kRepeatDelay = 400;
constexpr uint32_t kRepeatInterval = 50;

// A null hook is a valid state for all three: erasing and outlines are then skipped, and the
// system menu box closes the window instead.
EraseBackgroundHook gEraseHook = nullptr;
TrackingOutlineHook gOutlineHook = nullptr;
SystemMenuHook gSystemMenuHook = nullptr;

// Arithmetic on int16_t operands is done in int, so sums are formed wide and narrowed once here.
// Nothing is clamped, so limits must be applied before the call, as TrackedRect does.
int16_t S(int value) {
  return static_cast<int16_t>(value);
}

bool IsButtonUp(uint16_t message) {
  return message == MSG_LBUTTON_UP || message == MSG_NC_LBUTTON_UP;
}

// Mouse and key input, and the repeat timer of the window in `context`.
bool TrackingInput(const QueuedMessage& m, void* context) {
  // The loops pass the address of their own window variable as the context.
  WindowHandle window = *static_cast<WindowHandle*>(context);
  // Only the timer clause checks the window. Mouse and key input matches whatever window it was
  // queued for, and the loops use it up without dispatching it.
  return (m.message >= MSG_MOUSE_FIRST && m.message <= MSG_MOUSE_LAST) ||
         (m.message >= MSG_NC_MOUSE_MOVE && m.message <= MSG_NC_LBUTTON_DOUBLE) ||
         (m.message >= MSG_KEY_FIRST && m.message <= MSG_KEY_LAST) ||
         (m.message == MSG_TIMER && m.window == window && m.wParam == kRepeatTimer);
}

void ShowOutline(WindowHandle parent, const WinRect& rect, bool show) {
  if (gOutlineHook) gOutlineHook(parent, rect, show);
}

// The rectangle a move (HIT_CAPTION) or size by `hit` gives after the pointer moved
// by (dx, dy).
WinRect TrackedRect(const WinRect& start, int16_t hit, int dx, int dy) {
  // A move shifts all four edges by the same amount, so the size cannot change.
  if (hit == HIT_CAPTION) {
    return {S(start.left + dx), S(start.top + dy), S(start.right + dx), S(start.bottom + dy)};
  }
  const WindowMetrics& m = Metrics();
  // A corner sets one horizontal and one vertical flag; the size box acts as the bottom-right
  // corner.
  bool left = hit == HIT_LEFT || hit == HIT_TOP_LEFT || hit == HIT_BOTTOM_LEFT;
  bool right =
      hit == HIT_RIGHT || hit == HIT_TOP_RIGHT || hit == HIT_BOTTOM_RIGHT || hit == HIT_SIZEBOX;
  bool top = hit == HIT_TOP || hit == HIT_TOP_LEFT || hit == HIT_TOP_RIGHT;
  bool bottom =
      hit == HIT_BOTTOM || hit == HIT_BOTTOM_LEFT || hit == HIT_BOTTOM_RIGHT || hit == HIT_SIZEBOX;
  WinRect r = start;
  // The dragged edge stops at the minimum size and the opposite edge stays put. With left 100,
  // right 300, a minimum width of 50 and dx 180, min(280, 250) puts left at 250.
  if (left) r.left = S(std::min(start.left + dx, start.right - m.minTrackWidth));
  if (right) r.right = S(std::max(start.right + dx, start.left + m.minTrackWidth));
  if (top) r.top = S(std::min(start.top + dy, start.bottom - m.minTrackHeight));
  if (bottom) r.bottom = S(std::max(start.bottom + dy, start.top + m.minTrackHeight));
  return r;
}

bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Follows the pointer until the button is released, showing the outline; then moves
// the window. Escape cancels, Return ends at once.
void MoveOrSizeLoop(WindowHandle window, int16_t hit, WinPoint start) {
  if (GetParent(window) == 0) return;  // the host moves top-level windows
  // Moving by the caption needs no sizing border; the other hits do.
  if (hit != HIT_CAPTION && !(GetWindowStyle(window) & STYLE_SIZING_BORDER)) return;
  WindowHandle parent = GetParent(window);
  WinRect from = GetWindowRectInParent(window);
  WinRect rect = from;
  // With the capture held, mouse input keeps coming to this window when the pointer leaves it.
  WindowHandle oldCapture = SetCapture(window);
  ShowOutline(parent, rect, true);
  bool cancelled = false;
  for (bool done = false; !done;) {
    QueuedMessage m;
    // This exit is not a cancel: the code after the loop still moves the window to the last
    // rectangle shown.
    if (!TakeMessage(TrackingInput, &window, &m)) break;  // no more input will come
    if (!IsWindow(window)) {
      ShowOutline(parent, rect, false);
      return;
    }
    if (m.message == MSG_KEY_DOWN || m.message == MSG_SYS_KEY_DOWN) {
      // Other keys are swallowed and leave both flags false, so tracking goes on.
      cancelled = m.wParam == KEY_ESCAPE;
      done = cancelled || m.wParam == KEY_RETURN;
      continue;
    }
    bool move = m.message == MSG_MOUSE_MOVE || m.message == MSG_NC_MOUSE_MOVE;
    // A release also carries a point, so the rectangle is updated once more from it before the
    // loop ends.
    done = IsButtonUp(m.message);
    if (!move && !done) continue;
    // Offsets are measured from the first press and applied to the original rectangle, not the
    // previous one. After running into the minimum size, the edge therefore meets the pointer
    // again at the same place.
    WinRect next = TrackedRect(from, hit, m.point.x - start.x, m.point.y - start.y);
    if (!SameRect(next, rect)) {
      // The old outline is hidden with the very rectangle it was shown with, before `rect`
      // changes.
      ShowOutline(parent, rect, false);
      rect = next;
      ShowOutline(parent, rect, true);
    }
  }
  ShowOutline(parent, rect, false);
  SetCapture(oldCapture);
  if (cancelled || SameRect(rect, from)) return;
  MoveWindow(window, rect.left, rect.top, S(rect.right - rect.left), S(rect.bottom - rect.top));
}

enum ScrollPart { PART_NONE, PART_UP, PART_PAGE_UP, PART_THUMB, PART_PAGE_DOWN, PART_DOWN };

// These three helpers pick the axis, so the scroll bar code below is written once for both bars.
int16_t Along(int16_t bar, WinPoint p) {
  return bar == BAR_HORZ ? p.x : p.y;
}
int16_t StartOf(int16_t bar, const WinRect& r) {
  return bar == BAR_HORZ ? r.left : r.top;
}
int16_t EndOf(int16_t bar, const WinRect& r) {
  return bar == BAR_HORZ ? r.right : r.bottom;
}

ScrollPart PartAt(WindowHandle window, int16_t bar, WinPoint client) {
  ScrollBarLayout l;
  if (!GetScrollBarLayout(window, bar, &l) || !RectContains(l.bar, client)) return PART_NONE;
  if (RectContains(l.upArrow, client)) return PART_UP;
  if (RectContains(l.downArrow, client)) return PART_DOWN;
  // With no thumb there is nothing to page towards, so only the arrows respond.
  if (RectEmpty(l.thumb)) return PART_NONE;
  if (RectContains(l.thumb, client)) return PART_THUMB;
  // With a thumb from 40 to 56, a press at 30 pages up and one at 60 pages down.
  return Along(bar, client) < StartOf(bar, l.thumb) ? PART_PAGE_UP : PART_PAGE_DOWN;
}

uint16_t CodeOf(ScrollPart part) {
  switch (part) {
    case PART_UP:
      return SCROLL_LINE_UP;
    case PART_PAGE_UP:
      return SCROLL_PAGE_UP;
    case PART_PAGE_DOWN:
      return SCROLL_PAGE_DOWN;
    case PART_DOWN:
      return SCROLL_LINE_DOWN;
    default:
      return SCROLL_END;
  }
}

// The position the thumb stands for when its leading edge is at `thumbStart`.
int16_t PositionForThumb(WindowHandle window, int16_t bar, int thumbStart) {
  ScrollBarLayout l;
  int16_t min = 0, max = 0;
  if (!GetScrollBarLayout(window, bar, &l) || !GetScrollRange(window, bar, &min, &max)) return 0;
  int trackStart = EndOf(bar, l.upArrow);
  // The span is how far the leading edge can travel: a track from 16 to 116 with a thumb of 20
  // leaves 80.
  int span = StartOf(bar, l.downArrow) - trackStart - (EndOf(bar, l.thumb) - StartOf(bar, l.thumb));
  // A thumb that fills the track cannot move; returning here also avoids dividing by zero.
  if (span <= 0) return min;
  int t = std::clamp(thumbStart - trackStart, 0, span);
  // Adding half the span rounds to the nearest position. For a span of 80, a range of 0 to 10 and
  // t = 36, (360 + 40) / 80 gives 5, where plain division would give 4.
  return S(min + (t * (max - min) + span / 2) / span);
}

// Turns a press on a scroll bar into scroll messages; the position itself is left
// to the window.
void ScrollBarLoop(WindowHandle window, int16_t bar, WinPoint screen) {
  uint16_t message = bar == BAR_HORZ ? MSG_HSCROLL : MSG_VSCROLL;
  WinPoint press = ScreenToClient(window, screen);
  ScrollPart part = PartAt(window, bar, press);
  if (part == PART_NONE) return;
  ScrollBarLayout layout;
  GetScrollBarLayout(window, bar, &layout);
  // Keeping the distance from the thumb's edge to the press stops the thumb from jumping to the
  // pointer. Pressed at 60 on a thumb starting at 52, the grab is 8, so a pointer at 70 means a
  // thumb start of 62.
  int grab = Along(bar, press) - StartOf(bar, layout.thumb);
  int16_t position = GetScrollPos(window, bar);
  WindowHandle oldCapture = SetCapture(window);
  if (part != PART_THUMB) {
    SendMessage(window, message, CodeOf(part), 0);
    SetTimer(window, kRepeatTimer, kRepeatDelay);
  }
  WinPoint pointer = press;
  for (bool done = false; !done;) {
    QueuedMessage m;
    if (!TakeMessage(TrackingInput, &window, &m)) break;
    // The scroll messages run the window's own code, which may destroy it, so the handle is
    // checked after each wait.
    if (!IsWindow(window)) return;
    bool move = m.message == MSG_MOUSE_MOVE || m.message == MSG_NC_MOUSE_MOVE;
    done = IsButtonUp(m.message);
    // Timer messages leave this alone, so a repeat is judged by the last known pointer position.
    if (move || done) pointer = ScreenToClient(window, m.point);
    if (part == PART_THUMB && (move || done)) {
      int16_t now = PositionForThumb(window, bar, Along(bar, pointer) - grab);
      if (done) {
        // The final position is sent even if it equals the last one tracked; tracking messages go
        // out only on a change.
        SendMessage(window, message, SCROLL_THUMB_POSITION, MakeLong(now, 0));
      } else if (now != position) {
        position = now;
        SendMessage(window, message, SCROLL_THUMB_TRACK, MakeLong(now, 0));
      }
    } else if (m.message == MSG_TIMER) {
      // Repeat while the pointer stays on the part pressed.
      if (PartAt(window, bar, pointer) == part) SendMessage(window, message, CodeOf(part), 0);
      // The timer is armed again even when the pointer is off the part, so repeating resumes once
      // it comes back.
      SetTimer(window, kRepeatTimer, kRepeatInterval);
    }
  }
  if (!IsWindow(window)) return;
  KillTimer(window, kRepeatTimer);
  SetCapture(oldCapture);
  // This follows every press that got past the part check, after any thumb position, unless the
  // window is gone.
  SendMessage(window, message, SCROLL_END, 0);
}

void NonClientPress(WindowHandle window, int16_t hit, WinPoint screen, bool doubleClick) {
  switch (hit) {
    case HIT_CAPTION:
      if (!doubleClick) MoveOrSizeLoop(window, hit, screen);
      break;
    case HIT_SYSMENU:
      // A single press opens the menu if a hook is set. A double click, or a press without a hook,
      // asks to close; that is posted, so it is handled after this press returns.
      if (gSystemMenuHook && !doubleClick) {
        gSystemMenuHook(window, screen);
      } else {
        PostMessage(window, MSG_SYS_COMMAND, SYSCMD_CLOSE, MakeLong(screen.x, screen.y));
      }
      break;
    case HIT_HSCROLL:
      ScrollBarLoop(window, BAR_HORZ, screen);
      break;
    case HIT_VSCROLL:
      ScrollBarLoop(window, BAR_VERT, screen);
      break;
    case HIT_SIZEBOX:
    case HIT_LEFT:
    case HIT_RIGHT:
    case HIT_TOP:
    case HIT_TOP_LEFT:
    case HIT_TOP_RIGHT:
    case HIT_BOTTOM:
    case HIT_BOTTOM_LEFT:
    case HIT_BOTTOM_RIGHT:
      if (!doubleClick) MoveOrSizeLoop(window, hit, screen);
      break;
    default:
      break;
  }
}

}  // namespace

namespace window_internal {

void ResetDefaultHooks() {
  gEraseHook = nullptr;
  gOutlineHook = nullptr;
  gSystemMenuHook = nullptr;
}

}  // namespace window_internal

int32_t DefWindowProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  // Decoded for every message, but meaningful only where lParam holds a screen point: the
  // non-client presses and the hit test.
  WinPoint point{LowWord(lParam), HighWord(lParam)};
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      if (gEraseHook) gEraseHook(window, wParam);
      return 1;
    case MSG_PAINT: {
      PaintInfo info;
      BeginPaint(window, &info);
      EndPaint(window, &info);
      return 0;
    }
    case MSG_NC_LBUTTON_DOWN:
      NonClientPress(window, static_cast<int16_t>(wParam), point, false);
      return 0;
    case MSG_NC_LBUTTON_DOUBLE:
      NonClientPress(window, static_cast<int16_t>(wParam), point, true);
      return 0;
    case MSG_NC_HIT_TEST:
      return HitTestWindow(window, point);
    case MSG_NC_ACTIVATE:
      return 1;
    case MSG_ACTIVATE:
      // Focus already on the window or one of its children is kept, so activation does not take it
      // from a control.
      if (wParam && GetFocus() != window && !IsChildOf(window, GetFocus())) SetFocus(window);
      return 0;
    case MSG_SYS_COMMAND:
      // Moving and sizing from the system menu follow the pointer from where it is
      // now (the size loop drags the bottom-right corner) until the next click.
      switch (wParam & 0xFFF0) {
        case SYSCMD_CLOSE:
          // Sent rather than destroying directly, so the window's procedure can handle the close
          // itself; only the default MSG_CLOSE case destroys.
          SendMessage(window, MSG_CLOSE, 0, 0);
          break;
        case SYSCMD_MOVE:
          MoveOrSizeLoop(window, HIT_CAPTION, GetCursorPos());
          break;
        case SYSCMD_SIZE:
          MoveOrSizeLoop(window, HIT_BOTTOM_RIGHT, GetCursorPos());
          break;
        default:
          break;
      }
      return 0;
    case MSG_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

void SetEraseBackgroundHook(EraseBackgroundHook hook) {
  gEraseHook = hook;
}

void SetTrackingOutlineHook(TrackingOutlineHook hook) {
  gOutlineHook = hook;
}

void SetSystemMenuHook(SystemMenuHook hook) {
  gSystemMenuHook = hook;
}
