// A copied text loses its links: the copy's references become plain text (the
// marker pairs go, the words between them stay), since the objects they name are
// the original's text children.
#include <cstring>

#include "text/text.h"

void StripTextLinks(Handle record) {
  if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) return;
  auto* r = static_cast<TextRecord*>(HandleAddress(record));
  if (!r->text || !IsLiveHandle(r->text) || r->length <= 0) return;
  auto* bytes = static_cast<uint8_t*>(HandleAddress(r->text));
  int32_t length = r->length;
  int16_t from = 0, start = 0, end = 0;
  bool changed = false;
  // The copy is drawn nowhere yet: its bytes change in place and its lines are
  // broken again once.
  while (FindReference(bytes, from, static_cast<int16_t>(length), nullptr, &start, &end)) {
    std::memmove(bytes + end - 2, bytes + end, static_cast<size_t>(length - end));
    length -= 2;
    std::memmove(bytes + start, bytes + start + 2, static_cast<size_t>(length - start - 2));
    length -= 2;
    from = static_cast<int16_t>(end - 4);
    changed = true;
  }
  if (!changed) return;
  r->length = static_cast<int16_t>(length);
  r->selStart = r->selEnd = 0;
  RecalcLines(record);
}
