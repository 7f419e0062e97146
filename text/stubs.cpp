// The hypertext's seams as the text engine calls them, before the references are
// built: no text holds a reference, so nothing is refused for one.
#include "editor/state.h"
#include "text/text.h"
#include "text/text_internal.h"

bool FindReference(const uint8_t*, int16_t, int16_t, int32_t*, int16_t*, int16_t*) {
  return false;
}

int16_t ReferenceAt(Handle, int16_t) {
  return 0;
}

bool TextCursorOnLink() {
  if (!text_internal::IsTextRecord(textEditing)) return false;
  return ReferenceAt(textEditing, text_internal::Record(textEditing)->selStart) != 0;
}

void SetDefaultDelimiters() {}
