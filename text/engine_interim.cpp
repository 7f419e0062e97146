// The few record operations the references need, on the record's bytes alone (no
// line breaking, no drawing), until the text engine replaces them.
#include <cstring>
#include <vector>

#include "graphics/port.h"
#include "text/text.h"

namespace {

std::vector<uint8_t> g_scrap;

TextRecord* RecordOf(Handle record) {
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return nullptr;
  return static_cast<TextRecord*>(HandleAddress(record));
}

}  // namespace

Handle NewTextRecord(Rect destination, Rect view) {
  const Handle record = AllocHandle(TEXT_LINE_STARTS + 4 * 2);
  if (!record) return 0;
  auto* r = static_cast<TextRecord*>(HandleAddress(record));
  std::memset(r, 0, TEXT_LINE_STARTS + 4 * 2);
  r->destination = destination;
  r->view = view;
  r->lineHeight = 14;
  r->anchor = {destination.top, destination.left};
  r->lineCapacity = 4;
  r->wrapMode = WRAP_WORDS;
  r->lineCount = 1;
  return record;
}

void DisposeTextRecord(Handle record) {
  TextRecord* r = RecordOf(record);
  if (!r) return;
  if (r->text) FreeHandle(r->text);
  FreeHandle(record);
}

const uint8_t* TextBytes(Handle record) {
  TextRecord* r = RecordOf(record);
  if (!r || !r->text || !IsLiveHandle(r->text)) return nullptr;
  return static_cast<const uint8_t*>(HandleAddress(r->text));
}

int16_t TextLength(Handle record) {
  TextRecord* r = RecordOf(record);
  return r && r->text && IsLiveHandle(r->text) ? r->length : 0;
}

void SetTextSelection(int16_t start, int16_t end, Handle record) {
  TextRecord* r = RecordOf(record);
  if (!r) return;
  const int16_t length = TextLength(record);
  r->selEnd = end < 0 ? 0 : end > length ? length : end;
  r->selStart = start < 0 ? 0 : start > r->selEnd ? r->selEnd : start;
}

bool TextInsert(const uint8_t* bytes, int16_t count, Handle record) {
  TextRecord* r = RecordOf(record);
  if (!r || count < 0) return false;
  const int32_t length = TextLength(record);
  const int32_t s = r->selStart, e = r->selEnd;
  const int32_t after = length - (e - s) + count;
  if (after > MAX_TEXT_LENGTH) return false;
  Handle text = r->text;
  if (!text || !IsLiveHandle(text)) {
    text = AllocHandle(static_cast<uint32_t>(after > 0 ? after : 1));
    if (!text) return false;
    r = RecordOf(record);
    r->text = text;
  } else if (after > length && !ResizeHandle(text, static_cast<uint32_t>(after))) {
    return false;
  }
  auto* b = static_cast<uint8_t*>(HandleAddress(text));
  std::memmove(b + s + count, b + e, static_cast<size_t>(length - e));
  if (count) std::memcpy(b + s, bytes, static_cast<size_t>(count));
  r = RecordOf(record);
  r->length = static_cast<int16_t>(after);
  r->selStart = r->selEnd = static_cast<int16_t>(s + count);
  return true;
}

bool TextDelete(Handle record) {
  return TextInsert(nullptr, 0, record);
}
// No record is ever active before the engine draws them.
void DeactivateTextRecord(Handle) {}

Handle TextForObject(BlockNum object) {
  auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (RecordOf(record)) return record;
  Rect r;
  GetBlockRect(object, &r);
  record = NewTextRecord(r, r);
  if (record) SetBlockField(object, SEL_TEXT, static_cast<int32_t>(record));
  return record;
}

const uint8_t* TextScrapBytes() {
  return g_scrap.data();
}

int16_t TextScrapLength() {
  return static_cast<int16_t>(g_scrap.size());
}

void SetTextScrap(const uint8_t* bytes, int16_t count) {
  g_scrap.assign(bytes, bytes + (bytes && count > 0 ? count : 0));
}

bool TextCut(Handle record) {
  TextRecord* r = RecordOf(record);
  if (!r) return false;
  const uint8_t* bytes = TextBytes(record);
  SetTextScrap(bytes ? bytes + r->selStart : nullptr,
               static_cast<int16_t>(r->selEnd - r->selStart));
  return TextDelete(record);
}

bool TextPaste(Handle record) {
  const std::vector<uint8_t> scrap = g_scrap;
  return TextInsert(scrap.data(), static_cast<int16_t>(scrap.size()), record);
}

// A label keeps its size until the engine lays texts out.
void GrowLabel(BlockNum) {}
