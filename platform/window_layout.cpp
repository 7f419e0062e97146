// Non-client layout, hit testing and the windows' own scroll bars.
#include <algorithm>

#include "platform/window.h"
#include "platform/window_internal.h"

using namespace window_internal;

namespace {

// scrollBar serves as the thickness of a bar, the longest an arrow gets and the length of the
// thumb; caption is both the caption's height and the greatest width of the system menu box.
constexpr WindowMetrics kMetrics{
    .border = 1,
    .frame = 4,
    .caption = 18,
    .scrollBar = 16,
    .cornerReach = 18,
    .minTrackWidth = 64,
    .minTrackHeight = 48,
};

// Arithmetic on int16_t gives int, which does not fit the braces and the int16_t std::min and
// std::max calls here without a cast. It does not clamp.
int16_t S(int value) {
  return static_cast<int16_t>(value);
}

int16_t EdgeOf(uint32_t style) {
  // A caption is border and dialog frame together; only a dialog frame alone is thick.
  if ((style & STYLE_SIZING_BORDER) || (style & STYLE_CAPTION) == STYLE_DIALOG_FRAME) {
    return kMetrics.frame;
  }
  // A captioned window without a sizing border ends here with 1, because the caption style
  // includes the border bit.
  return (style & STYLE_BORDER) ? kMetrics.border : 0;
}

// The parts of a bar lying along [start, start + length) of its axis.
struct BarGeometry {
  int16_t start, length, arrow, thumb, thumbAt;  // thumbAt: offset from start, -1 none
};

// Lengths run along the bar's axis. A bar 100 long has arrows of 16, a track of 68 and a span of
// 52 for the thumb to move in; with range 0 to 10, position 5 puts the thumb at 16 + 5 * 52 / 10 =
// 42. At position 10 it is at 68 and ends at 84, where the second arrow begins.
BarGeometry BarGeometryOf(const ScrollBarState& state, const WinRect& rect, int16_t bar) {
  BarGeometry g{};
  g.start = bar == BAR_HORZ ? rect.left : rect.top;
  g.length = S(bar == BAR_HORZ ? rect.right - rect.left : rect.bottom - rect.top);
  // In a bar shorter than 32 the arrows share the length: 20 gives two arrows of 10 and no track,
  // hence no thumb. The thumb needs a length of at least 48.
  g.arrow = std::min<int16_t>(kMetrics.scrollBar, S(g.length / 2));
  int track = g.length - 2 * g.arrow;
  g.thumb = kMetrics.scrollBar;
  g.thumbAt = -1;
  // The range test also keeps the division below from dividing by zero.
  if (track >= g.thumb && state.max > state.min) {
    int span = track - g.thumb;
    g.thumbAt = S(g.arrow + (state.pos - state.min) * span / (state.max - state.min));
  }
  return g;
}

// Expects an existing window. The handler of the size message may change a scroll range and so
// come back here; the guard turns such nested calls away, and the outer call compares the sizes
// afterwards.
void SendScrollBarSize(WindowHandle window) {
  WindowData* w = Find(window);
  if (w->sizeGuard > 0) return;  // the size message in progress covers it
  ++w->sizeGuard;
  WinRect sent = GetClientRect(window);
  SendMessage(window, MSG_SIZE, 0, MakeLong(sent.right, sent.bottom));
  // The handler may have destroyed the window, so the pointer is fetched again. If it is gone, its
  // guard count went with it and needs no lowering.
  if (!(w = Find(window))) return;
  WinRect now = GetClientRect(window);
  // A bar shown or hidden while the message was handled: tell the final size once.
  if (now.right != sent.right || now.bottom != sent.bottom) {
    SendMessage(window, MSG_SIZE, 0, MakeLong(now.right, now.bottom));
    if (!(w = Find(window))) return;
  }
  --w->sizeGuard;
}

}  // namespace

const WindowMetrics& Metrics() {
  return kMetrics;
}

namespace window_internal {

// A bar the window has is still hidden while its range is empty: 0 to 0 hides it, 0 to 1 shows it.
// The index is not checked here, so callers must pass BAR_HORZ or BAR_VERT.
bool BarShown(const WindowData& window, int16_t bar) {
  const ScrollBarState& s = window.bars[bar];
  return s.exists && s.min < s.max;
}

// Works inwards in coordinates relative to the window's own corner: edge, caption, bars, and what
// remains is the client area. Parts the window lacks stay empty. A 200 x 150 child with a caption,
// no sizing border and both bars has edge 1, caption rows 1 to 19, a vertical bar at x 183 to 199,
// a horizontal one at y 133 to 149 and the client area (1, 19, 183, 133).
WindowLayout LayoutOf(const WindowData& window) {
  WindowLayout l{};
  int16_t width = S(window.rect.right - window.rect.left);
  int16_t height = S(window.rect.bottom - window.rect.top);
  l.outer = {0, 0, width, height};
  if (window.parent == 0) {  // the host draws a top-level window's decorations
    l.client = l.outer;
    return l;
  }
  l.edge = EdgeOf(window.style);
  // The std::max calls make a window smaller than its two edges collapse to an empty inside
  // instead of an inverted one: edge 4 and width 6 give left 4 and right 4.
  WinRect inner{l.edge, l.edge, std::max(l.edge, S(width - l.edge)),
                std::max(l.edge, S(height - l.edge))};
  if ((window.style & STYLE_CAPTION) == STYLE_CAPTION) {
    int16_t bottom = std::min(inner.bottom, S(inner.top + kMetrics.caption));
    l.caption = {inner.left, inner.top, inner.right, bottom};
    if (window.style & STYLE_SYSMENU) {
      l.sysMenuBox = {inner.left, inner.top,
                      std::min(inner.right, S(inner.left + kMetrics.caption)), bottom};
      // The caption gives up the box's width, so the two never overlap.
      l.caption.left = l.sysMenuBox.right;
    }
    inner.top = bottom;
  }
  bool h = BarShown(window, BAR_HORZ);
  bool v = BarShown(window, BAR_VERT);
  // Both limits are found before any bar is placed: each bar stops where the other begins, which
  // leaves the corner square for the size box.
  int16_t right = v ? std::max(inner.left, S(inner.right - kMetrics.scrollBar)) : inner.right;
  int16_t bottom = h ? std::max(inner.top, S(inner.bottom - kMetrics.scrollBar)) : inner.bottom;
  if (v) l.vscroll = {right, inner.top, inner.right, bottom};
  if (h) l.hscroll = {inner.left, bottom, right, inner.bottom};
  if (h && v) l.sizeBox = {right, bottom, inner.right, inner.bottom};
  l.client = {inner.left, inner.top, right, bottom};
  return l;
}

}  // namespace window_internal

WindowLayout GetWindowLayout(WindowHandle window) {
  const WindowData* w = Find(window);
  return w ? LayoutOf(*w) : WindowLayout{};
}

// Takes the point into window coordinates and tries the parts of the layout; only a point in none
// of them is checked against the edge bands.
int16_t HitTestWindow(WindowHandle window, WinPoint screen) {
  const WindowData* w = Find(window);
  if (!w) return HIT_NOWHERE;
  WinPoint origin = WindowOriginOnScreen(*w);
  WinPoint p{S(screen.x - origin.x), S(screen.y - origin.y)};
  WindowLayout l = LayoutOf(*w);
  if (!RectContains(l.outer, p)) return HIT_NOWHERE;
  if (RectContains(l.client, p)) return HIT_CLIENT;
  if (RectContains(l.sizeBox, p)) return HIT_SIZEBOX;
  if (RectContains(l.vscroll, p)) return HIT_VSCROLL;
  if (RectContains(l.hscroll, p)) return HIT_HSCROLL;
  if (RectContains(l.sysMenuBox, p)) return HIT_SYSMENU;
  if (RectContains(l.caption, p)) return HIT_CAPTION;
  int16_t width = l.outer.right, height = l.outer.bottom;
  bool left = p.x < l.edge, right = p.x >= width - l.edge;
  bool top = p.y < l.edge, bottom = p.y >= height - l.edge;
  if (!(left || right || top || bottom)) return HIT_NOWHERE;
  if (!(w->style & STYLE_SIZING_BORDER)) return HIT_BORDER;
  // Near a corner, either edge band sizes both ways.
  int16_t reach = kMetrics.cornerReach;
  bool nearLeft = p.x < reach, nearRight = p.x >= width - reach;
  bool nearTop = p.y < reach, nearBottom = p.y >= height - reach;
  // With edge 4 and a window 200 x 150, (10, 2) is in the top band within 18 of the left side and
  // gives the top left corner, while (60, 2) gives the plain top. Corners must be tried before
  // sides. In a window so small that the corners overlap, the first match wins.
  if ((top || left) && ((top && nearLeft) || (left && nearTop))) return HIT_TOP_LEFT;
  if ((top || right) && ((top && nearRight) || (right && nearTop))) return HIT_TOP_RIGHT;
  if ((bottom || left) && ((bottom && nearLeft) || (left && nearBottom))) return HIT_BOTTOM_LEFT;
  if ((bottom || right) && ((bottom && nearRight) || (right && nearBottom))) {
    return HIT_BOTTOM_RIGHT;
  }
  if (left) return HIT_LEFT;
  if (right) return HIT_RIGHT;
  return top ? HIT_TOP : HIT_BOTTOM;
}

// A range can show or hide the bar, which changes the client area; only then are the gained area
// invalidated and a size message sent. Otherwise a scroll bar notice is enough.
bool SetScrollRange(WindowHandle window, int16_t bar, int16_t min, int16_t max) {
  WindowData* w = Find(window);
  if (!w || (bar != BAR_HORZ && bar != BAR_VERT) || !w->bars[bar].exists) return false;
  // Both must be read before the range changes, to compare with and to give ClientResized the old
  // size.
  bool wasShown = BarShown(*w, bar);
  WinRect oldClient = GetClientRect(window);
  ScrollBarState& s = w->bars[bar];
  s.min = min;
  s.max = max;
  // std::clamp needs its low bound not above its high one, hence the inner std::max: a range of 5
  // to 3 hides the bar and sets the position to 5.
  s.pos = std::clamp(s.pos, min, std::max(min, max));
  if (BarShown(*w, bar) == wasShown) {
    Notify(window, CHANGE_SCROLL_BAR);
    return true;
  }
  ClientResized(*w, oldClient.right, oldClient.bottom);
  Notify(window, CHANGE_GEOMETRY);
  // Sent last, since its handler may destroy the window; w and s must not be used after it.
  SendScrollBarSize(window);
  return true;
}

// Either pointer may be null; on false neither is written.
bool GetScrollRange(WindowHandle window, int16_t bar, int16_t* min, int16_t* max) {
  const WindowData* w = Find(window);
  if (!w || (bar != BAR_HORZ && bar != BAR_VERT) || !w->bars[bar].exists) return false;
  if (min) *min = w->bars[bar].min;
  if (max) *max = w->bars[bar].max;
  return true;
}

// Gives the position before the call, or 0 without such a bar, so 0 alone does not tell the two
// apart. A position outside the range is clamped: 15 in 0 to 10 becomes 10.
int16_t SetScrollPos(WindowHandle window, int16_t bar, int16_t pos) {
  WindowData* w = Find(window);
  if (!w || (bar != BAR_HORZ && bar != BAR_VERT) || !w->bars[bar].exists) return 0;
  ScrollBarState& s = w->bars[bar];
  int16_t old = s.pos;
  s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (s.pos != old) Notify(window, CHANGE_SCROLL_BAR);
  return old;
}

int16_t GetScrollPos(WindowHandle window, int16_t bar) {
  const WindowData* w = Find(window);
  if (!w || (bar != BAR_HORZ && bar != BAR_VERT) || !w->bars[bar].exists) return 0;
  return w->bars[bar].pos;
}

bool IsScrollBarShown(WindowHandle window, int16_t bar) {
  const WindowData* w = Find(window);
  // The bar is checked first because BarShown uses it as an array index.
  return w && (bar == BAR_HORZ || bar == BAR_VERT) && BarShown(*w, bar);
}

bool GetScrollBarLayout(WindowHandle window, int16_t bar, ScrollBarLayout* layout) {
  const WindowData* w = Find(window);
  if (!w || !IsScrollBarShown(window, bar) || !layout) return false;
  WindowLayout l = LayoutOf(*w);
  WinRect r = bar == BAR_HORZ ? l.hscroll : l.vscroll;
  // Moves the bar into client coordinates, where it lies just outside the client area: with the
  // client at (1, 19, 183, 133), a vertical bar (183, 19, 199, 133) becomes (182, 0, 198, 114).
  r = {S(r.left - l.client.left), S(r.top - l.client.top), S(r.right - l.client.left),
       S(r.bottom - l.client.top)};
  BarGeometry g = BarGeometryOf(w->bars[bar], r, bar);
  // Makes a rectangle from two offsets along the bar, at the bar's full thickness.
  auto span = [&](int16_t from, int16_t to) {
    return bar == BAR_HORZ ? WinRect{S(g.start + from), r.top, S(g.start + to), r.bottom}
                           : WinRect{r.left, S(g.start + from), r.right, S(g.start + to)};
  };
  layout->bar = r;
  layout->upArrow = span(0, g.arrow);
  layout->downArrow = span(S(g.length - g.arrow), g.length);
  layout->thumb = g.thumbAt < 0 ? WinRect{0, 0, 0, 0} : span(g.thumbAt, S(g.thumbAt + g.thumb));
  return true;
}
