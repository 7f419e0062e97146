// The text engine as the shell calls it, before it is built: nothing is ever being
// edited.
#include "text/text.h"

#include "editor/state.h"

void EndTextEditing() {
  textEditing = 0;
}

void ShowTextCaret() {}

bool TextCursorOnLink() {
  return false;
}

bool PointInEditedText(Point) {
  return false;
}

bool PointInEditedTextScroll(Point) {
  return false;
}

void TextClickAt(Point, bool) {}
void TextKeyTyped(uint8_t) {}
void SetDefaultDelimiters() {}
void TextCommand(int16_t) {}
