// Text records: making and freeing them, their bytes and line table, and breaking
// the text into lines.
#include <algorithm>
#include <cstring>

#include "editor/windows.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr int16_t kNewLineHeight = 14;
constexpr uint16_t kLineGrowth = 4;  // entries; the record grows by 8 bytes for them
constexpr int32_t kTextGrowth = 64;  // text bytes beyond what is needed

TextState g_state;

// The window record whose port is current, as the record stores it (0 for none).
uint32_t CurrentPortWindow() {
  DrawPort* port = CurrentPort();
  for (WindowRecord& r : PageWindowTable)
    if (&r.port == port) return WindowRecordId(&r);
  WindowRecord* others[] = {&statusRecord, &pageViewRecord, &structureRecord, &spareRecord};
  for (WindowRecord* r : others)
    if (&r->port == port) return WindowRecordId(r);
  return 0;
}

int16_t Clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// The repairs of a record whose rectangles cannot hold lines.
void RepairRectangles(TextRecord* r) {
  Rect& d = r->destination;
  Rect& v = r->view;
  const int32_t viewWidth = v.right - v.left;
  if (d.right - d.left <= 0 || d.top >= d.bottom) {
    if (d.right - d.left <= 0) {
      d.right = Clamp16(d.left + std::max<int32_t>(2 * r->lineHeight, viewWidth));
      v.right = Clamp16(v.left + std::max<int32_t>(d.right - d.left, viewWidth));
    }
    if (d.bottom - d.top < 1)
      d.bottom = Clamp16(d.top + std::max<int32_t>(r->lineHeight, v.bottom - v.top));
    if (v.bottom - v.top < 1) v.bottom = Clamp16(v.top + (d.bottom - d.top));
  }
}

}  // namespace

TextState& text_internal::State() {
  return g_state;
}

void ResetTextState() {
  g_state = TextState{};
  CurrentTextAttributes = {};  // the start values once the font table is there
  textScrollBars = false;
}

namespace {

// The record's memory holds what its fields say it holds.
bool WholeRecord(Handle record) {
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return false;
  TextRecord* r = Record(record);
  if (r->length < 0 || !IsLiveHandle(r->text) ||
      HandleSize(r->text) < static_cast<uint32_t>(r->length) ||
      HandleSize(record) < TEXT_LINE_STARTS + 2u * r->lineCapacity ||
      r->lineCapacity < static_cast<uint32_t>(r->lineCount) + 1)
    return false;
  r->selStart = std::clamp<int16_t>(r->selStart, 0, r->length);
  r->selEnd = std::clamp<int16_t>(r->selEnd, r->selStart, r->length);
  return true;
}

}  // namespace

bool text_internal::IsTextRecord(Handle record) {
  if (!WholeRecord(record)) return false;
  // A table that does not end at the length was left by a change of the bytes from
  // outside (a file's record holds one line until it is laid out): lay it out now.
  const TextRecord* r = Record(record);
  const uint16_t* starts = TextLineStarts(const_cast<TextRecord*>(r));
  if (r->lineCount == 0 || starts[0] != 0 || starts[r->lineCount] != r->length)
    BreakAllLines(record);
  return true;
}

const uint8_t* text_internal::Bytes(const TextRecord* r) {
  return static_cast<const uint8_t*>(HandleAddress(r->text));
}

bool text_internal::EnsureLineCapacity(Handle record, int32_t entries) {
  const uint32_t have = Record(record)->lineCapacity;
  if (static_cast<uint32_t>(entries) <= have) return true;
  const uint32_t capacity =
      (static_cast<uint32_t>(entries) + kLineGrowth - 1) / kLineGrowth * kLineGrowth;
  if (capacity > 0xFFFF) return false;
  if (!ResizeHandle(record, TEXT_LINE_STARTS + 2 * capacity)) return false;
  Record(record)->lineCapacity = static_cast<uint16_t>(capacity);
  return true;
}

bool text_internal::EnsureTextCapacity(Handle record, int32_t length) {
  const Handle text = Record(record)->text;
  if (HandleSize(text) >= static_cast<uint32_t>(length)) return true;
  const int32_t size = std::min<int32_t>(length + kTextGrowth, MAX_TEXT_LENGTH);
  return ResizeHandle(text, static_cast<uint32_t>(std::max(size, length))) != 0;
}

Handle NewTextRecord(Rect destination, Rect view) {
  Handle text = AllocHandle(0);
  if (!text) return 0;
  Handle record = AllocHandle(TEXT_LINE_STARTS + 2 * kLineGrowth);
  if (!record) {
    FreeHandle(text);
    return 0;
  }
  TextRecord* r = Record(record);
  std::memset(r, 0, TEXT_LINE_STARTS + 2 * kLineGrowth);
  r->destination = destination;
  r->view = view;
  r->lineHeight = kNewLineHeight;
  r->anchor = {destination.top, destination.left};
  r->justification = JUST_LEFT;
  r->text = text;
  r->lineCapacity = kLineGrowth;
  r->wrapMode = WRAP_WORDS;
  r->window = CurrentPortWindow();
  r->lineCount = 1;  // one empty line: start 0, and the length 0 after it
  return record;
}

void ForgetTextRecord(Handle record) {
  if (!record) return;
  TextState& s = State();
  if (s.active == record) DeactivateTextRecord(record);
  if (s.deferredRecord == record) s.deferredRecord = 0;
  if (textEditing == record) {
    SetTextEditing(0);
    HideTextScrollBar();
  }
  if (IsLiveHandle(record) && HandleSize(record) >= sizeof(TextRecord))
    ForgetLinePositions(Record(record)->text);
}

void DisposeTextRecord(Handle record) {
  if (!record || !IsLiveHandle(record)) return;
  ForgetTextRecord(record);
  if (HandleSize(record) >= sizeof(TextRecord)) {
    const Handle text = Record(record)->text;
    if (text && IsLiveHandle(text)) FreeHandle(text);
  }
  FreeHandle(record);
}

const uint8_t* TextBytes(Handle record) {
  static const uint8_t kEmpty[1] = {0};
  if (!IsTextRecord(record)) return kEmpty;
  return Bytes(Record(record));
}

int16_t TextLength(Handle record) {
  return IsTextRecord(record) ? Record(record)->length : 0;
}

int32_t text_internal::BreakLine(const TextRecord* r, const uint8_t* text, const Fixed* widths,
                                 int32_t start) {
  const int32_t length = r->length;
  if (r->wrapMode != WRAP_WORDS) {
    const void* end = std::memchr(text + start, 13, static_cast<size_t>(length - start));
    return end ? static_cast<int32_t>(static_cast<const uint8_t*>(end) - text) + 1 : length;
  }
  const int32_t width = r->destination.right - r->destination.left;
  Fixed sum = 0;
  int32_t blank = -1;
  for (int32_t p = start; p < length; ++p) {
    const uint8_t c = text[p];
    if (c == 13) return p + 1;
    sum += widths[c];
    if (c == ' ') blank = p;
    if ((sum >> 16) >= width) {
      if (blank >= 0) return blank + 1;
      return std::max(p, start + 1);  // a line holds at least one byte
    }
  }
  return length;
}

void text_internal::BreakAllLines(Handle record) {
  const WidthTable* table = WidthsOf(record);
  std::vector<uint16_t>& starts = State().scratch;
  starts.clear();
  const TextRecord* r = Record(record);
  const uint8_t* text = Bytes(r);
  const int32_t length = r->length;
  int32_t p = 0;
  while (p < length) {
    starts.push_back(static_cast<uint16_t>(p));
    p = BreakLine(r, text, table->widths, p);
  }
  // An empty text, and one that ends with a return, ends with an empty line.
  if (length == 0 || text[length - 1] == 13) starts.push_back(static_cast<uint16_t>(length));
  int32_t lines = static_cast<int32_t>(starts.size());
  if (!EnsureLineCapacity(record, lines + 1)) {
    // Without memory for more entries the last line that fits holds the rest.
    lines = std::max<int32_t>(1, Record(record)->lineCapacity - 1);
    starts.resize(static_cast<size_t>(lines));
  }
  TextRecord* w = Record(record);
  uint16_t* table16 = TextLineStarts(w);
  std::copy(starts.begin(), starts.end(), table16);
  table16[lines] = static_cast<uint16_t>(w->length);
  w->lineCount = static_cast<uint16_t>(lines);
  w->destination.bottom = Clamp16(w->destination.top + lines * int32_t{w->lineHeight});
}

void RecalcLines(Handle record) {
  if (!WholeRecord(record)) return;
  RepairRectangles(Record(record));
  // Every record's positions go: the widths they came from may have changed too.
  ForgetLinePositions(0);
  BreakAllLines(record);
}
