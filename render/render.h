// Drawing pages and objects, selection marks, hit testing, pictures, the clipboard
// and undo.
#pragma once

#include <cstdint>

#include "store/store.h"

struct WindowRecord;

// The one undo record; only its type is read outside (0: nothing to undo).
struct UndoRecord {
  int16_t type;
};
extern UndoRecord undoRecord;

// Answers a paint request of a page window.
void PaintPageWindow(WindowRecord* record);
// Scrolls a page window's contents and origin (amounts limited to the page).
void ScrollPageWindow(WindowRecord* record, int16_t dh, int16_t dv);
// Draws (on) or removes (off) the selection marks of an object.
void ShowSelection(BlockNum object, int16_t on);
void DiscardUndo();
// The Edit menu's handler (301 to 307).
void EditCommand(int16_t command);
// Clipboard: render a promised format, all formats, and another program took it.
void RenderClipboardFormat(uint16_t format);
void RenderAllClipboardFormats();
void ClipboardChangedElsewhere();
