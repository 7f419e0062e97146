// Positions in a laid-out text: the line of an offset, where an offset's caret
// stands, and the offset nearest a point.
#include <algorithm>

#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

// The line whose band holds v, kept to the lines there are.
int32_t LineAtHeight(const TextRecord* r, int32_t v) {
  const int32_t height = std::max<int16_t>(r->lineHeight, 1);
  const int32_t rows = v - r->destination.top;
  const int32_t line = rows < 0 ? -1 : rows / height;
  return std::clamp<int32_t>(line, 0, static_cast<int32_t>(r->lineCount) - 1);
}

// The last offset a click at the right of a line gives: before a final return,
// and before the blank at which a longer text was wrapped.
int32_t LineEnd(const TextRecord* r, const uint8_t* text, int32_t line) {
  const uint16_t* starts = TextLineStarts(const_cast<TextRecord*>(r));
  int32_t end = starts[line + 1];
  if (end > starts[line]) {
    const uint8_t last = text[end - 1];
    if (last == 13 || (last == ' ' && line + 1 < static_cast<int32_t>(r->lineCount))) --end;
  }
  return end;
}

}  // namespace

int32_t text_internal::LineOfOffset(Handle record, int32_t p) {
  const TextRecord* r = Record(record);
  const uint16_t* starts = TextLineStarts(const_cast<TextRecord*>(r));
  const int32_t lines = r->lineCount;
  // The first start beyond p, then one back.
  const uint16_t* at =
      std::upper_bound(starts, starts + lines, static_cast<uint16_t>(std::max(p, 0)));
  return std::max<int32_t>(0, static_cast<int32_t>(at - starts) - 1);
}

Point text_internal::PointOfOffset(Handle record, int32_t p) {
  const int32_t line = LineOfOffset(record, p);
  const int16_t left = LineLeft(record, line);
  const std::vector<int16_t>& x = LineXs(record, line);
  const TextRecord* r = Record(record);
  const int32_t start = TextLineStarts(const_cast<TextRecord*>(r))[line];
  const size_t index = std::min<size_t>(static_cast<size_t>(std::max(p - start, 0)), x.size() - 1);
  const int32_t top = r->destination.top + line * int32_t{r->lineHeight};
  return {static_cast<int16_t>(std::clamp<int32_t>(top, -32768, 32767)),
          static_cast<int16_t>(std::clamp<int32_t>(left + x[index], -32768, 32767))};
}

int16_t text_internal::OffsetOfPoint(Handle record, Point p) {
  const TextRecord* r = Record(record);
  const int32_t height = std::max<int16_t>(r->lineHeight, 1);
  const int32_t top = r->destination.top;
  // Above the view: the first whole line in it; below it: the last whole one.
  int32_t v = p.v;
  if (v < r->view.top) {
    const int32_t first = (r->view.top - top + height - 1) / height;
    v = top + first * height;
  } else if (v >= r->view.bottom) {
    const int32_t last = (r->view.bottom - top) / height - 1;
    v = top + std::max<int32_t>(last, 0) * height;
  }
  const int32_t line = LineAtHeight(r, v);
  const int16_t left = LineLeft(record, line);
  const std::vector<int16_t>& x = LineXs(record, line);
  r = Record(record);
  const int32_t start = TextLineStarts(const_cast<TextRecord*>(r))[line];
  const int32_t end = LineEnd(r, Bytes(r), line);
  if (p.h <= left) return static_cast<int16_t>(start);
  for (int32_t i = start; i < end; ++i) {
    const int32_t before = left + x[i - start];
    const int32_t after = left + x[i - start + 1];
    if (p.h < after) return static_cast<int16_t>(p.h - before < after - p.h ? i : i + 1);
  }
  return static_cast<int16_t>(end);
}

int32_t TextLineOfOffset(int16_t offset, Handle record) {
  return IsTextRecord(record) ? LineOfOffset(record, offset) : 0;
}

int16_t TextOffsetAt(Point point, Handle record) {
  return IsTextRecord(record) ? OffsetOfPoint(record, point) : 0;
}

Point TextCaretPoint(int16_t offset, Handle record) {
  if (!IsTextRecord(record)) return {0, 0};
  return PointOfOffset(record, std::clamp<int32_t>(offset, 0, Record(record)->length));
}
