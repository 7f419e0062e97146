// The text box scroll bar: one vertical bar, a child window of the page window, for
// the text being edited when "Scroll Bars" is on and its text is taller than a box
// larger than 27 by 27 units.
#include <algorithm>

#include "editor/state.h"
#include "editor/windows.h"
#include "platform/messages.h"
#include "platform/narrow.h"
#include "platform/window.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr char kBarClass[] = "TextBoxScrollBar";
constexpr int16_t kBarWidth = 14;
constexpr int16_t kSmallestView = 27;

bool g_textScrollBars = false;

struct BarPlace {
  WindowRecord* window;
  Rect rect;  // page coordinates
  int16_t range;
  int16_t position;
};

// Where the bar of the edited text stands, or false when it has none.
bool PlaceOf(BarPlace* place) {
  const Handle record = textEditing;
  if (!g_textScrollBars || !IsTextRecord(record)) return false;
  const TextRecord* r = Record(record);
  const Rect& v = r->view;
  const int32_t height = v.bottom - v.top, width = v.right - v.left;
  if (width <= kSmallestView || height <= kSmallestView) return false;
  const int32_t textHeight = LineCount(record) * int32_t{r->lineHeight};
  if (textHeight <= height) return false;
  WindowRecord* w = WindowRecordFromId(r->window);
  if (!w || !w->window) return false;
  place->window = w;
  place->rect = {Clamp16(v.top + 3), Clamp16(v.right - 4 - kBarWidth),
                 Clamp16(v.top + 3 + height - 5), Clamp16(v.right - 4)};
  place->range = Clamp16((LineCount(record) - 1) * int32_t{r->lineHeight});
  place->position = Clamp16(v.top - r->destination.top);
  return true;
}

// Scrolls the edited text so that `position` pixels of it lie above the view.
void ScrollTo(int32_t position) {
  const Handle record = textEditing;
  if (!IsTextRecord(record)) return;
  const TextRecord* r = Record(record);
  const int32_t range = std::max<int32_t>(0, (LineCount(record) - 1) * int32_t{r->lineHeight});
  position = std::clamp<int32_t>(position, 0, range);
  const int32_t now = r->view.top - r->destination.top;
  if (position != now) ScrollTextRecord(0, Clamp16(now - position), record);
  UpdateTextScrollBar();
}

int32_t BarProc(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  // Presses on the bar become scroll messages in the default handling.
  if (message != MSG_VSCROLL) return DefWindowProc(window, message, wParam, lParam);
  if (!IsTextRecord(textEditing)) return 0;
  const TextRecord* r = Record(textEditing);
  const int32_t now = r->view.top - r->destination.top;
  const int32_t line = std::max<int16_t>(r->lineHeight, 1);
  const int32_t page = std::max<int32_t>(line, (r->view.bottom - r->view.top) / line * line - line);
  switch (wParam) {
    case SCROLL_LINE_UP:
      ScrollTo(now - line);
      break;
    case SCROLL_LINE_DOWN:
      ScrollTo(now + line);
      break;
    case SCROLL_PAGE_UP:
      ScrollTo(now - page);
      break;
    case SCROLL_PAGE_DOWN:
      ScrollTo(now + page);
      break;
    case SCROLL_THUMB_POSITION:
      // Whole lines from the text's top.
      ScrollTo(static_cast<int16_t>(lParam & 0xFFFF) / line * line);
      break;
    default:
      break;
  }
  return 0;
}

WindowHandle& Bar() {
  return State().scrollBar;
}

}  // namespace

bool& textScrollBars = g_textScrollBars;

void UpdateTextScrollBar() {
  BarPlace place;
  if (!PlaceOf(&place)) {
    HideTextScrollBar();
    return;
  }
  if (!IsWindowClass(kBarClass)) RegisterWindowClass({kBarClass, BarProc, 0, 0});
  const Rect& area = place.window->port.portArea;
  const int16_t x = Clamp16(place.rect.left - area.left), y = Clamp16(place.rect.top - area.top);
  const int16_t w = Clamp16(place.rect.right - place.rect.left);
  const int16_t h = Clamp16(place.rect.bottom - place.rect.top);
  WindowHandle& bar = Bar();
  if (bar && (!IsWindow(bar) || GetParent(bar) != place.window->window)) {
    if (IsWindow(bar)) DestroyWindow(bar);
    bar = 0;
  }
  if (!bar) {
    bar = CreateWindowIn(kBarClass, "", STYLE_CHILD | STYLE_VSCROLL, x, y, w, h,
                         place.window->window);
    if (!bar) return;
  } else {
    MoveWindow(bar, x, y, w, h);
  }
  SetScrollRange(bar, BAR_VERT, 0, place.range);
  SetScrollPos(bar, BAR_VERT, place.position);
  if (!IsWindowVisible(bar)) ShowWindow(bar, SHOW_NO_ACTIVATE);
}

void HideTextScrollBar() {
  WindowHandle bar = Bar();
  if (bar && IsWindow(bar)) ShowWindow(bar, SHOW_HIDE);
}

bool TextScrollBarShown() {
  const WindowHandle bar = Bar();
  return bar && IsWindow(bar) && IsWindowVisible(bar);
}

bool PointInEditedTextScroll(Point local) {
  BarPlace place;
  return TextScrollBarShown() && PlaceOf(&place) && place.window == CurrentWindow &&
         RectContainsPoint(local, place.rect);
}

void TrackTextScrollBar(Point) {
  // Presses on the bar reach it as the bar's own scroll messages.
}
