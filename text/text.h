// Text blocks, the text engine, text files, find and replace, text attributes.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

// Finishes editing of the current text record (the caret goes away).
void EndTextEditing();
// Shows the current object's text caret (text display on).
void ShowTextCaret();
// Whether the text cursor stands on a text link.
bool TextCursorOnLink();
// The box of the text being edited contains a local point; its scroll area.
bool PointInEditedText(Point local);
bool PointInEditedTextScroll(Point local);
// A click into the text being edited (Shift extends the selection).
void TextClickAt(Point local, bool extend);
// A key for the text being edited.
void TextKeyTyped(uint8_t character);
// The default text block delimiters (start-up).
void SetDefaultDelimiters();
// The Text menu's handler (801 to 810).
void TextCommand(int16_t command);
