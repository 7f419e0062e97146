// Typing: the bytes that go into the text, backspace, and the caret keys with the
// Control+U repeat prefix.
#include <algorithm>

#include "editor/state.h"
#include "platform/scoped_change.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kPrefix = 21;

// 1 without a prefix; otherwise 4 squared once per prefix in 16-bit arithmetic
// (16, 256, then 0).
int32_t RepeatCount(int16_t prefix) {
  if (prefix <= 0) return 1;
  uint16_t count = 4;
  // Squaring stops once the count reaches 0, since 0 would stay 0 however many prefixes remain.
  for (int16_t i = 0; i < prefix && count != 0; ++i)
    count = static_cast<uint16_t>(uint32_t{count} * count);
  return count;
}

int32_t StartOf(Handle record, int32_t line) {
  return Starts(record)[line];
}

// The last caret position of a line: before its last byte, or the end of the text
// on the last line.
int32_t LastOf(Handle record, int32_t line) {
  const TextRecord* r = Record(record);
  if (line + 1 >= static_cast<int32_t>(r->lineCount)) return r->length;
  // The offset at the next line's start belongs to that next line, so the last one here is a byte
  // earlier: with starts 10 and 15 it is 14.
  return std::max<int32_t>(StartOf(record, line), StartOf(record, line + 1) - 1);
}

// A range is removed whole; a bare caret loses the byte before it, and at offset 0 nothing
// happens.
void Backspace(Handle record) {
  const TextRecord* r = Record(record);
  if (r->selStart != r->selEnd) {
    ReplaceRange(record, r->selStart, r->selEnd, nullptr, 0);
  } else if (r->selEnd > 0) {
    ReplaceRange(record, r->selEnd - 1, r->selEnd, nullptr, 0);
  }
}

// Where a caret key puts the caret.
int32_t MovedCaret(Handle record, uint8_t code, int32_t caret, int32_t repeat) {
  // The caller must pass an offset and a line table that agree, as IsTextRecord leaves them. Codes
  // not handled here give the caret back unchanged.
  const TextRecord* r = Record(record);
  const int32_t length = r->length;
  const int32_t lines = r->lineCount;
  const int32_t line = LineOfOffset(record, caret);
  const int32_t column = caret - StartOf(record, line);
  // The floor of 1 on the line height keeps this from dividing by zero.
  const int32_t viewLines = (r->view.bottom - r->view.top) / std::max<int16_t>(r->lineHeight, 1);
  switch (code) {
    case 1:
      return 0;
    case 2:
      return std::max(0, caret - repeat);
    case 5:
      return length;
    case 6:
      return std::min(length, caret + repeat);
    case 14: {
      if (caret >= length) return caret;
      const int32_t target = line + repeat;
      if (target >= lines) return length;
      // The column counts bytes, not drawn width, and is cut to the target line: column 12 on a
      // line with starts 20 and 26 gives min(32, 25) = 25.
      return std::min(StartOf(record, target) + column, LastOf(record, target));
    }
    case 16: {
      if (caret <= 0) return caret;
      const int32_t target = line - repeat;
      if (target < 0) return 0;
      return std::min(StartOf(record, target) + column, LastOf(record, target));
    }
    case 25:
      if (!(inputEvent.mods & MOD_CONTROL) || lines < 2 || viewLines <= 1) return caret;
      if (caret <= StartOf(record, 1) || line < viewLines - 1) return caret;
      return StartOf(record, line - (viewLines - 1));
    case 26:
      if (!(inputEvent.mods & MOD_CONTROL) || viewLines <= 1) return caret;
      if (caret >= StartOf(record, lines - 1) || lines - 1 - line < viewLines - 1) return caret;
      return std::min(length, StartOf(record, line + viewLines - 1));
    default:
      return caret;
  }
}

}  // namespace

void TextKey(uint8_t character, Handle record) {
  // Besides rejecting bad records, this call clamps the selection to the text and rebuilds a stale
  // line table, which the offsets used below rely on.
  if (!IsTextRecord(record)) return;
  TextState& s = State();
  if (character == kPrefix) {
    s.prefixCount = static_cast<int16_t>(std::min<int32_t>(s.prefixCount + 1, 32767));
    return;
  }
  // Read before the branches below clear the prefix count.
  const int32_t repeat = RepeatCount(s.prefixCount);
  const TextRecord* r = Record(record);
  if (character == kBackspace) {
    s.prefixCount = 0;
    Backspace(record);
    return;
  }
  if (character == kReturn || character >= 32) {
    s.prefixCount = 0;
    ReplaceRange(record, r->selStart, r->selEnd, &character, 1);  // dropped when full
    return;
  }
  const bool range = r->selStart != r->selEnd;
  switch (character) {
    case 4: {
      // Deletes the byte after the caret (nothing at the end of the text).
      if (range || r->selEnd >= r->length) return;
      s.prefixCount = 0;  // used by the forward move
      // Without a prefix, a caret at 3 moves to 4, and Backspace then removes byte 3.
      const auto after = static_cast<int16_t>(MovedCaret(record, 6, r->selEnd, repeat));
      SetTextSelection(after, after, record);
      Backspace(record);
      return;
    }
    case 11: {
      if (range) return;
      const int32_t line = LineOfOffset(record, r->selEnd);
      const int32_t end =
          line + 1 < static_cast<int32_t>(r->lineCount) ? StartOf(record, line + 1) : r->length;
      // The selection runs to the next line's start, so the return or wrapping blank that ends the
      // line is cut too.
      SetTextSelection(r->selEnd, static_cast<int16_t>(end), record);
      TextCut(record);
      return;
    }
    case 12: {
      HideSelection(record);
      RecalcLines(record);
      // Read after RecalcLines, which may repair the view rectangle and resize the record.
      const Rect view = Record(record)->view;
      ScopedSetting port(CurrentPort(), SelectPort);
      SelectPort(RecordPort(Record(record)));
      EraseRectShape(view);
      DrawTextRecord(view, record);
      ShowSelection(record);
      return;
    }
    default:
      break;
  }
  HideSelection(record);
  // A selected range collapses, with the move measured from its end: 3 to 8 with code 2 and no
  // prefix leaves the caret at 7.
  const int32_t caret = MovedCaret(record, character, Record(record)->selEnd, repeat);
  s.prefixCount = 0;
  TextRecord* w = Record(record);
  w->selStart = w->selEnd = static_cast<int16_t>(caret);
  ShowSelection(record);
}
