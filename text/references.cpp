// Text references: finding the guillemet pairs in a text, reading the block number
// they name, and telling whether a position lies inside one.
#include <cstdio>

#include "editor/state.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

bool PairAt(const uint8_t* text, int32_t i, uint8_t byte) {
  return text[i] == byte && text[i + 1] == byte;
}

// The first pair of `byte` starting at or after `from` whose second byte lies before
// `to`, or -1.
int32_t FindPair(const uint8_t* text, int32_t from, int32_t to, uint8_t byte) {
  for (int32_t i = from < 0 ? 0 : from; i + 2 <= to; ++i)
    if (PairAt(text, i, byte)) return i;
  return -1;
}

}  // namespace

bool FindReference(const uint8_t* text, int16_t from, int16_t to, int32_t* number, int16_t* start,
                   int16_t* end) {
  if (!text) return false;
  const int32_t open = FindPair(text, from, to, MARK_OPEN_BYTE);
  if (open < 0) return false;
  const int32_t close = FindPair(text, open + 2, to, MARK_CLOSE_BYTE);
  if (close < 0) return false;

  // The number is the last blank-separated word between the markers. Digits beyond
  // the largest block number saturate, so a long run of them names no block.
  int32_t word = close;
  while (word > open + 2 && text[word - 1] != ' ')
    --word;
  while (word < close && text[word] == ' ')
    ++word;
  int32_t value = 0;
  for (int32_t i = word; i < close && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > BLOCK_LIMIT) value = BLOCK_LIMIT;
  }
  if (number) *number = value;
  if (start) *start = static_cast<int16_t>(open);
  if (end) *end = static_cast<int16_t>(close + 2);
  return true;
}

int16_t ReferenceAt(Handle record, int16_t p) {
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return 0;
  const uint8_t* text = TextBytes(record);
  const int32_t length = TextLength(record);
  if (!text || p < 0 || p > length) return 0;
  // A marker is looked for only within 8 bytes of the position on either side.
  const int32_t lowest = p - 8 < 0 ? 0 : p - 8;
  int32_t open = -1;
  for (int32_t s = p - 1; s >= lowest && open < 0; --s)
    if (s + 1 < length && PairAt(text, s, MARK_OPEN_BYTE)) open = s;
  if (open < 0) return 0;
  const int32_t limit = p + 8 + 1 < length ? p + 8 + 1 : length;
  const int32_t close = FindPair(text, open + 1, limit, MARK_CLOSE_BYTE);
  if (close < 0 || close + 1 < p) return 0;
  return static_cast<int16_t>(open + 1);
}

bool TextCursorOnLink() {
  if (!textEditing) return false;
  int16_t start = 0, end = 0;
  TextSelectionOf(textEditing, &start, &end);
  return ReferenceAt(textEditing, start) != 0;
}

int16_t FormatReference(BlockNum block, char* out, int16_t size) {
  const int n = std::snprintf(out, static_cast<size_t>(size), "%s%ld%s", MARK_OPEN,
                              static_cast<long>(block), MARK_CLOSE);
  if (n < 0 || n >= size) {
    if (size > 0) out[0] = 0;
    return 0;
  }
  return static_cast<int16_t>(n);
}
