// Drawing a text record's lines, the drawing of changed lines while typing (and
// its deferral while keys wait), and scrolling the view.
#include <algorithm>

#include "editor/state.h"
#include "editor/windows.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

// Also the size of the advances array in DrawLine: a line of 1000 bytes goes out as 400, 400 and
// 200.
constexpr int16_t kBytesPerCall = 400;
constexpr int16_t kNarrowest = 13;

int16_t Clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// Rounds down for negative `a` too, where plain division rounds toward zero: FloorDiv(-1, 14) is
// -1, not 0. `b` must be positive.
int32_t FloorDiv(int32_t a, int32_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Rounds up by negating twice: CeilDiv(15, 14) is 2.
int32_t CeilDiv(int32_t a, int32_t b) {
  return -FloorDiv(-a, b);
}

// The inputs are taken by value, so `out` may be one of the rectangles passed in, as
// DrawTextRecord does.
bool Intersect(Rect a, Rect b, Rect* out) {
  return RectIntersect(&a, &b, out);
}

// One line's bytes at their positions, in pieces of at most 400 bytes with the
// advances given, or its grey bar when texts are greeked.
void DrawLine(Handle record, int32_t line, DcHandle dc) {
  const int16_t left = LineLeft(record, line);
  // Positions are relative to the line's left edge, with one more entry than the line has bytes;
  // the last entry is the line's end.
  const std::vector<int16_t>& x = LineXs(record, line);
  const TextRecord* r = Record(record);
  const uint16_t start = TextLineStarts(const_cast<TextRecord*>(r))[line];
  const char* bytes = reinterpret_cast<const char*>(Bytes(r)) + start;
  int32_t count = static_cast<int32_t>(x.size()) - 1;
  // A return ends the line but has no glyph to draw.
  if (count > 0 && bytes[count - 1] == 13) --count;
  const int32_t top = r->destination.top + line * int32_t{r->lineHeight};
  if (pageViewDrawing) {
    // One trailing space is left out of the bar's width.
    int32_t counted = count;
    if (counted > 0 && bytes[counted - 1] == ' ') --counted;
    if (x[counted] > 0)
      FillRectWith(dc, left, Clamp16(top), Clamp16(left + x[counted]), Clamp16(top + r->lineHeight),
                   GetStockObject(STOCK_GRAY_BRUSH));
    return;
  }
  const int16_t baseline = Clamp16(top + r->ascent);
  int16_t advances[kBytesPerCall];
  for (int32_t first = 0; first < count; first += kBytesPerCall) {
    const int32_t n = std::min<int32_t>(kBytesPerCall, count - first);
    // Advances are differences of neighbouring positions, so positions 0, 7, 13 give 7 and 6 and
    // the bytes land where the line table puts them.
    for (int32_t i = 0; i < n; ++i)
      advances[i] = static_cast<int16_t>(x[first + i + 1] - x[first + i]);
    ExtTextOut(dc, Clamp16(left + x[first]), baseline, bytes + first, static_cast<int16_t>(n),
               advances);
  }
}

// Draws the lines meeting `area` into the current port, clipped to it; with `erase`
// the area is first erased.
void DrawArea(Handle record, const Rect& area, bool erase) {
  if (RectIsEmpty(area)) return;
  DrawPort* port = CurrentPort();
  if (!port || !port->dc) return;
  UseRecordFont(Record(record));
  const DcHandle dc = port->dc;
  if (erase) EraseRectShape(area);
  // The clip and the text settings below last only until RestoreDc.
  const int16_t saved = SaveDc(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetTextAlign(dc, ALIGN_BASELINE | ALIGN_LEFT | ALIGN_NOUPDATECP);
  SetTextColor(dc, COLOR_BLACK);
  SetBkColor(dc, COLOR_WHITE);
  SetBkMode(dc, BK_TRANSPARENT);
  const TextRecord* r = Record(record);
  // A line height of zero would otherwise divide by zero below.
  const int32_t height = std::max<int16_t>(r->lineHeight, 1);
  const int32_t lines = r->lineCount;
  const int32_t first = std::max<int32_t>(0, (area.top - r->destination.top) / height);
  const int32_t last =
      std::min<int32_t>(lines - 1, (area.bottom - 1 - r->destination.top) / height);
  for (int32_t line = first; line <= last; ++line)
    DrawLine(record, line, dc);
  RestoreDc(dc, saved);
}

// The part of the view that the rows [top, bottom) of lines take, across the
// destination's width.
bool BandArea(const TextRecord* r, int32_t topLine, int32_t bottomLine, Rect* out) {
  // Rows past the last line are allowed. ReplaceRange asks for them when lines have gone, and
  // DrawArea then erases them without drawing text there.
  const int32_t top = r->destination.top + topLine * int32_t{r->lineHeight};
  const int32_t bottom = r->destination.top + bottomLine * int32_t{r->lineHeight};
  const Rect band = {Clamp16(top), r->destination.left, Clamp16(bottom), r->destination.right};
  return Intersect(band, r->view, out);
}

}  // namespace

// When this is false, ReplaceRange breaks all lines again and draws nothing.
bool text_internal::RecordDraws(const TextRecord* r) {
  return r->destination.right - r->destination.left >= kNarrowest && !RectIsEmpty(r->view);
}

// Falls back to the current port when the record's window is gone or has no device context. That
// port may be null, so callers check the result before drawing.
DrawPort* text_internal::RecordPort(const TextRecord* r) {
  WindowRecord* w = WindowRecordFromId(r->window);
  if (w && IsWindow(w->window) && w->port.dc) return &w->port;
  return CurrentPort();
}

// The messages are only looked at and stay queued, so the keys still arrive as typed.
bool text_internal::KeyWaiting() {
  QueuedMessage m;
  return PeekMessage(&m, 0, MSG_KEY_DOWN, MSG_KEY_DOWN, PEEK_KEEP | PEEK_NO_PUMP) ||
         PeekMessage(&m, 0, MSG_CHAR, MSG_CHAR, PEEK_KEEP | PEEK_NO_PUMP);
}

void text_internal::DrawDeferred() {
  TextState& s = State();
  const Handle record = s.deferredRecord;
  // Cleared before the checks, so the drawing owed is dropped if the record has gone or the area
  // no longer meets its view.
  s.deferredRecord = 0;
  if (!record || !IsTextRecord(record)) return;
  Rect area;
  const TextRecord* r = Record(record);
  if (!Intersect(s.deferred, r->view, &area)) return;
  ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(RecordPort(r));
  DrawArea(record, area, true);
}

// While keys wait, changed areas gather in one rectangle for one record. Typing 'a' with 'b'
// queued draws nothing; the call for 'b' then draws both at once.
void text_internal::RedrawLines(Handle record, int32_t first, int32_t last) {
  if (last < first) return;
  Rect area;
  if (!BandArea(Record(record), first, last + 1, &area)) return;
  TextState& s = State();
  if (KeyWaiting()) {
    // Drawn once the keys have been typed.
    if (s.deferredRecord && s.deferredRecord != record) DrawDeferred();
    if (s.deferredRecord == record) {
      RectUnion(s.deferred, area, &s.deferred);
    } else {
      s.deferredRecord = record;
      s.deferred = area;
    }
    return;
  }
  // Earlier areas still owed are joined to this one, otherwise the lines changed while keys waited
  // would stay stale.
  if (s.deferredRecord == record) {
    RectUnion(s.deferred, area, &area);
    s.deferredRecord = 0;
  }
  ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(RecordPort(Record(record)));
  DrawArea(record, area, true);
}

void DrawTextRecord(Rect update, Handle record) {
  if (!IsTextRecord(record)) return;
  const TextRecord* r = Record(record);
  Rect area;
  if (!Intersect(update, r->view, &area) || !Intersect(area, r->destination, &area)) return;
  // Only the active record has its selection taken off and its area erased first; another record's
  // text goes over what is already there.
  const bool active = State().active == record;
  if (active) HideSelection(record);
  DrawArea(record, area, active);
  if (active) ShowSelection(record);
}

void ScrollTextRecord(int16_t dh, int16_t dv, Handle record) {
  if (!IsTextRecord(record) || (dh == 0 && dv == 0)) return;
  HideSelection(record);
  TextRecord* r = Record(record);
  const Rect view = r->view;
  // Only the destination moves; the view stays put and shows another part of the text.
  RectOffset(&r->destination, dh, dv);
  ForgetLinePositions(r->text);
  ScopedSetting port(CurrentPort(), SelectPort);
  DrawPort* target = RecordPort(r);
  SelectPort(target);
  // With nothing to draw on, the text has still moved; only the pixels are skipped.
  if (!target || !target->dc || RectIsEmpty(view)) {
    ShowSelection(record);
    return;
  }
  // The view's pixels move in the device's units.
  const DcHandle dc = target->dc;
  const DevPoint a = LogicalToDevice(dc, {view.left, view.top});
  const DevPoint b = LogicalToDevice(dc, {view.right, view.bottom});
  // The scroll distance is the difference between two mapped points, so the device origin cancels
  // out.
  const DevPoint o = LogicalToDevice(dc, {0, 0});
  const DevPoint d = LogicalToDevice(dc, {dh, dv});
  ScrollDcPixels(dc, a.x, a.y, b.x, b.y, static_cast<int16_t>(d.x - o.x),
                 static_cast<int16_t>(d.y - o.y));
  // The strips that came into view, a vertical one extended to whole lines.
  const int32_t height = std::max<int16_t>(r->lineHeight, 1);
  // Read after the move, so strips are rounded to the lines' new places. With top 10, height 14,
  // view top 20 and dv 5, the edge at 25 rounds up to 38; a partly uncovered line is redrawn
  // whole.
  const int32_t top = r->destination.top;
  if (dv != 0) {
    Rect strip = view;
    if (dv > 0) {
      const int32_t edge = view.top + dv;
      strip.bottom =
          Clamp16(std::min<int32_t>(view.bottom, top + CeilDiv(edge - top, height) * height));
    } else {
      // Scrolling up uncovers the bottom, so the edge rounds down to the top of the line it cuts.
      const int32_t edge = view.bottom + dv;
      strip.top = Clamp16(std::max<int32_t>(view.top, top + FloorDiv(edge - top, height) * height));
    }
    DrawArea(record, strip, true);
  }
  if (dh != 0) {
    Rect strip = view;
    if (dh > 0) {
      strip.right = Clamp16(std::min<int32_t>(view.right, view.left + dh));
    } else {
      strip.left = Clamp16(std::max<int32_t>(view.left, view.right + dh));
    }
    DrawArea(record, strip, true);
  }
  ShowSelection(record);
}

void text_internal::ScrollToTextStart(Handle record) {
  if (!IsTextRecord(record)) return;
  const TextRecord* r = Record(record);
  // Positive when the text has been scrolled up: view top 20 and destination top -8 give 28, which
  // moves it back down.
  const int32_t back = r->view.top - r->destination.top;
  if (back != 0) ScrollTextRecord(0, Clamp16(back), record);
  if (record == textEditing) UpdateTextScrollBar();
}

void text_internal::ScrollSelectionIntoView(Handle record) {
  if (!IsTextRecord(record)) return;
  const TextRecord* r = Record(record);
  const int32_t height = std::max<int16_t>(r->lineHeight, 1);
  // For a range, it is the line holding its start that is brought into view.
  const int32_t line = LineOfOffset(record, r->selStart);
  r = Record(record);
  const int32_t top = r->destination.top + line * height;
  int32_t dv = 0;
  if (top < r->view.top) {
    // Above the view, the line's top is brought to the view's top: 6 against 20 scrolls down by
    // 14.
    dv = r->view.top - top;
  } else if (top + height > r->view.bottom) {
    // Until the line's bottom meets the view's bottom; a line taller than the view
    // stops with its top at the view's top.
    dv = std::max<int32_t>(r->view.bottom - (top + height), r->view.top - top);
  }
  if (dv != 0) ScrollTextRecord(0, Clamp16(dv), record);
  // Done even when nothing scrolled.
  if (record == textEditing) UpdateTextScrollBar();
}
