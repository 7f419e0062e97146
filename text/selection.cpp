// The selection on the screen: the caret (the platform's one caret of the record's
// window) for an empty selection, the inverted range otherwise, and the one active
// record that shows them.
#include <algorithm>

#include "editor/windows.h"
#include "platform/caret.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr int16_t kCaretWidth = 1;

WindowHandle WindowOf(uint32_t id) {
  WindowRecord* w = WindowRecordFromId(id);
  return w && IsWindow(w->window) && w->port.dc ? w->window : 0;
}

// Inverts the range [start, end) line by line in the record's port: from the start
// to the view's right edge, whole view widths between, and up to the end.
void InvertRange(Handle record, int32_t start, int32_t end) {
  const int32_t first = LineOfOffset(record, start);
  const int32_t last = LineOfOffset(record, end);
  const Point from = PointOfOffset(record, start);
  const Point to = PointOfOffset(record, end);
  const TextRecord* r = Record(record);
  DrawPort* port = RecordPort(r);
  if (!port || !port->dc) return;
  const Rect view = r->view;
  for (int32_t line = first; line <= last; ++line) {
    const int32_t top = r->destination.top + line * int32_t{r->lineHeight};
    Rect band = {static_cast<int16_t>(std::clamp<int32_t>(top, -32768, 32767)),
                 line == first ? from.h : view.left,
                 static_cast<int16_t>(std::clamp<int32_t>(top + r->lineHeight, -32768, 32767)),
                 line == last ? to.h : view.right};
    Rect clipped;
    if (RectIntersect(&band, const_cast<Rect*>(&view), &clipped))
      InvertRect(port->dc, clipped.left, clipped.top, clipped.right, clipped.bottom);
  }
}

void ShowCaretOf(Handle record) {
  TextState& s = State();
  const TextRecord* r = Record(record);
  const WindowHandle window = WindowOf(r->window);
  if (!window) return;
  const DcHandle dc = WindowRecordFromId(r->window)->port.dc;
  const Point at = PointOfOffset(record, Record(record)->selEnd);
  r = Record(record);
  const DevPoint top = LogicalToDevice(dc, {at.h, at.v});
  const DevPoint bottom =
      LogicalToDevice(dc, {at.h, static_cast<int16_t>(std::min(at.v + r->lineHeight, 32767))});
  const auto height = static_cast<int16_t>(std::max(bottom.y - top.y, 1));
  // A caret of the new height, or for another window, replaces the old one.
  if (s.caretWindow != r->window || s.caretHeight != height || !GetCaretInfo(window).exists) {
    if (WindowHandle old = WindowOf(s.caretWindow)) DestroyCaret(old);
    CreateCaret(window, kCaretWidth, height);
    s.caretWindow = r->window;
    s.caretHeight = height;
  }
  SetCaretPos(window, top.x, top.y);
  // A caret whose line lies outside the view stays hidden: it would stand on
  // whatever is drawn there.
  if (at.v + r->lineHeight <= r->view.top || at.v >= r->view.bottom) return;
  ShowCaret(window);
  s.caretShown = true;
}

}  // namespace

void text_internal::HideSelection(Handle record) {
  TextState& s = State();
  if (record != s.active) return;
  if (s.caretShown) {
    if (WindowHandle window = WindowOf(s.caretWindow)) HideCaret(window);
    s.caretShown = false;
  }
  if (s.highlightShown) {
    s.highlightShown = false;
    if (IsTextRecord(record)) InvertRange(record, s.shownStart, s.shownEnd);
  }
}

void text_internal::ShowSelection(Handle record) {
  TextState& s = State();
  if (record != s.active || !IsTextRecord(record)) return;
  if (s.deferredRecord && !KeyWaiting()) DrawDeferred();
  if (s.caretShown || s.highlightShown) return;
  const TextRecord* r = Record(record);
  if (!RecordDraws(r)) return;
  if (r->selStart == r->selEnd) {
    ShowCaretOf(record);
    return;
  }
  s.shownStart = r->selStart;
  s.shownEnd = r->selEnd;
  InvertRange(record, s.shownStart, s.shownEnd);
  s.highlightShown = true;
}

void SetTextSelection(int16_t start, int16_t end, Handle record) {
  if (!IsTextRecord(record)) return;
  TextRecord* r = Record(record);
  start = std::clamp<int16_t>(start, 0, r->length);
  end = std::clamp<int16_t>(end, 0, r->length);
  const int16_t from = std::min(start, end), to = std::max(start, end);
  TextState& s = State();
  // A shown range that keeps one end (the selection following the pointer) changes
  // by inverting only what lies between its old and new other end.
  if (record == s.active && s.highlightShown && from < to &&
      (from == s.shownStart || to == s.shownEnd)) {
    if (from == s.shownStart) {
      InvertRange(record, std::min(to, s.shownEnd), std::max(to, s.shownEnd));
    } else {
      InvertRange(record, std::min(from, s.shownStart), std::max(from, s.shownStart));
    }
    r = Record(record);
    r->selStart = s.shownStart = from;
    r->selEnd = s.shownEnd = to;
    return;
  }
  HideSelection(record);
  r = Record(record);
  r->selStart = from;
  r->selEnd = to;
  ShowSelection(record);
}

void ActivateTextRecord(Handle record) {
  if (!IsTextRecord(record)) return;
  TextState& s = State();
  if (s.active == record) return;
  if (s.active) DeactivateTextRecord(s.active);
  s.active = record;
  Record(record)->active = 1;
  ShowSelection(record);
}

void DeactivateTextRecord(Handle record) {
  TextState& s = State();
  if (s.active != record) {
    if (IsTextRecord(record)) Record(record)->active = 0;
    return;
  }
  HideSelection(record);
  if (s.deferredRecord == record) DrawDeferred();
  if (WindowHandle window = WindowOf(s.caretWindow)) DestroyCaret(window);
  s.caretWindow = 0;
  s.caretHeight = 0;
  s.active = 0;
  if (IsLiveHandle(record) && HandleSize(record) >= sizeof(TextRecord)) Record(record)->active = 0;
}

Handle ActiveTextRecord() {
  return State().active;
}

void HideTextSelection(Handle record) {
  HideSelection(record);
}

void ShowTextSelection(Handle record) {
  ShowSelection(record);
}
