// The width table cache (the widths of the 256 byte values per font, style and size)
// and the line position cache (the x positions of recently laid-out lines).
#include <algorithm>

#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr uint8_t kItalic = 2;

// A table whose used flag is off never matches, whatever key it still holds.
bool SameKey(const WidthTable& t, const TextRecord* r) {
  return t.used && t.font == r->font && t.style == r->style && t.size == r->size;
}

}  // namespace

// RealizeFont runs only when the font, style or size differs from the port's, so repeated calls
// for one record are cheap. Without a current port nothing changes.
void text_internal::UseRecordFont(const TextRecord* r) {
  DrawPort* port = CurrentPort();
  if (!port) return;
  if (port->textFont == r->font && port->textFace == r->style && port->textSize == r->size) return;
  port->textFont = r->font;
  port->textFace = r->style;
  port->textSize = r->size;
  RealizeFont();
}

// The result points into the shared state. A later miss can refill that same table for another
// font, so fetch it again rather than keep it.
const WidthTable* text_internal::WidthsOf(Handle record) {
  TextState& s = State();
  const TextRecord* r = Record(record);
  for (const WidthTable& t : s.widthTables)
    if (SameKey(t, r)) return &t;
  // The first unused table, or table 0 when every one is in use.
  WidthTable* table = &s.widthTables[0];
  for (WidthTable& t : s.widthTables)
    if (!t.used) {
      table = &t;
      break;
    }
  const int16_t font = r->font, size = r->size;
  const uint8_t style = r->style;
  // ScaledCharWidth is given only the character, so the record's font must be set in the port
  // before the loop.
  UseRecordFont(r);
  for (int c = 0; c < 256; ++c)
    table->widths[c] = ScaledCharWidth(static_cast<char>(c));
  table->used = true;
  table->font = font;
  table->style = style;
  table->size = size;
  // Positions measured with the table's old widths are stale.
  for (LinePositions& e : s.linePositions)
    if (e.widths == table) e.used = false;
  return table;
}

void text_internal::ForgetLinePositions(Handle text) {
  for (LinePositions& e : State().linePositions)
    if (text == 0 || e.text == text) e.used = false;
}

// The key holds the line's start and length but not its bytes, so an edit that keeps both needs
// ForgetLinePositions. The returned reference is good only until its entry is refilled.
const std::vector<int16_t>& text_internal::LineXs(Handle record, int32_t line) {
  TextState& s = State();
  // This comes before the search because a miss here drops the entries measured with the replaced
  // table.
  const WidthTable* table = WidthsOf(record);
  const TextRecord* r = Record(record);
  const uint16_t* starts = TextLineStarts(const_cast<TextRecord*>(r));
  const uint16_t start = starts[line];
  const auto length = static_cast<uint16_t>(starts[line + 1] - start);
  for (LinePositions& e : s.linePositions)
    if (e.used && e.text == r->text && e.line == line && e.start == start && e.length == length &&
        e.justification == r->justification && e.widths == table)
      return e.x;
  // Entries are replaced in turn, regardless of how recently they were used.
  LinePositions& e = s.linePositions[s.nextLinePosition];
  s.nextLinePosition = static_cast<int16_t>((s.nextLinePosition + 1) % LINE_POSITION_ENTRIES);
  e.used = true;
  e.text = r->text;
  e.line = static_cast<uint16_t>(line);
  e.start = start;
  e.length = length;
  e.justification = r->justification;
  e.widths = table;
  e.x.resize(length + 1u);
  const uint8_t* text = Bytes(r) + start;
  int64_t sum = 0;  // a line of 32767 wide bytes passes 32767 units
  e.x[0] = 0;
  for (uint16_t i = 0; i < length; ++i) {
    // Widths carry 16 fraction bits, and the sum keeps them so rounding errors don't build up: two
    // widths of 32768 give positions 0, 0, 1.
    sum += table->widths[text[i]];
    e.x[i + 1u] = static_cast<int16_t>(std::min<int64_t>(sum >> 16, 32767));
  }
  return e.x;
}

int16_t text_internal::LineLeft(Handle record, int32_t line) {
  const std::vector<int16_t>& x = LineXs(record, line);
  const TextRecord* r = Record(record);
  const uint16_t start = TextLineStarts(const_cast<TextRecord*>(r))[line];
  const uint8_t* text = Bytes(r) + start;
  size_t counted = x.size() - 1;
  // The return goes first, so that a blank just before it is found by the next test. Only one
  // blank is dropped.
  if (counted > 0 && text[counted - 1] == 13) --counted;
  if (counted > 0 && text[counted - 1] == ' ') --counted;  // a final blank takes no room
  int32_t width = x[counted];
  if (r->style & kItalic) width += r->size / 3;
  const Rect& d = r->destination;
  int32_t left = d.left;
  if (r->justification == JUST_RIGHT) {
    left = d.right - width;
  } else if (r->justification == JUST_CENTER) {
    // The added 1 rounds an odd gap up: from 0 to 100 with width 41, left is 30.
    left = d.left + (d.right - d.left - width + 1) / 2;
  }
  return static_cast<int16_t>(std::clamp<int32_t>(left, -32768, 32767));
}
