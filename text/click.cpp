// Mouse selection: a click places the caret, Shift moves the nearer end, a double
// click selects a word, and the selection follows the pointer while the button is
// held.
#include <algorithm>

#include "editor/events.h"
#include "editor/state.h"
#include "platform/scoped_change.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

bool EndsWord(uint8_t c) {
  return c == ' ' || c == 13 || c == 9;
}

void SelectBetween(int32_t a, int32_t b, Handle record) {
  SetTextSelection(static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::max(a, b)),
                   record);
}

}  // namespace

void TextClick(Point point, bool extend, Handle record) {
  if (!IsTextRecord(record)) return;
  const int32_t offset = OffsetOfPoint(record, point);
  const TextRecord* r = Record(record);
  if (doubleClick && !extend) {
    const uint8_t* text = Bytes(r);
    int32_t start = offset, end = offset;
    while (start > 0 && !EndsWord(text[start - 1]))
      --start;
    while (end < r->length && !EndsWord(text[end]))
      ++end;
    SelectBetween(start, end, record);
    return;
  }
  int32_t anchor = offset;
  if (extend) anchor = offset < r->selStart ? r->selEnd : r->selStart;
  SelectBetween(anchor, offset, record);

  // The selection follows the pointer until the button is released (or Escape,
  // or another press).
  if (!buttonDown) return;
  ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(RecordPort(Record(record)));
  int32_t last = offset;
  const auto follow = [&] {
    Point p;
    MousePosition(&p);
    const int32_t now = OffsetOfPoint(record, p);
    if (now == last) return;
    last = now;
    SelectBetween(anchor, now, record);
  };
  for (;;) {
    follow();
    InputEvent e;
    if (!PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &e)) continue;
    if (e.type == EV_MOUSE_UP) {
      follow();
      break;
    }
    if (IsCancel(e) || e.type == EV_MOUSE_DOWN) break;
  }
  SelectBetween(anchor, last, record);
}
