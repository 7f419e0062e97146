// The two text operations the references need that the engine does not offer yet:
// an object's record made over its frame, and a label that keeps its size. Both are
// weak, so that the engine's own definitions take their place once it has them.
#include "text/text.h"

__attribute__((weak)) Handle TextForObject(BlockNum object) {
  auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (record && IsLiveHandle(record) && HandleSize(record) >= sizeof(TextRecord)) return record;
  Rect r;
  GetBlockRect(object, &r);
  record = NewTextRecord(r, r);
  if (record) SetBlockField(object, SEL_TEXT, static_cast<int32_t>(record));
  return record;
}

__attribute__((weak)) void GrowLabel(BlockNum) {}
