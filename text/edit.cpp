// Changing a text: replacing a range with the re-break of only the lines that
// change and the drawing of only those; insertion, cut, copy, paste and clear, and
// the text clipboard.
#include <algorithm>
#include <cstring>

#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

struct Rebreak {
  int32_t firstLine;   // the first line that may have changed
  int32_t changedEnd;  // lines [firstLine, changedEnd) were broken again
  bool shifted;        // the lines after them moved to other line numbers
  int32_t oldCount;    // lines before the change
};

// Breaks the lines again from the one before the change until a line start comes
// out where an old one stood (shifted by the change), and splices the new starts
// into the table. False when the table cannot grow (the caller breaks all lines).
bool RebreakFrom(Handle record, int32_t from, int32_t inserted, int32_t delta, Rebreak* out) {
  const WidthTable* table = WidthsOf(record);
  const TextRecord* r = Record(record);
  const uint16_t* old = TextLineStarts(const_cast<TextRecord*>(r));
  const int32_t count = r->lineCount;
  const int32_t length = r->length;
  const uint8_t* text = Bytes(r);
  // A change in a line's first word can let it join the line before.
  const int32_t changed = LineOfOffset(record, from);
  const int32_t first = std::max<int32_t>(0, changed - 1);
  const int32_t changeEnd = from + inserted;

  std::vector<uint16_t>& lines = State().scratch;
  lines.clear();
  int32_t match = -1;  // the old line that starts the unchanged rest
  int32_t m = first + 1;
  int32_t s = old[first];
  for (;;) {
    if (s >= length) {
      if (length == 0 || text[length - 1] == 13) lines.push_back(static_cast<uint16_t>(length));
      break;
    }
    lines.push_back(static_cast<uint16_t>(s));
    const int32_t next = BreakLine(r, text, table->widths, s);
    if (next < length && next >= changeEnd) {
      const int32_t before = next - delta;
      while (m < count && old[m] < before)
        ++m;
      if (m < count && old[m] == before) {
        match = m;
        break;
      }
    }
    s = next;
  }

  const uint16_t oldEndOfFirst = old[first + 1];
  const auto added = static_cast<int32_t>(lines.size());
  const int32_t tail = match < 0 ? 0 : count - match;  // old lines kept, shifted
  const int32_t total = first + added + tail;
  if (!EnsureLineCapacity(record, total + 1)) return false;
  uint16_t* starts = Starts(record);  // the record may have moved
  if (match >= 0) {
    std::memmove(starts + first + added, starts + match,
                 static_cast<size_t>(tail + 1) * sizeof(uint16_t));
    for (int32_t i = first + added; i <= total; ++i)
      starts[i] = static_cast<uint16_t>(starts[i] + delta);
  }
  std::copy(lines.begin(), lines.end(), starts + first);
  TextRecord* w = Record(record);
  starts[total] = static_cast<uint16_t>(w->length);
  w->lineCount = static_cast<uint16_t>(total);
  w->destination.bottom = static_cast<int16_t>(
      std::clamp<int32_t>(w->destination.top + total * int32_t{w->lineHeight}, -32768, 32767));
  *out = {first, first + added, match < 0 || match != first + added, count};
  // The line before the change needs no drawing when it kept its bytes.
  if (first < changed && starts[first + 1] == oldEndOfFirst) out->firstLine = first + 1;
  return true;
}

}  // namespace

bool text_internal::ReplaceRange(Handle record, int32_t from, int32_t to, const uint8_t* bytes,
                                 int32_t count) {
  if (!IsTextRecord(record)) return false;
  TextRecord* r = Record(record);
  from = std::clamp<int32_t>(from, 0, r->length);
  to = std::clamp<int32_t>(to, from, r->length);
  const int32_t length = r->length + count - (to - from);
  if (count < 0 || length > MAX_TEXT_LENGTH) return false;
  HideSelection(record);
  // The bytes may come from the text itself (or the clipboard): keep a copy.
  std::vector<uint8_t> copy(bytes, bytes + count);
  if (!EnsureTextCapacity(record, length)) {
    ShowSelection(record);
    return false;
  }
  r = Record(record);
  const int32_t oldLength = r->length;
  auto* text = static_cast<uint8_t*>(HandleAddress(r->text));
  std::memmove(text + from + count, text + to, static_cast<size_t>(oldLength - to));
  if (count) std::memcpy(text + from, copy.data(), static_cast<size_t>(count));
  r->length = static_cast<int16_t>(length);
  r->selStart = r->selEnd = static_cast<int16_t>(from + count);
  ForgetLinePositions(r->text);

  if (!RecordDraws(r)) {
    RecalcLines(record);
    ShowSelection(record);
    return true;
  }
  const int32_t oldCount = r->lineCount;
  Rebreak b = {};
  if (!RebreakFrom(record, from, count, count - (to - from), &b)) {
    BreakAllLines(record);
    b = {0, Record(record)->lineCount, true, oldCount};
  }
  const int32_t lines = Record(record)->lineCount;
  if (b.shifted) {
    // Everything below moved: redraw to the last line, and clear lines that went.
    RedrawLines(record, b.firstLine, std::max(lines, b.oldCount) - 1);
  } else {
    RedrawLines(record, b.firstLine, b.changedEnd - 1);
  }
  ShowSelection(record);
  return true;
}

bool TextInsert(const uint8_t* bytes, int16_t count, Handle record) {
  if (!IsTextRecord(record) || count < 0 || (count > 0 && !bytes)) return false;
  const TextRecord* r = Record(record);
  return ReplaceRange(record, r->selStart, r->selEnd, bytes, count);
}

bool TextDelete(Handle record) {
  if (!IsTextRecord(record)) return false;
  const TextRecord* r = Record(record);
  if (r->selStart == r->selEnd) return true;
  return ReplaceRange(record, r->selStart, r->selEnd, nullptr, 0);
}

bool TextCopy(Handle record) {
  if (!IsTextRecord(record)) return false;
  const TextRecord* r = Record(record);
  SetTextScrap(Bytes(r) + r->selStart, static_cast<int16_t>(r->selEnd - r->selStart));
  return true;
}

bool TextCut(Handle record) {
  return TextCopy(record) && TextDelete(record);
}

bool TextPaste(Handle record) {
  const TextState& s = State();
  return TextInsert(s.scrap.data(), s.scrapLength, record);
}

const uint8_t* TextScrapBytes() {
  return State().scrap.data();
}

int16_t TextScrapLength() {
  return State().scrapLength;
}

void SetTextScrap(const uint8_t* bytes, int16_t count) {
  TextState& s = State();
  count = std::max<int16_t>(count, 0);
  if (!bytes) count = 0;
  std::vector<uint8_t> copy(bytes, bytes + count);
  copy.resize(std::max<size_t>(copy.size(), SCRAP_MINIMUM));
  s.scrap.swap(copy);
  s.scrapLength = count;
}
